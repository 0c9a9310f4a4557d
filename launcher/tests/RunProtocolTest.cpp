// The run's part in the window protocol, alone: a table of phase and message against what the
// protocol asks of a stand-in driver and window (and what it traces), then the watchdog, the
// signal posted before its package's start and the upgrade marker on every close.
#include "launcher/RunProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/StandInMachine.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Lines = std::vector<std::string>;

constexpr unsigned long kLaterLauncher = 4242;
constexpr std::uint32_t kPackageStart = 50000;

// Logs each call into `log`. Its operations answer `step`, after running what the test gives
// them: that is where a handler waits and the window's loop delivers another message.
class StandInDriver final : public IRunDriver {
  public:
    explicit StandInDriver(Lines& log) : m_log(log) {}

    RunStep Start() override { return Operation("Start", m_duringStart); }
    RunStep OnPackageSignal() override { return Operation("Signal", m_duringSignal); }
    RunStep CheckRunningSetup() override { return Operation("Check", m_duringCheck); }
    void NoteEndedSetups() override { m_log.emplace_back("NoteEnded"); }
    void ReportWaiting() override { m_log.emplace_back("Waiting"); }
    void EndByClose(RunOutcome outcome, const char* detail) override {
        m_log.push_back(std::string("EndByClose ") + OutcomeText(outcome).keyword + " '" + detail +
                        "'");
    }
    void ReportOutcome() override { m_log.emplace_back("Outcome"); }
    bool KeepsUpgradeMarker() const override { return m_bKeepsMarker; }

    RunStep m_step = RunStep::PackageRunning;
    std::function<void()> m_duringStart;
    std::function<void()> m_duringSignal;
    std::function<void()> m_duringCheck;
    bool m_bKeepsMarker = false;

  private:
    RunStep Operation(const char* name, const std::function<void()>& during) {
        m_log.emplace_back(name);
        if (during)
            during();
        return m_step;
    }
    Lines& m_log;
};

class StandInWindow final : public IRunWindow {
  public:
    explicit StandInWindow(Lines& log) : m_log(log) {}
    void PostClose() override { m_log.emplace_back("PostClose"); }
    void EndBoxes() override { m_log.emplace_back("EndBoxes"); }
    void Close() override { m_log.emplace_back("Close"); }
    void SetTimer(unsigned id, unsigned periodMs) override {
        m_log.push_back("SetTimer " + std::to_string(id) + " " + std::to_string(periodMs));
    }
    bool IsSignalQueued() override { return m_bSignalQueued; }
    bool WaitWhile(CFunctionRef<bool()>, unsigned long) override {
        ADD_FAILURE() << "the protocol waited";
        return true;
    }
    bool m_bSignalQueued = false;

  private:
    Lines& m_log;
};

// Where the run is when the message comes.
enum class Where {
    Created,            // before the start message
    Driving,            // inside the driver's start: a box waits
    Waiting,            // a package runs, no handler
    WaitingInAboutBox,  // a package runs, the About box waits; "returned" once it has
    Finishing,          // inside the signal's handler: a box waits
    ClosingInFinishing, // inside the signal's handler, after a close: a box waits
    Closed,             // the window has gone
};

enum class Message {
    Start,
    Signal,             // posted after the package's start
    SignalPostedBefore, // posted before the package's start
    Close,              // from a later launcher
    WatchTimer,         // the setup watch's timer, no signal queued
    WatchTimerSignalWaits,
    WatchdogTimer,
};

struct ProtocolCase {
    const char* what;
    Where where;
    Message message;
    Lines calls;         // what the protocol asked, from the message on
    const char* ignored; // the line that says why a signal was ignored, or nullptr
    RunStep step = RunStep::PackageRunning;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) {
    *os << c.what;
}

class ProtocolFixture {
  protected:
    ProtocolFixture() { ClearTrace(); }

    // The window's message, as the frame hands it over: a timer inside a handler of its own.
    void Deliver(Message message) {
        switch (message) {
        case Message::Start:
            m_protocol.OnStartMessage();
            break;
        case Message::Signal:
            m_protocol.OnSignalMessage(kPackageStart + 10, kPackageStart);
            break;
        case Message::SignalPostedBefore:
            m_protocol.OnSignalMessage(kPackageStart - 10, kPackageStart);
            break;
        case Message::Close:
            m_protocol.OnCloseMessage(kLaterLauncher);
            break;
        case Message::WatchTimer:
        case Message::WatchTimerSignalWaits: {
            m_window.m_bSignalQueued = message == Message::WatchTimerSignalWaits;
            const CRunProtocol::CHandling handling(m_protocol);
            m_protocol.OnTimer(ID_TIMER_SETUP_WATCH);
            break;
        }
        case Message::WatchdogTimer: {
            const CRunProtocol::CHandling handling(m_protocol);
            m_protocol.OnTimer(ID_TIMER_WATCHDOG);
            break;
        }
        }
    }
    // Brings the run to `where` and delivers `message` there; the log keeps what came after.
    void DeliverAt(Where where, Message message, RunStep step) {
        const auto deliver = [this, message, step] {
            m_log.clear();
            ClearTrace();
            m_driver.m_step = step;
            Deliver(message);
        };
        if (where != Where::Created && where != Where::Driving)
            m_protocol.OnStartMessage();
        switch (where) {
        case Where::Created:
        case Where::Waiting:
            deliver();
            break;
        case Where::Driving:
            m_driver.m_duringStart = deliver;
            m_protocol.OnStartMessage();
            break;
        case Where::WaitingInAboutBox: {
            const CRunProtocol::CHandling aboutBox(m_protocol);
            deliver();
            m_log.emplace_back("returned");
            break;
        }
        case Where::Finishing:
            m_driver.m_duringSignal = deliver;
            m_protocol.OnSignalMessage(kPackageStart + 10, kPackageStart);
            break;
        case Where::ClosingInFinishing:
            m_driver.m_duringSignal = [this, deliver] {
                m_protocol.OnCloseMessage(0);
                deliver();
            };
            m_protocol.OnSignalMessage(kPackageStart + 10, kPackageStart);
            break;
        case Where::Closed:
            m_protocol.OnCloseMessage(0);
            deliver();
            break;
        }
    }

    Lines m_log;
    StandInMachine m_machine;
    StandInDriver m_driver{m_log};
    StandInWindow m_window{m_log};
    CRunProtocol m_protocol{m_driver, m_window, m_machine.Parts(), 60};
};

class ProtocolTable : public ProtocolFixture, public testing::TestWithParam<ProtocolCase> {};

TEST_P(ProtocolTable, AsksTheDriverAndTheWindowWhatThePhaseWants) {
    const ProtocolCase& c = GetParam();
    DeliverAt(c.where, c.message, c.step);
    EXPECT_EQ(m_log, c.calls);
    Lines ignored;
    for (const std::string& text : TracedTexts()) {
        if (text.rfind("Report> completion signal ignored", 0) == 0)
            ignored.push_back(text);
    }
    EXPECT_EQ(ignored, c.ignored ? Lines{c.ignored} : Lines{});
}

const char kNoPackage[] = "Report> completion signal ignored: no package was running\n";
const char kBeforePackage[] = "Report> completion signal ignored: it was posted before the running "
                              "package's setup was started\n";
const char kClosing[] = "Report> completion signal ignored: the launcher was closing\n";
const char kWatchTimer[] = "SetTimer 101 1000";
const char kClosedByLater[] = "EndByClose closed 'by the launcher of process 4242, started later'";

using W = Where;
using M = Message;

INSTANTIATE_TEST_SUITE_P(
    BeforeTheStart, ProtocolTable,
    testing::Values(
        ProtocolCase{"the start runs the driver, then the setup watch",
                     W::Created,
                     M::Start,
                     {"Start", kWatchTimer},
                     nullptr},
        ProtocolCase{"a start that ends the run posts a close",
                     W::Created,
                     M::Start,
                     {"Start", "PostClose"},
                     nullptr,
                     RunStep::Ended},
        ProtocolCase{"a signal", W::Created, M::Signal, {}, kNoPackage},
        ProtocolCase{"a close goes at once",
                     W::Created,
                     M::Close,
                     {kClosedByLater, "Outcome", "Close"},
                     nullptr},
        ProtocolCase{
            "the setup watch only notes ends", W::Created, M::WatchTimer, {"NoteEnded"}, nullptr},
        ProtocolCase{
            "the watchdog's minute says nothing", W::Created, M::WatchdogTimer, {}, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    WhileDriving, ProtocolTable,
    testing::Values(
        ProtocolCase{"a second start is ignored", W::Driving, M::Start, {kWatchTimer}, nullptr},
        ProtocolCase{"a signal", W::Driving, M::Signal, {kWatchTimer}, kNoPackage},
        ProtocolCase{"a close ends the boxes, the window goes after the handler",
                     W::Driving,
                     M::Close,
                     {kClosedByLater, "EndBoxes", "Outcome", "Close"},
                     nullptr},
        ProtocolCase{"the setup watch only notes ends",
                     W::Driving,
                     M::WatchTimer,
                     {"NoteEnded", kWatchTimer},
                     nullptr}));

INSTANTIATE_TEST_SUITE_P(
    WhileAPackageRuns, ProtocolTable,
    testing::Values(ProtocolCase{"a second start is ignored", W::Waiting, M::Start, {}, nullptr},
                    ProtocolCase{"its signal runs the next step",
                                 W::Waiting,
                                 M::Signal,
                                 {"Signal", kWatchTimer},
                                 nullptr},
                    ProtocolCase{"a last signal that ends the run posts a close",
                                 W::Waiting,
                                 M::Signal,
                                 {"Signal", "PostClose"},
                                 nullptr,
                                 RunStep::Ended},
                    ProtocolCase{"a signal posted before the package's start",
                                 W::Waiting,
                                 M::SignalPostedBefore,
                                 {},
                                 kBeforePackage},
                    ProtocolCase{"a close goes at once",
                                 W::Waiting,
                                 M::Close,
                                 {kClosedByLater, "Outcome", "Close"},
                                 nullptr},
                    ProtocolCase{"the setup watch checks the running setup",
                                 W::Waiting,
                                 M::WatchTimer,
                                 {"Check", kWatchTimer},
                                 nullptr},
                    ProtocolCase{"a check that ends the run posts a close",
                                 W::Waiting,
                                 M::WatchTimer,
                                 {"Check", "PostClose"},
                                 nullptr,
                                 RunStep::Ended},
                    ProtocolCase{"a queued signal is the package's end: ends only noted",
                                 W::Waiting,
                                 M::WatchTimerSignalWaits,
                                 {"NoteEnded"},
                                 nullptr},
                    ProtocolCase{"the watchdog's minute says what the run waits for",
                                 W::Waiting,
                                 M::WatchdogTimer,
                                 {"Waiting"},
                                 nullptr}));

INSTANTIATE_TEST_SUITE_P(
    WhileTheAboutBoxWaits, ProtocolTable,
    testing::Values(ProtocolCase{"a signal is kept for the box's return",
                                 W::WaitingInAboutBox,
                                 M::Signal,
                                 {"returned", "Signal", kWatchTimer},
                                 nullptr},
                    ProtocolCase{"a signal posted before the package's start",
                                 W::WaitingInAboutBox,
                                 M::SignalPostedBefore,
                                 {"returned"},
                                 kBeforePackage},
                    ProtocolCase{"a close ends the boxes, the window goes after the box",
                                 W::WaitingInAboutBox,
                                 M::Close,
                                 {kClosedByLater, "EndBoxes", "returned", "Outcome", "Close"},
                                 nullptr},
                    ProtocolCase{"the setup watch checks the running setup",
                                 W::WaitingInAboutBox,
                                 M::WatchTimer,
                                 {"Check", kWatchTimer, "returned"},
                                 nullptr}));

INSTANTIATE_TEST_SUITE_P(
    BetweenPackages, ProtocolTable,
    testing::Values(
        ProtocolCase{"a second signal", W::Finishing, M::Signal, {kWatchTimer}, kNoPackage},
        ProtocolCase{"a close ends the boxes, the window goes after the handler",
                     W::Finishing,
                     M::Close,
                     {kClosedByLater, "EndBoxes", "Outcome", "Close"},
                     nullptr},
        ProtocolCase{"the setup watch only notes ends",
                     W::Finishing,
                     M::WatchTimer,
                     {"NoteEnded", kWatchTimer},
                     nullptr},
        ProtocolCase{"the watchdog's minute says nothing",
                     W::Finishing,
                     M::WatchdogTimer,
                     {kWatchTimer},
                     nullptr}));

INSTANTIATE_TEST_SUITE_P(
    WhileClosing, ProtocolTable,
    testing::Values(
        ProtocolCase{"a signal", W::ClosingInFinishing, M::Signal, {"Outcome", "Close"}, kClosing},
        ProtocolCase{"a second close is not a second outcome",
                     W::ClosingInFinishing,
                     M::Close,
                     {"Outcome", "Close"},
                     nullptr},
        ProtocolCase{"a start", W::ClosingInFinishing, M::Start, {"Outcome", "Close"}, nullptr},
        ProtocolCase{"the setup watch only notes ends",
                     W::ClosingInFinishing,
                     M::WatchTimer,
                     {"NoteEnded", "Outcome", "Close"},
                     nullptr}));

INSTANTIATE_TEST_SUITE_P(
    OnceClosed, ProtocolTable,
    testing::Values(ProtocolCase{"a signal", W::Closed, M::Signal, {}, kClosing},
                    ProtocolCase{"a close", W::Closed, M::Close, {}, nullptr},
                    ProtocolCase{"a start", W::Closed, M::Start, {}, nullptr}));

class RunProtocolTest : public ProtocolFixture, public testing::Test {};

TEST_F(RunProtocolTest, ASignalIsBeforeItsPackageByTheTicksDifferenceAcrossTheirWrap) {
    struct Case {
        std::uint32_t packageStart;
        std::uint32_t posted;
        bool before;
    };
    const Case cases[] = {
        {kPackageStart, kPackageStart, false},
        {kPackageStart, kPackageStart - 1, true},
        {0xFFFFFF00u, 0x10u, false},
        {0x10u, 0xFFFFFF00u, true},
        {kPackageStart, kPackageStart + 0x7FFFFFFFu, false},
    };
    m_protocol.OnStartMessage();
    for (const Case& c : cases) {
        ClearTrace();
        m_log.clear();
        m_protocol.OnSignalMessage(c.posted, c.packageStart);
        EXPECT_EQ(m_log, c.before ? Lines{} : (Lines{"Signal", kWatchTimer}))
            << c.packageStart << " " << c.posted;
    }
}

TEST_F(RunProtocolTest, TheWatchdogClosesTheRunOnceItsLimitHasPassedFromItsStart) {
    CRunProtocol protocol{m_driver, m_window, m_machine.Parts(), 10};
    protocol.OnStartMessage();
    m_machine.clock.m_now = 7000;
    m_log.clear();
    protocol.StartWatchdog();
    EXPECT_EQ(m_log, Lines{"SetTimer 100 60000"});
    EXPECT_EQ(TracedTexts(),
              Lines{"Report> time limit 600 s after the start of the installation (/timeout)\n"});

    m_log.clear();
    m_machine.clock.m_now = 7000 + 600000;
    protocol.OnTimer(ID_TIMER_WATCHDOG);
    EXPECT_EQ(m_log, Lines{"Waiting"});
    m_log.clear();
    m_machine.clock.m_now += 1;
    protocol.OnTimer(ID_TIMER_WATCHDOG);
    EXPECT_EQ(m_log, (Lines{"PostClose", "Waiting"}));
    // The close it posted, and any close after, is the watchdog's.
    m_log.clear();
    protocol.OnCloseMessage(kLaterLauncher);
    EXPECT_EQ(m_log, (Lines{"EndByClose watchdog ''", "Outcome", "Close"}));
}

TEST_F(RunProtocolTest, TheHoursLimitIsNotTraced) {
    m_protocol.StartWatchdog();
    EXPECT_TRUE(TracedTexts().empty());
    // The watchdog's limit counts from its start, not from tick 0.
    m_machine.clock.m_now = 3600000;
    m_protocol.StartWatchdog();
    m_log.clear();
    m_machine.clock.m_now += 3600001 - 1;
    m_protocol.OnTimer(ID_TIMER_WATCHDOG);
    EXPECT_EQ(m_log, Lines{});
}

TEST_F(RunProtocolTest, EveryCloseRemovesTheMarkerUnlessTheDriverKeepsIt) {
    struct Case {
        bool keeps;
        bool inHandler;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        StandInMachine machine;
        StandInDriver driver{m_log};
        CRunProtocol protocol{driver, m_window, machine.Parts(), 60};
        driver.m_bKeepsMarker = c.keeps;
        machine.shell.m_bMarker = !c.keeps;
        protocol.OnStartMessage();
        if (c.inHandler) {
            const CRunProtocol::CHandling aboutBox(protocol);
            protocol.OnCloseMessage(0);
            // The marker goes, or stays, as soon as the close comes: a later launcher may look at
            // it before this one has gone.
            EXPECT_EQ(machine.shell.m_bMarker, c.keeps);
            machine.shell.m_bMarker = !c.keeps;
        } else {
            protocol.OnCloseMessage(0);
        }
        EXPECT_EQ(machine.shell.m_bMarker, c.keeps) << c.keeps << c.inHandler;
        EXPECT_EQ(protocol.Phase(), RunPhase::Closed);
    }
}

} // namespace
