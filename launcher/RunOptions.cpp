// The clean-up switches: the whole argument text, case ignored.
#include "launcher/RunOptions.h"

#include "framework/String.h"

CleanupSwitches ParseCleanupSwitches(const char* arguments) {
    CleanupSwitches switches;
    if (arguments && *arguments) {
        const CString text(arguments);
        switches.bCleanAll = text.CompareNoCase("/cleanall") == 0 ? 1 : 0;
        switches.bClean3 = text.CompareNoCase("/clean3") == 0 ? 1 : 0;
    }
    return switches;
}
