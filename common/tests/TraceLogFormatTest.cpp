// The launcher's log in the trace viewer's log format: the title and fields, the record lines
// with their times, sender and continuations, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TraceLogFormat.h"

namespace {

// Pins the launcher's log output to exact bytes. Each row of the parameter table feeds its
// records, in order, through one CTraceLogLines into one string, ends it with Finish and compares
// the whole text, so a case can depend on a line that an earlier record left open. The plain tests
// below check the fields before and after the records and the time formats on their own. Expected
// strings spell out their padding, so a change of a column's width shows up in many cases at once.
struct RecordsCase {
    const char* what;
    std::vector<TraceLogRecord> records;
    const char* lines;
};

// GoogleTest finds this overload by the argument's type, so it must stay in the namespace of
// RecordsCase. Failure messages and test listings then show the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RecordsCase& c, std::ostream* os) {
    *os << c.what;
}

class RecordLines : public testing::TestWithParam<RecordsCase> {};

// The line state starts afresh for each case, while the records within a case share it.
TEST_P(RecordLines, AreTheViewersLogLines) {
    CTraceLogLines lines;
    CString out;
    for (const TraceLogRecord& record : GetParam().records)
        lines.Append(out, record);
    // Ends a line that the last record left open. Without this call the case "an open line at the
    // end is ended" would lack its final CR LF.
    lines.Finish(out);
    // The std::string on one side makes this a comparison of text; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(std::string(out.c_str()), GetParam().lines);
}

// 33012444 ms after midnight is 9 h (32400000) + 10 min (600000) + 12.444 s, printed as
// 09:10:12.444; the 99 ms become 0.099 s.
const TraceLogRecord kStart{33012444, 99, 260, "setup.exe", "Starting installation process\n"};
const char kStartLine[] =
    "09:10:12.444      0.099 s   260 setup.exe: Starting installation process\r\n";

// A joined line keeps the time of its first text: the texts at 1000 and 1001 ms print once, as
// 00:00:01.000. The sender's number tells senders apart, 260 against 268 in the interrupted case.
// A time of -1, a number of 0 and an empty name print as dashes, "?" and "(sender unknown)". A
// number wider than its column, such as 4294967295, is printed whole and pushes the rest of the
// line to the right.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordLines,
    testing::Values(
        RecordsCase{"one line", {kStart}, kStartLine},
        RecordsCase{"a long time, a big pid",
                    {{86399999, 3600123, 4294967295ul, "setup.exe", "late\n"}},
                    "23:59:59.999   3600.123 s 4294967295 setup.exe: late\r\n"},
        RecordsCase{"a text of several lines",
                    {{1000, 5, 260, "setup.exe", "Install: Scrivo\nInstall: Vocora\n"}},
                    "00:00:01.000      0.005 s   260 setup.exe: Install: Scrivo\r\n"
                    "                                           Install: Vocora\r\n"},
        RecordsCase{"CR LF inside a text",
                    {{1000, 5, 260, "setup.exe", "one\r\ntwo\r\n"}},
                    "00:00:01.000      0.005 s   260 setup.exe: one\r\n"
                    "                                           two\r\n"},
        RecordsCase{"a line written in two texts",
                    {{1000, 5, 260, "setup.exe", "Product:Scrivo "},
                     {1001, 6, 260, "setup.exe", "Version 4.0.96 installed in C:\\X\n"}},
                    "00:00:01.000      0.005 s   260 setup.exe: Product:Scrivo Version 4.0.96 "
                    "installed in C:\\X\r\n"},
        RecordsCase{"an open line that another sender interrupts",
                    {{1000, 5, 260, "setup.exe", "AddTTSLanguagesToList loop 1"},
                     {1001, 6, 268, "pkgping.exe", "PkgPing running\n"},
                     kStart},
                    "00:00:01.000      0.005 s   260 setup.exe: AddTTSLanguagesToList loop 1\r\n"
                    "00:00:01.001      0.006 s   268 pkgping.exe: PkgPing running\r\n"
                    "09:10:12.444      0.099 s   260 setup.exe: Starting installation process\r\n"},
        RecordsCase{"a report after an open line starts its own",
                    {{1000, 5, 260, "setup.exe", "AddTTSLanguagesToList loop 1"},
                     {1001, 6, 260, "setup.exe", "Report> box 61309 not shown (quiet): x\n"}},
                    "00:00:01.000      0.005 s   260 setup.exe: AddTTSLanguagesToList loop 1\r\n"
                    "00:00:01.001      0.006 s   260 setup.exe: Report> box 61309 not shown "
                    "(quiet): x\r\n"},
        RecordsCase{"an open line at the end is ended",
                    {{1000, 5, 260, "setup.exe", "AddTTSLanguagesToList loop 2"}},
                    "00:00:01.000      0.005 s   260 setup.exe: AddTTSLanguagesToList loop 2\r\n"},
        RecordsCase{"an unknown sender and time",
                    {{-1, 7, 0, "", "who\n"}, kStart},
                    "--:--:--.---      0.007 s     ? (sender unknown): who\r\n"
                    "09:10:12.444      0.099 s   260 setup.exe: Starting installation process\r\n"},
        // The trace cut the text at its limit: its line ends there, marked, and the same
        // sender's next text starts a line of its own.
        RecordsCase{"a text the trace cut",
                    {{1000, 5, 260, "setup.exe", "Command line: \"D:\\deep", true},
                     {1001, 6, 260, "setup.exe", "Report> setup of row 3 (Core) ended with 0\n"},
                     {1002, 7, 260, "setup.exe", "Signal message received\n"}},
                    "00:00:01.000      0.005 s   260 setup.exe: Command line: \"D:\\deep [cut at "
                    "500 characters]\r\n"
                    "00:00:01.001      0.006 s   260 setup.exe: Report> setup of row 3 (Core) "
                    "ended with 0\r\n"
                    "00:00:01.002      0.007 s   260 setup.exe: Signal message received\r\n"},
        RecordsCase{
            "an accented text in UTF-8",
            {{1000, 5, 260, "setup.exe", "install\xc3\xa9s correctement.\n"}},
            "00:00:01.000      0.005 s   260 setup.exe: install\xc3\xa9s correctement.\r\n"}));

TEST(LogFields, StartAndEndTheLogInOneColumn) {
    // Values start in column 16, counted from 0: "Started:" takes 8 characters and 8 spaces,
    // "Command line:" 13 and 3. "Exactly fifteen:" fills all 16, so it shows that a single space
    // still parts name and value when no padding is left.
    const TraceLogField fields[] = {{"Started", "2026-12-18 09:30:12.345 (local time)"},
                                    {"Command line", "setup.exe /quiet"},
                                    {"Exactly fifteen", "v"},
                                    {"A name longer than the column", "w"}};
    CString start;
    // The count is passed by hand and must follow the array's size.
    AppendTraceLogStart(start, fields, 4);
    EXPECT_EQ(std::string(start.c_str()), "Scrivo trace viewer log\r\n"
                                          "Started:        2026-12-18 09:30:12.345 (local time)\r\n"
                                          "Command line:   setup.exe /quiet\r\n"
                                          "Exactly fifteen: v\r\n"
                                          "A name longer than the column: w\r\n"
                                          "\r\n");
    CString end;
    // Passes just the second field. The blank line comes first here, parting the end from the
    // records above it, whereas the start puts its blank line last.
    AppendTraceLogEnd(end, fields + 1, 1);
    EXPECT_EQ(std::string(end.c_str()), "\r\nCommand line:   setup.exe /quiet\r\n");
}

// 86399999 is the last millisecond of a day, 24 * 3600000 - 1. Zero is a real time, midnight, so
// only the negative value stands for an unknown one.
TEST(LogTimes, HaveMillisecondsAndDashesWhenUnknown) {
    EXPECT_STREQ(TraceLogTimeOfDay(-1), "--:--:--.---");
    EXPECT_STREQ(TraceLogTimeOfDay(0), "00:00:00.000");
    EXPECT_STREQ(TraceLogTimeOfDay(86399999), "23:59:59.999");
    EXPECT_STREQ(TraceLogLocalTime(2026, 12, 8, 33012345), "2026-12-08 09:10:12.345");
}

TEST(TraceLogStarted, GivesTheLocalTimeWithItsOffsetFromUtc) {
    // 570 minutes * 60000 + 12345 = 34212345 ms after midnight, which is 09:30:12.345.
    const long time = (9 * 60 + 30) * 60000L + 12345;
    const struct {
        int minutesEast;
        const char* started;
    } cases[] = {
        {60, "2026-12-18 09:30:12.345 (local time, UTC+01:00)"},
        {0, "2026-12-18 09:30:12.345 (local time, UTC+00:00)"},
        {-330, "2026-12-18 09:30:12.345 (local time, UTC-05:30)"},
        {345, "2026-12-18 09:30:12.345 (local time, UTC+05:45)"},
    };
    // The time of day stays the same for each offset, as it is local already. The sign belongs to
    // the whole offset: -330 minutes is 5 h 30 min west, so "-05:30" and not "-06:30". The
    // streamed offset names the case that failed.
    for (const auto& c : cases)
        EXPECT_STREQ(TraceLogStarted(2026, 12, 18, time, c.minutesEast).c_str(), c.started)
            << c.minutesEast;
}

} // namespace
