// The watch of the setups a run started, alone on the stand-in machine: each end traced once
// with its exit code, the verdict on the running package's setup when no signal waits (a failure,
// the late-signal wait while the Installer works and after it has been idle half a minute), the
// minute's line, the wait after the last package, the restart requests and the end check.
#include "launcher/SetupWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "tests/support/StandInMachine.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Lines = std::vector<std::string>;

// A window that only waits: each round of a wait lets a tenth of a second pass and runs what the
// test gives it; nothing else is asked of it here.
class WaitingWindow final : public IRunWindow {
  public:
    explicit WaitingWindow(StandInClock& clock) : m_clock(clock) {}
    void PostClose() override { ADD_FAILURE() << "the watch posted a close"; }
    void EndBoxes() override { ADD_FAILURE() << "the watch ended the boxes"; }
    void Close() override { ADD_FAILURE() << "the watch closed the window"; }
    void SetTimer(unsigned, unsigned) override { ADD_FAILURE() << "the watch set a timer"; }
    bool IsSignalQueued() override { return false; }
    bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override {
        const std::uint32_t start = m_clock.m_now;
        while (condition()) {
            if (m_clock.m_now - start >= patienceMs)
                return false;
            m_clock.m_now += 100;
            if (m_eachRound)
                m_eachRound();
        }
        return true;
    }
    std::function<void()> m_eachRound;

  private:
    StandInClock& m_clock;
};

std::string MediumVersion(int row) {
    const CatalogEntry& entry = kCatalog[row];
    return std::to_string(entry.nMajor) + "." + std::to_string(entry.nMinor) + "." +
           std::to_string(entry.nBuild);
}

std::string Text(const CString& text) {
    return text.c_str();
}

// The traced texts that start with `prefix`.
Lines TracedStarting(const std::string& prefix) {
    Lines found;
    for (const std::string& text : TracedTexts()) {
        if (text.rfind(prefix, 0) == 0)
            found.push_back(text);
    }
    return found;
}

class SetupWatchTest : public testing::Test {
  protected:
    SetupWatchTest() {
        // The setups run until the test ends them; they install nothing by themselves.
        m_machine.processes.m_onStart = nullptr;
        ClearTrace();
    }

    // Starts row `row`'s setup as a run does: a process of the machine, handed to the watch.
    unsigned Start(int row) {
        unsigned process = 0;
        EXPECT_TRUE(m_machine.processes.Start("\"setup.exe\"", process));
        m_watch.Started(row, process, m_machine.clock.m_now);
        return process;
    }
    void End(unsigned process, unsigned long exitCode) {
        StandInProcesses::Started& started = m_machine.processes.m_started.at(process - 1);
        started.bEnded = true;
        started.exitCode = exitCode;
    }
    bool Released(unsigned process) const {
        return m_machine.processes.m_started.at(process - 1).bReleased;
    }

    StandInMachine m_machine;
    WaitingWindow m_window{m_machine.clock};
    CSetupWatch m_watch{m_machine.Parts(), m_window};
    SurveyFindings m_found;
};

TEST_F(SetupWatchTest, TracesEachEndOnceWithItsExitCodeAndReleasesItsProcess) {
    const unsigned core = Start(COMPONENT_ACAPELA_CORE);
    const unsigned scrivo = Start(COMPONENT_SCRIVO);
    End(core, 3010);
    m_watch.NoteEndedSetups();
    m_watch.NoteEndedSetups();
    EXPECT_EQ(TracedStarting("Report> setup of row"),
              Lines{"Report> setup of row 3 (Acapela Core Files) ended with 3010\n"});
    EXPECT_TRUE(Released(core));
    EXPECT_FALSE(Released(scrivo));
    EXPECT_TRUE(m_watch.Setup(COMPONENT_ACAPELA_CORE).bEnded);
    EXPECT_EQ(m_watch.Setup(COMPONENT_ACAPELA_CORE).dwExitCode, 3010u);
    EXPECT_FALSE(m_watch.Setup(COMPONENT_SCRIVO).bEnded);

    ClearTrace();
    End(scrivo, 1603);
    m_watch.NoteEndedSetups();
    EXPECT_EQ(TracedStarting("Report> setup of row"),
              Lines{"Report> setup of row 1 (Scrivo) ended with 1603\n"});
    EXPECT_TRUE(Released(scrivo));
}

TEST_F(SetupWatchTest, KnowsTheRunningPackageAndItsStart) {
    EXPECT_EQ(m_watch.RunningPackage(), -1);
    // Before any start nothing is looked at, and the setup counts as running.
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    m_watch.ReportWaiting();
    EXPECT_TRUE(TracedTexts().empty());

    m_machine.clock.m_now = 5000;
    Start(COMPONENT_ACAPELA_CORE);
    m_machine.clock.m_now = 9000;
    Start(COMPONENT_SCRIVO);
    EXPECT_EQ(m_watch.RunningPackage(), COMPONENT_SCRIVO);
    EXPECT_EQ(m_watch.PackageStartTick(), 9000u);
    EXPECT_TRUE(m_watch.Setup(COMPONENT_ACAPELA_CORE).bStarted);
    EXPECT_FALSE(m_watch.Setup(COMPONENT_TAVLO).bStarted);
}

TEST_F(SetupWatchTest, AFailedSetupIsTheVerdictWithItsCodeWhateverTheInstallerHas) {
    const unsigned core = Start(COMPONENT_ACAPELA_CORE);
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    m_machine.installer.Install(COMPONENT_ACAPELA_CORE, MediumVersion(COMPONENT_ACAPELA_CORE),
                                "C:\\Acapela");
    End(core, 1603);
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Failed);
    EXPECT_EQ(m_watch.Setup(COMPONENT_ACAPELA_CORE).dwExitCode, 1603u);
    EXPECT_EQ(TracedStarting("Report> setup of row"),
              Lines{"Report> setup of row 3 (Acapela Core Files) ended with 1603\n"});
    // The verdict comes at once: the Installer is not asked.
    EXPECT_EQ(m_machine.installer.m_nQueries, 0);
}

struct LateSignalCase {
    const char* what;
    unsigned long exitCode;
    const char* installedVersion; // nullptr: not installed; "": the medium's version
    SetupVerdict verdict;
    const char* line;
};

void PrintTo(const LateSignalCase& c, std::ostream* os) {
    *os << c.what;
}

class LateSignal : public SetupWatchTest, public testing::WithParamInterface<LateSignalCase> {};

// A setup that ended well while the Installer is idle is given half a minute of idleness for its
// signal; then the Installer is asked about its row.
TEST_P(LateSignal, IsJudgedAfterHalfAMinuteOfIdleInstaller) {
    const LateSignalCase& c = GetParam();
    const int row = COMPONENT_ACAPELA_CORE;
    End(Start(row), c.exitCode);
    if (c.installedVersion)
        m_machine.installer.Install(
            row, *c.installedVersion ? c.installedVersion : MediumVersion(row), "C:\\Acapela");
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    m_machine.clock.m_now += 29999;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    EXPECT_EQ(m_machine.installer.m_nQueries, 0);
    m_machine.clock.m_now += 1;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), c.verdict);
    EXPECT_EQ(TracedStarting("Report> the setup of row"), Lines{c.line});
    EXPECT_EQ(m_found.rows[row].bInstalled != 0, c.installedVersion != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateSignal,
    testing::Values(
        LateSignalCase{"installed at the medium's version", 0, "", SetupVerdict::InstalledLate,
                       "Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                       "completion signal came within 30 s: its product is installed at the "
                       "medium's version, the run goes on as after the signal\n"},
        LateSignalCase{"a restart asked for is a success", 3010, "", SetupVerdict::InstalledLate,
                       "Report> the setup of row 3 (Acapela Core Files) ended with 3010 and no "
                       "completion signal came within 30 s: its product is installed at the "
                       "medium's version, the run goes on as after the signal\n"},
        LateSignalCase{"not installed", 0, nullptr, SetupVerdict::NotInstalled,
                       "Report> the setup of row 3 (Acapela Core Files) ended with 0 and no "
                       "completion signal came within 30 s: its product is not installed at the "
                       "medium's version\n"},
        LateSignalCase{"an older version", 1641, "0.0.1", SetupVerdict::NotInstalled,
                       "Report> the setup of row 3 (Acapela Core Files) ended with 1641 and no "
                       "completion signal came within 30 s: its product is not installed at the "
                       "medium's version\n"}));

TEST_F(SetupWatchTest, WaitsAsLongAsTheInstallerWorksAndCountsIdlenessFromItsEnd) {
    const int row = COMPONENT_ACAPELA_CORE;
    End(Start(row), 0);
    m_machine.installer.Install(row, MediumVersion(row), "C:\\Acapela");
    bool busy = true;
    m_machine.installer.m_isBusy = [&busy] { return busy; };
    // The setup handed its installation on: a busy Installer keeps the signal possible, however
    // long it works.
    for (int minute = 0; minute < 90; ++minute) {
        EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
        m_machine.clock.m_now += 60000;
    }
    busy = false;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    m_machine.clock.m_now += 20000;
    // Busy again for a moment: the half minute starts anew once it is idle again.
    busy = true;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    busy = false;
    m_machine.clock.m_now += 1000;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    m_machine.clock.m_now += 29999;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::Running);
    EXPECT_EQ(m_machine.installer.m_nQueries, 0);
    m_machine.clock.m_now += 1;
    EXPECT_EQ(m_watch.CheckRunningSetup(m_found), SetupVerdict::InstalledLate);
}

TEST_F(SetupWatchTest, TheMinutesLineSaysHowLongAndWhetherTheSetupRuns) {
    m_machine.clock.m_now = 10000;
    const unsigned core = Start(COMPONENT_ACAPELA_CORE);
    m_machine.clock.m_now = 10000 + 65900;
    m_watch.ReportWaiting();
    End(core, 1603);
    m_machine.clock.m_now = 10000 + 125000;
    m_watch.ReportWaiting();
    EXPECT_EQ(TracedTexts(),
              (Lines{"Report> waiting for the signal of row 3 (Acapela Core Files) for 65 s: its "
                     "setup still runs\n",
                     "Report> setup of row 3 (Acapela Core Files) ended with 1603\n",
                     "Report> waiting for the signal of row 3 (Acapela Core Files) for 125 s: its "
                     "setup ended with 1603\n"}));
}

TEST_F(SetupWatchTest, WaitsForTheSetupsStillRunningAndKnowsTheirRestartRequests) {
    const unsigned core = Start(COMPONENT_ACAPELA_CORE);
    const unsigned voice = Start(COMPONENT_ACAPELA_UK);
    const unsigned scrivo = Start(COMPONENT_SCRIVO);
    End(scrivo, 1641);
    m_watch.NoteEndedSetups();
    EXPECT_EQ(Text(m_watch.RestartRequests()), "row 1 (Scrivo)");
    // The core's setup ends after five seconds of the wait with a restart asked for, the voice's
    // after ten with a plain success.
    const std::uint32_t start = m_machine.clock.m_now;
    m_window.m_eachRound = [&] {
        if (m_machine.clock.m_now - start == 5000)
            End(core, 3010);
        if (m_machine.clock.m_now - start == 10000)
            End(voice, 0);
    };
    m_watch.WaitForStartedSetups();
    EXPECT_EQ(m_machine.clock.m_now - start, 10000u);
    EXPECT_EQ(Text(m_watch.RestartRequests()), "row 1 (Scrivo), row 3 (Acapela Core Files)");
    EXPECT_TRUE(Released(core));
    EXPECT_TRUE(Released(voice));
    EXPECT_TRUE(TracedStarting("CRun::WaitForStartedSetups()").empty());
}

TEST_F(SetupWatchTest, GivesUpOnASetupAfterHalfAMinuteAndSaysItsCodeIsNotKnown) {
    Start(COMPONENT_ACAPELA_CORE);
    const std::uint32_t start = m_machine.clock.m_now;
    m_watch.WaitForStartedSetups();
    EXPECT_EQ(m_machine.clock.m_now - start, 30000u);
    EXPECT_EQ(TracedStarting("CRun::WaitForStartedSetups()"),
              Lines{"CRun::WaitForStartedSetups() the setup of row 3 still runs: its exit code is "
                    "not known\n"});
    EXPECT_FALSE(m_watch.Setup(COMPONENT_ACAPELA_CORE).bEnded);
    EXPECT_EQ(Text(m_watch.RestartRequests()), "");
}

TEST_F(SetupWatchTest, TheEndCheckAsksForEveryRowStartedAndNamesTheFirstMissing) {
    const int voice = COMPONENT_ACAPELA_UK;
    Start(COMPONENT_SCRIVO);
    Start(COMPONENT_ACAPELA_CORE);
    Start(voice);
    m_machine.installer.Install(COMPONENT_SCRIVO, MediumVersion(COMPONENT_SCRIVO), "C:\\Scrivo");
    m_machine.installer.Install(voice, "0.0.1", "C:\\Voice");
    // A row not started is not asked, even when it is missing.
    CString detail;
    EXPECT_EQ(m_watch.FirstRowNotInstalled(m_found, detail), COMPONENT_ACAPELA_CORE);
    EXPECT_EQ(Text(detail), "row 3 (Acapela Core Files): its setup signalled, but the Installer "
                            "does not have it installed");
    const CatalogEntry& core = kCatalog[COMPONENT_ACAPELA_CORE];
    const CatalogEntry& uk = kCatalog[voice];
    EXPECT_EQ(TracedTexts(), (Lines{"Report> at the end row 1 (Scrivo) is installed, version " +
                                        MediumVersion(COMPONENT_SCRIVO) + " (the medium's " +
                                        MediumVersion(COMPONENT_SCRIVO) + ")\n",
                                    "Report> at the end row 3 (" + std::string(core.pszName) +
                                        ") is not installed (the medium's " +
                                        MediumVersion(COMPONENT_ACAPELA_CORE) + ")\n",
                                    "Report> at the end row 4 (" + std::string(uk.pszName) +
                                        ") is installed, version 0.0.1 (the medium's " +
                                        MediumVersion(voice) + ")\n"}));
    EXPECT_EQ(Text(m_found.rows[COMPONENT_SCRIVO].strInstallDir), "C:\\Scrivo");
    EXPECT_EQ(m_found.rows[COMPONENT_TAVLO].bInstalled, 0);

    // The core installed now: the older voice is the first missing row.
    m_machine.installer.Install(COMPONENT_ACAPELA_CORE, MediumVersion(COMPONENT_ACAPELA_CORE),
                                "C:\\Acapela");
    EXPECT_EQ(m_watch.FirstRowNotInstalled(m_found, detail), voice);
    EXPECT_EQ(Text(detail), "row 4 (" + std::string(uk.pszName) +
                                "): its setup signalled, but the Installer has it "
                                "at 0.0.1, older than the medium's " +
                                MediumVersion(voice));

    m_machine.installer.Install(voice, MediumVersion(voice), "C:\\Voice");
    EXPECT_EQ(m_watch.FirstRowNotInstalled(m_found, detail), -1);
}

} // namespace
