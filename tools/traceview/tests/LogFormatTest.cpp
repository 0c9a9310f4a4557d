// The log's records: what a line shows, and that every text reads back byte for byte, whatever
// it holds; the command line that hands a run's arguments on unchanged; the default log name.
#include "tools/traceview/LogFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LogRecords, ShowTimeSenderLengthAndText) {
    EXPECT_EQ(FormatRecord({1234, 44, "setup.exe", "Starting installation process\n"}),
              "    1234 ms    44  30 setup.exe: Starting installation process\n");
    EXPECT_EQ(FormatRecord({7, 0, "", "PkgPing running\n"}),
              "       7 ms     ?  16 (sender unknown): PkgPing running\n");
    // A text without its own line end still ends the record's line.
    EXPECT_EQ(FormatRecord({0, 9, "pkgping.exe", "Product:Scrivo "}),
              "       0 ms     9  15 pkgping.exe: Product:Scrivo \n");
}

TEST(LogRecords, ReadBackExactlyAsTheyArrived) {
    const std::vector<TraceRecord> records = {
        {0, 32, "setup.exe", "Product:Acapela Core "},
        {1, 32, "setup.exe", "not installed\n"},
        {2, 0, "", ""},
        {3, 48, "my setup.exe", "two\nlines\n"},
        {4, 48, "my setup.exe", "looks like a header: 5 ms 4 3 x: y\n"},
        {99999999, 50, "pkgping.exe", std::string(500, 'a')},
        {5, 50, "pkgping.exe",
         "Fran\xe7"
         "ais \r\n"},
        {6, 50, "pkgping.exe", "\n"},
    };
    std::string log;
    for (const TraceRecord& r : records)
        log += FormatRecord(r);
    log += kSummaryHeading;
    log += "Products found installed: none\n";
    std::vector<TraceRecord> read;
    ASSERT_TRUE(ParseRecords(log, read));
    ASSERT_EQ(read.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read[i].ms, records[i].ms) << i;
        EXPECT_EQ(read[i].pid, records[i].pid) << i;
        EXPECT_EQ(read[i].program, records[i].program) << i;
        EXPECT_EQ(read[i].text, records[i].text) << i;
    }
}

TEST(LogRecords, BareTextsAreNoRecords) {
    std::vector<TraceRecord> read;
    EXPECT_FALSE(ParseRecords("Starting installation process\nPkgPing running\n", read));
    EXPECT_TRUE(read.empty());
    // A record cut short (a log still being written) ends the records before it.
    const std::string whole = FormatRecord({1, 2, "a.exe", "first\n"});
    EXPECT_TRUE(ParseRecords(whole + "       2 ms     2  20 a.exe: short\n", read));
    EXPECT_EQ(read.size(), 1u);
}

struct JoinCase {
    std::vector<std::string> arguments;
    const char* expected;
};

class CommandLines : public testing::TestWithParam<JoinCase> {};

TEST_P(CommandLines, QuoteOnlyWhatTheRuntimeWouldSplit) {
    EXPECT_EQ(JoinCommandLine(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLines,
    testing::Values(JoinCase{{"D:\\setup.exe"}, "D:\\setup.exe"},
                    JoinCase{{"D:\\setup.exe", "/cleanall"}, "D:\\setup.exe /cleanall"},
                    JoinCase{{"C:\\My Medium\\setup.exe", ""}, "\"C:\\My Medium\\setup.exe\" \"\""},
                    JoinCase{{"x", "a \"b\""}, "x \"a \\\"b\\\"\""},
                    JoinCase{{"x", "C:\\dir with blank\\"}, "x \"C:\\dir with blank\\\\\""},
                    JoinCase{{"x", "a\\\\\"b"}, "x \"a\\\\\\\\\\\"b\""}));

TEST(DefaultLogName, NamesTheProgramAndTheStartTime) {
    EXPECT_EQ(DefaultLogName("D:\\setup.exe", 2026, 12, 18, 9, 5, 7), "setup-20261218-090507.log");
    EXPECT_EQ(DefaultLogName("Z:/media/my.setup.exe", 2026, 1, 2, 23, 59, 0),
              "my.setup-20260102-235900.log");
    EXPECT_EQ(DefaultLogName("setup", 2026, 1, 2, 3, 4, 5), "setup-20260102-030405.log");
}

} // namespace
