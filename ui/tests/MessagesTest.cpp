// The messages as the user reads them: every message of the string table, in every language,
// shown in a message box and read back from the screen as UTF-16; and the launcher's box title.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>
#include <thread>

#include "framework/App.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/support/ThisMachine.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"

namespace {

// One expected text. The number is the English one even for the other languages; the test maps it
// to the entry of the given language before showing it.
struct MessageCase {
    unsigned englishId;
    int language;
    const char* text; // UTF-8, as the user reads it
};

// Google Test finds this overload by argument type and uses it to describe the parameter. Without
// it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.englishId << " in language " << c.language;
}

// The application's message box, as the launcher shows its messages.
class BoxApp : public CWinApp {
  public:
    // TextShownFor calls DoMessageBox straight after construction, so the application name has to
    // be loaded here; the box is then expected to carry it as its caption.
    BoxApp() { m_strAppName.Load(AFX_IDS_APP_TITLE); }
    BOOL InitInstance() override { return FALSE; }
};

// Shows text `id` in the application's box and answers what the box displayed.
std::wstring TextShownFor(unsigned id) {
    // The message box blocks the thread that opens it until a button is pressed. A second thread
    // is therefore started first: it waits for the box, reads it and presses OK, which lets
    // DoMessageBox return. Both strings live in this function and are filled by that thread
    // through references.
    std::wstring shown;
    std::wstring caption;
    std::thread reader([&] {
        // The process id narrows the search to boxes of this test process, so a window of the same
        // caption in another process is not picked up.
        HWND box = harness::WaitForDialog("Scrivo Setup", GetCurrentProcessId());
        // Leaves both strings empty when no box was found, so the caption comparison at the end
        // reports the failure.
        if (!box)
            return;
        // The box has to be read before OK is pressed, because the press closes it and its
        // controls go with it.
        const harness::DialogView view = harness::ReadDialog(box);
        shown = view.Text();
        caption = view.caption;
        harness::PressButton(box, IDOK);
    });
    BoxApp app;
    app.DoMessageBox(id, MB_OK);
    // Joining comes before any use of the strings: only then has the reader finished writing them.
    // A std::thread destroyed while still joinable would also end the whole process.
    reader.join();
    // Checked for each message shown, so the caption is covered in every language without a test
    // of its own.
    EXPECT_EQ(harness::Utf8(caption), "Scrivo Setup");
    return shown;
}

class MessageTexts : public testing::TestWithParam<MessageCase> {};

// Takes one message the whole way: English number, number in the run's language, string table
// entry, box on the screen, text read back. A wrong offset and a damaged accent both end in a
// different text. Spanish 61216, for instance, must show entry 61216 + 61 = 61277.
TEST_P(MessageTexts, ReachTheScreenIntact) {
    const MessageCase& c = GetParam();
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = c.language;
    // 61313 is one entry that holds the text in four languages, so it is shown under its own
    // number whatever the language is.
    const unsigned id =
        c.englishId == 61313 ? 61313 : LocalizeId(state.m_decided.m_nLanguage, c.englishId);
    // The screen gives UTF-16 and the table of cases holds UTF-8, so the shown text is converted
    // before the comparison. The entry number is added to the failure because it differs from the
    // English number in the case.
    EXPECT_EQ(harness::Utf8(TextShownFor(id)), c.text) << "entry " << id;
}

// Short names that keep the table of cases readable; they are the same values that LocalizeId
// receives.
constexpr int EN = LANGUAGE_ENGLISH, FR = LANGUAGE_FRENCH, DE = LANGUAGE_GERMAN,
              ES = LANGUAGE_SPANISH;

// The entries of 61222 hold this English sentence in all four languages, so one constant serves
// the four cases. Each of them still loads a different entry: 61222, 61243, 61263 and 61283.
const char kMainProductRequired[] =
    "You must install Scrivo 3.0 or higher before installing Vocora.";
// Shared by the four entries 61309 to 61312, which all carry the English wording.
const char kVoicesWillInstall[] = "The additional voices will now be installed.";
// Shared by the four entries 61314 to 61317, again in English for each language.
const char kExitMainProduct[] = "Please exit Scrivo and press OK.";

// The texts are compared exactly, with their double spaces, punctuation and line breaks. The %s of
// 61216 stays in the expected text because the box is given only the number and nothing is filled
// in. The accented letters are written as universal character names in narrow literals, so the
// comparison needs UTF-8 as the execution character set.
INSTANTIATE_TEST_SUITE_P(
    AllLanguages, MessageTexts,
    testing::Values(
        MessageCase{61209, EN,
                    "All of the selected components are already installed.  If you need to "
                    "repair or remove one of these components, you can do so from the "
                    "Add/Remove Programs section of the Contol Panel."},
        MessageCase{61209, FR,
                    "Tous les composants choisis sont d\u00e9j\u00e0 install\u00e9s.  Si vous "
                    "devez r\u00e9parer ou supprimer un de ces composants, vous pouvez le faire "
                    "\u00e0 partir de la section Ajout/Suppression de programmes de votre "
                    "Panneau de configuration."},
        MessageCase{61209, DE,
                    "Alle ausgew\u00e4hlten Komponenten sind bereits installiert. Zum Entfernen "
                    "oder Reparieren ausgew\u00e4hlter Komponenten benutzen Sie bitte die "
                    "entsprechende Option in der Systemsteuerung."},
        MessageCase{61209, ES,
                    "Todos los componentes seleccionados ya est\u00e1n instalados.  Si necesita "
                    "reparar o eliminar uno de estos componentes, puede hacerlo desde la "
                    "secci\u00f3n de A\u00f1adir/Quitar Programas del Panel de Control."},
        MessageCase{61216, EN,
                    "There was a problem installing %s.  If another version of this product is "
                    "already installed, please uninstall it from the Control Panel's "
                    "Add/Remove Programs section and re-run this installation."},
        MessageCase{61216, FR,
                    "Un probl\u00e8me est survenu lors de l'installation de %s.  Si une autre "
                    "version de ce produit est actuellement install\u00e9e, veuillez la "
                    "d\u00e9sinstaller \u00e0 partir de la section Ajout/Suppression de "
                    "programme de votre Panneau de configuration et red\u00e9marrez "
                    "l'installation."},
        MessageCase{61216, DE,
                    "Es gab ein Problem bei der Installation von %s. Falls bereits eine andere "
                    "Version dieses Produkts auf diesem PC installiert ist, deinstallieren Sie "
                    "sie bitte zun\u00e4chst \u00fcber die Systemsteuerung."},
        MessageCase{61216, ES,
                    "Hubo un problema al instalar %s.  Si otra versi\u00f3n de este producto ya "
                    "est\u00e1 instalada, debe desinstalarla desde la secci\u00f3n de "
                    "A\u00f1adir/Quitar Programas del Panel de Control y volver a ejecutar esta "
                    "instalaci\u00f3n."},
        MessageCase{61217, EN, "The selected components have installed successfully."},
        MessageCase{61217, FR,
                    "Les composants choisis ont \u00e9t\u00e9 install\u00e9s correctement."},
        MessageCase{61217, DE, "Die ausgew\u00e4hlten Komponenten wurden erfolgreich installiert."},
        MessageCase{61217, ES, "Los componentes seleccionados se han instalado correctamente."},
        MessageCase{61218, EN, "Scrivo will now be upgraded."},
        MessageCase{61218, FR, "Scrivo sera maintenant mis \u00e0 jour."},
        MessageCase{61218, DE, "Scrivo ist nun aktualisiert."},
        MessageCase{61218, ES, "Scrivo se actualizar\u00e1 ahora."},
        MessageCase{61219, EN, "Tavlo Installation"}, MessageCase{61222, EN, kMainProductRequired},
        MessageCase{61222, FR, kMainProductRequired}, MessageCase{61222, DE, kMainProductRequired},
        MessageCase{61222, ES, kMainProductRequired},
        MessageCase{61289, EN, "The version of Vocora must match the version of Scrivo."},
        MessageCase{61289, FR,
                    "La version de Vocora doit correspondre \u00e0 la version de Scrivo"},
        MessageCase{61289, DE, "Diese Version von Vocora muss mit Version Scrivo."},
        MessageCase{61289, ES,
                    "La versi\u00f3n de Vocora debe coincidir con la versi\u00f3n de Scrivo."},
        MessageCase{61293, EN,
                    "This installation package does not include the correct language of "
                    "Vocora.  (Vocora's language must match Scrivo's language.)"},
        MessageCase{61293, FR,
                    "Ce package d'installation n'inclut pas la m\u00eame langue que le logiciel "
                    "Vocora. \u00ab La langue de Vocora doit \u00eatre la m\u00eame que la "
                    "langue de Scrivo. \u00bb"},
        MessageCase{61293, DE,
                    "Dieses Installationspaket enth\u00e4lt nicht die richtige Sprache von "
                    "Vocora. (Vocora Sprache muss Scrivo Sprache \u00fcbereinstimmen.)"},
        MessageCase{61293, ES,
                    "Este paquete de instalaci\u00f3n no incluye el idioma correcto de Vocora. "
                    "(Vocora es el idioma que coincida con el idioma de Scrivo.)"},
        MessageCase{61297, EN,
                    "Please update Scrivo using \"Software Update...\" or from up to date "
                    "version of DVD because this demonstration version will result in "
                    "incompatible voices."},
        MessageCase{61297, FR,
                    "S'il vous pla\u00eet mettre \u00e0 jour en utilisant Scrivo \u00ab "
                    "Rechercher les mises \u00e0 jour... \u00bb ou \u00e0 partir de la version "
                    "actualis\u00e9e du DVD parce que cette version de d\u00e9monstration "
                    "entra\u00eenera voix incompatibles."},
        MessageCase{61297, DE,
                    "Bitte aktualisieren Sie Scrivo mit \"Nach Updates suchen...\" oder aus der "
                    "aktuellsten Version der DVD, weil dieser Demo-Version wird in unvereinbar "
                    "Stimmen f\u00fchren."},
        MessageCase{61297, ES,
                    "Por favor, actualice Scrivo con \"Buscar actualizaciones...\" o de la "
                    "versi\u00f3n actualizada del DVD ya que esta versi\u00f3n de "
                    "demostraci\u00f3n se traducir\u00e1 en voz incompatibles."},
        MessageCase{61301, EN, "Please wait..."}, MessageCase{61301, FR, "Veuillez patienter..."},
        MessageCase{61301, DE, "Bitte warten..."}, MessageCase{61301, ES, "Espere por favor..."},
        MessageCase{61305, EN, "Add New Voices"},
        MessageCase{61305, FR, "Ajouter de nouvelles voix"}, MessageCase{61305, DE, "Neue Stimmen"},
        MessageCase{61305, ES, "Agregar nuevas voces"}, MessageCase{61309, EN, kVoicesWillInstall},
        MessageCase{61309, FR, kVoicesWillInstall}, MessageCase{61309, DE, kVoicesWillInstall},
        MessageCase{61309, ES, kVoicesWillInstall},
        MessageCase{61313, EN,
                    "Scrivo must be installed before adding new voices.\nScrivo doit \u00eatre "
                    "install\u00e9 avant d'ajouter de nouvelles voix.\nScrivo muss vor dem "
                    "Hinzuf\u00fcgen neuer Stimmen installiert werden.\nScrivo debe instalarse "
                    "antes de agregar nuevas voces."},
        MessageCase{61314, EN, kExitMainProduct}, MessageCase{61314, FR, kExitMainProduct},
        MessageCase{61314, DE, kExitMainProduct}, MessageCase{61314, ES, kExitMainProduct}));

// Norwegian runs read the English texts.
TEST(MessageTexts, NorwegianRunsShowTheEnglishText) {
    // Follows one message to the screen for a language without texts of its own: 61217 must come
    // back from LocalizeId unchanged, and the box then shows the English entry.
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = LANGUAGE_NORWEGIAN;
    EXPECT_EQ(harness::Utf8(TextShownFor(LocalizeId(state.m_decided.m_nLanguage, 61217))),
              "The selected components have installed successfully.");
}

// A product kind and the title expected for it. There is no language field, because the title must
// be the same in every language.
struct TitleCase {
    int productKind;
    const char* title;
};

class MessageTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(MessageTitle, DependsOnTheProductKindOnlyNotOnTheLanguage) {
    // Works on a copy, so the shipped distribution keeps its own product kind for the other tests.
    Distribution distribution = kNormalDistribution;
    distribution.nProductKind = GetParam().productKind;
    CSetupState state(distribution);
    // Starts at LANGUAGE_NONE, so a run that has not yet decided its language is covered as well.
    for (int language = LANGUAGE_NONE; language <= LANGUAGE_NORWEGIAN; ++language) {
        state.m_decided.m_nLanguage = language;
        // A new string with a wrong value in each pass: a call that returned TRUE without writing
        // the title would leave "stale" behind and fail the comparison.
        CString title = "stale";
        EXPECT_TRUE(LoadMessageTitle(state.m_medium, ThisMachine().messages, title));
        EXPECT_STREQ(title, GetParam().title) << "language " << language;
    }
}

// Kind 0 is the only one with the Tavlo title; 1 and 2 share the Scrivo title, which is also the
// caption the message boxes carry.
INSTANTIATE_TEST_SUITE_P(ProductKinds, MessageTitle,
                         testing::Values(TitleCase{0, "Tavlo Installation"},
                                         TitleCase{1, "Scrivo Setup"},
                                         TitleCase{2, "Scrivo Setup"}));

// Ties the titles to the distributions themselves instead of to a product kind set by the test.
// The instantiated cases run under the prefix ProductKinds, so they stay apart from this plain
// test of the same suite name.
TEST(MessageTitle, OfTheShippedDistributions) {
    // One string serves both calls, so the second also shows that an earlier title is replaced and
    // not kept or extended.
    CString title;
    EXPECT_TRUE(
        LoadMessageTitle(MediumContents(kTavloDistribution), ThisMachine().messages, title));
    EXPECT_STREQ(title, "Tavlo Installation");
    EXPECT_TRUE(
        LoadMessageTitle(MediumContents(kNormalDistribution), ThisMachine().messages, title));
    EXPECT_STREQ(title, "Scrivo Setup");
}

// The box of /? lists every switch, one line each, under the line that says how they are written.
TEST(SwitchesHelp, ListsEverySwitchOnALineOfItsOwn) {
    CString loaded;
    ASSERT_TRUE(loaded.Load(IDS_SWITCHES_HELP));
    const std::string text = loaded.c_str();
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Switches (each may start with / or -):");
    const std::vector<std::string> switches = {
        "/quiet",      "/passive",  "/norestart", "/products ", "/voices ", "/waitforscrivo ",
        "/targetdir ", "/timeout ", "/log ",      "/cleanall",  "/clean3",  "/uninstall ",
        "/repair",     "/plan",     "/check",     "/? or /help"};
    ASSERT_EQ(lines.size(), switches.size() + 1) << text;
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ(lines[i + 1].rfind(switches[i], 0), 0u) << lines[i + 1];
    for (const char* alias : {"/q,", "/qn,", "/s,", "/silent,", "/verysilent)"})
        EXPECT_NE(lines[1].find(alias), std::string::npos) << alias;
}

} // namespace
