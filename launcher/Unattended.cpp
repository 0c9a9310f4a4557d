// What a run does for the command line and for nobody at the screen: the refusal of a command
// line it cannot follow, the wait for the main product to be closed, and the exit code.
#include "launcher/Run.h"

#include "common/Trace.h"
#include "ui/Choices.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"

bool CRun::AcceptCommandLine() {
    const SetupSwitches& switches = m_options.switches;
    CString why;
    RunOutcome outcome = RunOutcome::BadCommandLine;
    if (!switches.strError.IsEmpty()) {
        why.Format("The command line was not understood: %s.", switches.strError.c_str());
    } else {
        why = RefusalOfGivenChoices(m_state.m_medium, switches.choices, IsRemoval(switches));
        if (why.IsEmpty())
            return true;
        outcome = RunOutcome::ChoiceNotOffered;
    }
    RefuseCommandLine(outcome, why);
    return false;
}

RunStep CRun::RefuseCommandLine(RunOutcome outcome, const char* why) {
    AskText(0, why, BOX_ICON_ERROR, false);
    return End(outcome, why);
}

bool CRun::WaitForMainProductToClose() {
    if (!m_machine.windows.MainProductRuns())
        return true;
    const CString text =
        m_machine.messages.Load(LocalizeId(m_state.m_decided.m_nLanguage, IDS_EXIT_MAIN_PRODUCT));
    TraceMessage(REPORT_BOX_NOT_SHOWN, IDS_EXIT_MAIN_PRODUCT, text.c_str());
    const unsigned long seconds = m_options.switches.nScrivoWaitSeconds;
    TraceMessage("CRun::WaitForMainProductToClose() Scrivo is running: waiting %lu s for it to "
                 "be closed\n",
                 seconds);
    const bool closed =
        m_window.WaitWhile([this] { return m_machine.windows.MainProductRuns(); }, seconds * 1000);
    if (m_user.IsCloseRequested())
        return false;
    if (closed)
        return true;
    CString detail;
    detail.Format("Scrivo was still running after %lu s", seconds);
    End(RunOutcome::MainProductOpen, detail);
    return false;
}

unsigned long CRun::ExitCode() const {
    if (!m_bEnded)
        return EXIT_INSTALL_FAILURE;
    if (m_outcome == RunOutcome::Planned)
        return m_options.switches.bCheck ? CheckExitCode(m_plan) : ExitCodeOf(m_plan.outcome, 0);
    // Everything was installed, and a restart finishes it: the deployment schedules one.
    if (m_outcome == RunOutcome::Completed && !m_watch.RestartRequests().IsEmpty())
        return EXIT_RESTART_REQUIRED;
    return ExitCodeOf(m_outcome, m_nComponentCode);
}
