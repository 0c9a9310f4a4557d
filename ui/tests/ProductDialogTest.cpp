// The product choice dialog as the user sees it: which buttons are shown and enabled, the
// banner, the labels, the layout fitted to the banner, and what each way of closing it answers.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/harness/Harness.h"
#include "tests/support/TraceRecorder.h"
#include "ui/InstallDialogs.h"
#include "ui/resource.h"
#include "ui/tests/DialogDriver.h"

namespace {

using dialogs::Shown;
using dialogs::Snapshot;
using dialogs::StateOf;

const char kCaption[] = "Scrivo Installation";

// The five flags the dialog is given before it opens. The tables fill them by position, so {0, 1,
// 0, 1, 0} offers both products together and shows the add-on's buttons while the rest stays off.
struct ProductInputs {
    BOOL bEnableVocoraOnly;
    BOOL bEnableScrivoAndVocora;
    BOOL bEnableAddVoices;
    BOOL bShowVocora;
    BOOL bProPackage;
};

// One set of inputs with the banner and button states it must produce. Scrivo and Cancel have no
// field because they are expected visible and enabled for each input.
struct ProductCase {
    const char* name;
    ProductInputs in;
    int banner;
    Shown both;      // 1014
    Shown vocora;    // 1016
    Shown addVoices; // 1017
};

class ProductDialogStates : public testing::TestWithParam<ProductCase> {};

// Has to run before DoModal or Create, because the flags decide how the dialog is set up when it
// opens. It leaves the add-voices label alone, so tests that check that text set it themselves.
void Fill(CInstallDlg1& dialog, const ProductInputs& in) {
    dialog.m_bEnableVocoraOnly = in.bEnableVocoraOnly;
    dialog.m_bEnableScrivoAndVocora = in.bEnableScrivoAndVocora;
    dialog.m_bEnableAddVoices = in.bEnableAddVoices;
    dialog.m_bShowVocora = in.bShowVocora;
    dialog.m_bProPackage = in.bProPackage;
}

TEST_P(ProductDialogStates, ShowTheButtonsAndBannerTheInputsAskFor) {
    const ProductCase& c = GetParam();
    CInstallDlg1 dialog(nullptr);
    Fill(dialog, c.in);
    // The label is the caller's to supply: the string loaded here must appear on the button, which
    // is checked further down as the French text.
    dialog.m_strAddVoicesLabel.Load(61306);
    ClearTrace();
    INT_PTR result = 0;
    // Command 2 is IDCANCEL. DoModal blocks until the dialog closes, so the press has to come from
    // the action list given to Drive.
    const auto shots = dialogs::Drive(kCaption, [&] { result = dialog.DoModal(); },
                                      {{[](HWND d) { dialogs::Press(d, 2); }}});
    ASSERT_EQ(shots.size(), 1u);
    const Snapshot& s = shots[0];
    EXPECT_EQ(result, IDCANCEL);

    EXPECT_EQ(harness::Utf8(s.view.caption), kCaption);
    EXPECT_EQ(s.banner, c.banner);
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_SCRIVO), (Shown{true, true}));
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_SCRIVO_AND_VOCORA), c.both);
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_VOCORA), c.vocora);
    EXPECT_EQ(StateOf(s, IDC_CHOOSE_ADD_VOICES), c.addVoices);
    EXPECT_EQ(StateOf(s, IDCANCEL), (Shown{true, true}));
    // The template has no OK button, although a choice makes DoModal return IDOK.
    EXPECT_EQ(s.view.Control(IDOK), nullptr);

    // The texts are raw window texts: a single ampersand marks the access key, and a doubled one
    // is drawn as one ampersand.
    EXPECT_EQ(harness::Utf8(s.view.Control(IDC_CHOOSE_SCRIVO)->text), "&Scrivo");
    EXPECT_EQ(harness::Utf8(s.view.Control(IDC_CHOOSE_SCRIVO_AND_VOCORA)->text),
              "Scr&ivo && Vocora");
    EXPECT_EQ(harness::Utf8(s.view.Control(IDC_CHOOSE_VOCORA)->text), "&Vocora");
    EXPECT_EQ(harness::Utf8(s.view.Control(IDC_CHOOSE_ADD_VOICES)->text),
              "Ajouter de nouvelles voix");
    // No failure of the banner was traced.
    for (const std::string& line : TracedTexts())
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
}

// The banner follows the offers: either add-on flag brings the Vocora banner, and the Pro flag
// switches to the Pro version of whichever applies. Showing and enabling are independent, so
// OfferedButHidden, with {1, 1, 1, 0, 0}, expects buttons that are enabled but invisible and still
// the Vocora banner. Add voices stays visible, and its own flag enables it.
INSTANTIATE_TEST_SUITE_P(Inputs, ProductDialogStates,
                         testing::Values(ProductCase{"NoAddOn",
                                                     {0, 0, 0, 0, 0},
                                                     IDB_SPLASH_SCRIVO,
                                                     {false, false},
                                                     {false, false},
                                                     {true, false}},
                                         ProductCase{"AddOnShownNotOffered",
                                                     {0, 0, 1, 1, 0},
                                                     IDB_SPLASH_SCRIVO,
                                                     {true, false},
                                                     {true, false},
                                                     {true, true}},
                                         ProductCase{"AddOnWithoutMainProduct",
                                                     {0, 1, 0, 1, 0},
                                                     IDB_SPLASH_VOCORA,
                                                     {true, true},
                                                     {true, false},
                                                     {true, false}},
                                         ProductCase{"AddOnAloneOffered",
                                                     {1, 0, 1, 1, 0},
                                                     IDB_SPLASH_VOCORA,
                                                     {true, false},
                                                     {true, true},
                                                     {true, true}},
                                         ProductCase{"EverythingPro",
                                                     {1, 1, 1, 1, 1},
                                                     IDB_SPLASH_VOCORA_PRO,
                                                     {true, true},
                                                     {true, true},
                                                     {true, true}},
                                         ProductCase{"ProWithoutAddOn",
                                                     {0, 0, 1, 1, 1},
                                                     IDB_SPLASH_PRO,
                                                     {true, false},
                                                     {true, false},
                                                     {true, true}},
                                         ProductCase{"OfferedButHidden",
                                                     {1, 1, 1, 0, 0},
                                                     IDB_SPLASH_VOCORA,
                                                     {false, true},
                                                     {false, true},
                                                     {true, true}}),
                         [](const testing::TestParamInfo<ProductCase>& info) {
                             // Used as part of the test's name, so each case needs its own name
                             // without spaces or punctuation.
                             return info.param.name;
                         });

// The layout in pixels: the client area is the banner plus equal margins, Cancel ends under the
// banner's right edge, and the choice buttons are centred at their template heights.
class ProductDialogLayout : public testing::TestWithParam<ProductInputs> {};

TEST_P(ProductDialogLayout, FitsTheBanner) {
    CInstallDlg1 dialog(nullptr);
    Fill(dialog, GetParam());
    ClearTrace();
    const auto shots = dialogs::Drive(kCaption, [&] { dialog.DoModal(); },
                                      {{[](HWND d) { dialogs::Press(d, 2); }}});
    ASSERT_EQ(shots.size(), 1u);
    const Snapshot& s = shots[0];
    const RECT banner = s.rects.at(IDC_INSTALLBITMAP);
    const int bannerWidth = banner.right - banner.left;
    // Mirrors the banner rule: either add-on offer brings the 333 pixel banner, otherwise it is
    // 400. The Pro flag is left out because the Pro banners have the same widths, as the inputs
    // {0, 0, 1, 1, 1} and {0, 1, 0, 1, 1} check.
    const bool narrow = GetParam().bEnableScrivoAndVocora || GetParam().bEnableVocoraOnly;
    EXPECT_EQ(bannerWidth, narrow ? 333 : 400);
    // X and Y convert template coordinates to pixels, so expectations hold for whatever size the
    // dialog font gives. The banner's own width is in pixels and is not converted.
    EXPECT_EQ(banner.left, s.X(7));
    EXPECT_EQ(s.ClientWidth(), bannerWidth + 2 * banner.left);

    const RECT cancel = s.rects.at(IDCANCEL);
    EXPECT_EQ(cancel.right, banner.right);
    EXPECT_EQ(cancel.top, s.Y(232));
    EXPECT_EQ(cancel.right - cancel.left, s.X(50));
    // How far Cancel was moved from its template position, which is the number the dialog traces
    // as its button offset.
    const int offset = cancel.left - s.X(236);

    // The choice buttons sit 24 template units apart, from 134 to 206, with Cancel below them at
    // 232. Fitting the dialog to the banner changes horizontal positions and leaves these heights
    // alone.
    const int tops[] = {s.Y(134), s.Y(158), s.Y(182), s.Y(206)};
    const int ids[] = {IDC_CHOOSE_SCRIVO, IDC_CHOOSE_SCRIVO_AND_VOCORA, IDC_CHOOSE_VOCORA,
                       IDC_CHOOSE_ADD_VOICES};
    for (int i = 0; i < 4; ++i) {
        const RECT r = s.rects.at(ids[i]);
        // Uses integer division, so an odd remainder is dropped. The dialog has to round the same
        // way, because the comparison allows no tolerance.
        EXPECT_EQ(r.left, (s.ClientWidth() - (r.right - r.left)) / 2) << ids[i];
        EXPECT_EQ(r.top, tops[i]) << ids[i];
        EXPECT_EQ(r.right - r.left, s.X(119)) << ids[i];
    }

    // Keeps the lines that begin with one of the three prefixes, so other trace output does not
    // matter. The prefixes must match the traced text letter for letter.
    std::vector<std::string> layoutLines;
    for (const std::string& line : TracedTexts()) {
        if (line.find("Bitmap") == 0 || line.find("Non client") == 0 || line.find("Buttom") == 0)
            layoutLines.push_back(line);
    }
    // Comparing the whole vector fixes the order of the lines as well as their values, and a line
    // traced twice would fail.
    EXPECT_EQ(layoutLines,
              (std::vector<std::string>{
                  "Bitmap xoffset: " + std::to_string(banner.left) +
                      " width: " + std::to_string(bannerWidth) + "\n",
                  "Non client area width: " + std::to_string(s.NonClientWidth()) + "\n",
                  "Buttom offset: " + std::to_string(offset) + "\n"}));
}

// Covers the main and add-on banners, each with and without Pro. The add-on's buttons are shown in
// all four sets.
INSTANTIATE_TEST_SUITE_P(Banners, ProductDialogLayout,
                         testing::Values(ProductInputs{0, 0, 1, 1, 0}, ProductInputs{1, 1, 1, 1, 0},
                                         ProductInputs{0, 0, 1, 1, 1},
                                         ProductInputs{0, 1, 0, 1, 1}));

// The parameterised tests above run under the name Banners/ProductDialogLayout, so a filter on the
// plain suite name selects this test alone.
TEST(ProductDialogLayout, IsNarrowerWithTheAddOnBanner) {
    int widths[2] = {};
    for (int offered = 0; offered < 2; ++offered) {
        CInstallDlg1 dialog(nullptr);
        // The loop counter serves as both flags and index: 0 offers no add-on and gives the wide
        // banner, 1 offers both add-on choices and gives the narrow one.
        Fill(dialog, {offered, offered, 1, 1, 0});
        const auto shots = dialogs::Drive(kCaption, [&] { dialog.DoModal(); },
                                          {{[](HWND d) { dialogs::Press(d, 2); }}});
        ASSERT_EQ(shots.size(), 1u);
        widths[offered] = shots[0].window.right - shots[0].window.left;
        // Centred on the screen with its final size.
        const RECT& w = shots[0].window;
        // Halving the sums can drop half a pixel on either side, hence the tolerance of 1. Just
        // the horizontal centre on the primary screen is checked.
        EXPECT_LE(std::abs((w.left + w.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 1);
    }
    // Frame and margins are equal in both windows and cancel out, so the windows differ by exactly
    // 400 - 333 = 67 pixels.
    EXPECT_EQ(widths[0] - widths[1], 400 - 333);
}

// What each way out of the dialog answers.
struct ExitCase {
    // The action closes the dialog by one route. The other fields are DoModal's result and the two
    // answers the caller reads from the dialog afterwards.
    const char* name;
    dialogs::Action act;
    INT_PTR result;
    BOOL bInstallScrivo;
    BOOL bInstallVocora;
};

class ProductDialogExits : public testing::TestWithParam<ExitCase> {};

TEST_P(ProductDialogExits, AnswerTheChoice) {
    const ExitCase& c = GetParam();
    CInstallDlg1 dialog(nullptr);
    // Everything is offered and shown, so each button can be pressed and can take the focus.
    Fill(dialog, {1, 1, 1, 1, 0});
    dialog.m_strAddVoicesLabel = "Add New Voices";
    INT_PTR result = 0;
    const auto shots = dialogs::Drive(kCaption, [&] { result = dialog.DoModal(); }, {{c.act}});
    ASSERT_EQ(shots.size(), 1u);
    // The result has to be checked along with the flags: add voices and Cancel both leave the two
    // flags at 0, and IDOK against IDCANCEL is what tells them apart.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.m_bInstallScrivo, c.bInstallScrivo);
    EXPECT_EQ(dialog.m_bInstallVocora, c.bInstallVocora);
}

// Each choice is reached in three ways: a press of the button, Enter with the focus on it, and an
// IDOK command while it has the focus. All three must give the same answer. For Vocora, that is
// IDOK with 0 and 1 each time.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ProductDialogExits,
    testing::Values(
        ExitCase{"Scrivo", [](HWND d) { dialogs::Press(d, IDC_CHOOSE_SCRIVO); }, IDOK, 1, 0},
        ExitCase{"Both", [](HWND d) { dialogs::Press(d, IDC_CHOOSE_SCRIVO_AND_VOCORA); }, IDOK, 1,
                 1},
        ExitCase{"Vocora", [](HWND d) { dialogs::Press(d, IDC_CHOOSE_VOCORA); }, IDOK, 0, 1},
        ExitCase{"AddVoices", [](HWND d) { dialogs::Press(d, IDC_CHOOSE_ADD_VOICES); }, IDOK, 0, 0},
        ExitCase{"Cancel", [](HWND d) { dialogs::Press(d, IDCANCEL); }, IDCANCEL, 0, 0},
        ExitCase{"Escape", dialogs::PressEscape, IDCANCEL, 0, 0},
        ExitCase{"CloseBox", dialogs::CloseFromTitleBar, IDCANCEL, 0, 0},
        // Enter does what the focused button does: the first focus is Cancel's.
        ExitCase{"EnterAtFirst", [](HWND d) { dialogs::PressEnter(d); }, IDCANCEL, 0, 0},
        ExitCase{"EnterOnScrivo", [](HWND d) { dialogs::PressEnter(d, IDC_CHOOSE_SCRIVO); }, IDOK,
                 1, 0},
        ExitCase{"EnterOnBoth",
                 [](HWND d) { dialogs::PressEnter(d, IDC_CHOOSE_SCRIVO_AND_VOCORA); }, IDOK, 1, 1},
        ExitCase{"EnterOnVocora", [](HWND d) { dialogs::PressEnter(d, IDC_CHOOSE_VOCORA); }, IDOK,
                 0, 1},
        ExitCase{"EnterOnAddVoices", [](HWND d) { dialogs::PressEnter(d, IDC_CHOOSE_ADD_VOICES); },
                 IDOK, 0, 0},
        ExitCase{"EnterOnCancel", [](HWND d) { dialogs::PressEnter(d, IDCANCEL); }, IDCANCEL, 0, 0},
        // The dialog manager's IDOK for Enter, whichever button has the focus.
        ExitCase{"OkCommandOnScrivo",
                 [](HWND d) { dialogs::CommandOkWithFocusOn(d, IDC_CHOOSE_SCRIVO); }, IDOK, 1, 0},
        ExitCase{"OkCommandOnBoth",
                 [](HWND d) { dialogs::CommandOkWithFocusOn(d, IDC_CHOOSE_SCRIVO_AND_VOCORA); },
                 IDOK, 1, 1},
        ExitCase{"OkCommandOnVocora",
                 [](HWND d) { dialogs::CommandOkWithFocusOn(d, IDC_CHOOSE_VOCORA); }, IDOK, 0, 1},
        ExitCase{"OkCommandOnAddVoices",
                 [](HWND d) { dialogs::CommandOkWithFocusOn(d, IDC_CHOOSE_ADD_VOICES); }, IDOK, 0,
                 0}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// The Cancel button shows the red cross instead of its text.
TEST(ProductDialog, CancelShowsItsIcon) {
    CInstallDlg1 dialog(nullptr);
    HICON shown = nullptr;
    // Style and icon are copied out by the action, since the button is gone once DoModal returns.
    LONG style = 0;
    dialogs::Drive(kCaption, [&] { dialog.DoModal(); }, {{[&](HWND d) {
                       HWND cancel = GetDlgItem(d, IDCANCEL);
                       shown = reinterpret_cast<HICON>(
                           SendMessageA(cancel, BM_GETIMAGE, IMAGE_ICON, 0));
                       style = GetWindowLongA(cancel, GWL_STYLE);
                       // The press comes last in the action because it closes the dialog whose
                       // button has just been read.
                       dialogs::Press(d, IDCANCEL);
                   }}});
    EXPECT_NE(shown, nullptr);
    // BS_ICON is what makes a button draw its icon in place of its text, so a stored icon alone
    // would not be enough.
    EXPECT_TRUE(style & BS_ICON);
}

// A banner that cannot be loaded costs a trace line; the one shown before stays.
TEST(ProductDialog, AMissingBannerIsTracedAndTheShownOneKept) {
    CInstallDlg1 dialog(nullptr);
    // Created modeless, so the test can call SetMainBitmap itself while the window is up. No
    // inputs are filled in, and the constructed ones lead to the Scrivo banner.
    ASSERT_TRUE(dialog.Create(nullptr));
    const int before = dialogs::Take(dialog.m_hWnd).banner;
    EXPECT_EQ(before, IDB_SPLASH_SCRIVO);
    // Creating the dialog may trace lines of its own. Clearing them here lets the comparison below
    // demand exactly one line.
    ClearTrace();
    // 9999 has to stay unused as a bitmap id in the resources, or the load would succeed and the
    // test would lose its purpose.
    EXPECT_FALSE(dialog.SetMainBitmap(9999));
    EXPECT_EQ(
        TracedTexts(),
        (std::vector<std::string>{
            "Setup CInstallDlg1::SetMainBitmap()-> LoadBitmap() failed for resource id:9999\n"}));
    EXPECT_EQ(dialogs::Take(dialog.m_hWnd).banner, before);
    // A failed load must not block later ones: the next valid id still replaces the banner.
    EXPECT_TRUE(dialog.SetMainBitmap(IDB_SPLASH_PRO));
    EXPECT_EQ(dialogs::Take(dialog.m_hWnd).banner, IDB_SPLASH_PRO);
    // A modeless dialog is not closed by a DoModal call, so the window is destroyed here before
    // its object goes out of scope.
    dialog.DestroyWindow();
}

} // namespace
