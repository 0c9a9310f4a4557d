// The upgrade marker: the sub-key "UpgradeInstall" of HKEY_LOCAL_MACHINE "SOFTWARE\Scrivo",
// present while a run upgrades an installed main product. A run reads it only to find an
// upgrade that an earlier run left unfinished.
#pragma once

bool UpgradeMarkerExists();
// True when the marker exists afterwards (created or already there).
[[nodiscard]] bool SetUpgradeMarker();
// True when the marker was deleted; false when it was not there or could not be deleted.
[[nodiscard]] bool DeleteUpgradeMarker();
