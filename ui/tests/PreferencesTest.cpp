// The user's choices end to end: the product dialog's inputs from the catalog, the run's
// language and the Windows version, the voice checklist, and what lands in the catalog.
#include <gtest/gtest.h>

#include <windows.h>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "plan/RunLanguage.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/ThisMachine.h"
#include "ui/LanguageMap.h"
#include "ui/Preferences.h"
#include "ui/resource.h"
#include "ui/tests/DialogDriver.h"
#include "ui/VoiceList.h"
#include "ui/WaitDialog.h"
#include "ui/WindowUser.h"

namespace {

using dialogs::Action;
using dialogs::Shown;
using dialogs::Snapshot;
using dialogs::StateOf;

// Drive gets one caption for a whole run, which works because the checklist carries the same
// caption as the product dialog.
const char kCaption[] = "Scrivo Installation";
const char kNorthAmerican[] = "Acapela North American English (Heather and Ryan)";
// The escapes are compared with what harness::Utf8 returns, so they have to compile to UTF-8 bytes
// in a plain char string.
const char kAntoine[] = "Acapela Fran\u00e7ais europ\u00e9en \"Antoine\"";

const Action kCancel = [](HWND d) { dialogs::Press(d, IDCANCEL); };
const Action kOk = [](HWND d) { dialogs::Press(d, IDOK); };
// The id is captured by value because the action runs later, inside Drive, when this call has long
// returned.
Action Choose(int id) {
    return [id](HWND d) { dialogs::Press(d, id); };
}

// A run whose medium carries the variants a test asks for, the voices of rows 5 (English) and
// 39 (French), and no Pro dictionary unless asked; its dialogs are owned by a window of the test.
class PreferencesFixture : public testing::Test {
  protected:
    // Clears both variant tables before carrying anything, so a test that sets no variant gets a
    // French run. A test asks for English or German by setting that language's main-product
    // variant before it calls Collect.
    void SetUp() override {
        // The owner is a popup without WS_VISIBLE, so it never appears, yet the dialogs and the
        // wait window have a real window to belong to.
        m_owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_user.SetOwner(m_owner);
        for (int language = 0; language < NUM_LANGUAGES; ++language) {
            ScrivoVariant(language) = 0;
            VocoraVariant(language) = 0;
        }
        Carried(COMPONENT_SCRIVO) = 1;
        Carried(COMPONENT_VOCORA) = 1;
        Carried(COMPONENT_ACAPELA_NA) = 1;
        Carried(39) = 1;
        SetWindows(6);
    }
    // Google Test also calls this when the assertion in SetUp fails. DestroyWindow then gets a
    // null handle and merely returns an error.
    void TearDown() override { DestroyWindow(m_owner); }
    // What the medium carries, as a test sets it up.
    int& Carried(int index) { return m_state.m_medium.distribution.bAvailable[index]; }
    // Returned by reference so that a test can assign to it. The index is a LANGUAGE_ value below
    // NUM_LANGUAGES.
    int& ScrivoVariant(int language) {
        return m_state.m_medium.distribution.bScrivoVariantAvailable[language];
    }
    int& VocoraVariant(int language) {
        return m_state.m_medium.distribution.bVocoraVariantAvailable[language];
    }
    // Major version 6 is Vista and 5 is XP. Just the comparison result is kept, and Collect hands
    // it on as a parameter, so the machine's real version plays no part in the expectations.
    void SetWindows(DWORD major) { m_bVistaOrLater = major >= 6; }
    // Copies the selection flags of the whole catalog. Tests take a copy before a run, change the
    // rows they expect to differ and compare it afterwards, so an unexpected write to some other
    // row fails too.
    std::vector<int> Selections() const {
        std::vector<int> selected;
        for (const int bSelected : m_state.m_chosen.bSelected)
            selected.push_back(bSelected);
        return selected;
    }
    // Runs the collection with one list of actions per dialog, in the language the run's rule
    // gives, as the run asks it before the dialogs.
    std::vector<Snapshot> Collect(std::vector<std::vector<Action>> actions) {
        // Has to come first: it stores the language in m_decided, and CollectUserPreferences
        // receives that value as an argument. A language a test put there beforehand is therefore
        // replaced.
        ChooseRunLanguage(m_state.m_medium, m_state.m_found, m_state.m_decided);
        // The outer list has one entry per dialog in the order they open, and the inner list holds
        // the steps for that dialog. The number of snapshots returned tells a test how many
        // dialogs appeared.
        return dialogs::Drive(
            kCaption,
            [&] {
                // The result goes to a member because the lambda's own return value is not what
                // Drive hands back.
                m_result = CollectUserPreferences(m_state.m_medium, m_state.m_found,
                                                  m_state.m_decided.m_nLanguage, m_state.m_chosen,
                                                  m_user, ThisMachine().messages, m_bVistaOrLater);
            },
            std::move(actions));
    }

    CSetupState m_state{kNormalDistribution};
    HWND m_owner = nullptr;
    CWindowUser m_user;
    bool m_bVistaOrLater = true;
    // Starts as neither TRUE nor FALSE, so a run that never reached the assignment fails whichever
    // result a test expects.
    BOOL m_result = -1;
};

// The product dialog's buttons for each combination of what the machine and the medium hold.
struct InputCase {
    // The four flags are the inputs and the remaining fields the expected dialog. The table
    // initialises them by position, so their order matters.
    bool bScrivoInstalled;
    bool bVocoraVariant; // the medium carries the add-on in the run's language
    bool bEnglish;       // the medium carries the English main product
    bool bVista;
    Shown both;      // "Scr&ivo && Vocora"
    Shown vocora;    // "&Vocora"
    bool bAddVoices; // the add-voices button is enabled
    int banner;
};

// Google Test finds this overload by argument lookup and prints its text for a failing case. The
// suite has no name generator, so its tests are numbered and this text tells which combination
// failed.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << (c.bScrivoInstalled ? "installed" : "not installed")
        << (c.bVocoraVariant ? ", add-on carried" : ", no add-on")
        << (c.bEnglish ? ", English" : ", French") << (c.bVista ? ", Vista" : ", XP");
}

class ProductChoiceInputs : public PreferencesFixture,
                            public testing::WithParamInterface<InputCase> {};

TEST_P(ProductChoiceInputs, EnableWhatTheMachineAllows) {
    const InputCase& c = GetParam();
    // The language the run's rule is expected to reach, worked out here separately from the code
    // under test.
    const int language = c.bEnglish ? LANGUAGE_ENGLISH : LANGUAGE_FRENCH;
    ScrivoVariant(LANGUAGE_ENGLISH) = c.bEnglish ? 1 : 0;
    // French is carried in both kinds of case. With bEnglish set, the medium holds two
    // main-product variants and the rule has to prefer English; without it, French is what
    // remains.
    ScrivoVariant(LANGUAGE_FRENCH) = 1;
    // The add-on is carried in the run's language and in no other, so its buttons depend on this
    // one flag of the medium.
    VocoraVariant(language) = c.bVocoraVariant ? 1 : 0;
    m_state.m_found.rows[COMPONENT_SCRIVO].bInstalled = c.bScrivoInstalled;
    SetWindows(c.bVista ? 6 : 5);
    // Whatever language was there before, the run's rule decides: English when the medium
    // carries it, else French.
    m_state.m_decided.m_nLanguage = c.bEnglish ? LANGUAGE_GERMAN : LANGUAGE_ENGLISH;
    const std::vector<int> before = Selections();
    // Drops earlier trace output, so the search for the summary at the end sees this run alone.
    ClearTrace();

    // Cancelling the product dialog must end the run. One snapshot proves that the checklist did
    // not open.
    const auto shots = Collect({{kCancel}});
    ASSERT_EQ(shots.size(), 1u);
    const Snapshot& s = shots[0];
    EXPECT_EQ(m_result, FALSE);
    EXPECT_EQ(m_state.m_decided.m_nLanguage, language);
    // The main product can be chosen in each of the sixteen cases, whether or not it is already
    // installed.
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_SCRIVO), (Shown{true, true}));
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_SCRIVO_AND_VOCORA), c.both);
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_VOCORA), c.vocora);
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_ADD_VOICES), (Shown{true, c.bAddVoices}));
    EXPECT_EQ(harness::Utf8(s.view.Control(IDC_CHOOSE_ADD_VOICES)->text),
              c.bEnglish ? "Add New Voices" : "Ajouter de nouvelles voix");
    EXPECT_EQ(s.banner, c.banner);
    // A cancelled choice writes nothing and traces no summary.
    EXPECT_EQ(Selections(), before);
    EXPECT_EQ(TracedOutput().find("Successfully collected"), std::string::npos);
}

// The first value of Shown is visibility and the second is whether the button is enabled, so
// kGreyed is a button that can be seen but not pressed.
constexpr Shown kHidden{false, false}, kGreyed{true, false}, kEnabled{true, true};
constexpr int S = IDB_SPLASH_SCRIVO, V = IDB_SPLASH_VOCORA;

// The rows are the full product of the four flags. Without the add-on, both its buttons are
// hidden. With it they are shown, but a French run on XP greys both and keeps the Scrivo banner.
// Vocora alone also needs Scrivo installed, and add voices follows the installed flag. For
// example, installed, carried, French, XP gives greyed, greyed, true, S; the same machine on Vista
// gives enabled, enabled, true, V.
INSTANTIATE_TEST_SUITE_P(
    MachinesAndMedia, ProductChoiceInputs,
    testing::Values(
        // installed, add-on, English, Vista -> Scrivo & Vocora, Vocora, add voices, banner
        InputCase{false, false, true, false, kHidden, kHidden, false, S},
        InputCase{false, false, true, true, kHidden, kHidden, false, S},
        InputCase{false, false, false, false, kHidden, kHidden, false, S},
        InputCase{false, false, false, true, kHidden, kHidden, false, S},
        InputCase{false, true, true, false, kEnabled, kGreyed, false, V},
        InputCase{false, true, true, true, kEnabled, kGreyed, false, V},
        InputCase{false, true, false, false, kGreyed, kGreyed, false, S},
        InputCase{false, true, false, true, kEnabled, kGreyed, false, V},
        InputCase{true, false, true, false, kHidden, kHidden, true, S},
        InputCase{true, false, true, true, kHidden, kHidden, true, S},
        InputCase{true, false, false, false, kHidden, kHidden, true, S},
        InputCase{true, false, false, true, kHidden, kHidden, true, S},
        InputCase{true, true, true, false, kEnabled, kEnabled, true, V},
        InputCase{true, true, true, true, kEnabled, kEnabled, true, V},
        InputCase{true, true, false, false, kGreyed, kGreyed, true, S},
        InputCase{true, true, false, true, kEnabled, kEnabled, true, V}));

TEST_F(PreferencesFixture, AMediumWithAProDictionaryShowsTheProBanners) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    // One carried Pro dictionary row is enough to switch the banner. No add-on variant is set yet,
    // so the first run expects the Pro banner without Vocora.
    Carried(COMPONENT_PRO_US) = 1;
    auto shots = Collect({{kCancel}});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].banner, IDB_SPLASH_PRO);

    VocoraVariant(LANGUAGE_ENGLISH) = 1;
    // The second run reuses the same state with the add-on now carried. Both products are chosen
    // so that the checklist has to keep the combined Pro banner as well.
    shots = Collect({{Choose(IDC_CHOOSE_SCRIVO_AND_VOCORA)}, {kCancel}});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].banner, IDB_SPLASH_VOCORA_PRO);
    EXPECT_EQ(shots[1].banner, IDB_SPLASH_VOCORA_PRO);
}

// Each choice of the product dialog, confirmed in the checklist.
struct ChoiceCase {
    // Doubles as the test's name through the generator below, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int button;
    int bScrivo;
    int bVocora;
    // The checklist's banner follows the choice, not the offer. Scrivo alone gives the Scrivo
    // banner, although the product dialog in this setup shows the Vocora one.
    int checklistBanner;
};

class ProductChoices : public PreferencesFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ProductChoices, LandInTheCatalogAfterTheChecklist) {
    const ChoiceCase& c = GetParam();
    // An English main product, its add-on and an installed Scrivo together enable all four choice
    // buttons, so each case can press its own.
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    VocoraVariant(LANGUAGE_ENGLISH) = 1;
    m_state.m_found.rows[COMPONENT_SCRIVO].bInstalled = true;
    // The construction values are overwritten, also with FALSE.
    m_state.m_chosen.bSelected[COMPONENT_SCRIVO] = true;
    m_state.m_chosen.bSelected[COMPONENT_VOCORA] = true;
    ClearTrace();
    // The second dialog is confirmed unchanged, so differences between the cases come from the
    // button pressed in the first.
    const auto shots = Collect({{Choose(c.button)}, {kOk}});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(m_result, TRUE);
    EXPECT_EQ(m_state.m_chosen.bSelected[COMPONENT_SCRIVO], c.bScrivo);
    EXPECT_EQ(m_state.m_chosen.bSelected[COMPONENT_VOCORA], c.bVocora);
    EXPECT_EQ(shots[1].banner, c.checklistBanner);

    // The summary names every selected row, offered or not, in catalog order.
    std::string expected = "Successfully collected user preferences:\n";
    // Rebuilds the summary from the flags the run left behind. This includes rows the checklist
    // did not offer, because they keep their selection and are still named.
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        if (m_state.m_chosen.bSelected[row])
            expected += std::string("Install: ") + kCatalog[row].pszName + "\n";
    }
    const std::string traced = TracedOutput();
    ASSERT_NE(traced.find("Successfully collected"), std::string::npos);
    // Compares from the summary to the end of the trace, so a further line traced after it would
    // fail the test as well.
    EXPECT_EQ(traced.substr(traced.find("Successfully collected")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ProductChoices,
    testing::Values(ChoiceCase{"Scrivo", IDC_CHOOSE_SCRIVO, 1, 0, IDB_SPLASH_SCRIVO},
                    ChoiceCase{"Both", IDC_CHOOSE_SCRIVO_AND_VOCORA, 1, 1, IDB_SPLASH_VOCORA},
                    ChoiceCase{"Vocora", IDC_CHOOSE_VOCORA, 0, 1, IDB_SPLASH_VOCORA},
                    ChoiceCase{"AddVoices", IDC_CHOOSE_ADD_VOICES, 0, 0, IDB_SPLASH_SCRIVO}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// The voice checklist.

TEST_F(PreferencesFixture, AnEnglishRunListsItsVoiceFirstAndChecked) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    // Cancel is enough here, because the test looks at how the checklist opens and not at what it
    // writes.
    const auto shots = Collect({{Choose(IDC_CHOOSE_SCRIVO)}, {kCancel}});
    ASSERT_EQ(shots.size(), 2u);
    const Snapshot& s = shots[1];
    EXPECT_EQ(harness::Utf8(s.view.caption), kCaption);
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(harness::Utf8(s.lines[0]), kNorthAmerican);
    EXPECT_EQ(harness::Utf8(s.lines[1]), kAntoine);
    // The run's own language decides the initial check: the English voice starts checked and the
    // French one does not, although the medium carries both.
    EXPECT_EQ(s.checks, (std::vector<int>{1, 0}));
}

TEST_F(PreferencesFixture, AFrenchRunListsTheFrenchVoiceFirst) {
    // No variant is set, so the rule falls back to French and the order of the previous test is
    // reversed.
    const auto shots = Collect({{Choose(IDC_CHOOSE_SCRIVO)}, {kCancel}});
    ASSERT_EQ(shots.size(), 2u);
    const Snapshot& s = shots[1];
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(harness::Utf8(s.lines[0]), kAntoine);
    EXPECT_EQ(harness::Utf8(s.lines[1]), kNorthAmerican);
    EXPECT_EQ(s.checks, (std::vector<int>{1, 0}));
}

// A medium whose only main-product variant is German runs in German: its German voice comes
// first and checked, the add-voices button speaks German.
TEST_F(PreferencesFixture, AGermanMediumListsItsGermanVoiceFirstAndChecked) {
    ScrivoVariant(LANGUAGE_GERMAN) = 1;
    // Row 41 is the German voice checked below. It joins rows 5 and 39 from SetUp, and after it is
    // moved to the front the other two keep catalog order.
    Carried(41) = 1;
    const auto shots = Collect({{Choose(IDC_CHOOSE_SCRIVO)}, {kCancel}});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(m_state.m_decided.m_nLanguage, LANGUAGE_GERMAN);
    EXPECT_EQ(harness::Utf8(shots[0].view.Control(IDC_CHOOSE_ADD_VOICES)->text), "Neue Stimmen");
    const Snapshot& s = shots[1];
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(harness::Utf8(s.lines[0]), "Acapela Deutsch \"Sarah\"");
    EXPECT_EQ(harness::Utf8(s.lines[1]), kNorthAmerican);
    EXPECT_EQ(harness::Utf8(s.lines[2]), kAntoine);
    EXPECT_EQ(s.checks, (std::vector<int>{1, 0, 0}));
}

// Follows the checks from {1, 0}: a click on box 0 gives {0, 0}, a click on box 1 gives {0, 1},
// and the click on the name leaves {0, 1}.
TEST_F(PreferencesFixture, ClicksOnCheckBoxesToggleThemAndOkWritesEveryListedRow) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    // Taken before the run, so the comparison at the end also covers the rows that the checklist
    // does not list.
    std::vector<int> expected = Selections();
    Snapshot afterClicks;
    const auto shots = Collect({{Choose(IDC_CHOOSE_SCRIVO)},
                                {[](HWND d) { dialogs::ClickLine(d, IDC_VOICE_LIST, 0, true); },
                                 [](HWND d) { dialogs::ClickLine(d, IDC_VOICE_LIST, 1, true); },
                                 // A click on the name selects the line and keeps its check.
                                 [](HWND d) { dialogs::ClickLine(d, IDC_VOICE_LIST, 1, false); },
                                 [&](HWND d) {
                                     // Let the clicks be handled before looking.
                                     SendMessageA(d, WM_NULL, 0, 0);
                                     // Must be read inside an action, since OK in the next step
                                     // closes the dialog and its list is gone.
                                     afterClicks = dialogs::Take(d);
                                 },
                                 kOk}});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(afterClicks.checks, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_result, TRUE);
    expected[COMPONENT_SCRIVO] = 1;
    expected[COMPONENT_VOCORA] = 0;
    // OK writes unchecked lines too: this row's voice was checked at first, and clearing it has to
    // reach the catalog as 0.
    expected[COMPONENT_ACAPELA_NA] = 0;
    expected[39] = 1;
    EXPECT_EQ(Selections(), expected);
    // The voice list stays reachable through m_chosen after the dialog has closed, and its entries
    // hold the final checks in the order of the lines.
    ASSERT_NE(m_state.m_chosen.m_pVoiceList, nullptr);
    EXPECT_EQ(m_state.m_chosen.m_pVoiceList->GetAt(0)->bChecked, 0);
    EXPECT_EQ(m_state.m_chosen.m_pVoiceList->GetAt(1)->bChecked, 1);
}

TEST_F(PreferencesFixture, TheSpaceBarTogglesTheLineWithTheCaret) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    m_state.m_chosen.bSelected[COMPONENT_ACAPELA_NA] = false;
    m_state.m_chosen.bSelected[39] = false;
    Collect({{Choose(IDC_CHOOSE_SCRIVO)},
             {[](HWND d) { dialogs::PressSpaceOnLine(d, IDC_VOICE_LIST, 1); }, kOk}});
    EXPECT_EQ(m_result, TRUE);
    EXPECT_EQ(m_state.m_chosen.bSelected[COMPONENT_ACAPELA_NA], 1);
    EXPECT_EQ(m_state.m_chosen.bSelected[39], 1);
}

TEST_F(PreferencesFixture, UncheckingEveryVoiceDeselectsOnlyTheListedRows) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    std::vector<int> expected = Selections();
    Collect({{Choose(IDC_CHOOSE_SCRIVO)},
             {[](HWND d) { dialogs::ClickLine(d, IDC_VOICE_LIST, 0, true); }, kOk}});
    EXPECT_EQ(m_result, TRUE);
    expected[COMPONENT_SCRIVO] = 1;
    expected[COMPONENT_VOCORA] = 0;
    expected[COMPONENT_ACAPELA_NA] = 0;
    expected[39] = 0;
    // The voices this medium does not carry (30 to 38, 40 to 43) keep their default.
    EXPECT_EQ(Selections(), expected);
}

// The two dialogs write at different moments: the product rows as soon as the first one is
// answered, the voice rows when the checklist is confirmed. Cancelling the second therefore undoes
// nothing of the first.
TEST_F(PreferencesFixture, CancelInTheChecklistWritesNoVoiceRow) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    std::vector<int> expected = Selections();
    ClearTrace();
    Collect({{Choose(IDC_CHOOSE_SCRIVO)},
             {[](HWND d) { dialogs::ClickLine(d, IDC_VOICE_LIST, 1, true); }, kCancel}});
    EXPECT_EQ(m_result, FALSE);
    // The product dialog's answer stays.
    expected[COMPONENT_SCRIVO] = 1;
    expected[COMPONENT_VOCORA] = 0;
    EXPECT_EQ(Selections(), expected);
    EXPECT_EQ(TracedOutput().find("Successfully collected"), std::string::npos);
}

// An empty list does not skip the dialog. It still opens, and OK on it counts as a successful run.
TEST_F(PreferencesFixture, AMediumWithoutVoicesShowsAnEmptyChecklist) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    Carried(COMPONENT_ACAPELA_NA) = 0;
    Carried(39) = 0;
    // Both voice rows are uncarried and so unlisted, which means that they must come out with the
    // selection they had.
    std::vector<int> expected = Selections();
    const auto shots = Collect({{Choose(IDC_CHOOSE_SCRIVO)}, {kOk}});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[1].lines.empty());
    EXPECT_EQ(m_result, TRUE);
    expected[COMPONENT_SCRIVO] = 1;
    expected[COMPONENT_VOCORA] = 0;
    EXPECT_EQ(Selections(), expected);
}

TEST_F(PreferencesFixture, TheChecklistFitsItsBanner) {
    ScrivoVariant(LANGUAGE_ENGLISH) = 1;
    VocoraVariant(LANGUAGE_ENGLISH) = 1;
    // Together with the two variants this enables the choices used below, so one setup reaches
    // both checklist banners.
    m_state.m_found.rows[COMPONENT_SCRIVO].bInstalled = true;
    int widths[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int button = i == 0 ? IDC_CHOOSE_SCRIVO : IDC_CHOOSE_SCRIVO_AND_VOCORA;
        // Cleared in each pass, so a layout line from the first banner cannot satisfy the search
        // in the second.
        ClearTrace();
        const auto shots = Collect({{Choose(button)}, {kCancel}});
        ASSERT_EQ(shots.size(), 2u);
        const Snapshot& s = shots[1];
        const RECT banner = s.rects.at(IDC_INSTALLBITMAP);
        const int bannerWidth = banner.right - banner.left;
        // The Scrivo banner is 400 pixels wide and the Vocora one 333.
        EXPECT_EQ(bannerWidth, i == 0 ? 400 : 333);
        // The client area is the banner with the left margin repeated on the right.
        EXPECT_EQ(s.ClientWidth(), bannerWidth + 2 * banner.left);
        const RECT cancel = s.rects.at(IDCANCEL);
        const RECT ok = s.rects.at(IDOK);
        EXPECT_EQ(cancel.right, banner.right);
        // X and Y turn template coordinates into pixels. The offset is how far Cancel moved from
        // its template place at 236 to end under the banner's edge. OK moves from 179 by the same
        // amount, which keeps the distance between the two buttons.
        const int offset = cancel.left - s.X(236);
        EXPECT_EQ(ok.left, s.X(179) + offset);
        EXPECT_EQ(ok.top, s.Y(232));
        EXPECT_EQ(cancel.top, s.Y(232));
        const RECT list = s.rects.at(IDC_VOICE_LIST);
        EXPECT_EQ(list.right - list.left, bannerWidth);
        EXPECT_EQ(list.left, s.X(7));
        EXPECT_EQ(list.top, s.Y(134));
        // In template units the list runs from 134 to 134 + 91 = 225, which ends 7 above the
        // buttons at 232.
        EXPECT_EQ(list.bottom - list.top, s.Y(91));
        EXPECT_TRUE(s.view.Control(IDOK)->visible);
        widths[i] = s.window.right - s.window.left;
        // The checklist's own layout lines follow the product dialog's.
        const std::vector<std::string>& lines = TracedTexts();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Buttom offset: " + std::to_string(offset) + "\n"),
                  lines.end());
    }
    EXPECT_GT(widths[0], widths[1]);
}

TEST_F(PreferencesFixture, TheChecklistButtonsShowTheirIcons) {
    HICON ok = nullptr;
    HICON cancel = nullptr;
    Collect({{Choose(IDC_CHOOSE_SCRIVO)},
             {[&](HWND d) {
                  // Read while the dialog is open, as the buttons no longer exist after Cancel.
                  // BM_GETIMAGE returns the handle the button uses without passing on ownership,
                  // so the test does not destroy it.
                  ok = reinterpret_cast<HICON>(
                      SendMessageA(GetDlgItem(d, IDOK), BM_GETIMAGE, IMAGE_ICON, 0));
                  cancel = reinterpret_cast<HICON>(
                      SendMessageA(GetDlgItem(d, IDCANCEL), BM_GETIMAGE, IMAGE_ICON, 0));
              },
              kCancel}});
    EXPECT_NE(ok, nullptr);
    EXPECT_NE(cancel, nullptr);
    // Rules out one icon having been set on both buttons.
    EXPECT_NE(ok, cancel);
}

// The wait window.
struct WaitCase {
    int language;
    const char* text;
};

class WaitWindow : public PreferencesFixture, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitWindow, SaysPleaseWaitInTheRunsLanguage) {
    // Set directly, without the run's rule, so that languages the rule would not pick here can be
    // tried too.
    m_state.m_decided.m_nLanguage = GetParam().language;
    CWaitDlg wait;
    // The text is loaded before Create, which is when the window takes it over. LocalizeId picks
    // the string for the language from the base id.
    wait.m_strText.Load(LocalizeId(m_state.m_decided.m_nLanguage, IDS_PLEASE_WAIT));
    // The window is modeless, so the test can examine it directly and needs no Drive.
    ASSERT_TRUE(wait.Create(m_owner));
    const harness::DialogView view = harness::ReadDialog(wait.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(wait.m_hWnd));
    EXPECT_EQ(harness::Utf8(view.caption), "Setup");
    ASSERT_NE(view.Control(IDC_WAIT_TEXT), nullptr);
    EXPECT_EQ(harness::Utf8(view.Control(IDC_WAIT_TEXT)->text), GetParam().text);
    // Nothing to press and no close box.
    EXPECT_TRUE(view.Buttons().empty());
    EXPECT_EQ(GetWindowLongA(wait.m_hWnd, GWL_STYLE) & WS_SYSMENU, 0);
    // For a popup window GetParent returns its owner, so this checks that the wait window belongs
    // to the test's window.
    EXPECT_EQ(GetParent(wait.m_hWnd), m_owner);
    wait.DestroyWindow();
    // Asks about the handle saved in the view, so the check does not depend on what the object
    // holds after the window is destroyed.
    EXPECT_FALSE(IsWindow(view.hwnd));
}

// Norwegian and LANGUAGE_NONE expect the English text, which pins the fallback for languages
// without a wait text of their own.
INSTANTIATE_TEST_SUITE_P(Languages, WaitWindow,
                         testing::Values(WaitCase{LANGUAGE_FRENCH, "Veuillez patienter..."},
                                         WaitCase{LANGUAGE_ENGLISH, "Please wait..."},
                                         WaitCase{LANGUAGE_NORWEGIAN, "Please wait..."},
                                         WaitCase{LANGUAGE_NONE, "Please wait..."},
                                         WaitCase{LANGUAGE_GERMAN, "Bitte warten..."},
                                         WaitCase{LANGUAGE_SPANISH, "Espere por favor..."}));

TEST_F(PreferencesFixture, AnEmptyWaitTextShowsNothing) {
    // m_strText keeps its constructed value because nothing is loaded. Create must still succeed,
    // and the text control must be blank.
    CWaitDlg wait;
    ASSERT_TRUE(wait.Create(m_owner));
    EXPECT_EQ(harness::WindowTextW(GetDlgItem(wait.m_hWnd, IDC_WAIT_TEXT)), L"");
    wait.DestroyWindow();
}

} // namespace
