// The names of the launcher's log files, which of them are its own, which old runs' files go,
// and the refusal of a log file that is a link.
#include "common/LogFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the rules for log names, old runs, paths and opened files on plain strings and numbers,
// so that no test needs a real file. Tables drive the rules that judge a single name, path or
// attribute set; the tests of old runs build whole folder listings instead. Those listings take
// their names from RunLogName and their expected runs from RunLogRun, so a fault in either shows
// up there as well.
TEST(RunLogName, IsTheRunsLocalStartTimeAndProcessId) {
    EXPECT_EQ(std::string(RunLogName({2026, 12, 18, 9, 30, 12, 4242}, 0)),
              "ScrivoSetup_20261218_093012_4242.log");
    EXPECT_EQ(std::string(RunLogName({2027, 1, 2, 23, 5, 9, 8}, 0)),
              "ScrivoSetup_20270102_230509_8.log");
    // The largest 32-bit process id has ten digits, the width to which RunLogRun pads the shorter
    // ones.
    EXPECT_EQ(std::string(RunLogName({2026, 12, 18, 9, 30, 12, 4294967295UL}, 0)),
              "ScrivoSetup_20261218_093012_4294967295.log");
    // The name was taken: another one, of the same run.
    EXPECT_EQ(std::string(RunLogName({2026, 12, 18, 9, 30, 12, 4242}, 2)),
              "ScrivoSetup_20261218_093012_4242_2.log");
}

// One file name and the run it must be read as; the run is a key of date, time and padded process
// id, not the name itself.
struct NameCase {
    const char* name;
    const char* run; // null: not one of the launcher's logs
};

class RunLogNames : public testing::TestWithParam<NameCase> {};

TEST_P(RunLogNames, AreTheLaunchersOwnExactlyWhenTheyHaveItsPattern) {
    // Were a name accepted without its run being set, this value would fail the comparison below.
    CString run = "untouched";
    const bool own = RunLogRun(GetParam().name, run);
    // For a refused name only the answer is checked, not what `run` holds afterwards.
    if (!GetParam().run) {
        EXPECT_FALSE(own);
        return;
    }
    EXPECT_TRUE(own);
    EXPECT_EQ(std::string(run), GetParam().run);
}

// All files of one run must give one key, whatever their endings. The process id is padded to ten
// digits so that keys sort as text in the order of the numbers; eleven digits are refused. The
// case of the prefix counts, that of the extension and the endings does not. A number for a taken
// name comes before the row's ending, so "_2_row3_removal" is accepted and "_row3_removal_2" is
// not.
INSTANTIATE_TEST_SUITE_P(
    Names, RunLogNames,
    testing::Values(
        NameCase{"ScrivoSetup_20261218_093012_4242.log", "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_2.log", "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_row3_removal.log", "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_row3_install.log", "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4294967295.LOG", "20261218_093012_4294967295"},
        NameCase{"ScrivoSetup_20261218_093012_8.log", "20261218_093012_0000000008"},
        NameCase{"ScrivoSetup_2026121_093012_4242.log", nullptr},
        NameCase{"ScrivoSetup_20261218_09301_4242.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_42424242424.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_a b.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242.log.txt", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242.txt", nullptr},
        NameCase{"ScrivoSetup_20261218-093012_4242.log", nullptr},
        NameCase{"scrivosetup_20261218_093012_4242.log", nullptr},
        NameCase{"MyScrivoSetup_20261218_093012_4242.log", nullptr},
        NameCase{"setup-20261218-093012.log", nullptr}, NameCase{"", nullptr},
        // Only the endings the launcher gives a run's files.
        NameCase{"ScrivoSetup_20261218_093012_4242_2_row3_removal.log",
                 "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_babel_removal.log",
                 "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_ROW12_Removal.LOG",
                 "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_notes.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_1_row12_install.log",
                 "20261218_093012_0000004242"},
        NameCase{"ScrivoSetup_20261218_093012_4242_row3_installed.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_row_removal.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_removal.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_rox3_removal.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_2_3.log", nullptr},
        NameCase{"ScrivoSetup_20261218_093012_4242_row3_removal_2.log", nullptr}));

// A folder's listing as the functions under test take it. It owns copies of the names, and a
// temporary one lasts until the end of the statement that uses it.
struct Folder {
    COwnedPtrArray<CString> names;
    explicit Folder(const std::vector<std::string>& files) {
        for (const std::string& file : files)
            names.Add(std::make_unique<CString>(file.c_str()));
    }
};

// A run's log named for second `second` of one day and process `pid`.
std::string LogOf(int second, unsigned long pid, const char* suffix = "") {
    // `second` may pass 59, as the minutes take the rest: 75 gives 09:01:15.
    std::string name = RunLogName({2026, 12, 18, 9, second / 60, second % 60, pid}, 0).c_str();
    // The last 4 characters, ".log", are cut off so that the suffix comes before the extension:
    // LogOf(0, 100, "_row3_removal") is "ScrivoSetup_20261218_090000_100_row3_removal.log".
    return name.substr(0, name.size() - 4) + suffix + ".log";
}

TEST(OldestKeptRun, NothingGoesWhileTheFolderHoldsNoMoreRunsThanAreKept) {
    std::vector<std::string> files;
    // Two files for each run make twice RUN_LOGS_KEPT files but only RUN_LOGS_KEPT runs, so a
    // limit that counted files would fail here.
    for (int run = 0; run < RUN_LOGS_KEPT; ++run) {
        files.push_back(LogOf(run, 100));
        files.push_back(LogOf(run, 100, "_row3_removal"));
    }
    // The folder is exactly at the limit, so counting either of these foreign names as a run would
    // push it over.
    files.push_back("setup-20261218-093012.log");
    files.push_back("ScrivoSetup.log");
    // An empty answer means that no run has to go.
    EXPECT_EQ(std::string(OldestKeptRun(Folder(files).names, RUN_LOGS_KEPT)), "");
    EXPECT_EQ(std::string(OldestKeptRun(Folder({}).names, RUN_LOGS_KEPT)), "");
}

TEST(OldestKeptRun, IsTheRunOfTheLastFilesThatStay) {
    // 25 runs, in no order, some with a removal's log beside them: the 20 newest stay.
    std::vector<std::string> files;
    // Even runs come first, newest to oldest, then the odd ones, oldest to newest. The process id
    // falls as the time rises, so sorting by process id before time would give another answer.
    for (int run = 24; run >= 0; run -= 2)
        files.push_back(LogOf(run, 7000 - run));
    for (int run = 1; run < 25; run += 2) {
        files.push_back(LogOf(run, 7000 - run, "_row1_removal"));
        files.push_back(LogOf(run, 7000 - run));
    }
    // Runs 24 down to 5 are twenty, so the oldest that stays is run 5, with process id 7000 - 5 =
    // 6995.
    CString fifth;
    // OldestKeptRun answers with a run's key, not a file name, so the expected value is made by
    // RunLogRun; without it the comparison would mean nothing, hence the ASSERT.
    ASSERT_TRUE(RunLogRun(LogOf(5, 6995).c_str(), fifth));
    EXPECT_EQ(std::string(OldestKeptRun(Folder(files).names, RUN_LOGS_KEPT)), fifth.c_str());
}

TEST(OldestKeptRun, OrdersRunsOfOneSecondByProcessId) {
    std::vector<std::string> files;
    // Sorted as unpadded text, newest first, these would be 900, 56, 4000, 12, and the third would
    // be 4000 instead of 56.
    for (unsigned long pid : {900UL, 12UL, 4000UL, 56UL})
        files.push_back(LogOf(0, pid));
    CString run;
    ASSERT_TRUE(RunLogRun(LogOf(0, 56).c_str(), run));
    // Three kept: 4000, 900, then 56; 12 goes.
    EXPECT_EQ(std::string(OldestKeptRun(Folder(files).names, 3)), run.c_str());
}

// The names that would be removed from a folder holding `files` when three earlier runs are kept,
// as strings that compare and print easily.
std::vector<std::string> OldOf(const std::vector<std::string>& files, const std::string& own) {
    COwnedPtrArray<CString> old;
    // The temporary Folder is gone after this statement, while `old` is read below, so the chosen
    // names must not point into it.
    ChooseOldRunLogs(Folder(files).names, own.c_str(), 3, old);
    std::vector<std::string> names;
    for (int i = 0; i < old.GetSize(); ++i)
        names.push_back(old.GetAt(i)->c_str());
    return names;
}

// Of five runs before the own one, three are kept: the two oldest go, with their removals' logs.
// Runs dated after the own one's start are neither counted nor removed; the own run is not
// counted, and its files stay.
TEST(ChooseOldRunLogs, CountsTheRunsBeforeTheOwnOneOnly) {
    std::vector<std::string> files;
    for (int run = 0; run < 5; ++run)
        files.push_back(LogOf(run, 100));
    // Listed apart from its run's own log, so the files of a run have to be found by their key and
    // not by their place.
    files.push_back(LogOf(0, 100, "_row3_removal"));
    const std::string own = LogOf(10, 4242);
    files.push_back(own);
    files.push_back(LogOf(10, 4242, "_row1_removal"));
    // The expected names stand in the order of the listing, not by run, which is why the removal's
    // log of run 0 comes last.
    EXPECT_EQ(OldOf(files, own), (std::vector<std::string>{LogOf(0, 100), LogOf(1, 100),
                                                           LogOf(0, 100, "_row3_removal")}));

    // Planted later names change nothing; one of the same second as the own start counts.
    for (int run = 11; run < 30; ++run)
        files.push_back(LogOf(run, 9));
    // Process id 1 sorts before 4242 within the same second, so this run is an earlier one. Six
    // now come before the own run; this one and runs 4 and 3 stay, and run 2 goes too.
    files.push_back(LogOf(10, 1));
    EXPECT_EQ(OldOf(files, own),
              (std::vector<std::string>{LogOf(0, 100), LogOf(1, 100), LogOf(2, 100),
                                        LogOf(0, 100, "_row3_removal")}));
    // An own name without the launcher's pattern gives no start to compare with, so nothing is
    // removed.
    EXPECT_TRUE(OldOf(files, "notes.log").empty());
}

// A full path and whether it must be taken for a device.
struct DeviceCase {
    const char* path;
    bool device;
};

class DevicePaths : public testing::TestWithParam<DeviceCase> {};

TEST_P(DevicePaths, AreThoseOutsideTheDrivesAndShares) {
    // The path is added to the message because the case's number alone would not say which one
    // failed.
    EXPECT_EQ(NamesADevice(GetParam().path), GetParam().device) << GetParam().path;
}

// The prefix alone does not make a device: with a drive and a path behind it, or UNC in either
// case, it still names a file. A bare "\\.\C:" is the volume itself and so counts as a device. An
// empty path is not one.
INSTANTIATE_TEST_SUITE_P(
    FullPaths, DevicePaths,
    testing::Values(DeviceCase{"\\\\.\\pipe\\scrivo", true},
                    DeviceCase{"\\\\?\\pipe\\scrivo", true}, DeviceCase{"\\\\.\\NUL", true},
                    DeviceCase{"\\\\.\\CON", true}, DeviceCase{"\\\\.\\COM1", true},
                    DeviceCase{"\\\\?\\GLOBALROOT\\Device\\Null", true},
                    DeviceCase{"\\\\.\\C:\\logs\\a.log", false},
                    DeviceCase{"\\\\?\\c:\\a.log", false},
                    DeviceCase{"\\\\?\\UNC\\server\\share\\a.log", false},
                    DeviceCase{"\\\\?\\unc\\server\\share\\a.log", false},
                    DeviceCase{"\\\\.\\C:", true}, DeviceCase{"C:\\logs\\a.log", false},
                    DeviceCase{"\\\\server\\share\\a.log", false}, DeviceCase{"", false}));

// `resolved` is where the opened file really is; `folder` and `name` are what was asked for.
struct ResolvedCase {
    const char* resolved;
    const char* folder;
    const char* name;
    bool same;
};

class ResolvedPaths : public testing::TestWithParam<ResolvedCase> {};

TEST_P(ResolvedPaths, AreTheFileAskedForOnlyInItsOwnFolderUnderItsOwnName) {
    const ResolvedCase& c = GetParam();
    EXPECT_EQ(IsResolvedPathOf(c.resolved, c.folder, c.name), c.same) << c.resolved;
}

// Case, a trailing backslash on the folder and the long-path prefix make no difference, and
// "\\srv\logs" equals "\\?\UNC\srv\logs". The folder must match up to a separator: "C:\Tempa.log"
// begins with "C:\Temp" but lies outside it. A file in a subfolder is refused as well, and an
// empty part never matches.
INSTANTIATE_TEST_SUITE_P(
    AsTheSystemAnswers, ResolvedPaths,
    testing::Values(ResolvedCase{"\\\\?\\C:\\Temp\\a.log", "\\\\?\\C:\\Temp", "a.log", true},
                    ResolvedCase{"\\\\?\\C:\\Temp\\A.LOG", "\\\\?\\c:\\temp\\", "a.log", true},
                    ResolvedCase{"C:\\Temp\\a.log", "C:\\Temp", "a.log", true},
                    ResolvedCase{"\\\\?\\C:\\a.log", "\\\\?\\C:\\", "a.log", true},
                    ResolvedCase{"\\\\?\\UNC\\srv\\logs\\a.log", "\\\\?\\UNC\\srv\\logs", "a.log",
                                 true},
                    ResolvedCase{"\\\\srv\\logs\\a.log", "\\\\?\\UNC\\srv\\logs", "a.log", true},
                    // A link leads elsewhere: another folder, another name, another drive.
                    ResolvedCase{"\\\\?\\Z:\\tmp\\target.txt", "\\\\?\\C:\\Temp", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Windows\\a.log", "\\\\?\\C:\\Temp", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Temp\\b.log", "\\\\?\\C:\\Temp", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Temp\\sub\\a.log", "\\\\?\\C:\\Temp", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Tempa.log", "\\\\?\\C:\\Temp", "a.log", false},
                    // What the system could not say is never taken for the same file.
                    ResolvedCase{"", "\\\\?\\C:\\Temp", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Temp\\a.log", "", "a.log", false},
                    ResolvedCase{"\\\\?\\C:\\Temp\\", "\\\\?\\C:\\Temp", "", false}));

// The attributes and hard link count of an opened file, with the refusal they must lead to.
struct RefusalCase {
    unsigned long attributes;
    unsigned long links;
    LogFileRefusal refusal;
};

class OpenedLogs : public testing::TestWithParam<RefusalCase> {};

TEST_P(OpenedLogs, AreWrittenOnlyWhenTheyAreAPlainFileOfOneName) {
    EXPECT_EQ(RefusalOfOpenedLog(GetParam().attributes, GetParam().links), GetParam().refusal);
}

// Neither attribute is a reason to refuse, so in rows with only these the link count decides.
constexpr unsigned long kNormal = 0x80;
constexpr unsigned long kArchive = 0x20;

// Only a count above one is refused; 0 passes like 1. Where several reasons apply, the reparse
// point is the one named, before the folder and the hard links, as the rows that combine them
// show.
INSTANTIATE_TEST_SUITE_P(
    Attributes, OpenedLogs,
    testing::Values(RefusalCase{kNormal, 1, LogFileRefusal::None},
                    RefusalCase{kArchive, 1, LogFileRefusal::None},
                    RefusalCase{kArchive, 0, LogFileRefusal::None},
                    RefusalCase{kArchive, 2, LogFileRefusal::HardLinks},
                    RefusalCase{kNormal, 1023, LogFileRefusal::HardLinks},
                    RefusalCase{kArchive | LOG_ATTRIBUTE_REPARSE_POINT, 1,
                                LogFileRefusal::ReparsePoint},
                    RefusalCase{LOG_ATTRIBUTE_REPARSE_POINT | LOG_ATTRIBUTE_DIRECTORY, 1,
                                LogFileRefusal::ReparsePoint},
                    RefusalCase{LOG_ATTRIBUTE_REPARSE_POINT, 2, LogFileRefusal::ReparsePoint},
                    RefusalCase{LOG_ATTRIBUTE_DIRECTORY, 1, LogFileRefusal::Folder}));

// A plain TEST that does not use the fixture of the same name; the table's cases run under
// "Attributes/OpenedLogs", so the two do not clash.
TEST(OpenedLogs, SayWhyTheyAreRefused) {
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::None)), "");
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::ReparsePoint)),
              "it is a symbolic link, a junction or another reparse point");
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::HardLinks)),
              "it has more than one hard link");
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::Folder)), "it is a folder");
    // Device and Elsewhere appear in no row of the table above, which covers attributes and links
    // only; their texts are checked here all the same.
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::Device)),
              "it is a device, not a file");
    EXPECT_EQ(std::string(LogFileRefusalText(LogFileRefusal::Elsewhere)),
              "it resolves to another file, through a link");
}

} // namespace
