// /plan on each distribution and the machine states that matter: it changes nothing (products,
// marker, settings, no setup started, no window, no process left), writes the plan to its log and
// to its redirected standard output, ends with the code of the outcome it foresees, and the real
// run with the same command line then writes the same plan and does it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "common/RunReport.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/PlanCheck.h"
#include "tests/harness/WindowProbe.h"

using namespace harness;

namespace {

const char kMarkerKey[] = "SOFTWARE\\Scrivo\\UpgradeInstall";
const char kSettingsKey[] = "SOFTWARE\\Scrivo";

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What the machine keeps: every row's installed version, the upgrade marker, the main product's
// settings of the user.
struct MachineState {
    std::map<int, std::string> versions;
    bool marker = false;
    bool settings = false;
    bool operator==(const MachineState& other) const {
        return versions == other.versions && marker == other.marker && settings == other.settings;
    }
};

std::ostream& operator<<(std::ostream& os, const MachineState& s) {
    for (const auto& [row, version] : s.versions)
        if (!version.empty())
            os << "row " << row << " " << version << "; ";
    return os << (s.marker ? "marker; " : "") << (s.settings ? "settings" : "");
}

MachineState Now() {
    MachineState state;
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row)
        state.versions[row] = InstalledVersion(kCatalog[row].pszProductCode);
    state.marker = KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey);
    state.settings = KeyExists(HKEY_CURRENT_USER, kSettingsKey);
    return state;
}

struct Launch {
    long exitCode = -1;
    std::string log;                  // the /log file
    std::string output;               // what it wrote to its standard output
    std::vector<std::string> windows; // what the probe saw of its windows
};

// Runs the medium's launcher with the arguments and a log, its standard output into a file,
// until it ends (three minutes at most), from this Windows process so that the whole exit code
// comes back.
Launch RunLauncher(const Medium& medium, const std::string& arguments) {
    TempFolder files;
    const std::string log = files.File("setup.log");
    const std::string outputPath = files.File("output.txt");
    Launch launch;
    {
        ChildProcess launcher = ChildProcess::StartWithOutput(
            "\"" + medium.LauncherPath() + "\" " + arguments + " /log \"" + log + "\"", outputPath);
        if (!launcher.IsStarted())
            return launch;
        const DWORD pid = launcher.Id();
        WindowProbe probe([pid] { return pid; });
        launch.exitCode = launcher.Wait(180000);
        launcher.Kill();
        launch.windows = probe.Stop();
    }
    launch.log = ReadBytes(log);
    launch.output = ReadBytes(outputPath);
    return launch;
}

// `lines` with each run's files named alike: "ScrivoSetup_<run>" for the run's start and process.
std::vector<std::string> WithRunsNamedAlike(std::vector<std::string> lines) {
    const std::string prefix = "ScrivoSetup_";
    for (std::string& line : lines) {
        for (size_t at = 0; (at = line.find(prefix, at)) != std::string::npos;) {
            at += prefix.size();
            size_t end = at;
            while (end < line.size() &&
                   (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '_') &&
                   line.compare(end, 4, "_row") != 0)
                ++end;
            line.replace(at, end - at, "<run>");
        }
    }
    return lines;
}

// The plan's lines as a console gets them: one a line, CR LF.
std::string AsOutput(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line.substr(0, line.size() - 1) + "\r\n";
    return text;
}

struct Installed {
    int row;
    const char* version;
};

struct Case {
    const char* name = nullptr;
    const char* distribution = nullptr;
    std::vector<Installed> installed = {};
    const char* scrivoLanguage = "French"; // the main product's marker file
    bool marker = false;                   // an upgrade marker before the run
    const char* arguments = "";            // both runs' besides /quiet
    unsigned long exitCode = 0;            // of both
    const char* outcome = "";              // the plan's
    // The run refuses the choices before it would write its plan, as the plan says it will.
    bool bRefusedBeforeItsPlan = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PlanOnly : public testing::TestWithParam<Case> {};

TEST_P(PlanOnly, ChangesNothingAndNamesWhatTheRunThenDoes) {
    const Case& c = GetParam();
    for (const Installed& p : c.installed)
        ASSERT_TRUE(InstallRow(p.row, p.version,
                               p.row == COMPONENT_SCRIVO
                                   ? std::string(kScrivoFolder)
                                   : "C:\\Program Files\\Row" + std::to_string(p.row)));
    if (InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode) != "")
        WriteFileText(std::string(kScrivoFolder) + "\\SCLang.txt", c.scrivoLanguage);
    if (c.marker) {
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kMarkerKey));
    }
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo\\Settings"));
    Medium medium(c.distribution);
    ASSERT_TRUE(medium.Build());
    const MachineState before = Now();

    const Launch plan = RunLauncher(medium, std::string("/plan /quiet ") + c.arguments);
    EXPECT_EQ(plan.exitCode, static_cast<long>(c.exitCode)) << plan.log;
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(medium.Timeline().empty());
    EXPECT_TRUE(plan.windows.empty()) << ::testing::PrintToString(plan.windows);
    EXPECT_TRUE(FindTopLevelWindows("SCVSETUP", nullptr).empty());
    const PlanAgainstRun planned = ReadPlanAgainstRun(TextsOfLog(plan.log));
    ASSERT_FALSE(planned.planLines.empty()) << plan.log;
    EXPECT_EQ(planned.plannedOutcome, c.outcome);
    EXPECT_EQ(planned.outcome, "planned");
    EXPECT_TRUE(planned.done.empty());
    // In UTF-8, as in the log, the French boxes' accents too.
    EXPECT_EQ(plan.output, AsOutput(planned.planLines));

    const Launch run = RunLauncher(medium, std::string("/quiet ") + c.arguments);
    EXPECT_EQ(run.exitCode, static_cast<long>(c.exitCode)) << run.log;
    const PlanAgainstRun done =
        ReadPlanAgainstRun(TextsOfLog(run.log), InstalledFolderOfRow(COMPONENT_SCRIVO));
    if (c.bRefusedBeforeItsPlan) {
        EXPECT_TRUE(done.planLines.empty());
    } else {
        // The same plan; each run names the Installer's logs its setups keep after itself.
        EXPECT_EQ(WithRunsNamedAlike(done.planLines), WithRunsNamedAlike(planned.planLines));
    }
    EXPECT_EQ(done.outcome, c.outcome);
    std::string why;
    EXPECT_TRUE(RunDidItsPlan(done, why)) << why;
    // A run prints nothing: only a plan goes to the console.
    EXPECT_EQ(run.output, "");
}

const std::vector<Installed> kOlderSuite = {
    {COMPONENT_SCRIVO, "4.0.90"}, {COMPONENT_ACAPELA_CORE, "9.1.0"}, {39, "9.1.0"}};

INSTANTIATE_TEST_SUITE_P(
    Distributions, PlanOnly,
    testing::Values(Case{.name = "AddVoicesWithoutTheMainProduct",
                         .distribution = "addvoices",
                         .exitCode = EXIT_REFUSED,
                         .outcome = "refused"},
                    Case{.name = "AddVoicesOnAnOlderSuite",
                         .distribution = "addvoices",
                         .installed = kOlderSuite,
                         .outcome = "completed"},
                    Case{.name = "AddVoicesOnACompleteSuite",
                         .distribution = "addvoices",
                         .installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                       {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                       {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                                       {39, "9.1.1"}},
                         .outcome = "nothing-to-install"},
                    Case{.name = "NormalWithNothingInstalled",
                         .distribution = "normal",
                         .arguments = "/products scrivo,vocora",
                         .outcome = "completed"},
                    Case{.name = "NormalOnAnOlderSuite",
                         .distribution = "normal",
                         .installed = kOlderSuite,
                         .arguments = "/products scrivo",
                         .outcome = "completed"},
                    Case{.name = "NormalOnTheCurrentMainProductWithTheAddOnOfAnotherVersion",
                         .distribution = "normal",
                         .installed = {{COMPONENT_SCRIVO, "4.0.96"}, {COMPONENT_VOCORA, "4.1.0"}},
                         .exitCode = EXIT_REFUSED,
                         .outcome = "refused"},
                    // The French medium cannot upgrade a German main product: refused.
                    Case{.name = "NormalOnAGermanMainProduct",
                         .distribution = "normal",
                         .installed = {{COMPONENT_SCRIVO, "4.0.90"}},
                         .scrivoLanguage = "German",
                         .exitCode = EXIT_REFUSED,
                         .outcome = "refused"},
                    // The French add-on is not offered beside a German main product.
                    Case{.name = "NormalRefusesTheFrenchAddOnToAGermanMainProduct",
                         .distribution = "normal",
                         .installed = {{COMPONENT_SCRIVO, "4.0.90"}},
                         .scrivoLanguage = "German",
                         .arguments = "/products vocora",
                         .exitCode = EXIT_CHOICE_NOT_OFFERED,
                         .outcome = "choice-not-offered",
                         .bRefusedBeforeItsPlan = true},
                    Case{.name = "UpgradeOnlyOnAnOlderSuite",
                         .distribution = "upgradeonly",
                         .installed = {{COMPONENT_TAVLO, "3.3.2"},
                                       {COMPONENT_SCRIVO, "4.0.90"},
                                       {COMPONENT_ACAPELA_CORE, "9.1.0"}},
                         .outcome = "completed"},
                    // An upgrade that a power cut left with the main product removed.
                    Case{.name = "UpgradeOnlyAfterAnUnfinishedUpgrade",
                         .distribution = "upgradeonly",
                         .marker = true,
                         .outcome = "completed"},
                    Case{.name = "KeyboardMediumWithNothingInstalled",
                         .distribution = "tavlo",
                         .outcome = "completed"},
                    // The dialog's preselected answer (a main product this medium does not
                    // carry, named, is refused before anything is looked at).
                    Case{.name = "AddOnMediumWithoutTheMainProduct",
                         .distribution = "addononly",
                         .exitCode = EXIT_REFUSED,
                         .outcome = "refused"},
                    Case{.name = "GermanMediumWithNothingInstalled",
                         .distribution = "german",
                         .outcome = "completed"},
                    Case{.name = "GermanMediumOnAFrenchMainProduct",
                         .distribution = "german",
                         .installed = {{COMPONENT_SCRIVO, "4.0.90"}},
                         .exitCode = EXIT_REFUSED,
                         .outcome = "refused"},
                    Case{.name = "CleanAllOfASuite",
                         .distribution = "addvoices",
                         .installed = kOlderSuite,
                         .arguments = "/cleanall",
                         .outcome = "cleanup-done"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// With someone at the screen, /plan shows nothing either and ends with 0 whatever it foresees; a
// command line it does not understand has no plan, and its refusal goes to the console.
TEST(PlanOnlyRun, ShowsNothingAndEndsWithZeroWithSomeoneAtTheScreen) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const Launch plan = RunLauncher(medium, "/plan");
    EXPECT_EQ(plan.exitCode, 0);
    EXPECT_TRUE(plan.windows.empty()) << ::testing::PrintToString(plan.windows);
    EXPECT_NE(plan.output.find("Report> plan box 61313: Scrivo must be installed"),
              std::string::npos)
        << plan.output;
    EXPECT_NE(plan.output.find("Report> plan outcome refused: message 61313\r\n"),
              std::string::npos)
        << plan.output;

    const Launch refused = RunLauncher(medium, "/plan /quiet /voices nobody");
    EXPECT_EQ(refused.exitCode, static_cast<long>(EXIT_INVALID_COMMAND_LINE));
    EXPECT_EQ(refused.output, "Report> outcome bad-command-line: The command line was not "
                              "understood: unknown voice \"nobody\".\r\n");
    EXPECT_TRUE(refused.windows.empty()) << ::testing::PrintToString(refused.windows);
}

// A launcher that runs goes on while a /plan looks at the same machine: the plan asks it nothing
// and takes no signal of its setups.
TEST(PlanOnlyRun, LeavesARunningLauncherAlone) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string hold = medium.SetupPath(COMPONENT_ACAPELA_CORE);
    const std::string holdFile = hold.substr(0, hold.rfind('.')) + ".hold";
    WriteFileText(holdFile, "");
    ChildProcess launcher = ChildProcess::Start("\"" + medium.LauncherPath() + "\" /quiet");
    ASSERT_TRUE(launcher.IsStarted());
    const DWORD start = GetTickCount();
    while (medium.SetupLog().empty() && GetTickCount() - start < 120000)
        Sleep(50);
    ASSERT_EQ(medium.SetupLog().size(), 1u);

    const Launch plan = RunLauncher(medium, "/plan /quiet");
    EXPECT_EQ(plan.exitCode, 0) << plan.log;
    EXPECT_TRUE(launcher.IsRunning());
    DeleteFileA(holdFile.c_str());
    EXPECT_EQ(launcher.Wait(180000), 0);
    EXPECT_EQ(medium.SetupLog().size(), 3u);
    EXPECT_EQ(InstalledVersion(kCatalog[39].pszProductCode), "9.1.1");
}

} // namespace
