// The voices' names on the command line against the catalog: one name per voice row the
// checklist can offer, each single voice named after the voice its row carries.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "catalog/Distribution.h"
#include "state/RunChoices.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(VoiceNames, NameEveryVoiceRowOnceAndNothingElse) {
    std::set<std::string> names;
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        // The bound is tested first, so kCatalog is read only below NUMSCRIVO4_COMPONENTS; rows
        // from there on must have no name.
        const bool voice = row < NUMSCRIVO4_COMPONENTS && kCatalog[row].bIsVoice;
        const char* name = VoiceName(row);
        ASSERT_EQ(name != nullptr, voice) << "row " << row;
        if (!name)
            continue;
        // insert reports false for a name already in the set, which catches two rows sharing one.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(VoiceRowNamed(name), row) << name;
        EXPECT_EQ(VoiceRowNamed(Lower(name).c_str()), row) << name;
    }
}

TEST(VoiceNames, NameASingleVoiceAfterTheVoiceItsRowCarries) {
    for (int row = 30; row < NUMSCRIVO4_COMPONENTS; ++row) {
        const std::string display = Lower(kCatalog[row].pszName);
        // Only the catalog text is lowercased, so the name itself must be lower case and stand
        // there in double quotes.
        EXPECT_NE(display.find(std::string("\"") + VoiceName(row) + "\""), std::string::npos)
            << display;
    }
}

TEST(VoiceNames, AreFoundWhateverTheirCaseAndNothingElseIs) {
    EXPECT_EQ(VoiceRowNamed("ANTOINE"), 39);
    EXPECT_EQ(VoiceRowNamed("Eu-French"), COMPONENT_ACAPELA_FR);
    // One letter short of "antoine": a prefix must not match.
    EXPECT_EQ(VoiceRowNamed("antoin"), -1);
    EXPECT_EQ(VoiceRowNamed(""), -1);
    // "none" is the answer that checks no voice, so no row may bear it.
    EXPECT_EQ(VoiceRowNamed("none"), -1);
    EXPECT_EQ(VoiceName(COMPONENT_SCRIVO), nullptr);
}

} // namespace
