// What a run does for the command line and for nobody at the screen: the refusal of a command
// line it cannot follow, the wait for the main product to be closed, the watch on a package's
// setup that fails without a signal, and the exit code.
#include "launcher/Run.h"

#include "common/Trace.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"

namespace {

// A setup that ends with one of these may have handed its installation on (or asks for a
// restart): its completion signal is still awaited.
bool EndedWell(DWORD exitCode) {
    return exitCode == ERROR_SUCCESS || exitCode == ERROR_SUCCESS_REBOOT_REQUIRED ||
           exitCode == ERROR_SUCCESS_REBOOT_INITIATED;
}

} // namespace

bool CRun::AcceptCommandLine() {
    const SetupSwitches& switches = m_options.switches;
    CString why;
    RunOutcome outcome = RunOutcome::BadCommandLine;
    if (!switches.strError.IsEmpty()) {
        why.Format("The command line was not understood: %s.", switches.strError.c_str());
    } else if (switches.choices.AnyGiven() &&
               (m_state.IsUpgradeOnlyMode() || m_state.IsAddVoicesMode())) {
        why = "The command line names products or voices, which this medium does not ask for.";
        outcome = RunOutcome::ChoiceNotOffered;
    } else {
        return true;
    }
    RefuseCommandLine(outcome, why);
    return false;
}

RunStep CRun::RefuseCommandLine(RunOutcome outcome, const char* why) {
    AskText(0, why, MB_ICONERROR, false);
    return End(outcome, why);
}

bool CRun::WaitForMainProductToClose() {
    if (!FindWindowA(MAIN_PRODUCT_TOOLBAR_CLASS, nullptr))
        return true;
    CString text;
    text.Load(LocalizeId(m_state, IDS_EXIT_MAIN_PRODUCT));
    TraceMessage(REPORT_BOX_NOT_SHOWN, IDS_EXIT_MAIN_PRODUCT, text.c_str());
    const unsigned long seconds = m_options.switches.nScrivoWaitSeconds;
    TraceMessage("CRun::WaitForMainProductToClose() Scrivo is running: waiting %lu s for it to "
                 "be closed\n",
                 seconds);
    const bool closed = m_host.WaitWhile(
        [] { return FindWindowA(MAIN_PRODUCT_TOOLBAR_CLASS, nullptr) != nullptr; }, seconds * 1000);
    if (m_user.IsCloseRequested())
        return false;
    if (closed)
        return true;
    CString detail;
    detail.Format("Scrivo was still running after %lu s", seconds);
    End(RunOutcome::MainProductOpen, detail);
    return false;
}

RunStep CRun::CheckRunningSetup() {
    if (m_bEnded || !m_runningSetup ||
        WaitForSingleObject(m_runningSetup.get(), 0) != WAIT_OBJECT_0)
        return RunStep::PackageRunning;
    DWORD exitCode = ERROR_SUCCESS;
    GetExitCodeProcess(m_runningSetup.get(), &exitCode);
    m_runningSetup.reset();
    if (EndedWell(exitCode))
        return RunStep::PackageRunning;
    // The package started last; the cursor stands one row after it.
    const int row = m_state.m_nCurrentPackage - 1;
    m_nComponentCode = exitCode;
    CString detail;
    detail.Format("row %d (%s): its setup ended with %lu and sent no completion signal", row,
                  m_state.m_Components[row].pszName, exitCode);
    return End(RunOutcome::PackageFailed, detail);
}

unsigned long CRun::ExitCode() const {
    return m_bEnded ? ExitCodeOf(m_outcome, m_nComponentCode) : EXIT_INSTALL_FAILURE;
}
