// The report lines of a plan.
#include "plan/PlanReport.h"

#include "common/ReportText.h"
#include "common/RunReport.h"
#include "plan/Plan.h"

namespace {

// In the order of StartPreparation.
constexpr const char* kPreparationTexts[] = {
    "",
    "the Acapela voices' token enumerator removed",
    "the old Babel engine removed",
};
// The count must equal the last enumerator's value plus one, here 2 + 1 = 3. A preparation added
// after RemoveOldBabelEngine needs its text in the array and its name in this check, because
// PreparationText indexes the array with no bounds check.
static_assert(sizeof kPreparationTexts / sizeof kPreparationTexts[0] ==
                  static_cast<size_t>(StartPreparation::RemoveOldBabelEngine) + 1,
              "a text for each preparation");

// In the order of StartFollowUp.
constexpr const char* kFollowUpTexts[] = {
    "",
    "the keyboard product's settings mapped to the user's key",
    "the main product's row surveyed again",
    "the desktop shortcut removed when its setup created it",
};
static_assert(sizeof kFollowUpTexts / sizeof kFollowUpTexts[0] ==
                  static_cast<size_t>(StartFollowUp::RemoveNewShortcut) + 1,
              "a text for each follow-up");

const char* PreparationText(StartPreparation preparation) {
    return kPreparationTexts[static_cast<int>(preparation)];
}

const char* FollowUpText(StartFollowUp followUp) {
    return kFollowUpTexts[static_cast<int>(followUp)];
}

} // namespace

// One buffer is reused for every line, so a sink that keeps a line must copy it before returning.
void WritePlanLines(const RunPlan& plan, const PlanStringLoader& load, const PlanLineSink& emit) {
    CString line;
    for (int i = 0; i < plan.actions.GetSize(); ++i) {
        const PlanAction& action = *plan.actions.GetAt(i);
        switch (action.kind) {
        case PlanActionKind::Message: {
            CString text = action.text.IsEmpty() ? load(action.stringId) : action.text;
            // Only a table string of a row's box is a format, filled with the row's display name.
            // A text of its own is taken as it stands, so a percent sign in it stays literal, and
            // with row -1 no name is put in.
            if (action.text.IsEmpty() && action.row >= 0) {
                // Format writes into `text`, so the format string is read from a copy.
                const CString format = text;
                text.Format(format, action.pszName);
            }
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
        emit(line);
    }
    // The outcome's line comes last even when the plan has no actions, so the sink gets at least
    // one line.
    if (plan.strDetail.IsEmpty())
        line.Format(REPORT_PLAN_OUTCOME_ALONE, OutcomeText(plan.outcome).keyword);
    else
        line.Format(REPORT_PLAN_OUTCOME, OutcomeText(plan.outcome).keyword, plan.strDetail.c_str());
    emit(line);
}
