// The validation of versions before the first setup: each refusal with its message id and its
// trace lines, and the plans that pass.
#include "state/SetupState.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detection/InstallRules.h"
#include "detection/tests/CatalogStates.h"
#include "detection/Validation.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Arrange = std::function<void(CSetupState&)>;
using Lines = std::vector<std::string>;

// messageId starts at this value before each table case runs, and the passing cases expect to find
// it again afterwards, so a plan that passes must leave the caller's id at 0.
constexpr unsigned kNoId = 0;

// A French run of the normal distribution in which the user chose both products and kept the
// default voices: everything is to be installed and consistent.
void ChooseBothProducts(CSetupState& state) {
    // French is the language in which this distribution carries the speech add-on; with English or
    // with no language the same plan is refused with 61293, as two of the cases below show.
    state.m_decided.m_nLanguage = LANGUAGE_FRENCH;
    state.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
    state.m_chosen.bSelected[COMPONENT_VOCORA] = true;
}

// One row of the table. The arrange step changes only what differs from the French baseline, so
// each row reads as a single deviation from a plan that passes. A valid row pairs with kNoId and
// no error lines.
struct ValidationCase {
    const char* what;
    Arrange arrange; // after the choices of ChooseBothProducts, before the must-upgrade flags
    bool valid;
    unsigned messageId;
    Lines errorTrace; // the trace lines that begin with "Error:"
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's description
// when a test fails; without it the parameter would be shown as raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* os) {
    *os << c.what;
}

// Narrows the trace to the lines that explain a refusal. ShouldInstall also traces its answers,
// and the table does not care how often a row was asked.
Lines ErrorLines() {
    Lines errors;
    for (const std::string& line : TracedTexts()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: a line with "Error:" further in is not taken.
        if (line.rfind("Error:", 0) == 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

// The fixture bears the same name as the function under test. Inside a test body the plain name
// means the class, which is why the calls are written ::ValidateVersions.
class ValidateVersions : public testing::TestWithParam<ValidationCase> {};

// Runs one row: baseline choices, the row's changes, the must-upgrade flags, then the validation.
// Verdict, message id and error lines are checked independently, so a refusal for the wrong reason
// fails even though the verdict is right.
TEST_P(ValidateVersions, AnswersWithTheMessageThatExplains) {
    const ValidationCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    ChooseBothProducts(state);
    c.arrange(state);
    // The flags are worked out from what is found, chosen and decided, so this has to follow the
    // arrange step. Computed earlier, they would miss an installation or a deselection that the
    // row has just made.
    ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
    // Drops whatever the preparation traced, so that the lines compared below come from the
    // validation alone.
    ClearTrace();
    unsigned messageId = kNoId;
    EXPECT_EQ(::ValidateVersions(state, &messageId), c.valid);
    EXPECT_EQ(messageId, c.messageId);
    EXPECT_EQ(ErrorLines(), c.errorTrace);
}

void Nothing(CSetupState&) {}

// The ids group the refusals: 61222 for a plan without the main product, 61289 for main product
// and speech add-on at different versions, 61293 for an add-on not carried in the chosen language,
// 61216 for an upgrade not carried in it, 61297 for the Acapela core and voices, and 61209 when
// nothing is left to do.
INSTANTIATE_TEST_SUITE_P(
    Plans, ValidateVersions,
    testing::Values(
        ValidationCase{
            "both products and the default voices to be installed", Nothing, true, kNoId, {}},
        ValidationCase{"main product neither installed nor chosen",
                       [](CSetupState& s) {
                           s.m_chosen.bSelected[COMPONENT_SCRIVO] = false;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                       },
                       false,
                       61222,
                       {}},
        ValidationCase{"main product chosen but not carried",
                       [](CSetupState& s) {
                           // The product stays chosen here; only the medium lacks it. A choice
                           // alone therefore does not count as an installation to come, and the
                           // answer is the same as for a product that was never chosen.
                           s.m_medium.distribution.bAvailable[COMPONENT_SCRIVO] = 0;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                       },
                       false,
                       61222,
                       {}},
        ValidationCase{"main product installed and kept, speech add-on to be installed",
                       [](CSetupState& s) {
                           // Deselected, the main product stays at the installed 4.0.90 while the
                           // add-on comes at 4.0.96. The builds differ but 4.0 is shared, and the
                           // plan passes. In the next case 4.1 meets 4.0 and is refused, so the
                           // build plays no part in this comparison.
                           s.m_chosen.bSelected[COMPONENT_SCRIVO] = false;
                           MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 90);
                       },
                       true,
                       kNoId,
                       {}},
        ValidationCase{"main product installed at 4.1.0, speech add-on to be installed at 4.0.96",
                       [](CSetupState& s) { MarkInstalled(s, COMPONENT_SCRIVO, 4, 1, 0); },
                       false,
                       61289,
                       {}},
        ValidationCase{"main product at 4.0.96, speech add-on kept at 4.0.90",
                       [](CSetupState& s) {
                           // Neither product is touched, so the two installed versions are
                           // compared: 4.0.96 with 4.0.90. The default voices are still to be
                           // installed, which keeps the plan from being answered as having nothing
                           // to do.
                           s.m_chosen.bSelected[COMPONENT_SCRIVO] = false;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                           MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 96);
                           MarkInstalled(s, COMPONENT_VOCORA, 4, 0, 90);
                       },
                       true,
                       kNoId,
                       {}},
        ValidationCase{"speech add-on kept at 3.0 beside the main product at 4.0",
                       [](CSetupState& s) {
                           // Neither chosen nor carried, the add-on remains at its installed
                           // 3.0.5, and that version is held against the 4.0 of the main product.
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                           s.m_medium.distribution.bAvailable[COMPONENT_VOCORA] = 0;
                           MarkInstalled(s, COMPONENT_VOCORA, 3, 0, 5);
                       },
                       false,
                       61289,
                       {}},
        ValidationCase{"speech add-on to be installed with no language chosen",
                       [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_NONE; },
                       false,
                       61293,
                       {}},
        ValidationCase{"speech add-on to be installed in English, carried in French only",
                       [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_ENGLISH; },
                       false,
                       61293,
                       {}},
        ValidationCase{"an older main product to be upgraded, carried in another language only",
                       [](CSetupState& s) {
                           // This case and the next two form a set in German, which the main
                           // product is not carried in. Installed at 4.0.90 and chosen, it needs
                           // an upgrade the medium cannot give, hence 61216. At 4.0.96 there is
                           // nothing to upgrade, and at 4.0.90 but not chosen it is kept; both of
                           // those pass.
                           s.m_decided.m_nLanguage = LANGUAGE_GERMAN;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                           MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 90);
                       },
                       false,
                       61216,
                       {}},
        ValidationCase{"a current main product, carried in another language only",
                       [](CSetupState& s) {
                           s.m_decided.m_nLanguage = LANGUAGE_GERMAN;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                           MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 96);
                       },
                       true,
                       kNoId,
                       {}},
        ValidationCase{"an older main product kept, carried in another language only",
                       [](CSetupState& s) {
                           s.m_decided.m_nLanguage = LANGUAGE_GERMAN;
                           s.m_chosen.bSelected[COMPONENT_SCRIVO] = false;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                           MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 90);
                       },
                       true,
                       kNoId,
                       {}},
        ValidationCase{"no language chosen, speech add-on not to be installed",
                       [](CSetupState& s) {
                           // Only the add-on makes a missing language a refusal: with it
                           // deselected, even the first installation of the main product passes
                           // without one.
                           s.m_decided.m_nLanguage = LANGUAGE_NONE;
                           s.m_chosen.bSelected[COMPONENT_VOCORA] = false;
                       },
                       true,
                       kNoId,
                       {}},
        ValidationCase{
            "a voice to be installed without the core",
            [](CSetupState& s) { s.m_medium.distribution.bAvailable[COMPONENT_ACAPELA_CORE] = 0; },
            false,
            61297,
            {"Error: Acapela core is required but not scheduled for install\n"}},
        ValidationCase{"an installed voice the medium does not carry at 9.0, the core at 9.1",
                       [](CSetupState& s) {
                           // With no voice selected, the voice that counts is the installed row
                           // 40. Its 9.0.3 is compared with the core's 9.1.1 by major and minor
                           // only, which is also all that the error line shows.
                           SelectNoVoice(s);
                           MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 1, 1);
                           MarkInstalled(s, 40, 9, 0, 3);
                       },
                       false,
                       61297,
                       {"Error: Acapela Core 9.1 but Acapela Voice 40 is 9.0\n"}},
        ValidationCase{"the first of two mismatching voices is named",
                       [](CSetupState& s) {
                           SelectNoVoice(s);
                           MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 1, 1);
                           // Rows 33 and 40 both differ from the core's 9.1. Only the lower row is
                           // reported, so there is one error line and not one per voice.
                           MarkInstalled(s, 33, 8, 2, 0);
                           MarkInstalled(s, 40, 9, 0, 3);
                       },
                       false,
                       61297,
                       {"Error: Acapela Core 9.1 but Acapela Voice 33 is 8.2\n"}},
        ValidationCase{"a voice at 9.1.7 beside the core to be installed at 9.1.1",
                       [](CSetupState& s) { MarkInstalled(s, 40, 9, 1, 7); },
                       true,
                       kNoId,
                       {}},
        ValidationCase{"an installed voice the medium does not carry, core at 9.2 kept",
                       [](CSetupState& s) {
                           SelectNoVoice(s);
                           // The installed core is newer than the one on the medium and stays, so
                           // the comparison uses its 9.2 and refuses the voice at 9.1.
                           MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 2, 0);
                           MarkInstalled(s, 42, 9, 1, 1);
                       },
                       false,
                       61297,
                       {"Error: Acapela Core 9.2 but Acapela Voice 42 is 9.1\n"}},
        ValidationCase{"everything already installed at this medium's versions",
                       [](CSetupState& s) {
                           // These rows are everything the French default plan would install: both
                           // products, the core, two locales and one voice. Leave one out and
                           // there would be something to do, so 61209 would no longer be the
                           // answer.
                           for (int index :
                                {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE,
                                 COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_FR_EU, 39}) {
                               MarkInstalledCurrent(s, index);
                           }
                       },
                       false,
                       61209,
                       {}}));

TEST(ValidateVersionsTrace, AsksEveryRowBeforeSayingThereIsNothingToDo) {
    CSetupState state(kNormalDistribution);
    ChooseBothProducts(state);
    // Adds a carried row that is neither chosen nor part of the default plan. Its answer is
    // traced, which makes it visible that the rows beyond the products and the core were asked
    // too.
    state.m_medium.distribution.bAvailable[COMPONENT_PRO_UK] = 1;
    for (int index : {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE, COMPONENT_PRO_UK,
                      COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_FR_EU, 39}) {
        MarkInstalledCurrent(state, index);
    }
    ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
    ClearTrace();
    unsigned messageId = kNoId;
    EXPECT_FALSE(::ValidateVersions(state, &messageId));
    EXPECT_EQ(messageId, 61209u);
    // The core is asked for its version after the run and again with every other row.
    const Lines expected = {
        "ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is TRUE\n",
        "ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is TRUE\n",
        "ShouldInstall COMPONENT_PRO_UK, is installed, not upgrade, bShouldInstall:FALSE\n"};
    // Compares the whole trace rather than just the error lines, so the number of questions and
    // their order are fixed here as well.
    EXPECT_EQ(TracedTexts(), expected);
}

TEST(ValidateVersionsTrace, StopsAtTheMainProductBeforeAskingAnyOtherRow) {
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = LANGUAGE_FRENCH;
    // Set by hand, since this test does not compute the flags. With it on, asking about the core
    // leaves a trace line, as the test above shows, so the empty trace below proves that the core
    // was not reached.
    state.m_decided.m_bMustUpgradeAcapela = true;
    ClearTrace();
    unsigned messageId = kNoId;
    EXPECT_FALSE(::ValidateVersions(state, &messageId));
    EXPECT_EQ(messageId, 61222u);
    EXPECT_TRUE(TracedTexts().empty());
}

TEST(ValidateVersionsId, IsOptional) {
    // Nothing is chosen in a fresh state, so this one is refused; the second state passes. Both
    // ways out of the function must therefore cope with a null id pointer.
    CSetupState refused(kNormalDistribution);
    EXPECT_FALSE(::ValidateVersions(refused, nullptr));

    CSetupState passed(kNormalDistribution);
    ChooseBothProducts(passed);
    ComputeMustUpgradeFlags(passed.m_found, passed.m_chosen, passed.m_decided);
    EXPECT_TRUE(::ValidateVersions(passed, nullptr));
}

} // namespace
