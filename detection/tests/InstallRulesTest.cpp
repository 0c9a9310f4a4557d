// The install decision rules: versions, each row rule with its trace lines, the voice rule, the
// upgrade-only rule, the version after the run and the must-upgrade flags.
#include "state/SetupState.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detection/InstallRules.h"
#include "detection/tests/CatalogStates.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Arrange = std::function<void(CSetupState&)>;
using Lines = std::vector<std::string>;

// The line reports the flag and not the answer. With the core already at the package version the
// flag is TRUE and the core is still not installed.
const std::string kCoreFlagTrue =
    "ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is TRUE\n";
// In add-voices mode this line goes with either answer, because there the selected voices can
// bring the core while the flag is FALSE.
const std::string kCoreFlagFalse =
    "ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is FALSE\n";

// ---- Versions --------------------------------------------------------------------------------

struct VersionCase {
    // The version that may be the older one, as major, minor and build. The other one, b, is the
    // version it is measured against.
    int a[3];
    int b[3];
    bool older;
};

class Versions : public testing::TestWithParam<VersionCase> {};

// The order of the arguments matters: the question is whether a is older than b, so equal versions
// must answer false. The message spells out both versions because this case type has no printer of
// its own.
TEST_P(Versions, CompareMajorThenMinorThenBuildAsUnsigned) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(IsOlderVersion(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.older)
        << c.a[0] << "." << c.a[1] << "." << c.a[2] << " against " << c.b[0] << "." << c.b[1] << "."
        << c.b[2];
}

// The first part that differs decides. 3.9.200 is older than 4.0.1 although its minor and build
// are higher, and 4.0.200 is older than 4.1.0. Turned unsigned, -1 is the largest value there is,
// so -1.0.0 is not older than 1.0.0 while the reverse holds.
INSTANTIATE_TEST_SUITE_P(Pairs, Versions,
                         testing::Values(VersionCase{{4, 0, 95}, {4, 0, 96}, true},
                                         VersionCase{{4, 0, 96}, {4, 0, 96}, false},
                                         VersionCase{{3, 9, 200}, {4, 0, 1}, true},
                                         VersionCase{{4, 1, 0}, {4, 0, 96}, false},
                                         VersionCase{{4, 0, 200}, {4, 1, 0}, true},
                                         VersionCase{{9, 0, 5}, {9, 1, 1}, true},
                                         VersionCase{{0, 0, 0}, {0, 0, 0}, false},
                                         // A negative part reads as a large unsigned number.
                                         VersionCase{{-1, 0, 0}, {1, 0, 0}, false},
                                         VersionCase{{1, 0, 0}, {-1, 0, 0}, true},
                                         VersionCase{{4, 0, -1}, {4, 0, 96}, false}));

// ---- NeedsUpgrade ----------------------------------------------------------------------------

struct UpgradeCase {
    const char* what;
    int index;
    // Runs on a freshly constructed state before the question is asked. A std::function is used
    // instead of a plain pointer because Carry returns a lambda with captures.
    Arrange arrange;
    bool needsUpgrade;
};

// Lets GoogleTest show the description of a failing case instead of the bytes of the struct. It
// must stay in the namespace of the case type to be found.
void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.what;
}

class NeedsUpgradeRows : public testing::TestWithParam<UpgradeCase> {};

// Just the survey results are passed in, so neither the selections nor the contents of the medium
// can influence this answer.
TEST_P(NeedsUpgradeRows, AnswersForInstalledOlderRowsOnly) {
    const UpgradeCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    c.arrange(state);
    EXPECT_EQ(NeedsUpgrade(state.m_found, c.index), c.needsUpgrade);
}

// The catalog holds 4.0.96 for the main product, so 4.0.95 needs the upgrade and 4.0.96 does not.
// An index outside the catalog and a row that is not installed both answer false, which lets
// callers ask without checking first. Row 60 is marked at 0.0.0, the lowest version possible, and
// still answers false.
INSTANTIATE_TEST_SUITE_P(
    Rows, NeedsUpgradeRows,
    testing::Values(
        UpgradeCase{"index below the catalog", -1, [](CSetupState&) {}, false},
        UpgradeCase{"index past the catalog", NUM_COMPONENTS, [](CSetupState&) {}, false},
        UpgradeCase{"not installed", COMPONENT_SCRIVO, [](CSetupState&) {}, false},
        UpgradeCase{"installed older", COMPONENT_SCRIVO,
                    [](CSetupState& s) { MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 95); }, true},
        UpgradeCase{"installed at the package version", COMPONENT_SCRIVO,
                    [](CSetupState& s) { MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 96); }, false},
        UpgradeCase{"installed newer", COMPONENT_ACAPELA_CORE,
                    [](CSetupState& s) { MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 2, 0); },
                    false},
        UpgradeCase{"French-edition row at 0.0.0 never needs it", 60,
                    [](CSetupState& s) { MarkInstalled(s, 60, 0, 0, 0); }, false}));

// ---- ShouldInstall ---------------------------------------------------------------------------

struct RuleCase {
    const char* what;
    // A pointer to one of the shared distributions. Each case builds its own state from it, so
    // changes made by the arrangement do not reach the next case.
    const Distribution* distribution;
    Arrange arrange;
    int index;
    bool shouldInstall;
    // An empty list is a requirement too: the rule must then stay silent.
    Lines trace; // every line the one call emits
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

// Shared by the six groups below, one for each kind of row and one for the upgrade-only mode. The
// groups differ in nothing but their cases.
class ShouldInstallRows : public testing::TestWithParam<RuleCase> {};

// Builds the state, arranges it, asks once and compares both the answer and the trace. Comparing
// the trace tells apart two refusals with the same answer, such as a core that is not carried,
// which is silent, and a core that is not needed, which writes its flag line.
TEST_P(ShouldInstallRows, DecideAndTrace) {
    const RuleCase& c = GetParam();
    CSetupState state(*c.distribution);
    c.arrange(state);
    // Must come after the arrangement and directly before the question, so that the list holds the
    // lines of this single call.
    ClearTrace();
    EXPECT_EQ(ShouldInstall(state, c.index), c.shouldInstall);
    EXPECT_EQ(TracedTexts(), c.trace);
}

// Leaves the state as the constructor made it. That is not an empty state: the single voices are
// selected by default, and several cases count on this.
void Nothing(CSetupState&) {}

const Distribution* const kNormal = &kNormalDistribution;
const Distribution* const kAddVoices = &kAddVoicesDistribution;
const Distribution* const kUpgradeOnly = &kUpgradeOnlyDistribution;

// Makes a row that this medium does not carry available, so that its own rule answers.
Arrange Carry(int index, Arrange then = Nothing) {
    // Both values are captured by copy, because the returned function runs long after this call
    // has ended.
    return [index, then](CSetupState& s) {
        // Set before the further arrangement runs, so that arrangement has the last word on the
        // flag.
        s.m_medium.distribution.bAvailable[index] = 1;
        then(s);
    };
}

// Composes the one line a Pro row writes. With "is", "not" and "FALSE" for COMPONENT_PRO_US it
// reads "ShouldInstall COMPONENT_PRO_US, is installed, not upgrade, bShouldInstall:FALSE", ending
// in a line break.
Lines ProLine(const char* row, const char* installed, const char* upgrade, const char* answer) {
    return {std::string("ShouldInstall ") + row + ", " + installed + " installed, " + upgrade +
            " upgrade, bShouldInstall:" + answer + "\n"};
}

// The main product goes in when it is selected or the must-upgrade flag is set, provided it is
// absent or older. The speech add-on differs in one point: without a selection the flag renews an
// older copy but does not bring in an absent one. The keyboard product and rows 44, 46 and 55 are
// refused in normal mode even when carried and wanted.
INSTANTIATE_TEST_SUITE_P(
    ProductRows, ShouldInstallRows,
    testing::Values(
        RuleCase{"unavailable main product, selected and absent",
                 &kAddVoicesDistribution,
                 [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_SCRIVO] = true; },
                 COMPONENT_SCRIVO,
                 false,
                 {}},
        RuleCase{"keyboard product, available, absent, selected",
                 kNormal,
                 Carry(COMPONENT_TAVLO,
                       [](CSetupState& s) {
                           // Selection and flag are both set, which is enough for the main
                           // product. The refusal therefore comes from the rule of this row and
                           // not from a missing wish.
                           s.m_chosen.bSelected[COMPONENT_TAVLO] = true;
                           s.m_decided.m_bMustUpgrade = true;
                       }),
                 COMPONENT_TAVLO,
                 false,
                 {}},
        RuleCase{"previous-generation main product",
                 kNormal,
                 Carry(44, [](CSetupState& s) { s.m_chosen.bSelected[44] = true; }),
                 44,
                 false,
                 {}},
        RuleCase{"previous-generation core",
                 kNormal,
                 Carry(46, [](CSetupState& s) { s.m_decided.m_bMustUpgradeAcapela = true; }),
                 46,
                 false,
                 {}},
        RuleCase{"French-edition row",
                 kNormal,
                 Carry(55, [](CSetupState& s) { s.m_chosen.bSelected[55] = true; }),
                 55,
                 false,
                 {}},
        RuleCase{"main product selected and absent",
                 kNormal,
                 [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_SCRIVO] = true; },
                 COMPONENT_SCRIVO,
                 true,
                 {}},
        RuleCase{"main product selected, installed older",
                 kNormal,
                 [](CSetupState& s) {
                     s.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
                     // Older by one build, the smallest difference the version comparison knows.
                     MarkInstalledOlder(s, COMPONENT_SCRIVO);
                 },
                 COMPONENT_SCRIVO,
                 true,
                 {}},
        RuleCase{"main product selected, installed at the package version",
                 kNormal,
                 [](CSetupState& s) {
                     s.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
                     // The selection stands but the row is at the package version, so there is
                     // nothing to install.
                     MarkInstalledCurrent(s, COMPONENT_SCRIVO);
                 },
                 COMPONENT_SCRIVO,
                 false,
                 {}},
        RuleCase{"main product not selected, absent, must upgrade",
                 kNormal,
                 [](CSetupState& s) { s.m_decided.m_bMustUpgrade = true; },
                 COMPONENT_SCRIVO,
                 true,
                 {}},
        RuleCase{
            "main product not selected, absent", kNormal, Nothing, COMPONENT_SCRIVO, false, {}},
        RuleCase{"speech add-on selected and absent",
                 kNormal,
                 [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_VOCORA] = true; },
                 COMPONENT_VOCORA,
                 true,
                 {}},
        RuleCase{"speech add-on selected, installed at the package version",
                 kNormal,
                 [](CSetupState& s) {
                     s.m_chosen.bSelected[COMPONENT_VOCORA] = true;
                     MarkInstalledCurrent(s, COMPONENT_VOCORA);
                 },
                 COMPONENT_VOCORA,
                 false,
                 {}},
        RuleCase{"speech add-on not selected, installed older, must upgrade",
                 kNormal,
                 [](CSetupState& s) {
                     // Nothing selects the add-on here, and the constructor leaves it unselected.
                     // The must-upgrade flag alone carries the decision, and the last case of this
                     // group shows that without it the older add-on stays.
                     MarkInstalledOlder(s, COMPONENT_VOCORA);
                     s.m_decided.m_bMustUpgrade = true;
                 },
                 COMPONENT_VOCORA,
                 true,
                 {}},
        RuleCase{"speech add-on not selected, absent, must upgrade",
                 kNormal,
                 [](CSetupState& s) { s.m_decided.m_bMustUpgrade = true; },
                 COMPONENT_VOCORA,
                 false,
                 {}},
        RuleCase{"speech add-on not selected, installed older",
                 kNormal,
                 [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_VOCORA); },
                 COMPONENT_VOCORA,
                 false,
                 {}}));

// The core has no selection of its own in these cases. It is wanted when the voices flag is set
// or, in add-voices mode, when a voice is selected, and it then goes in if it is absent or older.
// The flag line is written even when the answer is false, as long as the medium carries the core.
INSTANTIATE_TEST_SUITE_P(
    CoreRow, ShouldInstallRows,
    testing::Values(RuleCase{"must upgrade voices, core absent",
                             kNormal,
                             [](CSetupState& s) { s.m_decided.m_bMustUpgradeAcapela = true; },
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {kCoreFlagTrue}},
                    RuleCase{"must upgrade voices, core installed older",
                             kNormal,
                             [](CSetupState& s) {
                                 s.m_decided.m_bMustUpgradeAcapela = true;
                                 MarkInstalledOlder(s, COMPONENT_ACAPELA_CORE);
                             },
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {kCoreFlagTrue}},
                    RuleCase{"must upgrade voices, core at the package version",
                             kNormal,
                             [](CSetupState& s) {
                                 // The flag asks for the core, but the installed one is current.
                                 // The answer is false while the trace still says TRUE.
                                 s.m_decided.m_bMustUpgradeAcapela = true;
                                 MarkInstalledCurrent(s, COMPONENT_ACAPELA_CORE);
                             },
                             COMPONENT_ACAPELA_CORE,
                             false,
                             {kCoreFlagTrue}},
                    RuleCase{"normal mode: a selected voice alone does not bring the core",
                             kNormal,
                             Nothing,
                             COMPONENT_ACAPELA_CORE,
                             false,
                             {kCoreFlagFalse}},
                    RuleCase{"add-voices mode, core absent, default voice selections",
                             kAddVoices,
                             Nothing,
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {kCoreFlagFalse}},
                    RuleCase{"add-voices mode, core installed older",
                             kAddVoices,
                             [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_ACAPELA_CORE); },
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {kCoreFlagFalse}},
                    RuleCase{
                        "add-voices mode, core at the package version",
                        kAddVoices,
                        [](CSetupState& s) { MarkInstalledCurrent(s, COMPONENT_ACAPELA_CORE); },
                        COMPONENT_ACAPELA_CORE,
                        false,
                        {kCoreFlagFalse}},
                    RuleCase{"add-voices mode, no voice selected",
                             kAddVoices,
                             SelectNoVoice,
                             COMPONENT_ACAPELA_CORE,
                             false,
                             {kCoreFlagFalse}},
                    RuleCase{"add-voices mode, only an unavailable voice selected",
                             kAddVoices,
                             [](CSetupState& s) {
                                 // The order matters: all voices are cleared first, then one is
                                 // selected. The other way round would wipe the selection again.
                                 SelectNoVoice(s);
                                 // The medium does not carry voice 40, yet the core is installed.
                                 // The rule looks at what is selected and not at what can be
                                 // delivered.
                                 s.m_chosen.bSelected[40] = true;
                             },
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {kCoreFlagFalse}},
                    RuleCase{"core not carried: no trace",
                             kAddVoices,
                             [](CSetupState& s) {
                                 // The normal reason to install is present through the flag set
                                 // next, so availability alone makes the answer false. The empty
                                 // trace shows that it is tested before the flag line is written.
                                 s.m_medium.distribution.bAvailable[COMPONENT_ACAPELA_CORE] = 0;
                                 s.m_decided.m_bMustUpgradeAcapela = true;
                             },
                             COMPONENT_ACAPELA_CORE,
                             false,
                             {}}));

// A Pro row goes in without being selected; being carried is enough. The dictionaries and the
// templates part ways when an older copy is found: the dictionary stays, with "is installed, is
// upgrade" and FALSE, while the templates are renewed, with the same words and TRUE. The last case
// selects a row that is not carried, and it stays silent.
INSTANTIATE_TEST_SUITE_P(
    ProRows, ShouldInstallRows,
    testing::Values(
        RuleCase{"Pro dictionary absent", kNormal, Carry(COMPONENT_PRO_CA), COMPONENT_PRO_CA, true,
                 ProLine("COMPONENT_PRO_CA", "not", "not", "TRUE")},
        RuleCase{"Pro dictionary installed older is never installed again", kNormal,
                 Carry(COMPONENT_PRO_CA,
                       [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_PRO_CA); }),
                 COMPONENT_PRO_CA, false, ProLine("COMPONENT_PRO_CA", "is", "is", "FALSE")},
        RuleCase{"Pro dictionary installed current", kNormal,
                 Carry(COMPONENT_PRO_US,
                       [](CSetupState& s) { MarkInstalledCurrent(s, COMPONENT_PRO_US); }),
                 COMPONENT_PRO_US, false, ProLine("COMPONENT_PRO_US", "is", "not", "FALSE")},
        RuleCase{"Pro templates installed older", kNormal,
                 Carry(COMPONENT_PRO_CA_TEMPLATES,
                       [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_PRO_CA_TEMPLATES); }),
                 COMPONENT_PRO_CA_TEMPLATES, true,
                 ProLine("COMPONENT_PRO_CA_TEMPLATES", "is", "is", "TRUE")},
        RuleCase{"Pro templates installed current", kNormal,
                 Carry(COMPONENT_PRO_US_TEMPLATES,
                       [](CSetupState& s) { MarkInstalledCurrent(s, COMPONENT_PRO_US_TEMPLATES); }),
                 COMPONENT_PRO_US_TEMPLATES, false,
                 ProLine("COMPONENT_PRO_US_TEMPLATES", "is", "not", "FALSE")},
        RuleCase{"Pro templates absent", kNormal, Carry(COMPONENT_PRO_UK_TEMPLATES),
                 COMPONENT_PRO_UK_TEMPLATES, true,
                 ProLine("COMPONENT_PRO_UK_TEMPLATES", "not", "not", "TRUE")},
        RuleCase{"UK dictionary", kNormal, Carry(COMPONENT_PRO_UK), COMPONENT_PRO_UK, true,
                 ProLine("COMPONENT_PRO_UK", "not", "not", "TRUE")},
        RuleCase{"CF dictionary", kNormal, Carry(COMPONENT_PRO_CF), COMPONENT_PRO_CF, true,
                 ProLine("COMPONENT_PRO_CF", "not", "not", "TRUE")},
        RuleCase{"CF templates", kNormal, Carry(COMPONENT_PRO_CF_TEMPLATES),
                 COMPONENT_PRO_CF_TEMPLATES, true,
                 ProLine("COMPONENT_PRO_CF_TEMPLATES", "not", "not", "TRUE")},
        RuleCase{"EUFR dictionary", kNormal, Carry(COMPONENT_PRO_EUFR), COMPONENT_PRO_EUFR, true,
                 ProLine("COMPONENT_PRO_EUFR", "not", "not", "TRUE")},
        RuleCase{"EUFR templates installed older", kNormal,
                 Carry(COMPONENT_PRO_EUFR_TEMPLATES,
                       [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_PRO_EUFR_TEMPLATES); }),
                 COMPONENT_PRO_EUFR_TEMPLATES, true,
                 ProLine("COMPONENT_PRO_EUFR_TEMPLATES", "is", "is", "TRUE")},
        RuleCase{"Pro row not carried: no trace",
                 kNormal,
                 [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_PRO_CA] = true; },
                 COMPONENT_PRO_CA,
                 false,
                 {}}));

// Each locale pack goes in only while its region's voice pack is absent.
struct LocaleCase {
    // The row that is asked about. The other field names the pack whose presence keeps it out.
    int locale;
    int regionalPack;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << "locale pack " << c.locale << ", regional pack " << c.regionalPack;
}

class LocalePacks : public testing::TestWithParam<LocaleCase> {};

// One state is led through four situations, so each step first undoes the reason for the previous
// refusal. Otherwise a later refusal could still have the earlier cause and prove nothing.
TEST_P(LocalePacks, WaitForTheirRegionalPackToBeAbsent) {
    const LocaleCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    // Set by hand, so that a pack the normal distribution may lack is judged by its own rule. The
    // default voice selections stay in place, which the North American pack needs.
    state.m_medium.distribution.bAvailable[c.locale] = 1;
    EXPECT_TRUE(ShouldInstall(state, c.locale)) << "both absent";

    // The regional pack is now present and the locale pack still absent, so this refusal can come
    // from the regional pack alone.
    MarkInstalledCurrent(state, c.regionalPack);
    EXPECT_FALSE(ShouldInstall(state, c.locale)) << "regional pack installed";

    // Clearing the flag is enough to make the pack count as absent. Its version numbers stay
    // behind and must not matter.
    state.m_found.rows[c.regionalPack].bInstalled = false;
    // One build below the package version, which would be a reason to renew most other rows. A
    // locale pack that is present is left alone.
    MarkInstalledOlder(state, c.locale);
    EXPECT_FALSE(ShouldInstall(state, c.locale)) << "locale pack installed, even older";

    // The locale pack is absent again and so is the regional one, the situation that answered true
    // at the start. With the availability cleared, that is the single reason left for the refusal.
    state.m_found.rows[c.locale].bInstalled = false;
    state.m_medium.distribution.bAvailable[c.locale] = 0;
    // The earlier questions may have left lines behind, and the check below is about the last
    // question.
    ClearTrace();
    EXPECT_FALSE(ShouldInstall(state, c.locale)) << "not carried";
    EXPECT_TRUE(TracedTexts().empty());
}

// Each region is listed because the pairing is the thing under test. A locale pack tied to the
// wrong region would still answer true with both absent, but not false once its own regional pack
// is marked.
INSTANTIATE_TEST_SUITE_P(Regions, LocalePacks,
                         testing::Values(LocaleCase{COMPONENT_LOCALE_EN_US, COMPONENT_ACAPELA_NA},
                                         LocaleCase{COMPONENT_LOCALE_EN_UK, COMPONENT_ACAPELA_UK},
                                         LocaleCase{COMPONENT_LOCALE_EN_AUS, COMPONENT_ACAPELA_AUS},
                                         LocaleCase{COMPONENT_LOCALE_FR_CA, COMPONENT_ACAPELA_CFR},
                                         LocaleCase{COMPONENT_LOCALE_FR_EU, COMPONENT_ACAPELA_FR},
                                         LocaleCase{COMPONENT_LOCALE_DE_EU, COMPONENT_ACAPELA_DE},
                                         LocaleCase{COMPONENT_LOCALE_ES_US, COMPONENT_ACAPELA_SA}));

// The North American pack has a condition that the European French one lacks: some voice must be
// selected. As with the core, a voice that the medium does not carry counts too.
INSTANTIATE_TEST_SUITE_P(
    LocaleRows, ShouldInstallRows,
    testing::Values(RuleCase{"North American locale waits for a selected voice",
                             kNormal,
                             SelectNoVoice,
                             COMPONENT_LOCALE_EN_US,
                             false,
                             {}},
                    RuleCase{"North American locale with an unavailable voice selected",
                             kNormal,
                             [](CSetupState& s) {
                                 SelectNoVoice(s);
                                 // Row 43 counts as a selected voice here, although the command
                                 // line builder refuses to start it.
                                 s.m_chosen.bSelected[43] = true;
                             },
                             COMPONENT_LOCALE_EN_US,
                             true,
                             {}},
                    RuleCase{"European French locale needs no selected voice",
                             kNormal,
                             SelectNoVoice,
                             COMPONENT_LOCALE_FR_EU,
                             true,
                             {}}));

// A selected voice goes in when absent or older. An unselected one is renewed just when it is
// installed older and the voices flag is set, so the flag does not bring in a voice that the user
// neither has nor chose. Voice 39 is selected by default, the regional packs are not, and voice 40
// is selected but not carried and is therefore refused.
INSTANTIATE_TEST_SUITE_P(
    VoiceRows, ShouldInstallRows,
    testing::Values(
        RuleCase{"selected voice absent", kNormal, Nothing, 39, true, {}},
        RuleCase{"selected voice installed older",
                 kNormal,
                 [](CSetupState& s) { MarkInstalledOlder(s, 39); },
                 39,
                 true,
                 {}},
        RuleCase{"selected voice at the package version",
                 kNormal,
                 [](CSetupState& s) {
                     // The flag is set as well, so that both reasons to install are present and
                     // the current version alone stops them.
                     s.m_decided.m_bMustUpgradeAcapela = true;
                     MarkInstalledCurrent(s, 39);
                 },
                 39,
                 false,
                 {}},
        RuleCase{"unselected voice installed older, voices must upgrade",
                 kNormal,
                 [](CSetupState& s) {
                     // The default selection has to be removed by hand, or the voice would go in
                     // for being selected and the flag would not be tested.
                     s.m_chosen.bSelected[39] = false;
                     MarkInstalledOlder(s, 39);
                     s.m_decided.m_bMustUpgradeAcapela = true;
                 },
                 39,
                 true,
                 {}},
        RuleCase{"unselected voice installed older",
                 kNormal,
                 [](CSetupState& s) {
                     // The same state as in the case before, but without the flag. The opposite
                     // answer shows that the flag was the deciding part.
                     s.m_chosen.bSelected[39] = false;
                     MarkInstalledOlder(s, 39);
                 },
                 39,
                 false,
                 {}},
        RuleCase{"unselected voice absent, voices must upgrade",
                 kNormal,
                 [](CSetupState& s) {
                     // The voice is neither selected nor installed, so the flag finds nothing to
                     // renew.
                     s.m_chosen.bSelected[39] = false;
                     s.m_decided.m_bMustUpgradeAcapela = true;
                 },
                 39,
                 false,
                 {}},
        RuleCase{"regional voice pack selected",
                 kNormal,
                 [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_ACAPELA_NA] = true; },
                 COMPONENT_ACAPELA_NA,
                 true,
                 {}},
        RuleCase{"regional voice pack unselected (its default)",
                 kNormal,
                 Nothing,
                 COMPONENT_ACAPELA_NA,
                 false,
                 {}},
        RuleCase{"unavailable voice selected by default", kNormal, Nothing, 40, false, {}},
        RuleCase{"add-voices mode: the voice absent", kAddVoices, Nothing, 39, true, {}}));

// In this mode an installed older row is what goes in, whatever is selected, and an absent row
// stays out even when selected. The main product and the speech add-on are judged by the variant
// for the run's language instead of the row's own availability. No case here expects a trace line,
// not even for the core and the Pro rows, which write one in the other modes.
INSTANTIATE_TEST_SUITE_P(
    UpgradeOnly, ShouldInstallRows,
    testing::Values(RuleCase{"keyboard product installed older",
                             kUpgradeOnly,
                             [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_TAVLO); },
                             COMPONENT_TAVLO,
                             true,
                             {}},
                    RuleCase{"keyboard product at the package version",
                             kUpgradeOnly,
                             [](CSetupState& s) { MarkInstalledCurrent(s, COMPONENT_TAVLO); },
                             COMPONENT_TAVLO,
                             false,
                             {}},
                    RuleCase{"keyboard product absent, selected",
                             kUpgradeOnly,
                             [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_TAVLO] = true; },
                             COMPONENT_TAVLO,
                             false,
                             {}},
                    RuleCase{"main product older, French chosen and carried",
                             kUpgradeOnly,
                             [](CSetupState& s) {
                                 // The language has to be set, because it picks the variant.
                                 // Without one the same older product is refused in the next case.
                                 s.m_decided.m_nLanguage = LANGUAGE_FRENCH;
                                 MarkInstalledOlder(s, COMPONENT_SCRIVO);
                             },
                             COMPONENT_SCRIVO,
                             true,
                             {}},
                    RuleCase{"main product older, no language chosen",
                             kUpgradeOnly,
                             [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_SCRIVO); },
                             COMPONENT_SCRIVO,
                             false,
                             {}},
                    RuleCase{"main product older, English chosen but not carried",
                             kUpgradeOnly,
                             [](CSetupState& s) {
                                 // This distribution has the French variant of the main product
                                 // but not the English one, so the older version stays.
                                 s.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
                                 MarkInstalledOlder(s, COMPONENT_SCRIVO);
                             },
                             COMPONENT_SCRIVO,
                             false,
                             {}},
                    RuleCase{"main product: the variant decides, not the row's availability",
                             kUpgradeOnly,
                             [](CSetupState& s) {
                                 s.m_decided.m_nLanguage = LANGUAGE_FRENCH;
                                 // The row is marked as not carried while its French variant is.
                                 // The upgrade still happens, so the variant is what counts.
                                 s.m_medium.distribution.bAvailable[COMPONENT_SCRIVO] = 0;
                                 MarkInstalledOlder(s, COMPONENT_SCRIVO);
                             },
                             COMPONENT_SCRIVO,
                             true,
                             {}},
                    RuleCase{"speech add-on older, its French variant not carried",
                             kUpgradeOnly,
                             [](CSetupState& s) {
                                 s.m_decided.m_nLanguage = LANGUAGE_FRENCH;
                                 // The reverse of the case above: the row is marked as carried,
                                 // but the French variant of the add-on is missing, and the answer
                                 // is false.
                                 s.m_medium.distribution.bAvailable[COMPONENT_VOCORA] = 1;
                                 MarkInstalledOlder(s, COMPONENT_VOCORA);
                             },
                             COMPONENT_VOCORA,
                             false,
                             {}},
                    RuleCase{"core older: no trace line in this mode",
                             kUpgradeOnly,
                             [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_ACAPELA_CORE); },
                             COMPONENT_ACAPELA_CORE,
                             true,
                             {}},
                    RuleCase{"Pro dictionary older is upgraded here, silently",
                             kUpgradeOnly,
                             Carry(COMPONENT_PRO_CA,
                                   [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_PRO_CA); }),
                             COMPONENT_PRO_CA,
                             true,
                             {}},
                    RuleCase{"voice older and not selected",
                             kUpgradeOnly,
                             [](CSetupState& s) {
                                 // In normal mode this state, with no flag set, leaves the voice
                                 // alone. Here the older version is reason enough.
                                 s.m_chosen.bSelected[39] = false;
                                 MarkInstalledOlder(s, 39);
                             },
                             39,
                             true,
                             {}},
                    RuleCase{"voice absent and selected", kUpgradeOnly, Nothing, 39, false, {}},
                    RuleCase{"voice not carried, installed older",
                             kUpgradeOnly,
                             [](CSetupState& s) { MarkInstalledOlder(s, COMPONENT_ACAPELA_NA); },
                             COMPONENT_ACAPELA_NA,
                             false,
                             {}}));

// Answers follow the rows: nothing is cached between calls.
TEST(ShouldInstallState, FollowsANewSurveyOfTheMainProduct) {
    // The same state object is asked twice and just the survey row changes in between. An answer
    // remembered from the first call would fail the second check.
    CSetupState state(kNormalDistribution);
    state.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
    EXPECT_TRUE(ShouldInstall(state, COMPONENT_SCRIVO));
    MarkInstalledCurrent(state, COMPONENT_SCRIVO);
    EXPECT_FALSE(ShouldInstall(state, COMPONENT_SCRIVO));
}

// ---- GetVersionAfterInstall ------------------------------------------------------------------

struct AfterCase {
    const char* what;
    Arrange arrange;
    int index;
    // False stands for an index outside the catalog. A row that will be absent still answers true.
    bool answer;
    // 0 means that the product will be absent after the run, 1 that it will be there.
    int bPresent;   // -1: left untouched
    // Stays untouched for an absent product as well, so a caller may read the version only when
    // the presence is 1.
    int version[3]; // -1: left untouched
};

void PrintTo(const AfterCase& c, std::ostream* os) {
    *os << c.what;
}

class VersionAfterInstall : public testing::TestWithParam<AfterCase> {};

// The expected values follow from the install decision: a row that ShouldInstall accepts ends at
// the package version, and a refused one keeps whatever is installed.
TEST_P(VersionAfterInstall, IsThePackageOrTheInstalledVersion) {
    const AfterCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    c.arrange(state);
    // No version in the cases contains -1, so a value that the function did not write can be told
    // apart from a real 0.
    int bPresent = -1, major = -1, minor = -1, build = -1;
    EXPECT_EQ(GetVersionAfterInstall(state, c.index, bPresent, major, minor, build), c.answer);
    EXPECT_EQ(bPresent, c.bPresent);
    EXPECT_EQ(major, c.version[0]);
    EXPECT_EQ(minor, c.version[1]);
    EXPECT_EQ(build, c.version[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VersionAfterInstall,
    testing::Values(
        AfterCase{"index past the catalog", Nothing, NUM_COMPONENTS, false, -1, {-1, -1, -1}},
        AfterCase{"index below the catalog", Nothing, -1, false, -1, {-1, -1, -1}},
        AfterCase{
            "absent and not to be installed", Nothing, COMPONENT_SCRIVO, true, 0, {-1, -1, -1}},
        AfterCase{"absent and to be installed",
                  [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_SCRIVO] = true; },
                  COMPONENT_SCRIVO,
                  true,
                  1,
                  {4, 0, 96}},
        AfterCase{"installed and left alone",
                  [](CSetupState& s) { MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 90); },
                  COMPONENT_SCRIVO,
                  true,
                  1,
                  {4, 0, 90}},
        AfterCase{"installed older and upgraded",
                  [](CSetupState& s) {
                      s.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
                      MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 90);
                  },
                  COMPONENT_SCRIVO,
                  true,
                  1,
                  {4, 0, 96}},
        AfterCase{"installed newer stays newer",
                  [](CSetupState& s) {
                      s.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
                      MarkInstalled(s, COMPONENT_SCRIVO, 4, 1, 0);
                  },
                  COMPONENT_SCRIVO,
                  true,
                  1,
                  {4, 1, 0}},
        AfterCase{"installed voice the distribution does not carry",
                  [](CSetupState& s) { MarkInstalled(s, 40, 9, 0, 3); },
                  40,
                  true,
                  1,
                  {9, 0, 3}},
        AfterCase{"installed older Pro dictionary is kept",
                  Carry(COMPONENT_PRO_CA,
                        [](CSetupState& s) { MarkInstalled(s, COMPONENT_PRO_CA, 4, 0, 50); }),
                  COMPONENT_PRO_CA,
                  true,
                  1,
                  {4, 0, 50}}));

// ---- ComputeMustUpgradeFlags -----------------------------------------------------------------

struct FlagsCase {
    const char* what;
    // The default voice selections are removed before this runs, so a case that needs a selected
    // voice has to select it itself.
    Arrange arrange; // starts from the normal distribution with no voice selected
    int bMustUpgrade;
    int bMustUpgradeAcapela;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << c.what;
}

class MustUpgradeFlags : public testing::TestWithParam<FlagsCase> {};

// Works on the survey, the choices and the decisions alone. The medium is not passed in, which is
// why a selected voice counts even if it cannot be delivered.
TEST_P(MustUpgradeFlags, FollowTheChoicesAndTheInstalledVersions) {
    const FlagsCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    // Without this the default selections would set the voices flag in every case, and the rules
    // about installed versions could not be seen.
    SelectNoVoice(state);
    // Both flags start as true, so an expected 0 proves that the function resets them and does not
    // merely leave them alone.
    state.m_decided.m_bMustUpgrade = true;
    state.m_decided.m_bMustUpgradeAcapela = true;
    c.arrange(state);
    ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
    EXPECT_EQ(state.m_decided.m_bMustUpgrade, c.bMustUpgrade);
    EXPECT_EQ(state.m_decided.m_bMustUpgradeAcapela, c.bMustUpgradeAcapela);
}

// The two flags follow the same pattern. The first is set when the speech add-on is selected, or
// is installed while the main product is absent or differs in major or minor. The second does the
// same for the voices and the core. Builds are ignored, and a main product or a core without its
// partner sets nothing.
INSTANTIATE_TEST_SUITE_P(
    States, MustUpgradeFlags,
    testing::Values(
        FlagsCase{"nothing chosen, nothing installed: both reset", Nothing, 0, 0},
        FlagsCase{"speech add-on selected",
                  [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_VOCORA] = true; }, 1, 0},
        FlagsCase{"main product selected alone",
                  [](CSetupState& s) { s.m_chosen.bSelected[COMPONENT_SCRIVO] = true; }, 0, 0},
        FlagsCase{"speech add-on installed, main product absent",
                  [](CSetupState& s) { MarkInstalled(s, COMPONENT_VOCORA, 4, 0, 96); }, 1, 0},
        FlagsCase{"both installed, same major.minor, other builds",
                  [](CSetupState& s) {
                      // 4.0.96 and 4.0.12 agree in major and minor, so these two fit together and
                      // the flag falls to 0.
                      MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 96);
                      MarkInstalled(s, COMPONENT_VOCORA, 4, 0, 12);
                  },
                  0, 0},
        FlagsCase{"both installed, minors differ",
                  [](CSetupState& s) {
                      // 4.1 against 4.0. It is the main product that is newer here, so a
                      // difference counts and not just an older main product.
                      MarkInstalled(s, COMPONENT_SCRIVO, 4, 1, 0);
                      MarkInstalled(s, COMPONENT_VOCORA, 4, 0, 96);
                  },
                  1, 0},
        FlagsCase{"both installed, majors differ",
                  [](CSetupState& s) {
                      MarkInstalled(s, COMPONENT_SCRIVO, 4, 0, 96);
                      MarkInstalled(s, COMPONENT_VOCORA, 3, 0, 96);
                  },
                  1, 0},
        FlagsCase{"main product installed alone",
                  [](CSetupState& s) { MarkInstalled(s, COMPONENT_SCRIVO, 3, 0, 1); }, 0, 0},
        FlagsCase{"a voice selected", [](CSetupState& s) { s.m_chosen.bSelected[39] = true; }, 0,
                  1},
        FlagsCase{"an unavailable voice selected",
                  [](CSetupState& s) { s.m_chosen.bSelected[41] = true; }, 0, 1},
        FlagsCase{"a voice installed, core absent",
                  [](CSetupState& s) { MarkInstalled(s, 39, 9, 1, 1); }, 0, 1},
        FlagsCase{"voice and core at the same major.minor, other builds",
                  [](CSetupState& s) {
                      // The core at 9.1.1 and the voice at 9.1.7 differ in the build alone, which
                      // is accepted.
                      MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 1, 1);
                      MarkInstalled(s, 39, 9, 1, 7);
                  },
                  0, 0},
        FlagsCase{"voice minor differs from the core's",
                  [](CSetupState& s) {
                      MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 1, 1);
                      MarkInstalled(s, 39, 9, 1, 1);
                      // Voice 39 matches the core, and voice 42 has 9.0 against 9.1. One voice
                      // that differs is enough, so a match found earlier must not end the search.
                      MarkInstalled(s, 42, 9, 0, 1);
                  },
                  0, 1},
        FlagsCase{"previous-generation voice row differs from the core",
                  [](CSetupState& s) {
                      MarkInstalled(s, COMPONENT_ACAPELA_CORE, 9, 1, 1);
                      // Row 50 is not one of the current voices, but it is checked against the
                      // core like them: 8.0 against 9.1 sets the flag.
                      MarkInstalled(s, 50, 8, 0, 0);
                  },
                  0, 1},
        FlagsCase{"core installed, no voice installed",
                  [](CSetupState& s) { MarkInstalled(s, COMPONENT_ACAPELA_CORE, 8, 0, 0); }, 0, 0},
        FlagsCase{"both decided at once",
                  [](CSetupState& s) {
                      // The add-on's selection sets the first flag and the voice without a core
                      // sets the second. Neither decision may hide the other.
                      s.m_chosen.bSelected[COMPONENT_VOCORA] = true;
                      MarkInstalled(s, 39, 9, 1, 1);
                  },
                  1, 1}));

// The counterpart to the cases above, which all start without voices: here the state is used just
// as the constructor leaves it.
TEST(MustUpgradeFlagsDefaults, TheDefaultVoiceSelectionsRequireTheCore) {
    // The single voices the medium does not carry keep their default selection.
    CSetupState state(kNormalDistribution);
    ComputeMustUpgradeFlags(state.m_found, state.m_chosen, state.m_decided);
    EXPECT_EQ(state.m_decided.m_bMustUpgradeAcapela, 1);
}

// ---- The unfinished upgrade ------------------------------------------------------------------

// An earlier run removed the main product to upgrade it and never installed it again: this run
// installs it, on any medium that can start its setup in the run's language, and only then.
struct UnfinishedCase {
    const char* what;
    // A name for FindDistribution, unlike the pointers in the other case types. It must name an
    // existing distribution, because the test dereferences the result at once.
    const char* distribution;
    // Passed to the decision as an argument. It is not part of the state, so the test needs no
    // stored marker.
    bool bUpgradeMarker;
    bool bScrivoInstalled;
    int nLanguage;
    // The expected flag, and at the same time the expected answer for the main product.
    int bResume;
};

void PrintTo(const UnfinishedCase& c, std::ostream* os) {
    *os << c.what;
}

class UnfinishedUpgrade : public testing::TestWithParam<UnfinishedCase> {};

// Checks the decision and its effect: the flag that DecideUnfinishedUpgrade writes must make
// ShouldInstall accept the main product. In upgrade-only mode an absent product is otherwise
// refused, so in the first case the flag is the one reason for the answer.
TEST_P(UnfinishedUpgrade, IsResumedOnlyWhereTheMarkerStandsAndTheSetupCanStart) {
    const UnfinishedCase& c = GetParam();
    CSetupState state(*FindDistribution(c.distribution));
    // Installed at the medium's version: nothing else would install it.
    if (c.bScrivoInstalled)
        MarkInstalledCurrent(state, COMPONENT_SCRIVO);
    // Has to be set before the decision, which weighs the medium's variants against this language.
    state.m_decided.m_nLanguage = c.nLanguage;
    // Starts from the opposite of the expected value: 0 where 1 is expected and 1 where 0 is
    // expected. A function that left the flag alone would fail every case.
    state.m_decided.m_bResumeScrivoUpgrade = 1 - c.bResume;
    DecideUnfinishedUpgrade(state.m_medium, state.m_found, c.bUpgradeMarker, state.m_decided);
    EXPECT_EQ(state.m_decided.m_bResumeScrivoUpgrade, c.bResume);
    // Nothing selects the main product and no must-upgrade flag is set, so the answer has to
    // follow the resume flag alone.
    EXPECT_EQ(ShouldInstall(state, COMPONENT_SCRIVO), c.bResume == 1);
}

// The first case has everything in place, and each of the others takes away one condition: the
// marker, the absence of the product, the language on the medium, or the product on the medium.
INSTANTIATE_TEST_SUITE_P(
    States, UnfinishedUpgrade,
    testing::Values(UnfinishedCase{"marker, main product gone, French medium", "upgradeonly", true,
                                   false, LANGUAGE_FRENCH, 1},
                    UnfinishedCase{"no marker", "upgradeonly", false, false, LANGUAGE_FRENCH, 0},
                    UnfinishedCase{"marker beside an installed main product", "upgradeonly", true,
                                   true, LANGUAGE_FRENCH, 0},
                    UnfinishedCase{"marker, but the medium lacks the run's language", "upgradeonly",
                                   true, false, LANGUAGE_GERMAN, 0},
                    UnfinishedCase{"marker on a medium without the main product", "addvoices", true,
                                   false, LANGUAGE_NONE, 0}));

// ---- AnyVoiceSelected, ProDictionaryAvailable ------------------------------------------------

TEST(AnyVoiceSelected, LooksAtSelectionsNotAvailability) {
    // The selections are the constructor's defaults here, and they already contain voices.
    CSetupState state(kAddVoicesDistribution);
    EXPECT_TRUE(AnyVoiceSelected(state.m_chosen)) << "default selections";
    SelectNoVoice(state);
    EXPECT_FALSE(AnyVoiceSelected(state.m_chosen));
    // Both are real selections, but their catalog rows are not marked as voices. Counting any
    // selected row would give the wrong answer here.
    state.m_chosen.bSelected[COMPONENT_PRO_CA] = true;
    state.m_chosen.bSelected[COMPONENT_LOCALE_FR_EU] = true;
    EXPECT_FALSE(AnyVoiceSelected(state.m_chosen)) << "rows that are not voices";
    // The older voice rows are marked as voices too, so one of them is enough.
    state.m_chosen.bSelected[53] = true;
    EXPECT_TRUE(AnyVoiceSelected(state.m_chosen)) << "a previous-generation voice row";
}

TEST(ProDictionaryAvailable, AsksTheFiveDictionariesOnly) {
    CSetupState state(kNormalDistribution);
    EXPECT_FALSE(ProDictionaryAvailable(state.m_medium));
    // Steps by two, because dictionaries and templates take turns in the numbering. Inserting a
    // row between them would make this loop and the next one set the wrong rows.
    for (int templates = COMPONENT_PRO_CA_TEMPLATES; templates <= COMPONENT_PRO_EUFR_TEMPLATES;
         templates += 2) {
        state.m_medium.distribution.bAvailable[templates] = 1;
    }
    EXPECT_FALSE(ProDictionaryAvailable(state.m_medium)) << "templates alone";
    for (int dictionary = COMPONENT_PRO_CA; dictionary <= COMPONENT_PRO_EUFR; dictionary += 2) {
        // A fresh state for each dictionary, so that one alone must be enough and an earlier one
        // cannot answer for it.
        CSetupState one(kNormalDistribution);
        one.m_medium.distribution.bAvailable[dictionary] = 1;
        EXPECT_TRUE(ProDictionaryAvailable(one.m_medium)) << dictionary;
    }
}

} // namespace
