// The run's plan: made and written before the run's first action, followed as the run removes and
// starts; and /plan, which writes it and changes nothing.
#include "launcher/Run.h"

#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/SourceCheck.h"
#include "plan/PlanReport.h"

namespace {

// What the run does, or what the plan said, in a departure's line.
CString Described(PlanActionKind kind, int row, const char* commandLine) {
    CString text;
    if (kind == PlanActionKind::Remove)
        text.Format("removing row %d", row);
    else
        text.Format("starting row %d with %s", row, commandLine);
    return text;
}

} // namespace

void CRun::PlanTheRun() {
    // The medium as it is now: which of its setup programs are there.
    ProbeMedium(m_machine.files, m_options.strLauncherFolder, m_state.m_medium);
    RunMode mode;
    mode.bCleanAll = m_options.switches.bCleanAll;
    mode.bClean3 = m_options.switches.bClean3;
    mode.bUninstall = m_options.switches.bUninstall;
    mode.uninstall = m_options.switches.uninstall;
    mode.setup = m_setup;
    mode.given = m_options.switches.choices;
    mode.bVistaOrLater = m_options.bVistaOrLater;
    mode.bUpgradeMarker = m_machine.shell.UpgradeMarkerExists();
    if (!MakePlan(m_state.m_found, m_state.m_medium, m_state.m_chosen, mode, m_plan)) {
        TraceMessage("CRun::PlanTheRun() out of memory: the run goes on without its plan\n");
        return;
    }
    m_bPlanned = true;
    WritePlanLines(
        m_plan, [this](unsigned stringId) { return m_machine.messages.Load(stringId); },
        [](const char* line) { TraceMessage("%s", line); });
}

void CRun::FollowPlan(PlanActionKind kind, int row, const char* commandLine) {
    if (!m_bPlanned)
        return;
    const int cursor = m_nPlanCursor;
    const PlanAction* planned = NextPlanned(m_plan, m_nPlanCursor);
    CString expected;
    if (planned && planned->kind == PlanActionKind::Start)
        expected =
            ExpectedCommandLine(*planned, m_state.m_found.rows[COMPONENT_SCRIVO].strInstallDir);
    if (planned && planned->kind == kind && planned->row == row &&
        (kind == PlanActionKind::Remove || expected == commandLine))
        return;
    // An action the plan does not have next leaves the plan's next one for the run's next.
    if (!planned || planned->kind != kind || planned->row != row)
        m_nPlanCursor = cursor;
    TraceMessage(REPORT_PLAN_DEPARTED, Described(kind, row, commandLine).c_str(),
                 planned ? Described(planned->kind, planned->row, expected).c_str()
                         : "nothing more");
}

RunStep CRun::PlanOnly() {
    ReportMedium();
    // Choices that this run would refuse are the plan's to say; a command line not understood
    // has no plan.
    if (!m_options.switches.strError.IsEmpty() && !AcceptCommandLine())
        return RunStep::Ended;
    if (!SurveyMachine())
        return RunStep::Ended;
    PlanTheRun();
    if (!m_bPlanned)
        return End(RunOutcome::PackageNotStarted, "the plan could not be made");
    if (m_options.switches.bCheck && CheckExitCode(m_plan) == EXIT_SUCCESS_CODE)
        TraceMessage(CHECK_UP_TO_DATE, OutcomeText(m_plan.outcome).keyword);
    return End(RunOutcome::Planned, OutcomeText(m_plan.outcome).keyword);
}
