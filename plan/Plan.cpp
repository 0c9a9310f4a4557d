// The plan of a run, made by the run's own rules on a state of the plan's own, step by step as
// the driver and the sequencing take them.
#include "plan/Plan.h"

#include <memory>
#include <new>

#include "catalog/CatalogTable.h"
#include "cleanup/CleanupRows.h"
#include "common/MessageIds.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/SourceCheck.h"
#include "detection/Validation.h"
#include "plan/PackageStep.h"
#include "plan/RunLanguage.h"
#include "state/SetupState.h"
#include "ui/Choices.h"
#include "ui/LanguageMap.h"
#include "ui/VoiceList.h"

namespace {

class CPlanner {
  public:
    CPlanner(CSetupState& state, const SetupOptions& setup, RunPlan& plan)
        : m_state(state), m_setup(setup), m_plan(plan) {}

    bool Ok() const { return m_bOk; }
    void OutOfMemory() { m_bOk = false; }

    PlanAction* Add(PlanActionKind kind, int row) {
        std::unique_ptr<PlanAction> action(new (std::nothrow) PlanAction);
        if (!action) {
            m_bOk = false;
            return nullptr;
        }
        action->kind = kind;
        action->row = row;
        if (row >= 0) {
            action->pszName = kCatalog[row].pszName;
            action->pszProductCode = kCatalog[row].pszProductCode;
        }
        PlanAction* added = action.get();
        if (m_plan.actions.Add(std::move(action)) < 0) {
            m_bOk = false;
            return nullptr;
        }
        return added;
    }

    // A box of message `id` in the run's language; 61313 holds every language in one string.
    // A message about a row (61216) names it.
    void Message(unsigned id, int row = -1) {
        if (PlanAction* action = Add(PlanActionKind::Message, row)) {
            action->messageId = id;
            action->stringId = id == IDS_VOICES_NEED_MAIN_PRODUCT
                                   ? id
                                   : LocalizeId(m_state.m_decided.m_nLanguage, id);
        }
    }
    void Text(const char* text, int row = -1) {
        if (PlanAction* action = Add(PlanActionKind::Message, row))
            action->text = text;
    }

    // Only records the outcome; a later call would overwrite it. The caller has to return
    // afterwards so that no further actions are planned.
    void End(RunOutcome outcome, const char* detail = "") {
        m_plan.outcome = outcome;
        m_plan.strDetail = detail;
    }
    void Refuse(RunOutcome outcome, const char* why) {
        Text(why);
        End(outcome, why);
    }

    void Removal(int row) {
        const FoundProduct& component = m_state.m_found.rows[row];
        if (PlanAction* action = Add(PlanActionKind::Remove, row)) {
            action->nMajor = component.nInstMajor;
            action->nMinor = component.nInstMinor;
            action->nBuild = component.nInstBuild;
        }
    }
    void Before(int row, StartPreparation preparation) {
        if (PlanAction* action = Add(PlanActionKind::Before, row))
            action->preparation = preparation;
    }
    void After(int row, StartFollowUp followUp) {
        if (PlanAction* action = Add(PlanActionKind::After, row))
            action->followUp = followUp;
    }

    // Whether the setup that row `index`'s command line starts is on the medium.
    bool SetupPresent(int index) const {
        const MediumContents& medium = m_state.m_medium;
        if (!kCatalog[index].bMultiLanguageProduct)
            return medium.bRowSetupPresent[index];
        return medium.VariantSetupPresent(index, m_state.m_decided.m_nLanguage);
    }

    // 61216 for package `index`, which cannot be started, and the run's end there.
    bool NotStarted(int index, const char* why) {
        CString detail;
        detail.Format("row %d (%s): %s", index, kCatalog[index].pszName, why);
        Message(IDS_INSTALL_PROBLEM, index);
        End(RunOutcome::PackageNotStarted, detail);
        return false;
    }

    // The step carried out on the plan's machine: false when the run ends there. The old Babel
    // engine's removal changes nothing where the survey found none.
    bool CarryOut(const PackageStep& step) {
        const int index = step.row;
        if (!SetupPresent(index))
            return NotStarted(index, "its setup program is missing from the medium");
        if (!step.bStartable)
            return NotStarted(index, "its setup program could not be started");
        if (step.bAnnouncesUpgrade)
            Message(IDS_WILL_UPGRADE);
        if (step.bRemovesInstalled)
            Removal(index);
        if (step.bRemovesSpeechTokenEnum)
            Before(index, StartPreparation::RemoveSpeechTokenEnum);
        if (step.bRemovesOldBabelEngine && m_state.m_found.bOldBabelInstalled)
            Before(index, StartPreparation::RemoveOldBabelEngine);
        if (PlanAction* start = Add(PlanActionKind::Start, index))
            start->text = step.strCommandLine;
        if (step.bMapsKeyboardSettings)
            After(index, StartFollowUp::MapKeyboardSettings);
        if (step.bSurveysMainProductAgain)
            After(index, StartFollowUp::SurveyMainProductAgain);
        if (step.bRemovesNewShortcut)
            After(index, StartFollowUp::RemoveNewShortcut);
        if (step.bSurveysMainProductAgain)
            SurveyAfterSetup(index);
        return true;
    }

    // The survey after the setup finds the row at this medium's version, in the folder it had
    // or, on its first installation, in the one its setup chose.
    void SurveyAfterSetup(int index) {
        FoundProduct& row = m_state.m_found.rows[index];
        row.bInstalled = true;
        row.nInstMajor = kCatalog[index].nMajor;
        row.nInstMinor = kCatalog[index].nMinor;
        row.nInstBuild = kCatalog[index].nBuild;
        if (row.strInstallDir.IsEmpty())
            row.strInstallDir = m_setup.strTargetFolder.IsEmpty() ? PLAN_NEW_MAIN_PRODUCT_FOLDER
                                                                  : m_setup.strTargetFolder.c_str();
    }

    // Each package step in catalog order, then the run's success; nothing to install when there
    // is no first step.
    void InstallEach() {
        PackageStep step;
        if (!DecideNextStep(m_state, m_setup, 0, step)) {
            End(RunOutcome::NothingToInstall);
            return;
        }
        do {
            if (!CarryOut(step))
                return;
        } while (DecideNextStep(m_state, m_setup, step.row + 1, step));
        Message(IDS_INSTALL_SUCCESS);
        End(RunOutcome::Completed);
    }

  private:
    CSetupState& m_state;
    const SetupOptions m_setup;
    RunPlan& m_plan;
    // Goes from true to false at most once and is never set back, so one check at the end of
    // MakePlan covers every step.
    bool m_bOk = true;
};

// The choices of a normal medium into the plan's state, taken as the run would take them: false,
// with the refusal planned, when the command line gives one that this medium and machine do not
// offer.
bool TakeChoices(CSetupState& state, const RunMode& mode, CPlanner& planner) {
    ChoicesMade& chosen = state.m_chosen;
    if (chosen.bTaken)
        return true;
    const RunChoices& given = mode.given;
    const ProductOffers offers = OfferedProducts(state.m_medium, state.m_found,
                                                 state.m_decided.m_nLanguage, mode.bVistaOrLater);
    CString refusal;
    if (given.bProductsGiven) {
        if (!TakeGivenProducts(chosen, offers, given, refusal)) {
            planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
            return false;
        }
    } else {
        // The dialog's first choice: the main product alone.
        TakeProducts(chosen, true, false);
    }

    chosen.m_pVoiceList.reset(new (std::nothrow) VoiceList);
    if (!AddTTSLanguagesToList(state.m_medium, state.m_decided.m_nLanguage, chosen)) {
        planner.OutOfMemory();
        return false;
    }
    if (given.bVoicesGiven && !TakeGivenVoices(*chosen.m_pVoiceList, given, refusal)) {
        planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
        return false;
    }
    ApplyVoiceSelection(chosen);
    chosen.bTaken = true;
    return true;
}

// The check of the medium: false, the run ended, when a setup the plan needs is missing.
bool MediumComplete(const MediumContents& medium, CPlanner& planner) {
    const auto present = [&medium](int row, int language) {
        return language == LANGUAGE_NONE ? medium.bRowSetupPresent[row]
                                         : medium.VariantSetupPresent(row, language);
    };
    const auto missing = [&planner](int, int, const char* name) {
        CString text;
        text.Format("Internal error: %s missing", name);
        planner.Text(text);
    };
    if (CheckSourcePathsWith(medium, present, missing))
        return true;
    planner.End(RunOutcome::MediumIncomplete);
    return false;
}

// The plan from the check of the medium on, once the state holds the findings and the language.
void PlanInstallation(CSetupState& state, const RunMode& mode, CPlanner& planner) {
    const MediumContents& medium = state.m_medium;
    const FoundProduct& scrivo = state.m_found.rows[COMPONENT_SCRIVO];
    DecideUnfinishedUpgrade(medium, state.m_found, mode.bUpgradeMarker, state.m_decided);

    if (!MediumComplete(medium, planner))
        return;

    if (medium.IsNormalMode()) {
        if (!TakeChoices(state, mode, planner))
            return;
        ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
        unsigned messageId = 0;
        if (!ValidateVersions(state, &messageId) && messageId != 0) {
            planner.Message(messageId, messageId == IDS_INSTALL_PROBLEM ? COMPONENT_SCRIVO : -1);
            CString detail;
            detail.Format("message %u", messageId);
            planner.End(messageId == IDS_ALREADY_INSTALLED ? RunOutcome::AlreadyInstalled
                                                           : RunOutcome::Refused,
                        detail);
            return;
        }
    }
    if (medium.IsAddVoicesMode()) {
        if (!scrivo.bInstalled) {
            planner.Message(IDS_VOICES_NEED_MAIN_PRODUCT);
            planner.End(RunOutcome::Refused, "message 61313");
            return;
        }
        planner.Message(IDS_VOICES_WILL_INSTALL);
    }

    planner.InstallEach();
}

// /repair: the check of the medium, then each product it carries that is installed at its
// version (reinstalled in place) or older (upgraded), in catalog order.
void PlanRepair(CSetupState& state, CPlanner& planner) {
    const MediumContents& medium = state.m_medium;
    if (!MediumComplete(medium, planner))
        return;
    planner.InstallEach();
}

} // namespace

bool MakePlan(const SurveyFindings& found, const MediumContents& medium, const ChoicesMade& chosen,
              const RunMode& mode, RunPlan& plan) {
    // The rules, the searches and the validation trace the decisions the run takes; the plan's
    // asking of them is no decision.
    const CTraceSilence silence;
    CSetupState state(medium.distribution);
    state.m_medium = medium;
    state.m_found = found;
    if (chosen.bTaken) {
        for (int index = 0; index < NUM_COMPONENTS; ++index)
            state.m_chosen.bSelected[index] = chosen.bSelected[index];
        state.m_chosen.bTaken = true;
    }
    ChooseRunLanguage(state.m_medium, state.m_found, state.m_decided);
    plan.nLanguage = state.m_decided.m_nLanguage;
    CPlanner planner(state, mode.setup, plan);

    const bool cleanup = mode.bCleanAll || mode.bClean3 || mode.bUninstall;
    const CString refusal =
        chosen.bTaken ? CString() : RefusalOfGivenChoices(state.m_medium, mode.given, cleanup);
    if (!refusal.IsEmpty()) {
        planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
    } else if (cleanup) {
        int rows[NUM_COMPONENTS];
        const int count = mode.bUninstall && mode.uninstall.bGiven
                              ? RowsNamedToRemove(state.m_found, mode.uninstall, rows)
                              : RowsToRemove(state.m_found, mode.bClean3 ? 1 : 0, rows);
        for (int i = 0; i < count; ++i)
            planner.Removal(rows[i]);
        planner.Text(CLEANUP_DONE_TEXT);
        planner.End(RunOutcome::CleanupDone);
    } else if (mode.setup.bRepair) {
        PlanRepair(state, planner);
    } else {
        PlanInstallation(state, mode, planner);
    }
    return planner.Ok();
}

bool PlanChangesMachine(const RunPlan& plan) {
    int cursor = 0;
    return NextPlanned(plan, cursor) != nullptr;
}

unsigned long CheckExitCode(const RunPlan& plan) {
    const unsigned long refusal = ExitCodeOf(plan.outcome, 0);
    if (refusal != EXIT_SUCCESS_CODE)
        return refusal;
    return PlanChangesMachine(plan) ? EXIT_CHECK_WOULD_CHANGE : EXIT_SUCCESS_CODE;
}

// Start with a cursor of 0 and pass the same variable each time. For Message, Remove, Before,
// Start, the calls return the second action (cursor 2), the fourth (cursor 4), then null. The plan
// keeps ownership of the action.
const PlanAction* NextPlanned(const RunPlan& plan, int& cursor) {
    while (cursor < plan.actions.GetSize()) {
        const PlanAction* action = plan.actions.GetAt(cursor++);
        if (action->kind == PlanActionKind::Remove || action->kind == PlanActionKind::Start)
            return action;
    }
    return nullptr;
}

CString ExpectedCommandLine(const PlanAction& start, const char* scrivoFolder) {
    CString expected = start.text;
    CString doubled = scrivoFolder;
    // Doubled on the folder alone, before it is inserted, so C:\Apps goes in as C:\\Apps and the
    // other backslashes of the command line stay untouched. A line without the placeholder comes
    // back unchanged.
    doubled.Replace("\\", "\\\\");
    expected.Replace(PLAN_NEW_MAIN_PRODUCT_FOLDER, doubled);
    return expected;
}
