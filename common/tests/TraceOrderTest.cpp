// The order in which a process's trace texts go out: every other text unchanged and in its
// order, a report always a whole line of its own, never between a text and its continuation.
#include "common/TraceOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Feeds trace texts one by one to a fresh order object and collects what it passes on, so a test
// can compare the sequence taken with the sequence sent. The order object keeps state between
// texts: whether the current line is open, and the reports held back until it ends. Flush is
// optional, and without it a report still held at the end is missing from the result. The table
// covers the ordinary streams, while the two separate tests cover the limit on held reports and
// the limit on text length.
Texts Sent(const Texts& taken, bool flush = false) {
    CTraceOrder order;
    Texts sent;
    // The text is copied into a string during the call, so the result does not depend on the
    // pointer staying valid afterwards.
    const auto send = [&sent](const char* text) { sent.emplace_back(text); };
    for (const std::string& text : taken)
        order.Take(text.c_str(), send);
    if (flush)
        order.Flush(send);
    return sent;
}

struct OrderCase {
    const char* what;
    Texts taken;
    Texts sent;
    // Set for the cases that check the end of a stream. The others leave it out and expect the
    // texts sent by Take alone.
    bool flush = false;
};

class TraceOrderCases : public testing::TestWithParam<OrderCase> {};

TEST_P(TraceOrderCases, SendWhatTheyTookWithReportsOnLinesOfTheirOwn) {
    EXPECT_EQ(Sent(GetParam().taken, GetParam().flush), GetParam().sent) << GetParam().what;
}

// The voice list texts have no line end, so each leaves the line open for the next. kCollected
// brings the line end that closes it.
const char kLoop0[] = "AddTTSLanguagesToList loop 0, adding index: 39, \"Antoine\"";
const char kLoop1[] = "AddTTSLanguagesToList loop 1, adding index: 40, \"Rosa\"";
const char kCollected[] = "Successfully collected user preferences:\n";
const char kShown[] = "Report> dialog voice checklist shown\n";
const char kAnswered[] = "Report> dialog voice checklist answered: OK\n";

// In the voice list case kLoop0 opens a line, kShown is held, kLoop1 continues the line and
// kAnswered is held too. The line end of kCollected then releases both reports in the order they
// came, ahead of the next text. What counts is how a text ends: "one\ntwo" contains a line end but
// still leaves a line open.
INSTANTIATE_TEST_SUITE_P(
    Streams, TraceOrderCases,
    testing::Values(
        OrderCase{"whole lines go out as they come",
                  {"Starting installation process\n", kShown, "Command line: x\n", kAnswered},
                  {"Starting installation process\n", kShown, "Command line: x\n", kAnswered}},
        OrderCase{"reports wait for the voice list's line to end",
                  {"Starting AddTTSLanguagesToList() \n", kLoop0, kShown, kLoop1, kAnswered,
                   kCollected, "Install: Antoine\n"},
                  {"Starting AddTTSLanguagesToList() \n", kLoop0, kLoop1, kCollected, kShown,
                   kAnswered, "Install: Antoine\n"}},
        OrderCase{"a line in two texts, the survey's way",
                  {"Product:Scrivo ", "Report> language 1: French\n", "Version 4.0.96\n"},
                  {"Product:Scrivo ", "Version 4.0.96\n", "Report> language 1: French\n"}},
        OrderCase{"a text of several lines that ends open",
                  {"one\ntwo", kShown, " and the rest\n"},
                  {"one\ntwo", " and the rest\n", kShown}},
        OrderCase{"an empty text neither opens nor ends a line",
                  {"open ", "", kShown, "closed\n", "", kAnswered},
                  {"open ", "", "closed\n", kShown, "", kAnswered}},
        OrderCase{"a line that never ends: its own line end, then the reports",
                  {kLoop0, kShown, kAnswered},
                  {kLoop0, "\n", kShown, kAnswered},
                  true},
        OrderCase{"nothing held: nothing added at the end", {kLoop0}, {kLoop0}, true},
        OrderCase{"a report at the start of a line is never held", {kShown}, {kShown}, true}));

// A text that the trace cut at its limit lost its line end with the cut: its line has ended, so
// the reports go out behind it at once and nothing is held for a continuation that never comes.
TEST(TraceOrder, ATextCutAtTheLimitEndsItsLine) {
    const std::string cut = "Command line: \"" + std::string(TRACE_TEXT_MAX - 15, 'D');
    ASSERT_EQ(cut.size(), static_cast<size_t>(TRACE_TEXT_MAX));
    const std::string waiting = "Report> waiting for the signal of row 3 (Acapela Core Files) for "
                                "60 s: its setup still runs\n";
    EXPECT_EQ(Sent({cut, waiting, "Signal message received\n", kShown}, true),
              (Texts{cut, waiting, "Signal message received\n", kShown}));
    // One character short of the limit, the text leaves its line open as ever.
    const std::string open = cut.substr(1);
    EXPECT_EQ(Sent({open, kShown, "\n"}), (Texts{open, "\n", kShown}));
}

TEST(TraceOrder, ALineOpenForMoreReportsThanItHoldsIsEndedForThem) {
    Texts taken = {kLoop0};
    // The bound is inclusive, so this adds one report more than can be held.
    for (int i = 0; i <= CTraceOrder::kMaxHeld; ++i)
        taken.push_back("Report> box " + std::to_string(i) + " answered: OK\n");
    taken.push_back(kCollected);
    // The added line end comes before the reports and kCollected after them. Had the reports
    // simply waited for the line to end, kCollected would stand ahead of them.
    Texts expected = {kLoop0, "\n"};
    expected.insert(expected.end(), taken.begin() + 1, taken.end());
    EXPECT_EQ(Sent(taken), expected);
}

TEST(TraceOrder, AReportCutAtTheLimitKeepsItsLineEnd) {
    const std::string head = "Report> outcome bad-command-line: ";
    struct {
        // Length of the report without its line end. With TRACE_TEXT_MAX - 1 the line end still
        // fits; with TRACE_TEXT_MAX it is the one character that gets cut off.
        size_t length;
        std::string expected;
    } cases[] = {
        // A report that fills the limit with its line end is whole already.
        {TRACE_TEXT_MAX - 1, head + std::string(TRACE_TEXT_MAX - 1 - head.size(), 'v') + "\n"},
        // One that the formatter cut at the limit ends in "...\n" within it.
        {TRACE_TEXT_MAX, head + std::string(TRACE_TEXT_MAX - 4 - head.size(), 'v') + "...\n"},
    };
    for (const auto& c : cases) {
        // The text as the formatter leaves it: at most TRACE_TEXT_MAX characters.
        std::string formatted = head + std::string(c.length - head.size(), 'v') + "\n";
        // Taking the smaller size makes this a cut and nothing else, since resizing a string
        // upwards would pad it with null characters.
        formatted.resize(std::min<size_t>(formatted.size(), TRACE_TEXT_MAX));
        const Texts sent = Sent({formatted});
        // An assertion that stops the test, because the next lines read sent[0].
        ASSERT_EQ(sent.size(), 1u);
        // In the cut case the last four characters give way to "...\n", so the report still ends
        // its line and its length stays exactly at the limit.
        EXPECT_EQ(sent[0], c.expected) << c.length;
        EXPECT_LE(sent[0].size(), static_cast<size_t>(TRACE_TEXT_MAX));
    }
    // Other texts keep the channel's plain cut.
    const std::string other(TRACE_TEXT_MAX, 'b');
    // A full-length text that is no report comes back unchanged, without dots or an added line
    // end.
    EXPECT_EQ(Sent({other}), Texts{other});
}

} // namespace
