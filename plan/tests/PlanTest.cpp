// The plan of a run, made before anything changes: for each distribution and the machine states
// that matter, what the run will show, remove and start (with the exact command lines), in
// order, and how it ends; the choices given or preselected; the report lines that say it.
#include "plan/Plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "plan/PlanReport.h"
#include "plan/RunLanguage.h"
#include "state/SetupState.h"
#include "tests/support/TraceRecorder.h"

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
            f.nMajor = p.major;
            f.nMinor = p.minor;
            f.nBuild = p.build;
            f.strFolder = FolderOf(p.row).c_str();
        }
    }
    found.nScrivoLanguage = machine.scrivoLanguage;
    found.bVistaOrLater = true;
    return found;
}

// A medium that holds every setup program of its distribution.
MediumContents CompleteMedium(const Distribution& distribution) {
    MediumContents medium;
    medium.pDistribution = &distribution;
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

Lines PlanOf(const Distribution& distribution, const Machine& machine,
             const ChoicesMade& choices = {}, const RunMode& mode = {}) {
    RunPlan plan;
    EXPECT_TRUE(MakePlan(FindingsOn(machine), CompleteMedium(distribution), choices, mode, plan));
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
INSTANTIATE_TEST_SUITE_P(
    Distributions, Plans,
    testing::Values(
        // Add voices: the core, the European French locale pack and "Antoine", into the main
        // product's folder.
        PlanCase{"AddVoicesWithNothingInstalled",
                 "addvoices",
                 kNothing,
                 {"box 61313", "outcome refused"}},
        PlanCase{"AddVoicesOnAnOlderSuite",
                 "addvoices",
                 Older({SCRIVO, CORE, ANTOINE}),
                 {"box 61309", "remove 3 9.1.0", "before 3 tokens", Start(CORE, kIntoScrivo),
                  Start(FR_EU, kIntoScrivo), "remove 39 9.1.0", Start(ANTOINE, kIntoScrivo),
                  "box 61217", "outcome completed"}},
        PlanCase{"AddVoicesOnTheCurrentMainProduct",
                 "addvoices",
                 Current({SCRIVO}),
                 {"box 61309", "before 3 tokens", Start(CORE, kIntoScrivo),
                  Start(FR_EU, kIntoScrivo), Start(ANTOINE, kIntoScrivo), "box 61217",
                  "outcome completed"}},
        PlanCase{"AddVoicesOnACompleteSuite",
                 "addvoices",
                 Current({SCRIVO, CORE, FR_EU, ANTOINE}),
                 {"box 61309", "outcome nothing-to-install"}},
        PlanCase{"AddVoicesToAGermanMainProduct",
                 "addvoices",
                 Current({SCRIVO}, LANGUAGE_GERMAN),
                 {"box 61309", "before 3 tokens", Start(CORE, kIntoScrivo),
                  Start(FR_EU, kIntoScrivo), Start(ANTOINE, kIntoScrivo), "box 61217",
                  "outcome completed"}},

        // The French suite, the dialogs' preselected answers: the main product alone and the
        // voices of the run's language.
        PlanCase{"NormalWithNothingInstalled",
                 "normal",
                 kNothing,
                 {Start(SCRIVO, ""), "after 1 survey", "before 3 tokens",
                  Start(CORE, kIntoNewScrivo), Start(EN_US, kIntoNewScrivo),
                  Start(FR_EU, kIntoNewScrivo), Start(ANTOINE, kIntoNewScrivo), "box 61217",
                  "outcome completed"}},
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
        // The German main product is neither removed for the French one nor upgraded by it.
        PlanCase{"NormalOnAnOlderGermanMainProduct",
                 "normal",
                 Older({SCRIVO}, LANGUAGE_GERMAN),
                 {"before 3 tokens", Start(CORE, kIntoScrivo), Start(EN_US, kIntoScrivo),
                  Start(FR_EU, kIntoScrivo), "box 61217", "outcome completed"}},

        // Upgrade only: what is installed and older, nothing new.
        PlanCase{"UpgradeOnlyWithNothingInstalled",
                 "upgradeonly",
                 kNothing,
                 {"outcome nothing-to-install"}},
        PlanCase{"UpgradeOnlyOnAnOlderSuite",
                 "upgradeonly",
                 Older({COMPONENT_TAVLO, SCRIVO, CORE, ANTOINE}),
                 {"remove 0 3.3.2", Start(COMPONENT_TAVLO, Into("C:\\Row0")),
                  "after 0 keyboard settings", "box 61218", "remove 1 4.0.95",
                  Start(SCRIVO, kIntoScrivo), "after 1 survey", "remove 3 9.1.0", "before 3 tokens",
                  Start(CORE, kIntoScrivo), "remove 39 9.1.0", Start(ANTOINE, kIntoScrivo),
                  "box 61217", "outcome completed"}},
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
                 {"outcome nothing-to-install"}},

        // The add-on's own medium: the main product must be there.
        PlanCase{"AddOnMediumWithNothingInstalled",
                 "addononly",
                 kNothing,
                 {"box 61222", "outcome refused"}},
        PlanCase{"AddOnMediumOnTheCurrentMainProduct",
                 "addononly",
                 Current({SCRIVO}),
                 {"before 3 tokens", Start(CORE, kIntoScrivo), Start(ANTOINE, kIntoScrivo),
                  "box 61217", "outcome completed"}},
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
                 {"before 3 tokens", Start(CORE, kIntoScrivo), Start(EN_US, kIntoScrivo),
                  Start(DE_EU, kIntoScrivo), "box 61217", "outcome completed"}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
