// A run driven without a window: the driver and the sequencing of CRun, with a scripted user in
// place of the person at the screen and a host that only waits. What the run asks, in which
// order, what it starts on a real medium, and how it ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "framework/Handle.h"
#include "launcher/Run.h"
#include "launcher/tests/ScriptedRun.h"
#include "runner/UpgradeMarker.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/support/TraceRecorder.h"
#include "ui/WindowUser.h"
#include "ui/resource.h"

namespace {

using harness::Medium;

const char kScrivoFolder[] = "C:\\Program Files\\Scrivo Run";

bool HasLine(const std::string& line) {
    for (const std::string& text : TracedTexts()) {
        if (text == line)
            return true;
    }
    return false;
}

// An add-voices medium and a machine with the French main product, its marker file saying so.
class AddVoicesRun : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_medium.Build());
        ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", kScrivoFolder));
        std::ofstream(std::string(kScrivoFolder) + "\\SCLang.txt") << "French";
        RunOptions options;
        options.strLauncherFolder = m_medium.Root().c_str();
        m_run = std::make_unique<CRun>(m_medium.TheDistribution(), options, m_user, m_host,
                                       m_host.Machine());
        ClearTrace();
    }
    // Gone afterwards, whether or not the run left it.
    void TearDown() override { (void)DeleteUpgradeMarker(); }
    const char* ProductCode(int row) const { return kCatalog[row].pszProductCode; }

    Medium m_medium{"addvoices"};
    harness::InstalledRows m_installed;
    ScriptedUser m_user;
    PollingHost m_host;
    std::unique_ptr<CRun> m_run;
};

TEST_F(AddVoicesRun, AConfirmedRunInstallsThePackagesOneAfterAnotherAndEndsCompleted) {
    CRun& run = *m_run;
    // Nothing done yet: the search starts at the first row, no post-install action waits.
    EXPECT_EQ(run.Progress().m_nCurrentPackage, 0);
    EXPECT_EQ(run.Progress().m_bPostInstallScrivo, 0);
    EXPECT_EQ(run.Progress().m_bPostInstallTavlo, 0);
    harness::SignalWindow launcher;
    ASSERT_EQ(run.Start(), RunStep::PackageRunning);
    EXPECT_TRUE(m_host.m_bWatchdogStarted);
    EXPECT_EQ(run.Progress().m_nCurrentPackage, COMPONENT_ACAPELA_CORE + 1);
    for (int signal = 1; signal <= 3; ++signal) {
        ASSERT_TRUE(launcher.WaitForSignals(signal)) << "signal " << signal;
        const RunStep step = run.OnPackageSignal();
        EXPECT_EQ(step, signal < 3 ? RunStep::PackageRunning : RunStep::Ended);
    }
    // The next search would start after the last package started, the voice "Antoine".
    EXPECT_EQ(run.Progress().m_nCurrentPackage, 40);

    EXPECT_EQ(m_user.m_asked,
              (std::vector<std::string>{
                  "box 61309: The additional voices will now be installed.",
                  "box 61217: Les composants choisis ont \xe9t\xe9 install\xe9s correctement."}));
    EXPECT_EQ(m_user.m_waits, std::vector<std::string>(3, "Veuillez patienter..."));
    EXPECT_EQ(m_medium.SetupLog().size(), 3u);
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_TRUE(harness::IsProductInstalled(ProductCode(row))) << "row " << row;
    EXPECT_EQ(harness::InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
    EXPECT_TRUE(run.HasEnded());
    EXPECT_EQ(run.Outcome(), RunOutcome::Completed);
    EXPECT_TRUE(HasLine("Report> outcome completed\n"));
    EXPECT_TRUE(HasLine("Report> language 1: French\n"));
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        harness::RemoveProduct(ProductCode(row));
}

// While the run waits for the core's signal, its minute's line says whether the core's setup
// still runs or has ended, with its code; a setup that ends with 3010 before its signal is a
// success that asks for a restart, and the run goes on to the end.
TEST_F(AddVoicesRun, WhileItWaitsSaysWhetherTheSetupStillRunsAndRemembersARestart) {
    const std::string core = m_medium.SetupPath(COMPONENT_ACAPELA_CORE);
    const std::string sibling = core.substr(0, core.rfind('.'));
    std::ofstream(sibling + ".hold") << "";
    std::ofstream(sibling + ".exitcode") << "3010";
    std::ofstream(sibling + ".signallater") << "2000";
    CRun& run = *m_run;
    harness::SignalWindow launcher;
    ASSERT_EQ(run.Start(), RunStep::PackageRunning);

    run.ReportWaiting();
    const std::vector<std::string> running = TracedTexts();
    ASSERT_FALSE(running.empty());
    const std::string waiting = "Report> waiting for the signal of row 3 (Acapela Core Files) for ";
    EXPECT_EQ(running.back().rfind(waiting, 0), 0u) << running.back();
    EXPECT_NE(running.back().find(" s: its setup still runs\n"), std::string::npos)
        << running.back();

    DeleteFileA((sibling + ".hold").c_str());
    const DWORD start = GetTickCount();
    while (!HasLine("Report> setup of row 3 (Acapela Core Files) ended with 3010\n") &&
           GetTickCount() - start < harness::kPatience) {
        EXPECT_EQ(run.CheckRunningSetup(), RunStep::PackageRunning);
        Sleep(50);
    }
    ASSERT_EQ(launcher.Signals(), 0);
    run.ReportWaiting();
    EXPECT_EQ(TracedTexts().back().rfind(waiting, 0), 0u) << TracedTexts().back();
    EXPECT_NE(TracedTexts().back().find(" s: its setup ended with 3010\n"), std::string::npos)
        << TracedTexts().back();

    for (int signal = 1; signal <= 3; ++signal) {
        ASSERT_TRUE(launcher.WaitForSignals(signal)) << "signal " << signal;
        EXPECT_EQ(run.OnPackageSignal(), signal < 3 ? RunStep::PackageRunning : RunStep::Ended);
    }
    EXPECT_EQ(run.Outcome(), RunOutcome::Completed);
    EXPECT_EQ(run.ExitCode(), EXIT_RESTART_REQUIRED);
    EXPECT_TRUE(HasLine("Report> outcome completed: a restart is required, asked for by row 3 "
                        "(Acapela Core Files)\n"));
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39}) {
        EXPECT_TRUE(harness::IsProductInstalled(ProductCode(row))) << "row " << row;
        harness::RemoveProduct(ProductCode(row));
    }
}

TEST_F(AddVoicesRun, ACancelledConfirmationStartsNothing) {
    m_user.m_answerBox = [](const BoxRequest&) { return IDCANCEL; };
    EXPECT_EQ(m_run->Start(), RunStep::Ended);

    ASSERT_EQ(m_user.m_asked.size(), 1u);
    EXPECT_EQ(m_user.m_asked[0].rfind("box 61309: ", 0), 0u);
    EXPECT_EQ(m_run->Outcome(), RunOutcome::Cancelled);
    EXPECT_TRUE(HasLine("Report> box 61309 answered: Cancel\n"));
    EXPECT_TRUE(HasLine("Report> outcome cancelled: box 61309\n"));
    EXPECT_TRUE(m_medium.SetupLog().empty());
}

// A later launcher's close while the confirmation waits: the box ends as cancelled, nothing is
// started, and the run leaves its outcome to whoever closed it.
TEST_F(AddVoicesRun, ACloseWhileTheConfirmationWaitsEndsTheRunWithoutAnOutcomeOfItsOwn) {
    m_user.m_answerBox = [this](const BoxRequest&) {
        m_user.m_bCloseRequested = true;
        return IDCANCEL;
    };
    EXPECT_EQ(m_run->Start(), RunStep::Ended);

    EXPECT_FALSE(m_run->HasEnded());
    EXPECT_TRUE(HasLine("Report> box 61309 answered: closed\n"));
    EXPECT_TRUE(m_medium.SetupLog().empty());
    EXPECT_FALSE(harness::KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Scrivo\\UpgradeInstall"));
    m_run->EndByClose(RunOutcome::ClosedFromOutside,
                      "by the launcher of process 42, started later");
    EXPECT_FALSE(HasLine("Report> outcome closed: by the launcher of process 42, started later\n"));
    m_run->ReportOutcome();
    m_run->ReportOutcome();
    EXPECT_EQ(std::count(TracedTexts().begin(), TracedTexts().end(),
                         "Report> outcome closed: by the launcher of process 42, started later\n"),
              1);
}

// A later launcher's close during the survey: the survey stops between two rows, nothing of it
// is reported, nothing is asked or started, and the run leaves its outcome to the close.
TEST_F(AddVoicesRun, ACloseDuringTheSurveyStopsItBetweenTwoRowsBeforeAnyBox) {
    m_user.m_nCloseAtCheck = 10;
    EXPECT_EQ(m_run->Start(), RunStep::Ended);

    EXPECT_TRUE(m_user.m_asked.empty());
    EXPECT_TRUE(
        HasLine("SurveyInstallations> the run is to end: the survey stopped before row 10\n"));
    int surveyed = 0;
    for (const std::string& text : TracedTexts()) {
        surveyed += text.rfind("Product:", 0) == 0 ? 1 : 0;
        EXPECT_NE(text.rfind("Report> found ", 0), 0u) << text;
        EXPECT_NE(text.rfind("Report> language ", 0), 0u) << text;
    }
    EXPECT_EQ(surveyed, 10);
    EXPECT_FALSE(m_run->HasEnded());
    m_run->EndByClose(RunOutcome::ClosedFromOutside,
                      "by the launcher of process 42, started later");
    m_run->ReportOutcome();
    EXPECT_TRUE(HasLine("Report> machine not surveyed: the run ended before its survey\n"));
    EXPECT_TRUE(HasLine("Report> outcome closed: by the launcher of process 42, started later\n"));
    EXPECT_TRUE(m_medium.SetupLog().empty());
}

// The first outcome stands: a run that was refused keeps that outcome when it is closed.
TEST_F(AddVoicesRun, OnlyTheFirstOutcomeIsRecorded) {
    m_user.m_answerBox = [](const BoxRequest&) { return IDCANCEL; };
    m_run->Start();
    m_run->EndByClose(RunOutcome::ClosedByWatchdog);
    m_run->ReportOutcome();
    EXPECT_EQ(m_run->Outcome(), RunOutcome::Cancelled);
    EXPECT_FALSE(HasLine("Report> outcome watchdog\n"));
}

// Without the main product an add-voices medium refuses at once.
TEST(AddVoicesRunWithoutTheMainProduct, IsRefusedWithItsMessage) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    RunOptions options;
    options.strLauncherFolder = medium.Root().c_str();
    ScriptedUser user;
    PollingHost host;
    CRun run(medium.TheDistribution(), options, user, host, host.Machine());
    ClearTrace();

    EXPECT_EQ(run.Start(), RunStep::Ended);
    ASSERT_EQ(user.m_asked.size(), 1u);
    EXPECT_EQ(
        user.m_asked[0].rfind("box 61313: Scrivo must be installed before adding new voices.", 0),
        0u)
        << user.m_asked[0];
    EXPECT_EQ(run.Outcome(), RunOutcome::Refused);
    EXPECT_TRUE(HasLine("Report> outcome refused: message 61313\n"));
    EXPECT_TRUE(medium.SetupLog().empty());
}

// A normal medium asks for the products first; a cancel there ends the run before any box.
TEST(NormalRun, ACancelAtTheProductChoiceEndsTheRunThere) {
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    RunOptions options;
    options.strLauncherFolder = medium.Root().c_str();
    options.bVistaOrLater = true;
    ScriptedUser user;
    PollingHost host;
    bool addOnOffered = false;
    user.m_chooseProducts = [&](ProductChoice& choice) {
        addOnOffered = choice.bEnableScrivoAndVocora;
        return false;
    };
    CRun run(medium.TheDistribution(), options, user, host, host.Machine());
    ClearTrace();

    EXPECT_EQ(run.Start(), RunStep::Ended);
    EXPECT_EQ(user.m_asked, std::vector<std::string>{"products"});
    EXPECT_TRUE(addOnOffered);
    EXPECT_FALSE(host.m_bWatchdogStarted);
    EXPECT_EQ(run.Outcome(), RunOutcome::Cancelled);
    EXPECT_TRUE(HasLine("Report> outcome cancelled: the product choice\n"));
}

// A medium whose setup program is gone: its box, then the run ends as incomplete.
TEST(IncompleteMedium, ReportsTheMissingSetupAndEnds) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    ASSERT_TRUE(DeleteFileA(medium.SetupPath(COMPONENT_ACAPELA_CORE).c_str()));
    RunOptions options;
    options.strLauncherFolder = medium.Root().c_str();
    ScriptedUser user;
    PollingHost host;
    CRun run(medium.TheDistribution(), options, user, host, host.Machine());
    ClearTrace();

    EXPECT_EQ(run.Start(), RunStep::Ended);
    EXPECT_EQ(user.m_asked,
              std::vector<std::string>{"box 0: Internal error: Acapela Core Files missing"});
    EXPECT_EQ(run.Outcome(), RunOutcome::MediumIncomplete);
    // The outcome says which file was looked for.
    EXPECT_TRUE(HasLine("Report> outcome medium-incomplete: row 3 (Acapela Core Files): " +
                        medium.SetupPath(COMPONENT_ACAPELA_CORE) + " is missing\n"));
}

// Another installation that holds the Installer for longer than the run's patience: the run
// waits with the wait window, then ends before its survey and asks nothing.
TEST(BusyInstaller, OutlastingThePatienceEndsTheRunBeforeAnything) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const UniqueHandle installation(CreateMutexA(nullptr, TRUE, "Global\\_MSIExecute"));
    ASSERT_TRUE(installation);
    RunOptions options;
    options.strLauncherFolder = medium.Root().c_str();
    options.dwInstallerBusyPatienceMs = 300;
    ScriptedUser user;
    PollingHost host;
    CRun run(medium.TheDistribution(), options, user, host, host.Machine());
    ClearTrace();

    EXPECT_EQ(run.Start(), RunStep::Ended);
    EXPECT_EQ(run.Outcome(), RunOutcome::InstallerBusy);
    EXPECT_TRUE(user.m_asked.empty());
    EXPECT_EQ(user.m_waits, std::vector<std::string>{"Please wait..."});
    EXPECT_TRUE(HasLine("CRun::WaitWhileInstallerBusy() another installation is in progress, "
                        "waiting\n"));
    EXPECT_TRUE(HasLine("Report> waiting for the Installer before the survey: another "
                        "installation is in progress\n"));
    // The wait lasted the patience at least.
    const std::string waited = "Report> waited ";
    const std::string how = " s for the Installer before the survey: it was still busy, the run "
                            "gave up\n";
    double seconds = 0;
    for (const std::string& t : TracedTexts()) {
        if (t.rfind(waited, 0) == 0 && t.size() > how.size() &&
            t.compare(t.size() - how.size(), how.size(), how) == 0)
            seconds = std::strtod(t.c_str() + waited.size(), nullptr);
    }
    EXPECT_GE(seconds, 0.3);
    EXPECT_TRUE(HasLine("Report> machine not surveyed: the run ended before its survey\n"));
    EXPECT_TRUE(HasLine("Report> outcome installer-busy: another installation held the Installer "
                        "for more than 0 s, before the survey\n"));
    ReleaseMutex(installation.get());
}

// A message box of this process, as a thread of it sees it (an icon's handle means nothing in
// another process): its text and its icon; then OK is pressed.
struct SeenBox {
    std::string text;
    HICON icon = nullptr;
};

DWORD WINAPI LookAtBoxAndPressOk(void* context) {
    SeenBox& seen = *static_cast<SeenBox*>(context);
    const HWND box = harness::WaitForDialog("Scrivo Setup", GetCurrentProcessId());
    if (!box)
        return 1;
    seen.text = harness::Utf8(harness::ReadDialog(box).Text());
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = "";
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Static") == 0 && IsWindowVisible(child) &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            seen.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    harness::PressButton(box, IDOK);
    return 0;
}

// The box that refuses a command line, as the person at the screen sees it: the launcher's own
// message box, with the system's error icon.
TEST(RefusedCommandLine, ShowsItsBoxWithTheErrorIcon) {
    RunOptions options;
    options.switches = ParseSetupSwitches("/norestart /bogus");
    CWindowUser user;
    PollingHost host;
    CRun run(kAddVoicesDistribution, options, user, host, host.Machine());
    SeenBox seen;
    const UniqueHandle looker(CreateThread(nullptr, 0, LookAtBoxAndPressOk, &seen, 0, nullptr));
    ASSERT_TRUE(looker);

    EXPECT_EQ(run.Start(), RunStep::Ended);
    WaitForSingleObject(looker.get(), INFINITE);
    EXPECT_EQ(seen.text, "The command line was not understood: unknown switch \"/bogus\".");
    ASSERT_NE(seen.icon, nullptr);
    EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_ERROR));
    EXPECT_EQ(run.Outcome(), RunOutcome::BadCommandLine);
}

} // namespace
