// The trace channel of the real programs against the real trace viewer: the bytes of each
// record, the flags and their one-second cache, the single look-up of the viewer, and a viewer
// that hangs or answers late.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/Distribution.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Session.h"

using namespace harness;

namespace {

long RunTraceCall(const std::string& arguments) {
    ChildProcess call = ChildProcess::Start("\"" + BinPath("tracecall.exe") + "\" " + arguments);
    return call.Wait();
}

struct RecordCase {
    const char* what;
    const char* arguments;
    std::string expected;
};

class TraceRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(TraceRecords, ArriveExactlyAsFormattedUpToFiveHundredCharacters) {
    TempFolder folder;
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    ASSERT_EQ(RunTraceCall(GetParam().arguments), 0);
    const TraceViewer::Log log = viewer.Read();
    ASSERT_EQ(log.texts.size(), 1u) << GetParam().what;
    EXPECT_EQ(log.texts[0].size(), GetParam().expected.size()) << GetParam().what;
    EXPECT_EQ(log.texts[0], GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TraceRecords,
    testing::Values(RecordCase{"a line", "text:Starting\\ninstallation", "Starting\ninstallation"},
                    RecordCase{"500 characters", "repeat:a:500", std::string(500, 'a')},
                    RecordCase{"600 characters are cut to 500", "repeat:b:600",
                               std::string(500, 'b')},
                    RecordCase{"an empty format still sends a record", "empty", ""},
                    RecordCase{"a formatted number", "int:-42", "value -42\n"}));

struct OrderCase {
    const char* what;
    std::string arguments;
    std::vector<std::string> expected;
};

class TraceOrders : public testing::TestWithParam<OrderCase> {};

// A report text is always a line of its own: it waits while a line is open for its
// continuation, and keeps its line end when it is cut; the other texts arrive unchanged.
TEST_P(TraceOrders, ReportTextsArriveAsWholeLines) {
    TempFolder folder;
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    ASSERT_EQ(RunTraceCall(GetParam().arguments), 0);
    EXPECT_EQ(viewer.Read().texts, GetParam().expected) << GetParam().what;
}

const std::string kLongReport = "Report> outcome bad-command-line: " + std::string(600, 'v');

INSTANTIATE_TEST_SUITE_P(
    Texts, TraceOrders,
    testing::Values(
        OrderCase{"a report waits for the line's end",
                  "\"text:AddTTSLanguagesToList loop 0\" \"text:Report> dialog voice checklist "
                  "shown\\n\" \"text: and the end\\n\"",
                  {"AddTTSLanguagesToList loop 0", " and the end\n",
                   "Report> dialog voice checklist shown\n"}},
        OrderCase{"a line that never ends is ended before its reports",
                  "text:open \"text:Report> exit code 0\\n\"",
                  {"open", "\n", "Report> exit code 0\n"}},
        OrderCase{"a report cut at 500 characters keeps its line end",
                  "\"text:" + kLongReport + "\\n\"",
                  {kLongReport.substr(0, 496) + "...\n"}}));

TEST(TraceChannel, PkgPingSendsItsLineAsSixteenBytes) {
    TempFolder folder;
    TraceViewer viewer(folder);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    ASSERT_EQ(ping.Wait(), 0);
    const TraceViewer::Log log = viewer.Read();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "PkgPing running\n");
    EXPECT_EQ(log.texts[0].size(), 16u);
}

TEST(TraceChannel, FlagsWithBitZeroClearSendNothingAndSkipFormatting) {
    for (unsigned flags : {0u, 2u}) {
        TempFolder folder;
        TraceViewer viewer(folder, flags);
        EXPECT_EQ(RunTraceCall("text:one text:two badformat"), 0) << flags;
        EXPECT_TRUE(viewer.Read().texts.empty()) << flags;
    }
}

TEST(TraceChannel, FlagsAreAskedAgainOnlyAfterMoreThanASecond) {
    TempFolder folder;
    TraceViewer viewer(folder, 0);
    // One query at the look-up; calls within the second use the cached flags.
    ASSERT_EQ(RunTraceCall("text:a text:b text:c"), 0);
    EXPECT_EQ(viewer.Read().queries, 1);
    // A call made well after the second asks again.
    ASSERT_EQ(RunTraceCall("text:a sleep:1600 text:b text:c"), 0);
    EXPECT_EQ(viewer.Read().queries, 1 + 2);
}

TEST(TraceChannel, TheViewerIsLookedUpOnceSoOneStartedLaterIsNeverSeen) {
    TempFolder folder;
    const std::string firstCallDone = folder.File("first-call-done");
    ChildProcess call =
        ChildProcess::Start("\"" + BinPath("tracecall.exe") +
                            "\" text:early mark:" + firstCallDone + " sleep:1000 text:late");
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(firstCallDone.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetTickCount() - start < kPatience)
        Sleep(10);
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    EXPECT_EQ(call.Wait(), 0);
    const TraceViewer::Log log = viewer.Read();
    EXPECT_EQ(log.queries, 0);
    EXPECT_TRUE(log.texts.empty());
}

TEST(TraceChannel, WithoutAViewerNothingIsFormatted) {
    EXPECT_EQ(RunTraceCall("text:a badformat text:b"), 0);
}

TEST(TraceChannel, AHungViewerDelaysTheProgramsOnlyForABoundedTime) {
    ChildProcess hung = ChildProcess::Start("\"" + BinPath("hungviewer.exe") + "\"");
    ASSERT_NE(WaitForWindow("MfxTraceWindow", nullptr, hung.Id()), nullptr);
    EXPECT_EQ(RunTraceCall("text:a text:b sleep:1100 text:c text:d"), 0);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    EXPECT_EQ(ping.Wait(), 0);
}

// A viewer that keeps answering, but each message only `answerAfterMs` after it came.
class LateViewer {
  public:
    explicit LateViewer(DWORD answerAfterMs = 3000)
        : m_log(m_folder.File("late.log")),
          m_process(ChildProcess::Start("\"" + BinPath("hungviewer.exe") + "\" " +
                                        std::to_string(answerAfterMs) + " \"" + m_log + "\"")) {}
    bool IsRunning() const {
        return WaitForWindow("MfxTraceWindow", nullptr, m_process.Id()) != nullptr;
    }
    // The flags queries and texts it has received so far.
    int Received() const { return static_cast<int>(Lines().size()); }
    // For each text received, the process of the window it named as its sender (0: none).
    std::vector<DWORD> TextSenders() const {
        std::vector<DWORD> senders;
        for (const std::string& line : Lines())
            if (line.rfind("T ", 0) == 0)
                senders.push_back(std::stoul(line.substr(2)));
        return senders;
    }

  private:
    std::vector<std::string> Lines() const {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    TempFolder m_folder;
    std::string m_log;
    ChildProcess m_process;
};

// Every text names a window of the process that sent it, pkgping's too, though it has none of
// its own.
TEST(TraceChannel, EachTextNamesAWindowOfItsSender) {
    LateViewer viewer(0);
    ASSERT_TRUE(viewer.IsRunning());
    ChildProcess call =
        ChildProcess::Start("\"" + BinPath("tracecall.exe") + "\" text:a sleep:1100 text:b");
    const DWORD caller = call.Id();
    ASSERT_EQ(call.Wait(), 0);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    const DWORD pinger = ping.Id();
    ASSERT_EQ(ping.Wait(), 0);
    EXPECT_EQ(viewer.TextSenders(), (std::vector<DWORD>{caller, caller, pinger}));
}

struct SlowViewerCase {
    DWORD answerAfterMs;
    int mostReceived;
};

class SlowViewers : public testing::TestWithParam<SlowViewerCase> {};

// Forty texts, a flags query every second among them: a viewer that takes each message slowly is
// given up once the sends have cost two seconds in all (300 ms each: six answered, the seventh
// given up), or at the first send that it has not taken within a second.
TEST_P(SlowViewers, CostAProgramAboutTwoSecondsInAll) {
    LateViewer viewer(GetParam().answerAfterMs);
    ASSERT_TRUE(viewer.IsRunning());
    std::string calls;
    for (int i = 0; i < 40; ++i)
        calls += "text:a sleep:50 ";
    ChildProcess call = ChildProcess::Start("\"" + BinPath("tracecall.exe") + "\" " + calls);
    EXPECT_EQ(call.Wait(kPatience), 0);
    EXPECT_GE(viewer.Received(), 1);
    EXPECT_LE(viewer.Received(), GetParam().mostReceived);
}

INSTANTIATE_TEST_SUITE_P(AnswerTimes, SlowViewers,
                         testing::Values(SlowViewerCase{300, 7}, SlowViewerCase{1500, 1}));

// Calls more than a second apart, each of which would ask for the flags again: once a send has
// not completed in time, the program no longer talks to that viewer.
TEST(TraceChannel, AViewerThatAnswersLateIsLeftAloneAfterItsFirstLateAnswer) {
    LateViewer viewer;
    ASSERT_TRUE(viewer.IsRunning());
    std::string calls;
    for (int round = 0; round < 6; ++round)
        calls += "text:a text:b text:c sleep:1100 ";
    ChildProcess call = ChildProcess::Start("\"" + BinPath("tracecall.exe") + "\" " + calls);
    EXPECT_EQ(call.Wait(kPatience), 0);
    EXPECT_LE(viewer.Received(), 1);
}

// A whole add-voices run beside that viewer: each program that traces (the launcher and pkgping
// after each of the three packages) gives it up at its first late answer. Without a viewer the
// run takes some 12 seconds; waiting out every trace line took it past 90.
TEST(TraceChannel, AViewerThatAnswersLateCostsAWholeRunOneTimeOutPerProgram) {
    InstalledRows installed;
    const std::string scrivoFolder = "C:\\Program Files\\Scrivo";
    ASSERT_TRUE(installed.Install(COMPONENT_SCRIVO, "4.0.96", scrivoFolder));
    std::ofstream(scrivoFolder + "\\SCLang.txt") << "French";
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    LateViewer viewer;
    ASSERT_TRUE(viewer.IsRunning());

    LauncherSession session({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\"", 60000), 0);
    EXPECT_EQ(medium.SetupLog().size(), 3u);
    EXPECT_LE(viewer.Received(), 4);

    // The packages the run installed go too: the tests of this program share a prefix.
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        const std::string code = PackageForRow(row, "").productCode;
        if (row != COMPONENT_SCRIVO && medium.TheDistribution().bAvailable[row] && !code.empty() &&
            IsProductInstalled(code.c_str()))
            RemoveProduct(code.c_str());
    }
    DeleteFileA((scrivoFolder + "\\SCLang.txt").c_str());
}

} // namespace
