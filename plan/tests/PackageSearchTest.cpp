// The search for the next package: catalog order from the start index, the start index itself a
// candidate, and start indices out of range refused without touching the result.
#include "state/SetupState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detection/InstallRules.h"
#include "detection/tests/CatalogStates.h"
#include "plan/PackageSearch.h"
#include "tests/support/TraceRecorder.h"

namespace {

struct SearchCase {
    int start;
    bool found;
    int next;
};

class PackageSearch : public testing::TestWithParam<SearchCase> {};

// The add-voices medium on a machine with none of its rows installed: the core (3), the European
// French locale pack (27) and the voice "Antoine" (39) qualify.
TEST_P(PackageSearch, FindsTheFirstQualifyingRowFromTheStartIndex) {
    const SearchCase& c = GetParam();
    const CSetupState state(kAddVoicesDistribution);
    ClearTrace();
    int next = 12345;
    EXPECT_EQ(FindNextPackageToInstall(state, c.start, next), c.found) << c.start;
    EXPECT_EQ(next, c.found ? c.next : 12345) << c.start;
    ASSERT_FALSE(TracedTexts().empty());
    EXPECT_EQ(TracedTexts().back(),
              c.found ? "CMainFrame::FindNextPackageToInstall() package " + std::to_string(c.next) +
                            " Should be installed\n"
                      : std::string("CMainFrame::FindNextPackageToInstall() No packages to be "
                                    "installed\n"))
        << c.start;
}

INSTANTIATE_TEST_SUITE_P(StartIndices, PackageSearch,
                         testing::Values(SearchCase{0, true, 3}, SearchCase{3, true, 3},
                                         SearchCase{4, true, 27}, SearchCase{28, true, 39},
                                         SearchCase{39, true, 39}, SearchCase{40, false, 0},
                                         SearchCase{64, false, 0}, SearchCase{65, false, 0},
                                         SearchCase{-1, false, 0}));

// Out of range, the search traces its refusal without asking any rule.
TEST(PackageSearch, AStartIndexOutOfRangeAsksNoRule) {
    const CSetupState state(kAddVoicesDistribution);
    for (int start : {65, 1000, -1}) {
        ClearTrace();
        int next = 7;
        EXPECT_FALSE(FindNextPackageToInstall(state, start, next));
        EXPECT_EQ(next, 7);
        EXPECT_EQ(TracedOutput(),
                  "CMainFrame::FindNextPackageToInstall() No packages to be installed\n");
    }
}

// The upgrade-only medium on a machine with an older French main product: rows 1 and 44 are the
// same installed product. Row 44 qualifies by the rules but no setup of it can be started, so it
// is never chosen (choosing it would remove the main product just upgraded).
TEST(PackageSearch, ARowThatCannotBeStartedIsNeverChosen) {
    CSetupState state(kUpgradeOnlyDistribution);
    state.m_decided.m_nLanguage = LANGUAGE_FRENCH;
    MarkInstalledOlder(state, COMPONENT_SCRIVO);
    MarkInstalledOlder(state, COMPONENT_SCRIVO + 43);
    ASSERT_TRUE(ShouldInstall(state, COMPONENT_SCRIVO + 43));

    int next = -1;
    EXPECT_TRUE(FindNextPackageToInstall(state, 0, next));
    EXPECT_EQ(next, COMPONENT_SCRIVO);
    ClearTrace();
    EXPECT_FALSE(FindNextPackageToInstall(state, COMPONENT_SCRIVO + 1, next));
    EXPECT_EQ(TracedOutput(),
              "CMainFrame::FindNextPackageToInstall() package 44 cannot be started, skipped\n"
              "CMainFrame::FindNextPackageToInstall() No packages to be installed\n");
}

// A multi-language row whose setup is not on the medium for the run's language is not chosen
// either: it could be removed but not installed again. The normal medium carries the main
// product in French only; the installed one is German.
TEST(PackageSearch, ARowWithoutASetupForTheRunsLanguageIsNeverChosen) {
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = LANGUAGE_GERMAN;
    MarkInstalledOlder(state, COMPONENT_SCRIVO);
    state.m_chosen.bSelected[COMPONENT_SCRIVO] = 1;
    ASSERT_TRUE(ShouldInstall(state, COMPONENT_SCRIVO));
    int next = -1;
    ClearTrace();
    // Whatever it finds after it, it is not the main product.
    (void)FindNextPackageToInstall(state, COMPONENT_SCRIVO, next);
    EXPECT_NE(next, COMPONENT_SCRIVO);
    EXPECT_NE(TracedOutput().find(
                  "CMainFrame::FindNextPackageToInstall() package 1 cannot be started, skipped\n"),
              std::string::npos);
}

// The start row's startability differs from the candidate's: each row is asked for itself,
// whether the search starts on a row that cannot be started and finds one that can, or the other
// way round. German runs on the normal medium, which carries the main product and the add-on in
// French only: rows 1 and 2, installed older and chosen, qualify but cannot be started; the
// North American English locale pack (23) can.
struct StartabilityCase {
    const char* name;
    const Distribution& distribution;
    int language;
    std::vector<int> olderRows; // installed one build below the medium's, and chosen
    int start;
    std::vector<int> skipped; // rows passed over as not startable, in order
    bool found;
    int next;
};

void PrintTo(const StartabilityCase& c, std::ostream* os) {
    *os << c.name;
}

class StartabilityOfTheStartRow : public testing::TestWithParam<StartabilityCase> {};

TEST_P(StartabilityOfTheStartRow, IsNotTakenForTheCandidates) {
    const StartabilityCase& c = GetParam();
    CSetupState state(c.distribution);
    state.m_decided.m_nLanguage = c.language;
    for (int row : c.olderRows) {
        MarkInstalledOlder(state, row);
        state.m_chosen.bSelected[row] = 1;
    }
    ClearTrace();
    int next = 12345;
    EXPECT_EQ(FindNextPackageToInstall(state, c.start, next), c.found);
    EXPECT_EQ(next, c.found ? c.next : 12345);
    std::vector<std::string> expected;
    for (int row : c.skipped)
        expected.push_back("CMainFrame::FindNextPackageToInstall() package " + std::to_string(row) +
                           " cannot be started, skipped\n");
    expected.push_back(c.found ? "CMainFrame::FindNextPackageToInstall() package " +
                                     std::to_string(c.next) + " Should be installed\n"
                               : "CMainFrame::FindNextPackageToInstall() No packages to be "
                                 "installed\n");
    std::vector<std::string> searched;
    for (const std::string& text : TracedTexts())
        if (text.rfind("CMainFrame::FindNextPackageToInstall() ", 0) == 0)
            searched.push_back(text);
    EXPECT_EQ(searched, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartabilityOfTheStartRow,
    testing::Values(
        // Starting on rows that cannot be started, the search goes on to one that can.
        StartabilityCase{"UnstartableStartRowBeforeAStartableOne",
                         kNormalDistribution,
                         LANGUAGE_GERMAN,
                         {COMPONENT_SCRIVO, COMPONENT_VOCORA},
                         COMPONENT_SCRIVO,
                         {COMPONENT_SCRIVO, COMPONENT_VOCORA},
                         true,
                         COMPONENT_LOCALE_EN_US},
        StartabilityCase{"UnstartableStartRowThatDoesNotQualify",
                         kNormalDistribution,
                         LANGUAGE_GERMAN,
                         {COMPONENT_SCRIVO},
                         COMPONENT_VOCORA,
                         {},
                         true,
                         COMPONENT_LOCALE_EN_US},
        // Starting on rows that can be started, a candidate that cannot is still passed over.
        StartabilityCase{"StartableStartRowBeforeAnUnstartableCandidate",
                         kNormalDistribution,
                         LANGUAGE_GERMAN,
                         {COMPONENT_SCRIVO},
                         COMPONENT_TAVLO,
                         {COMPONENT_SCRIVO},
                         true,
                         COMPONENT_LOCALE_EN_US},
        StartabilityCase{"StartableStartRowBeforeOnlyAnUnstartableCandidate",
                         kUpgradeOnlyDistribution,
                         LANGUAGE_FRENCH,
                         {COMPONENT_SCRIVO, COMPONENT_SCRIVO + 43},
                         40,
                         {COMPONENT_SCRIVO + 43},
                         false,
                         0},
        // Both agree: the start row itself is the one found.
        StartabilityCase{"StartableStartRowThatQualifies",
                         kNormalDistribution,
                         LANGUAGE_FRENCH,
                         {COMPONENT_SCRIVO},
                         COMPONENT_SCRIVO,
                         {},
                         true,
                         COMPONENT_SCRIVO}),
    [](const testing::TestParamInfo<StartabilityCase>& info) { return info.param.name; });

} // namespace
