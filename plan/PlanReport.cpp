// The report lines of a plan.
#include "plan/PlanReport.h"

#include "common/ReportText.h"
#include "common/RunReport.h"
#include "plan/Plan.h"

namespace {

// Turns a plan into report text, one line per action in plan order and then one for the outcome.
// WritePlanLines picks the format by the action's kind, fills it in and hands the line to emit,
// while the two helpers word the before and after actions. The plan is only read.
const char* PreparationText(StartPreparation preparation) {
    switch (preparation) {
    case StartPreparation::RemoveSpeechTokenEnum:
        return "the Acapela voices' token enumerator removed";
    case StartPreparation::RemoveOldBabelEngine:
        return "the old Babel engine removed";
    case StartPreparation::None:
        break;
    }
    return "";
}

const char* FollowUpText(StartFollowUp followUp) {
    switch (followUp) {
    case StartFollowUp::MapKeyboardSettings:
        return "the keyboard product's settings mapped to the user's key";
    case StartFollowUp::SurveyMainProductAgain:
        return "the main product's row surveyed again";
    case StartFollowUp::RemoveNewShortcut:
        return "the desktop shortcut removed when its setup created it";
    case StartFollowUp::None:
        break;
    }
    return "";
}

} // namespace

void WritePlanLines(const RunPlan& plan, const PlanStringLoader& load, const PlanLineSink& emit) {
    CString line;
    for (int i = 0; i < plan.actions.GetSize(); ++i) {
        const PlanAction& action = *plan.actions.GetAt(i);
        switch (action.kind) {
        case PlanActionKind::Message: {
            // The line shows messageId, but the text is loaded by stringId: box 61218 in French
            // loads string 61239.
            CString text = action.text.IsEmpty() ? load(action.stringId) : action.text;
            // Only a loaded text serves as a format for the row's name; a percent sign in the
            // action's own text stays as it is.
            if (action.text.IsEmpty() && action.row >= 0) {
                // Format writes into text, so the format it reads must be a separate copy.
                const CString format = text;
                text.Format(format, action.pszName);
            }
            // A line break inside the box text would split the report line; CR LF comes out as a
            // backslash and an n.
            line.Format(REPORT_PLAN_BOX, action.messageId, OneReportLine(text).c_str());
            break;
        }
        case PlanActionKind::Remove:
            line.Format(REPORT_PLAN_REMOVE, action.row, action.pszName, action.pszProductCode,
                        action.nMajor, action.nMinor, action.nBuild);
            break;
        case PlanActionKind::Before:
            line.Format(REPORT_PLAN_BEFORE, action.row, PreparationText(action.preparation));
            break;
        case PlanActionKind::Start:
            line.Format(REPORT_PLAN_START, action.row, action.pszName, action.text.c_str());
            break;
        case PlanActionKind::After:
            line.Format(REPORT_PLAN_AFTER, action.row, FollowUpText(action.followUp));
            break;
        }
        // Each kind must set line above, or the previous action's text would be emitted again. The
        // buffer is reused, so a sink that keeps a line must copy it.
        emit(line);
    }
    if (plan.strDetail.IsEmpty())
        line.Format(REPORT_PLAN_OUTCOME_ALONE, OutcomeText(plan.outcome).keyword);
    else
        line.Format(REPORT_PLAN_OUTCOME, OutcomeText(plan.outcome).keyword, plan.strDetail.c_str());
    emit(line);
}
