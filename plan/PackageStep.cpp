// The next package step: the search, and what the row's start needs around it.
#include "plan/PackageStep.h"

#include "catalog/Catalog.h"
#include "plan/PackageSearch.h"
#include "state/SetupState.h"

namespace {

void BuildCommandLineOf(const CSetupState& state, const SetupOptions& setup, PackageStep& step) {
    step.bStartable = BuildSetupCommandLine(state, step.row, state.m_medium.strLauncherFolder,
                                            setup, step.strCommandLine, step.strInstallLog);
}

} // namespace

bool DecideNextStep(const CSetupState& state, const SetupOptions& setup, int start,
                    PackageStep& step) {
    int row = -1;
    const bool found = setup.bRepair ? FindNextPackageToRepair(state, start, row)
                                     : FindNextPackageToInstall(state, start, row);
    if (!found)
        return false;
    const bool installed = state.m_found.rows[row].bInstalled;
    step.row = row;
    step.bRemovesInstalled = installed && !RepairsInPlace(setup, state.m_found, row);
    step.bAnnouncesUpgrade = row == COMPONENT_SCRIVO && step.bRemovesInstalled;
    step.bRemovesSpeechTokenEnum = row == COMPONENT_ACAPELA_CORE;
    step.bNotesMainProductShortcut = row == COMPONENT_SCRIVO;
    step.bRemovesOldBabelEngine = row == COMPONENT_ACAPELA_CORE && !installed;
    step.strInstallLog = InstallLogPath(setup.strInstallLogStem, row);
    BuildCommandLineOf(state, setup, step);
    step.bMapsKeyboardSettings = row == COMPONENT_TAVLO;
    step.bSurveysMainProductAgain = row == COMPONENT_SCRIVO;
    step.bRemovesNewShortcut = row == COMPONENT_SCRIVO && state.m_medium.IsTavloPackage();
    return true;
}

void DropInstallLog(const CSetupState& state, const SetupOptions& setup, PackageStep& step) {
    step.strInstallLog.Empty();
    BuildCommandLineOf(state, setup, step);
}
