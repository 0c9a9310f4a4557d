// Runs with nobody at the screen and runs told their choices by the command line, driven without
// a window: what they take for each question, what they report, how long they wait for the main
// product, how a failing setup ends them, what they refuse before anything is changed, and their
// exit codes.
#include <gtest/gtest.h>

#include <windows.h>

#include <msi.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "launcher/Run.h"
#include "launcher/tests/ScriptedRun.h"
#include "runner/UpgradeMarker.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/support/TraceRecorder.h"
#include "ui/QuietUser.h"

namespace {

using harness::Medium;

const char kScrivoFolder[] = "C:\\Program Files\\Scrivo Quiet";

bool Traced(const std::string& line) {
    for (const std::string& text : TracedTexts()) {
        if (text == line)
            return true;
    }
    return false;
}

bool TracedStartingWith(const std::string& start) {
    for (const std::string& text : TracedTexts()) {
        if (text.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

// The main product's toolbar window, made and destroyed by a thread of its own, which closes it
// after `openMs` (never, for 0).
class Toolbar {
  public:
    explicit Toolbar(DWORD openMs) {
        m_thread = std::thread([this, openMs] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = MAIN_PRODUCT_TOOLBAR_CLASS;
            RegisterClassA(&wc);
            HWND toolbar = CreateWindowExA(0, MAIN_PRODUCT_TOOLBAR_CLASS, "Scrivo", WS_OVERLAPPED,
                                           0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
            m_open = true;
            const DWORD start = GetTickCount();
            while (!m_stop && (openMs == 0 || GetTickCount() - start < openMs))
                Sleep(20);
            DestroyWindow(toolbar);
        });
        while (!m_open)
            Sleep(10);
    }
    ~Toolbar() {
        m_stop = true;
        m_thread.join();
    }

  private:
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

RunOptions OptionsFor(const Medium& medium, const char* commandLine) {
    RunOptions options;
    options.strLauncherFolder = medium.Root().c_str();
    options.switches = ParseSetupSwitches(commandLine);
    options.bVistaOrLater = true;
    return options;
}

// An add-voices medium and a machine with the French main product, run with /quiet.
class QuietAddVoicesRun : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", kScrivoFolder));
        std::ofstream(std::string(kScrivoFolder) + "\\SCLang.txt") << "French";
        ClearTrace();
    }
    void TearDown() override {
        // Gone afterwards, whether or not the run left it.
        (void)DeleteUpgradeMarker();
        for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
            harness::RemoveProduct(ProductCode(row));
    }
    CRun& Start(const char* commandLine, DWORD installerBusyPatienceMs = 10000) {
        EXPECT_TRUE(m_medium.Build());
        RunOptions options = OptionsFor(m_medium, commandLine);
        options.dwInstallerBusyPatienceMs = installerBusyPatienceMs;
        m_run = std::make_unique<CRun>(m_medium.TheDistribution(), options, m_user, m_host,
                                       m_host.Machine());
        return *m_run;
    }
    const char* ProductCode(int row) const { return kCatalog[row].pszProductCode; }

    Medium m_medium{"addvoices"};
    harness::InstalledRows m_installed;
    CQuietUser m_user;
    PollingHost m_host;
    std::unique_ptr<CRun> m_run;
};

TEST_F(QuietAddVoicesRun, TakesEachDefaultShowsNothingAndInstallsThePackages) {
    CRun& run = Start("/quiet");
    harness::SignalWindow launcher;
    ASSERT_EQ(run.Start(), RunStep::PackageRunning);
    for (int signal = 1; signal <= 3; ++signal) {
        ASSERT_TRUE(launcher.WaitForSignals(signal)) << "signal " << signal;
        EXPECT_EQ(run.OnPackageSignal(), signal < 3 ? RunStep::PackageRunning : RunStep::Ended);
    }

    EXPECT_EQ(m_medium.SetupLog().size(), 3u);
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_TRUE(harness::IsProductInstalled(ProductCode(row))) << "row " << row;
    EXPECT_EQ(run.Outcome(), RunOutcome::Completed);
    EXPECT_EQ(run.ExitCode(), 0u);
    // The boxes' texts are reported, as not shown.
    EXPECT_TRUE(Traced("Report> box 61309 not shown (quiet): The additional voices will now be "
                       "installed.\n"));
    EXPECT_TRUE(Traced("Report> box 61309 answered: OK\n"));
    EXPECT_TRUE(TracedStartingWith("Report> box 61217 not shown (quiet): Les composants"));
    EXPECT_FALSE(TracedStartingWith("Report> box 61309 shown"));
}

TEST_F(QuietAddVoicesRun, WaitsForTheMainProductToBeClosedAndGoesOn) {
    CRun& run = Start("/quiet /waitforscrivo 60");
    harness::SignalWindow launcher;
    {
        Toolbar toolbar(1500);
        ASSERT_EQ(run.Start(), RunStep::PackageRunning);
    }
    EXPECT_TRUE(Traced("Report> box 61314 not shown (quiet): Please exit Scrivo and press OK.\n"));
    EXPECT_FALSE(run.HasEnded());
    // The core's setup was started; it ends before its product is removed again.
    EXPECT_TRUE(launcher.WaitForSignals(1));
    EXPECT_EQ(m_medium.SetupLog().size(), 1u);
}

TEST_F(QuietAddVoicesRun, EndsWithItsOwnOutcomeWhenTheMainProductStaysOpenPastTheWait) {
    CRun& run = Start("/quiet /waitforscrivo 1");
    Toolbar toolbar(0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(run.Start(), RunStep::Ended);

    EXPECT_GE(GetTickCount() - start, 1000u);
    EXPECT_EQ(run.Outcome(), RunOutcome::MainProductOpen);
    EXPECT_EQ(run.ExitCode(), EXIT_MAIN_PRODUCT_OPEN);
    EXPECT_TRUE(Traced("Report> outcome main-product-open: Scrivo was still running after 1 s\n"));
    EXPECT_TRUE(m_medium.SetupLog().empty());
}

// Nobody would ever close a launcher whose package's setup failed: the run ends with the setup's
// own exit code.
TEST_F(QuietAddVoicesRun, EndsWithTheCodeOfASetupThatFailedWithoutItsSignal) {
    m_medium.Kind(COMPONENT_ACAPELA_CORE, harness::SetupKind::WithoutPackage);
    CRun& run = Start("/quiet");
    ASSERT_EQ(run.Start(), RunStep::PackageRunning);
    const DWORD start = GetTickCount();
    while (run.CheckRunningSetup() == RunStep::PackageRunning &&
           GetTickCount() - start < harness::kPatience)
        Sleep(50);

    ASSERT_TRUE(run.HasEnded());
    EXPECT_EQ(run.Outcome(), RunOutcome::PackageFailed);
    // The stand-in setup ends with the Installer's answer to a package that is not there.
    HWND owner = nullptr;
    MsiSetInternalUI(INSTALLUILEVEL_NONE, &owner);
    const UINT missing = MsiInstallProductA((m_medium.Root() + "nothing-here.msi").c_str(), "");
    ASSERT_NE(missing, 0u);
    EXPECT_EQ(run.ExitCode(), missing);
    EXPECT_TRUE(TracedStartingWith("Report> outcome package-failed: row 3 (Acapela Core Files): "
                                   "its setup ended with " +
                                   std::to_string(missing) + " "));
    EXPECT_EQ(m_medium.SetupLog().size(), 1u);
}

// Another installation that outlasts the run's patience: the exit code says so, as the
// Installer's own does.
TEST_F(QuietAddVoicesRun, EndsWith1618WhenAnotherInstallationHoldsTheInstaller) {
    const UniqueHandle installation(CreateMutexA(nullptr, TRUE, "Global\\_MSIExecute"));
    ASSERT_TRUE(installation);
    CRun& run = Start("/quiet", 300);
    EXPECT_EQ(run.Start(), RunStep::Ended);
    ReleaseMutex(installation.get());

    EXPECT_EQ(run.Outcome(), RunOutcome::InstallerBusy);
    EXPECT_EQ(run.ExitCode(), static_cast<unsigned long>(ERROR_INSTALL_ALREADY_RUNNING));
    EXPECT_TRUE(m_medium.SetupLog().empty());
}

// The command line is refused before the run looks at the machine: an add-voices medium asks no
// product or voice.
TEST_F(QuietAddVoicesRun, RefusesChoicesThatTheMediumDoesNotAsk) {
    CRun& run = Start("/quiet /voices antoine");
    EXPECT_EQ(run.Start(), RunStep::Ended);

    EXPECT_EQ(run.Outcome(), RunOutcome::ChoiceNotOffered);
    EXPECT_EQ(run.ExitCode(), EXIT_CHOICE_NOT_OFFERED);
    EXPECT_TRUE(Traced("Report> box 0 not shown (quiet): The command line names products or "
                       "voices, which this medium does not ask for.\n"));
    EXPECT_FALSE(TracedStartingWith("Report> found row"));
    EXPECT_TRUE(m_medium.SetupLog().empty());
}

// A normal medium (the French suite) on a machine without the main product.
class NormalRunWithChoices : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_medium.Build());
        ClearTrace();
    }
    void TearDown() override {
        for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row)
            harness::RemoveProduct(kCatalog[row].pszProductCode);
    }
    std::vector<int> Selected(const CRun& run) const {
        std::vector<int> rows;
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (run.State().m_chosen.bSelected[row])
                rows.push_back(row);
        }
        return rows;
    }

    const CSetupState m_catalog{kNormalDistribution};
    Medium m_medium{"normal"};
    PollingHost m_host;
};

// The command line's products and voices stand for the dialogs' answers: the run selects and
// starts what it does when the person at the screen gives the same answers, and shows neither
// dialog.
TEST_F(NormalRunWithChoices, AnswerTheDialogsAsThePersonAtTheScreenWould) {
    harness::SignalWindow launcher;
    ScriptedUser person;
    person.m_chooseProducts = [](ProductChoice& choice) {
        choice.bInstallScrivo = choice.bInstallVocora = true;
        return true;
    };
    person.m_chooseVoices = [](VoiceChoice& choice) {
        for (int i = 0; i < choice.pVoiceList->GetSize(); ++i)
            choice.pVoiceList->GetAt(i)->bChecked = 0;
        return true;
    };
    CRun asked(m_medium.TheDistribution(), OptionsFor(m_medium, ""), person, m_host,
               m_host.Machine());
    ASSERT_EQ(asked.Start(), RunStep::PackageRunning);
    ASSERT_TRUE(launcher.WaitForSignals(1));
    harness::RemoveProduct(kCatalog[COMPONENT_SCRIVO].pszProductCode);
    ClearTrace();

    ScriptedUser told;
    CRun given(m_medium.TheDistribution(),
               OptionsFor(m_medium, "/products scrivo,vocora /voices none"), told, m_host,
               m_host.Machine());
    ASSERT_EQ(given.Start(), RunStep::PackageRunning);
    ASSERT_TRUE(launcher.WaitForSignals(2));

    EXPECT_EQ(person.m_asked, (std::vector<std::string>{"products", "voices"}));
    EXPECT_TRUE(told.m_asked.empty());
    EXPECT_EQ(Selected(given), Selected(asked));
    const std::vector<std::string> setups = m_medium.SetupLog();
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[1], setups[0]);
    EXPECT_TRUE(Traced("Report> dialog product choice not shown, answered by the command line: "
                       "scrivo,vocora\n"));
    EXPECT_TRUE(Traced("Report> dialog voice checklist not shown, answered by the command line: "
                       "none\n"));
}

// What the dialogs would not offer, and what the command line does not say clearly, ends the run
// with its box and outcome before anything is started.
struct RefusalCase {
    const char* commandLine;
    RunOutcome outcome;
    const char* box;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.commandLine;
}

class NormalRunRefusals : public NormalRunWithChoices,
                          public testing::WithParamInterface<RefusalCase> {};

TEST_P(NormalRunRefusals, EndTheRunBeforeAnythingIsStarted) {
    ScriptedUser person;
    CRun run(m_medium.TheDistribution(), OptionsFor(m_medium, GetParam().commandLine), person,
             m_host, m_host.Machine());
    EXPECT_EQ(run.Start(), RunStep::Ended);

    EXPECT_EQ(person.m_asked, std::vector<std::string>{std::string("box 0: ") + GetParam().box});
    EXPECT_EQ(run.Outcome(), GetParam().outcome);
    EXPECT_TRUE(m_medium.SetupLog().empty());
    EXPECT_FALSE(Traced("Starting installation process\n"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, NormalRunRefusals,
    testing::Values(
        // The main product is not installed: the dialog greys "Vocora" and "Add New Voices".
        RefusalCase{"/products vocora", RunOutcome::ChoiceNotOffered,
                    "The product choice \"vocora\" is not offered on this machine."},
        RefusalCase{"/products none", RunOutcome::ChoiceNotOffered,
                    "The product choice \"none\" is not offered on this machine."},
        RefusalCase{"/products scrivo /voices claire", RunOutcome::ChoiceNotOffered,
                    "The voice \"claire\" is not on this medium."},
        RefusalCase{"/voices antoine,nobody", RunOutcome::BadCommandLine,
                    "The command line was not understood: unknown voice \"nobody\"."},
        RefusalCase{"/cleanall /products scrivo", RunOutcome::BadCommandLine,
                    "The command line was not understood: a removal (/cleanall, /clean3) takes "
                    "no /products or /voices."}));

} // namespace
