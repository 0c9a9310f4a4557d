// The title of the launcher's own message boxes.
#include "launcher/SetupState.h"

#include "ui/resource.h"

bool CSetupState::LoadMessageTitle(CString& strTitle) const {
    // A missing entry leaves the title empty; the box still opens.
    strTitle.Load(IsTavloPackage() ? IDS_KEYBOARD_TITLE : IDS_APP_TITLE);
    return true;
}
