// The plan of a run, made before anything changes: for each distribution and the machine states
// that matter, what the run will show, remove and start (with the exact command lines), in
// order, and how it ends; the choices given or preselected; the report lines that say it.
#include "plan/Plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "common/Trace.h"
#include "plan/PlanReport.h"
#include "plan/RunLanguage.h"
#include "state/SetupState.h"
#include "tests/support/TraceRecorder.h"
#include "ui/Choices.h"
#include "ui/VoiceList.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int SCRIVO = COMPONENT_SCRIVO;
constexpr int VOCORA = COMPONENT_VOCORA;
constexpr int CORE = COMPONENT_ACAPELA_CORE;
constexpr int NA = COMPONENT_ACAPELA_NA;
constexpr int EN_US = COMPONENT_LOCALE_EN_US;
constexpr int FR_EU = COMPONENT_LOCALE_FR_EU;
constexpr int DE_EU = COMPONENT_LOCALE_DE_EU;
constexpr int ANTOINE = 39;
constexpr int SARAH = 41;

// Where the machine of a case keeps each product: the main product in its own folder, every
// other below a folder of its row.
std::string FolderOf(int row) {
    return row == SCRIVO ? "C:\\Scrivo" : "C:\\Row" + std::to_string(row);
}

// An installed product: its row, version and, for the main product, its marker's language.
struct Installed {
    int row;
    int major, minor, build;
};

struct Machine {
    std::vector<Installed> installed;
    int scrivoLanguage = LANGUAGE_FRENCH;
};

SurveyFindings FindingsOn(const Machine& machine) {
    SurveyFindings found;
    for (const Installed& p : machine.installed) {
        // The survey finds a product under each row that names it.
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (std::string(kCatalog[row].pszProductCode) != kCatalog[p.row].pszProductCode)
                continue;
            FoundProduct& f = found.rows[row];
            f.bInstalled = 1;
            f.nInstMajor = p.major;
            f.nInstMinor = p.minor;
            f.nInstBuild = p.build;
            f.strInstallDir = FolderOf(p.row).c_str();
        }
    }
    found.nScrivoLanguage = machine.scrivoLanguage;
    return found;
}

// A medium that holds every setup program of its distribution.
MediumContents CompleteMedium(const Distribution& distribution) {
    MediumContents medium(distribution);
    medium.strLauncherFolder = "D:\\";
    for (int row = 0; row < NUM_COMPONENTS; ++row)
        medium.bRowSetupPresent[row] = distribution.bAvailable[row] != 0;
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        medium.bScrivoVariantPresent[language] = distribution.bScrivoVariantAvailable[language];
        medium.bVocoraVariantPresent[language] = distribution.bVocoraVariantAvailable[language];
    }
    return medium;
}

// The plan in short: "box N" (or "box: text" for a text of its own), "remove R a.b.c",
// "before R", "start R <command line>", "after R", and "outcome keyword".
Lines Summary(const RunPlan& plan) {
    Lines lines;
    for (int i = 0; i < plan.actions.GetSize(); ++i) {
        const PlanAction& a = *plan.actions.GetAt(i);
        const std::string row = std::to_string(a.row);
        switch (a.kind) {
        case PlanActionKind::Message:
            lines.push_back(a.text.IsEmpty() ? "box " + std::to_string(a.messageId)
                                             : "box: " + std::string(a.text.c_str()));
            break;
        case PlanActionKind::Remove:
            lines.push_back("remove " + row + " " + std::to_string(a.nMajor) + "." +
                            std::to_string(a.nMinor) + "." + std::to_string(a.nBuild));
            break;
        case PlanActionKind::Before:
            lines.push_back(
                "before " + row +
                (a.preparation == StartPreparation::RemoveOldBabelEngine ? " babel" : " tokens"));
            break;
        case PlanActionKind::Start:
            lines.push_back("start " + row + " " + a.text.c_str());
            break;
        case PlanActionKind::After:
            lines.push_back("after " + row +
                            (a.followUp == StartFollowUp::MapKeyboardSettings ? " keyboard settings"
                             : a.followUp == StartFollowUp::SurveyMainProductAgain ? " survey"
                                                                                   : " shortcut"));
            break;
        }
    }
    lines.push_back(std::string("outcome ") + OutcomeText(plan.outcome).keyword);
    return lines;
}

// A run on Windows Vista or later, as the plans below assume unless they say otherwise.
RunMode OnVista() {
    RunMode mode;
    mode.bVistaOrLater = true;
    return mode;
}

// The choices a plan is made with: the command line's answers, which the plan takes itself, or
// the dialogs' answers, which the run has taken before.
struct ChoiceInput {
    RunChoices answers;
    bool bFromDialogs = false;
};

// The plan on that machine and medium. The dialogs' answers go into the run's choices as the
// dialogs leave them: the products, and the checks of the voice list in the run's language.
bool MakePlanWith(const SurveyFindings& found, const MediumContents& medium,
                  const ChoiceInput& choices, RunMode mode, RunPlan& plan) {
    ChoicesMade chosen(medium.distribution);
    if (choices.bFromDialogs) {
        RunDecisions decided;
        ChooseRunLanguage(medium, found, decided);
        TakeProducts(chosen, choices.answers.bInstallScrivo, choices.answers.bInstallVocora);
        chosen.m_pVoiceList = std::make_unique<VoiceList>();
        EXPECT_TRUE(AddTTSLanguagesToList(medium, decided.m_nLanguage, chosen));
        for (int i = 0; i < chosen.m_pVoiceList->GetSize(); ++i) {
            VoiceListItem* item = chosen.m_pVoiceList->GetAt(i);
            item->bChecked = choices.answers.bVoice[item->nComponent] ? 1 : 0;
        }
        ApplyVoiceSelection(chosen);
        chosen.bTaken = true;
    } else {
        mode.given = choices.answers;
    }
    return MakePlan(found, medium, chosen, mode, plan);
}

Lines PlanOf(const Distribution& distribution, const Machine& machine,
             const ChoiceInput& choices = {}, const RunMode& mode = OnVista()) {
    RunPlan plan;
    EXPECT_TRUE(
        MakePlanWith(FindingsOn(machine), CompleteMedium(distribution), choices, mode, plan));
    return Summary(plan);
}

// The command line's pieces after the quoted program.
const char kSilent[] = " /s /V\"ALLUSERS=1 /qb\"";
std::string Into(const std::string& folder) {
    std::string doubled;
    for (char c : folder)
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return " /s /V\"INSTALLDIR=\\\"" + doubled + "\\\" ALLUSERS=1 /qb\"";
}
const std::string kIntoScrivo = Into("C:\\Scrivo");
const std::string kIntoNewScrivo = Into(PLAN_NEW_MAIN_PRODUCT_FOLDER);

// "start R" with the row's setup program (for the main product and the add-on, that of
// `language`) below D:\ and what follows it.
std::string Start(int row, const std::string& rest, int language = LANGUAGE_FRENCH) {
    const char* path = row == SCRIVO   ? kScrivoVariants[language].pszSetupPath
                       : row == VOCORA ? kVocoraVariants[language].pszSetupPath
                                       : kCatalog[row].pszSetupPath;
    return "start " + std::to_string(row) + " \"D:\\" + path + "\"" + rest;
}

// The machine states that matter.
const Machine kNothing = {};
Machine Older(std::vector<int> rows, int scrivoLanguage = LANGUAGE_FRENCH) {
    Machine m{{}, scrivoLanguage};
    for (int row : rows)
        m.installed.push_back(
            {row, kCatalog[row].nMajor, kCatalog[row].nMinor, kCatalog[row].nBuild - 1});
    return m;
}
Machine Current(std::vector<int> rows, int scrivoLanguage = LANGUAGE_FRENCH) {
    Machine m{{}, scrivoLanguage};
    for (int row : rows)
        m.installed.push_back(
            {row, kCatalog[row].nMajor, kCatalog[row].nMinor, kCatalog[row].nBuild});
    return m;
}

struct PlanCase {
    const char* name;
    const char* distribution;
    Machine machine;
    Lines expected;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class Plans : public testing::TestWithParam<PlanCase> {};

TEST_P(Plans, NameWhatTheRunShowsRemovesAndStartsInOrder) {
    const PlanCase& c = GetParam();
    const Distribution* distribution = FindDistribution(c.distribution);
    ASSERT_NE(distribution, nullptr);
    EXPECT_EQ(PlanOf(*distribution, c.machine), c.expected);
}

// Every distribution on the states that matter: nothing installed, older, current (the main
// product alone), complete (everything the medium carries, current) and another language.
const PlanCase kPlanCases[] = {
    // Add voices: the core, the European French locale pack and "Antoine", into the main
    // product's folder.
    PlanCase{
        "AddVoicesWithNothingInstalled", "addvoices", kNothing, {"box 61313", "outcome refused"}},
    PlanCase{"AddVoicesOnAnOlderSuite",
             "addvoices",
             Older({SCRIVO, CORE, ANTOINE}),
             {"box 61309", "remove 3 9.1.0", "before 3 tokens", Start(CORE, kIntoScrivo),
              Start(FR_EU, kIntoScrivo), "remove 39 9.1.0", Start(ANTOINE, kIntoScrivo),
              "box 61217", "outcome completed"}},
    PlanCase{"AddVoicesOnTheCurrentMainProduct",
             "addvoices",
             Current({SCRIVO}),
             {"box 61309", "before 3 tokens", Start(CORE, kIntoScrivo), Start(FR_EU, kIntoScrivo),
              Start(ANTOINE, kIntoScrivo), "box 61217", "outcome completed"}},
    PlanCase{"AddVoicesOnACompleteSuite",
             "addvoices",
             Current({SCRIVO, CORE, FR_EU, ANTOINE}),
             {"box 61309", "outcome nothing-to-install"}},
    PlanCase{"AddVoicesToAGermanMainProduct",
             "addvoices",
             Current({SCRIVO}, LANGUAGE_GERMAN),
             {"box 61309", "before 3 tokens", Start(CORE, kIntoScrivo), Start(FR_EU, kIntoScrivo),
              Start(ANTOINE, kIntoScrivo), "box 61217", "outcome completed"}},

    // The French suite, the dialogs' preselected answers: the main product alone and the
    // voices of the run's language.
    PlanCase{"NormalWithNothingInstalled",
             "normal",
             kNothing,
             {Start(SCRIVO, ""), "after 1 survey", "before 3 tokens", Start(CORE, kIntoNewScrivo),
              Start(EN_US, kIntoNewScrivo), Start(FR_EU, kIntoNewScrivo),
              Start(ANTOINE, kIntoNewScrivo), "box 61217", "outcome completed"}},
    PlanCase{"NormalOnAnOlderSuite",
             "normal",
             Older({SCRIVO, CORE, EN_US, FR_EU, ANTOINE}),
             {"box 61218", "remove 1 4.0.95", Start(SCRIVO, kIntoScrivo), "after 1 survey",
              "remove 3 9.1.0", "before 3 tokens", Start(CORE, kIntoScrivo), "remove 39 9.1.0",
              Start(ANTOINE, kIntoScrivo), "box 61217", "outcome completed"}},
    PlanCase{"NormalOnTheCurrentMainProduct",
             "normal",
             Current({SCRIVO}),
             {"before 3 tokens", Start(CORE, kIntoScrivo), Start(EN_US, kIntoScrivo),
              Start(FR_EU, kIntoScrivo), Start(ANTOINE, kIntoScrivo), "box 61217",
              "outcome completed"}},
    PlanCase{"NormalOnACompleteSuite",
             "normal",
             Current({SCRIVO, CORE, EN_US, FR_EU, ANTOINE}),
             {"box 61209", "outcome already-installed"}},
    // The German main product is neither removed for the French one nor upgraded by it: the run
    // says it cannot upgrade it before anything is changed.
    PlanCase{"NormalOnAnOlderGermanMainProduct",
             "normal",
             Older({SCRIVO}, LANGUAGE_GERMAN),
             {"box 61216", "outcome refused"}},

    // Upgrade only: what is installed and older, nothing new.
    PlanCase{
        "UpgradeOnlyWithNothingInstalled", "upgradeonly", kNothing, {"outcome nothing-to-install"}},
    PlanCase{"UpgradeOnlyOnAnOlderSuite",
             "upgradeonly",
             Older({COMPONENT_TAVLO, SCRIVO, CORE, ANTOINE}),
             {"remove 0 3.3.2", Start(COMPONENT_TAVLO, Into("C:\\Row0")),
              "after 0 keyboard settings", "box 61218", "remove 1 4.0.95",
              Start(SCRIVO, kIntoScrivo), "after 1 survey", "remove 3 9.1.0", "before 3 tokens",
              Start(CORE, kIntoScrivo), "remove 39 9.1.0", Start(ANTOINE, kIntoScrivo), "box 61217",
              "outcome completed"}},
    PlanCase{"UpgradeOnlyOnTheCurrentMainProduct",
             "upgradeonly",
             Current({SCRIVO}),
             {"outcome nothing-to-install"}},
    PlanCase{"UpgradeOnlyOnACompleteSuite",
             "upgradeonly",
             Current({COMPONENT_TAVLO, SCRIVO, CORE, ANTOINE}),
             {"outcome nothing-to-install"}},
    PlanCase{"UpgradeOnlyLeavesAnOlderGermanMainProduct",
             "upgradeonly",
             Older({SCRIVO, CORE}, LANGUAGE_GERMAN),
             {"remove 3 9.1.0", "before 3 tokens", Start(CORE, kIntoScrivo), "box 61217",
              "outcome completed"}},

    // The keyboard product's medium: the main product's setup silent, its new shortcut
    // removed; the keyboard product itself is never installed by the normal rules.
    PlanCase{"KeyboardMediumWithNothingInstalled",
             "tavlo",
             kNothing,
             {Start(SCRIVO, kSilent), "after 1 survey", "after 1 shortcut", "box 61217",
              "outcome completed"}},
    PlanCase{"KeyboardMediumOnAnOlderSuite",
             "tavlo",
             Older({COMPONENT_TAVLO, SCRIVO}),
             {"box 61218", "remove 1 4.0.95", Start(SCRIVO, kIntoScrivo), "after 1 survey",
              "after 1 shortcut", "box 61217", "outcome completed"}},
    PlanCase{"KeyboardMediumOnTheCurrentMainProduct",
             "tavlo",
             Current({SCRIVO}),
             {"box 61209", "outcome already-installed"}},
    // The rules would upgrade the English main product; the medium has no English setup.
    PlanCase{"KeyboardMediumOnAnotherLanguage",
             "tavlo",
             Older({SCRIVO}, LANGUAGE_ENGLISH),
             {"box 61216", "outcome refused"}},

    // The add-on's own medium: the main product must be there.
    PlanCase{
        "AddOnMediumWithNothingInstalled", "addononly", kNothing, {"box 61222", "outcome refused"}},
    PlanCase{"AddOnMediumOnTheCurrentMainProduct",
             "addononly",
             Current({SCRIVO}),
             {"before 3 tokens", Start(CORE, kIntoScrivo), Start(ANTOINE, kIntoScrivo), "box 61217",
              "outcome completed"}},
    PlanCase{"AddOnMediumOnACompleteSuite",
             "addononly",
             Current({SCRIVO, VOCORA, CORE, ANTOINE}),
             {"box 61209", "outcome already-installed"}},

    // The German suite: in German, its voice checked first.
    PlanCase{"GermanMediumWithNothingInstalled",
             "german",
             kNothing,
             {Start(SCRIVO, "", LANGUAGE_GERMAN), "after 1 survey", "before 3 tokens",
              Start(CORE, kIntoNewScrivo), Start(EN_US, kIntoNewScrivo),
              Start(DE_EU, kIntoNewScrivo), Start(SARAH, kIntoNewScrivo), "box 61217",
              "outcome completed"}},
    PlanCase{"GermanMediumOnAnOlderGermanSuite",
             "german",
             Older({SCRIVO, CORE, EN_US, DE_EU, SARAH}, LANGUAGE_GERMAN),
             {"box 61218", "remove 1 4.0.95", Start(SCRIVO, kIntoScrivo, LANGUAGE_GERMAN),
              "after 1 survey", "remove 3 9.1.0", "before 3 tokens", Start(CORE, kIntoScrivo),
              "remove 41 9.1.0", Start(SARAH, kIntoScrivo), "box 61217", "outcome completed"}},
    PlanCase{"GermanMediumOnACompleteSuite",
             "german",
             Current({SCRIVO, CORE, EN_US, DE_EU, SARAH}, LANGUAGE_GERMAN),
             {"box 61209", "outcome already-installed"}},
    PlanCase{"GermanMediumLeavesAnOlderFrenchMainProduct",
             "german",
             Older({SCRIVO}),
             {"box 61216", "outcome refused"}}};

INSTANTIATE_TEST_SUITE_P(Distributions, Plans, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

// A distribution added to the table has its plans here too.
TEST(Plans, CoverEveryDistribution) {
    for (const Distribution& distribution : AllDistributions()) {
        EXPECT_TRUE(std::any_of(
            std::begin(kPlanCases), std::end(kPlanCases),
            [&](const PlanCase& c) { return std::string(c.distribution) == distribution.pszName; }))
            << "no plan for the distribution " << distribution.pszName;
    }
}

} // namespace

namespace {

RunChoices Given(std::vector<int> products, std::vector<int> voices, bool voicesGiven = true) {
    RunChoices given;
    given.bProductsGiven = !products.empty();
    for (int row : products) {
        given.bInstallScrivo = given.bInstallScrivo || row == SCRIVO;
        given.bInstallVocora = given.bInstallVocora || row == VOCORA;
    }
    given.bVoicesGiven = voicesGiven;
    for (int row : voices)
        given.bVoice[row] = true;
    return given;
}
ChoiceInput OnTheCommandLine(RunChoices given) {
    return ChoiceInput{given, false};
}
ChoiceInput InTheDialogs(RunChoices answers) {
    return ChoiceInput{answers, true};
}
// "none" for the products: the voices alone.
const std::vector<int> kVoicesAlone = {-1};

struct ChoiceCase {
    const char* name;
    const char* distribution;
    Machine machine;
    ChoiceInput choices;
    Lines expected;
    bool bVistaOrLater = true;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class Choices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices, AreTakenWhereOfferedAndRefusedWhereNot) {
    const ChoiceCase& c = GetParam();
    RunMode mode;
    mode.bVistaOrLater = c.bVistaOrLater;
    RunPlan plan;
    ASSERT_TRUE(MakePlanWith(FindingsOn(c.machine),
                             CompleteMedium(*FindDistribution(c.distribution)), c.choices, mode,
                             plan));
    EXPECT_EQ(Summary(plan), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    GivenOrAnswered, Choices,
    testing::Values(
        // Both products and the voices of both languages, on the French suite.
        ChoiceCase{"BothProductsAndEveryVoice",
                   "normal",
                   kNothing,
                   OnTheCommandLine(Given({SCRIVO, VOCORA}, {NA, ANTOINE})),
                   {Start(SCRIVO, ""), "after 1 survey", Start(VOCORA, kIntoNewScrivo),
                    "before 3 tokens", Start(CORE, kIntoNewScrivo), Start(NA, kIntoNewScrivo),
                    Start(EN_US, kIntoNewScrivo), Start(FR_EU, kIntoNewScrivo),
                    Start(ANTOINE, kIntoNewScrivo), "box 61217", "outcome completed"}},
        // No voice checked: the single voices the medium does not carry keep their default
        // choice, so the core and the locale packs are installed all the same.
        ChoiceCase{"NoVoiceAtAll",
                   "normal",
                   Current({SCRIVO}),
                   OnTheCommandLine(Given({}, {})),
                   {"before 3 tokens", Start(CORE, kIntoScrivo), Start(EN_US, kIntoScrivo),
                    Start(FR_EU, kIntoScrivo), "box 61217", "outcome completed"}},
        ChoiceCase{"TheAddOnAloneToAnInstalledMainProduct",
                   "normal",
                   Current({SCRIVO}),
                   OnTheCommandLine(Given({VOCORA}, {}, false)),
                   {Start(VOCORA, kIntoScrivo), "before 3 tokens", Start(CORE, kIntoScrivo),
                    Start(EN_US, kIntoScrivo), Start(FR_EU, kIntoScrivo),
                    Start(ANTOINE, kIntoScrivo), "box 61217", "outcome completed"}},
        ChoiceCase{"TheAddOnAloneWithoutTheMainProduct",
                   "normal",
                   kNothing,
                   OnTheCommandLine(Given({VOCORA}, {}, false)),
                   {"box: The product choice \"vocora\" is not offered on this machine.",
                    "outcome choice-not-offered"}},
        ChoiceCase{
            "AVoiceTheMediumDoesNotCarry",
            "normal",
            Current({SCRIVO}),
            OnTheCommandLine(Given({SCRIVO}, {SARAH})),
            {"box: The voice \"sarah\" is not on this medium.", "outcome choice-not-offered"}},
        ChoiceCase{"TheAddOnInFrenchBeforeVista",
                   "normal",
                   kNothing,
                   OnTheCommandLine(Given({SCRIVO, VOCORA}, {}, false)),
                   {"box: The product choice \"scrivo,vocora\" is not offered on this machine.",
                    "outcome choice-not-offered"},
                   false},
        ChoiceCase{"ChoicesOnAMediumThatAsksNone",
                   "addvoices",
                   Current({SCRIVO}),
                   OnTheCommandLine(Given({}, {ANTOINE})),
                   {"box: The command line names products or voices, which this medium does not "
                    "ask for.",
                    "outcome choice-not-offered"}},
        // The French add-on is not offered to a German main product.
        ChoiceCase{"TheFrenchAddOnToAGermanMainProduct",
                   "normal",
                   Current({SCRIVO}, LANGUAGE_GERMAN),
                   OnTheCommandLine(Given({VOCORA}, {}, false)),
                   {"box: The product choice \"vocora\" is not offered on this machine.",
                    "outcome choice-not-offered"}},
        // The German add-on of another version must follow the main product: the medium has
        // no German add-on, and the validation refuses rather than put the French one in.
        ChoiceCase{"AnOlderGermanAddOnOnTheFrenchMedium",
                   "normal",
                   Machine{{{SCRIVO, 4, 0, 95}, {VOCORA, 3, 9, 1}}, LANGUAGE_GERMAN},
                   OnTheCommandLine(Given({SCRIVO}, {}, false)),
                   {"box 61293", "outcome refused"}},
        // The dialogs' answers are taken as they came, the voices unchecked there too. The
        // regional English pack does not keep its locale pack out: the rules look at what the
        // survey found, and the run surveys no voice again.
        ChoiceCase{"TheDialogsAnswers",
                   "normal",
                   Current({SCRIVO}),
                   InTheDialogs(Given(kVoicesAlone, {NA})),
                   {"before 3 tokens", Start(CORE, kIntoScrivo), Start(NA, kIntoScrivo),
                    Start(EN_US, kIntoScrivo), Start(FR_EU, kIntoScrivo), "box 61217",
                    "outcome completed"}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(PlanOfTheMedium, ASetupMissingOnTheMediumEndsThePlanWithEveryMissingVariantOfItsRow) {
    Distribution both = *FindDistribution("normal");
    both.bScrivoVariantAvailable[LANGUAGE_GERMAN] = 1;
    MediumContents medium = CompleteMedium(both);
    medium.bScrivoVariantPresent[LANGUAGE_FRENCH] = false;
    medium.bScrivoVariantPresent[LANGUAGE_GERMAN] = false;
    medium.bRowSetupPresent[ANTOINE] = false;
    RunPlan plan;
    ASSERT_TRUE(MakePlanWith(FindingsOn(kNothing), medium, {}, OnVista(), plan));
    EXPECT_EQ(Summary(plan),
              (Lines{"box: Internal error: Scrivo missing", "box: Internal error: Scrivo missing",
                     "outcome medium-incomplete"}));
}

TEST(PlanOfTheMedium, AnUnfinishedUpgradeInstallsTheMainProductAgain) {
    RunMode mode = OnVista();
    mode.bUpgradeMarker = true;
    RunPlan plan;
    ASSERT_TRUE(MakePlanWith(FindingsOn(kNothing), CompleteMedium(*FindDistribution("upgradeonly")),
                             {}, mode, plan));
    EXPECT_EQ(Summary(plan),
              (Lines{Start(SCRIVO, ""), "after 1 survey", "box 61217", "outcome completed"}));
}

TEST(PlanOfTheMedium, TheOldBabelEngineGoesBeforeTheCoresFirstInstallationOnly) {
    for (const bool coreInstalled : {false, true}) {
        SurveyFindings found =
            FindingsOn(coreInstalled ? Older({SCRIVO, CORE}) : Current({SCRIVO}));
        found.bOldBabelInstalled = true;
        RunPlan plan;
        ASSERT_TRUE(MakePlanWith(found, CompleteMedium(*FindDistribution("addvoices")), {},
                                 OnVista(), plan));
        const Lines lines = Summary(plan);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "before 3 babel"), coreInstalled ? 0 : 1);
        const auto start = std::find(lines.begin(), lines.end(), Start(CORE, kIntoScrivo));
        ASSERT_NE(start, lines.end());
        if (!coreInstalled) {
            EXPECT_EQ(*(start - 2), "before 3 tokens");
            EXPECT_EQ(*(start - 1), "before 3 babel");
        }
    }
}

// A clean-up removes each installed product once, for the first row that names it: the main
// product under rows 1 and 44, the Norwegian voices under 11, 54 and 64.
TEST(PlanOfACleanup, RemovesEachInstalledProductOnce) {
    const Machine suite = Current({SCRIVO, CORE, COMPONENT_ACAPELA_NO, ANTOINE});
    RunMode all = OnVista();
    all.bCleanAll = true;
    RunMode three = OnVista();
    three.bClean3 = true;
    const Distribution& medium = *FindDistribution("addvoices");
    EXPECT_EQ(PlanOf(medium, suite, {}, all),
              (Lines{"remove 1 4.0.96", "remove 3 9.1.1", "remove 11 9.1.1", "remove 39 9.1.1",
                     "box: Existing installations successfully removed.", "outcome cleanup-done"}));
    EXPECT_EQ(PlanOf(medium, suite, {}, three),
              (Lines{"remove 1 4.0.96", "remove 3 9.1.1",
                     "box: Existing installations successfully removed.", "outcome cleanup-done"}));
    EXPECT_EQ(PlanOf(medium, suite, OnTheCommandLine(Given({SCRIVO}, {}, false)), all),
              (Lines{"box: The command line names products or voices, which a removal does not "
                     "ask for.",
                     "outcome choice-not-offered"}));
}

// The plan asks the run's rules without a trace line of theirs: those belong to the decisions
// the run itself takes.
TEST(PlanMaking, TracesNothing) {
    ClearTrace();
    Lines plan = PlanOf(*FindDistribution("normal"), Older({SCRIVO, CORE}));
    ASSERT_GT(plan.size(), 3u);
    EXPECT_EQ(TracedTexts(), Lines{});
    TraceMessage("after\n");
    EXPECT_EQ(TracedTexts(), Lines{"after\n"});
}

// A start's line for a row that borrows the main product's folder C:\Scrivo.
std::string StartLine(int row) {
    return std::string("Report> plan start row ") + std::to_string(row) + " (" +
           kCatalog[row].pszName + "), command line: \"D:\\" + kCatalog[row].pszSetupPath +
           "\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" ALLUSERS=1 /qb\"\n";
}

// The lines of a plan, as a log and a console show them.
TEST(PlanLines, NameEachActionAndTheOutcome) {
    SurveyFindings found = FindingsOn(Older({SCRIVO, CORE}));
    found.bOldBabelInstalled = true;
    RunPlan plan;
    ASSERT_TRUE(
        MakePlanWith(found, CompleteMedium(*FindDistribution("normal")), {}, OnVista(), plan));
    Lines lines;
    std::vector<unsigned> loaded;
    WritePlanLines(
        plan,
        [&](unsigned id) {
            loaded.push_back(id);
            return CString(id == 61239 ? "Scrivo sera\r\nmis \xe0 jour." : "Succ\xe8s");
        },
        [&](const char* line) { lines.emplace_back(line); });
    EXPECT_EQ(lines,
              (Lines{"Report> plan box 61218: Scrivo sera\\nmis \xe0 jour.\n",
                     "Report> plan remove row 1: Scrivo, product "
                     "{8C93D857-423F-4798-B5E3-FFE5506E6F1A}, version 4.0.95\n",
                     "Report> plan start row 1 (Scrivo), command line: \"D:\\Scrivo\\scrivosetup."
                     "exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" ALLUSERS=1 /qb\"\n",
                     "Report> plan after row 1: the main product's row surveyed again\n",
                     "Report> plan remove row 3: Acapela Core Files, product "
                     "{745071DA-05BF-4980-AB66-207BBDE7A725}, version 9.1.0\n",
                     "Report> plan before row 3: the Acapela voices' token enumerator removed\n",
                     "Report> plan start row 3 (Acapela Core Files), command line: "
                     "\"D:\\AcapelaCore\\acapelacoresetup.exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo"
                     "\\\" ALLUSERS=1 /qb\"\n",
                     StartLine(EN_US), StartLine(FR_EU), StartLine(ANTOINE),
                     "Report> plan box 61217: Succ\xe8s\n", "Report> plan outcome completed\n"}));
    // The French texts of the two boxes.
    EXPECT_EQ(loaded, (std::vector<unsigned>{61239, 61238}));
}

// Following a run through its plan: the removals and starts in order, and the folder that the
// main product's setup chose filled into the command lines that borrow it.
TEST(PlanFollowing, GoesFromRemovalToStartAndFillsInTheNewFolder) {
    RunPlan plan;
    ASSERT_TRUE(MakePlanWith(FindingsOn(kNothing), CompleteMedium(*FindDistribution("normal")), {},
                             OnVista(), plan));
    int cursor = 0;
    const PlanAction* first = NextPlanned(plan, cursor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, PlanActionKind::Start);
    EXPECT_EQ(first->row, SCRIVO);
    EXPECT_EQ(ExpectedCommandLine(*first, "C:\\Anything"), CString(first->text));
    const PlanAction* core = NextPlanned(plan, cursor);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->row, CORE);
    EXPECT_STREQ(ExpectedCommandLine(*core, "C:\\Program Files\\Scrivo").c_str(),
                 "\"D:\\AcapelaCore\\acapelacoresetup.exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Program "
                 "Files\\\\Scrivo\\\" ALLUSERS=1 /qb\"");
    int starts = 2;
    while (NextPlanned(plan, cursor))
        ++starts;
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(NextPlanned(plan, cursor), nullptr);
}

// The run's language.
struct LanguageCase {
    const char* distribution;
    bool bScrivoInstalled;
    int markerLanguage;
    std::vector<int> variants; // the main product's variants the medium carries
    int expected;
};

class RunLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(RunLanguage, FollowsTheInstalledProductThenTheMedium) {
    const LanguageCase& c = GetParam();
    Distribution distribution = *FindDistribution(c.distribution);
    for (int language = 0; language < NUM_LANGUAGES; ++language)
        distribution.bScrivoVariantAvailable[language] = 0;
    for (int language : c.variants)
        distribution.bScrivoVariantAvailable[language] = 1;
    CSetupState state(distribution);
    if (c.bScrivoInstalled) {
        state.m_found.rows[SCRIVO].bInstalled = 1;
        state.m_found.nScrivoLanguage = c.markerLanguage;
    }
    ChooseRunLanguage(state.m_medium, state.m_found, state.m_decided);
    EXPECT_EQ(state.m_decided.m_nLanguage, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledAndCarried, RunLanguage,
    testing::Values(
        // A medium that asks the user: the installed product's language when known.
        LanguageCase{"normal", true, LANGUAGE_GERMAN, {LANGUAGE_FRENCH}, LANGUAGE_GERMAN},
        LanguageCase{
            "normal", true, LANGUAGE_FRENCH, {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}, LANGUAGE_FRENCH},
        // Else English, French, or the first variant carried; French when none is.
        LanguageCase{
            "normal", true, LANGUAGE_NONE, {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}, LANGUAGE_ENGLISH},
        LanguageCase{
            "normal", false, LANGUAGE_NONE, {LANGUAGE_FRENCH, LANGUAGE_GERMAN}, LANGUAGE_FRENCH},
        LanguageCase{"normal", false, LANGUAGE_NONE, {LANGUAGE_GERMAN}, LANGUAGE_GERMAN},
        LanguageCase{"normal",
                     false,
                     LANGUAGE_NONE,
                     {LANGUAGE_SPANISH, LANGUAGE_NORWEGIAN},
                     LANGUAGE_SPANISH},
        LanguageCase{"addononly", false, LANGUAGE_NONE, {}, LANGUAGE_FRENCH},
        // The other modes: the installed product's language, even unknown; else the only
        // variant carried.
        LanguageCase{"addvoices", true, LANGUAGE_GERMAN, {}, LANGUAGE_GERMAN},
        LanguageCase{"addvoices", true, LANGUAGE_NONE, {}, LANGUAGE_NONE},
        LanguageCase{"upgradeonly", true, LANGUAGE_NONE, {LANGUAGE_FRENCH}, LANGUAGE_NONE},
        LanguageCase{"upgradeonly", false, LANGUAGE_NONE, {LANGUAGE_FRENCH}, LANGUAGE_FRENCH},
        LanguageCase{"upgradeonly",
                     false,
                     LANGUAGE_NONE,
                     {LANGUAGE_ENGLISH, LANGUAGE_FRENCH},
                     LANGUAGE_NONE},
        LanguageCase{"addvoices", false, LANGUAGE_NONE, {}, LANGUAGE_NONE}));

} // namespace

namespace {

// With nobody at the screen every setup is silent, first installations too, and the Installer
// shows nothing and restarts nothing: the plan's command lines are those.
TEST(PlanOfAnUnattendedRun, StartsEverySetupSilent) {
    RunMode quiet = OnVista();
    quiet.setup.ui = SetupUi::Quiet;
    const std::string tail = " ALLUSERS=1 /qn REBOOT=ReallySuppress\"";
    EXPECT_EQ(
        PlanOf(*FindDistribution("normal"), kNothing, {}, quiet),
        (Lines{Start(SCRIVO, " /s /V\"" + tail.substr(1)), "after 1 survey", "before 3 tokens",
               Start(CORE, " /s /V\"INSTALLDIR=\\\"" + std::string(PLAN_NEW_MAIN_PRODUCT_FOLDER) +
                               "\\\"" + tail),
               Start(EN_US, " /s /V\"INSTALLDIR=\\\"" + std::string(PLAN_NEW_MAIN_PRODUCT_FOLDER) +
                                "\\\"" + tail),
               Start(FR_EU, " /s /V\"INSTALLDIR=\\\"" + std::string(PLAN_NEW_MAIN_PRODUCT_FOLDER) +
                                "\\\"" + tail),
               Start(ANTOINE, " /s /V\"INSTALLDIR=\\\"" +
                                  std::string(PLAN_NEW_MAIN_PRODUCT_FOLDER) + "\\\"" + tail),
               "box 61217", "outcome completed"}));
}

} // namespace
