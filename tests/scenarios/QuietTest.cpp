// Whole unattended runs (/quiet) of the launcher, each beside an interactive run of the same case
// on the same machine: the quiet run installs what the person at the screen's answers install,
// starting the same setups with the same target folders, each in its silent form (the Installer
// showing nothing and never restarting the machine), and changes nothing that the interactive
// run would not; no window
// of its process becomes visible at any moment (a probe from this process looks all the time);
// its exit code tells its outcome; its /log file is the trace viewer's log of the run.
#include <gtest/gtest.h>

#include <windows.h>

#include <msi.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Catalog.h"
#include "common/RunReport.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/PlanCheck.h"
#include "tests/harness/Session.h"
#include "tests/harness/WindowProbe.h"

using namespace harness;

namespace {

const char kMarkerKey[] = "SOFTWARE\\Scrivo\\UpgradeInstall";
constexpr int CHOOSE_SCRIVO = 1015;
constexpr int CHOOSE_BOTH = 1014;

// The launcher's process id once its window exists (for a run that the session starts).
DWORD LauncherPid() {
    HWND frame = FindWindowA("SCVSETUP", nullptr);
    DWORD pid = 0;
    if (frame)
        GetWindowThreadProcessId(frame, &pid);
    return pid;
}

// What a run leaves on the machine: the installed version of every row's product ("" when not
// installed), the upgrade marker, the main product's settings, and the setups the launcher
// started, with the medium's root written as "<medium>".
struct MachineState {
    std::map<int, std::string> versions;
    bool marker = false;
    bool userSettings = false;
    std::vector<std::string> setups;

    bool operator==(const MachineState& other) const {
        return versions == other.versions && marker == other.marker &&
               userSettings == other.userSettings && setups == other.setups;
    }
};

std::ostream& operator<<(std::ostream& os, const MachineState& s) {
    for (const auto& [row, version] : s.versions)
        if (!version.empty())
            os << "row " << row << " " << version << "; ";
    os << (s.marker ? "marker; " : "") << (s.userSettings ? "settings; " : "");
    for (const std::string& setup : s.setups)
        os << "\n  " << setup;
    return os;
}

MachineState StateAfter(const Medium& medium) {
    MachineState state;
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row)
        state.versions[row] = InstalledVersion(kCatalog[row].pszProductCode);
    state.marker = KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey);
    state.userSettings = KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo");
    // The Installer's log each setup is told to keep is named after its run.
    for (std::string setup : medium.SetupLog()) {
        setup = WithoutInstallerLog(setup);
        const size_t root = setup.find(medium.Root());
        if (root != std::string::npos)
            setup.replace(root, medium.Root().size(), "<medium>\\");
        state.setups.push_back(setup);
    }
    return state;
}

// Puts the machine back as it was before a run: removes what the run installed and puts back
// the marker and the settings.
void Restore(const MachineState& before) {
    for (const auto& [row, version] : before.versions) {
        const char* code = kCatalog[row].pszProductCode;
        if (version.empty() && !InstalledVersion(code).empty())
            RemoveProduct(code);
    }
    if (before.marker)
        CreateKey(HKEY_LOCAL_MACHINE, kMarkerKey);
    if (before.userSettings)
        CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo");
}

// The command line a quiet run starts where an interactive run started `interactive`: the same
// program and target folder, silent, with the Installer showing nothing and never restarting.
std::string SilentForm(const std::string& interactive) {
    const size_t programEnd = interactive.find('"', 1);
    std::string silent = interactive.substr(0, programEnd + 1) + " /s /V\"";
    const std::string targetStart = "INSTALLDIR=\\\"";
    const size_t target = interactive.find(targetStart);
    if (target != std::string::npos) {
        // The folder's backslashes are doubled: the first backslash-quote after it closes it.
        const size_t end = interactive.find("\\\"", target + targetStart.size());
        silent += interactive.substr(target, end + 2 - target) + " ";
    }
    return silent + "ALLUSERS=1 /qn REBOOT=ReallySuppress\"";
}

MachineState AsAQuietRunLeavesIt(MachineState interactive) {
    for (std::string& setup : interactive.setups)
        setup = SilentForm(setup);
    return interactive;
}

struct QuietRun {
    long exitCode = -1;
    std::vector<std::string> windows; // what the probe saw
    std::string log;                  // the /log file
    std::string summary;              // what traceview --summary printed of it
};

// Runs the viewer's --summary on `log`, its output into `outputPath`; answers its exit code.
long PrintSummary(const std::string& log, const std::string& outputPath) {
    ChildProcess viewer = ChildProcess::StartWithOutput(
        "\"" + BinPath("traceview.exe") + "\" --summary \"" + log + "\"", outputPath);
    return viewer.Wait();
}

// Runs the medium's launcher with /quiet, the arguments and a log, until it ends (three minutes
// at most), with the probe looking at its windows and its setups' all along.
QuietRun RunQuietly(const Medium& medium, const std::string& arguments) {
    TempFolder logs;
    const std::string log = logs.File("setup.log");
    QuietRun run;
    ChildProcess launcher = ChildProcess::Start("\"" + medium.LauncherPath() + "\" /quiet " +
                                                arguments + " /log \"" + log + "\"");
    if (!launcher.IsStarted())
        return run;
    const DWORD pid = launcher.Id();
    WindowProbe probe([pid] { return pid; }, true);
    run.exitCode = launcher.Wait(180000);
    run.windows = probe.Stop();
    run.log = ReadBytes(log);
    if (PrintSummary(log, logs.File("summary.txt")) == 0)
        run.summary = ReadBytes(logs.File("summary.txt"));
    return run;
}

struct InteractiveRun {
    long exitCode = -1;
    std::vector<std::string> windows; // what the probe saw
    std::string log;                  // the /log file
    std::vector<std::string> viewed;  // what a trace viewer got meanwhile
};

// The interactive run of the same case, answered from the script, with a trace viewer running
// and a log; the probe's sight of its windows shows that the probe sees what is shown.
InteractiveRun RunInteractively(const Medium& medium, const std::string& arguments,
                                const std::vector<int>& answers) {
    std::vector<Answer> script;
    for (int button : answers)
        script.push_back(Answer{button, nullptr});
    TempFolder logs;
    const std::string log = logs.File("setup.log");
    TraceViewer viewer(logs);
    LauncherSession session(script);
    WindowProbe probe(LauncherPid);
    InteractiveRun run;
    run.exitCode =
        session.Run("\"" + medium.LauncherPath() + "\" " + arguments + " /log \"" + log + "\"");
    run.windows = probe.Stop();
    run.log = ReadBytes(log);
    run.viewed = viewer.Read().texts;
    return run;
}

// The launcher writes in the ANSI code page; its log is UTF-8.
std::string AnsiToUtf8(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                    static_cast<int>(wide.size())));
    return Utf8(wide);
}

bool HasLogLine(const std::string& log, const std::string& text) {
    return log.find(": " + text + "\r\n") != std::string::npos;
}

struct Case {
    const char* name = nullptr;
    const char* distribution = nullptr;
    std::vector<std::pair<int, const char*>> installed = {}; // row, version
    std::vector<int> refusingRemoval = {}; // installed rows whose packages refuse their removal
    bool scrivoMarker = false;             // French SCLang.txt
    bool toolbarOpen = false;
    std::function<void(Medium&)> medium = {};
    const char* arguments = "";          // both runs'
    const char* quietArguments = "";     // the quiet run's besides
    std::vector<int> answers = {};       // the interactive run's
    unsigned long exitCode = 0;          // the quiet run's
    std::string outcome = "";            // its report line, in UTF-8
    std::vector<int> rowsInstalled = {}; // rows the runs install
    // Texts that the quiet run's log holds, in this order, and that its summary holds.
    std::vector<std::string> logInOrder = {};
    std::vector<std::string> summaryHolds = {};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class QuietRuns : public testing::TestWithParam<Case> {};

TEST_P(QuietRuns, DoWhatTheInteractiveRunDoesShowNothingAndTellTheirOutcome) {
    const Case& c = GetParam();
    const auto refuses = [&c](int row) {
        return std::find(c.refusingRemoval.begin(), c.refusingRemoval.end(), row) !=
               c.refusingRemoval.end();
    };
    for (const auto& [row, version] : c.installed)
        ASSERT_TRUE(InstallRow(row, version,
                               row == COMPONENT_SCRIVO
                                   ? std::string(kScrivoFolder)
                                   : "C:\\Program Files\\Row" + std::to_string(row),
                               refuses(row)));
    if (c.scrivoMarker)
        std::ofstream(std::string(kScrivoFolder) + "\\SCLang.txt") << "French";
    std::unique_ptr<ToolbarWindow> toolbar;
    if (c.toolbarOpen)
        toolbar = std::make_unique<ToolbarWindow>();

    Medium asked(c.distribution);
    if (c.medium)
        c.medium(asked);
    ASSERT_TRUE(asked.Build());
    const MachineState before = StateAfter(asked);
    const InteractiveRun interactive = RunInteractively(asked, c.arguments, c.answers);
    EXPECT_EQ(interactive.exitCode, 0);
    const MachineState afterAsked = StateAfter(asked);
    // Each run removed and started what its plan said, in order, with the same command lines.
    std::string why;
    EXPECT_TRUE(RunDidItsPlan(
        ReadPlanAgainstRun(interactive.viewed, InstalledFolderOfRow(COMPONENT_SCRIVO)), why))
        << why;
    EXPECT_FALSE(interactive.windows.empty()) << "the probe saw no window of the interactive run";
    // The log of an interactive run, beside a viewer: it has every report the viewer got.
    size_t reports = 0;
    for (const std::string& text : interactive.viewed) {
        if (text.rfind("Report> ", 0) != 0)
            continue;
        ++reports;
        EXPECT_TRUE(HasLogLine(interactive.log, AnsiToUtf8(text.substr(0, text.size() - 1))))
            << text;
    }
    EXPECT_GT(reports, 0u);
    Restore(before);

    Medium quiet(c.distribution);
    if (c.medium)
        c.medium(quiet);
    ASSERT_TRUE(quiet.Build());
    const QuietRun run = RunQuietly(quiet, std::string(c.arguments) + " " + c.quietArguments);
    const MachineState afterQuiet = StateAfter(quiet);
    EXPECT_TRUE(RunDidItsPlan(
        ReadPlanAgainstRun(TextsOfLog(run.log), InstalledFolderOfRow(COMPONENT_SCRIVO)), why))
        << why;

    EXPECT_EQ(run.exitCode, static_cast<long>(c.exitCode));
    EXPECT_TRUE(run.windows.empty()) << ::testing::PrintToString(run.windows);
    EXPECT_EQ(afterQuiet, AsAQuietRunLeavesIt(afterAsked));
    for (int row : c.rowsInstalled)
        EXPECT_NE(afterQuiet.versions.at(row), "") << "row " << row;
    if (c.rowsInstalled.empty()) {
        EXPECT_EQ(afterQuiet.versions, before.versions);
    }
    // A copy whose removal the Installer refused stays at its version, and its setup is never
    // started.
    for (int row : c.refusingRemoval) {
        EXPECT_EQ(afterQuiet.versions.at(row), before.versions.at(row)) << "row " << row;
        for (const std::string& setup : quiet.SetupLog())
            EXPECT_EQ(setup.find(quiet.SetupPath(row)), std::string::npos) << setup;
    }

    // The log: its title and where it is, the viewer's header, the run's lines with the time of
    // day, its outcome and exit code; the viewer's summary reads it.
    EXPECT_EQ(run.log.rfind("\xEF\xBB\xBFScrivo Setup log\r\nLog file:       ", 0), 0u)
        << run.log.substr(0, 200);
    EXPECT_TRUE(HasLogLine(run.log, "Report> outcome " + c.outcome)) << run.log;
    size_t at = 0;
    for (const std::string& text : c.logInOrder) {
        at = run.log.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " (in this order)\n" << run.log;
    }
    for (const std::string& text : c.summaryHolds)
        EXPECT_NE(run.summary.find(text), std::string::npos) << text << "\n" << run.summary;
    EXPECT_TRUE(HasLogLine(run.log, "Report> exit code " + std::to_string(c.exitCode))) << run.log;
    EXPECT_NE(run.log.find("\r\nExit code:      " + std::to_string(c.exitCode) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(run.summary.rfind("==== Run summary ====", 0), 0u) << run.summary;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

const std::vector<std::pair<int, const char*>> kFrenchScrivo = {{COMPONENT_SCRIVO, "4.0.96"}};
// The summary of a run whose core's setup asked for a restart.
const char kCoreAskedForARestart[] =
    "Restart requested by:\r\n  row 3 Acapela Core Files, its setup ended with 3010 (succeeded; "
    "Windows must be restarted to finish)\r\n";
// The French voice's display name, as the log writes it.
const char kAntoine[] = "Acapela Fran\xc3\xa7"
                        "ais europ\xc3\xa9"
                        "en \"Antoine\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuietRuns,
    testing::Values(
        // The confirmation and the success message, taken as OK.
        Case{.name = "AddVoicesInstallsTheThreePackages",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .answers = {IDOK, IDOK},
             .outcome = "completed",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39}},
        // The products on the command line, the voice checklist's preselection (the French
        // voice) as the person leaves it.
        Case{.name = "NormalRunWithTheProductsOnTheCommandLine",
             .distribution = "normal",
             .quietArguments = "/products scrivo,vocora",
             .answers = {CHOOSE_BOTH, IDOK, IDOK},
             .outcome = "completed",
             .rowsInstalled = {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE, 39}},
        // Nothing named: the product dialog's preselected answer (its first choice, the main
        // product alone, as the person at the screen takes it) and the voice checklist's.
        Case{.name = "NormalRunTakesThePreselectedProducts",
             .distribution = "normal",
             .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
             .outcome = "completed",
             .rowsInstalled = {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, 39}},
        // Both choices named; the North American voices, unchecked at the screen, stay out.
        Case{.name = "NormalRunWithTheProductAndTheVoiceOnTheCommandLine",
             .distribution = "normal",
             .quietArguments = "/products scrivo /voices antoine",
             .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
             .outcome = "completed",
             .rowsInstalled = {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, 39}},
        Case{.name = "RefusedByTheValidation",
             .distribution = "normal",
             .installed = {{COMPONENT_SCRIVO, "4.0.96"}, {COMPONENT_VOCORA, "4.1.0"}},
             .scrivoMarker = true,
             .quietArguments = "/products scrivo",
             .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
             .exitCode = EXIT_REFUSED,
             .outcome = "refused: message 61289"},
        // The Installer refuses to remove the older voice: the packages before it are
        // installed, the voice stays at its version and its setup is not started; the run ends
        // with the Installer's answer.
        Case{.name = "TheInstallerRefusesARemoval",
             .distribution = "addvoices",
             .installed = {{COMPONENT_SCRIVO, "4.0.96"}, {39, "9.1.0"}},
             .refusingRemoval = {39},
             .scrivoMarker = true,
             .answers = {IDOK, IDOK},
             .exitCode = kRefusedRemoval,
             .outcome = "removal-failed: row 39 (Acapela Fran\xc3\xa7"
                        "ais europ\xc3\xa9"
                        "en \"Antoine\"), product {193582D1-5802-4359-A0AA-B636577C718B}: the "
                        "Installer answered 1627",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU}},
        Case{.name = "APackageThatCannotBeStarted",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium = [](Medium& m) { m.Kind(COMPONENT_ACAPELA_CORE, SetupKind::NotAProgram); },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_INSTALL_FAILURE,
             .outcome = "package-not-started: row 3 (Acapela Core Files): its setup program "
                        "could not be started"},
        // The person at the screen gives up at 61314; nobody at the screen, the run gives up
        // after the wait it was given.
        Case{.name = "TheMainProductRunningPastTheWait",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .toolbarOpen = true,
             .quietArguments = "/waitforscrivo 2",
             .answers = {IDOK, IDCANCEL},
             .exitCode = EXIT_MAIN_PRODUCT_OPEN,
             .outcome = "main-product-open: Scrivo was still running after 2 s"},
        Case{.name = "AnUnknownChoice",
             .distribution = "normal",
             .arguments = "/voices antoine,nobody",
             .answers = {IDOK},
             .exitCode = EXIT_INVALID_COMMAND_LINE,
             .outcome = "bad-command-line: The command line was not understood: unknown voice "
                        "\"nobody\"."},
        Case{.name = "AChoiceTheMachineDoesNotOffer",
             .distribution = "normal",
             .arguments = "/products vocora",
             .answers = {IDOK},
             .exitCode = EXIT_CHOICE_NOT_OFFERED,
             .outcome = "choice-not-offered: The product choice \"vocora\" is not offered on "
                        "this machine."},
        // The person at the screen sees 61216 and the run ends; nobody at the screen, the setup's
        // own code is the exit code. Nothing is installed either way.
        Case{.name = "ASetupThatFailsWithoutASignal",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium = [](Medium& m) { m.SetupFile(COMPONENT_ACAPELA_CORE, ".fails", "1625"); },
             .answers = {IDOK, IDOK},
             .exitCode = 1625,
             .outcome = "package-failed: row 3 (Acapela Core Files): its setup ended with 1625 "
                        "and sent no completion signal",
             .logInOrder = {"Report> setup of row 3 (Acapela Core Files) ended with 1625\r\n",
                            "Report> box 61216 not shown (quiet): "}},
        // The core's setup and the last one, the voice's, ask for a restart once they have
        // signalled: everything is installed, and the exit code, the log and the summary say that
        // a restart finishes it, and for whom.
        Case{.name = "SetupsThatAskForARestartAfterTheirSignals",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium =
                 [](Medium& m) {
                     m.SetupFile(COMPONENT_ACAPELA_CORE, ".exitcode", "3010")
                         .SetupFile(39, ".exitcode", "1641");
                 },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_RESTART_REQUIRED,
             .outcome = std::string("completed: a restart is required, asked for by row 3 (Acapela "
                                    "Core Files), row 39 (") +
                        kAntoine + ")",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39},
             .logInOrder = {"Signal message received\r\n",
                            "Report> setup of row 3 (Acapela Core Files) ended with 3010\r\n",
                            "InstallNextPackage> running install for package 27\r\n",
                            std::string("Report> setup of row 39 (") + kAntoine +
                                ") ended with 1641\r\n",
                            "Report> outcome completed: "},
             .summaryHolds = {kCoreAskedForARestart,
                              std::string("  row 39 ") + kAntoine +
                                  ", its setup ended with 1641 (succeeded; the setup has begun a "
                                  "restart of Windows)\r\n"}},
        // The same restart asked for by a setup that ends before its signal comes: the run waits
        // on for the signal.
        Case{.name = "ASetupThatAsksForARestartBeforeItsSignal",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium =
                 [](Medium& m) {
                     m.SetupFile(COMPONENT_ACAPELA_CORE, ".exitcode", "3010")
                         .SetupFile(COMPONENT_ACAPELA_CORE, ".signallater", "3000");
                 },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_RESTART_REQUIRED,
             .outcome = "completed: a restart is required, asked for by row 3 (Acapela Core Files)",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39},
             .logInOrder = {"Report> setup of row 3 (Acapela Core Files) ended with 3010\r\n",
                            "Signal message received\r\n",
                            "InstallNextPackage> running install for package 27\r\n"},
             .summaryHolds = {kCoreAskedForARestart}},
        // The voice's setup signals without installing its product: no success, 1603, and the
        // packages before it stay installed.
        Case{.name = "ASetupThatSignalsWithoutInstalling",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium = [](Medium& m) { m.SetupFile(39, ".noinstall", ""); },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_INSTALL_FAILURE,
             .outcome = std::string("package-failed: row 39 (") + kAntoine +
                        "): its setup signalled, but the Installer does not have it installed",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU},
             .logInOrder = {std::string("Report> at the end row 39 (") + kAntoine +
                                ") is not installed (the medium's 9.1.1)\r\n",
                            "Report> box 61216 not shown (quiet): "}},
        // The core's setup installs its product and ends with 0 but never signals: half a
        // minute after its end the run finds the core installed and goes on as after the signal.
        Case{.name = "ASetupThatEndsWellWithoutItsSignal",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium = [](Medium& m) { m.SetupFile(COMPONENT_ACAPELA_CORE, ".nosignal", ""); },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_SUCCESS_CODE,
             .outcome = "completed",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39},
             .logInOrder = {"Report> setup of row 3 (Acapela Core Files) ended with 0\r\n",
                            "Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                            "completion signal came within 30 s: its product is installed at the "
                            "medium's version, the run goes on as after the signal\r\n",
                            "Signal message received\r\n",
                            "InstallNextPackage> running install for package 27\r\n"}},
        // The same setup that installs nothing either: 61216 for the person at the screen, 1603
        // for nobody, and nothing started after it.
        Case{.name = "ASetupThatEndsWellWithoutItsSignalOrItsProduct",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium =
                 [](Medium& m) {
                     m.SetupFile(COMPONENT_ACAPELA_CORE, ".nosignal", "")
                         .SetupFile(COMPONENT_ACAPELA_CORE, ".noinstall", "");
                 },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_INSTALL_FAILURE,
             .outcome = "package-failed: row 3 (Acapela Core Files): its setup ended with 0 and "
                        "sent no completion signal, and the Installer does not have it at the "
                        "medium's version",
             .logInOrder = {"Report> setup of row 3 (Acapela Core Files) ended with 0\r\n",
                            "Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                            "completion signal came within 30 s: its product is not installed at "
                            "the medium's version\r\n",
                            "Report> box 61216 not shown (quiet): "}},
        // The voice's package on the medium is older than the medium says: installed, but not at
        // the medium's version.
        Case{.name = "ASetupThatInstallsAnOlderVersion",
             .distribution = "addvoices",
             .installed = kFrenchScrivo,
             .scrivoMarker = true,
             .medium = [](Medium& m) { m.Version(39, "9.1.0"); },
             .answers = {IDOK, IDOK},
             .exitCode = EXIT_INSTALL_FAILURE,
             .outcome = std::string("package-failed: row 39 (") + kAntoine +
                        "): its setup signalled, but the Installer has it at 9.1.0, older than "
                        "the medium's 9.1.1",
             .rowsInstalled = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39}}),
    CaseName);

// A setup that fails without its signal: the person at the screen sees its failure and closes
// the launcher; nobody at the screen, the run ends with the setup's own exit code.
TEST(QuietRun, EndsWithTheCodeOfASetupThatFailed) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    medium.Kind(COMPONENT_ACAPELA_CORE, SetupKind::WithoutPackage);
    ASSERT_TRUE(medium.Build());
    // What the stand-in setup answers: the Installer's answer to a package that is not there.
    HWND owner = nullptr;
    MsiSetInternalUI(INSTALLUILEVEL_NONE, &owner);
    const UINT failure = MsiInstallProductA((medium.Root() + "nothing-here.msi").c_str(), "");
    ASSERT_NE(failure, 0u);

    const QuietRun run = RunQuietly(medium, "");
    EXPECT_EQ(run.exitCode, static_cast<long>(failure));
    EXPECT_TRUE(run.windows.empty()) << ::testing::PrintToString(run.windows);
    EXPECT_EQ(medium.SetupLog().size(), 1u);
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode), "");
    EXPECT_TRUE(HasLogLine(run.log, "Report> outcome package-failed: row 3 (Acapela Core Files): "
                                    "its setup ended with " +
                                        std::to_string(failure) + " and sent no completion signal"))
        << run.log;
}

// A setup that hangs: once a minute the log says for which row the run waits, for how long, and
// that its setup still runs. This takes the watchdog's minute.
TEST(QuietRun, SaysOnceAMinuteWhatItWaitsFor) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    medium.SetupFile(COMPONENT_ACAPELA_CORE, ".hold", "");
    ASSERT_TRUE(medium.Build());
    const std::string core = medium.SetupPath(COMPONENT_ACAPELA_CORE);
    TempFolder logs;
    const std::string log = logs.File("setup.log");
    ChildProcess launcher =
        ChildProcess::Start("\"" + medium.LauncherPath() + "\" /quiet /log \"" + log + "\"");
    ASSERT_TRUE(launcher.IsStarted());

    const std::string waiting = "Report> waiting for the signal of row 3 (Acapela Core Files) for ";
    const DWORD start = GetTickCount();
    while (ReadBytes(log).find(waiting) == std::string::npos && GetTickCount() - start < 240000)
        Sleep(500);
    DeleteFileA((core.substr(0, core.rfind('.')) + ".hold").c_str());
    EXPECT_EQ(launcher.Wait(180000), 0);

    const std::string text = ReadBytes(log);
    const size_t at = text.find(waiting);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find("\r\n", at) - at);
    const size_t seconds = waiting.size();
    const size_t digits = line.find_first_not_of("0123456789", seconds);
    EXPECT_GT(digits, seconds) << line;
    EXPECT_EQ(line.substr(digits), " s: its setup still runs") << line;
    // Said while the core's setup waited: before its signal.
    EXPECT_LT(at, text.find("Signal message received")) << text;
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), "9.1.1") << row;
}

// A log that cannot be written, with someone at the screen: the run goes on without it, and says
// so on the trace (with nobody there it ends: tests/scenarios/DeploymentTest.cpp).
TEST(InteractiveRun, GoesOnWithoutALogThatCannotBeWritten) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    const std::string log = logs.File("no such folder\\setup.log");
    LauncherSession session({Answer{IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\" /log \"" + log + "\""), 0);
    ASSERT_EQ(session.Seen().size(), 1u) << session.Transcript();
    EXPECT_EQ(session.Seen()[0].text.rfind("Scrivo must be installed before adding new voices.", 0),
              0u);

    const std::vector<std::string> texts = viewer.Read().texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "CVel12App::InitInstance> the log " + log +
                            " cannot be written (error 3): the run goes on without it\n"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Report> outcome refused: message 61313\n"),
              texts.end());
}

// A removal with nobody at the screen: no box, the Installer's UI none, the outcome in the exit
// code; what goes is what an interactive /cleanall removes.
TEST(QuietRun, CleanAllRemovesWithoutABox) {
    for (int row : {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_ACAPELA_NO})
        ASSERT_TRUE(InstallRow(row, "9.1.1", "C:\\Program Files\\Row" + std::to_string(row)));
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo\\Settings"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());

    const QuietRun run = RunQuietly(medium, "/cleanall");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.windows.empty()) << ::testing::PrintToString(run.windows);
    for (int row : {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_ACAPELA_NO})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), "") << row;
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo"));
    EXPECT_TRUE(HasLogLine(run.log, "Report> box 0 not shown (quiet): Existing installations "
                                    "successfully removed."))
        << run.log;
    EXPECT_TRUE(HasLogLine(run.log, "Report> outcome cleanup-done")) << run.log;
}

} // namespace
