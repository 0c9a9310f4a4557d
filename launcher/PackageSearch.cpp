// The search for the next package to install, in catalog order from a start index.
#include "launcher/SetupState.h"

#include "common/Trace.h"

bool CSetupState::FindNextPackageToInstall(int start, int& next) const {
    for (unsigned i = static_cast<unsigned>(start); i < static_cast<unsigned>(NUM_COMPONENTS);
         ++i) {
        if (ShouldInstall(static_cast<int>(i))) {
            TraceMessage("CMainFrame::FindNextPackageToInstall() package %d Should be installed\n",
                         static_cast<int>(i));
            next = static_cast<int>(i);
            return true;
        }
    }
    TraceMessage("CMainFrame::FindNextPackageToInstall() No packages to be installed\n");
    return false;
}
