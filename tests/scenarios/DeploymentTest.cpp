// The administrator's whole job from one command line, as whole runs on real packages, each
// looked at from outside: a fresh machine installed by each distribution's quiet line; the run's
// own log in the temporary folder, kept through a run killed hard and its retry; /log FILE
// appended to by two launchers, refused when it cannot be written or is a hard link (exit 1622,
// nothing started); the list of switches; the peers' names of /quiet; /passive. Exit codes are
// read here, in a Windows parent, whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "common/RunReport.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Session.h"
#include "tests/harness/WindowProbe.h"

using namespace harness;

namespace {

// The README's quiet line for Group Policy, Configuration Manager and Intune.
const char kQuietLine[] = "/quiet /norestart /products scrivo";
constexpr DWORD kRunPatience = 180000;
const char kTitle[] = "Scrivo Setup";
// The box of /? and /help.
const char kSwitchesText[] =
    "Switches (each may start with / or -):\n"
    "/quiet: nothing is shown; the exit code tells how the run ended (also /q, /qn, /s, /silent, "
    "/verysilent)\n"
    "/passive: no question is asked; the wait window and the setups' progress are shown\n"
    "/norestart: accepted; the launcher never restarts the machine\n"
    "/products LIST: the products to install: scrivo, scrivo,vocora, vocora or none\n"
    "/voices LIST: the voices to install, comma-separated, or none\n"
    "/waitforscrivo SECONDS: how long an unattended run waits for Scrivo to be closed (600, at "
    "most 3600)\n"
    "/targetdir FOLDER or INSTALLDIR=FOLDER: the folder of Scrivo's first installation, and of "
    "the components that go into its folder\n"
    "/timeout MINUTES: the run's time limit, 1 to 1440 (60 unless told)\n"
    "/log FILE: the run's log appended to FILE as well (each run has its own in %TEMP%)\n"
    "/cleanall: removes every product of the suite\n"
    "/clean3: removes the keyboard product, Scrivo, Vocora, the Acapela core and the regional "
    "voice packs\n"
    "/uninstall [LIST]: removes every product of the suite, or those named (scrivo, vocora, the "
    "voices); the add-on goes with Scrivo\n"
    "/repair: starts the setups of the products installed at this medium's version again, "
    "reinstalling them; older ones are upgraded\n"
    "/plan: writes what the run would do, to the log and a console, and changes nothing\n"
    "/check: as /plan; exits 0 when this medium would change nothing here, 1 when it would, or "
    "the code of the run's refusal\n"
    "/? or /help: this list";

const char* ProductCode(int row) {
    return kCatalog[row].pszProductCode;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether `done` holds within the patience of a whole run.
bool WaitUntil(const std::function<bool()>& done, DWORD patienceMs = kRunPatience) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > patienceMs)
            return false;
        Sleep(50);
    }
    return true;
}

std::string TemporaryFolder() {
    char folder[MAX_PATH + 1] = "";
    GetTempPathA(MAX_PATH + 1, folder);
    return folder;
}

// The run's own log of the launcher with process id `pid`: its path in the temporary folder,
// empty when there is none.
std::string RunLogOf(DWORD pid) {
    const std::string folder = TemporaryFolder();
    WIN32_FIND_DATAA found = {};
    const UniqueFindHandle search(
        FindFirstFileA((folder + "ScrivoSetup_*_" + std::to_string(pid) + ".log").c_str(), &found));
    return search ? folder + found.cFileName : std::string();
}

// A line of the log with this text ("HH:MM:SS.mmm ... setup.exe: TEXT").
bool HasLogLine(const std::string& log, const std::string& text) {
    return Contains(log, " setup.exe: " + text + "\r\n");
}

struct UnattendedRun {
    long exitCode = -1;
    DWORD pid = 0;
    std::vector<std::string> windows; // what the probe saw of the launcher and its setups
    std::string runLog;               // the run's own log
};

// Runs the medium's launcher with `arguments` until it ends, the probe looking at the windows of
// the launcher and of every process it starts all along.
UnattendedRun RunUnattended(const Medium& medium, const std::string& arguments,
                            const char* folder = nullptr) {
    UnattendedRun run;
    ChildProcess launcher =
        ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + arguments, folder);
    if (!launcher.IsStarted())
        return run;
    run.pid = launcher.Id();
    const DWORD pid = run.pid;
    WindowProbe probe([pid] { return pid; }, true);
    run.exitCode = launcher.Wait(kRunPatience);
    run.windows = probe.Stop();
    run.runLog = ReadBytes(RunLogOf(pid));
    return run;
}

// ---- A fresh machine and each distribution's quiet line ----

struct FreshMachineCase {
    const char* name;
    const char* distribution;
    const char* arguments;
    unsigned long exitCode;
    const char* outcome;              // the report line's start
    std::vector<int> rowsInstalled;   // in the order their setups ran
    const char* firstSetup = nullptr; // the main product's silent command line, after the root
};

void PrintTo(const FreshMachineCase& c, std::ostream* os) {
    *os << c.name;
}

class FreshMachine : public testing::TestWithParam<FreshMachineCase> {};

TEST_P(FreshMachine, GetsWhatTheMediumCarriesFromOneQuietLineWithNobodyAtIt) {
    const FreshMachineCase& c = GetParam();
    Medium medium(c.distribution);
    ASSERT_TRUE(medium.Build());

    const UnattendedRun run = RunUnattended(medium, c.arguments);
    EXPECT_EQ(run.exitCode, static_cast<long>(c.exitCode));
    EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
    EXPECT_TRUE(Contains(run.runLog, std::string(" setup.exe: Report> outcome ") + c.outcome))
        << run.runLog;

    // Every setup silent, the Installer showing nothing and never restarting the machine.
    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_EQ(setups.size(), c.rowsInstalled.size()) << testing::PrintToString(setups);
    for (const std::string& setup : setups) {
        EXPECT_TRUE(Contains(setup, "\" /s /V\"")) << setup;
        // Each has its Installer log its installation beside the run's log.
        std::string log;
        EXPECT_TRUE(
            EndsWith(WithoutInstallerLog(setup, &log), "ALLUSERS=1 /qn REBOOT=ReallySuppress\""))
            << setup;
        EXPECT_TRUE(EndsWith(log, "_install.log")) << setup;
        EXPECT_EQ(log.rfind(RunLogOf(run.pid).substr(0, RunLogOf(run.pid).size() - 4) + "_row", 0),
                  0u)
            << setup;
    }
    if (c.firstSetup) {
        ASSERT_FALSE(setups.empty());
        EXPECT_EQ(WithoutInstallerLog(setups[0]), "\"" + medium.Root() + c.firstSetup);
    }
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row) {
        const bool wanted =
            std::find(c.rowsInstalled.begin(), c.rowsInstalled.end(), row) != c.rowsInstalled.end();
        EXPECT_EQ(InstalledVersion(ProductCode(row)), wanted ? CatalogVersion(row) : "")
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Distributions, FreshMachine,
    testing::Values(
        // The main product first, silent, then the core, the locale packs and the French voice
        // in the main product's new folder.
        FreshMachineCase{"TheFrenchSuite",
                         "normal",
                         kQuietLine,
                         EXIT_SUCCESS_CODE,
                         "completed",
                         {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_EN_US,
                          COMPONENT_LOCALE_FR_EU, 39},
                         "Scrivo\\scrivosetup.exe\" /s /V\"ALLUSERS=1 /qn REBOOT=ReallySuppress\""},
        // The keyboard product's medium installs the main product only.
        FreshMachineCase{"TheKeyboardMedium",
                         "tavlo",
                         kQuietLine,
                         EXIT_SUCCESS_CODE,
                         "completed",
                         {COMPONENT_SCRIVO},
                         "Scrivo\\scrivosetup.exe\" /s /V\"ALLUSERS=1 /qn REBOOT=ReallySuppress\""},
        // The add-on's medium lacks the main product, which the add-on needs.
        FreshMachineCase{"TheAddOnsMedium",
                         "addononly",
                         "/quiet /norestart /products vocora",
                         EXIT_CHOICE_NOT_OFFERED,
                         "choice-not-offered: ",
                         {}},
        // Voices need the main product; an upgrade needs something to upgrade.
        FreshMachineCase{"TheVoicesMedium",
                         "addvoices",
                         "/quiet /norestart",
                         EXIT_REFUSED,
                         "refused: message 61313",
                         {}},
        FreshMachineCase{"TheUpgradeMedium",
                         "upgradeonly",
                         "/quiet /norestart",
                         EXIT_SUCCESS_CODE,
                         "nothing-to-install",
                         {}}),
    [](const testing::TestParamInfo<FreshMachineCase>& info) {
        return std::string(info.param.name);
    });

// ---- The README's deployment line on every medium ----

// What the machine holds before the run: nothing, an older suite (the main product in French, the
// core and the French voice), or the current main product alone.
enum class MachineBefore { Fresh, Older, Current };

struct DeploymentCase {
    const char* name;
    const char* distribution;
    MachineBefore before;
    unsigned long exitCode;
    const char* outcome;      // the outcome line's start
    const char* mode;         // of the medium's line
    std::vector<int> current; // rows at the medium's version afterwards
};

void PrintTo(const DeploymentCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::pair<int, std::string>> RowsBefore(MachineBefore before) {
    switch (before) {
    case MachineBefore::Fresh:
        return {};
    case MachineBefore::Older:
        return {{COMPONENT_SCRIVO, "4.0.90"}, {COMPONENT_ACAPELA_CORE, "9.1.0"}, {39, "9.1.0"}};
    case MachineBefore::Current:
        return {{COMPONENT_SCRIVO, CatalogVersion(COMPONENT_SCRIVO)}};
    }
    return {};
}

class DeploymentLine : public testing::TestWithParam<DeploymentCase> {};

// The line the README gives Group Policy, Configuration Manager and Intune, on each medium: what
// the README's table says it gives, every product the machine had still there, at its version
// or the medium's, and nothing shown.
TEST_P(DeploymentLine, GivesEachMediumWhatTheReadmeSays) {
    const DeploymentCase& c = GetParam();
    const std::vector<std::pair<int, std::string>> before = RowsBefore(c.before);
    for (const auto& [row, version] : before) {
        if (row == COMPONENT_SCRIVO)
            ASSERT_TRUE(InstallFrenchScrivo(version));
        else
            ASSERT_TRUE(InstallRow(row, version, "C:\\Program Files\\Row" + std::to_string(row)));
    }
    Medium medium(c.distribution);
    ASSERT_TRUE(medium.Build());

    const UnattendedRun run = RunUnattended(medium, kQuietLine);
    EXPECT_EQ(run.exitCode, static_cast<long>(c.exitCode)) << run.runLog;
    EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
    EXPECT_TRUE(Contains(run.runLog, std::string(" setup.exe: Report> outcome ") + c.outcome))
        << run.runLog;
    // The log says which medium ran.
    EXPECT_TRUE(HasLogLine(run.runLog, std::string("Report> medium: ") + c.mode +
                                           ", distribution " + c.distribution))
        << run.runLog;
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row) {
        std::string expected;
        for (const auto& [had, version] : before)
            expected = had == row ? version : expected;
        if (std::find(c.current.begin(), c.current.end(), row) != c.current.end())
            expected = CatalogVersion(row);
        EXPECT_EQ(InstalledVersion(ProductCode(row)), expected) << "row " << row;
    }
    if (c.exitCode == EXIT_CHOICE_NOT_OFFERED) {
        // Refused before anything is looked at.
        EXPECT_TRUE(medium.SetupLog().empty());
        EXPECT_TRUE(
            HasLogLine(run.runLog, "Report> machine not surveyed: the run ended before its survey"))
            << run.runLog;
    }
}

const std::vector<int> kFrenchSuite = {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE,
                                       COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_FR_EU, 39};

INSTANTIATE_TEST_SUITE_P(
    Media, DeploymentLine,
    testing::Values(
        DeploymentCase{"FrenchSuiteFresh", "normal", MachineBefore::Fresh, 0, "completed", "normal",
                       kFrenchSuite},
        DeploymentCase{"FrenchSuiteOlder", "normal", MachineBefore::Older, 0, "completed", "normal",
                       kFrenchSuite},
        DeploymentCase{"FrenchSuiteCurrent", "normal", MachineBefore::Current, 0, "completed",
                       "normal", kFrenchSuite},
        DeploymentCase{"KeyboardMediumFresh",
                       "tavlo",
                       MachineBefore::Fresh,
                       0,
                       "completed",
                       "normal",
                       {COMPONENT_SCRIVO}},
        DeploymentCase{"KeyboardMediumOlder",
                       "tavlo",
                       MachineBefore::Older,
                       0,
                       "completed",
                       "normal",
                       {COMPONENT_SCRIVO}},
        DeploymentCase{"KeyboardMediumCurrent",
                       "tavlo",
                       MachineBefore::Current,
                       0,
                       "already-installed",
                       "normal",
                       {}},
        DeploymentCase{"GermanSuiteFresh",
                       "german",
                       MachineBefore::Fresh,
                       0,
                       "completed",
                       "normal",
                       {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_EN_US,
                        COMPONENT_LOCALE_DE_EU, 41}},
        DeploymentCase{"GermanSuiteOnAnOlderFrenchSuite",
                       "german",
                       MachineBefore::Older,
                       EXIT_REFUSED,
                       "refused",
                       "normal",
                       {}},
        // Nothing of the French main product to upgrade: the core and the locale packs join it,
        // the run in its language, the German voice unchecked.
        DeploymentCase{"GermanSuiteOnTheCurrentFrenchMainProduct",
                       "german",
                       MachineBefore::Current,
                       0,
                       "completed",
                       "normal",
                       {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_DE_EU}},
        // The upgrade medium carries the main product: the name agrees with what it does.
        DeploymentCase{"UpgradeMediumFresh",
                       "upgradeonly",
                       MachineBefore::Fresh,
                       0,
                       "nothing-to-install",
                       "upgrade-only",
                       {}},
        DeploymentCase{"UpgradeMediumOlder",
                       "upgradeonly",
                       MachineBefore::Older,
                       0,
                       "completed",
                       "upgrade-only",
                       {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, 39}},
        DeploymentCase{"UpgradeMediumCurrent",
                       "upgradeonly",
                       MachineBefore::Current,
                       0,
                       "nothing-to-install",
                       "upgrade-only",
                       {}},
        // The voices' and the add-on's media do not carry the main product.
        DeploymentCase{"VoicesMediumFresh",
                       "addvoices",
                       MachineBefore::Fresh,
                       EXIT_CHOICE_NOT_OFFERED,
                       "choice-not-offered: The product \"scrivo\"",
                       "add-voices",
                       {}},
        DeploymentCase{"VoicesMediumOlder",
                       "addvoices",
                       MachineBefore::Older,
                       EXIT_CHOICE_NOT_OFFERED,
                       "choice-not-offered: The product \"scrivo\"",
                       "add-voices",
                       {}},
        DeploymentCase{"AddOnMediumFresh",
                       "addononly",
                       MachineBefore::Fresh,
                       EXIT_CHOICE_NOT_OFFERED,
                       "choice-not-offered: The product \"scrivo\"",
                       "normal",
                       {}},
        DeploymentCase{"AddOnMediumOlder",
                       "addononly",
                       MachineBefore::Older,
                       EXIT_CHOICE_NOT_OFFERED,
                       "choice-not-offered: The product \"scrivo\"",
                       "normal",
                       {}}),
    [](const testing::TestParamInfo<DeploymentCase>& info) {
        return std::string(info.param.name);
    });

// ---- The run's own log ----

// A run killed hard leaves its log as far as it had written it; the retry writes a new one, and
// neither replaces the other.
TEST(RunLog, OfARunKilledHardIsKeptBesideTheRetrys) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const std::string scrivoSetup = medium.SetupPath(COMPONENT_SCRIVO, LANGUAGE_FRENCH);
    const std::string hold = scrivoSetup.substr(0, scrivoSetup.rfind('.')) + ".hold";
    std::ofstream(hold) << "held";

    ChildProcess killed = ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + kQuietLine);
    ASSERT_TRUE(killed.IsStarted());
    const DWORD killedPid = killed.Id();
    ASSERT_TRUE(WaitUntil([&] { return medium.SetupLog().size() == 1; }));
    // TerminateProcess: the launcher has no chance to end its log.
    killed.Kill();
    const std::string killedLog = ReadBytes(RunLogOf(killedPid));
    EXPECT_TRUE(HasLogLine(killedLog, "Command line: " + medium.SetupLog()[0])) << killedLog;
    EXPECT_FALSE(Contains(killedLog, "\r\nExit code:")) << killedLog;

    // The setup that the killed run started finishes; the retry does the rest.
    DeleteFileA(hold.c_str());
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Medium::SetupEvent> timeline = medium.Timeline();
        return std::any_of(timeline.begin(), timeline.end(),
                           [](const Medium::SetupEvent& e) { return e.event == "end"; });
    }));
    const UnattendedRun retry = RunUnattended(medium, kQuietLine);
    EXPECT_EQ(retry.exitCode, 0);
    EXPECT_NE(retry.pid, killedPid);

    EXPECT_EQ(ReadBytes(RunLogOf(killedPid)), killedLog);
    EXPECT_TRUE(HasLogLine(retry.runLog, "Report> outcome completed")) << retry.runLog;
    EXPECT_TRUE(Contains(retry.runLog, "\r\nExit code:      0\r\n")) << retry.runLog;
    EXPECT_TRUE(HasLogLine(retry.runLog, "Report> log " + RunLogOf(retry.pid)));
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), CatalogVersion(COMPONENT_SCRIVO));
    EXPECT_EQ(InstalledVersion(ProductCode(39)), CatalogVersion(39));
}

// ---- /log FILE ----

// Each line of an appended log: the title, a field, a blank line, or a record of one of the
// launchers, whole.
bool IsWholeLogLine(const std::string& line, const std::vector<DWORD>& pids) {
    if (line.empty() || line == "Scrivo Setup log" || line == "\xEF\xBB\xBFScrivo Setup log")
        return true;
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon < 15 && line.size() > 16 && line[0] != ' ' &&
        !std::isdigit(static_cast<unsigned char>(line[0])))
        return line.compare(colon, 2, ": ") == 0; // "Exit code:      0"
    if (line.size() < 12 || line[2] != ':' || line[5] != ':' || line[8] != '.')
        return line.rfind("    ", 0) == 0; // the next line of a text of several
    for (DWORD pid : pids) {
        if (Contains(line,
                     " s " + std::string(5 - std::min<size_t>(5, std::to_string(pid).size()), ' ') +
                         std::to_string(pid) + " setup.exe: "))
            return true;
    }
    return false;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Two launchers given the same FILE: the later one closes the earlier, and both write their
// runs' lines into it, whole.
TEST(AppendedLog, OfTwoLaunchersHoldsTheLinesOfBoth) {
    ASSERT_TRUE(InstallFrenchScrivo());
    ToolbarWindow toolbar;
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder logs;
    const std::string file = logs.File("scrivo.log");
    const std::string arguments = "/quiet /waitforscrivo 600 /log \"" + file + "\"";
    const std::string waiting =
        "CRun::WaitForMainProductToClose() Scrivo is running: waiting 600 s for it to be closed";

    ChildProcess earlier = ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + arguments);
    ASSERT_TRUE(WaitUntil([&] { return HasLogLine(ReadBytes(file), waiting); }));
    ChildProcess later = ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + arguments);
    EXPECT_EQ(earlier.Wait(kRunPatience), static_cast<long>(EXIT_INSTALL_ALREADY_RUNNING));
    ASSERT_TRUE(WaitUntil([&] {
        const std::string log = ReadBytes(file);
        return log.find(waiting) != log.rfind(waiting);
    }));
    toolbar.Close();
    EXPECT_EQ(later.Wait(kRunPatience), 0);

    const std::string log = ReadBytes(file);
    for (const std::string& line : LinesOf(log))
        EXPECT_TRUE(IsWholeLogLine(line, {earlier.Id(), later.Id()})) << line;
    auto lineOf = [&](DWORD pid, const std::string& start) {
        return Contains(log, " " + std::to_string(pid) + " setup.exe: " + start);
    };
    EXPECT_TRUE(lineOf(earlier.Id(), "Report> outcome closed")) << log;
    EXPECT_TRUE(lineOf(later.Id(), "Report> outcome completed\r\n")) << log;
    EXPECT_TRUE(lineOf(later.Id(), "Report> log " + RunLogOf(later.Id()) + "\r\n")) << log;
    EXPECT_TRUE(Contains(log, "\r\nExit code:      1618\r\n")) << log;
    EXPECT_TRUE(Contains(log, "\r\nExit code:      0\r\n")) << log;
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo Setup log\r\n", 0), 0u);
    EXPECT_NE(log.find("\r\nScrivo Setup log\r\n"), std::string::npos);
    EXPECT_EQ(medium.SetupLog().size(), 3u);

    // The viewer's summary of FILE: one part per launcher, each with its own outcome, exit code
    // and duration, told apart by process; neither run is taken for one that had not ended.
    const std::string printed = logs.File("summary.txt");
    {
        ChildProcess viewer = ChildProcess::StartWithOutput(
            "\"" + BinPath("traceview.exe") + "\" --summary \"" + file + "\"", printed);
        EXPECT_EQ(viewer.Wait(kRunPatience), 0);
    }
    const std::string summary = ReadBytes(printed);
    const size_t first = summary.find("-- launcher process " + std::to_string(earlier.Id()) +
                                      " --\r\nOutcome: closed from outside");
    const size_t second = summary.find("-- launcher process " + std::to_string(later.Id()) +
                                       " --\r\nOutcome: completed");
    ASSERT_NE(first, std::string::npos) << summary;
    ASSERT_NE(second, std::string::npos) << summary;
    const std::string earlierPart = summary.substr(first, second - first);
    EXPECT_TRUE(Contains(earlierPart, "\r\nExit code: 1618\r\nDuration: ")) << summary;
    EXPECT_TRUE(Contains(summary.substr(second), "\r\nExit code: 0\r\nDuration: ")) << summary;
    EXPECT_FALSE(Contains(summary, "had not ended")) << summary;
}

// Where the administrator's FILE is: relative to the folder the launcher was started in; a
// name with letters that no ANSI code page holds together, read from the Unicode command line.
TEST(AppendedLog, IsWhereTheCommandLineSaysFromTheStartingFolder) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("logs").c_str(), nullptr));
    const UnattendedRun run =
        RunUnattended(medium, "/quiet /log logs\\scrivo.log", folder.Path().c_str());
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_REFUSED));
    const std::string log = ReadBytes(folder.File("logs\\scrivo.log"));
    EXPECT_TRUE(HasLogLine(log, "Report> outcome refused: message 61313")) << log;
    DeleteFileA(folder.File("logs\\scrivo.log").c_str());
    RemoveDirectoryA(folder.File("logs").c_str());
}

TEST(AppendedLog, TakesANameThatTheAnsiCodePageLacks) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    std::wstring file(folder.Path().begin(), folder.Path().end());
    file += L"\x0416\x0443\x0440\x043d\x0430\x043b \x65e5\x8a8c.log"; // Cyrillic and CJK
    const std::string launcher = medium.LauncherPath();
    std::wstring line = L"\"" + std::wstring(launcher.begin(), launcher.end()) +
                        L"\" /quiet /log \"" + file + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(
        CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const UniqueHandle process(pi.hProcess);
    const UniqueHandle thread(pi.hThread);
    ASSERT_EQ(WaitForSingleObject(process.get(), kRunPatience), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, EXIT_REFUSED);

    const UniqueFileHandle log(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(log);
    std::string bytes(1 << 16, '\0');
    DWORD read = 0;
    ReadFile(log.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    EXPECT_TRUE(HasLogLine(bytes, "Report> outcome refused: message 61313")) << bytes;
}

// A FILE that cannot be written, with nobody at the screen: the run ends before anything is
// looked at, with 1622, and its own log says why.
struct UnwritableLogCase {
    const char* name;
    std::function<std::string(const TempFolder&)> file; // made ready, answers the path
    const char* why;                                    // in the trace, after the path
};

void PrintTo(const UnwritableLogCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableLogs : public testing::TestWithParam<UnwritableLogCase> {};

TEST_P(UnwritableLogs, EndAQuietRunWith1622BeforeAnythingIsStarted) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const std::string file = GetParam().file(folder);

    const UnattendedRun run =
        RunUnattended(medium, std::string(kQuietLine) + " /log \"" + file + "\"");
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_INSTALL_LOG_FAILURE));
    EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "");
    const std::string why = "the log " + file + " cannot be written (" + GetParam().why;
    EXPECT_TRUE(Contains(run.runLog, " setup.exe: CVel12App::InitInstance> " + why)) << run.runLog;
    EXPECT_TRUE(Contains(run.runLog, "): the run ends\r\n")) << run.runLog;
    EXPECT_TRUE(Contains(run.runLog, " setup.exe: Report> outcome log-failed: " + why))
        << run.runLog;
    EXPECT_TRUE(Contains(run.runLog, "\r\nExit code:      1622\r\n")) << run.runLog;
    // Nothing was looked at: no survey.
    EXPECT_FALSE(Contains(run.runLog, "Product:")) << run.runLog;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritableLogs,
    testing::Values(
        UnwritableLogCase{"AMissingFolder",
                          [](const TempFolder& f) { return f.File("no such folder\\scrivo.log"); },
                          "error 3)"},
        UnwritableLogCase{"AFolder",
                          [](const TempFolder& f) {
                              CreateDirectoryA(f.File("scrivo.log").c_str(), nullptr);
                              return f.File("scrivo.log");
                          },
                          "error "},
        UnwritableLogCase{"NoSuchDrive",
                          [](const TempFolder&) { return std::string("Q:\\scrivo.log"); },
                          "error "},
        UnwritableLogCase{"ACharacterNoNameHolds",
                          [](const TempFolder& f) { return f.File("scrivo|setup.log"); },
                          "error 123)"},
        UnwritableLogCase{
            "ANameTooLong",
            [](const TempFolder& f) { return f.File((std::string(280, 'x') + ".log").c_str()); },
            "error "},
        // Written through, it would change the file it links to.
        UnwritableLogCase{"AHardLink",
                          [](const TempFolder& f) {
                              std::ofstream(f.File("system.ini"), std::ios::binary) << "[boot]\r\n";
                              CreateHardLinkA(f.File("scrivo.log").c_str(),
                                              f.File("system.ini").c_str(), nullptr);
                              return f.File("scrivo.log");
                          },
                          "it has more than one hard link)"},
        // A device is refused for what it is, in words, before it is opened.
        UnwritableLogCase{"TheConsole", [](const TempFolder&) { return std::string("CON"); },
                          "it is a device, not a file)"},
        UnwritableLogCase{"TheNullDevice", [](const TempFolder&) { return std::string("NUL"); },
                          "it is a device, not a file)"},
        // Under Wine a Unix symbolic link shows no reparse point: it resolves elsewhere.
        UnwritableLogCase{"AUnixSymbolicLink",
                          [](const TempFolder& f) {
                              std::ofstream(f.File("system.ini"), std::ios::binary) << "[boot]\r\n";
                              MakeUnixSymbolicLink(f.File("scrivo.log"), f.File("system.ini"));
                              return f.File("scrivo.log");
                          },
                          "it resolves to another file, through a link)"}),
    [](const testing::TestParamInfo<UnwritableLogCase>& info) {
        return std::string(info.param.name);
    });

TEST(UnwritableLog, ThatIsAHardLinkLeavesTheFileItLinksToAsItWas) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const std::string target = folder.File("system.ini");
    std::ofstream(target, std::ios::binary) << "[boot]\r\nshell=explorer.exe\r\n";
    const std::string link = folder.File("scrivo.log");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), target.c_str(), nullptr));

    const UnattendedRun run =
        RunUnattended(medium, std::string(kQuietLine) + " /log \"" + link + "\"");
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_INSTALL_LOG_FAILURE));
    EXPECT_EQ(ReadBytes(target), "[boot]\r\nshell=explorer.exe\r\n");
    EXPECT_TRUE(medium.SetupLog().empty());
}

// A pipe that another program serves is never connected to: the server sees no client, nothing
// is written to it, and the run ends with 1622 saying why.
TEST(UnwritableLog, ThatIsAPipeIsNeverConnectedTo) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const std::string pipe =
        "\\\\.\\pipe\\scrivo-deployment-" + std::to_string(GetCurrentProcessId());
    const UniqueFileHandle server(CreateNamedPipeA(pipe.c_str(),
                                                   PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                                   PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(server);
    const UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED connection = {};
    connection.hEvent = event.get();
    EXPECT_FALSE(ConnectNamedPipe(server.get(), &connection));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));

    const UnattendedRun run = RunUnattended(medium, std::string(kQuietLine) + " /log " + pipe);
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_INSTALL_LOG_FAILURE));
    EXPECT_TRUE(Contains(run.runLog, " setup.exe: Report> outcome log-failed: the log " + pipe +
                                         " cannot be written (it is a device, not a file)\r\n"))
        << run.runLog;
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(medium.SetupLog().empty());
    CancelIo(server.get());
}

// "/log /quiet" is a /log without its value: the run is quiet, refuses the command line with
// 1639 and makes no file named after the switch.
TEST(BadCommandLine, ASwitchIsNoValue) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const UnattendedRun run = RunUnattended(medium, "/log /quiet", folder.Path().c_str());
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_INVALID_COMMAND_LINE));
    EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
    EXPECT_TRUE(HasLogLine(run.runLog, "Report> outcome bad-command-line: The command line was "
                                       "not understood: /log needs a value."))
        << run.runLog;
    const std::string root = folder.Path().substr(0, 3);
    EXPECT_EQ(GetFileAttributesA((root + "quiet").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(folder.File("quiet").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(medium.SetupLog().empty());
}

// ---- A log on every machine ----

// The launcher's environment with TEMP and TMP naming a folder that does not exist, while the
// object lives.
class MissingTemp {
  public:
    MissingTemp() {
        for (int i = 0; i < 2; ++i) {
            char value[MAX_PATH] = "";
            GetEnvironmentVariableA(kNames[i], value, MAX_PATH);
            m_saved[i] = value;
            SetEnvironmentVariableA(kNames[i], "C:\\no such temp");
        }
    }
    ~MissingTemp() {
        for (int i = 0; i < 2; ++i)
            SetEnvironmentVariableA(kNames[i], m_saved[i].c_str());
    }
    MissingTemp(const MissingTemp&) = delete;
    MissingTemp& operator=(const MissingTemp&) = delete;

  private:
    static constexpr const char* kNames[2] = {"TEMP", "TMP"};
    std::string m_saved[2];
};

// The record lines of a log: what follows the header's blank line.
std::string Records(const std::string& log) {
    const size_t start = log.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : log.substr(start + 4);
}

std::string SystemTemporaryFolder() {
    char windows[MAX_PATH] = "";
    GetSystemWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\Temp\\";
}

// Without the user's temporary folder the log goes to the system's, and its opening lines say
// where it is and why.
TEST(RunLog, OfAMachineWithoutItsTemporaryFolderIsInTheSystemsOne) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    long exitCode = -1;
    DWORD pid = 0;
    {
        const MissingTemp missing;
        ChildProcess launcher = ChildProcess::Start("\"" + medium.LauncherPath() + "\" /quiet");
        ASSERT_TRUE(launcher.IsStarted());
        pid = launcher.Id();
        exitCode = launcher.Wait(kRunPatience);
    }
    EXPECT_EQ(exitCode, static_cast<long>(EXIT_REFUSED));
    const std::string folder = SystemTemporaryFolder();
    WIN32_FIND_DATAA found = {};
    const UniqueFindHandle search(
        FindFirstFileA((folder + "ScrivoSetup_*_" + std::to_string(pid) + ".log").c_str(), &found));
    ASSERT_TRUE(search);
    const std::string path = folder + found.cFileName;
    const std::string log = ReadBytes(path);
    const std::vector<std::string> lines = LinesOf(Records(log));
    ASSERT_GE(lines.size(), 2u) << log;
    EXPECT_TRUE(EndsWith(lines[0], " setup.exe: Report> log " + path)) << log;
    EXPECT_TRUE(EndsWith(lines[1], " setup.exe: CVel12App::InitInstance> no log could be created "
                                   "in C:\\no such temp\\ (error 3): the log is in " +
                                       folder))
        << log;
    EXPECT_TRUE(HasLogLine(log, "Report> outcome refused: message 61313")) << log;
}

// With no folder for its log, an unattended run ends with 1622 before anything is looked at.
TEST(RunLog, ThatNoFolderCanTakeEndsAQuietRunBeforeAnythingChanges) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    std::string folder = SystemTemporaryFolder();
    folder.pop_back();
    const std::string away = folder + ".away";
    ASSERT_TRUE(MoveFileA(folder.c_str(), away.c_str()));
    long exitCode = -1;
    {
        const MissingTemp missing;
        ChildProcess launcher =
            ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + kQuietLine);
        exitCode = launcher.Wait(kRunPatience);
    }
    EXPECT_TRUE(MoveFileA(away.c_str(), folder.c_str()));
    EXPECT_EQ(exitCode, static_cast<long>(EXIT_INSTALL_LOG_FAILURE));
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "");
}

// Names planted in the temporary folder, dated after the run (to push the real logs out) or
// linked to a file elsewhere, take nothing with them: the real logs of the 20 newest runs stay,
// the planted ones too, and a link's target is never deleted through it.
TEST(RunLog, KeepsTheRealLogsBesidePlantedNames) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string temp = TemporaryFolder();
    auto logOf = [&temp](int year, int run) {
        char name[80];
        std::snprintf(name, sizeof name, "ScrivoSetup_%04d0101_0000%02d_%d.log", year, run,
                      100 + run);
        return temp + name;
    };
    TempFolder elsewhere;
    const std::string target = elsewhere.File("precious.txt");
    std::ofstream(target, std::ios::binary) << "precious";
    for (int run = 0; run < 20; ++run)
        std::ofstream(logOf(2099, run), std::ios::binary) << "planted";
    // The oldest real run's name is a link to a file elsewhere.
    ASSERT_TRUE(MakeUnixSymbolicLink(logOf(2020, 0), target));
    for (int run = 1; run < 22; ++run)
        std::ofstream(logOf(2020, run), std::ios::binary) << "real";

    const UnattendedRun run = RunUnattended(medium, "/quiet");
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_REFUSED));
    EXPECT_EQ(ReadBytes(target), "precious");
    for (int planted = 0; planted < 20; ++planted)
        EXPECT_EQ(ReadBytes(logOf(2099, planted)), "planted") << planted;
    // 21 real runs and the link's: the two oldest go, but the link is never deleted through.
    EXPECT_EQ(GetFileAttributesA(logOf(2020, 1).c_str()), INVALID_FILE_ATTRIBUTES);
    for (int real = 2; real < 22; ++real)
        EXPECT_EQ(ReadBytes(logOf(2020, real)), "real") << real;
    EXPECT_FALSE(run.runLog.empty());
}

// ---- The list of switches ----

struct HelpCase {
    const char* arguments;
    bool shown; // false: nobody at the screen
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.arguments;
}

class SwitchesList : public testing::TestWithParam<HelpCase> {};

TEST_P(SwitchesList, IsOneBoxAndStartsNothing) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    // A launcher that runs already is not asked to close.
    SignalWindow earlier;
    ASSERT_NE(earlier.Handle(), nullptr);

    const std::string line = "\"" + medium.LauncherPath() + "\" " + GetParam().arguments;
    if (GetParam().shown) {
        LauncherSession session({Answer{IDOK, nullptr}});
        EXPECT_EQ(session.Run(line), 0);
        ASSERT_EQ(session.Seen().size(), 1u) << session.Transcript();
        EXPECT_EQ(session.Seen()[0].caption, kTitle);
        EXPECT_EQ(session.Seen()[0].text, kSwitchesText);
        EXPECT_EQ(session.Seen()[0].buttons, std::vector<std::string>{"OK"});
    } else {
        const UnattendedRun run = RunUnattended(medium, GetParam().arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
        EXPECT_TRUE(Contains(run.runLog, " setup.exe: Report> box 0 not shown (quiet): Switches "
                                         "(each may start with / or -):\\n/quiet: nothing is "
                                         "shown;"))
            << run.runLog;
        EXPECT_TRUE(HasLogLine(run.runLog, "Report> outcome help")) << run.runLog;
    }
    EXPECT_TRUE(medium.SetupLog().empty());
    earlier.Pump(0);
    EXPECT_TRUE(IsWindow(earlier.Handle()));
}

INSTANTIATE_TEST_SUITE_P(Asked, SwitchesList,
                         testing::Values(HelpCase{"/?", true}, HelpCase{"/help", true},
                                         HelpCase{"-?", true}, HelpCase{"/? /bogus", true},
                                         HelpCase{"/quiet /?", false},
                                         HelpCase{"/s -help", false}));

// ---- The peers' names of /quiet ----

class QuietNames : public testing::TestWithParam<const char*> {};

// With someone at the screen the run would show 61313 and wait for an answer.
TEST_P(QuietNames, RunQuietlyAndTellTheOutcome) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const UnattendedRun run = RunUnattended(medium, GetParam());
    EXPECT_EQ(run.exitCode, static_cast<long>(EXIT_REFUSED));
    EXPECT_TRUE(run.windows.empty()) << testing::PrintToString(run.windows);
    EXPECT_TRUE(HasLogLine(run.runLog, "Report> outcome refused: message 61313")) << run.runLog;
}

INSTANTIATE_TEST_SUITE_P(Names, QuietNames,
                         testing::Values("/q", "/qn", "/s", "/S", "/silent", "/verysilent",
                                         "-quiet", "-QN"));

// ---- /passive ----

// Nobody answers, but whoever watches sees the wait window and the setups' progress.
TEST(PassiveRun, AsksNothingShowsTheWaitWindowAndTheSetupsProgress) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    LauncherSession session({}, Answer{IDCANCEL, nullptr});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\" /passive /products scrivo"), 0);

    // Between two of the five packages the wait window is drawn, not only made: painted within
    // half a second and again once uncovered (after the last one it may be gone before).
    size_t waitsPainted = 0;
    for (const SeenWindow& seen : session.Seen()) {
        EXPECT_TRUE(seen.buttons.empty()) << session.Transcript();
        // One gone before it was looked at again may have been read as it went.
        if (seen.paintedWhenShown == SeenWindow::Paint::Unknown)
            continue;
        EXPECT_EQ(seen.text, "Veuillez patienter...");
        EXPECT_EQ(seen.paintedWhenShown, SeenWindow::Paint::Painted);
        EXPECT_NE(seen.paintedWhenUncovered, SeenWindow::Paint::Pending);
        waitsPainted += seen.paintedWhenUncovered == SeenWindow::Paint::Painted ? 1 : 0;
    }
    EXPECT_GE(waitsPainted, 4u) << session.Transcript();
    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_EQ(setups.size(), 5u);
    EXPECT_EQ(WithoutInstallerLog(setups[0]),
              "\"" + medium.SetupPath(COMPONENT_SCRIVO, LANGUAGE_FRENCH) +
                  "\" /s /V\"ALLUSERS=1 /qb REBOOT=ReallySuppress\"");
    for (const std::string& setup : setups)
        EXPECT_TRUE(EndsWith(WithoutInstallerLog(setup), "ALLUSERS=1 /qb REBOOT=ReallySuppress\""))
            << setup;
    for (int row : {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_EN_US,
                    COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(ProductCode(row)), CatalogVersion(row)) << row;
}

// A refusal is not shown either: the exit code tells it.
TEST(PassiveRun, EndsWithTheCodeOfARefusalShownToNobody) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    LauncherSession session({}, Answer{IDCANCEL, nullptr});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\" /passive"),
              static_cast<long>(EXIT_REFUSED));
    EXPECT_TRUE(session.Seen().empty()) << session.Transcript();
}

} // namespace
