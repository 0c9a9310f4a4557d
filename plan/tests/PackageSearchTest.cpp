// The search for the next package: catalog order from the start index, the start index itself a
// candidate, and start indices out of range refused without touching the result.
#include "state/SetupState.h"

#include <gtest/gtest.h>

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
    FindNextPackageToInstall(state, COMPONENT_SCRIVO, next);
    EXPECT_NE(next, COMPONENT_SCRIVO);
    EXPECT_NE(TracedOutput().find(
                  "CMainFrame::FindNextPackageToInstall() package 1 cannot be started, skipped\n"),
              std::string::npos);
}

} // namespace
