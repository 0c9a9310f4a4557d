// Joining and climbing paths: the join's one backslash, climbs that run out, and bases of any
// length.
#include "common/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One call of AppendPath: `result` is its return value and `expected` the path afterwards. In the
// rows where the result is 0, `expected` repeats `base`, since a failed call must leave the path
// as it was.
struct JoinCase {
    const char* base;
    const char* more;
    int result;
    const char* expected;
};

class AppendPathCases : public testing::TestWithParam<JoinCase> {};

TEST_P(AppendPathCases, JoinsOrResolves) {
    const JoinCase& c = GetParam();
    // AppendPath changes its first argument in place, so each case works on its own copy of the
    // base.
    CString path(c.base);
    EXPECT_EQ(AppendPath(path, c.more), c.result) << c.base << " + " << c.more;
    EXPECT_STREQ(path, c.expected) << c.base << " + " << c.more;
}

// At most one backslash is merged at the join: "C:\x\" with "\\y" still keeps two. A forward slash
// does not count as the separator, so "C:\x/" gains a backslash, and an empty `more` adds nothing.
INSTANTIATE_TEST_SUITE_P(Join, AppendPathCases,
                         testing::Values(JoinCase{"D:\\dist\\", "Tavlo\\tavsetup.exe", 1,
                                                  "D:\\dist\\Tavlo\\tavsetup.exe"},
                                         JoinCase{"C:\\x", "\\y", 1, "C:\\x\\y"},
                                         JoinCase{"C:\\x\\", "\\y", 1, "C:\\x\\y"},
                                         JoinCase{"C:\\x\\", "\\\\y", 1, "C:\\x\\\\y"},
                                         JoinCase{"C:\\x", "y", 1, "C:\\x\\y"},
                                         JoinCase{"", "y", 1, "\\y"},
                                         JoinCase{"C:\\x", "", 1, "C:\\x"},
                                         JoinCase{"C:\\x/", "y", 1, "C:\\x/\\y"}));

// A "..\" climbs only when something follows it: "..\..\" from "D:\dist\setup\" drops "setup" and
// then joins the last "..\" as text. Doubled backslashes in the base count as one level, and the
// drive itself cannot be climbed past. A base of backslashes alone fails even for ".name", which
// asks for no climb.
INSTANTIATE_TEST_SUITE_P(
    Climb, AppendPathCases,
    testing::Values(JoinCase{"D:\\dist\\setup\\", "..\\common\\x.exe", 1,
                             "D:\\dist\\common\\x.exe"},
                    JoinCase{"D:\\dist\\setup\\", "..\\..\\x.exe", 1, "D:\\x.exe"},
                    JoinCase{"D:\\setup\\", "..\\..\\x.exe", 0, "D:\\setup\\"},
                    JoinCase{"D:\\", "..\\x.exe", 0, "D:\\"},
                    // A folder at the root of the current drive has one level to climb.
                    JoinCase{"\\dist\\", "..\\..\\x.exe", 0, "\\dist\\"},
                    JoinCase{"D:\\dist\\setup\\", "..\\", 1, "D:\\dist\\setup\\..\\"},
                    JoinCase{"D:\\dist\\setup\\", "..\\..\\", 1, "D:\\dist\\..\\"},
                    JoinCase{"D:\\dist\\setup\\", ".\\x.exe", 1, "D:\\dist\\setup\\.\\x.exe"},
                    JoinCase{"D:\\dist\\setup\\", ".name", 1, "D:\\dist\\setup\\.name"},
                    JoinCase{"D:\\dist\\\\setup\\\\", "..\\..\\x", 1, "D:\\x"},
                    JoinCase{"D:\\dist\\setup", "..\\x.exe", 1, "D:\\dist\\x.exe"},
                    JoinCase{"\\\\\\", ".name", 0, "\\\\\\"}, JoinCase{"\\", "..\\x", 0, "\\"}));

TEST(AppendRelativePath, EmptyBaseRunsOutAtTheFirstClimb) {
    CString out("untouched");
    // The result goes to a separate string, which a failed call must not touch; the later
    // successes replace its content.
    EXPECT_EQ(AppendRelativePath("", "..\\x", out), 0);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(AppendRelativePath("", "x", out), 1);
    EXPECT_STREQ(out, "\\x");
    EXPECT_EQ(AppendRelativePath("", "\\x", out), 1);
    EXPECT_STREQ(out, "\\x");
}

// A medium in a folder deeper than MAX_PATH: the base is resolved whole, however long.
TEST(AppendPath, BaseLongerThanMaxPath) {
    // Each "\level" adds 6 characters to the first 2, so the loop stops at 602, well over MAX_PATH
    // (260).
    std::string base = "D:";
    while (base.size() < 600)
        base += "\\level";
    // Taken before "\setup\" is added, so it lacks the last "\level": where two climbs from the
    // finished base must end.
    const std::string expectedParent = base.substr(0, base.rfind('\\'));
    base += "\\setup\\";

    CString path(base.c_str());
    ASSERT_EQ(AppendPath(path, "..\\Acapela\\coresetup.exe"), 1);
    // 7 is the length of "\setup\", the one level this climb removes.
    EXPECT_EQ(std::string(path), base.substr(0, base.size() - 7) + "\\Acapela\\coresetup.exe");

    CString up(base.c_str());
    ASSERT_EQ(AppendPath(up, "..\\..\\x.exe"), 1);
    EXPECT_EQ(std::string(up), expectedParent + "\\x.exe");

    CString joined(base.c_str());
    ASSERT_EQ(AppendPath(joined, "Voices\\v.exe"), 1);
    EXPECT_EQ(std::string(joined), base + "Voices\\v.exe");
}

// In each row folder and name together give back the whole path. Here a forward slash does
// separate, unlike in AppendPath's join, and a bare name has an empty folder.
TEST(PathParts, TheFolderKeepsItsBackslashAndTheNameIsTheLastElement) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Windows\\Temp\\scrivo-setup.log", "C:\\Windows\\Temp\\", "scrivo-setup.log"},
        {"\\\\server\\logs\\a.log", "\\\\server\\logs\\", "a.log"},
        {"D:/media/setup.exe", "D:/media/", "setup.exe"},
        {"setup.log", "", "setup.log"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FolderOfPath(c.path).c_str(), c.folder) << c.path;
        EXPECT_STREQ(FileNameOfPath(c.path).c_str(), c.name) << c.path;
    }
}

} // namespace
