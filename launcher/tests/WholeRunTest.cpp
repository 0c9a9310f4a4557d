// Whole runs without Windows: the run (CRun) on a stand-in machine, its window a queue of the
// protocol's messages delivered as the launcher's message loop delivers them, its user a script.
// Each case checks what the user was asked, what was removed and started (the command lines),
// the upgrade marker, the outcome and the exit code.
#include "launcher/Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "common/MessageIds.h"
#include "launcher/tests/QueuedWindow.h"
#include "tests/support/StandInMachine.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Lines = std::vector<std::string>;

constexpr unsigned long kLaterLauncher = 4242;
const char kScrivoFolder[] = "C:\\Scrivo";
const char kNewScrivoFolder[] = "C:\\Program Files\\Scrivo";

// The launcher's window: the protocol's messages in its queue (the tests post the timers' messages
// themselves), and waits that handle the window's messages and let time pass, a tenth of a second
// a round.
class ScriptedWindow final : public CQueuedWindow {
  public:
    explicit ScriptedWindow(StandInClock& clock) : m_clock(clock) {}

    void SetTimer(unsigned, unsigned) override {}
    bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override {
        const std::uint32_t start = m_clock.m_now;
        while (condition()) {
            if (CloseRequested() || m_clock.m_now - start >= patienceMs)
                return false;
            Pump();
            m_clock.m_now += 100;
        }
        return true;
    }

  private:
    StandInClock& m_clock;
};

// The user: answers every box with OK unless the script says otherwise, chooses what the script
// says in the dialogs, and keeps what it was asked ("box 61309: <text>", "products", "voices").
class ScriptedUser final : public IRunUser {
  public:
    explicit ScriptedUser(ScriptedWindow& window) : m_window(window) {}

    void ShowWait(const char*) override { ++m_nWaits; }
    void HideWait() override {}
    bool IsCloseRequested() const override { return m_window.CloseRequested(); }
    bool ShowsWindows() const override { return m_bShowsWindows; }

    // Runs while box number `messageId` is shown, as its modal loop would: messages posted then
    // are delivered before the box answers.
    std::function<int(const BoxRequest&)> m_answerBox = [](const BoxRequest&) { return ANSWER_OK; };
    std::function<bool(ProductChoice&)> m_chooseProducts = [](ProductChoice& choice) {
        choice.bInstallScrivo = true;
        return true;
    };
    std::function<bool(VoiceChoice&)> m_chooseVoices = [](VoiceChoice&) { return true; };
    Lines m_asked;
    // Each box's flags (its buttons, icon and modality), as "N: 0x1041".
    Lines m_boxFlags;
    int m_nWaits = 0;
    bool m_bShowsWindows = true; // false: nobody at the screen (/quiet, /passive)

  private:
    int DoAsk(const BoxRequest& box) override {
        m_asked.push_back("box " + std::to_string(box.messageId) + ": " + box.text);
        char flags[32];
        std::snprintf(flags, sizeof flags, "%u: 0x%x", box.messageId, box.type);
        m_boxFlags.emplace_back(flags);
        // Once the boxes were ended, every box answers as cancelled at once.
        if (m_window.m_bBoxesEnded)
            return ANSWER_CANCEL;
        const int answer = m_answerBox(box);
        m_window.Pump();
        return m_window.m_bBoxesEnded ? ANSWER_CANCEL : answer;
    }
    bool DoChooseProducts(ProductChoice& choice) override {
        m_asked.emplace_back("products");
        return m_chooseProducts(choice);
    }
    bool DoChooseVoices(VoiceChoice& choice) override {
        m_asked.emplace_back("voices");
        return m_chooseVoices(choice);
    }

    ScriptedWindow& m_window;
};

// One whole run: the machine, its window and user, and the run on them.
struct Launcher {
    explicit Launcher(const Distribution& distribution) : m_distribution(distribution) {
        // Every setup program the distribution carries is on the medium.
        const MediumContents medium(distribution);
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (medium.Carries(row) && !kCatalog[row].bMultiLanguageProduct)
                machine.files.m_files[std::string("D:\\") + kCatalog[row].pszSetupPath] = "MZ";
            for (int language = 0; language < NUM_LANGUAGES; ++language) {
                if (medium.CarriesVariant(row, language))
                    machine.files
                        .m_files[std::string("D:\\") + VariantsOf(row)[language].pszSetupPath] =
                        "MZ";
            }
        }
        // The problem message names its row.
        machine.messages.m_texts[IDS_INSTALL_PROBLEM] = "Problem with %s.";
        machine.messages.m_texts[61237] = "Probl\xe8me avec %s.";
        options.strLauncherFolder = "D:\\";
        options.bVistaOrLater = true;
    }
    // The main product installed at `version` in C:\Scrivo, its marker file naming French.
    void WithFrenchScrivo(const std::string& version) {
        machine.installer.Install(COMPONENT_SCRIVO, version, kScrivoFolder);
        machine.files.m_files[std::string(kScrivoFolder) + "\\SCLang.txt"] = "French";
    }
    // Starts the run: its start message, and whatever it delivers meanwhile.
    void Start() {
        m_run = std::make_unique<CRun>(m_distribution, options, user, window, machine.Parts());
        window.Attach(*m_run);
        ClearTrace();
        window.Post(ScriptedWindow::Kind::Start);
        window.Pump();
    }
    // The running package's completion signal, posted a moment after its start.
    void Signal() {
        machine.clock.m_now += 10;
        window.Post(ScriptedWindow::Kind::Signal, machine.clock.m_now);
        window.Pump();
    }
    void Tick(unsigned id) {
        window.Post(ScriptedWindow::Kind::Timer, id);
        window.Pump();
    }
    void CloseFromLaterLauncher() {
        window.Post(ScriptedWindow::Kind::Close, kLaterLauncher);
        window.Pump();
    }
    CRun& Run() { return *m_run; }

    // The rows whose products were removed, in order.
    std::vector<int> Removed() const {
        std::vector<int> rows;
        for (const std::string& code : machine.installer.m_removals) {
            for (int row = 0; row < NUM_COMPONENTS; ++row) {
                if (code == kCatalog[row].pszProductCode) {
                    rows.push_back(row);
                    break;
                }
            }
        }
        return rows;
    }
    Lines Started() const {
        Lines lines;
        for (const StandInProcesses::Started& setup : machine.processes.m_started)
            lines.push_back(setup.commandLine);
        return lines;
    }

    StandInMachine machine;
    ScriptedWindow window{machine.clock};
    ScriptedUser user{window};
    RunOptions options;

  private:
    const Distribution& m_distribution;
    std::unique_ptr<CRun> m_run;
};

bool Traced(const std::string& line) {
    for (const std::string& text : TracedTexts()) {
        if (text == line)
            return true;
    }
    return false;
}

// A silent setup's command line into `folder`.
std::string Into(int row, const char* folder) {
    std::string doubled;
    for (const char* c = folder; *c; ++c)
        doubled += *c == '\\' ? std::string("\\\\") : std::string(1, *c);
    return std::string("\"D:\\") + kCatalog[row].pszSetupPath + "\" /s /V\"INSTALLDIR=\\\"" +
           doubled + "\\\" ALLUSERS=1 /qb\"";
}

// The add-voices medium's three setups, into the main product's folder.
Lines AddVoicesStarts() {
    return {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder),
            Into(COMPONENT_LOCALE_FR_EU, kScrivoFolder), Into(39, kScrivoFolder)};
}

struct WholeRunCase {
    const char* name;
    const char* distribution;
    std::function<void(Launcher&)> arrange;
    // Drives the run from its start on: signals, timers, closes.
    std::function<void(Launcher&)> drive;
    Lines asked;
    std::vector<int> removed;
    Lines started;
    bool bMarkerAtEnd;
    RunOutcome outcome;
    const char* detail;
    unsigned long exitCode;
    Lines traced; // among the run's trace lines
};

void PrintTo(const WholeRunCase& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(Launcher&) {}

void FrenchScrivo(Launcher& l) {
    l.WithFrenchScrivo("4.0.96");
}

// The three packages of the add-voices medium, each signalling.
void ThreeSignals(Launcher& l) {
    for (int signal = 0; signal < 3; ++signal)
        l.Signal();
}

const char kVoicesFr[] = "box 61309: <text 61310>";
const char kSuccessFr[] = "box 61217: <text 61238>";

class WholeRuns : public testing::TestWithParam<WholeRunCase> {};

TEST_P(WholeRuns, AskRemoveStartAndEndAsTheMachineAndTheUserSay) {
    const WholeRunCase& c = GetParam();
    const Distribution* distribution = FindDistribution(c.distribution);
    ASSERT_NE(distribution, nullptr);
    Launcher launcher(*distribution);
    c.arrange(launcher);
    launcher.Start();
    c.drive(launcher);

    EXPECT_EQ(launcher.user.m_asked, c.asked);
    EXPECT_EQ(launcher.Removed(), c.removed);
    EXPECT_EQ(launcher.Started(), c.started);
    EXPECT_EQ(launcher.machine.shell.m_bMarker, c.bMarkerAtEnd);
    // Every run ends with the window gone.
    EXPECT_TRUE(launcher.window.m_bClosed);
    EXPECT_EQ(launcher.Run().Phase(), RunPhase::Closed);
    EXPECT_TRUE(launcher.Run().HasEnded());
    EXPECT_EQ(launcher.Run().Outcome(), c.outcome);
    EXPECT_STREQ(launcher.Run().OutcomeDetail().c_str(), c.detail);
    EXPECT_EQ(launcher.Run().ExitCode(), c.exitCode);
    for (const std::string& line : c.traced)
        EXPECT_TRUE(Traced(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeRuns,
    testing::Values(
        // The core, the locale pack and the voice, one after another into the main product's
        // folder, each started after the one before signalled.
        WholeRunCase{"AddVoicesThroughThreePackages",
                     "addvoices",
                     FrenchScrivo,
                     ThreeSignals,
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> language 1: French\n", "Report> outcome completed\n"}},
        // The dialogs' answers: the main product alone, the North American voices beside the
        // French one. The main product's first setup shows its own user interface, and the rows
        // after it go into the folder it chose.
        WholeRunCase{"ANormalRunWithTheDialogsAnswers",
                     "normal",
                     [](Launcher& l) {
                         l.user.m_chooseVoices = [](VoiceChoice& choice) {
                             for (int i = 0; i < choice.pVoiceList->GetSize(); ++i)
                                 choice.pVoiceList->GetAt(i)->bChecked = 1;
                             return true;
                         };
                     },
                     [](Launcher& l) {
                         for (int signal = 0; signal < 6; ++signal)
                             l.Signal();
                     },
                     {"products", "voices", kSuccessFr},
                     {},
                     {"\"D:\\Scrivo\\scrivosetup.exe\"", Into(3, kNewScrivoFolder),
                      Into(COMPONENT_ACAPELA_NA, kNewScrivoFolder),
                      Into(COMPONENT_LOCALE_EN_US, kNewScrivoFolder),
                      Into(COMPONENT_LOCALE_FR_EU, kNewScrivoFolder), Into(39, kNewScrivoFolder)},
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Scrivo has been installed in: C:\\Program Files\\Scrivo\n"}},
        // The main product upgraded in its own folder: 61218, its removal, its setup; the marker
        // stands while the run upgrades and goes with the close.
        WholeRunCase{"AnUpgradeWithItsMarkerAndRemoval",
                     "upgradeonly",
                     [](Launcher& l) { l.WithFrenchScrivo("4.0.90"); },
                     [](Launcher& l) {
                         EXPECT_TRUE(l.machine.shell.m_bMarker) << "while the run upgrades";
                         l.Signal();
                     },
                     {"box 61218: <text 61239>", kSuccessFr},
                     {COMPONENT_SCRIVO},
                     {"\"D:\\Scrivo\\scrivosetup.exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" "
                      "ALLUSERS=1 /qb\""},
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> removal of row 1 answered 0\n"}},
        // A later launcher closes this one while the main product is removed for its upgrade:
        // its setup is not started, and the marker stays, so that the next run installs it again.
        WholeRunCase{"ACloseDuringTheMainProductsRemovalKeepsTheMarker",
                     "upgradeonly",
                     [](Launcher& l) {
                         l.WithFrenchScrivo("4.0.90");
                         l.machine.installer.m_onRemove = [&l](const std::string&) {
                             l.window.Post(ScriptedWindow::Kind::Close, kLaterLauncher);
                         };
                     },
                     Nothing,
                     {"box 61218: <text 61239>"},
                     {COMPONENT_SCRIVO},
                     {},
                     true,
                     RunOutcome::ClosedFromOutside,
                     "by the launcher of process 4242, started later",
                     1618,
                     {"Report> removal of row 1 answered 0\n"}},
        // The README's deployment line on the upgrade medium: it carries the main product, and
        // takes the name as agreeing with what it does: the same upgrade; the log names the
        // medium's distribution.
        WholeRunCase{"TheDeploymentLineOnTheUpgradeMedium",
                     "upgradeonly",
                     [](Launcher& l) {
                         l.WithFrenchScrivo("4.0.90");
                         l.options.switches = ParseSetupSwitches("/products scrivo");
                     },
                     [](Launcher& l) { l.Signal(); },
                     {"box 61218: <text 61239>", kSuccessFr},
                     {COMPONENT_SCRIVO},
                     {"\"D:\\Scrivo\\scrivosetup.exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" "
                      "ALLUSERS=1 /qb\""},
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> medium: upgrade-only, distribution upgradeonly\n"}},
        // A name the medium does not carry at all is refused before the survey, whatever the
        // machine holds: the add-on's medium lacks the main product, the voices' medium a voice.
        WholeRunCase{"AProductTheMediumLacks",
                     "addononly",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches = ParseSetupSwitches("/products scrivo");
                     },
                     Nothing,
                     {"box 0: The product \"scrivo\" is not on this medium."},
                     {},
                     {},
                     false,
                     RunOutcome::ChoiceNotOffered,
                     "The product \"scrivo\" is not on this medium.",
                     EXIT_CHOICE_NOT_OFFERED,
                     {"Report> medium: normal, distribution addononly\n",
                      "Report> machine not surveyed: the run ended before its survey\n"}},
        WholeRunCase{"AVoiceTheMediumLacks",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches = ParseSetupSwitches("/voices antoine,claire");
                     },
                     Nothing,
                     {"box 0: The voice \"claire\" is not on this medium."},
                     {},
                     {},
                     false,
                     RunOutcome::ChoiceNotOffered,
                     "The voice \"claire\" is not on this medium.",
                     EXIT_CHOICE_NOT_OFFERED,
                     {"Report> medium: add-voices, distribution addvoices\n",
                      "Report> machine not surveyed: the run ended before its survey\n"}},
        // The Installer refuses the removal: 61216 for the main product, nothing started, the
        // Installer's answer the exit code; the main product is still there, so the marker goes.
        WholeRunCase{"ARefusedRemoval",
                     "upgradeonly",
                     [](Launcher& l) {
                         l.WithFrenchScrivo("4.0.90");
                         l.machine.installer.m_products[kCatalog[COMPONENT_SCRIVO].pszProductCode]
                             .bRefusesRemoval = true;
                     },
                     Nothing,
                     {"box 61218: <text 61239>", "box 61216: Probl\xe8me avec Scrivo."},
                     {COMPONENT_SCRIVO},
                     {},
                     false,
                     RunOutcome::RemovalFailed,
                     "row 1 (Scrivo), product {8C93D857-423F-4798-B5E3-FFE5506E6F1A}: the "
                     "Installer answered 1603",
                     1603,
                     {"Report> the removal of row 1 was refused: the Installer answered 1603 "
                      "(<system text 1603>); its account: none was kept\n"}},
        // The core's setup ends with an error and sends no signal: the setup watch sees it, and
        // the run ends with 61216 and the setup's code instead of waiting an hour.
        WholeRunCase{"ASetupThatFailsWithoutASignal",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.processes.m_onStart = [](StandInProcesses::Started& setup) {
                             setup.bEnded = true;
                             setup.exitCode = 1603;
                         };
                     },
                     [](Launcher& l) { l.Tick(ID_TIMER_SETUP_WATCH); },
                     {kVoicesFr, "box 61216: Probl\xe8me avec Acapela Core Files."},
                     {},
                     {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder)},
                     false,
                     RunOutcome::PackageFailed,
                     "row 3 (Acapela Core Files): its setup ended with 1603 and sent no "
                     "completion signal",
                     1603,
                     {"Report> setup of row 3 (Acapela Core Files) ended with 1603\n"}},
        // The Installer cannot say whether the installed main product is there (1627 after its
        // retries, as with a temporary folder that does not exist): the survey stops at it, no
        // dialog is shown and nothing is removed or started (no first installation of a main
        // product that is there); the person at the screen is told of the main product, and the
        // Installer's answer is the exit code.
        WholeRunCase{
            "AnInstallerQueryErrorThatPersists",
            "normal",
            [](Launcher& l) {
                FrenchScrivo(l);
                l.machine.installer.m_queryErrors[kCatalog[COMPONENT_SCRIVO].pszProductCode] = 1627;
            },
            Nothing,
            {"box 61216: Probl\xe8me avec Scrivo."},
            {},
            {},
            false,
            RunOutcome::SurveyFailed,
            "row 1 (Scrivo), product {8C93D857-423F-4798-B5E3-FFE5506E6F1A}: the "
            "Installer answered 1627; nothing was changed",
            1627,
            {"Product:Scrivo ", "not known: the Installer answered 1627; the survey stops here\n",
             "Report> the Installer could not say whether row 1 (Scrivo), product "
             "{8C93D857-423F-4798-B5E3-FFE5506E6F1A}, is installed: it answered 1627 "
             "(<system text 1627>)\n",
             "Report> outcome survey-failed: row 1 (Scrivo), product "
             "{8C93D857-423F-4798-B5E3-FFE5506E6F1A}: the Installer answered 1627; "
             "nothing was changed\n"}},
        // Every setup installs its product and ends with 0, but none signals: once the Installer
        // has been idle for half a minute after a setup's end, the product is found installed
        // and the run goes on as after the signal. While the Installer works (the setup handed
        // its installation on), the run waits on.
        WholeRunCase{"SetupsThatEndWellWithoutTheirSignals",
                     "addvoices",
                     FrenchScrivo,
                     [](Launcher& l) {
                         l.machine.installer.m_nBusyAsks = 1000;
                         l.Tick(ID_TIMER_SETUP_WATCH);
                         l.machine.clock.m_now += 120000;
                         l.Tick(ID_TIMER_SETUP_WATCH);
                         EXPECT_EQ(l.Started().size(), 1u) << "while the Installer works";
                         l.machine.installer.m_nBusyAsks = 0;
                         for (int package = 0; package < 3; ++package) {
                             l.Tick(ID_TIMER_SETUP_WATCH);
                             l.machine.clock.m_now += 29999;
                             l.Tick(ID_TIMER_SETUP_WATCH);
                             EXPECT_EQ(l.Started().size(), package + 1u) << "before the while";
                             l.machine.clock.m_now += 1;
                             l.Tick(ID_TIMER_SETUP_WATCH);
                         }
                     },
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                      "completion signal came within 30 s: its product is installed at the "
                      "medium's version, the run goes on as after the signal\n",
                      "Signal message received\n"}},
        // The core's setup ends with 0 without installing and without its signal: after the
        // while, 61216 for it and package-failed, 1603 for nobody at the screen.
        WholeRunCase{"ASetupThatEndsWellWithoutItsSignalOrItsProduct",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.processes.m_onStart = [](StandInProcesses::Started& setup) {
                             setup.bEnded = true;
                         };
                     },
                     [](Launcher& l) {
                         l.Tick(ID_TIMER_SETUP_WATCH);
                         l.machine.clock.m_now += 30000;
                         l.Tick(ID_TIMER_SETUP_WATCH);
                     },
                     {kVoicesFr, "box 61216: Probl\xe8me avec Acapela Core Files."},
                     {},
                     {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder)},
                     false,
                     RunOutcome::PackageFailed,
                     "row 3 (Acapela Core Files): its setup ended with 0 and sent no completion "
                     "signal, and the Installer does not have it at the medium's version",
                     1603,
                     {"Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                      "completion signal came within 30 s: its product is not installed at the "
                      "medium's version\n"}},
        // A later launcher's close while the confirmation waits: the box ends as cancelled,
        // nothing is started, and the close is the outcome, naming who asked.
        WholeRunCase{"ACloseDuringABox",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.user.m_answerBox = [&l](const BoxRequest&) {
                             l.window.Post(ScriptedWindow::Kind::Close, kLaterLauncher);
                             return ANSWER_OK;
                         };
                     },
                     Nothing,
                     {kVoicesFr},
                     {},
                     {},
                     false,
                     RunOutcome::ClosedFromOutside,
                     "by the launcher of process 4242, started later",
                     1618,
                     {"Report> box 61309 answered: closed\n"}},
        // A later launcher's close while the survey asks the Installer: the survey stops
        // between two rows, and the run ends as closed before any box.
        WholeRunCase{"ACloseDuringTheSurvey",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.m_onQuery = [&l] {
                             if (l.machine.installer.m_nQueries == 5)
                                 l.window.Post(ScriptedWindow::Kind::Close, kLaterLauncher);
                         };
                     },
                     Nothing,
                     {},
                     {},
                     {},
                     false,
                     RunOutcome::ClosedFromOutside,
                     "by the launcher of process 4242, started later",
                     1618,
                     {"SurveyInstallations> the run is to end: the survey stopped before row 5\n",
                      "Report> machine not surveyed: the run ended before its survey\n"}},
        // A later launcher's close while the core's setup runs: the run ends at once, the setup
        // goes on.
        WholeRunCase{"ACloseWhileAPackageRuns",
                     "addvoices",
                     FrenchScrivo,
                     [](Launcher& l) { l.CloseFromLaterLauncher(); },
                     {kVoicesFr},
                     {},
                     {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder)},
                     false,
                     RunOutcome::ClosedFromOutside,
                     "by the launcher of process 4242, started later",
                     1618,
                     {}},
        // A signal posted before the running package's setup was started (a stray one of an
        // earlier setup) is no end of it: ignored, and the run goes on with the real ones.
        WholeRunCase{"AStraySignal",
                     "addvoices",
                     FrenchScrivo,
                     [](Launcher& l) {
                         l.window.Post(ScriptedWindow::Kind::Signal, l.machine.clock.m_now - 1);
                         l.window.Pump();
                         EXPECT_EQ(l.Started().size(), 1u) << "after the stray signal";
                         ThreeSignals(l);
                     },
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> completion signal ignored: it was posted before the running "
                      "package's setup was started\n"}},
        // The core's signal comes while a handler of the window waits (the About box, opened
        // from the window's menu): it is kept, and taken once the box has gone.
        WholeRunCase{"ASignalWhileTheAboutBoxWaits",
                     "addvoices",
                     FrenchScrivo,
                     [](Launcher& l) {
                         {
                             const CRun::CHandling aboutBox(l.Run());
                             l.Signal();
                             EXPECT_EQ(l.Started().size(), 1u) << "while the About box waits";
                         }
                         EXPECT_EQ(l.Started().size(), 2u) << "once it has gone";
                         l.Signal();
                         l.Signal();
                     },
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {}},
        // A setup that never signals: a line a minute says so, and after the hour the watchdog
        // closes the launcher.
        WholeRunCase{"TheWatchdogsHour",
                     "addvoices",
                     FrenchScrivo,
                     [](Launcher& l) {
                         l.machine.clock.m_now += 60000;
                         l.Tick(ID_TIMER_WATCHDOG);
                         EXPECT_FALSE(l.window.m_bClosed) << "after a minute";
                         l.machine.clock.m_now += 3600000 - 60000;
                         l.Tick(ID_TIMER_WATCHDOG);
                         EXPECT_FALSE(l.window.m_bClosed) << "at the hour exactly";
                         l.machine.clock.m_now += 1;
                         l.Tick(ID_TIMER_WATCHDOG);
                     },
                     {kVoicesFr},
                     {},
                     {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder)},
                     false,
                     RunOutcome::ClosedByWatchdog,
                     "",
                     1460,
                     {"Report> waiting for the signal of row 3 (Acapela Core Files) for 60 s: its "
                      "setup ended with 0\n",
                      "Report> outcome watchdog\n"}},
        // Another installation takes the Installer once the survey is over: the clean-up waits
        // for it before its removal, as a reinstall does, and removes the main product then.
        WholeRunCase{"ACleanUpWaitsForABusyInstaller",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches = ParseSetupSwitches("/cleanall");
                         l.machine.installer.m_onQuery = [&l] {
                             if (l.machine.installer.m_nQueries == NUM_COMPONENTS)
                                 l.machine.installer.m_nBusyAsks = 4;
                         };
                     },
                     Nothing,
                     {"box 0: Existing installations successfully removed."},
                     {COMPONENT_SCRIVO},
                     {},
                     false,
                     RunOutcome::CleanupDone,
                     "",
                     0,
                     {"Report> waiting for the Installer before the removal of row 1: another "
                      "installation is in progress\n",
                      "Report> waited 0.300 s for the Installer before the removal of row 1: it "
                      "was free again\n"}},
        // Another installation takes the Installer while the old Babel engine is removed: the
        // core's setup is started once it is free again, as after any removal.
        WholeRunCase{"TheCoreWaitsForTheInstallerAfterTheOldBabelEngine",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.m_products[BABEL_PRODUCT_CODE] =
                             StandInInstaller::Product{"1.0.0", "C:\\Babel", false};
                         l.machine.installer.m_onRemove = [&l](const std::string&) {
                             l.machine.installer.m_nBusyAsks = 4;
                         };
                     },
                     ThreeSignals,
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"Report> removal of the old Babel engine answered 0\n",
                      "Report> waiting for the Installer before the start of row 3: another "
                      "installation is in progress\n"}},
        // The voice's setup still runs when its signal comes, the last one, and ends moments
        // later asking for a restart: the run waits for it, and ends with 3010.
        WholeRunCase{"ARestartAskedForJustAfterTheLastSignal",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         auto installs = l.machine.processes.m_onStart;
                         l.machine.processes.m_onStart =
                             [installs](StandInProcesses::Started& setup) {
                                 installs(setup);
                                 if (setup.row == 39) {
                                     setup.bEnded = false;
                                     setup.exitCode = 3010;
                                 }
                             };
                     },
                     [](Launcher& l) {
                         l.Signal();
                         l.Signal();
                         // Two seconds after the voice's signal, its setup ends.
                         const std::uint32_t ends = l.machine.clock.m_now + 2000;
                         l.machine.processes.m_onLook = [&l, ends] {
                             if (static_cast<std::int32_t>(l.machine.clock.m_now - ends) >= 0)
                                 l.machine.processes.m_started[2].bEnded = true;
                         };
                         l.Signal();
                     },
                     {kVoicesFr, kSuccessFr},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::Completed,
                     "a restart is required, asked for by row 39 (Acapela Fran\xe7"
                     "ais europ\xe9"
                     "en \"Antoine\")",
                     3010,
                     {"Report> setup of row 39 (Acapela Fran\xe7"
                      "ais europ\xe9"
                      "en \"Antoine\") ended with 3010\n"}},
        // The voice's setup signals, then fails with a code of its own and leaves the voice
        // uninstalled: the run reports the voice and ends with that code, not 1603.
        WholeRunCase{"ASetupThatSignalsThenFailsWithItsOwnCode",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         auto installs = l.machine.processes.m_onStart;
                         l.machine.processes.m_onStart =
                             [installs](StandInProcesses::Started& setup) {
                                 if (setup.row != 39)
                                     installs(setup);
                             };
                     },
                     [](Launcher& l) {
                         l.Signal();
                         l.Signal();
                         // The voice's setup ends with 1625 once it has signalled.
                         l.machine.processes.m_onLook = [&l] {
                             StandInProcesses::Started& voice = l.machine.processes.m_started[2];
                             voice.bEnded = true;
                             voice.exitCode = 1625;
                         };
                         l.Signal();
                     },
                     {kVoicesFr, "box 61216: Probl\xe8me avec Acapela Fran\xe7"
                                 "ais europ\xe9"
                                 "en \"Antoine\"."},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::PackageFailed,
                     "row 39 (Acapela Fran\xe7"
                     "ais europ\xe9"
                     "en \"Antoine\"): its setup signalled, but the Installer does not have it "
                     "installed",
                     1625,
                     {"Report> setup of row 39 (Acapela Fran\xe7"
                      "ais europ\xe9"
                      "en \"Antoine\") ended with 1625\n"}},
        // The add-on named beside "none": refused before anything is looked at, with nobody at
        // the screen as well.
        WholeRunCase{"TheAddOnBesideNone",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches = ParseSetupSwitches("/quiet /products vocora,none");
                         l.user.m_bShowsWindows = false;
                     },
                     Nothing,
                     {"box 0: The command line was not understood: /products \"vocora,none\": "
                      "none goes alone."},
                     {},
                     {},
                     false,
                     RunOutcome::BadCommandLine,
                     "The command line was not understood: /products \"vocora,none\": none goes "
                     "alone.",
                     1639,
                     {"Report> machine not surveyed: the run ended before its survey\n"}},
        // The other installation outlasts the run's patience: the clean-up removes nothing and
        // ends as the run does that gives up on a busy Installer.
        WholeRunCase{"ACleanUpGivesUpOnABusyInstaller",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches = ParseSetupSwitches("/cleanall");
                         l.options.dwInstallerBusyPatienceMs = 300;
                         l.machine.installer.m_onQuery = [&l] {
                             if (l.machine.installer.m_nQueries == NUM_COMPONENTS)
                                 l.machine.installer.m_nBusyAsks = 1000;
                         };
                     },
                     Nothing,
                     {},
                     {},
                     {},
                     false,
                     RunOutcome::InstallerBusy,
                     "another installation held the Installer for more than 0 s, before the "
                     "removal of row 1",
                     1618,
                     {}},
        // The same after the old Babel engine's removal: the core's setup is not started.
        WholeRunCase{"TheCoreGivesUpOnABusyInstallerAfterTheOldBabelEngine",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.dwInstallerBusyPatienceMs = 300;
                         l.machine.installer.m_products[BABEL_PRODUCT_CODE] =
                             StandInInstaller::Product{"1.0.0", "C:\\Babel", false};
                         l.machine.installer.m_onRemove = [&l](const std::string&) {
                             l.machine.installer.m_nBusyAsks = 1000;
                         };
                     },
                     Nothing,
                     {kVoicesFr},
                     {},
                     {},
                     false,
                     RunOutcome::InstallerBusy,
                     "another installation held the Installer for more than 0 s, before the "
                     "start of row 3",
                     1618,
                     {"Report> removal of the old Babel engine answered 0\n"}},
        // A later launcher's close while the core waits for the Installer after the old Babel
        // engine's removal: nothing is started, and the close is the outcome.
        WholeRunCase{"ACloseWhileTheCoreWaitsForTheInstallerAfterTheOldBabelEngine",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.m_products[BABEL_PRODUCT_CODE] =
                             StandInInstaller::Product{"1.0.0", "C:\\Babel", false};
                         l.machine.installer.m_onRemove = [&l](const std::string&) {
                             l.machine.installer.m_nBusyAsks = 1000;
                         };
                         l.machine.installer.m_isBusy = [&l] {
                             if (l.machine.installer.m_nBusyAsks == 997)
                                 l.window.Post(ScriptedWindow::Kind::Close, kLaterLauncher);
                             return l.machine.installer.m_nBusyAsks > 0 &&
                                    l.machine.installer.m_nBusyAsks-- > 0;
                         };
                     },
                     Nothing,
                     {kVoicesFr},
                     {},
                     {},
                     false,
                     RunOutcome::ClosedFromOutside,
                     "by the launcher of process 4242, started later",
                     1618,
                     {"Report> removal of the old Babel engine answered 0\n"}},
        // "/clean3" removes the rows of the first eleven only: a locale pack stays.
        WholeRunCase{"AClean3LeavesTheRowsPastTheFirstEleven",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.Install(COMPONENT_LOCALE_FR_EU, "9.1.1",
                                                     kScrivoFolder);
                         l.options.switches = ParseSetupSwitches("/clean3");
                     },
                     Nothing,
                     {"box 0: Existing installations successfully removed."},
                     {COMPONENT_SCRIVO},
                     {},
                     false,
                     RunOutcome::CleanupDone,
                     "",
                     0,
                     {}},
        // /timeout 5: the watchdog ends the run five minutes after its start, not before, and the
        // log says which limit the run has.
        WholeRunCase{"TheTimeLimitOfTheCommandLine",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.options.switches.nTimeoutMinutes = 5;
                     },
                     [](Launcher& l) {
                         l.machine.clock.m_now += 5 * 60000;
                         l.Tick(ID_TIMER_SETUP_WATCH);
                         EXPECT_FALSE(l.window.m_bClosed) << "at the limit exactly";
                         l.machine.clock.m_now += 1;
                         l.Tick(ID_TIMER_SETUP_WATCH);
                     },
                     {kVoicesFr},
                     {},
                     {Into(COMPONENT_ACAPELA_CORE, kScrivoFolder)},
                     false,
                     RunOutcome::ClosedByWatchdog,
                     "",
                     1460,
                     {"Report> time limit 300 s after the start of the installation (/timeout)\n",
                      "Report> outcome watchdog\n"}},
        // /targetdir on a machine without the main product: its first setup installs it there
        // (its own user interface, the folder in its /V argument), and the rows after it follow.
        WholeRunCase{
            "ATargetFolderForTheMainProductsFirstInstallation",
            "normal",
            [](Launcher& l) { l.options.switches.strTargetFolder = "D:\\Apps\\Scrivo"; },
            [](Launcher& l) {
                for (int signal = 0; signal < 5; ++signal)
                    l.Signal();
            },
            {"products", "voices", kSuccessFr},
            {},
            {"\"D:\\Scrivo\\scrivosetup.exe\" /V\"INSTALLDIR=\\\"D:\\\\Apps\\\\Scrivo\\\"\"",
             Into(3, "D:\\Apps\\Scrivo"), Into(COMPONENT_LOCALE_EN_US, "D:\\Apps\\Scrivo"),
             Into(COMPONENT_LOCALE_FR_EU, "D:\\Apps\\Scrivo"), Into(39, "D:\\Apps\\Scrivo")},
            false,
            RunOutcome::Completed,
            "",
            0,
            {"Scrivo has been installed in: D:\\Apps\\Scrivo\n"}},
        // The main product installed already keeps its folder: the target folder is ignored, and
        // the log says so.
        WholeRunCase{"ATargetFolderIgnoredForAnInstalledMainProduct",
                     "upgradeonly",
                     [](Launcher& l) {
                         l.WithFrenchScrivo("4.0.90");
                         l.options.switches.strTargetFolder = "D:\\Apps\\Scrivo";
                     },
                     [](Launcher& l) { l.Signal(); },
                     {"box 61218: <text 61239>", kSuccessFr},
                     {COMPONENT_SCRIVO},
                     {"\"D:\\Scrivo\\scrivosetup.exe\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" "
                      "ALLUSERS=1 /qb\""},
                     false,
                     RunOutcome::Completed,
                     "",
                     0,
                     {"CRun::SurveyMachine() the target folder D:\\Apps\\Scrivo is ignored: Scrivo "
                      "is installed already, in C:\\Scrivo\n"}},
        // /uninstall scrivo: the add-on that needs the main product goes first, with it, and the
        // log says so; the voice and the core stay, and so do the user's settings.
        WholeRunCase{"UninstallTheMainProductTakesItsAddOnFirst",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.Install(COMPONENT_VOCORA, "4.0.96", kScrivoFolder);
                         l.machine.installer.Install(39, "9.1.1", kScrivoFolder);
                         l.options.switches.bUninstall = true;
                         l.options.switches.uninstall.bGiven = true;
                         l.options.switches.uninstall.bRow[COMPONENT_SCRIVO] = true;
                     },
                     Nothing,
                     {"box 0: Existing installations successfully removed."},
                     {COMPONENT_VOCORA, COMPONENT_SCRIVO},
                     {},
                     false,
                     RunOutcome::CleanupDone,
                     "",
                     0,
                     {std::string("CRun::RunCleanup() ") + kCatalog[COMPONENT_VOCORA].pszName +
                      " is removed with the main product it needs\n"}},
        // /uninstall of the add-on, which the Installer refuses: the run stops there, the main
        // product named after it stays, and the Installer's answer is the exit code.
        WholeRunCase{"UninstallRefusedByTheInstaller",
                     "normal",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.Install(COMPONENT_VOCORA, "4.0.96", kScrivoFolder);
                         l.machine.installer.m_products[kCatalog[COMPONENT_VOCORA].pszProductCode]
                             .bRefusesRemoval = true;
                         l.options.switches.bUninstall = true;
                         l.options.switches.uninstall.bGiven = true;
                         l.options.switches.uninstall.bRow[COMPONENT_SCRIVO] = true;
                         l.options.switches.uninstall.bRow[COMPONENT_VOCORA] = true;
                     },
                     Nothing,
                     {"box 0: Could not uninstall: Vocora"},
                     {COMPONENT_VOCORA},
                     {},
                     false,
                     RunOutcome::CleanupFailed,
                     "Could not uninstall: Vocora",
                     1603,
                     {}},
        // /uninstall alone is /cleanall: every product found, in catalog order.
        WholeRunCase{"UninstallAloneRemovesTheWholeSuite",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         l.machine.installer.Install(COMPONENT_ACAPELA_CORE, "9.1.1",
                                                     kScrivoFolder);
                         l.machine.installer.Install(39, "9.1.1", kScrivoFolder);
                         l.options.switches.bUninstall = true;
                     },
                     Nothing,
                     {"box 0: Existing installations successfully removed."},
                     {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, 39},
                     {},
                     false,
                     RunOutcome::CleanupDone,
                     "",
                     0,
                     {"Report> outcome cleanup-done\n"}},
        // /repair on the add-voices medium: the core and the voice, at the medium's version, are
        // reinstalled in place (nothing removed, REINSTALL in their /V argument); the locale pack,
        // older, is removed and installed as a run would; the main product, which this medium
        // does not carry, is left alone, and so is the voice's locale pack not installed.
        WholeRunCase{
            "ARepairReinstallsInPlaceAndUpgradesWhatIsOlder",
            "addvoices",
            [](Launcher& l) {
                FrenchScrivo(l);
                l.machine.installer.Install(COMPONENT_ACAPELA_CORE, "9.1.1", kScrivoFolder);
                l.machine.installer.Install(COMPONENT_LOCALE_FR_EU, "9.0.0", kScrivoFolder);
                l.machine.installer.Install(39, "9.1.1", kScrivoFolder);
                l.options.switches.bRepair = true;
            },
            ThreeSignals,
            {kSuccessFr},
            {COMPONENT_LOCALE_FR_EU},
            {"\"D:\\" + std::string(kCatalog[COMPONENT_ACAPELA_CORE].pszSetupPath) +
                 "\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" REINSTALL=ALL REINSTALLMODE=omus "
                 "ALLUSERS=1 /qb\"",
             Into(COMPONENT_LOCALE_FR_EU, kScrivoFolder),
             "\"D:\\" + std::string(kCatalog[39].pszSetupPath) +
                 "\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" REINSTALL=ALL REINSTALLMODE=omus "
                 "ALLUSERS=1 /qb\""},
            false,
            RunOutcome::Completed,
            "",
            0,
            {"Report> outcome completed\n"}},
        // The voice's setup signals without installing: before completing, the run asks the
        // Installer again and reports the voice instead of the success message.
        WholeRunCase{"ASetupThatSignalsWithoutInstalling",
                     "addvoices",
                     [](Launcher& l) {
                         FrenchScrivo(l);
                         auto installs = l.machine.processes.m_onStart;
                         l.machine.processes.m_onStart =
                             [installs](StandInProcesses::Started& setup) {
                                 if (setup.row != 39)
                                     installs(setup);
                                 setup.bEnded = true;
                             };
                     },
                     ThreeSignals,
                     {kVoicesFr, "box 61216: Probl\xe8me avec Acapela Fran\xe7"
                                 "ais europ\xe9"
                                 "en \"Antoine\"."},
                     {},
                     AddVoicesStarts(),
                     false,
                     RunOutcome::PackageFailed,
                     "row 39 (Acapela Fran\xe7"
                     "ais europ\xe9"
                     "en \"Antoine\"): its setup signalled, but the Installer does not have it "
                     "installed",
                     1603,
                     {"Report> at the end row 39 (Acapela Fran\xe7"
                      "ais europ\xe9"
                      "en \"Antoine\") is not installed (the medium's 9.1.1)\n"}}),
    [](const testing::TestParamInfo<WholeRunCase>& info) { return std::string(info.param.name); });

// The Installer's own window during a removal: its basic progress where a person at the screen
// sees the run, none at all with nobody there (a quiet or passive run must never wait on it).
struct RemovalWindowCase {
    const char* name;
    bool bShowsWindows;
    SetupSwitches switches;
    int removalUi; // REMOVAL_UI_
};

void PrintTo(const RemovalWindowCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovalWindows : public testing::TestWithParam<RemovalWindowCase> {};

TEST_P(RemovalWindows, AreTheInstallersOnlyWhereSomebodySeesThem) {
    const RemovalWindowCase& c = GetParam();
    Launcher launcher(*FindDistribution("upgradeonly"));
    launcher.WithFrenchScrivo("4.0.90");
    launcher.user.m_bShowsWindows = c.bShowsWindows;
    launcher.options.switches = c.switches;
    launcher.Start();
    launcher.Signal();

    EXPECT_EQ(launcher.Removed(), std::vector<int>{COMPONENT_SCRIVO});
    EXPECT_EQ(launcher.machine.installer.m_removalUis, std::vector<int>{c.removalUi});
    EXPECT_EQ(launcher.Run().Outcome(), RunOutcome::Completed);
}

SetupSwitches Quiet() {
    SetupSwitches switches;
    switches.bQuiet = true;
    return switches;
}

SetupSwitches Passive() {
    SetupSwitches switches;
    switches.bPassive = true;
    return switches;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RemovalWindows,
    testing::Values(RemovalWindowCase{"Interactive", true, SetupSwitches{}, REMOVAL_UI_BASIC},
                    RemovalWindowCase{"Passive", false, Passive(), REMOVAL_UI_NONE},
                    RemovalWindowCase{"Quiet", false, Quiet(), REMOVAL_UI_NONE}),
    [](const testing::TestParamInfo<RemovalWindowCase>& info) {
        return std::string(info.param.name);
    });

// The position of the first trace text that starts with `start`; the number of texts when none.
size_t TracedAt(const std::string& start) {
    const Lines& texts = TracedTexts();
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind(start, 0) == 0)
            return i;
    return texts.size();
}

// A medium that lacks a setup program: the run's refusal box is its first action, and the plan,
// which ends with that box, comes before it.
TEST(WholeRun, AMediumThatLacksASetupWritesItsPlanBeforeTheBox) {
    Launcher launcher(*FindDistribution("addvoices"));
    launcher.WithFrenchScrivo("4.0.96");
    const std::string locale = std::string("D:\\") + kCatalog[COMPONENT_LOCALE_FR_EU].pszSetupPath;
    launcher.machine.files.m_files.erase(locale);
    launcher.Start();

    const std::string box =
        std::string("Internal error: ") + kCatalog[COMPONENT_LOCALE_FR_EU].pszName + " missing";
    EXPECT_EQ(launcher.user.m_asked, Lines{"box 0: " + box});
    EXPECT_EQ(launcher.Run().Outcome(), RunOutcome::MediumIncomplete);
    EXPECT_TRUE(launcher.Started().empty());
    const size_t plannedBox = TracedAt("Report> plan box 0: " + box + "\n");
    const size_t plannedOutcome = TracedAt("Report> plan outcome medium-incomplete");
    const size_t shown = TracedAt("Report> box 0 shown: " + box + "\n");
    ASSERT_LT(shown, TracedTexts().size());
    EXPECT_LT(plannedBox, plannedOutcome);
    EXPECT_LT(plannedOutcome, shown);
    // Written once.
    EXPECT_EQ(TracedAt("Report> plan outcome"), plannedOutcome);
}

// With a stem for the Installer's logs (an unattended run, or /log given), each setup is told to
// log its installation to its own file beside the run's log, which the run makes new first and
// names; the plan named the same command lines, so nothing departs from it. A file of that name
// that is there already is not written through: that setup logs nowhere, and the trace says why.
TEST(WholeRun, EachSetupLogsItsInstallationBesideTheRunsLog) {
    Launcher launcher(*FindDistribution("addvoices"));
    launcher.WithFrenchScrivo("4.0.96");
    launcher.options.switches = Quiet();
    launcher.user.m_bShowsWindows = false;
    const std::string stem = "C:\\Temp\\ScrivoSetup_20261218_093012_4242";
    launcher.options.strRunFileStem = stem.c_str();
    launcher.options.strInstallLogStem = stem.c_str();
    launcher.machine.files.m_files[stem + "_row39_install.log"] = "planted";
    launcher.Start();
    ThreeSignals(launcher);

    const auto quiet = [](int row, const std::string& log) {
        std::string line = std::string("\"D:\\") + kCatalog[row].pszSetupPath +
                           "\" /s /V\"INSTALLDIR=\\\"C:\\\\Scrivo\\\" ALLUSERS=1 /qn "
                           "REBOOT=ReallySuppress";
        if (!log.empty()) {
            std::string doubled;
            for (char c : log)
                doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
            line += " /l*v \\\"" + doubled + "\\\"";
        }
        return line + "\"";
    };
    EXPECT_EQ(launcher.Started(),
              (Lines{quiet(COMPONENT_ACAPELA_CORE, stem + "_row3_install.log"),
                     quiet(COMPONENT_LOCALE_FR_EU, stem + "_row27_install.log"), quiet(39, "")}));
    EXPECT_EQ(launcher.Run().Outcome(), RunOutcome::Completed);
    EXPECT_TRUE(Traced("Report> the Installer's log of the installation of row 3: " + stem +
                       "_row3_install.log\n"));
    EXPECT_TRUE(Traced("Report> the Installer keeps no log of the installation of row 39: " + stem +
                       "_row39_install.log was there already, made by someone else\n"));
    EXPECT_EQ(launcher.machine.files.m_files[stem + "_row3_install.log"], "");
    EXPECT_EQ(launcher.machine.files.m_files[stem + "_row39_install.log"], "planted");
    // The plan named the logs of rows 3 and 27 as they went; row 39's start, which logs nowhere,
    // is said to depart from it.
    EXPECT_EQ(TracedAt("Report> departed from the plan: starting row 3 "), TracedTexts().size());
    EXPECT_EQ(TracedAt("Report> departed from the plan: starting row 27 "), TracedTexts().size());
    EXPECT_LT(TracedAt("Report> departed from the plan: starting row 39 with " + quiet(39, "")),
              TracedTexts().size());
}

} // namespace

namespace {

// The run carries out the steps its plan walked: on every distribution and the machine states
// that matter, installing or repairing, it removes and starts exactly what the plan said (the
// command lines to the letter), departs from it nowhere and ends as the plan foresaw.
struct FollowedPlanCase {
    const char* name;
    // Every product the medium carries installed this many builds below the medium's version
    // (0: at it); -1: nothing installed.
    int buildsBehind;
    bool bRepair;
};

class FollowedPlans : public testing::TestWithParam<FollowedPlanCase> {};

std::string VersionOf(int row, int buildsBehind) {
    const CatalogEntry& entry = kCatalog[row];
    return std::to_string(entry.nMajor) + "." + std::to_string(entry.nMinor) + "." +
           std::to_string(entry.nBuild - buildsBehind);
}

TEST_P(FollowedPlans, RemoveAndStartWhatThePlanSaid) {
    const FollowedPlanCase& c = GetParam();
    for (const Distribution& distribution : AllDistributions()) {
        SCOPED_TRACE(distribution.pszName);
        Launcher launcher(distribution);
        if (c.buildsBehind >= 0) {
            const MediumContents medium(distribution);
            launcher.WithFrenchScrivo(VersionOf(COMPONENT_SCRIVO, c.buildsBehind));
            for (int row = 0; row < NUM_COMPONENTS; ++row) {
                if (medium.Carries(row) && !kCatalog[row].bMultiLanguageProduct)
                    launcher.machine.installer.Install(row, VersionOf(row, c.buildsBehind),
                                                       ("C:\\Row" + std::to_string(row)).c_str());
            }
        }
        launcher.options.switches.bRepair = c.bRepair;
        launcher.Start();
        for (int signal = 0; signal < NUM_COMPONENTS && !launcher.Run().HasEnded(); ++signal)
            launcher.Signal();

        const CRun& run = launcher.Run();
        ASSERT_TRUE(run.HasEnded());
        if (!run.HasPlan()) {
            // Only a run refused before its plan (a choice that the medium does not offer) has
            // none.
            EXPECT_TRUE(launcher.Started().empty());
            continue;
        }
        const RunPlan& plan = run.Plan();
        const char* scrivoFolder = run.State().m_found.rows[COMPONENT_SCRIVO].strInstallDir;
        Lines starts;
        std::vector<int> removals;
        int cursor = 0;
        while (const PlanAction* action = NextPlanned(plan, cursor)) {
            if (action->kind == PlanActionKind::Start)
                starts.push_back(ExpectedCommandLine(*action, scrivoFolder).c_str());
            else
                removals.push_back(action->row);
        }
        EXPECT_EQ(launcher.Started(), starts);
        EXPECT_EQ(launcher.Removed(), removals);
        for (const std::string& text : TracedTexts())
            EXPECT_NE(text.rfind("Report> departed from the plan", 0), 0u) << text;
        EXPECT_EQ(run.Outcome(), plan.outcome);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowedPlans,
                         testing::Values(FollowedPlanCase{"OnAFreshMachine", -1, false},
                                         FollowedPlanCase{"OnAnOlderSuite", 1, false},
                                         FollowedPlanCase{"OnACurrentSuite", 0, false},
                                         FollowedPlanCase{"RepairingAnOlderSuite", 1, true},
                                         FollowedPlanCase{"RepairingACurrentSuite", 0, true}),
                         [](const testing::TestParamInfo<FollowedPlanCase>& info) {
                             return std::string(info.param.name);
                         });

// Each box the run shows with its buttons, its icon and as system-modal where it must be: the
// add-voices refusal (61313) and confirmation (61309), the upgrade (61218), a problem (61216),
// the success (61217) and the request to close the main product (61314).
TEST(WholeRun, ShowsEachBoxWithItsButtonsAndIcon) {
    const struct {
        const char* distribution;
        std::function<void(Launcher&)> arrange;
        Lines flags;
    } cases[] = {
        {"addvoices", Nothing, {"61313: 0x1010"}},
        {"addvoices", FrenchScrivo, {"61309: 0x1041", "61217: 0x1040"}},
        {"addvoices",
         [](Launcher& l) {
             FrenchScrivo(l);
             l.machine.windows.m_nToolbarLooks = 1;
         },
         {"61309: 0x1041", "61314: 0x41", "61217: 0x1040"}},
        {"normal",
         [](Launcher& l) { l.WithFrenchScrivo("4.0.95"); },
         {"61218: 0x1040", "61217: 0x1040"}},
        {"addvoices",
         [](Launcher& l) {
             FrenchScrivo(l);
             l.machine.processes.m_bStartFails = true;
         },
         {"61309: 0x1041", "61216: 0x1010"}},
    };
    for (const auto& c : cases) {
        Launcher launcher(*FindDistribution(c.distribution));
        c.arrange(launcher);
        launcher.Start();
        for (int signal = 0; signal < NUM_COMPONENTS && !launcher.Run().HasEnded(); ++signal)
            launcher.Signal();
        EXPECT_EQ(launcher.user.m_boxFlags, c.flags) << c.distribution;
    }
}

// The main product's desktop shortcut, after its setup: on the keyboard product's medium one
// that its setup made goes, one that was there before stays; on another medium it is never
// touched.
TEST(WholeRun, RemovesOnlyTheShortcutThatTheKeyboardMediumsSetupMade) {
    const struct {
        const char* distribution;
        bool iconBefore;
        bool removed;
    } cases[] = {{"tavlo", false, true}, {"tavlo", true, false}, {"normal", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.distribution) + (c.iconBefore ? ", icon there" : ""));
        Launcher launcher(*FindDistribution(c.distribution));
        launcher.machine.shell.m_bScrivoIcon = c.iconBefore;
        launcher.Start();
        launcher.Signal();
        const std::vector<std::string>& actions = launcher.machine.shell.m_actions;
        EXPECT_EQ(std::count(actions.begin(), actions.end(), "shortcuts removed"),
                  c.removed ? 1 : 0);
        EXPECT_EQ(Traced("Trying to delete icon\n"), c.removed);
        EXPECT_TRUE(Traced(std::string("m_bScrivoIconPreviouslyExisted = ") +
                           (c.iconBefore ? "1" : "0") + "\n"));
    }
}

// /repair on the keyboard product's medium: its own row, the first of the catalog, is repaired
// first, in place, and then the main product.
TEST(WholeRepair, StartsWithTheFirstRowOfTheCatalog) {
    Launcher launcher(*FindDistribution("tavlo"));
    launcher.WithFrenchScrivo("4.0.96");
    launcher.machine.installer.Install(COMPONENT_TAVLO, "3.3.3", "C:\\Tavlo");
    launcher.options.switches.bRepair = true;
    launcher.Start();
    launcher.Signal();
    launcher.Signal();

    const Lines started = launcher.Started();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0], std::string("\"D:\\") + kCatalog[COMPONENT_TAVLO].pszSetupPath +
                              "\" /s /V\"INSTALLDIR=\\\"C:\\\\Tavlo\\\" REINSTALL=ALL "
                              "REINSTALLMODE=omus ALLUSERS=1 /qb\"");
    EXPECT_TRUE(launcher.Removed().empty());
    EXPECT_EQ(launcher.Run().Outcome(), RunOutcome::Completed);
}

// The end check asks for the first row of the catalog as for any other: the keyboard product's
// upgrade whose setup signals without installing ends the run as failed, with 61216 for it, and
// with the setup's own code when it ended with an error, never with a success's (a restart asked
// for would tell a deployment that all went well).
TEST(WholeRunEnd, ChecksTheFirstRowOfTheCatalogAsAnyOther) {
    const struct {
        bool installs;
        unsigned long setupExitCode;
        RunOutcome outcome;
        unsigned long exitCode;
        const char* boxes;
    } cases[] = {
        {true, 0, RunOutcome::Completed, 0, "61217: 0x1040"},
        {false, 0, RunOutcome::PackageFailed, 1603, "61216: 0x1010"},
        {false, 3010, RunOutcome::PackageFailed, 1603, "61216: 0x1010"},
        {false, 1625, RunOutcome::PackageFailed, 1625, "61216: 0x1010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.installs ? "installed" : "not installed") +
                     ", setup ended with " + std::to_string(c.setupExitCode));
        Launcher launcher(*FindDistribution("upgradeonly"));
        launcher.machine.installer.Install(COMPONENT_TAVLO, "0.0.1", "C:\\Tavlo");
        const auto installs = launcher.machine.processes.m_onStart;
        launcher.machine.processes.m_onStart = [installs, &c](StandInProcesses::Started& setup) {
            if (c.installs || setup.row != COMPONENT_TAVLO)
                installs(setup);
            setup.bEnded = true;
            setup.exitCode = c.setupExitCode;
        };
        launcher.Start();
        for (int signal = 0; signal < 4 && !launcher.Run().HasEnded(); ++signal)
            launcher.Signal();

        ASSERT_TRUE(launcher.Run().HasEnded());
        EXPECT_EQ(launcher.Removed(), std::vector<int>{COMPONENT_TAVLO});
        EXPECT_EQ(launcher.Started().size(), 1u);
        EXPECT_EQ(launcher.Run().Outcome(), c.outcome);
        EXPECT_EQ(launcher.Run().ExitCode(), c.exitCode);
        EXPECT_EQ(launcher.user.m_boxFlags, Lines{c.boxes});
        if (!c.installs) {
            EXPECT_EQ(std::string(launcher.Run().OutcomeDetail().c_str()),
                      std::string("row 0 (") + kCatalog[COMPONENT_TAVLO].pszName +
                          "): its setup signalled, but the Installer does not have it installed");
        }
    }
}

} // namespace
