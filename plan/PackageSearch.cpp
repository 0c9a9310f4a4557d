// The search for the next package to install, in catalog order from a start index.
#include "plan/PackageSearch.h"

#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "detection/InstallRules.h"
#include "state/SetupState.h"

bool FindNextPackageToInstall(const CSetupState& state, int start, int& next) {
    for (unsigned u = static_cast<unsigned>(start); u < static_cast<unsigned>(NUM_COMPONENTS);
         ++u) {
        const int i = static_cast<int>(u);
        if (!ShouldInstall(state, i))
            continue;
        // A row the launcher cannot start is never chosen, so nothing installed is removed for
        // it: the previous-generation rows repeat products of launchable rows.
        if (!CanStartSetup(state.m_medium, state.m_decided.m_nLanguage, i)) {
            TraceMessage(
                "CMainFrame::FindNextPackageToInstall() package %d cannot be started, skipped\n",
                i);
            continue;
        }
        TraceMessage("CMainFrame::FindNextPackageToInstall() package %d Should be installed\n", i);
        next = i;
        return true;
    }
    TraceMessage("CMainFrame::FindNextPackageToInstall() No packages to be installed\n");
    return false;
}
