// The title of the launcher's own message boxes.
#include "ui/LanguageMap.h"

#include "state/SetupState.h"
#include "ui/resource.h"

bool LoadMessageTitle(const CSetupState& state, CString& strTitle) {
    // A missing entry leaves the title empty; the box still opens.
    strTitle.Load(state.IsTavloPackage() ? IDS_KEYBOARD_TITLE : IDS_APP_TITLE);
    return true;
}
