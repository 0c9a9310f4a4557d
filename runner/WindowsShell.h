// CWindowsShell: the machine's registry and shell actions (state/Machine.h) on Windows: the
// upgrade marker (runner/UpgradeMarker.h), the post-install actions (runner/PostInstall.h) and
// the clean-up's removal of the main product's settings.
#pragma once

#include "state/Machine.h"

class CWindowsShell final : public IShell {
  public:
    bool UpgradeMarkerExists() override;
    bool SetUpgradeMarker() override;
    bool DeleteUpgradeMarker() override;
    bool DeleteAcapelaTokenEnum() override;
    bool ScrivoIconExists() override;
    void DeleteScrivoShortcuts() override;
    bool RegistryMapIniFile() override;
    void DeleteUserSettings() override;
};
