// The upgrade marker: the sub-key "UpgradeInstall" of HKEY_LOCAL_MACHINE "SOFTWARE\Scrivo",
// present while a run upgrades an installed main product. A run reads it only to find an
// upgrade that an earlier run left unfinished.
#pragma once

bool UpgradeMarkerExists();
// 1 when the marker exists afterwards (created or already there).
int SetUpgradeMarker();
// 1 when the marker was deleted; 0 when it was not there or could not be deleted.
int DeleteUpgradeMarker();
