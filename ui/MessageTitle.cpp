// The title of the launcher's own message boxes.
#include "ui/LanguageMap.h"

#include "state/Machine.h"
#include "state/RunInputs.h"
#include "ui/resource.h"

bool LoadMessageTitle(const MediumContents& medium, IMessages& messages, CString& strTitle) {
    // A missing entry leaves the title empty; the box still opens.
    strTitle = messages.Load(medium.IsTavloPackage() ? IDS_KEYBOARD_TITLE : IDS_APP_TITLE);
    return true;
}
