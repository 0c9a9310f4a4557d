// The log as a reader sees it: its header, one line per line the programs traced with the time
// of day, the time since the start and the sender; that a log reads back into its fields,
// records and summary, earlier viewers' logs too; the command line that hands a run's arguments
// on unchanged; the default log name.
#include "tools/traceview/LogFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 09:30:12.345 local time.
constexpr long kMorning = ((9 * 60 + 30) * 60 + 12) * 1000L + 345;

// The time of day is kMorning plus the elapsed time, so both columns of a line move together: ms
// 1234 gives 34,212,345 + 1,234 = 34,213,579 ms after midnight, written as 09:30:13.579.
TraceRecord Record(unsigned long ms, unsigned long pid, const char* program, std::string text) {
    TraceRecord r;
    r.ms = ms;
    r.timeOfDayMs = kMorning + static_cast<long>(ms);
    r.pid = pid;
    r.program = program;
    r.text = std::move(text);
    return r;
}

// One case: the texts in the order they arrive and the whole output they must give. The output is
// compared byte for byte, so column padding, trailing blanks and CR LF all count.
struct LinesCase {
    const char* what;
    std::vector<TraceRecord> records;
    const char* lines;
};

class LogLines : public testing::TestWithParam<LinesCase> {};

TEST_P(LogLines, ShowTimesSenderAndTheLinesAsTheProgramMeantThem) {
    EXPECT_EQ(FormatRecords(GetParam().records), GetParam().lines) << GetParam().what;
}

// A pid of 0 is written as ? and an empty program as (sender unknown). A text without a line end
// leaves its line open: the same sender's next text continues it, and the line keeps the time of
// the first. A text that starts with Report> or comes from another sender closes it instead.
// Further lines of one text are indented to the column where the first line's text begins, but an
// empty one gets no blanks. 90061 ms is 1 min 30.061 s, so 09:30:12.345 becomes 09:31:42.406.
INSTANTIATE_TEST_SUITE_P(
    Records, LogLines,
    testing::Values(
        LinesCase{"a line",
                  {Record(1234, 44, "setup.exe", "Starting installation process\n")},
                  "09:30:13.579      1.234 s    44 setup.exe: Starting installation process\r\n"},
        LinesCase{"a sender that could not be identified",
                  {Record(7, 0, "", "PkgPing running\n")},
                  "09:30:12.352      0.007 s     ? (sender unknown): PkgPing running\r\n"},
        LinesCase{"a line traced in two texts reads as one",
                  {Record(0, 9, "setup.exe", "Product:Scrivo "),
                   Record(1, 9, "setup.exe", "not installed\n")},
                  "09:30:12.345      0.000 s     9 setup.exe: Product:Scrivo not installed\r\n"},
        LinesCase{"a report of the launcher starts a line of its own",
                  {Record(0, 9, "setup.exe", "AddTTSLanguagesToList loop 1"),
                   Record(1, 9, "setup.exe", "Report> dialog voice checklist shown\n")},
                  "09:30:12.345      0.000 s     9 setup.exe: AddTTSLanguagesToList loop 1\r\n"
                  "09:30:12.346      0.001 s     9 setup.exe: Report> dialog voice checklist "
                  "shown\r\n"},
        LinesCase{"another sender's text ends a line left open",
                  {Record(0, 9, "setup.exe", "Product:Scrivo "),
                   Record(1, 12, "pkgping.exe", "PkgPing running\n"),
                   Record(2, 9, "setup.exe", "not installed\n")},
                  "09:30:12.345      0.000 s     9 setup.exe: Product:Scrivo \r\n"
                  "09:30:12.346      0.001 s    12 pkgping.exe: PkgPing running\r\n"
                  "09:30:12.347      0.002 s     9 setup.exe: not installed\r\n"},
        LinesCase{"a text of several lines goes on under its first",
                  {Record(90061, 48, "my setup.exe", "two\r\nlines\n\nand one more")},
                  "09:31:42.406     90.061 s    48 my setup.exe: two\r\n"
                  "                                              lines\r\n"
                  "\r\n"
                  "                                              and one more\r\n"},
        LinesCase{"an empty text and a bare line end",
                  {Record(0, 5, "a.exe", ""), Record(1, 6, "b.exe", "\n")},
                  "09:30:12.345      0.000 s     5 a.exe: \r\n"
                  "09:30:12.346      0.001 s     6 b.exe: \r\n"}));

TEST(LogLines, HeaderAndEndNameTheirFields) {
    // A name and its colon are padded to 16 characters, so the values line up: Started: has 8 and
    // takes 8 blanks, Command line: has 13 and takes 3. An empty line closes the header; the end
    // begins with one and has no title.
    EXPECT_EQ(FormatLogStart({{"Started", "2026-12-18 09:30:12.345 (local time)"},
                              {"Command line", "D:\\setup.exe"}}),
              "Scrivo trace viewer log\r\n"
              "Started:        2026-12-18 09:30:12.345 (local time)\r\n"
              "Command line:   D:\\setup.exe\r\n"
              "\r\n");
    EXPECT_EQ(FormatLogEnd({{"Exit code", "0"}, {"Duration", FormatSeconds(12345)}}),
              "\r\n"
              "Exit code:      0\r\n"
              "Duration:       12.345 s\r\n");
    EXPECT_EQ(FormatLocalTime(2026, 1, 2, 3 * 3600000L + 4 * 60000 + 5 * 1000 + 6),
              "2026-01-02 03:04:05.006");
}

TEST(LogReading, GivesBackTheHeaderTheLinesAndTheSummary) {
    // Six records make five lines, because the second continues the open line of the first. The
    // others are hard to read back: an empty line inside a text, a text that looks like a line
    // header, an unknown sender, 500 characters without a line end, a blank before CR LF.
    const std::vector<TraceRecord> records = {
        Record(0, 32, "setup.exe", "Product:Acapela Core "),
        Record(1, 32, "setup.exe", "not installed\n"),
        Record(3, 48, "my setup.exe", "two\nlines\n\n"),
        Record(4, 48, "my setup.exe", "looks like a header: 09:30:12.345 0.001 s 4 x: y\n"),
        Record(5, 0, "", std::string(500, 'a')),
        Record(6, 50, "pkgping.exe",
               "Fran\xc3\xa7"
               "ais \r\n"),
    };
    const std::string log = kUtf8Bom +
                            FormatLogStart({{"Started", "2026-12-18 09:30:12.345"},
                                            {"Command line", "\"D:\\a b\\setup.exe\""}}) +
                            FormatRecords(records) +
                            FormatLogEnd({{"Exit code", "0"}, {"Duration", "0.006 s"}}) +
                            kSummaryHeading + "Outcome: done: all\n";
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    EXPECT_TRUE(parsed.utf8);
    ASSERT_EQ(parsed.start.size(), 2u);
    EXPECT_EQ(parsed.start[1].name, "Command line");
    // The value holds a colon of its own in D:, so a field's name has to end at the first colon.
    EXPECT_EQ(parsed.start[1].value, "\"D:\\a b\\setup.exe\"");
    ASSERT_EQ(parsed.end.size(), 2u);
    EXPECT_EQ(parsed.end[0].name, "Exit code");
    EXPECT_EQ(parsed.end[0].value, "0");
    // The summary's Outcome: line looks like a field, but it must stay in rest and not be added to
    // end.
    EXPECT_EQ(parsed.rest, std::string(kSummaryHeading) + "Outcome: done: all\n");

    // CR LF reads back as a plain line end, and the text of 500 characters gains the line end that
    // the log wrote for it.
    const std::vector<std::string> lines = {
        "Product:Acapela Core not installed\n", "two\nlines\n\n",
        "looks like a header: 09:30:12.345 0.001 s 4 x: y\n", std::string(500, 'a') + "\n",
        "Fran\xc3\xa7"
        "ais \n"};
    ASSERT_EQ(parsed.records.size(), lines.size());
    // The joined line keeps the time of its first text, so 1 is missing here.
    const unsigned long ms[] = {0, 3, 4, 5, 6};
    const unsigned long pids[] = {32, 48, 48, 0, 50};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(parsed.records[i].text, lines[i]) << i;
        EXPECT_EQ(parsed.records[i].ms, ms[i]) << i;
        EXPECT_EQ(parsed.records[i].timeOfDayMs, kMorning + static_cast<long>(ms[i])) << i;
        EXPECT_EQ(parsed.records[i].pid, pids[i]) << i;
    }
    EXPECT_EQ(parsed.records[1].program, "my setup.exe");
    EXPECT_EQ(parsed.records[3].program, "");

    // Lines copied from the window have no header.
    ParsedLog copied;
    ASSERT_TRUE(ParseLog(FormatRecords(records), copied));
    EXPECT_EQ(copied.records.size(), lines.size());
}

// An earlier viewer wrote "<ms> ms <pid> <bytes> <program>: " and the text's exact bytes.
TEST(LogReading, ReadsTheLogsOfEarlierViewers) {
    // The byte count covers the text alone. The first text is 21 bytes with its trailing blank, so
    // the line end behind it belongs to the log; the second is 14 with its line end, so that one
    // belongs to the text.
    const std::string log =
        "       0 ms    32  21 setup.exe: Product:Acapela Core \n"
        "       1 ms    32  14 setup.exe: not installed\n"
        "       2 ms     ?   0 (sender unknown): \n"
        "       4 ms    48  35 my setup.exe: looks like a header: 5 ms 4 3 x: y\n"
        "       5 ms    50  11 pkgping.exe: Fran\xe7"
        "ais \r\n"
        "==== Run summary ====\n";
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    EXPECT_FALSE(parsed.utf8);
    // Unlike lines of the current format, these are not joined: the first two stay two records
    // though the first has no line end.
    const std::vector<std::string> texts = {"Product:Acapela Core ", "not installed\n", "",
                                            "looks like a header: 5 ms 4 3 x: y\n",
                                            "Fran\xe7"
                                            "ais \r\n"};
    ASSERT_EQ(parsed.records.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(parsed.records[i].text, texts[i]) << i;
    EXPECT_EQ(parsed.records[3].ms, 4u);
    EXPECT_EQ(parsed.records[3].pid, 48u);
    EXPECT_EQ(parsed.records[3].program, "my setup.exe");
    EXPECT_EQ(parsed.records[3].timeOfDayMs, -1);
    EXPECT_EQ(parsed.rest, "==== Run summary ====\n");

    // A record cut short (a log still being written) ends the records before it.
    ParsedLog cut;
    // The second record announces 20 bytes but only 6 follow, so it is dropped; one whole record
    // is enough for ParseLog to succeed.
    EXPECT_TRUE(ParseLog("       1 ms     2   6 a.exe: first\n"
                         "       2 ms     2  20 a.exe: short\n",
                         cut));
    EXPECT_EQ(cut.records.size(), 1u);
}

// A text the trace cut at its limit reads back as a line that ended there, without the mark the
// log gave it, and the same sender's next text as a record of its own.
TEST(LogReading, ATextCutByTheTraceIsALineOfItsOwn) {
    // The 14 characters of the label and 486 more make the 500 at which the trace cuts.
    const std::string cut = "Command line: " + std::string(486, 'D');
    TraceRecord first = Record(1, 32, "setup.exe", cut);
    first.cut = true;
    const std::string lines =
        FormatRecords({first, Record(2, 32, "setup.exe", "Signal message received\n")});
    EXPECT_NE(lines.find(cut + " [cut at 500 characters]\r\n"), std::string::npos) << lines;
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(lines, parsed));
    // Without the mark the first text would read as an open line, and the second, from the same
    // sender, would be joined to it.
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].text, cut + "\n");
    EXPECT_TRUE(parsed.records[0].cut);
    EXPECT_EQ(parsed.records[1].text, "Signal message received\n");
    EXPECT_FALSE(parsed.records[1].cut);
}

TEST(LogReading, BareTextsAreNoLog) {
    ParsedLog parsed;
    EXPECT_FALSE(ParseLog("Starting installation process\nPkgPing running\n", parsed));
    EXPECT_TRUE(parsed.records.empty());
}

struct JoinCase {
    std::vector<std::string> arguments;
    const char* expected;
};

class CommandLines : public testing::TestWithParam<JoinCase> {};

TEST_P(CommandLines, QuoteOnlyWhatTheRuntimeWouldSplit) {
    EXPECT_EQ(JoinCommandLine(GetParam().arguments), GetParam().expected);
}

// An argument gets quotes when it is empty or holds a blank or a quote. Backslashes are doubled
// only where a quote follows, the closing one included: the two in the last case become four, plus
// one for the quote itself, and the folder's trailing one becomes two, or it would escape the
// closing quote.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLines,
    testing::Values(JoinCase{{"D:\\setup.exe"}, "D:\\setup.exe"},
                    JoinCase{{"D:\\setup.exe", "/cleanall"}, "D:\\setup.exe /cleanall"},
                    JoinCase{{"C:\\My Medium\\setup.exe", ""}, "\"C:\\My Medium\\setup.exe\" \"\""},
                    JoinCase{{"x", "a \"b\""}, "x \"a \\\"b\\\"\""},
                    JoinCase{{"x", "C:\\dir with blank\\"}, "x \"C:\\dir with blank\\\\\""},
                    JoinCase{{"x", "a\\\\\"b"}, "x \"a\\\\\\\\\\\"b\""}));

TEST(DefaultLogName, NamesTheProgramAndTheStartTime) {
    // The folder is dropped behind either kind of slash, only the last extension goes, and the
    // parts of the time are padded to two digits, so 9, 5, 7 gives 090507.
    EXPECT_EQ(DefaultLogName("D:\\setup.exe", 2026, 12, 18, 9, 5, 7), "setup-20261218-090507.log");
    EXPECT_EQ(DefaultLogName("Z:/media/my.setup.exe", 2026, 1, 2, 23, 59, 0),
              "my.setup-20260102-235900.log");
    EXPECT_EQ(DefaultLogName("setup", 2026, 1, 2, 3, 4, 5), "setup-20260102-030405.log");
}

} // namespace
