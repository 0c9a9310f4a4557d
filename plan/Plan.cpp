// The plan of a run, made by the run's own rules on a state of the plan's own, step by step as
// the driver and the sequencing take them.
#include "plan/Plan.h"

#include <memory>
#include <new>

#include "cleanup/CleanupRows.h"
#include "common/MessageIds.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/SourceCheck.h"
#include "detection/Validation.h"
#include "plan/PackageSearch.h"
#include "plan/RunLanguage.h"
#include "runner/CommandLine.h"
#include "state/SetupState.h"
#include "ui/Choices.h"
#include "ui/LanguageMap.h"
#include "ui/VoiceList.h"

namespace {

// Writes the plan while acting out the run on m_state: each step appends actions through Add, and
// Install also changes the main product's row so that later searches and command lines see what
// that setup would leave behind. Running out of memory does not stop the planning; it only turns
// Ok() false.
class CPlanner {
  public:
    CPlanner(CSetupState& state, const MediumContents& medium, SetupUi ui, RunPlan& plan)
        : m_state(state), m_medium(medium), m_ui(ui), m_plan(plan) {}

    bool Ok() const { return m_bOk; }
    void OutOfMemory() { m_bOk = false; }

    // Returns a pointer for filling in the new action, which the plan owns, or null when memory
    // ran out. Callers must test it. A row of -1 means the action concerns no row and leaves the
    // name and product code null.
    PlanAction* Add(PlanActionKind kind, int row) {
        std::unique_ptr<PlanAction> action(new (std::nothrow) PlanAction);
        if (!action) {
            m_bOk = false;
            return nullptr;
        }
        action->kind = kind;
        action->row = row;
        if (row >= 0) {
            action->pszName = m_state.m_Components[row].pszName;
            action->pszProductCode = m_state.m_Components[row].pszProductCode;
        }
        // Taken before std::move empties the unique_ptr.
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
            action->stringId = id == IDS_VOICES_NEED_MAIN_PRODUCT ? id : LocalizeId(m_state, id);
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

    // Copies the version the row holds at this moment, so it must be called before Install writes
    // the new version into the row.
    void Removal(int row) {
        const ComponentStruct& component = m_state.m_Components[row];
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
        const ComponentStruct& row = m_state.m_Components[index];
        if (!row.bMultiLanguageProduct)
            return m_medium.bRowSetupPresent[index];
        // The language indexes the variant arrays below, so one outside 0 to NUM_LANGUAGES - 1
        // counts as not present instead of being read out of bounds.
        const int language = m_state.m_nLanguage;
        if (language < 0 || language >= NUM_LANGUAGES)
            return false;
        // Row 44 shares the variants of COMPONENT_SCRIVO; other multi-language rows use the Vocora
        // ones. The `present` lambda in PlanInstallation makes the same choice, and the two must
        // agree.
        return index == COMPONENT_SCRIVO || index == 44 ? m_medium.bScrivoVariantPresent[language]
                                                        : m_medium.bVocoraVariantPresent[language];
    }

    // 61216 for package `index`, which cannot be started, and the run's end there.
    bool NotStarted(int index, const char* why) {
        // The result is always false, so Install can return this call directly. Actions planned
        // earlier for the row stay in the plan: if the command line cannot be built, the removal
        // of the installed copy is still listed before this message.
        CString detail;
        detail.Format("row %d (%s): %s", index, m_state.m_Components[index].pszName, why);
        Message(IDS_INSTALL_PROBLEM, index);
        End(RunOutcome::PackageNotStarted, detail);
        return false;
    }

    // The start of package `index` as the sequencing takes it: false when the run ends there.
    bool Install(int index, bool oldBabelInstalled) {
        // The actions are added in the order of the run: upgrade message, removal, preparations,
        // start, follow-ups. The tests of bInstalled must come before the end of this function,
        // where the main product's row is marked installed.
        ComponentStruct& row = m_state.m_Components[index];
        if (!SetupPresent(index))
            return NotStarted(index, "its setup program is missing from the medium");
        if (index == COMPONENT_SCRIVO && row.bInstalled)
            Message(IDS_WILL_UPGRADE);
        if (row.bInstalled)
            Removal(index);
        if (index == COMPONENT_ACAPELA_CORE) {
            Before(index, StartPreparation::RemoveSpeechTokenEnum);
            if (!row.bInstalled && oldBabelInstalled)
                Before(index, StartPreparation::RemoveOldBabelEngine);
        }
        CString commandLine;
        // Built from the row as it stands before its own setup. On a first installation of the
        // main product its folder is therefore still empty here, and the placeholder is set only
        // for the rows that follow.
        if (!BuildSetupCommandLine(m_state, index, m_medium.strLauncherFolder, m_ui, commandLine))
            return NotStarted(index, "its setup program could not be started");
        if (PlanAction* start = Add(PlanActionKind::Start, index))
            start->text = commandLine;
        if (index == COMPONENT_TAVLO)
            After(index, StartFollowUp::MapKeyboardSettings);
        if (index == COMPONENT_SCRIVO) {
            After(index, StartFollowUp::SurveyMainProductAgain);
            if (m_state.m_bTavloPackage)
                After(index, StartFollowUp::RemoveNewShortcut);
            // The survey after the setup finds the main product at this medium's version, in
            // the folder it had or, on its first installation, in the one its setup chose.
            row.bInstalled = 1;
            // Other rows keep what the survey found, since only this one is surveyed again during
            // a run.
            row.nInstMajor = row.nMajor;
            row.nInstMinor = row.nMinor;
            row.nInstBuild = row.nBuild;
            // An upgrade keeps the folder already known. Otherwise later command lines carry the
            // placeholder, which ExpectedCommandLine replaces once the real folder is known.
            if (row.strInstallDir.IsEmpty())
                row.strInstallDir = PLAN_NEW_MAIN_PRODUCT_FOLDER;
        }
        return true;
    }

  private:
    CSetupState& m_state;
    const MediumContents& m_medium;
    const SetupUi m_ui;
    RunPlan& m_plan;
    // Goes from true to false at most once and is never set back, so one check at the end of
    // MakePlan covers every step.
    bool m_bOk = true;
};

// The choices of a normal medium into the rows: false, with the refusal planned, when the command
// line gives one that this medium and machine do not offer.
bool TakeChoices(CSetupState& state, const SurveyFindings& found, const ChoicesMade& choices,
                 CPlanner& planner) {
    const RunChoices& answers = choices.answers;
    const ProductOffers offers = OfferedProducts(state, found.bVistaOrLater);
    CString refusal;
    // Answers from the dialogs are taken as they are; those from the command line go through
    // TakeGivenProducts, which can refuse them.
    if (choices.bFromDialogs) {
        TakeProducts(state, answers.bInstallScrivo, answers.bInstallVocora);
    } else if (answers.bProductsGiven) {
        if (!TakeGivenProducts(state, offers, answers, refusal)) {
            planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
            return false;
        }
    } else {
        // The dialog's first choice: the main product alone.
        TakeProducts(state, true, false);
    }

    state.m_pVoiceList.reset(new (std::nothrow) VoiceList);
    // Either failure is treated as lack of memory, not as a refusal. No outcome is recorded, so
    // plan.outcome keeps its default of Completed and MakePlan's result has to be checked first.
    if (!state.m_pVoiceList || !AddTTSLanguagesToList(state)) {
        planner.OutOfMemory();
        return false;
    }
    VoiceList& list = *state.m_pVoiceList;
    if (choices.bFromDialogs && answers.bVoicesGiven) {
        for (int i = 0; i < list.GetSize(); ++i) {
            // The answers are indexed by component number, not by position in the list.
            if (VoiceListItem* item = list.GetAt(i))
                item->bChecked = answers.bVoice[item->nComponent] ? 1 : 0;
        }
    } else if (answers.bVoicesGiven && !TakeGivenVoices(list, answers, refusal)) {
        planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
        return false;
    }
    ApplyVoiceSelection(state);
    return true;
}

// The plan from the check of the medium on, once the state holds the findings and the language.
void PlanInstallation(CSetupState& state, const SurveyFindings& found, const MediumContents& medium,
                      const ChoicesMade& choices, CPlanner& planner) {
    ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    // The marker counts only while the main product is not installed and its setup can be started.
    // The flag is set before the source check and the package search, which both read this state.
    if (!scrivo.bInstalled && found.bUpgradeMarker && CanStartSetup(state, COMPONENT_SCRIVO))
        state.m_bResumeScrivoUpgrade = 1;

    const auto present = [&medium](int row, int language) {
        // LANGUAGE_NONE asks for the row's own setup and must be handled first, because it is no
        // index into the variant arrays.
        if (language == LANGUAGE_NONE)
            return medium.bRowSetupPresent[row];
        return row == COMPONENT_SCRIVO || row == 44 ? medium.bScrivoVariantPresent[language]
                                                    : medium.bVocoraVariantPresent[language];
    };
    const auto missing = [&planner](int, int, const char* name) {
        CString text;
        text.Format("Internal error: %s missing", name);
        planner.Text(text);
    };
    if (!CheckSourcePathsWith(state, present, missing)) {
        planner.End(RunOutcome::MediumIncomplete);
        return;
    }

    const bool normalMode = !state.IsUpgradeOnlyMode() && !state.IsAddVoicesMode();
    if (normalMode) {
        if (!TakeChoices(state, found, choices, planner))
            return;
        ComputeMustUpgradeFlags(state);
        unsigned messageId = 0;
        // A false result ends the plan only when it comes with a message number; with 0 the
        // planning goes on.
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
    if (state.IsAddVoicesMode()) {
        if (!scrivo.bInstalled) {
            planner.Message(IDS_VOICES_NEED_MAIN_PRODUCT);
            planner.End(RunOutcome::Refused, "message 61313");
            return;
        }
        planner.Message(IDS_VOICES_WILL_INSTALL);
    }

    int next = 0;
    if (!FindNextPackageToInstall(state, 0, next)) {
        planner.End(RunOutcome::NothingToInstall);
        return;
    }
    // The next row is searched for after each start, not listed beforehand, because Install may
    // have changed the main product's row. The search resumes one past the row just started, so
    // after row 3 it begins at 4; no row is started twice and the loop must end. When Install
    // returns false, NotStarted has already set the outcome.
    for (;;) {
        state.m_nCurrentPackage = next;
        if (!planner.Install(next, found.bOldBabelInstalled))
            return;
        state.m_nCurrentPackage = next + 1;
        if (!FindNextPackageToInstall(state, state.m_nCurrentPackage, next))
            break;
    }
    planner.Message(IDS_INSTALL_SUCCESS);
    planner.End(RunOutcome::Completed);
}

} // namespace

bool MakePlan(const SurveyFindings& found, const MediumContents& medium, const ChoicesMade& choices,
              const RunMode& mode, RunPlan& plan) {
    // The rules, the searches and the validation trace the decisions the run takes; the plan's
    // asking of them is no decision.
    const CTraceSilence silence;
    // The state is local, so planning leaves the caller's data alone. The findings must be applied
    // before the language is chosen from it, and the distribution pointer must not be null.
    CSetupState state(*medium.pDistribution);
    ApplyFindings(found, state);
    state.m_nLanguage = ChooseRunLanguage(state);
    plan.nLanguage = state.m_nLanguage;
    CPlanner planner(state, medium, mode.setupUi, plan);

    const bool cleanup = mode.bCleanAll || mode.bClean3;
    // Checked ahead of the clean-up, so a refused choice plans no removals. Choices from the
    // dialogs skip this check.
    const char* refusal =
        choices.bFromDialogs ? nullptr : RefusalOfGivenChoices(state, choices.answers, cleanup);
    if (refusal) {
        planner.Refuse(RunOutcome::ChoiceNotOffered, refusal);
    } else if (cleanup) {
        int rows[NUM_COMPONENTS];
        // With both clean-up flags set, bCleanAll decides. A count of 0 still plans the closing
        // text and ends as CleanupDone.
        const int count = RowsToRemove(state, mode.bCleanAll ? 0 : 1, rows);
        for (int i = 0; i < count; ++i)
            planner.Removal(rows[i]);
        planner.Text(CLEANUP_DONE_TEXT);
        planner.End(RunOutcome::CleanupDone);
    } else {
        PlanInstallation(state, found, medium, choices, planner);
    }
    // A refused or incomplete run still returns true; how it ends is told by plan.outcome.
    return planner.Ok();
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
