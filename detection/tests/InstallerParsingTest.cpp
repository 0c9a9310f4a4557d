// Version texts and key-path climbing, as the Windows Installer access reads them.
#include <gtest/gtest.h>

#include "detection/InstallerParsing.h"

namespace {

struct VersionCase {
    const char* text;
    bool parsed;
    int major, minor, build;
};

class ProductVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(ProductVersionTest, SplitsTheText) {
    const VersionCase& c = GetParam();
    int major = -7, minor = -7, build = -7;
    ASSERT_EQ(c.parsed, ParseProductVersion(c.text, major, minor, build));
    if (c.parsed) {
        EXPECT_EQ(c.major, major);
        EXPECT_EQ(c.minor, minor);
        EXPECT_EQ(c.build, build);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ProductVersionTest,
    testing::Values(VersionCase{"4.0.96", true, 4, 0, 96},
                    // Only the third part is read after the second dot.
                    VersionCase{"9.1.1.0", true, 9, 1, 1}, VersionCase{"4.0.", true, 4, 0, 0},
                    VersionCase{".0.1", true, 0, 0, 1},
                    VersionCase{"10.20.3000", true, 10, 20, 3000},
                    VersionCase{"4.x.1", true, 4, 0, 1},
                    // Too large for an int: saturated, not undefined.
                    VersionCase{"99999999999.1.2", true, 2147483647, 1, 2},
                    VersionCase{"4.0", false, 0, 0, 0}, VersionCase{"4..96", false, 0, 0, 0},
                    VersionCase{"4", false, 0, 0, 0}, VersionCase{"", false, 0, 0, 0}));

struct KeyPathCase {
    const char* keyPath;
    int levels;
    bool isFile; // the file system's answer for the whole key path
    int result;
    const char* folder;
};

class KeyPathClimbTest : public testing::TestWithParam<KeyPathCase> {};

TEST_P(KeyPathClimbTest, GivesTheInstallFolder) {
    const KeyPathCase& c = GetParam();
    CString out("left over");
    EXPECT_EQ(c.result,
              ClimbFromKeyPath(c.keyPath, c.levels, out, [&](const char*) { return c.isFile; }));
    EXPECT_STREQ(c.folder, out.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    KeyPaths, KeyPathClimbTest,
    testing::Values(
        KeyPathCase{"C:\\Program Files\\Acapela\\Voices\\Lucy\\voice.dat", 2, true, 1,
                    "C:\\Program Files\\Acapela"},
        KeyPathCase{"C:\\Program Files\\Acapela\\Voices\\Lucy\\voice.dat", 0, true, 1,
                    "C:\\Program Files\\Acapela\\Voices\\Lucy"},
        KeyPathCase{"C:\\Program Files\\Tavlo\\", 0, false, 1, "C:\\Program Files\\Tavlo"},
        KeyPathCase{"C:\\Program Files\\Tavlo\\", 1, false, 1, "C:\\Program Files"},
        // A dot in the last element makes it a file name, whatever the disk holds.
        KeyPathCase{"C:\\Data\\Scrivo 3.0", 0, false, 1, "C:\\Data"},
        // Without a dot the file system decides.
        KeyPathCase{"C:\\Data\\readme", 0, true, 1, "C:\\Data"},
        KeyPathCase{"C:\\Data\\readme", 0, false, 1, "C:\\Data\\readme"},
        KeyPathCase{"C:\\Data\\readme", 1, false, 1, "C:\\Data"},
        KeyPathCase{"C:\\", 0, false, 0, ""}, KeyPathCase{"C:\\x.dat", 0, true, 1, "C:"},
        // The climb may not reach the first character.
        KeyPathCase{"C:\\x.dat", 1, true, 0, ""}, KeyPathCase{"C:\\A\\B\\key.dat", 3, true, 0, ""},
        // A dotted name directly after a leading backslash is not taken for a file.
        KeyPathCase{"\\a.b", 0, false, 1, "\\a.b"},
        // A file without a separator to drop it at.
        KeyPathCase{"abcd", 0, true, 0, ""}, KeyPathCase{"\\abcd", 0, true, 0, ""}));

TEST(KeyPathClimb, AsksTheFileSystemOnlyAboutALastElementWithoutADot) {
    int questions = 0;
    CString out;
    auto count = [&](const char*) {
        ++questions;
        return false;
    };
    // Only the questions count here; the folders climbed to are the table's.
    (void)ClimbFromKeyPath("C:\\A\\voice.dat", 0, out, count);
    (void)ClimbFromKeyPath("C:\\A\\B\\", 0, out, count);
    EXPECT_EQ(0, questions);
    (void)ClimbFromKeyPath("C:\\A\\readme", 0, out, count);
    EXPECT_EQ(1, questions);
}

TEST(KeyPathClimb, NullAndShortPathsFailWithAnEmptyFolder) {
    CString out("left over");
    auto never = [](const char*) { return true; };
    EXPECT_EQ(0, ClimbFromKeyPath(nullptr, 0, out, never));
    EXPECT_STREQ("", out.c_str());
    out = "left over";
    EXPECT_EQ(0, ClimbFromKeyPath("C:\\", 0, out, never));
    EXPECT_STREQ("", out.c_str());
}

} // namespace
