// The framework's counted string and owned-pointer array, which keep their contents in blocks of
// the C runtime's heap: growth, texts that come from the string itself, replacement, formatting
// and the buffer hand-out. Built natively with AddressSanitizer, which sees any slip of a block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/PtrArray.h"
#include "framework/String.h"

namespace {

TEST(String, GrowsByAppendsAndKeepsItsTextAcrossCopiesAndMoves) {
    CString text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text, "");
    std::string expected;
    // Each round appends one character and then a one-character text, so both forms of += must
    // grow the block; 300 rounds give 600 characters.
    for (int i = 0; i < 300; ++i) {
        text += static_cast<char>('a' + i % 26);
        text += "-";
        expected += static_cast<char>('a' + i % 26);
        expected += "-";
    }
    EXPECT_EQ(text.GetLength(), 600);
    EXPECT_EQ(std::string(text), expected);

    CString copy(text);
    CString moved(std::move(copy));
    EXPECT_EQ(std::string(moved), expected);
    CString assigned;
    assigned = moved;
    // Overwriting the source after the assignment shows that assigned does not change with it.
    moved = "short";
    EXPECT_EQ(std::string(assigned), expected);
    EXPECT_TRUE(moved == "short");
    EXPECT_EQ(moved.GetLength(), 5);
    moved.Empty();
    // A null pointer compares equal to an empty string.
    EXPECT_TRUE(moved == nullptr);
}

TEST(String, TakesTextThatComesFromItself) {
    CString text("abc");
    text += text.c_str(); // the block grows while its old text is being read
    EXPECT_TRUE(text == "abcabc");
    // The source points into the string's own text: "abcabc" from index 2 is "cabc", which must
    // survive the replacement.
    text = text.c_str() + 2;
    EXPECT_TRUE(text == "cabc");
    text = CString(text.c_str(), 2);
    EXPECT_TRUE(text == "ca");
}

// One row of the table: expected is the text after the call, count is what Replace returns.
struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
    int count;
};

class StringReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(StringReplace, ReplacesEveryOccurrenceAndCountsThem) {
    CString text(GetParam().text);
    EXPECT_EQ(text.Replace(GetParam().from, GetParam().to), GetParam().count);
    EXPECT_STREQ(text, GetParam().expected);
}

// The first path holds two backslashes and each is doubled, hence a count of 2. An empty search
// text matches nothing and returns 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringReplace,
    testing::Values(ReplaceCase{"C:\\A\\B", "\\", "\\\\", "C:\\\\A\\\\B", 2},
                    ReplaceCase{"aaa", "a", "aa", "aaaaaa", 3}, // the new text is not searched
                    ReplaceCase{"xyz", "q", "r", "xyz", 0}, ReplaceCase{"abcabc", "abc", "", "", 2},
                    ReplaceCase{"", "a", "b", "", 0}, ReplaceCase{"abc", "", "x", "abc", 0}));

TEST(String, FormatsTextsOfAnyLength) {
    CString text;
    text.Format("Could not uninstall: %s (%d)", "Acapela", 1603);
    EXPECT_STREQ(text, "Could not uninstall: Acapela (1603)");
    // The result is 1003 characters long: 1000 letters, the bar and "ff" for 255.
    const std::string longName(1000, 'n');
    text.Format("%s|%x", longName.c_str(), 255);
    EXPECT_EQ(std::string(text), longName + "|ff");
    // An empty result has to replace the long text left by the previous call.
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

TEST(String, HandsOutAZeroedBufferAndTakesTheLengthOfWhatWasWritten) {
    CString text("old");
    char* buffer = text.GetBuffer(260);
    EXPECT_STREQ(buffer, "old");
    // Index 259 is the last of the 260 characters asked for, far beyond the old text, so it shows
    // that the rest is zeroed.
    EXPECT_EQ(buffer[259], '\0');
    std::strcpy(buffer, "C:\\Program Files\\Scrivo");
    // The length is taken from the terminator that strcpy wrote, giving 23.
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 23);
    EXPECT_STREQ(text, "C:\\Program Files\\Scrivo");
}

// Counts its living instances through a shared integer, so a leak or a double deletion shows in
// the total.
struct Counted {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() { --*m_alive; }
    int* m_alive;
};

TEST(OwnedPtrArray, GrowsKeepsOrderAndDeletesWhatItHolds) {
    int alive = 0;
    {
        COwnedPtrArray<Counted> array;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(array.Add(std::make_unique<Counted>(&alive)), i);
        // A null pointer takes a slot of its own: index 100 and size 101, while only 100 objects
        // live.
        EXPECT_EQ(array.Add(nullptr), 100);
        EXPECT_EQ(array.GetSize(), 101);
        EXPECT_EQ(alive, 100);
        EXPECT_EQ(array.GetAt(100), nullptr);
        EXPECT_EQ(array.GetAt(7)->m_alive, &alive);
    }
    // The array went out of scope with the inner block, which must delete all 100 objects and pass
    // over the null slot.
    EXPECT_EQ(alive, 0);
}

} // namespace
