// The rest of a product's life from one command line, as whole runs on real packages, each
// looked at from outside afterwards: a target folder for a fresh machine, the run's time limit,
// the compliance check, and the forms refused before anything is looked at. Exit codes are read
// here, in a Windows parent, whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <msi.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogTable.h"
#include "common/RunReport.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/WindowProbe.h"

using namespace harness;

namespace {

constexpr DWORD kRunPatience = 240000;
const char kTargetFolder[] = "C:\\Apps\\Scrivo Suite";

// Every row's installed version: what the machine keeps of the suite.
std::map<int, std::string> InstalledVersions() {
    std::map<int, std::string> versions;
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row)
        versions[row] = InstalledVersion(kCatalog[row].pszProductCode);
    return versions;
}

struct Launch {
    long exitCode = -1;
    std::string log;                  // the /log file
    std::string output;               // its standard output
    std::vector<std::string> windows; // what the probe saw of its windows
};

// Runs the medium's launcher with the arguments and a log until it ends, its standard output
// into a file.
Launch RunLauncher(const Medium& medium, const std::string& arguments,
                   DWORD patienceMs = kRunPatience) {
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
        launch.exitCode = launcher.Wait(patienceMs);
        launcher.Kill();
        launch.windows = probe.Stop();
    }
    launch.log = ReadBytes(log);
    launch.output = ReadBytes(outputPath);
    return launch;
}

// The seconds since the start that the log's first line with `text` gives ("HH:MM:SS.mmm
// <seconds> s ..."); -1 without one.
double SecondsAtLine(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos)
        return -1;
    const size_t start = log.rfind("\r\n", at);
    const size_t line = start == std::string::npos ? 0 : start + 2;
    return std::atof(log.c_str() + line + 12);
}

// ---- A target folder ----

// A fresh machine: /plan names the folder where it would otherwise name its placeholder, and
// the run installs the main product there, with every row that takes its folder.
TEST(TargetFolder, TakesTheMainProductAndTheRowsThatFollowItOnAFreshMachine) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const std::string arguments = std::string("/quiet /products scrivo /voices antoine "
                                              "/targetdir \"") +
                                  kTargetFolder + "\"";
    const std::string doubled = "C:\\\\Apps\\\\Scrivo Suite";

    const Launch plan = RunLauncher(medium, "/plan " + arguments);
    EXPECT_EQ(plan.exitCode, 0);
    EXPECT_TRUE(Contains(plan.output, "Scrivo\\scrivosetup.exe\" /s /V\"INSTALLDIR=\\\"" + doubled +
                                          "\\\" ALLUSERS=1"))
        << plan.output;
    EXPECT_FALSE(Contains(plan.output, "<the folder of row 1")) << plan.output;
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode), "");

    const Launch run = RunLauncher(medium, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.windows.empty());
    EXPECT_FALSE(Contains(run.log, "departed from the plan")) << run.log;
    EXPECT_FALSE(Contains(run.log, "is ignored")) << run.log;
    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_FALSE(setups.empty());
    EXPECT_TRUE(Contains(setups[0], "INSTALLDIR=\\\"" + doubled + "\\\"")) << setups[0];
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode),
              CatalogVersion(COMPONENT_SCRIVO));
    EXPECT_EQ(InstalledFolderOfRow(COMPONENT_SCRIVO), kTargetFolder);
    int followers = 0;
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row) {
        const CatalogEntry& entry = kCatalog[row];
        if (row == COMPONENT_SCRIVO || InstalledVersion(entry.pszProductCode).empty())
            continue;
        EXPECT_EQ(InstalledVersion(entry.pszProductCode), CatalogVersion(row)) << row;
        if (entry.bUseOtherInstallDir && entry.nInstallDirComponent == COMPONENT_SCRIVO) {
            EXPECT_EQ(InstalledFolderOfRow(row), kTargetFolder) << row;
            ++followers;
        }
    }
    EXPECT_GE(followers, 2); // the core and the voice at least
    EXPECT_EQ(InstalledVersion(kCatalog[39].pszProductCode), CatalogVersion(39));
}

// As administrators type it for the Installer: the same folder, and an installed main product
// keeps its own, which the log says.
TEST(TargetFolder, AsTheInstallersPropertyIsIgnoredForAnInstalledMainProduct) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    Medium medium("upgradeonly");
    ASSERT_TRUE(medium.Build());
    const Launch run =
        RunLauncher(medium, std::string("/quiet INSTALLDIR=\"") + kTargetFolder + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(Contains(run.log, std::string("the target folder ") + kTargetFolder +
                                      " is ignored: Scrivo is installed already, in " +
                                      kScrivoFolder))
        << run.log;
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode),
              CatalogVersion(COMPONENT_SCRIVO));
    EXPECT_EQ(InstalledFolderOfRow(COMPONENT_SCRIVO), kScrivoFolder);
}

// The launcher started through the wide API, as Windows hands over a command line with letters
// of any script, with a log; its exit code, or -1.
long RunWide(const Medium& medium, const std::wstring& arguments, std::string& log) {
    TempFolder files;
    const std::string logPath = files.File("setup.log");
    const auto wide = [](const std::string& text) {
        return std::wstring(text.begin(), text.end());
    };
    std::wstring commandLine = L"\"" + wide(medium.LauncherPath()) + L"\" " + arguments +
                               L" /log \"" + wide(logPath) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    const UniqueHandle thread(process.hThread);
    const UniqueHandle launcher(process.hProcess);
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(launcher.get(), kRunPatience) == WAIT_OBJECT_0)
        GetExitCodeProcess(launcher.get(), &exitCode);
    else
        TerminateProcess(launcher.get(), 1);
    log = ReadBytes(logPath);
    return static_cast<long>(exitCode);
}

// A folder with a letter of the system's code page goes into the command line in that code
// page; one with a letter it lacks is refused before anything is looked at.
TEST(TargetFolder, IsTakenInTheCodePageOrRefused) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    std::string log;
    EXPECT_EQ(
        RunWide(medium, L"/plan /quiet /products scrivo /targetdir \"C:\\Apps\\\u00c9crit\"", log),
        0);
    EXPECT_TRUE(Contains(log, "/s /V\"INSTALLDIR=\\\"C:\\\\Apps\\\\\xc3\x89"
                              "crit\\\" ALLUSERS=1"))
        << log;
    EXPECT_EQ(RunWide(medium, L"/quiet /targetdir C:\\Apps\\\u0416", log), 1639) << log;
    EXPECT_TRUE(Contains(log, "holds a character that the system's code page cannot write")) << log;
    EXPECT_TRUE(Contains(log, "Report> machine not surveyed")) << log;
    EXPECT_TRUE(medium.SetupLog().empty());
}

// ---- The run's time limit ----

// A setup that hangs: the run ends as the watchdog's does, 1460, once its one minute has passed
// and not before, and the core's setup it waited for has installed nothing more.
TEST(TimeLimit, EndsARunWhoseSetupHangsAfterItsMinutes) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    medium.SetupFile(COMPONENT_ACAPELA_CORE, ".hold", "");
    ASSERT_TRUE(medium.Build());
    const Launch run = RunLauncher(medium, "/quiet /timeout 1");
    EXPECT_EQ(run.exitCode, 1460) << run.log;
    const double started = SecondsAtLine(run.log, "setup.exe: Starting installation process");
    const double ended = SecondsAtLine(run.log, "setup.exe: Report> outcome watchdog");
    ASSERT_GE(started, 0) << run.log;
    ASSERT_GE(ended, 0) << run.log;
    EXPECT_GE(ended - started, 60.0) << run.log;
    EXPECT_EQ(medium.SetupLog().size(), 1u);
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode), "4.0.96");
    EXPECT_EQ(InstalledVersion(kCatalog[39].pszProductCode), "");
    DeleteFileA((medium.SetupPath(COMPONENT_ACAPELA_CORE)
                     .substr(0, medium.SetupPath(COMPONENT_ACAPELA_CORE).rfind('.')) +
                 ".hold")
                    .c_str());
}

// ---- Repair ----

// The key path file of row `row` as the Installer knows it; empty when it knows none.
std::string KeyFileOfRow(int row) {
    char path[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    const INSTALLSTATE state = MsiGetComponentPathA(kCatalog[row].pszProductCode,
                                                    kCatalog[row].pszComponentCode, path, &size);
    return state == INSTALLSTATE_LOCAL ? std::string(path) : std::string();
}

bool FileIsThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The add-voices medium's products installed by a run; then the voice's files deleted and the
// core made older than the medium's. The repair brings the files back in place (REINSTALL in
// the locale pack's and the voice's /V argument, nothing removed), upgrades the core as a run
// would, and leaves the main product and the add-on, which this medium does not carry, alone.
// (The test packages of the voice and its locale pack share their key file, and so do those of
// the main product, the add-on and the core.)
TEST(Repair, BringsBackDeletedFilesAndUpgradesWhatIsOlder) {
    ASSERT_TRUE(InstallFrenchScrivo());
    ASSERT_TRUE(InstallRow(COMPONENT_VOCORA, CatalogVersion(COMPONENT_VOCORA), kScrivoFolder));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    ASSERT_EQ(RunLauncher(medium, "/quiet").exitCode, 0);
    ASSERT_EQ(RemoveProduct(kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode), 0u);
    ASSERT_TRUE(InstallRow(COMPONENT_ACAPELA_CORE, "9.0.0", kScrivoFolder));
    const std::string voiceFile = KeyFileOfRow(39);
    ASSERT_FALSE(voiceFile.empty());
    ASSERT_TRUE(DeleteFileA(voiceFile.c_str()));
    const size_t setupsBefore = medium.SetupLog().size();

    const Launch run = RunLauncher(medium, "/quiet /repair");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.windows.empty());
    EXPECT_FALSE(Contains(run.log, "departed from the plan")) << run.log;
    EXPECT_TRUE(FileIsThere(voiceFile)) << voiceFile;
    EXPECT_EQ(KeyFileOfRow(39), voiceFile);
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), CatalogVersion(row)) << row;
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode), "4.0.96");
    EXPECT_EQ(InstalledFolderOfRow(COMPONENT_SCRIVO), kScrivoFolder);
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_VOCORA].pszProductCode),
              CatalogVersion(COMPONENT_VOCORA));
    // Only the older core was removed first.
    EXPECT_TRUE(Contains(run.log, "removal of row 3")) << run.log;
    EXPECT_FALSE(Contains(run.log, "removal of row 27")) << run.log;
    EXPECT_FALSE(Contains(run.log, "removal of row 39")) << run.log;
    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_EQ(setups.size(), setupsBefore + 3);
    const std::string folder = "INSTALLDIR=\\\"C:\\\\Program Files\\\\Scrivo\\\" ";
    const std::string reinstall =
        folder + "REINSTALL=ALL REINSTALLMODE=omus ALLUSERS=1 /qn REBOOT=ReallySuppress";
    EXPECT_TRUE(Contains(setups[setupsBefore], folder + "ALLUSERS=1 /qn")) << setups[setupsBefore];
    EXPECT_TRUE(Contains(setups[setupsBefore + 1], reinstall)) << setups[setupsBefore + 1];
    EXPECT_TRUE(Contains(setups[setupsBefore + 2], reinstall)) << setups[setupsBefore + 2];
}

// ---- The compliance check ----

// A complete machine: 0 and one line; one that misses the voice: 1 and the plan's lines; one
// that a run would refuse: the refusal's code. Nothing is changed by any of them.
TEST(Check, TellsWhetherTheMachineIsCompleteAndChangesNothing) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());

    const std::map<int, std::string> missing = InstalledVersions();
    const Launch incomplete = RunLauncher(medium, "/check");
    EXPECT_EQ(incomplete.exitCode, 1) << incomplete.log;
    EXPECT_TRUE(Contains(incomplete.output, "Report> plan start row 39")) << incomplete.output;
    EXPECT_FALSE(Contains(incomplete.output, "up to date")) << incomplete.output;
    EXPECT_TRUE(incomplete.windows.empty());
    EXPECT_EQ(InstalledVersions(), missing);
    EXPECT_TRUE(medium.SetupLog().empty());

    // The run itself makes the machine complete.
    ASSERT_EQ(RunLauncher(medium, "/quiet").exitCode, 0);
    ASSERT_EQ(InstalledVersion(kCatalog[39].pszProductCode), CatalogVersion(39));
    const size_t setupsRun = medium.SetupLog().size();
    const std::map<int, std::string> complete = InstalledVersions();
    const Launch upToDate = RunLauncher(medium, "/check /quiet");
    EXPECT_EQ(upToDate.exitCode, 0) << upToDate.log;
    EXPECT_EQ(upToDate.output, "up to date: the medium would install, upgrade or remove nothing "
                               "on this machine (nothing-to-install)\r\n");
    EXPECT_EQ(InstalledVersions(), complete);
    EXPECT_EQ(medium.SetupLog().size(), setupsRun);

    // Without the main product an add-voices run is refused: 20001, with its box's line.
    ASSERT_EQ(RemoveProduct(kCatalog[COMPONENT_SCRIVO].pszProductCode), 0u);
    const std::map<int, std::string> refusedState = InstalledVersions();
    const Launch refused = RunLauncher(medium, "/check");
    EXPECT_EQ(refused.exitCode, 20001) << refused.log;
    EXPECT_TRUE(Contains(refused.output, "Report> plan outcome refused")) << refused.output;
    EXPECT_EQ(InstalledVersions(), refusedState);
    EXPECT_EQ(medium.SetupLog().size(), setupsRun);
}

// ---- Removal by product ----

struct UninstallCase {
    const char* name;
    const char* list;       // after /uninstall
    std::vector<int> gone;  // the rows removed
    const char* alsoLogged; // a line of the log, or null
};

void PrintTo(const UninstallCase& c, std::ostream* os) {
    *os << c.name;
}

class Uninstall : public testing::TestWithParam<UninstallCase> {};

// The main product, the add-on, the core and a voice installed; the quiet run removes what its
// list names (the add-on with the main product), each through the Installer with its log, and
// every other product stays at its version.
TEST_P(Uninstall, RemovesWhatItNamesAndLeavesTheRest) {
    const UninstallCase& c = GetParam();
    ASSERT_TRUE(InstallFrenchScrivo());
    for (int row : {COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE, 39})
        ASSERT_TRUE(InstallRow(row, CatalogVersion(row), kScrivoFolder)) << row;
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const std::map<int, std::string> before = InstalledVersions();

    const Launch plan = RunLauncher(medium, std::string("/plan /quiet /uninstall ") + c.list);
    EXPECT_EQ(plan.exitCode, 0) << plan.log;
    for (int row : c.gone)
        EXPECT_TRUE(Contains(plan.output, "Report> plan remove row " + std::to_string(row) + ":"))
            << plan.output;
    EXPECT_EQ(InstalledVersions(), before);

    const Launch run = RunLauncher(medium, std::string("/quiet /uninstall ") + c.list);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.windows.empty());
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_TRUE(Contains(run.log, "setup.exe: Report> outcome cleanup-done")) << run.log;
    if (c.alsoLogged) {
        EXPECT_TRUE(Contains(run.log, c.alsoLogged)) << run.log;
    }
    size_t previous = 0;
    for (int row : c.gone) {
        // Each removal's account from the Installer, in the order of the list.
        const std::string account =
            "the Installer's log of the removal of row " + std::to_string(row) + ": ";
        const size_t at = run.log.find(account);
        EXPECT_NE(at, std::string::npos) << run.log;
        EXPECT_GT(at, previous) << row;
        previous = at == std::string::npos ? previous : at;
    }
    for (const auto& [row, version] : before) {
        const bool gone = std::find(c.gone.begin(), c.gone.end(), row) != c.gone.end();
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), gone ? "" : version)
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Uninstall,
    testing::Values(UninstallCase{"TheAddOn", "vocora", {COMPONENT_VOCORA}, nullptr},
                    UninstallCase{"AVoice", "antoine", {39}, nullptr},
                    UninstallCase{"TheMainProductWithItsAddOn",
                                  "scrivo",
                                  {COMPONENT_VOCORA, COMPONENT_SCRIVO},
                                  "is removed with the main product it needs"},
                    UninstallCase{"TheWholeSuite",
                                  "",
                                  {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE, 39},
                                  nullptr}),
    [](const testing::TestParamInfo<UninstallCase>& info) { return std::string(info.param.name); });

// ---- Refused forms ----

struct RefusedCase {
    const char* arguments;
    const char* why; // in the outcome's line
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.arguments;
}

class RefusedForm : public testing::TestWithParam<RefusedCase> {};

// 1639 before anything is looked at: no survey, no setup started, nothing changed.
TEST_P(RefusedForm, EndsWith1639BeforeAnythingIsLookedAt) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::map<int, std::string> before = InstalledVersions();
    const Launch run = RunLauncher(medium, GetParam().arguments);
    EXPECT_EQ(run.exitCode, 1639) << run.log;
    EXPECT_TRUE(Contains(run.log, "Report> machine not surveyed")) << run.log;
    EXPECT_TRUE(Contains(run.log, std::string("Report> outcome bad-command-line: The command line "
                                              "was not understood: ") +
                                      GetParam().why))
        << run.log;
    EXPECT_TRUE(run.windows.empty());
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersions(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedForm,
    testing::Values(
        RefusedCase{"/quiet /timeout", "/timeout needs a value"},
        RefusedCase{"/quiet /timeout /check", "/timeout needs a value"},
        RefusedCase{"/quiet /timeout 0", "/timeout takes minutes from 1 to 1440, not \"0\""},
        RefusedCase{"/quiet /timeout 1441", "/timeout takes minutes from 1 to 1440, not \"1441\""},
        RefusedCase{"/quiet /targetdir", "/targetdir needs a value"},
        RefusedCase{"/quiet /targetdir Scrivo", "the target folder \"Scrivo\" is not a full path"},
        RefusedCase{"/quiet INSTALLDIR=C:\\Apps\\a*b",
                    "the target folder \"C:\\Apps\\a*b\" holds a character"},
        RefusedCase{"/quiet /cleanall /targetdir C:\\Apps",
                    "a removal (/cleanall, /clean3) takes no target folder"},
        RefusedCase{"/check /cleanall", "a removal (/cleanall, /clean3) cannot be /check'ed"},
        RefusedCase{"/quiet /uninstall /clean3",
                    "/uninstall goes with neither /cleanall nor /clean3"},
        RefusedCase{"/quiet /uninstall antoine,nobody",
                    "/uninstall: unknown product or voice \"nobody\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) {
        return "Case" + std::to_string(info.index);
    });

} // namespace
