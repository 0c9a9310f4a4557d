// fleet_simulation: whole runs of the launcher (CRun) on the stand-in machine, each drawn from a
// seed: the distribution and what its medium carries, each row's state on the machine, the
// upgrade marker and the language file, the command line, and faults in time (setups that fail,
// hang, signal twice or late, ask for a restart; the Installer busy, refusing a removal; a later
// launcher's close; the watchdog). After each run it checks what must hold of every run.
//
//   fleet_simulation [--runs N] [--seed S] [--first K]
//   fleet_simulation [--trace] --replay D,D,...
//
// --first K starts at run K of the seed (run K is the same however many go before it).
//
// Every draw of a run is a number from a list, so a failing run is its list: the program shrinks
// the list of the first run that fails (later draws taken as 0, each draw made smaller) as long
// as the same check still fails, and prints the line that reruns the smallest. Exit 0 when every
// run held.
#include "launcher/Run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "common/MessageIds.h"
#include "common/RunReport.h"
#include "common/TraceOrder.h"
#include "common/TraceProtocol.h"
#include "launcher/Switches.h"
#include "launcher/tests/QueuedWindow.h"
#include "tests/support/StandInMachine.h"
#include "tests/support/TraceRecorder.h"

    namespace {

    // The draws of a run: from a random stream, or replayed from a list (0 past its end). Each draw
    // is kept, so that the run can be replayed and shrunk.
    class Draws {
      public:
        explicit Draws(std::uint64_t seed) : m_random(seed), m_bReplay(false) {}
        explicit Draws(std::vector<unsigned> replay)
            : m_replay(std::move(replay)), m_bReplay(true) {}

        // A number below `n`, 0 the plainest.
        unsigned Below(unsigned n) {
            unsigned value = 0;
            if (!m_bReplay)
                value = static_cast<unsigned>(m_random() % n);
            else if (m_taken.size() < m_replay.size())
                value = m_replay[m_taken.size()] % n;
            m_taken.push_back(value);
            return value;
        }
        // True once in `n` draws.
        bool OneIn(unsigned n) { return Below(n) == n - 1; }
        const std::vector<unsigned>& Taken() const { return m_taken; }

      private:
        std::mt19937_64 m_random;
        std::vector<unsigned> m_replay;
        std::vector<unsigned> m_taken;
        bool m_bReplay;
    };

    // What a component setup does once started.
    enum class SetupBehaviour {
        Installs,              // installs its row, signals, ends with 0
        FailsWithCode,         // ends with an error of its own and never signals
        EndsWithoutSignal,     // ends with 0, never signals, installs nothing
        Hangs,                 // neither signals nor ends
        SignalsTwice,          // installs, signals, signals again a moment later, ends with 0
        RestartBeforeSignal,   // installs, ends with 3010, then its signal comes
        RestartAfterSignal,    // installs, signals, ends with 3010
        SignalsThenFails,      // signals, then ends with an error of its own, its row not installed
        SignalsWithoutInstall, // signals and ends with 0 without installing
        NotStarted,            // its program cannot be started
    };
    constexpr int kBehaviours = 10;

    // --trace: a replayed run's trace is printed.
    bool g_bPrintTrace = false;
    // How many runs ended with each outcome, for the closing summary.
    std::map<std::string, int> g_outcomes;

    std::string Version(int major, int minor, int build) {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
    }

    std::string MediumVersion(int row) {
        const CatalogEntry& entry = kCatalog[row];
        return Version(entry.nMajor, entry.nMinor, entry.nBuild);
    }

    // -1, 0 or 1 as version `a` is older, the same or newer than `b` ("4.0.96").
    int CompareVersions(const std::string& a, const std::string& b) {
        int x[3] = {0, 0, 0};
        int y[3] = {0, 0, 0};
        std::sscanf(a.c_str(), "%d.%d.%d", &x[0], &x[1], &x[2]);
        std::sscanf(b.c_str(), "%d.%d.%d", &y[0], &y[1], &y[2]);
        for (int i = 0; i < 3; ++i) {
            if (x[i] != y[i])
                return x[i] < y[i] ? -1 : 1;
        }
        return 0;
    }

    // The rows whose product code is `code`.
    std::vector<int> RowsOfProduct(const std::string& code) {
        std::vector<int> rows;
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (code == kCatalog[row].pszProductCode)
                rows.push_back(row);
        }
        return rows;
    }

    constexpr unsigned long kLaterLauncher = 4242;
    // The longest text the trace channel sends (the recorder cuts as the channel does).
    constexpr size_t kTraceTextLimit = 500;
    constexpr std::uint32_t kSecond = 1000;
    constexpr std::uint32_t kMinute = 60 * kSecond;
    // A run that has not ended two hours after its start never will: the watchdog ends every run an
    // hour after its installation started, and the waits before that are shorter.
    constexpr std::uint32_t kRunTimeLimit = 120 * kMinute;

    // One simulated run: the machine, its world of things that happen in time, the launcher's
    // window and user, and the checks.
    class FleetRun {
      public:
        FleetRun(Draws& draws) : m_draws(draws) {}

        // Draws the run, runs it, checks it. Empty when every check held, else the first broken.
        std::string Go();

      private:
        // Something that happens at a tick, in the order it was scheduled among those of that tick.
        struct Event {
            std::uint32_t at;
            int order;
            std::function<void()> happen;
        };
        // A setup the run started, as the world sees it.
        struct Setup {
            int row = -1;
            unsigned process = 0;
            SetupBehaviour behaviour = SetupBehaviour::Installs;
            unsigned long ownCode = 0;
            bool bSignalled = false;
            bool bEnded = false;
            bool bEndedBeforeClose = false;
            unsigned long exitCode = 0;
        };
        class Window;
        class User;

        void Schedule(std::uint32_t at, std::function<void()> happen) {
            m_events.push_back(Event{at, m_nEventOrder++, std::move(happen)});
        }
        // Everything due by now happens.
        void Sync();
        void Fail(const std::string& why) {
            if (m_failure.empty())
                m_failure = why;
        }

        void DrawMedium();
        void DrawMachine();
        void DrawCommandLine();
        void DrawFaults();
        void OnSetupStart(StandInProcesses::Started& started);
        void OnRemoval(const std::string& productCode);
        bool SomeSetupInstalls() const;
        bool SetupProgramThere(int row) const;

        void Drive();
        void CheckRun();
        void CheckPlanOnly();
        void CheckLog();
        void CheckExitCode();
        void CheckMachine();
        void CheckPlanFollowed();

        Draws& m_draws;
        StandInMachine m_machine;
        const Distribution* m_pDistribution = nullptr;
        RunOptions m_options;
        std::string m_commandLine;
        std::vector<Event> m_events;
        int m_nEventOrder = 0;
        std::vector<Setup> m_setups;
        std::vector<SetupBehaviour> m_behaviours; // of the n-th setup started
        std::vector<unsigned long> m_ownCodes;
        bool m_bInstallerHeld = false;
        // Something drawn that the run's plan cannot foresee.
        bool m_bDeparture = false;
        bool m_bHungSetupDrawn = false;
        // The Installer cannot answer for one of the products the machine has.
        bool m_bQueryFailed = false;
        // A later launcher closes this one while box number `m_nCloseAtBox` is shown (-1: none).
        int m_nCloseAtBox = -1;
        int m_nBoxes = 0;
        std::vector<unsigned> m_boxes; // the English numbers of the boxes asked
        std::set<std::string> m_removedWithReplacement;
        std::map<std::string, std::string> m_had; // product code to version, at the start
        std::map<std::string, std::string> m_filesAtStart;
        std::unique_ptr<Window> m_pWindow;
        std::unique_ptr<User> m_pUser;
        std::unique_ptr<CRun> m_pRun;
        std::uint32_t m_startTick = 0;
        std::string m_failure;
    };

    // The launcher's window: the protocol's messages in its queue, the timers the run asked for,
    // each posting its message when due, and waits that let time pass.
    class FleetRun::Window final : public CQueuedWindow {
      public:
        explicit Window(FleetRun& fleet) : m_fleet(fleet) {}

        // The timers that are due post their message, once each however late.
        void PostDueTimers(std::uint32_t now) {
            for (auto& timer : m_timers) {
                if (static_cast<std::int32_t>(now - timer.second.next) >= 0) {
                    Post(Kind::Timer, timer.first);
                    while (static_cast<std::int32_t>(now - timer.second.next) >= 0)
                        timer.second.next += timer.second.period;
                }
            }
        }
        // The earliest tick a timer is due.
        bool NextTimer(std::uint32_t& at) const {
            bool any = false;
            for (const auto& timer : m_timers) {
                if (!any || static_cast<std::int32_t>(timer.second.next - at) < 0)
                    at = timer.second.next;
                any = true;
            }
            return any;
        }
        void SetTimer(unsigned id, unsigned periodMs) override {
            const std::uint32_t now = m_fleet.m_machine.clock.m_now;
            m_timers[id] = Timer{periodMs, now + periodMs};
        }
        bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override {
            StandInClock& clock = m_fleet.m_machine.clock;
            const std::uint32_t start = clock.m_now;
            while (true) {
                m_fleet.Sync();
                PostDueTimers(clock.m_now);
                if (!condition())
                    return true;
                if (CloseRequested() || clock.m_now - start >= patienceMs)
                    return false;
                Pump();
                clock.m_now += 100;
            }
        }

      private:
        struct Timer {
            unsigned period;
            std::uint32_t next;
        };
        FleetRun& m_fleet;
        std::map<unsigned, Timer> m_timers;
    };

    // The run's user: a person at the screen who reads each box for a while and answers it, mostly
    // with OK, and answers the dialogs as drawn; or nobody, as with /quiet and /passive.
    class FleetRun::User final : public IRunUser {
      public:
        User(FleetRun& fleet, bool showsWindows) : m_fleet(fleet), m_bShowsWindows(showsWindows) {}

        void ShowWait(const char*) override {}
        void HideWait() override {}
        // /plan has no launcher window that anybody could close.
        bool IsCloseRequested() const override {
            return !m_fleet.m_options.switches.bPlan && m_fleet.m_pWindow->CloseRequested();
        }
        bool ShowsWindows() const override { return m_bShowsWindows; }

      private:
        int DoAsk(const BoxRequest& box) override {
            FleetRun& fleet = m_fleet;
            fleet.m_boxes.push_back(box.messageId);
            const int index = fleet.m_nBoxes++;
            if (!m_bShowsWindows)
                return ANSWER_OK;
            Window& window = *fleet.m_pWindow;
            if (window.m_bBoxesEnded)
                return ANSWER_CANCEL;
            static const std::uint32_t kReading[] = {300, 2 * kSecond, 10 * kSecond, 40 * kSecond};
            fleet.m_machine.clock.m_now += kReading[fleet.m_draws.Below(4)];
            if (index == fleet.m_nCloseAtBox)
                window.Post(Window::Kind::Close, kLaterLauncher);
            int answer = ANSWER_OK;
            // The main product's window stays open: after a few times the user gives up.
            if (box.messageId == IDS_EXIT_MAIN_PRODUCT && ++m_nExitAsks > 3)
                answer = ANSWER_CANCEL;
            if ((box.type & BOX_OK_CANCEL) && fleet.m_draws.OneIn(16)) {
                fleet.m_bDeparture = true;
                answer = ANSWER_CANCEL;
            }
            // The box's modal loop delivers the window's messages meanwhile.
            fleet.Sync();
            window.PostDueTimers(fleet.m_machine.clock.m_now);
            window.Pump();
            return window.m_bBoxesEnded ? ANSWER_CANCEL : answer;
        }
        bool DoChooseProducts(ProductChoice& choice) override {
            Draws& draws = m_fleet.m_draws;
            if (!m_bShowsWindows) {
                choice.bInstallScrivo = true;
                return true;
            }
            if (draws.OneIn(20)) {
                m_fleet.m_bDeparture = true;
                return false;
            }
            choice.bInstallScrivo = true;
            choice.bInstallVocora = false;
            switch (draws.Below(4)) {
            case 1:
                if (choice.bEnableScrivoAndVocora)
                    choice.bInstallVocora = true;
                break;
            case 2:
                if (choice.bEnableVocoraOnly) {
                    choice.bInstallScrivo = false;
                    choice.bInstallVocora = true;
                }
                break;
            case 3:
                if (choice.bEnableAddVoices)
                    choice.bInstallScrivo = false;
                break;
            default:
                break;
            }
            return true;
        }
        bool DoChooseVoices(VoiceChoice& choice) override {
            Draws& draws = m_fleet.m_draws;
            if (!m_bShowsWindows)
                return true;
            if (draws.OneIn(20)) {
                m_fleet.m_bDeparture = true;
                return false;
            }
            for (int i = 0; choice.pVoiceList && i < choice.pVoiceList->GetSize(); ++i) {
                if (draws.OneIn(4))
                    choice.pVoiceList->GetAt(i)->bChecked = !choice.pVoiceList->GetAt(i)->bChecked;
            }
            return true;
        }

        FleetRun& m_fleet;
        const bool m_bShowsWindows;
        int m_nExitAsks = 0;
    };

    void FleetRun::Sync() {
        const std::uint32_t now = m_machine.clock.m_now;
        while (true) {
            size_t next = m_events.size();
            for (size_t i = 0; i < m_events.size(); ++i) {
                const Event& event = m_events[i];
                if (static_cast<std::int32_t>(now - event.at) < 0)
                    continue;
                if (next == m_events.size() || event.at < m_events[next].at ||
                    (event.at == m_events[next].at && event.order < m_events[next].order))
                    next = i;
            }
            if (next == m_events.size())
                return;
            const std::function<void()> happen = std::move(m_events[next].happen);
            m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(next));
            happen();
        }
    }

    void FleetRun::DrawMedium() {
        const DistributionList all = AllDistributions();
        const unsigned count = static_cast<unsigned>(all.end() - all.begin());
        m_pDistribution = all.begin() + m_draws.Below(count);
        // A medium in a folder so deep that a setup's command line passes the trace's line.
        std::string root = "D:\\";
        if (m_draws.OneIn(12))
            root = "D:\\" + std::string(240, 'm') + "\\" + std::string(200, 'n') + "\\";
        m_options.strLauncherFolder = root.c_str();
        m_options.bVistaOrLater = !m_draws.OneIn(6);
        // Every setup program the distribution carries, but those that are missing; with some
        // media, the setups of rows it does not carry as well.
        const MediumContents medium(*m_pDistribution);
        const bool extra = m_draws.OneIn(5);
        const bool missing = m_draws.OneIn(5);
        // One draw for each setup program, carried or not.
        const auto place = [&](const char* path, bool carried) {
            if (carried ? !(m_draws.OneIn(16) && missing) : extra)
                m_machine.files.m_files[root + path] = "MZ";
        };
        for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row) {
            if (!kCatalog[row].bMultiLanguageProduct)
                place(kCatalog[row].pszSetupPath, medium.Carries(row));
            const LangStruct* variants = VariantsOf(row);
            for (int language = 0; variants && language < NUM_LANGUAGES; ++language)
                place(variants[language].pszSetupPath, medium.CarriesVariant(row, language));
        }
    }

    void FleetRun::DrawMachine() {
        StandInInstaller& installer = m_machine.installer;
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            const CatalogEntry& entry = kCatalog[row];
            // Most rows are absent; the others older, current, newer, or current for one user.
            const unsigned state = m_draws.Below(12);
            if (state < 7)
                continue;
            std::string version = MediumVersion(row);
            if (state == 7)
                version = entry.nBuild > 0 ? Version(entry.nMajor, entry.nMinor, entry.nBuild - 1)
                                           : Version(entry.nMajor - 1, entry.nMinor, entry.nBuild);
            else if (state == 9)
                version = Version(entry.nMajor, entry.nMinor, entry.nBuild + 1);
            std::string folder = row == COMPONENT_SCRIVO
                                     ? std::string("C:\\Scrivo")
                                     : std::string("C:\\Program Files\\") + entry.pszName;
            if (state == 11)
                folder = std::string("C:\\Users\\ana\\AppData\\Local\\Programs\\") + entry.pszName;
            installer.m_products[entry.pszProductCode] =
                StandInInstaller::Product{version, folder, false};
        }
        if (m_draws.OneIn(8))
            installer.m_products[BABEL_PRODUCT_CODE] =
                StandInInstaller::Product{"1.0.0", "C:\\Babel", false};
        // The main product's language file, where it is installed (or was).
        static const char* const kLanguageFiles[] = {nullptr,  "English", "French",
                                                     "German", "Spanish", "Klingon"};
        const char* language = kLanguageFiles[m_draws.Below(6)];
        const auto scrivo = installer.m_products.find(kCatalog[COMPONENT_SCRIVO].pszProductCode);
        if (language)
            m_machine.files
                .m_files[(scrivo != installer.m_products.end() ? scrivo->second.folder
                                                               : std::string("C:\\Scrivo")) +
                         "\\SCLang.txt"] = language;
        m_machine.shell.m_bMarker = m_draws.OneIn(5);
        m_machine.shell.m_bScrivoIcon = m_draws.OneIn(2);
        // Earlier launchers that take a while to go.
        if (m_draws.OneIn(6))
            m_machine.windows.m_nEarlierLooks = 1 + static_cast<int>(m_draws.Below(20));
    }

    void FleetRun::DrawCommandLine() {
        std::vector<std::string> words;
        static const char* const kModes[] = {"",    "",       "/quiet", "/passive", "/q",
                                             "/qn", "-quiet", "/s",     "/silent",  "/verysilent"};
        const char* mode = kModes[m_draws.Below(10)];
        if (*mode)
            words.push_back(mode);
        if (m_draws.OneIn(3))
            words.push_back("/norestart");
        // The answers, with a few that are refused among them.
        static const char* const kProducts[] = {
            "scrivo", "scrivo", "scrivo,vocora", "scrivo,vocora", "vocora",
            "none",   "none",   "vocora,none",   "bogus",         "scrivo,scrivo"};
        const unsigned products = m_draws.Below(40);
        if (products < 10)
            words.push_back(std::string("/products ") + kProducts[products]);
        static const char* const kVoices[] = {"none",    "antoine",        "antoine",
                                              "heather", "uk-english",     "antoine,heather",
                                              "nobody",  "antoine,antoine"};
        const unsigned voices = m_draws.Below(32);
        if (voices < 8)
            words.push_back(std::string("/voices ") + kVoices[voices]);
        if (m_draws.OneIn(6) && *mode)
            words.push_back("/waitforscrivo 5");
        if (m_draws.OneIn(10))
            words.push_back("/plan");
        const unsigned cleanup = m_draws.Below(20);
        if (cleanup == 0)
            words.push_back("/cleanall");
        else if (cleanup == 1)
            words.push_back("/clean3");
        static const char* const kRefused[] = {"/bogus", "/quiet /quiet", "/waitforscrivo 9999",
                                               "/products"};
        const unsigned refused = m_draws.Below(100);
        if (refused < 4)
            words.push_back(kRefused[refused]);
        for (const std::string& word : words)
            m_commandLine += (m_commandLine.empty() ? "" : " ") + word;
        m_options.switches = ParseSetupSwitches(m_commandLine.c_str());
    }

    void FleetRun::DrawFaults() {
        StandInInstaller& installer = m_machine.installer;
        // One draw for each row, installed or not, so that a row's state drawn otherwise leaves the
        // later draws where they were.
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            const auto product = installer.m_products.find(kCatalog[row].pszProductCode);
            if (m_draws.OneIn(10) && product != installer.m_products.end()) {
                product->second.bRefusesRemoval = true;
                m_bDeparture = true;
            }
        }
        const unsigned failingRow = m_draws.Below(NUM_COMPONENTS * 4);
        if (failingRow < NUM_COMPONENTS && installer.IsInstalled(static_cast<int>(failingRow))) {
            installer.m_failingQueries.insert(kCatalog[failingRow].pszProductCode);
            m_bQueryFailed = true;
            m_bDeparture = true;
        }
        // Another installation holds the Installer for a while.
        if (m_draws.OneIn(6)) {
            static const std::uint32_t kFrom[] = {0, kSecond, 20 * kSecond, 2 * kMinute};
            static const std::uint32_t kFor[] = {500, 30 * kSecond, 4 * kMinute, 11 * kMinute};
            const std::uint32_t from = m_startTick + kFrom[m_draws.Below(4)];
            const std::uint32_t until = from + kFor[m_draws.Below(4)];
            Schedule(from, [this] { m_bInstallerHeld = true; });
            Schedule(until, [this] { m_bInstallerHeld = false; });
            m_bDeparture = true;
        }
        // The main product runs, and is closed after a while or never.
        if (m_draws.OneIn(8)) {
            m_machine.windows.m_nToolbarLooks = m_draws.OneIn(3) ? 1 << 30 : 2;
            m_bDeparture = true;
        }
        // A later launcher's close, at a moment of the run or while a box is shown.
        if (m_draws.OneIn(8)) {
            static const std::uint32_t kAt[] = {
                0, 50, 200, kSecond, 5 * kSecond, 30 * kSecond, 2 * kMinute, 40 * kMinute};
            Schedule(m_startTick + kAt[m_draws.Below(8)],
                     [this] { m_pWindow->Post(Window::Kind::Close, kLaterLauncher); });
            m_bDeparture = true;
        }
        if (m_draws.OneIn(10)) {
            m_nCloseAtBox = static_cast<int>(m_draws.Below(4));
            m_bDeparture = true;
        }
        // What each setup the run starts will do, in the order they are started.
        for (int n = 0; n < 24; ++n) {
            SetupBehaviour behaviour = SetupBehaviour::Installs;
            if (m_draws.OneIn(5))
                behaviour = static_cast<SetupBehaviour>(1 + m_draws.Below(kBehaviours - 1));
            static const unsigned long kOwnCodes[] = {1603, 1625, 2, 1618, 87};
            m_behaviours.push_back(behaviour);
            m_ownCodes.push_back(kOwnCodes[m_draws.Below(5)]);
        }
    }

    bool FleetRun::SomeSetupInstalls() const {
        for (const Setup& setup : m_setups) {
            if (!setup.bSignalled && !setup.bEnded)
                return true;
        }
        return false;
    }

    bool FleetRun::SetupProgramThere(int row) const {
        const std::string root = m_options.strLauncherFolder.c_str();
        const auto there = [&](const char* path) {
            return m_machine.files.m_files.count(root + path) != 0;
        };
        if (!kCatalog[row].bMultiLanguageProduct && there(kCatalog[row].pszSetupPath))
            return true;
        const LangStruct* variants = VariantsOf(row);
        for (int language = 0; variants && language < NUM_LANGUAGES; ++language) {
            if (there(variants[language].pszSetupPath))
                return true;
        }
        return false;
    }

    void FleetRun::OnSetupStart(StandInProcesses::Started & started) {
        Sync();
        const std::uint32_t now = m_machine.clock.m_now;
        if (m_bInstallerHeld)
            Fail("row " + std::to_string(started.row) +
                 "'s setup was started while another installation held the Installer");
        if (SomeSetupInstalls())
            Fail("row " + std::to_string(started.row) +
                 "'s setup was started while another setup was still installing");
        const size_t n = m_setups.size();
        Setup setup;
        setup.row = started.row;
        setup.process = static_cast<unsigned>(n + 1);
        setup.behaviour = n < m_behaviours.size() ? m_behaviours[n] : SetupBehaviour::Installs;
        setup.ownCode = n < m_ownCodes.size() ? m_ownCodes[n] : 1603;
        m_setups.push_back(setup);
        if (setup.behaviour != SetupBehaviour::Installs)
            m_bDeparture = true;
        // Only a setup that neither signals nor ends leaves the run to its watchdog.
        if (setup.behaviour == SetupBehaviour::Hangs)
            m_bHungSetupDrawn = true;
        // The next start fails when its draw says so.
        m_machine.processes.m_bStartFails =
            n + 1 < m_behaviours.size() && m_behaviours[n + 1] == SetupBehaviour::NotStarted;
        if (m_machine.processes.m_bStartFails)
            m_bDeparture = true;

        static const std::uint32_t kInstalling[] = {2 * kSecond, 20 * kSecond, 90 * kSecond};
        static const std::uint32_t kEnding[] = {200, 2 * kSecond, 8 * kSecond};
        const std::uint32_t signalAt = now + kInstalling[m_draws.Below(3)];
        const std::uint32_t endAt = signalAt + kEnding[m_draws.Below(3)];
        const int row = started.row;
        const std::string folder = StandInProcesses::InstallDirOf(started.commandLine);
        const auto install = [this, row, folder] {
            if (row < 0)
                return;
            m_machine.installer.m_products[kCatalog[row].pszProductCode] =
                StandInInstaller::Product{MediumVersion(row),
                                          folder.empty() ? std::string("C:\\Program Files\\") +
                                                               kCatalog[row].pszName
                                                         : folder,
                                          false};
        };
        // pkgping's signal carries the tick it was posted at, however late the world sees it.
        const auto signalPosted = [this, n](std::uint32_t at) {
            return [this, n, at] {
                m_setups[n].bSignalled = true;
                m_pWindow->Post(Window::Kind::Signal, at);
            };
        };
        const auto end = [this, n](unsigned long code) {
            return [this, n, code] {
                Setup& ended = m_setups[n];
                ended.bEnded = true;
                ended.bEndedBeforeClose = !m_pWindow->m_bClosed;
                ended.exitCode = code;
                StandInProcesses::Started& process = m_machine.processes.m_started.at(n);
                process.bEnded = true;
                process.exitCode = code;
            };
        };
        switch (setup.behaviour) {
        case SetupBehaviour::Installs:
        case SetupBehaviour::NotStarted:
            Schedule(signalAt, install);
            Schedule(signalAt, signalPosted(signalAt));
            Schedule(endAt, end(0));
            break;
        case SetupBehaviour::FailsWithCode:
            Schedule(signalAt, end(setup.ownCode));
            break;
        case SetupBehaviour::EndsWithoutSignal:
            Schedule(signalAt, end(0));
            break;
        case SetupBehaviour::Hangs:
            break;
        case SetupBehaviour::SignalsTwice:
            // pkgping run twice at the end of the installation: within the gap before the next
            // package.
            Schedule(signalAt, install);
            Schedule(signalAt, signalPosted(signalAt));
            Schedule(signalAt + 1500, signalPosted(signalAt + 1500));
            Schedule(endAt, end(0));
            break;
        case SetupBehaviour::RestartBeforeSignal:
            Schedule(signalAt, install);
            Schedule(signalAt, end(3010));
            Schedule(endAt, signalPosted(endAt));
            break;
        case SetupBehaviour::RestartAfterSignal:
            Schedule(signalAt, install);
            Schedule(signalAt, signalPosted(signalAt));
            Schedule(endAt, end(3010));
            break;
        case SetupBehaviour::SignalsThenFails:
            Schedule(signalAt, signalPosted(signalAt));
            Schedule(endAt, end(setup.ownCode));
            break;
        case SetupBehaviour::SignalsWithoutInstall:
            Schedule(signalAt, signalPosted(signalAt));
            Schedule(endAt, end(0));
            break;
        }
    }

    void FleetRun::OnRemoval(const std::string& productCode) {
        Sync();
        if (m_bInstallerHeld)
            Fail("product " + productCode +
                 " was removed while another installation held the Installer");
        if (SomeSetupInstalls())
            Fail("product " + productCode + " was removed while a setup was still installing");
        // Its replacement: the row's own setup; the old Babel engine's is the core's.
        std::vector<int> rows = RowsOfProduct(productCode);
        if (productCode == BABEL_PRODUCT_CODE)
            rows.push_back(COMPONENT_ACAPELA_CORE);
        for (int row : rows) {
            if (SetupProgramThere(row))
                m_removedWithReplacement.insert(productCode);
        }
    }

    std::string FleetRun::Go() {
        m_startTick = m_machine.clock.m_now;
        DrawMedium();
        DrawMachine();
        DrawCommandLine();
        DrawFaults();
        for (const auto& product : m_machine.installer.m_products)
            m_had[product.first] = product.second.version;
        m_filesAtStart = m_machine.files.m_files;
        m_machine.messages.m_texts[IDS_INSTALL_PROBLEM] = "Problem with %s.";

        m_machine.processes.m_onStart = [this](StandInProcesses::Started& started) {
            OnSetupStart(started);
        };
        m_machine.processes.m_onLook = [this] { Sync(); };
        m_machine.processes.m_bStartFails =
            !m_behaviours.empty() && m_behaviours[0] == SetupBehaviour::NotStarted;
        m_bDeparture = m_bDeparture || m_machine.processes.m_bStartFails;
        m_machine.installer.m_onRemove = [this](const std::string& code) { OnRemoval(code); };
        m_machine.installer.m_isBusy = [this] {
            Sync();
            return m_bInstallerHeld;
        };
        // Each query takes a moment, in which the world goes on.
        m_machine.installer.m_onQuery = [this] {
            m_machine.clock.m_now += 5;
            Sync();
        };

        const bool unattended = IsUnattended(m_options.switches);
        m_pWindow = std::make_unique<Window>(*this);
        // /plan runs with nobody at the screen, whatever the mode.
        m_pUser = std::make_unique<User>(*this, !unattended && !m_options.switches.bPlan);
        m_pRun = std::make_unique<CRun>(*m_pDistribution, m_options, *m_pUser, *m_pWindow,
                                        m_machine.Parts());
        m_pWindow->Attach(*m_pRun);
        ClearTrace();
        if (m_options.switches.bPlan) {
            m_pRun->PlanOnly();
            CheckPlanOnly();
        } else {
            Drive();
            CheckRun();
        }
        CheckLog();
        ++g_outcomes[m_pRun->HasEnded() ? OutcomeText(m_pRun->Outcome()).keyword : "none"];
        if (m_failure.empty())
            return m_failure;
        return m_failure + " [" + m_pDistribution->pszName + " medium in " +
               std::string(m_options.strLauncherFolder.c_str()).substr(0, 40) +
               ", command line \"" + m_commandLine + "\"]";
    }

    void FleetRun::Drive() {
        StandInClock& clock = m_machine.clock;
        Sync();
        m_pWindow->Post(Window::Kind::Start);
        m_pWindow->Pump();
        while (!m_pWindow->m_bClosed) {
            if (clock.m_now - m_startTick > kRunTimeLimit) {
                Fail("the run had not ended two hours after its start");
                return;
            }
            // On to the next thing that happens: an event or a timer.
            std::uint32_t next = clock.m_now + kMinute;
            for (const Event& event : m_events) {
                if (static_cast<std::int32_t>(event.at - next) < 0)
                    next = event.at;
            }
            std::uint32_t timer = next;
            if (m_pWindow->NextTimer(timer) && static_cast<std::int32_t>(timer - next) < 0)
                next = timer;
            if (static_cast<std::int32_t>(next - clock.m_now) > 0)
                clock.m_now = next;
            Sync();
            m_pWindow->PostDueTimers(clock.m_now);
            m_pWindow->Pump();
        }
    }

    void FleetRun::CheckPlanOnly() {
        // /plan changes nothing: no box, no removal, no start, no marker, no file.
        if (!m_machine.installer.m_removals.empty())
            Fail("/plan removed a product");
        if (!m_machine.processes.m_started.empty())
            Fail("/plan started a setup");
        std::map<std::string, std::string> now;
        for (const auto& product : m_machine.installer.m_products)
            now[product.first] = product.second.version;
        if (now != m_had)
            Fail("/plan changed the products installed");
        if (m_machine.files.m_files != m_filesAtStart)
            Fail("/plan changed the files");
        if (!m_pRun->HasEnded())
            Fail("/plan did not end");
        if (m_pRun->HasEnded() && m_pRun->Outcome() != RunOutcome::Planned &&
            m_pRun->Outcome() != RunOutcome::BadCommandLine &&
            m_pRun->Outcome() != RunOutcome::InstallerBusy &&
            m_pRun->Outcome() != RunOutcome::SurveyFailed)
            Fail(std::string("/plan ended with ") + OutcomeText(m_pRun->Outcome()).keyword);
        CheckExitCode();
    }

    void FleetRun::CheckRun() {
        if (!m_pWindow->m_bClosed)
            return;
        if (!m_pRun->HasEnded())
            Fail("the window closed, but the run has no outcome");
        if (m_pRun->Outcome() == RunOutcome::ClosedByWatchdog && !m_bHungSetupDrawn)
            Fail("the watchdog ended a run in which every setup signalled or ended");
        if (m_machine.clock.m_now - m_startTick > kRunTimeLimit)
            Fail("the run ended more than two hours after its start");
        // An answer the Installer could not give is never taken for "not installed".
        if (m_bQueryFailed &&
            (!m_machine.processes.m_started.empty() || !m_machine.installer.m_removals.empty()))
            Fail("the run went on to remove or start after an Installer query failed");
        CheckExitCode();
        CheckMachine();
        CheckPlanFollowed();
    }

    void FleetRun::CheckExitCode() {
        if (!m_pRun->HasEnded())
            return;
        const RunOutcome outcome = m_pRun->Outcome();
        unsigned long expected = ExitCodeOf(outcome, 0);
        if (outcome == RunOutcome::Planned) {
            expected = ExitCodeOf(m_pRun->Plan().outcome, 0);
        } else if (outcome == RunOutcome::Completed) {
            for (const Setup& setup : m_setups) {
                if (setup.bEndedBeforeClose && SetupAskedForRestart(setup.exitCode))
                    expected = EXIT_RESTART_REQUIRED;
            }
        } else if (outcome == RunOutcome::SurveyFailed) {
            expected = ExitCodeOf(outcome, 1627); // the stand-in Installer's failing query
        } else if (outcome == RunOutcome::RemovalFailed || outcome == RunOutcome::CleanupFailed) {
            expected = ExitCodeOf(outcome, 1603); // the stand-in Installer's refusal
        } else if (outcome == RunOutcome::PackageFailed) {
            // The failing row's setup's own code, when it ended with an error before the run did.
            int row = -1;
            std::sscanf(m_pRun->OutcomeDetail().c_str(), "row %d", &row);
            unsigned long own = 0;
            for (const Setup& setup : m_setups) {
                if (setup.row == row && setup.bEndedBeforeClose && !SetupSucceeded(setup.exitCode))
                    own = setup.exitCode;
            }
            expected = ExitCodeOf(outcome, own);
        }
        if (m_pRun->ExitCode() != expected)
            Fail(std::string("the run ended ") + OutcomeText(outcome).keyword + " with exit code " +
                 std::to_string(m_pRun->ExitCode()) + ", not " + std::to_string(expected));
    }

    void FleetRun::CheckMachine() {
        StandInInstaller& installer = m_machine.installer;
        const bool cleanup = m_options.switches.bCleanAll || m_options.switches.bClean3;
        for (const auto& had : m_had) {
            const auto now = installer.m_products.find(had.first);
            if (now != installer.m_products.end()) {
                if (CompareVersions(now->second.version, had.second) < 0)
                    Fail("product " + had.first + " went from " + had.second + " to " +
                         now->second.version);
            } else if (!cleanup && m_removedWithReplacement.count(had.first) == 0) {
                Fail("product " + had.first + " (" + had.second +
                     ") is gone, and its replacement's setup was not on the medium");
            }
        }
        // Every removal is in the log.
        for (const std::string& code : installer.m_removals) {
            bool logged = false;
            for (const std::string& text : TracedTexts())
                logged = logged || (text.rfind("Report> removing ", 0) == 0 &&
                                    text.find(code) != std::string::npos);
            if (!logged)
                Fail("the removal of product " + code + " is not in the log");
        }
    }

    void FleetRun::CheckPlanFollowed() {
        if (m_bDeparture || !m_pRun->HasPlan())
            return;
        const RunPlan& plan = m_pRun->Plan();
        if (m_pRun->Outcome() != plan.outcome)
            Fail(std::string("with nothing unforeseen the run ended ") +
                 OutcomeText(m_pRun->Outcome()).keyword + ", its plan " +
                 OutcomeText(plan.outcome).keyword);
        for (const std::string& text : TracedTexts()) {
            if (text.rfind("Report> departed from the plan", 0) == 0)
                Fail("with nothing unforeseen the run " + text.substr(8, text.size() - 9));
        }
        // The plan's removals and starts, and its boxes where somebody sees them.
        std::vector<std::string> planned;
        std::vector<unsigned> plannedBoxes;
        const CString scrivoFolder = m_pRun->State().m_found.rows[COMPONENT_SCRIVO].strInstallDir;
        for (int i = 0; i < plan.actions.GetSize(); ++i) {
            const PlanAction& action = *plan.actions.GetAt(i);
            if (action.kind == PlanActionKind::Remove)
                planned.push_back(std::string("remove ") + action.pszProductCode);
            else if (action.kind == PlanActionKind::Before &&
                     action.preparation == StartPreparation::RemoveOldBabelEngine)
                planned.push_back(std::string("remove ") + BABEL_PRODUCT_CODE);
            else if (action.kind == PlanActionKind::Start)
                planned.push_back("start " +
                                  std::string(ExpectedCommandLine(action, scrivoFolder).c_str()));
            else if (action.kind == PlanActionKind::Message)
                plannedBoxes.push_back(action.messageId);
        }
        std::vector<std::string> done;
        for (const std::string& code : m_machine.installer.m_removals)
            done.push_back("remove " + code);
        std::vector<std::string> starts;
        for (const StandInProcesses::Started& started : m_machine.processes.m_started)
            starts.push_back("start " + started.commandLine);
        std::vector<std::string> plannedRemovals;
        std::vector<std::string> plannedStarts;
        for (const std::string& action : planned)
            (action.rfind("remove ", 0) == 0 ? plannedRemovals : plannedStarts).push_back(action);
        if (done != plannedRemovals)
            Fail("with nothing unforeseen the run's removals were not its plan's");
        if (starts != plannedStarts)
            Fail("with nothing unforeseen the run's starts were not its plan's");
        if (m_pUser->ShowsWindows() && m_boxes != plannedBoxes) {
            std::string shown;
            for (unsigned id : m_boxes)
                shown += " " + std::to_string(id);
            std::string foreseen;
            for (unsigned id : plannedBoxes)
                foreseen += " " + std::to_string(id);
            Fail("with nothing unforeseen the boxes were" + shown + ", the plan's" + foreseen);
        }
    }

    void FleetRun::CheckLog() {
        const std::vector<std::string>& texts = TracedTexts();
        // The stream as the channel sends it to the log and a viewer: every report text a whole
        // line of its own, however long (one too long for a trace text is cut before its line end,
        // which it keeps), and any other text cut at the limit ending its line there.
        std::vector<std::string> sent;
        CTraceOrder order;
        const auto keep = [&sent](const char* text) { sent.emplace_back(text); };
        for (const std::string& text : texts)
            order.Take(text.c_str(), keep);
        order.Flush(keep);
        bool lineOpen = false;
        for (const std::string& text : sent) {
            const bool report = text.rfind(REPORT_PREFIX, 0) == 0;
            const bool cut = IsCutTraceText(text.c_str(), static_cast<unsigned long>(text.size()));
            if (text.size() > kTraceTextLimit || (report && lineOpen) ||
                (report && (text.back() != '\n' || text.find('\n') != text.size() - 1))) {
                Fail("a trace line is not whole: \"" + text.substr(0, 120) + "...\"");
                break;
            }
            lineOpen = !cut && text.back() != '\n';
        }
        if (lineOpen)
            Fail("the log's last line is not whole");
        if (!m_pRun->HasEnded())
            return;
        // Exactly one outcome line, the run's, the last of the run's report but for what closing
        // ignores.
        int outcomes = 0;
        size_t last = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].rfind("Report> outcome ", 0) == 0) {
                ++outcomes;
                last = i;
            }
        }
        if (outcomes != 1) {
            Fail(std::to_string(outcomes) + " outcome lines in the log");
            return;
        }
        const std::string keyword = OutcomeText(m_pRun->Outcome()).keyword;
        const std::string& line = texts[last];
        if (line.compare(16, keyword.size(), keyword) != 0 ||
            (line[16 + keyword.size()] != '\n' && line[16 + keyword.size()] != ':'))
            Fail("the log's outcome line \"" + line.substr(0, line.size() - 1) + "\" is not " +
                 keyword);
        for (size_t i = last + 1; i < texts.size(); ++i) {
            if (texts[i].rfind("Report> ", 0) == 0 &&
                texts[i].rfind("Report> completion signal ignored", 0) != 0 &&
                texts[i].rfind("Report> setup of row", 0) != 0)
                Fail("the log goes on after its outcome: \"" +
                     texts[i].substr(0, texts[i].size() - 1) + "\"");
        }
    }

    // A run from its draws; the broken check, or empty.
    std::string RunFrom(Draws & draws) {
        FleetRun run(draws);
        return run.Go();
    }

    std::string Joined(const std::vector<unsigned>& draws) {
        size_t size = draws.size();
        while (size > 0 && draws[size - 1] == 0)
            --size;
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += (i ? "," : "") + std::to_string(draws[i]);
        return text.empty() ? "0" : text;
    }

    // The smallest list of draws that still breaks the same check.
    std::vector<unsigned> Shrink(std::vector<unsigned> draws, const std::string& failure) {
        // The check's kind: its text up to the first number.
        const auto kind = [](const std::string& text) {
            return text.substr(0, text.find_first_of("0123456789{"));
        };
        const std::string broken = kind(failure);
        const auto stillFails = [&](const std::vector<unsigned>& tried) {
            Draws replay(tried);
            const std::string again = RunFrom(replay);
            return !again.empty() && kind(again) == broken;
        };
        int budget = 3000;
        bool smaller = true;
        while (smaller && budget > 0) {
            smaller = false;
            // Later draws left to 0, half of them at a time.
            for (size_t keep = draws.size() / 2; keep < draws.size() && budget > 0; --budget) {
                std::vector<unsigned> tried(draws.begin(), draws.begin() + keep);
                if (stillFails(tried)) {
                    draws = tried;
                    smaller = true;
                    keep = draws.size() / 2;
                } else {
                    keep = keep + (draws.size() - keep + 1) / 2;
                    if (keep >= draws.size())
                        break;
                }
            }
            for (size_t i = 0; i < draws.size() && budget > 0; ++i) {
                if (draws[i] == 0)
                    continue;
                for (unsigned value : {0u, draws[i] / 2, draws[i] - 1}) {
                    if (value >= draws[i] || --budget <= 0)
                        continue;
                    std::vector<unsigned> tried = draws;
                    tried[i] = value;
                    if (stillFails(tried)) {
                        draws = tried;
                        smaller = true;
                        break;
                    }
                }
            }
        }
        return draws;
    }

    std::vector<unsigned> ParseDraws(const char* text) {
        std::vector<unsigned> draws;
        for (const char* c = text; *c;) {
            draws.push_back(static_cast<unsigned>(std::strtoul(c, nullptr, 10)));
            c = std::strchr(c, ',');
            if (!c)
                break;
            ++c;
        }
        return draws;
    }

    int Usage() {
        std::fprintf(stderr, "usage: fleet_simulation [--runs N] [--seed S] [--first K]\n"
                             "       fleet_simulation [--trace] --replay D,D,...\n");
        return 2;
    }

} // namespace

int main(int argc, char** argv) {
    unsigned long runs = 1000;
    unsigned long first = 0;
    unsigned long long seed = 1;
    const char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--first" && i + 1 < argc)
            first = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--replay" && i + 1 < argc)
            replay = argv[++i];
        else if (arg == "--trace")
            g_bPrintTrace = true;
        else
            return Usage();
    }
    if (replay) {
        Draws draws(ParseDraws(replay));
        const std::string failure = RunFrom(draws);
        if (g_bPrintTrace)
            std::printf("%s", TracedOutput().c_str());
        if (!failure.empty()) {
            std::printf("replayed run: %s\n", failure.c_str());
            return 1;
        }
        std::printf("replayed run: every invariant held\n");
        return 0;
    }
    for (unsigned long run = first; run < runs; ++run) {
        // Each run's own stream, so that run k of a seed is the same however many runs go.
        Draws draws(seed * 0x9E3779B97F4A7C15ull + run);
        const std::string failure = RunFrom(draws);
        if (failure.empty())
            continue;
        std::printf("seed %llu, run %lu: %s\n", seed, run, failure.c_str());
        const std::vector<unsigned> smallest = Shrink(draws.Taken(), failure);
        Draws again(smallest);
        std::printf("smallest case: %s\n", RunFrom(again).c_str());
        std::printf("rerun it: fleet_simulation --replay %s\n", Joined(smallest).c_str());
        return 1;
    }
    std::string outcomes;
    for (const auto& outcome : g_outcomes)
        outcomes += " " + outcome.first + " " + std::to_string(outcome.second);
    std::printf("outcomes:%s\n", outcomes.c_str());
    std::printf("%lu runs, seed %llu: every invariant held\n", runs - first, seed);
    return 0;
}
