// Component setups started for real from a test medium: the command line the setup receives,
// the package it installs into the folder given, pkgping's signal, the removal of the old Babel
// engine before a first core installation, and a setup that cannot be started.
//
// RunInstall takes the launcher folder from the running program, so each case copies this
// test program to the medium's root and runs one of its DISABLED_ child tests there; the child
// checks what RunInstall answered and traced, the parent what the machine shows afterwards.
#include <windows.h>

#include <msi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CatalogTable.h"
#include "common/Path.h"
#include "detection/CommandLine.h"
#include "detection/InstallRules.h"
#include "runner/RunInstall.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/support/StandInUser.h"
#include "tests/support/ThisMachine.h"
#include "tests/support/TraceRecorder.h"

namespace {

// Where the survey found the main product; the core and the voices borrow its folder.
const char kScrivoFolder[] = "C:\\Program Files\\Scrivo Test";
const char kCoreSetup[] = "AcapelaCore\\acapelacoresetup.exe";
const char kHighestVoiceSetup[] = "AcapelaKlaus\\acapelaklaussetup.exe";
const char kBabelVersion[] = "7.2.0";
constexpr DWORD kInstallPatience = 60000;

// The command line of a setup that borrows the main product's folder, from a medium at `root`,
// the main product installed.
std::string BorrowingCommandLine(const std::string& root, const char* setupPath) {
    return "\"" + root + setupPath +
           R"(" /s /V"INSTALLDIR=\"C:\\Program Files\\Scrivo Test\" ALLUSERS=1 /qb")";
}

std::string CoreCommandLine(const std::string& root) {
    return BorrowingCommandLine(root, kCoreSetup);
}

std::string ThisProgram() {
    std::string path(MAX_PATH, '\0');
    path.resize(GetModuleFileNameA(nullptr, &path[0], MAX_PATH));
    return path;
}

// Runs child test `name` of this program from the medium's root. Answers true when exactly that
// test ran and passed.
bool RunChild(const harness::Medium& medium, const char* name) {
    const std::string copy = medium.Root() + "runinstall-child.exe";
    const std::string report = medium.Root() + "runinstall-child.xml";
    if (!CopyFileA(ThisProgram().c_str(), copy.c_str(), FALSE))
        return false;
    harness::ChildProcess child = harness::ChildProcess::Start(
        "\"" + copy +
        "\" --gtest_also_run_disabled_tests --gtest_filter=RunInstallChild.DISABLED_" + name +
        " --gtest_output=xml:" + report);
    if (child.Wait(kInstallPatience) != 0)
        return false;
    std::ifstream in(report);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return xml.find("<testsuites tests=\"1\" failures=\"0\"") != std::string::npos;
}

std::string InstalledKeyPath(int row) {
    const CatalogEntry& component = kCatalog[row];
    char path[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    if (MsiGetComponentPathA(component.pszProductCode, component.pszComponentCode, path, &size) !=
        INSTALLSTATE_LOCAL)
        return std::string();
    return path;
}

// The old Babel engine as a real installed product.
class OldBabelEngine {
  public:
    explicit OldBabelEngine(const char* version) {
        harness::PackageSpec wanted;
        wanted.name = "Babel Text-to-Speech";
        wanted.productCode = BABEL_PRODUCT_CODE;
        wanted.componentCode = "{6A1D47C2-3B0E-4F4B-9C55-1E0C7D2B9A10}";
        wanted.version = version;
        const harness::TempFolder folder;
        const std::string package = folder.File("babel.msi");
        m_installed = harness::BuildPackage(wanted, package) &&
                      harness::InstallPackage(package, "INSTALLDIR=\"C:\\Babel\" ALLUSERS=1") ==
                          ERROR_SUCCESS;
    }
    ~OldBabelEngine() { harness::RemoveProduct(BABEL_PRODUCT_CODE); }
    bool IsInstalled() const { return m_installed; }

  private:
    bool m_installed = false;
};

class RunInstallFromMedium : public testing::Test {
  protected:
    void TearDown() override {
        for (const int row : {COMPONENT_ACAPELA_CORE, HIGHEST_LAUNCHABLE_COMPONENT})
            harness::RemoveProduct(kCatalog[row].pszProductCode);
    }
    // The core's setup ran once with the table's command line, installed the core into the
    // main product's folder and signalled the waiting window.
    void ExpectCoreInstalledFromMedium(const harness::Medium& medium,
                                       harness::SignalWindow& launcher) {
        EXPECT_TRUE(launcher.WaitForSignals(1, kInstallPatience));
        EXPECT_EQ(medium.SetupLog(), std::vector<std::string>{CoreCommandLine(medium.Root())});
        EXPECT_EQ(InstalledKeyPath(COMPONENT_ACAPELA_CORE),
                  std::string(kScrivoFolder) + "\\key.dat");
        launcher.Pump(0);
        EXPECT_EQ(launcher.Signals(), 1);
    }
};

TEST_F(RunInstallFromMedium, TheCoreSetupGetsItsCommandLineInstallsAndSignals) {
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;
    ASSERT_NE(launcher.Handle(), nullptr);

    EXPECT_TRUE(RunChild(medium, "StartsTheCore"));

    ExpectCoreInstalledFromMedium(medium, launcher);
}

// The setup's own window, as it comes up for the person at the screen: shown normally, so that
// an interactive setup's dialogs are seen.
TEST_F(RunInstallFromMedium, TheCoreSetupIsStartedWithItsWindowShownNormally) {
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "StartsTheCore"));
    EXPECT_TRUE(launcher.WaitForSignals(1, kInstallPatience));

    std::ifstream windows(medium.Root() + "windows.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(windows, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"acapelacoresetup.exe show normal"});
}

TEST_F(RunInstallFromMedium, TheOldBabelEngineIsRemovedBeforeTheFirstCoreInstallation) {
    const OldBabelEngine babel(kBabelVersion);
    ASSERT_TRUE(babel.IsInstalled());
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "RemovesBabelThenStartsTheCore"));

    EXPECT_FALSE(harness::IsProductInstalled(BABEL_PRODUCT_CODE));
    ExpectCoreInstalledFromMedium(medium, launcher);
}

TEST_F(RunInstallFromMedium, TheOldBabelEngineIsNotProbedWhenTheCoreIsInstalled) {
    const OldBabelEngine babel(kBabelVersion);
    ASSERT_TRUE(babel.IsInstalled());
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "UpgradesTheCore"));

    EXPECT_TRUE(harness::IsProductInstalled(BABEL_PRODUCT_CODE));
    ExpectCoreInstalledFromMedium(medium, launcher);
}

// A version text with a single dot makes the engine count as not installed.
TEST_F(RunInstallFromMedium, AnOldBabelEngineWithoutAFullVersionIsLeftAlone) {
    const OldBabelEngine babel("7.2");
    ASSERT_TRUE(babel.IsInstalled());
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "StartsTheCore"));

    EXPECT_TRUE(harness::IsProductInstalled(BABEL_PRODUCT_CODE));
    ExpectCoreInstalledFromMedium(medium, launcher);
}

// The highest row the launcher starts, a German voice, on a medium that carries it: chosen by
// the install rules, started with its command line, installed into the main product's folder,
// and its signal sent. No distribution built today carries a row this high, so no whole run of
// the launcher reaches it.
TEST_F(RunInstallFromMedium, TheHighestStartableVoiceIsChosenStartedAndInstalled) {
    harness::Medium medium("addvoices");
    medium.Carry(HIGHEST_LAUNCHABLE_COMPONENT);
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "StartsTheHighestStartableVoice"));

    EXPECT_TRUE(launcher.WaitForSignals(1, kInstallPatience));
    EXPECT_EQ(medium.SetupLog(),
              std::vector<std::string>{BorrowingCommandLine(medium.Root(), kHighestVoiceSetup)});
    EXPECT_EQ(InstalledKeyPath(HIGHEST_LAUNCHABLE_COMPONENT),
              std::string(kScrivoFolder) + "\\Level1\\Level2\\key.dat");
}

TEST_F(RunInstallFromMedium, ASetupThatIsNotAProgramStartsNothingAndAnswers0) {
    harness::Medium medium("addvoices");
    medium.Kind(COMPONENT_ACAPELA_CORE, harness::SetupKind::NotAProgram);
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    EXPECT_TRUE(RunChild(medium, "CannotStartTheCore"));

    launcher.Pump(0);
    EXPECT_EQ(launcher.Signals(), 0);
    EXPECT_TRUE(medium.SetupLog().empty());
}

// The fixture's own behaviour when its package is missing: it records its command line, fails
// and sends no signal, like a component installation that never reaches its end.
TEST(ComponentSetupFixture, WithoutItsPackageItNeverSignals) {
    harness::Medium medium("addvoices");
    medium.Kind(COMPONENT_ACAPELA_CORE, harness::SetupKind::WithoutPackage);
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;
    const std::string commandLine = CoreCommandLine(medium.Root());

    harness::ChildProcess setup = harness::ChildProcess::Start(commandLine);
    // The Installer's error: the package file is missing.
    const long exitCode = setup.Wait(kInstallPatience);
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(exitCode, -1);

    launcher.Pump(0);
    EXPECT_EQ(launcher.Signals(), 0);
    EXPECT_EQ(medium.SetupLog(), std::vector<std::string>{commandLine});
}

// The fixture resolves the /V argument's backslash escapes: the Installer gets the folder itself,
// trailing backslash and spaces included.
TEST(ComponentSetupFixture, InstallsIntoTheFolderOfItsVArgument) {
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;
    const std::string commandLine =
        "\"" + medium.SetupPath(39) + R"(" /s /V"INSTALLDIR=\"C:\\My Apps\\\" ALLUSERS=1 /qb")";

    harness::ChildProcess setup = harness::ChildProcess::Start(commandLine);
    EXPECT_EQ(setup.Wait(kInstallPatience), 0);

    EXPECT_TRUE(launcher.WaitForSignals(1));
    // The voice's key file lies two folders below its install folder (harness::PackageSpec).
    EXPECT_EQ(InstalledKeyPath(39), "C:\\My Apps\\Level1\\Level2\\key.dat");
    harness::RemoveProduct(kCatalog[39].pszProductCode);
}

// Without a /V argument the package installs with its own defaults, and still signals.
TEST(ComponentSetupFixture, WithoutAVArgumentInstallsWithDefaults) {
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;

    harness::ChildProcess setup =
        harness::ChildProcess::Start("\"" + medium.SetupPath(COMPONENT_LOCALE_FR_EU) + "\"");
    EXPECT_EQ(setup.Wait(kInstallPatience), 0);

    EXPECT_TRUE(launcher.WaitForSignals(1));
    const char* product = kCatalog[COMPONENT_LOCALE_FR_EU].pszProductCode;
    EXPECT_TRUE(harness::IsProductInstalled(product));
    harness::RemoveProduct(product);
}

// Like the Installer service, a setup that installs keeps every other installation out until its
// own, pkgping's run included, has finished: a second one started meanwhile fails with 1618 and
// installs nothing.
TEST(ComponentSetupFixture, ASecondInstallationWhileTheFirstRunsFailsWith1618) {
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    harness::SignalWindow launcher;
    const char* core = kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode;
    const char* locale = kCatalog[COMPONENT_LOCALE_FR_EU].pszProductCode;
    const std::string coreSetup = medium.SetupPath(COMPONENT_ACAPELA_CORE);
    const std::string holdSignal = coreSetup.substr(0, coreSetup.rfind('.')) + ".holdsignal";
    std::ofstream(holdSignal).close();
    harness::ChildProcess first = harness::ChildProcess::Start("\"" + coreSetup + "\"");
    const DWORD start = GetTickCount();
    while (!harness::IsProductInstalled(core) && GetTickCount() - start < kInstallPatience)
        Sleep(50);
    ASSERT_TRUE(harness::IsProductInstalled(core));

    harness::ChildProcess second =
        harness::ChildProcess::Start("\"" + medium.SetupPath(COMPONENT_LOCALE_FR_EU) + "\"");
    EXPECT_EQ(second.Wait(kInstallPatience), static_cast<long>(ERROR_INSTALL_ALREADY_RUNNING));
    DeleteFileA(holdSignal.c_str());
    EXPECT_EQ(first.Wait(kInstallPatience), 0);

    EXPECT_TRUE(launcher.WaitForSignals(1));
    launcher.Pump(0);
    EXPECT_EQ(launcher.Signals(), 1);
    EXPECT_FALSE(harness::IsProductInstalled(locale));
    std::vector<std::string> events;
    for (const harness::Medium::SetupEvent& e : medium.Timeline())
        events.push_back(e.event + (e.setup == coreSetup ? " core" : " locale"));
    EXPECT_EQ(events,
              (std::vector<std::string>{"start core", "busy core", "start locale", "refused locale",
                                        "end locale", "signal core", "idle core", "end core"}));
    harness::RemoveProduct(core);
}

// The children: RunInstall from a program that lies at the medium's root.
class RunInstallChild : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GetModuleFolder(m_root));
        FoundProduct& scrivo = m_state.m_found.rows[COMPONENT_SCRIVO];
        scrivo.bInstalled = 1;
        scrivo.strInstallDir = kScrivoFolder;
        ClearTrace();
    }
    // The row's start as the run carries it out: its command line, and before the core's first
    // installation the old Babel engine's removal.
    bool Start(int row) {
        CString commandLine;
        EXPECT_TRUE(BuildSetupCommandLine(m_state, row, m_root, SetupUi::Interactive, commandLine));
        const bool firstCore =
            row == COMPONENT_ACAPELA_CORE && !m_state.m_found.rows[row].bInstalled;
        return RunInstall(ThisMachine().Parts(), commandLine, firstCore, m_user, m_strRunFileStem,
                          m_startTick, m_process);
    }
    std::string CommandLineTrace() const {
        return "Command line: " + CoreCommandLine(m_root.c_str()) + "\n";
    }
    CSetupState m_state{kAddVoicesDistribution};
    // Where the run's files go; none unless a test says.
    CString m_strRunFileStem;
    StandInUser m_user;
    std::uint32_t m_startTick = 0;
    unsigned m_process = 0;
    CString m_root;
};

TEST_F(RunInstallChild, DISABLED_StartsTheCore) {
    EXPECT_TRUE(Start(COMPONENT_ACAPELA_CORE));
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{CommandLineTrace()});
}

TEST_F(RunInstallChild, DISABLED_RemovesBabelThenStartsTheCore) {
    const std::string stem = std::string(m_root.c_str()) + "ScrivoSetup_20261218_093012_42";
    m_strRunFileStem = stem.c_str();
    EXPECT_TRUE(Start(COMPONENT_ACAPELA_CORE));
    EXPECT_EQ(TracedTexts(),
              (std::vector<std::string>{
                  "Old Babel is installed -- uninstalling\n",
                  std::string("Report> removing the old Babel engine, product ") +
                      BABEL_PRODUCT_CODE + "\n",
                  "Report> the Installer's log of the removal of the old Babel engine: " + stem +
                      "_babel_removal.log\n",
                  "Uninstall\n", "Finished Uninstall\n",
                  "Report> removal of the old Babel engine answered 0\n", "bUninstallSuccess = 1\n",
                  CommandLineTrace()}));
    EXPECT_NE(GetFileAttributesA((stem + "_babel_removal.log").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RunInstallChild, DISABLED_UpgradesTheCore) {
    FoundProduct& core = m_state.m_found.rows[COMPONENT_ACAPELA_CORE];
    core.bInstalled = 1;
    core.strInstallDir = kScrivoFolder;
    EXPECT_TRUE(Start(COMPONENT_ACAPELA_CORE));
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{CommandLineTrace()});
}

// The run carries the voice and selects it, as every distribution selects the single voices.
TEST_F(RunInstallChild, DISABLED_StartsTheHighestStartableVoice) {
    m_state.m_medium.distribution.bAvailable[HIGHEST_LAUNCHABLE_COMPONENT] = 1;
    ASSERT_TRUE(m_state.m_chosen.bSelected[HIGHEST_LAUNCHABLE_COMPONENT]);
    EXPECT_TRUE(ShouldInstall(m_state, HIGHEST_LAUNCHABLE_COMPONENT));
    EXPECT_TRUE(CanStartSetup(m_state.m_medium, m_state.m_decided.m_nLanguage,
                              HIGHEST_LAUNCHABLE_COMPONENT));
    EXPECT_TRUE(SetupProgramExists(ThisMachine().files, m_state.m_decided.m_nLanguage,
                                   HIGHEST_LAUNCHABLE_COMPONENT, m_root));
    ClearTrace();
    EXPECT_TRUE(Start(HIGHEST_LAUNCHABLE_COMPONENT));
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{
                                 "Command line: " +
                                 BorrowingCommandLine(m_root.c_str(), kHighestVoiceSetup) + "\n"});
}

TEST_F(RunInstallChild, DISABLED_CannotStartTheCore) {
    EXPECT_FALSE(Start(COMPONENT_ACAPELA_CORE));
    EXPECT_EQ(TracedTexts(),
              (std::vector<std::string>{CommandLineTrace(),
                                        "CMainFrame::RunInstall> CreateProcess failed, error "
                                        "193\n"}));
}

} // namespace
