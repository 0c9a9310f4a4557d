// The language map and the voice list: message numbers per language, and which voices the
// checklist offers, in which order and checked how.
#include "state/SetupState.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TraceRecorder.h"
#include "ui/LanguageMap.h"
#include "ui/VoiceList.h"

namespace {

// The English numbers of the map and where their translations lie: 61204..61223 have French at
// +21, German at +41 and Spanish at +61; the later messages keep theirs at +1, +2, +3.
std::vector<unsigned> EnglishNumbers() {
    // Gives 28 numbers: the 20 of the block, then eight single ones. The single ones are 4 apart
    // because each is followed by its three translations; 61314 breaks the step since 61313 is an
    // entry of its own, without translations after it.
    std::vector<unsigned> numbers;
    for (unsigned id = 61204; id <= 61223; ++id)
        numbers.push_back(id);
    for (unsigned id : {61285u, 61289u, 61293u, 61297u, 61301u, 61305u, 61309u, 61314u})
        numbers.push_back(id);
    return numbers;
}

// Works out the expected number separately from LocalizeId, so the test compares two calculations.
// The language indexes the offset table directly, so it must lie between 0 and 4. For example
// 61222 in French gives 61222 + 21 = 61243, and 61314 in Spanish gives 61314 + 3 = 61317.
unsigned Translation(unsigned englishId, int language) {
    static const unsigned kBlockOffset[] = {0, 21, 41, 61, 0};
    if (englishId <= 61223)
        return englishId + kBlockOffset[language];
    // Norwegian has no text of its own. The later messages have room for three translations only,
    // so one step past Spanish would hit another message: 61305 + 4 is 61309.
    return language == LANGUAGE_NORWEGIAN ? englishId : englishId + static_cast<unsigned>(language);
}

// The parameter is the run's language. The constructor stores it in the state, so each test body
// starts with the language already decided.
class LocalizeIdByLanguage : public testing::TestWithParam<int> {
  protected:
    LocalizeIdByLanguage() : m_state(kNormalDistribution) {
        m_state.m_decided.m_nLanguage = GetParam();
    }
    CSetupState m_state;
};

TEST_P(LocalizeIdByLanguage, GivesEveryMessageInTheRunsLanguage) {
    const int language = GetParam();
    // The range test relies on French, German and Spanish being consecutive values. Any other
    // language is expected to get the English number back. Translation is evaluated only for these
    // three, so parameters such as 5 or -2 do not index its offset table.
    const bool translated = language >= LANGUAGE_FRENCH && language <= LANGUAGE_SPANISH;
    for (unsigned id : EnglishNumbers())
        EXPECT_EQ(LocalizeId(m_state.m_decided.m_nLanguage, id),
                  translated ? Translation(id, language) : id)
            << id;
}

// A number that is already a translation must not be shifted again: 61225 is the French form of
// 61204, and a second French step would turn it into 61246.
TEST_P(LocalizeIdByLanguage, LeavesNumbersOutsideTheMapAlone) {
    // 61313 carries all four languages itself; 61224 lies between the English and the French
    // block; the others are a translation, a framework string and a number nobody uses.
    for (unsigned id : {61313u, 61224u, 61225u, 57344u, 0u, 70000u})
        EXPECT_EQ(LocalizeId(m_state.m_decided.m_nLanguage, id), id) << id;
}

// 5 and -2 stand for values that are no language at all; like LANGUAGE_NONE they must fall back to
// the English number instead of producing some other entry.
INSTANTIATE_TEST_SUITE_P(Languages, LocalizeIdByLanguage,
                         testing::Values(LANGUAGE_NONE, LANGUAGE_ENGLISH, LANGUAGE_FRENCH,
                                         LANGUAGE_GERMAN, LANGUAGE_SPANISH, LANGUAGE_NORWEGIAN, 5,
                                         -2));

// The expected numbers are written out, so a mistake shared by Translation and LocalizeId would
// still show here. Both kinds of message appear: 61219 + 21 = 61240 from the block, 61301 + 1 =
// 61302 from the later ones.
TEST(LocalizeId, NamedExamples) {
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = LANGUAGE_FRENCH;
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61301), 61302u);
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61222), 61243u);
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61219), 61240u);
    state.m_decided.m_nLanguage = LANGUAGE_NORWEGIAN;
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61305), 61305u);
    state.m_decided.m_nLanguage = LANGUAGE_SPANISH;
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61314), 61317u);
    EXPECT_EQ(LocalizeId(state.m_decided.m_nLanguage, 61209), 61270u);
}

// The voice list, over the normal distribution's catalog: row 5 (English regional pack) and row
// 39 (the French voice "Antoine") are the voices it carries.
class VoiceListFixture : public testing::Test {
  protected:
    VoiceListFixture() : m_state(kNormalDistribution) {
        // AddTTSLanguagesToList fills an existing list and fails without one, so the fixture
        // supplies an empty list before each test.
        m_state.m_chosen.m_pVoiceList = std::make_unique<VoiceList>();
    }
    // A list item copied by value. The name is held as a std::string so that comparing two lines
    // compares the characters and not the addresses behind pszName.
    struct Line {
        int nComponent;
        int bChecked;
        std::string name;
        bool operator==(const Line& o) const {
            return nComponent == o.nComponent && bChecked == o.bChecked && name == o.name;
        }
    };
    // Copies the items in list order, so one comparison covers order, check marks and names
    // together. The list pointer must not be null.
    std::vector<Line> Lines() const {
        std::vector<Line> lines;
        for (int i = 0; i < m_state.m_chosen.m_pVoiceList->GetSize(); ++i) {
            const VoiceListItem* item = m_state.m_chosen.m_pVoiceList->GetAt(i);
            lines.push_back({item->nComponent, item->bChecked, item->pszName});
        }
        return lines;
    }
    // Takes the selection of every catalog row, so a comparison of two snapshots also reveals a
    // write to a row that was not listed.
    std::vector<int> Selections() const {
        std::vector<int> selected;
        for (const int bSelected : m_state.m_chosen.bSelected)
            selected.push_back(bSelected);
        return selected;
    }
    CSetupState m_state;
};

const char kNorthAmerican[] = "Acapela North American English (Heather and Ryan)";
// The literal is split because a hex escape swallows every hex digit that follows it: unsplit, the
// "a" of "ais" and the "e" of "en" would become part of the escapes.
const char kAntoine[] = "Acapela Fran\xe7"
                        "ais europ\xe9"
                        "en \"Antoine\"";

TEST_F(VoiceListFixture, AnEnglishRunListsItsVoicesFirstAndChecked) {
    m_state.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
    // Drops what was traced earlier, since the whole trace is compared below and may hold only
    // this call's three lines.
    ClearTrace();
    ASSERT_TRUE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    EXPECT_EQ(Lines(), (std::vector<Line>{{5, 1, kNorthAmerican}, {39, 0, kAntoine}}));
    EXPECT_EQ(TracedTexts(), (std::vector<std::string>{
                                 "Starting AddTTSLanguagesToList() \n",
                                 std::string("AddTTSLanguagesToList loop 1, adding index: 5, \"") +
                                     kNorthAmerican + "\"",
                                 std::string("AddTTSLanguagesToList loop 2, adding index: 39, \"") +
                                     kAntoine + "\""}));
}

// Row 39 comes before row 5 here, so the language match outranks the catalog position.
TEST_F(VoiceListFixture, AFrenchRunPutsTheFrenchVoiceFirst) {
    m_state.m_decided.m_nLanguage = LANGUAGE_FRENCH;
    ASSERT_TRUE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    EXPECT_EQ(Lines(), (std::vector<Line>{{39, 1, kAntoine}, {5, 0, kNorthAmerican}}));
}

TEST_F(VoiceListFixture, KeepsCatalogOrderWithinEachGroup) {
    // Adds voices of several languages to rows 5 and 39. The first pass takes the English rows 4,
    // 5, 30 and 43, the second the remaining 6, 11, 39 and 40, each in ascending order.
    for (int index : {4, 6, 11, 30, 40, 43})
        m_state.m_medium.distribution.bAvailable[index] = 1;
    m_state.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
    ASSERT_TRUE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    std::vector<std::pair<int, int>> order;
    for (const Line& line : Lines())
        order.emplace_back(line.nComponent, line.bChecked);
    // The Norwegian pack (11) is not the run's language: second group, unchecked.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {4, 1}, {5, 1}, {30, 1}, {43, 1}, {6, 0}, {11, 0}, {39, 0}, {40, 0}}));
}

TEST_F(VoiceListFixture, SkipsVoicesTheMediumDoesNotCarryAndRowsThatAreNoVoices) {
    // With both voices gone nothing is left to list. That still counts as success: the call
    // returns true and the list stays empty.
    m_state.m_medium.distribution.bAvailable[39] = 0;
    m_state.m_medium.distribution.bAvailable[5] = 0;
    m_state.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
    ASSERT_TRUE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(VoiceListFixture, ApplyWritesEveryListedRowAndNothingElse) {
    m_state.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
    ASSERT_TRUE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    std::vector<int> expected = Selections();
    // Both answers differ from the rows' defaults (5 unselected, 39 selected).
    ASSERT_EQ(expected[5], 0);
    ASSERT_EQ(expected[39], 1);
    m_state.m_chosen.m_pVoiceList->GetAt(0)->bChecked = true;  // row 5
    m_state.m_chosen.m_pVoiceList->GetAt(1)->bChecked = false; // row 39
    expected[5] = 1;
    expected[39] = 0;
    ASSERT_TRUE(ApplyVoiceSelection(m_state.m_chosen));
    EXPECT_EQ(Selections(), expected);
}

// The list exists but was not filled. Applying it succeeds and writes no row, unlike the case
// without a list, which fails.
TEST_F(VoiceListFixture, ApplyOfAnEmptyListChangesNothing) {
    const std::vector<int> before = Selections();
    ASSERT_TRUE(ApplyVoiceSelection(m_state.m_chosen));
    EXPECT_EQ(Selections(), before);
}

TEST_F(VoiceListFixture, WithoutAListNeitherOperationDoesAnything) {
    // Both operations must report failure on a null list and leave the selections as they were.
    m_state.m_chosen.m_pVoiceList.reset();
    const std::vector<int> before = Selections();
    EXPECT_FALSE(ApplyVoiceSelection(m_state.m_chosen));
    EXPECT_FALSE(
        AddTTSLanguagesToList(m_state.m_medium, m_state.m_decided.m_nLanguage, m_state.m_chosen));
    EXPECT_EQ(Selections(), before);
}

} // namespace
