// The next package step, decided from the state as it stands: for each distribution and the
// machine states that matter, the row found, what is removed and done before its start, its
// exact command line and what follows its signal. The plan (PlanTest) and the run
// (WholeRunTest) walk these steps.
#include "plan/PackageStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "detection/InstallRules.h"
#include "detection/tests/CatalogStates.h"
#include "plan/RunLanguage.h"
#include "state/SetupState.h"
#include "tests/support/TraceRecorder.h"
#include "ui/Choices.h"

namespace {

constexpr int SCRIVO = COMPONENT_SCRIVO;
constexpr int TAVLO = COMPONENT_TAVLO;
constexpr int CORE = COMPONENT_ACAPELA_CORE;

// How a case's machine has a row: installed one build older or at the medium's version, in
// C:\Scrivo for the main product and C:\Row<N> for the rest.
enum class Has { Older, Current };
struct Row {
    int row;
    Has has;
};

// The step in short: its row, then what it does before the start ("announce", "remove",
// "tokens", "shortcut-noted", "babel"), " | " and the command line, " | " and what follows its
// signal ("keyboard", "survey", "shortcut"); "none" when no package is left.
std::string Described(bool found, const PackageStep& step) {
    if (!found)
        return "none";
    std::string text = "row " + std::to_string(step.row) + ":";
    const auto add = [&text](bool on, const char* word) {
        if (on)
            text += std::string(" ") + word;
    };
    add(step.bAnnouncesUpgrade, "announce");
    add(step.bRemovesInstalled, "remove");
    add(step.bRemovesSpeechTokenEnum, "tokens");
    add(step.bNotesMainProductShortcut, "shortcut-noted");
    add(step.bRemovesOldBabelEngine, "babel");
    text += std::string(" | ") + (step.bStartable ? step.strCommandLine.c_str() : "(no start)");
    text += " |";
    add(step.bMapsKeyboardSettings, "keyboard");
    add(step.bSurveysMainProductAgain, "survey");
    add(step.bRemovesNewShortcut, "shortcut");
    return text;
}

bool Traced(const std::string& line) {
    const std::vector<std::string>& lines = TracedTexts();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct StepCase {
    const char* name;
    const char* distribution;
    std::vector<Row> machine;
    SetupOptions setup;
    int start;
    std::string expected;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

// The state as the run has it when it decides its first step: the survey's findings, the
// language, the dialogs' preselected choices and the upgrade flags they give.
std::unique_ptr<CSetupState> StateOf(const StepCase& c) {
    auto made = std::make_unique<CSetupState>(*FindDistribution(c.distribution));
    CSetupState& state = *made;
    state.m_medium.strLauncherFolder = "D:\\";
    for (const Row& r : c.machine) {
        if (r.has == Has::Older)
            MarkInstalledOlder(state, r.row);
        else
            MarkInstalledCurrent(state, r.row);
        state.m_found.rows[r.row].strInstallDir =
            r.row == SCRIVO ? "C:\\Scrivo" : ("C:\\Row" + std::to_string(r.row)).c_str();
    }
    state.m_found.nScrivoLanguage = LANGUAGE_FRENCH;
    ChooseRunLanguage(state.m_medium, state.m_found, state.m_decided);
    // A normal medium's dialog preselects the main product alone.
    if (state.m_medium.IsNormalMode())
        TakeProducts(state.m_chosen, true, false);
    ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
    return made;
}

std::string Program(int row) {
    const char* path =
        row == SCRIVO ? kScrivoVariants[LANGUAGE_FRENCH].pszSetupPath : kCatalog[row].pszSetupPath;
    return std::string("\"D:\\") + path + "\"";
}
std::string Into(const char* folder, const char* more = "ALLUSERS=1 /qb") {
    std::string doubled;
    for (const char* c = folder; *c; ++c)
        doubled += *c == '\\' ? std::string("\\\\") : std::string(1, *c);
    return " /s /V\"INSTALLDIR=\\\"" + doubled + "\\\" " + more + "\"";
}

SetupOptions Quiet() {
    return SetupOptions(SetupUi::Quiet);
}
SetupOptions Repair() {
    SetupOptions setup;
    setup.bRepair = true;
    return setup;
}
SetupOptions TargetFolder() {
    SetupOptions setup;
    setup.strTargetFolder = "E:\\Apps\\Scrivo";
    return setup;
}
SetupOptions LoggedTo(const char* stem) {
    SetupOptions setup(SetupUi::Quiet);
    setup.strInstallLogStem = stem;
    return setup;
}

class PackageSteps : public testing::TestWithParam<StepCase> {};

TEST_P(PackageSteps, SayWhatIsRemovedStartedAndDoneAroundTheStart) {
    const StepCase& c = GetParam();
    ASSERT_NE(FindDistribution(c.distribution), nullptr);
    const std::unique_ptr<CSetupState> state = StateOf(c);
    PackageStep step;
    const bool found = DecideNextStep(*state, c.setup, c.start, step);
    EXPECT_EQ(Described(found, step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageSteps,
    testing::Values(
        // The core's first installation: its token enumerator and the old engine go first.
        StepCase{"AddVoicesOnTheCurrentMainProduct",
                 "addvoices",
                 {{SCRIVO, Has::Current}},
                 {},
                 0,
                 "row 3: tokens babel | " + Program(CORE) + Into("C:\\Scrivo") + " |"},
        // An older core is removed first, and no old engine is looked for.
        StepCase{"AddVoicesOnAnOlderCore",
                 "addvoices",
                 {{SCRIVO, Has::Current}, {CORE, Has::Older}},
                 {},
                 0,
                 "row 3: remove tokens | " + Program(CORE) + Into("C:\\Scrivo") + " |"},
        StepCase{"AddVoicesAfterTheCore",
                 "addvoices",
                 {{SCRIVO, Has::Current}},
                 {},
                 CORE + 1,
                 "row 27: | " + Program(COMPONENT_LOCALE_FR_EU) + Into("C:\\Scrivo") + " |"},
        StepCase{"AddVoicesPastTheLastRow", "addvoices", {{SCRIVO, Has::Current}}, {}, 40, "none"},
        // The main product's first installation shows its own setup's forms.
        StepCase{"NormalOnAFreshMachine",
                 "normal",
                 {},
                 {},
                 0,
                 "row 1: shortcut-noted | " + Program(SCRIVO) + " | survey"},
        StepCase{"NormalOnAFreshMachineWithNobodyThere",
                 "normal",
                 {},
                 Quiet(),
                 0,
                 "row 1: shortcut-noted | " + Program(SCRIVO) +
                     " /s /V\"ALLUSERS=1 /qn REBOOT=ReallySuppress\" | survey"},
        StepCase{"NormalIntoTheTargetFolder",
                 "normal",
                 {},
                 TargetFolder(),
                 0,
                 "row 1: shortcut-noted | " + Program(SCRIVO) +
                     " /V\"INSTALLDIR=\\\"E:\\\\Apps\\\\Scrivo\\\"\" | survey"},
        // An older main product: the box, its removal, a silent setup into its folder.
        StepCase{"NormalOnAnOlderMainProduct",
                 "normal",
                 {{SCRIVO, Has::Older}},
                 {},
                 0,
                 "row 1: announce remove shortcut-noted | " + Program(SCRIVO) + Into("C:\\Scrivo") +
                     " | survey"},
        // The keyboard product's medium: the main product's setup silent, its new shortcut
        // removed after it.
        StepCase{"KeyboardMediumOnAFreshMachine",
                 "tavlo",
                 {},
                 {},
                 0,
                 "row 1: shortcut-noted | " + Program(SCRIVO) +
                     " /s /V\"ALLUSERS=1 /qb\" | survey shortcut"},
        StepCase{"UpgradeOnlyOnAnOlderKeyboardProduct",
                 "upgradeonly",
                 {{TAVLO, Has::Older}, {SCRIVO, Has::Older}},
                 {},
                 0,
                 "row 0: remove | " + Program(TAVLO) + Into("C:\\Row0") + " | keyboard"},
        // A repair reinstalls a current product in place: nothing removed, no box.
        StepCase{"RepairOfTheCurrentMainProduct",
                 "normal",
                 {{SCRIVO, Has::Current}},
                 Repair(),
                 0,
                 "row 1: shortcut-noted | " + Program(SCRIVO) +
                     Into("C:\\Scrivo", "REINSTALL=ALL REINSTALLMODE=omus ALLUSERS=1 /qb") +
                     " | survey"},
        // ... and upgrades an older one as a run would.
        StepCase{"RepairOfAnOlderMainProduct",
                 "normal",
                 {{SCRIVO, Has::Older}},
                 Repair(),
                 0,
                 "row 1: announce remove shortcut-noted | " + Program(SCRIVO) + Into("C:\\Scrivo") +
                     " | survey"},
        StepCase{"RepairOfAFreshMachine", "normal", {}, Repair(), 0, "none"},
        // With a stem for the Installer's logs, the setup logs beside the run's log.
        StepCase{"LoggedBesideTheRunsLog",
                 "addvoices",
                 {{SCRIVO, Has::Current}},
                 LoggedTo("C:\\Temp\\S"),
                 0,
                 "row 3: tokens babel | " + Program(CORE) +
                     Into("C:\\Scrivo", "ALLUSERS=1 /qn REBOOT=ReallySuppress /l*v "
                                        "\\\"C:\\\\Temp\\\\S_row3_install.log\\\"") +
                     " |"}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The step names its log; a run that could not make the file starts the setup without it.
TEST(PackageStep, WithoutItsLogKeepsEverythingElse) {
    const StepCase c{"", "addvoices", {{SCRIVO, Has::Current}}, LoggedTo("C:\\Temp\\S"), 0, ""};
    const std::unique_ptr<CSetupState> state = StateOf(c);
    PackageStep step;
    ASSERT_TRUE(DecideNextStep(*state, c.setup, 0, step));
    EXPECT_STREQ(step.strInstallLog.c_str(), "C:\\Temp\\S_row3_install.log");
    DropInstallLog(*state, c.setup, step);
    EXPECT_TRUE(step.strInstallLog.IsEmpty());
    EXPECT_EQ(Described(true, step),
              "row 3: tokens babel | " + Program(CORE) +
                  Into("C:\\Scrivo", "ALLUSERS=1 /qn REBOOT=ReallySuppress") + " |");
}

// The step's search is the run's: its trace lines say what it found, and a repair's say so.
TEST(PackageStep, TracesItsSearch) {
    const StepCase install{"", "normal", {{SCRIVO, Has::Current}}, {}, 0, ""};
    PackageStep step;
    ClearTrace();
    EXPECT_TRUE(DecideNextStep(*StateOf(install), install.setup, 0, step));
    EXPECT_TRUE(Traced("CMainFrame::FindNextPackageToInstall() package 3 Should be installed\n"));
    const StepCase repair{"", "normal", {{SCRIVO, Has::Current}}, Repair(), 0, ""};
    ClearTrace();
    EXPECT_TRUE(DecideNextStep(*StateOf(repair), repair.setup, 0, step));
    EXPECT_TRUE(Traced("CMainFrame::FindNextPackageToRepair() package 1 is repaired\n"));
}

} // namespace
