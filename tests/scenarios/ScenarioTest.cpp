// Whole runs of the launcher, one row of the table a machine state, a medium, a command line
// and the user's answers, and what must follow: the boxes in order with their texts and
// buttons, the command lines started, the trace lines that matter, and the products, registry
// keys and files left behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Catalog.h"
#include "common/TraceProtocol.h"
#include "detection/WindowsInstaller.h"
#include "framework/Wnd.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Planted.h"
#include "tests/harness/PlanCheck.h"
#include "tests/harness/Session.h"

using namespace harness;

namespace {

// The target folder of every row that borrows the main product's folder, as the command line
// carries it.
const char kBorrowedTarget[] =
    " /s /V\"INSTALLDIR=\\\"C:\\\\Program Files\\\\Scrivo\\\" ALLUSERS=1 /qb\"";
const char kMarkerKey[] = "SOFTWARE\\Scrivo\\UpgradeInstall";
const char kTokenEnumKey[] =
    "SOFTWARE\\Microsoft\\Speech\\Voices\\TokenEnums\\Acapela Multimedia Scrivo 3";
const char kTitle[] = "Scrivo Setup";

struct Box {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};

const std::vector<std::string> kOk = {"OK"};
const std::vector<std::string> kOkCancel = {"OK", "Cancel"};
const Box kAboutBox = {"About setup", "setup Version 1.0", {"OK"}};

Box Message(const std::string& text, const std::vector<std::string>& buttons = kOk) {
    return Box{kTitle, text, buttons};
}

struct Product {
    int row;
    const char* version;
    bool refusesRemoval = false; // installed: its package refuses its removal
};

// What a test leaves the machine with before the run.
struct Machine {
    std::vector<Product> installed = {};
    const char* scrivoMarker = nullptr;     // text of SCLang.txt in the main product's folder
    bool toolbarOpen = false;               // a window of class "ScrivoToolbar"
    std::vector<const char*> keys = {};     // HKEY_LOCAL_MACHINE keys created
    std::vector<const char*> userKeys = {}; // HKEY_CURRENT_USER keys created
};

struct Scenario {
    const char* name = nullptr;
    const char* distribution = nullptr;
    Machine machine = {};
    std::function<void(Medium&)> medium = {};     // changes to the medium before it is built
    std::function<void(Medium&)> afterBuild = {}; // changes to the medium once it is laid out
    const char* arguments = "";
    std::vector<int> answers = {}; // one button per dialog or box that asks; Cancel afterwards
    // The round of message 61314 in which the user closes the toolbar window before pressing OK
    // (the confirmation is answer 0, the rounds come after it).
    int toolbarRounds = 0;

    std::vector<Box> boxes = {}; // the dialogs and message boxes, wait windows apart
    // The text of the wait window shown while one package finishes and the next starts.
    const char* waitText = nullptr;
    std::vector<std::pair<int, std::string>> started = {}; // row, what follows its quoted path
    // The completion signals the run takes; -1: one per setup started.
    int signals = -1;
    std::vector<Product> after = {};               // version "" means not installed
    std::vector<std::string> traces = {};          // lines that must have been traced
    std::function<void(const Medium&)> check = {}; // anything else left behind
    // What the user does, before pressing the button, at answer `index`.
    std::function<void(size_t index, const Medium&)> onAnswer = {};
    // Runs beside the launcher, from its start until it ends.
    std::function<void(const Medium&)> whileRunning = {};
    // The language variant of the main product and the add-on whose setups the run starts.
    int language = LANGUAGE_FRENCH;
};

// Folder each installed row is put in: the main product's own, everything else below it.
std::string FolderOf(int row) {
    if (row == COMPONENT_SCRIVO)
        return kScrivoFolder;
    return std::string("C:\\Program Files\\Row") + std::to_string(row);
}

// The /V argument that hands `folder` to a setup as its target, every backslash doubled.
std::string TargetOf(const std::string& folder) {
    std::string doubled;
    for (char c : folder)
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return " /s /V\"INSTALLDIR=\\\"" + doubled + "\\\" ALLUSERS=1 /qb\"";
}

// Stands in the table for the target folder of a row that borrows the main product's folder
// from a main product that this run has just installed wherever its setup chose.
const char kScrivoTarget[] = "{the new main product's folder}";

const char* ProductCode(int row);

std::string InstalledFolder(int row) {
    const CatalogEntry& c = kCatalog[row];
    int major = 0, minor = 0, build = 0;
    char folder[261] = "";
    // A product that is not installed leaves the folder empty, which is what the caller compares.
    (void)FindExistingInstallations(c.pszProductCode, major, minor, build, c.pszComponentCode,
                                    c.nParentLevels, folder, 260);
    return folder;
}

// The file whose presence holds a row's setup on the medium after it has logged its command
// line, and the one that lists the files it creates.
std::string SetupSibling(const Medium& medium, int row, const char* extension) {
    const std::string setup = medium.SetupPath(row, LANGUAGE_FRENCH);
    return setup.substr(0, setup.rfind('.')) + extension;
}

std::string DesktopShortcut(int folderId) {
    char folder[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, folderId | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "\\Scrivo 2 Fr.lnk";
}

bool FileThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Posts a message to the running launcher and gives its modal loop time to dispatch it.
void PostToLauncher(UINT msg, WPARAM wParam = 0) {
    PostMessageA(FindWindowA("SCVSETUP", nullptr), msg, wParam, 0);
    Sleep(300);
}

// Waits until `done` answers true, for two minutes at most (a test waits that long only when
// what it checks is broken).
void WaitUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 120000)
        Sleep(50);
}

// Waits until a setup of the medium has logged an event ("start", "signal", "end").
void WaitForEvent(const Medium& medium, const char* event) {
    WaitUntil([&] {
        const std::vector<Medium::SetupEvent> timeline = medium.Timeline();
        return std::any_of(timeline.begin(), timeline.end(),
                           [&](const Medium::SetupEvent& e) { return e.event == event; });
    });
}

const char* ProductCode(int row) {
    return kCatalog[row].pszProductCode;
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Test names carry the scenario's name, not its bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class Scenarios : public testing::TestWithParam<Scenario> {};

TEST_P(Scenarios, Run) {
    const Scenario& s = GetParam();
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());

    for (const Product& p : s.machine.installed)
        ASSERT_TRUE(InstallRow(p.row, p.version, FolderOf(p.row), p.refusesRemoval))
            << "row " << p.row;
    if (s.machine.scrivoMarker)
        WriteFileText(std::string(kScrivoFolder) + "\\SCLang.txt", s.machine.scrivoMarker);
    for (const char* key : s.machine.keys)
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, key));
    for (const char* key : s.machine.userKeys)
        ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, key));

    Medium medium(s.distribution);
    if (s.medium)
        s.medium(medium);
    ASSERT_TRUE(medium.Build());
    if (s.afterBuild)
        s.afterBuild(medium);

    ToolbarWindow toolbar;
    if (!s.machine.toolbarOpen)
        toolbar.Close();
    // The user closes the toolbar while answering the last round of 61314 that the row asks for
    // (answer 0 is the confirmation, answers 1 to toolbarRounds the rounds).
    std::vector<Answer> answers;
    for (size_t i = 0; i < s.answers.size(); ++i) {
        Answer answer{s.answers[i], nullptr};
        answer.before = [&s, &toolbar, &medium, i] {
            if (s.toolbarRounds > 0 && i == static_cast<size_t>(s.toolbarRounds))
                toolbar.Close();
            if (s.onAnswer)
                s.onAnswer(i, medium);
        };
        answers.push_back(answer);
    }
    LauncherSession session(answers);
    std::thread beside;
    if (s.whileRunning)
        beside = std::thread([&s, &medium] { s.whileRunning(medium); });

    const long exitCode = session.Run("\"" + medium.LauncherPath() + "\" " + s.arguments);
    if (beside.joinable())
        beside.join();
    EXPECT_EQ(exitCode, 0) << session.Transcript();

    // The boxes in order, with their texts and buttons. The wait window stands for three
    // seconds between two packages; after the last package it is gone again at once, too soon
    // to be seen for certain.
    std::vector<SeenWindow> boxes;
    std::vector<std::string> waitTexts;
    // Windows without buttons that appear on the way are the wait window and the Installer's
    // own progress window while it removes a product.
    for (const SeenWindow& w : session.Seen()) {
        if (!w.buttons.empty())
            boxes.push_back(w);
        else if (w.caption == "Setup" && IsWaitWindow(w))
            waitTexts.push_back(w.text);
    }
    ASSERT_EQ(boxes.size(), s.boxes.size()) << session.Transcript();
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, s.boxes[i].caption) << "box " << i;
        EXPECT_EQ(boxes[i].text, s.boxes[i].text) << "box " << i;
        EXPECT_EQ(boxes[i].buttons, s.boxes[i].buttons) << "box " << i;
    }
    const size_t gaps = s.started.empty() ? 0 : s.started.size() - 1;
    EXPECT_GE(waitTexts.size(), gaps) << session.Transcript();
    for (const std::string& text : waitTexts)
        EXPECT_EQ(text, s.waitText ? s.waitText : "") << session.Transcript();
    // The wait window is drawn, not only created: painted within half a second of appearing,
    // and again when it is uncovered during the gap.
    // Every gap lasts long enough for both looks; after the last package the window may be gone
    // before either.
    size_t waitsLookedAt = 0;
    size_t waitsRepainted = 0;
    for (const SeenWindow& w : session.Seen()) {
        if (!w.buttons.empty() || w.caption != "Setup" || !IsWaitWindow(w) ||
            w.paintedWhenShown == SeenWindow::Paint::Unknown)
            continue;
        ++waitsLookedAt;
        EXPECT_EQ(w.paintedWhenShown, SeenWindow::Paint::Painted)
            << "wait window " << waitsLookedAt;
        EXPECT_NE(w.paintedWhenUncovered, SeenWindow::Paint::Pending)
            << "wait window " << waitsLookedAt;
        if (w.paintedWhenUncovered == SeenWindow::Paint::Painted)
            ++waitsRepainted;
    }
    EXPECT_GE(waitsLookedAt, gaps);
    EXPECT_GE(waitsRepainted, gaps);

    // The setups ran one after another: each started only after the one before had finished its
    // installation and signalled, and at least three seconds after that signal; the last box came
    // after the last signal.
    std::string running;
    DWORD endingSignal = 0;
    DWORD lastSignal = 0;
    for (const Medium::SetupEvent& e : medium.Timeline()) {
        if (e.event == "start") {
            if (!running.empty()) {
                EXPECT_NE(endingSignal, 0u) << e.setup << " started while " << running << " ran";
                if (endingSignal) {
                    EXPECT_GE(e.tick - endingSignal, 3000u) << e.setup;
                }
            }
            running = e.setup;
            endingSignal = 0;
        } else if (e.setup == running && e.event == "signal") {
            if (!endingSignal)
                endingSignal = e.tick;
            lastSignal = e.tick;
        }
    }
    if (lastSignal && !boxes.empty()) {
        EXPECT_GT(static_cast<LONG>(boxes.back().seenTick - lastSignal), 0) << session.Transcript();
    }

    // The setups started, in order, with their whole command lines.
    std::vector<std::string> expected;
    for (const auto& [row, rest] : s.started) {
        std::string line = "\"";
        line += medium.SetupPath(row, s.language);
        line += '"';
        line += rest == kScrivoTarget ? TargetOf(InstalledFolder(COMPONENT_SCRIVO)) : rest;
        expected.push_back(line);
    }
    EXPECT_EQ(medium.SetupLog(), expected);

    for (const Product& p : s.after)
        EXPECT_EQ(InstalledVersion(ProductCode(p.row)), p.version) << "row " << p.row;

    const TraceViewer::Log log = viewer.Read();
    const std::string trace = viewer.Output();
    for (const std::string& line : s.traces)
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    EXPECT_EQ(std::count(log.texts.begin(), log.texts.end(), "Signal message received\n"),
              s.signals >= 0 ? s.signals : static_cast<long>(s.started.size()));

    // What the run removed and started, in order and with the same command lines, is its plan,
    // written before the first of them: all of it, or as far as the run went.
    const PlanAgainstRun plan = ReadPlanAgainstRun(log.texts, InstalledFolder(COMPONENT_SCRIVO));
    std::string why;
    EXPECT_TRUE(RunDidItsPlan(plan, why)) << why;
    if (!s.started.empty()) {
        EXPECT_FALSE(plan.planLines.empty());
    }
    // The plan asked the rules and the search without a line of theirs: the search's finding is
    // traced once for each package the run goes to install.
    const auto startsWith = [&log](const char* start, const char* containing) {
        return std::count_if(log.texts.begin(), log.texts.end(), [&](const std::string& t) {
            return t.rfind(start, 0) == 0 && t.find(containing) != std::string::npos;
        });
    };
    EXPECT_EQ(startsWith("CMainFrame::FindNextPackageToInstall() package ", "Should be installed"),
              startsWith("InstallNextPackage> running install for package ", ""));
    if (s.check)
        s.check(medium);
}

std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

// The 61216 box of the French runs for the product `name`.
std::string FrenchProblem(const std::string& name) {
    return "Un probl\xc3\xa8me est survenu lors de l'installation de " + name +
           ".  Si une autre version de ce produit est actuellement install\xc3\xa9"
           "e, veuillez la d\xc3\xa9sinstaller \xc3\xa0 partir de la section Ajout/Suppression "
           "de programme de votre Panneau de configuration et red\xc3\xa9marrez l'installation.";
}

// A row's display name in UTF-8, as the box shows it.
std::string RowName(int row) {
    const char* name = kCatalog[row].pszName;
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), static_cast<int>(wide.size()));
    wide.pop_back();
    return Utf8(wide);
}

// A row's display name as the launcher traces it, in the ANSI code page.
std::string TracedName(int row) {
    return kCatalog[row].pszName;
}

// Texts of the add-voices run.
const char kVoicesWillInstall[] = "The additional voices will now be installed.";
const char kExitScrivo[] = "Please exit Scrivo and press OK.";
const char kFrenchSuccess[] = "Les composants choisis ont \xc3\xa9t\xc3\xa9 install\xc3\xa9s "
                              "correctement.";
const char kGermanSuccess[] = "Die ausgew\xc3\xa4hlten Komponenten wurden erfolgreich "
                              "installiert.";
const char kFrenchWait[] = "Veuillez patienter...";
const char kGermanWait[] = "Bitte warten...";
const char kNeedsMainProduct[] =
    "Scrivo must be installed before adding new voices.\n"
    "Scrivo doit \xc3\xaatre install\xc3\xa9 avant d'ajouter de nouvelles voix.\n"
    "Scrivo muss vor dem Hinzuf\xc3\xbcgen neuer Stimmen installiert werden.\n"
    "Scrivo debe instalarse antes de agregar nuevas voces.";

const std::vector<std::pair<int, std::string>> kThreePackages = {
    {COMPONENT_ACAPELA_CORE, kBorrowedTarget},
    {COMPONENT_LOCALE_FR_EU, kBorrowedTarget},
    {39, kBorrowedTarget}};

const Machine kFrenchScrivo = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}},
                               .scrivoMarker = "French"};

INSTANTIATE_TEST_SUITE_P(
    AddVoices, Scenarios,
    testing::Values(
        Scenario{
            .name = "FrenchRunWithTheToolbarOpen",
            .distribution = "addvoices",
            .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}},
                        .scrivoMarker = "French",
                        .toolbarOpen = true},
            .answers = {IDOK, IDOK, IDOK, IDOK},
            .toolbarRounds = 2,
            .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kExitScrivo, kOkCancel),
                      Message(kExitScrivo, kOkCancel), Message(kFrenchSuccess)},
            .waitText = kFrenchWait,
            .started = kThreePackages,
            .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                      {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                      {39, "9.1.1"},
                      {COMPONENT_SCRIVO, "4.0.96"}},
            .traces = {"Starting installation process\n", "Installing component: 3\n"},
            .check =
                [](const Medium&) { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey)); }},
        Scenario{.name = "GermanRun",
                 .distribution = "addvoices",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}},
                             .scrivoMarker = "GERMAN",
                             .toolbarOpen = true},
                 .answers = {IDOK, IDOK, IDOK},
                 .toolbarRounds = 1,
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kExitScrivo, kOkCancel),
                           Message(kGermanSuccess)},
                 .waitText = kGermanWait,
                 .started = kThreePackages,
                 .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                           {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                           {39, "9.1.1"}}},
        Scenario{.name = "MainProductNotInstalled",
                 .distribution = "addvoices",
                 .answers = {IDOK},
                 .boxes = {Message(kNeedsMainProduct)},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}}},
        Scenario{.name = "ConfirmationCancelled",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .answers = {IDCANCEL},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel)},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}}},
        Scenario{.name = "MainProductLeftRunning",
                 .distribution = "addvoices",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}},
                             .scrivoMarker = "French",
                             .toolbarOpen = true},
                 .answers = {IDOK, IDCANCEL},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kExitScrivo, kOkCancel)},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}}},
        Scenario{
            .name = "EverythingAlreadyCurrent",
            .distribution = "addvoices",
            .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                      {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                      {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                                      {39, "9.1.1"}},
                        .scrivoMarker = "French"},
            .answers = {IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel)},
            .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"}},
            .traces = {"CMainFrame::FindNextPackageToInstall() No packages to be installed\n"}},
        Scenario{
            .name = "OlderCoreIsRemovedFirst",
            .distribution = "addvoices",
            .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                      {COMPONENT_ACAPELA_CORE, "9.1.0"}},
                        .scrivoMarker = "French",
                        .keys = {kTokenEnumKey}},
            .answers = {IDOK, IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
            .waitText = kFrenchWait,
            .started = kThreePackages,
            .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"}},
            .traces = {"Uninstall\n", "Finished Uninstall\n"},
            .check =
                [](const Medium&) { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kTokenEnumKey)); }},
        // A later launcher's close while the older core is being removed: nothing is started
        // after the removal, and the run ends as closed from outside.
        Scenario{.name = "ACloseDuringARemovalStartsNothingAfterIt",
                 .distribution = "addvoices",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                           {COMPONENT_ACAPELA_CORE, "9.1.0"}},
                             .scrivoMarker = "French"},
                 .answers = {IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel)},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}, {COMPONENT_SCRIVO, "4.0.96"}},
                 .traces = {"Report> removing row 3: Acapela Core Files, product "
                            "{745071DA-05BF-4980-AB66-207BBDE7A725}, version 9.1.0\n",
                            "Report> outcome closed\n"},
                 .whileRunning =
                     [](const Medium&) {
                         WaitUntil([] {
                             return !IsProductInstalled(ProductCode(COMPONENT_ACAPELA_CORE));
                         });
                         PostToLauncher(WM_CLOSE);
                     }},
        // The Installer refuses to remove the older voice: the user is told, the voice keeps
        // its version, and its setup is not started.
        Scenario{.name = "TheInstallerRefusesARemoval",
                 .distribution = "addvoices",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}, {39, "9.1.0", true}},
                             .scrivoMarker = "French"},
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel),
                           Message("Un probl\xc3\xa8me est survenu lors de l'installation de "
                                   "Acapela Fran\xc3\xa7"
                                   "ais europ\xc3\xa9"
                                   "en \"Antoine\".  Si une autre version de ce produit est "
                                   "actuellement install\xc3\xa9"
                                   "e, veuillez la d\xc3\xa9sinstaller \xc3\xa0 partir de la "
                                   "section Ajout/Suppression de programme de votre Panneau de "
                                   "configuration et red\xc3\xa9marrez l'installation.")},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_ACAPELA_CORE, kBorrowedTarget},
                             {COMPONENT_LOCALE_FR_EU, kBorrowedTarget}},
                 .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                           {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                           {39, "9.1.0"}},
                 .traces = {"Uninstall errorcode: 1627\n",
                            "Report> removal of row 39 answered 1627\n",
                            "Report> outcome removal-failed: row 39 (Acapela Fran\xe7"
                            "ais europ\xe9"
                            "en \"Antoine\"), product {193582D1-5802-4359-A0AA-B636577C718B}: "
                            "the Installer answered 1627\n"}},
        Scenario{.name = "SetupMissingOnTheMedium",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .afterBuild =
                     [](Medium& m) { DeleteFileA(m.SetupPath(COMPONENT_LOCALE_FR_EU).c_str()); },
                 .answers = {IDOK},
                 .boxes = {Message("Internal error: Acapela French Locale (France) missing")},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}},
                 .traces = {"CheckSourcePaths() missing product (i) 27,bMultiLanguageProduct is "
                            "FALSE\n"}},
        Scenario{
            .name = "SetupThatCannotBeStarted",
            .distribution = "addvoices",
            .machine = kFrenchScrivo,
            .medium = [](Medium& m) { m.Kind(COMPONENT_ACAPELA_CORE, SetupKind::NotAProgram); },
            .answers = {IDOK, IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel),
                      Message("Un probl\xc3\xa8me est survenu lors de l'installation de "
                              "Acapela Core Files.  Si une autre version de ce produit est "
                              "actuellement install\xc3\xa9"
                              "e, veuillez la d\xc3\xa9sinstaller \xc3\xa0 partir de la "
                              "section Ajout/Suppression de programme de votre Panneau de "
                              "configuration et red\xc3\xa9marrez l'installation.")},
            .after = {{COMPONENT_ACAPELA_CORE, ""}}},
        // The core's setup fails and never signals: the user learns of it at once, as of a
        // setup that could not be started, and nothing is started after it.
        Scenario{.name = "ASetupThatFailsWithoutASignalEndsTheRun",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .medium = [](Medium& m) { m.SetupFile(COMPONENT_ACAPELA_CORE, ".fails", "1603"); },
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel),
                           Message(FrenchProblem("Acapela Core Files"))},
                 .started = {{COMPONENT_ACAPELA_CORE, kBorrowedTarget}},
                 .signals = 0,
                 .after = {{COMPONENT_ACAPELA_CORE, ""}, {COMPONENT_LOCALE_FR_EU, ""}, {39, ""}},
                 .traces = {"Report> setup of row 3 (Acapela Core Files) ended with 1603\n",
                            "Report> outcome package-failed: row 3 (Acapela Core Files): its "
                            "setup ended with 1603 and sent no completion signal\n"}},
        // A restart asked for is a success: the person at the screen sees the success message.
        Scenario{
            .name = "ASetupThatAsksForARestartStillSucceeds",
            .distribution = "addvoices",
            .machine = kFrenchScrivo,
            .medium = [](Medium& m) { m.SetupFile(COMPONENT_ACAPELA_CORE, ".exitcode", "3010"); },
            .answers = {IDOK, IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
            .waitText = kFrenchWait,
            .started = kThreePackages,
            .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                      {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                      {39, "9.1.1"}},
            .traces = {"Report> setup of row 3 (Acapela Core Files) ended with 3010\n",
                       "Report> setup of row 27 (Acapela French Locale (France)) ended with "
                       "0\n",
                       "Report> outcome completed: a restart is required, asked for by row 3 "
                       "(Acapela Core Files)\n"}},
        // The voice's setup signals but leaves no product: the run is no success, the user is
        // told of the voice, and what was installed before it stays.
        Scenario{
            .name = "ASetupThatSignalsWithoutInstallingIsAFailure",
            .distribution = "addvoices",
            .machine = kFrenchScrivo,
            .medium = [](Medium& m) { m.SetupFile(39, ".noinstall", ""); },
            .answers = {IDOK, IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(FrenchProblem(RowName(39)))},
            .waitText = kFrenchWait,
            .started = kThreePackages,
            .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                      {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                      {39, ""}},
            .traces = {"Report> at the end row 3 (Acapela Core Files) is installed, version "
                       "9.1.1 (the medium's 9.1.1)\n",
                       "Report> at the end row 39 (" + TracedName(39) +
                           ") is not installed (the medium's 9.1.1)\n",
                       "Report> outcome package-failed: row 39 (" + TracedName(39) +
                           "): its setup signalled, but the Installer does not have it "
                           "installed\n"}}),
    ScenarioName);

// Texts of the normal distribution's French runs.
const char kProductDialog[] = "Scrivo Installation";
const char kMainProductRequired[] =
    "You must install Scrivo 3.0 or higher before installing Vocora.";
const char kAddOnMismatch[] =
    "La version de Vocora doit correspondre \xc3\xa0 la version de Scrivo";
const char kIncompatibleVoices[] =
    "S'il vous pla\xc3\xaet mettre \xc3\xa0 jour en utilisant Scrivo \xc2\xab Rechercher les "
    "mises \xc3\xa0 jour... \xc2\xbb ou \xc3\xa0 partir de la version actualis\xc3\xa9"
    "e du DVD parce que cette version de d\xc3\xa9monstration entra\xc3\xaenera voix "
    "incompatibles.";
const char kAlreadyInstalled[] =
    "Tous les composants choisis sont d\xc3\xa9j\xc3\xa0 install\xc3\xa9s.  Si vous devez "
    "r\xc3\xa9parer ou supprimer un de ces composants, vous pouvez le faire \xc3\xa0 partir de "
    "la section Ajout/Suppression de programmes de votre Panneau de configuration.";
const char kWillUpgrade[] = "Scrivo sera maintenant mis \xc3\xa0 jour.";

constexpr int CHOOSE_SCRIVO = 1015;
constexpr int CHOOSE_BOTH = 1014;

// The product dialog of a medium that carries the speech add-on, and the voice checklist.
const Box kProductChoice = {
    kProductDialog,
    "",
    {"Cancel", "Scr&ivo && Vocora", "&Scrivo", "&Vocora", "Ajouter de nouvelles voix"}};
const Box kVoiceChoice = {kProductDialog, "", {"Cancel", "OK"}};

// Everything of the normal distribution but the main product, installed at its version.
const std::vector<Product> kNormalCompanions = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                                                {COMPONENT_LOCALE_EN_US, "9.1.1"},
                                                {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                                                {39, "9.1.1"}};

std::vector<Product> With(std::vector<Product> products, std::vector<Product> more) {
    products.insert(products.end(), more.begin(), more.end());
    return products;
}

INSTANTIATE_TEST_SUITE_P(
    Normal, Scenarios,
    testing::Values(
        Scenario{.name = "FirstInstallationOfTheMainProduct",
                 .distribution = "normal",
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoice, kVoiceChoice, Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_SCRIVO, ""},
                             {COMPONENT_ACAPELA_CORE, kScrivoTarget},
                             {COMPONENT_LOCALE_EN_US, kScrivoTarget},
                             {COMPONENT_LOCALE_FR_EU, kScrivoTarget},
                             {39, kScrivoTarget}},
                 .after = {{COMPONENT_SCRIVO, "4.0.96"},
                           {COMPONENT_VOCORA, ""},
                           {COMPONENT_ACAPELA_NA, ""},
                           {39, "9.1.1"}},
                 .traces = {"Successfully collected user preferences:\n", "Install: Scrivo\n"}},
        Scenario{.name = "AddOnWithoutTheMainProductIsRefused",
                 .distribution = "addononly",
                 .answers = {CHOOSE_BOTH, IDOK, IDOK},
                 .boxes = {kProductChoice, kVoiceChoice, Message(kMainProductRequired)},
                 .after = {{COMPONENT_VOCORA, ""}}},
        Scenario{
            .name = "AddOnOfAnotherVersionIsRefused",
            .distribution = "normal",
            .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"}, {COMPONENT_VOCORA, "4.1.0"}},
                        .scrivoMarker = "French"},
            .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
            .boxes = {kProductChoice, kVoiceChoice, Message(kAddOnMismatch)},
            .after = {{COMPONENT_VOCORA, "4.1.0"}}},
        Scenario{.name = "VoicesOfAnotherCoreVersionAreRefused",
                 .distribution = "normal",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                           {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                           {COMPONENT_ACAPELA_AUS, "9.0.0"}},
                             .scrivoMarker = "French"},
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoice, kVoiceChoice, Message(kIncompatibleVoices)},
                 .after = {{39, ""}},
                 .traces = {"Error: Acapela Core 9.1 but Acapela Voice 12 is 9.0\n"}},
        Scenario{.name = "NothingLeftToInstallIsRefused",
                 .distribution = "normal",
                 .machine = {.installed = With({{COMPONENT_SCRIVO, "4.0.96"}}, kNormalCompanions),
                             .scrivoMarker = "French"},
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoice, kVoiceChoice, Message(kAlreadyInstalled)}},
        Scenario{
            .name = "UpgradeOfTheInstalledMainProduct",
            .distribution = "normal",
            .machine = {.installed = With({{COMPONENT_SCRIVO, "4.0.90"}}, kNormalCompanions),
                        .scrivoMarker = "French"},
            .answers = {CHOOSE_SCRIVO, IDOK, IDOK, IDOK},
            .boxes = {kProductChoice, kVoiceChoice, Message(kWillUpgrade), Message(kFrenchSuccess)},
            .waitText = kFrenchWait,
            .started = {{COMPONENT_SCRIVO, kBorrowedTarget}},
            .after = {{COMPONENT_SCRIVO, "4.0.96"}},
            .traces = {"Uninstall\n", "Scrivo has been installed in: C:\\Program Files\\Scrivo\n"},
            .check = [](const Medium&) { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey)); },
            // The upgrade marker stands while the run upgrades the main product.
            .onAnswer =
                [](size_t index, const Medium&) {
                    if (index == 2) {
                        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
                    }
                }}),
    ScenarioName);

// The keyboard product's medium: its own title on the launcher's boxes, the main product's setup
// run silently, and a desktop shortcut that this setup put there removed again.
const Box kProductChoiceWithoutAddOn = {
    kProductDialog, "", {"Cancel", "&Scrivo", "Ajouter de nouvelles voix"}};
const char kSilentWithoutFolder[] = " /s /V\"ALLUSERS=1 /qb\"";

void ShortcutsCreatedByTheSetup(Medium& m) {
    WriteFileText(SetupSibling(m, COMPONENT_SCRIVO, ".creates"),
                  DesktopShortcut(CSIDL_DESKTOPDIRECTORY) + "\n" +
                      DesktopShortcut(CSIDL_COMMON_DESKTOPDIRECTORY) + "\n");
}

const char kMappingKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\Tavlo3.ini";
// The keyboard product's settings, mapped from its INI file to its per-user key: each section
// name with the REG_SZ value that maps it.
const std::map<std::string, std::string> kTavloMapping = {
    {"** DEFAULT **", "#USR:Software\\Tavlo3\\** DEFAULT **"},
    {"** Tavlo Setup **", "#USR:Software\\Tavlo3\\** Tavlo Setup **"},
    {"** Tavlo Color Table **", "#USR:Software\\Tavlo3\\** Tavlo Color Table **"},
    {"Delays", "#USR:Software\\Tavlo3\\Delays"},
    {"** Tavlo Scanning **", "#USR:Software\\Tavlo3\\** Tavlo Scanning **"}};

// The string values of a key, by name; a value of another type is shown as its type.
std::map<std::string, std::string> ValuesOf(HKEY root, const char* path) {
    std::map<std::string, std::string> values;
    UniqueHKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name;
        BYTE data[1024];
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key.get(), i, name, &nameLength, nullptr, &type, data, &dataLength) !=
            ERROR_SUCCESS)
            break;
        values[name] = type == REG_SZ && dataLength > 0
                           ? std::string(reinterpret_cast<char*>(data), dataLength - 1)
                           : "type " + std::to_string(type);
    }
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    OtherDistributions, Scenarios,
    testing::Values(
        // A whole run with dialogs, shell calls, a setup started and pkgping's signal.
        Scenario{.name = "LibrariesPlantedBesideTheLauncherAreNeverLoaded",
                 .distribution = "tavlo",
                 .afterBuild =
                     [](Medium& m) {
                         // The libraries that the system's own ones load for the dialogs and
                         // the shell calls (combase, ole32, rpcrt4, uxtheme among them) and more.
                         ASSERT_TRUE(PlantLibraries(m.Root(), {"setup.exe", "pkgping.exe"}));
                         ShortcutsCreatedByTheSetup(m);
                     },
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoiceWithoutAddOn, kVoiceChoice,
                           Box{"Tavlo Installation", kFrenchSuccess, kOk}},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_SCRIVO, kSilentWithoutFolder}},
                 .after = {{COMPONENT_SCRIVO, "4.0.96"}},
                 .check =
                     [](const Medium& m) {
                         EXPECT_EQ(PlantedLibrariesLoaded(m.Root()), std::vector<std::string>());
                     }},
        Scenario{.name = "KeyboardMediumRemovesTheShortcutItsSetupCreated",
                 .distribution = "tavlo",
                 .afterBuild = ShortcutsCreatedByTheSetup,
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoiceWithoutAddOn, kVoiceChoice,
                           Box{"Tavlo Installation", kFrenchSuccess, kOk}},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_SCRIVO, kSilentWithoutFolder}},
                 .after = {{COMPONENT_SCRIVO, "4.0.96"}},
                 .traces = {"m_bScrivoIconPreviouslyExisted = 0\n", "Trying to delete icon\n"},
                 .check =
                     [](const Medium&) {
                         EXPECT_FALSE(FileThere(DesktopShortcut(CSIDL_DESKTOPDIRECTORY)));
                         EXPECT_FALSE(FileThere(DesktopShortcut(CSIDL_COMMON_DESKTOPDIRECTORY)));
                     }},
        Scenario{.name = "KeyboardMediumKeepsAShortcutThatWasThereBefore",
                 .distribution = "tavlo",
                 .afterBuild =
                     [](Medium& m) {
                         ShortcutsCreatedByTheSetup(m);
                         WriteFileText(DesktopShortcut(CSIDL_DESKTOPDIRECTORY), "");
                     },
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kProductChoiceWithoutAddOn, kVoiceChoice,
                           Box{"Tavlo Installation", kFrenchSuccess, kOk}},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_SCRIVO, kSilentWithoutFolder}},
                 .traces = {"m_bScrivoIconPreviouslyExisted = 1\n"},
                 .check =
                     [](const Medium&) {
                         EXPECT_TRUE(FileThere(DesktopShortcut(CSIDL_DESKTOPDIRECTORY)));
                         EXPECT_TRUE(FileThere(DesktopShortcut(CSIDL_COMMON_DESKTOPDIRECTORY)));
                     }},
        Scenario{.name = "UpgradeOnlyMediumUpgradesTheKeyboardProductAndMapsItsSettings",
                 .distribution = "upgradeonly",
                 .machine = {.installed = {{COMPONENT_TAVLO, "3.3.2"},
                                           {COMPONENT_ACAPELA_CORE, "9.1.0"}}},
                 // The core's setup is held until the test has seen the settings mapping that
                 // the keyboard product's signal wrote.
                 .afterBuild =
                     [](Medium& m) {
                         WriteFileText(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold"), "");
                     },
                 .answers = {IDOK},
                 .boxes = {Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_TAVLO, TargetOf("C:\\Program Files\\Row0")},
                             {COMPONENT_ACAPELA_CORE, kSilentWithoutFolder}},
                 .after = {{COMPONENT_TAVLO, "3.3.3"}, {COMPONENT_ACAPELA_CORE, "9.1.1"}},
                 .traces = {"Uninstall\n"},
                 .check =
                     [](const Medium&) {
                         EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Tavlo3"));
                     },
                 .whileRunning =
                     [](const Medium& m) {
                         WaitUntil([&] { return m.SetupLog().size() >= 2; });
                         EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kMappingKey), kTavloMapping);
                         DeleteFileA(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold").c_str());
                     }},
        // Rows 1 and 44 are the same installed product; 44 cannot be started, so it is never
        // chosen and the main product just upgraded stays.
        Scenario{.name = "UpgradeOnlyMediumUpgradesTheMainProductAndKeepsIt",
                 .distribution = "upgradeonly",
                 .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.90"}}, .scrivoMarker = "French"},
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kWillUpgrade), Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = {{COMPONENT_SCRIVO, kBorrowedTarget}},
                 .after = {{COMPONENT_SCRIVO, "4.0.96"}},
                 .traces = {"CMainFrame::FindNextPackageToInstall() package 44 cannot be started, "
                            "skipped\n"}}),
    ScenarioName);

// The run's language: a German main product on the French medium keeps its language and is
// neither removed nor replaced by the French variant; the German medium installs in German.
const char kGermanSetupAddVoices[] = "Neue Stimmen";
const char kGermanScrivoProblem[] =
    "Es gab ein Problem bei der Installation von Scrivo. Falls bereits eine andere Version "
    "dieses Produkts auf diesem PC installiert ist, deinstallieren Sie sie bitte zun\xc3\xa4"
    "chst "
    "\xc3\xbc"
    "ber die Systemsteuerung.";
const Box kGermanProductChoice = {
    kProductDialog,
    "",
    {"Cancel", "Scr&ivo && Vocora", "&Scrivo", "&Vocora", kGermanSetupAddVoices}};
const Box kGermanProductChoiceWithoutAddOn = {
    kProductDialog, "", {"Cancel", "&Scrivo", kGermanSetupAddVoices}};

INSTANTIATE_TEST_SUITE_P(
    Languages, Scenarios,
    testing::Values(
        // The French medium has no German main product: it is neither replaced by the French
        // one nor reported upgraded. The run says, in German, that it cannot install it, before
        // anything is changed.
        Scenario{
            .name = "AGermanMainProductOnTheFrenchMediumStays",
            .distribution = "normal",
            .machine = {.installed = {{COMPONENT_SCRIVO, "4.0.90"}}, .scrivoMarker = "German"},
            .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
            .boxes = {kGermanProductChoiceWithoutAddOn, kVoiceChoice,
                      Message(kGermanScrivoProblem)},
            .after = {{COMPONENT_SCRIVO, "4.0.90"},
                      {COMPONENT_VOCORA, ""},
                      {39, ""},
                      {COMPONENT_ACAPELA_CORE, ""}},
            .traces = {"Report> language 2: German\n", "Report> outcome refused: message 61216\n"},
            .check =
                [](const Medium&) {
                    EXPECT_TRUE(IsProductInstalled(ProductCode(COMPONENT_SCRIVO)));
                }},
        // Nothing installed: the German variants, the German voice first and checked.
        Scenario{.name = "TheGermanMediumInstallsInGerman",
                 .distribution = "german",
                 .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
                 .boxes = {kGermanProductChoice, kVoiceChoice, Message(kGermanSuccess)},
                 .waitText = kGermanWait,
                 .started = {{COMPONENT_SCRIVO, ""},
                             {COMPONENT_ACAPELA_CORE, kScrivoTarget},
                             {COMPONENT_LOCALE_EN_US, kScrivoTarget},
                             {COMPONENT_LOCALE_DE_EU, kScrivoTarget},
                             {41, kScrivoTarget}},
                 .after = {{COMPONENT_SCRIVO, "4.0.96"},
                           {COMPONENT_ACAPELA_NA, ""},
                           {41, "9.1.1"},
                           {COMPONENT_LOCALE_DE_EU, "9.1.1"}},
                 .traces = {"Report> language 2: German\n",
                            "AddTTSLanguagesToList loop 1, adding index: 41, \"Acapela Deutsch "
                            "\"Sarah\"\""},
                 .language = LANGUAGE_GERMAN}),
    ScenarioName);

// A completion signal or a close that arrives while the driver waits in a box.
INSTANTIATE_TEST_SUITE_P(
    DuringAWait, Scenarios,
    testing::Values(
        Scenario{.name = "ASignalBeforeAnyPackageIsIgnored",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = kThreePackages,
                 .after = {{39, "9.1.1"}},
                 .traces = {"CMainFrame::OnPackageSignal() no package running, signal ignored\n"},
                 .onAnswer =
                     [](size_t index, const Medium&) {
                         if (index == 0)
                             PostToLauncher(WM_USER + 1);
                     }},
        // The box ends with the close, before the user answers it.
        Scenario{.name = "ACloseDuringTheConfirmationEndsItAndTheRun",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .answers = {IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel)},
                 .after = {{COMPONENT_ACAPELA_CORE, ""}},
                 .onAnswer =
                     [](size_t index, const Medium&) {
                         if (index == 0)
                             PostToLauncher(WM_CLOSE);
                     }},
        // Another program posts a completion signal while the success message waits for the
        // user: it is no package's end, and no second success message follows.
        Scenario{.name = "AStraySignalDuringTheSuccessMessageBringsNoSecondOne",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = kThreePackages,
                 .after = {{39, "9.1.1"}},
                 .onAnswer =
                     [](size_t index, const Medium&) {
                         if (index == 1)
                             PostToLauncher(WM_USER + 1);
                     }},
        // The core's setup runs pkgping twice, and the locale pack's takes six seconds: the second
        // signal, posted before the locale pack's setup was started, is not its end.
        Scenario{.name = "ASecondSignalOfAPackageIsIgnored",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .afterBuild =
                     [](Medium& m) {
                         WriteFileText(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".signals"), "2");
                         WriteFileText(SetupSibling(m, COMPONENT_LOCALE_FR_EU, ".delay"), "6000");
                     },
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = kThreePackages,
                 .after = {{COMPONENT_ACAPELA_CORE, "9.1.1"},
                           {COMPONENT_LOCALE_FR_EU, "9.1.1"},
                           {39, "9.1.1"}},
                 .traces = {"CMainFrame::OnPackageSignal() signal posted before the running "
                            "package was started, ignored\n"}},
        // The core's signal arrives while the frame's About box (which any program can open)
        // waits: it is handled once the box is closed, and the run goes on.
        Scenario{
            .name = "ASignalDuringTheAboutBoxIsKept",
            .distribution = "addvoices",
            .machine = kFrenchScrivo,
            .afterBuild =
                [](Medium& m) {
                    WriteFileText(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold"), "");
                },
            .answers = {IDOK, IDOK, IDOK},
            .boxes = {Message(kVoicesWillInstall, kOkCancel), kAboutBox, Message(kFrenchSuccess)},
            .waitText = kFrenchWait,
            .started = kThreePackages,
            .after = {{39, "9.1.1"}},
            // The About box is reported like any other.
            .traces = {"Report> dialog About setup shown\n",
                       "Report> dialog About setup answered: OK\n"},
            .onAnswer =
                [](size_t index, const Medium& m) {
                    if (index != 1)
                        return;
                    DeleteFileA(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold").c_str());
                    // The core's setup ends once its pkgping has posted the signal.
                    WaitForEvent(m, "end");
                    Sleep(300);
                },
            .whileRunning =
                [](const Medium& m) {
                    WaitForEvent(m, "start");
                    PostToLauncher(WM_COMMAND, ID_APP_ABOUT);
                }},
        // Another program posts the start message again while a package runs: the run is not
        // started a second time.
        Scenario{.name = "AStartMessageDuringTheRunIsIgnored",
                 .distribution = "addvoices",
                 .machine = kFrenchScrivo,
                 .afterBuild =
                     [](Medium& m) {
                         WriteFileText(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold"), "");
                     },
                 .answers = {IDOK, IDOK},
                 .boxes = {Message(kVoicesWillInstall, kOkCancel), Message(kFrenchSuccess)},
                 .waitText = kFrenchWait,
                 .started = kThreePackages,
                 .after = {{39, "9.1.1"}},
                 .traces = {"CMainFrame::OnStartSetup() already started, message ignored\n"},
                 .whileRunning =
                     [](const Medium& m) {
                         WaitForEvent(m, "start");
                         PostToLauncher(WM_USER + 2);
                         DeleteFileA(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold").c_str());
                     }}),
    ScenarioName);

// A later launcher started while the first waits for a package: the first ends at once and
// removes the upgrade marker, and the component setup it started goes on.
TEST(LaterLauncher, ClosesTheLauncherThatWaitsForAPackage) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kMarkerKey));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_ACAPELA_CORE, ".hold");
    WriteFileText(hold, "");

    const std::string launcher = "\"" + medium.LauncherPath() + "\"";
    long firstExit = -2;
    LauncherSession first({{IDOK, nullptr}});
    std::thread firstRun([&] { firstExit = first.Run(launcher); });
    WaitUntil([&] { return !medium.SetupLog().empty(); });
    ASSERT_EQ(medium.SetupLog().size(), 1u);

    // The later launcher's own confirmation waits until the first has ended.
    bool markerGoneWhenFirstEnded = false;
    LauncherSession second({{IDCANCEL, [&] {
                                 firstRun.join();
                                 markerGoneWhenFirstEnded =
                                     !KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey);
                             }}});
    EXPECT_EQ(second.Run(launcher), 0);
    if (firstRun.joinable())
        firstRun.join();
    EXPECT_EQ(firstExit, 0);
    EXPECT_TRUE(markerGoneWhenFirstEnded);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Scrivo"));
    ASSERT_EQ(second.Seen().size(), 1u);
    EXPECT_EQ(second.Seen()[0].text, kVoicesWillInstall);

    // The component setup was left running: released now, it installs its package.
    DeleteFileA(hold.c_str());
    WaitUntil([] { return IsProductInstalled(ProductCode(COMPONENT_ACAPELA_CORE)); });
    EXPECT_TRUE(IsProductInstalled(ProductCode(COMPONENT_ACAPELA_CORE)));
    EXPECT_EQ(medium.SetupLog().size(), 1u);
}

// The core's signal comes while the About box waits, and its setup then ends with an error: the
// kept signal is the package's end, the setup's failure is only traced, and the run goes on to
// its success message.
TEST(KeptSignal, IsThePackagesEndWhenItsSetupThenFails) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    medium.SetupFile(COMPONENT_ACAPELA_CORE, ".hold", "")
        .SetupFile(COMPONENT_ACAPELA_CORE, ".exitcode", "1603");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_ACAPELA_CORE, ".hold");
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());

    std::thread beside([&] {
        WaitForEvent(medium, "start");
        PostToLauncher(WM_COMMAND, ID_APP_ABOUT);
    });
    const std::string coreEnded = "Report> setup of row 3 (Acapela Core Files) ended with 1603\n";
    // The About box is answered once the setup watch has seen the core's end behind it.
    LauncherSession session(
        {{IDOK, nullptr},
         {IDOK,
          [&] {
              DeleteFileA(hold.c_str());
              WaitUntil([&] { return viewer.Output().find(coreEnded) != std::string::npos; });
          }},
         {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();
    beside.join();

    std::vector<std::string> texts;
    for (const SeenWindow& w : session.Seen()) {
        if (!w.buttons.empty())
            texts.push_back(w.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{kVoicesWillInstall, kAboutBox.text, kFrenchSuccess}))
        << session.Transcript();
    const std::string trace = viewer.Output();
    EXPECT_NE(trace.find(coreEnded), std::string::npos);
    EXPECT_LT(trace.find(coreEnded), trace.find("Signal message received\n"));
    EXPECT_NE(trace.find("Report> outcome completed\n"), std::string::npos) << trace;
    EXPECT_EQ(medium.SetupLog().size(), 3u);
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(ProductCode(row)), "9.1.1") << "row " << row;
}

// A later launcher started while the first waits at its confirmation: the first does not wait
// for the user, it is gone before the later one shows its own first box, and it ends with 0.
TEST(LaterLauncher, ClosesTheLauncherThatWaitsAtItsConfirmation) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string launcher = "\"" + medium.LauncherPath() + "\"";

    std::atomic<bool> firstAsks{false};
    std::atomic<bool> secondAsked{false};
    long firstExit = -2;
    LauncherSession first({{IDCANCEL, [&] {
                                firstAsks = true;
                                WaitUntil([&] { return secondAsked.load(); });
                            }}});
    std::thread firstRun([&] { firstExit = first.Run(launcher); });
    while (!firstAsks)
        Sleep(50);

    size_t launchersWhenSecondAsked = 0;
    LauncherSession second({{IDCANCEL, [&] {
                                 launchersWhenSecondAsked =
                                     FindTopLevelWindows("SCVSETUP", nullptr).size();
                                 secondAsked = true;
                             }}});
    EXPECT_EQ(second.Run(launcher), 0);
    firstRun.join();
    EXPECT_EQ(firstExit, 0);
    EXPECT_EQ(launchersWhenSecondAsked, 1u);
    EXPECT_TRUE(medium.SetupLog().empty());
}

// The first launcher waits at the upgrade box of the main product (its marker set) when a later
// one starts. The later one sets its own marker for the same upgrade, and the marker stays while
// the main product's setup runs, whatever the first did meanwhile.
TEST(LaterLauncher, KeepsItsUpgradeMarkerWhileItsMainProductSetupRuns) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    for (const Product& p : kNormalCompanions)
        ASSERT_TRUE(InstallRow(p.row, p.version, FolderOf(p.row)));
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_SCRIVO, ".hold");
    WriteFileText(hold, "");
    const std::string launcher = "\"" + medium.LauncherPath() + "\"";

    // The first answers its upgrade box only once the later launcher's setup runs.
    std::atomic<bool> firstAtUpgradeBox{false};
    long firstExit = -2;
    LauncherSession first({{CHOOSE_SCRIVO, nullptr},
                           {IDOK, nullptr},
                           {IDOK, [&] {
                                firstAtUpgradeBox = true;
                                WaitUntil([&] { return !medium.SetupLog().empty(); });
                            }}});
    std::thread firstRun([&] { firstExit = first.Run(launcher); });
    while (!firstAtUpgradeBox)
        Sleep(50);
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));

    bool markerWhileSetupRan = false;
    std::thread beside([&] {
        WaitUntil([&] { return !medium.SetupLog().empty(); });
        firstRun.join();
        markerWhileSetupRan = KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey);
        DeleteFileA(hold.c_str());
    });
    LauncherSession second(
        {{CHOOSE_SCRIVO, nullptr}, {IDOK, nullptr}, {IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(second.Run(launcher), 0) << second.Transcript();
    beside.join();
    EXPECT_EQ(firstExit, 0);
    EXPECT_TRUE(markerWhileSetupRan);
    EXPECT_EQ(medium.SetupLog().size(), 1u);
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
}

// Stands in for an earlier launcher that is blocked when a later one asks it to close (in the
// gap between two packages, or in a removal): it takes the close only some seconds later, then
// removes the upgrade marker as every launcher's close does, and goes.
class SlowToCloseLauncher {
  public:
    explicit SlowToCloseLauncher(DWORD delayMs) : m_delayMs(delayMs) {
        m_thread = std::thread([this] { Run(); });
        while (!m_ready)
            Sleep(10);
    }
    ~SlowToCloseLauncher() {
        if (m_hwnd)
            PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    bool Gone() const { return m_gone; }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<SlowToCloseLauncher*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == WM_CLOSE && self) {
            Sleep(self->m_delayMs);
            DeleteKeyTree(HKEY_LOCAL_MACHINE, kMarkerKey);
            self->m_hwnd = nullptr;
            DestroyWindow(hwnd);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    void Run() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SCVSETUP";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowExA(0, "SCVSETUP", "Scrivo Setup", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_ready = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        m_gone = true;
    }

    DWORD m_delayMs;
    std::atomic<HWND> m_hwnd{nullptr};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_gone{false};
    std::thread m_thread;
};

// An upgrade-only run upgrades the main product while an earlier launcher takes fifteen seconds
// (longer than the run's survey on a loaded machine) to close: the run sets its upgrade marker only
// once the earlier one has gone (and removed the marker), so the marker stands while the main
// product's setup runs.
TEST(LaterLauncher, SetsItsMarkerOnlyOnceTheEarlierOneHasGone) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    Medium medium("upgradeonly");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_SCRIVO, ".hold");
    WriteFileText(hold, "");
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    SlowToCloseLauncher earlier(15000);

    bool earlierGoneFirst = false;
    bool markerWhileSetupRan = false;
    std::thread beside([&] {
        WaitUntil([&] { return !medium.SetupLog().empty() && earlier.Gone(); });
        earlierGoneFirst = earlier.Gone();
        markerWhileSetupRan = KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey);
        DeleteFileA(hold.c_str());
    });
    LauncherSession session({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();
    beside.join();
    EXPECT_TRUE(earlierGoneFirst);
    EXPECT_TRUE(markerWhileSetupRan);
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
    EXPECT_NE(viewer.Output().find(
                  "CMainFrame::OnStartSetup() waiting for the earlier launcher to close\n"),
              std::string::npos);
}

const char kRemoved[] = "Existing installations successfully removed.";

const Machine kSuiteInstalled = {.installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                               {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                               {COMPONENT_ACAPELA_NO, "9.1.1"}},
                                 .scrivoMarker = "French",
                                 .userKeys = {"SOFTWARE\\Scrivo\\Settings"}};

INSTANTIATE_TEST_SUITE_P(
    CleanUp, Scenarios,
    testing::Values(Scenario{.name = "CleanAll",
                             .distribution = "addvoices",
                             .machine = kSuiteInstalled,
                             .arguments = "/cleanall",
                             .answers = {IDOK},
                             .boxes = {Message(kRemoved)},
                             .after = {{COMPONENT_SCRIVO, ""},
                                       {COMPONENT_ACAPELA_CORE, ""},
                                       {COMPONENT_ACAPELA_NO, ""}},
                             .check =
                                 [](const Medium&) {
                                     EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo"));
                                 }},
                    Scenario{.name = "CleanThreeLeavesTheNorwegianVoices",
                             .distribution = "addvoices",
                             .machine = kSuiteInstalled,
                             .arguments = "/CLEAN3",
                             .answers = {IDOK},
                             .boxes = {Message(kRemoved)},
                             .after = {{COMPONENT_SCRIVO, ""},
                                       {COMPONENT_ACAPELA_CORE, ""},
                                       {COMPONENT_ACAPELA_NO, "9.1.1"}},
                             .check =
                                 [](const Medium&) {
                                     EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Scrivo"));
                                 }},
                    // "/clean3" examines rows 0 to 10: every one of them installed is removed,
                    // the last (the German voices) too, and row 11 is left, although rows 54
                    // and 64, which name its product, are found installed with it.
                    Scenario{.name = "CleanThreeRemovesExactlyRowsZeroToTen",
                             .distribution = "addvoices",
                             .machine = {.installed = {{COMPONENT_TAVLO, "3.3.3"},
                                                       {COMPONENT_SCRIVO, "4.0.96"},
                                                       {COMPONENT_VOCORA, "4.0.96"},
                                                       {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                                       {COMPONENT_ACAPELA_UK, "9.1.1"},
                                                       {COMPONENT_ACAPELA_NA, "9.1.1"},
                                                       {COMPONENT_ACAPELA_FR, "9.1.1"},
                                                       {COMPONENT_ACAPELA_CFR, "9.1.1"},
                                                       {COMPONENT_ACAPELA_SA, "9.1.1"},
                                                       {COMPONENT_ACAPELA_SE, "9.1.1"},
                                                       {COMPONENT_ACAPELA_DE, "9.1.1"},
                                                       {COMPONENT_ACAPELA_NO, "9.1.1"}},
                                         .scrivoMarker = "French"},
                             .arguments = "/clean3",
                             .answers = {IDOK},
                             .boxes = {Message(kRemoved)},
                             .after = {{COMPONENT_TAVLO, ""},
                                       {COMPONENT_SCRIVO, ""},
                                       {COMPONENT_VOCORA, ""},
                                       {COMPONENT_ACAPELA_CORE, ""},
                                       {COMPONENT_ACAPELA_UK, ""},
                                       {COMPONENT_ACAPELA_NA, ""},
                                       {COMPONENT_ACAPELA_FR, ""},
                                       {COMPONENT_ACAPELA_CFR, ""},
                                       {COMPONENT_ACAPELA_SA, ""},
                                       {COMPONENT_ACAPELA_SE, ""},
                                       {COMPONENT_ACAPELA_DE, ""},
                                       {COMPONENT_ACAPELA_NO, "9.1.1"}}}),
    ScenarioName);

// Ends every process of the prefix whose program file is `exeName`, as a power cut would.
void KillProcessesNamed(const char* exeName) {
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
        if (lstrcmpiA(entry.szExeFile, exeName) != 0)
            continue;
        const UniqueHandle process(
            OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (process) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), kPatience);
        }
    }
}

// Five launchers started in the same instant: exactly one goes on, and the others give way
// before any box. The one that goes on installs each package once, one after another.
TEST(LaunchersTogether, OnlyOneOfFiveGoesOnAndTheOthersShowNothing) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string launcher = "\"" + medium.LauncherPath() + "\"";

    std::vector<ChildProcess> launchers;
    for (int i = 0; i < 5; ++i) {
        launchers.push_back(ChildProcess::Start(launcher));
        ASSERT_TRUE(launchers.back().IsStarted());
        Sleep(10);
    }
    // Whoever asks first is the one that goes on; every other one ends without a box. A
    // launcher asked to close during its survey stops it between two rows, but simultaneous
    // Installer queries are asked again: on a loaded machine the first box may take a while.
    HWND box = WaitForDialog(nullptr, 0, 240000);
    ASSERT_NE(box, nullptr);
    DWORD asking = 0;
    GetWindowThreadProcessId(box, &asking);
    for (ChildProcess& other : launchers) {
        if (other.Id() != asking) {
            EXPECT_EQ(other.Wait(240000), 0) << "launcher " << other.Id();
        }
    }
    std::vector<HWND> boxes = FindTopLevelWindows("#32770", nullptr);
    boxes.erase(
        std::remove_if(boxes.begin(), boxes.end(), [](HWND w) { return !IsWindowVisible(w); }),
        boxes.end());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(ReadDialog(box).Text()), kVoicesWillInstall);

    PressButton(box, IDOK);
    // The next box with buttons (wait windows have none).
    HWND success = nullptr;
    WaitUntil([&] {
        for (HWND w : FindTopLevelWindows("#32770", nullptr, asking)) {
            if (w != box && IsWindowVisible(w) && !ReadDialog(w).Buttons().empty())
                success = w;
        }
        return success != nullptr;
    });
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(Utf8(ReadDialog(success).Text()), kFrenchSuccess);
    PressButton(success, IDOK);
    for (ChildProcess& any : launchers)
        EXPECT_EQ(any.Wait(60000), 0);

    EXPECT_EQ(medium.SetupLog().size(), 3u);
    // Each setup started after the one before had ended.
    const std::vector<Medium::SetupEvent> timeline = medium.Timeline();
    int running = 0;
    for (const Medium::SetupEvent& e : timeline) {
        running += e.event == "start" ? 1 : e.event == "end" ? -1 : 0;
        EXPECT_LE(running, 1) << e.setup << " " << e.event;
    }
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(ProductCode(row)), "9.1.1") << "row " << row;
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
}

// A power cut during the main product's upgrade, after the old version was removed: the next run
// on the same upgrade-only medium finds the marker with no main product, says why, and installs
// it again.
TEST(PowerCut, DuringTheMainProductsUpgradeTheNextRunInstallsItAgain) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    Medium medium("upgradeonly");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_SCRIVO, ".hold");
    WriteFileText(hold, "");

    ChildProcess first = ChildProcess::Start("\"" + medium.LauncherPath() + "\"");
    HWND upgrade = WaitForDialog(nullptr, first.Id());
    ASSERT_NE(upgrade, nullptr);
    PressButton(upgrade, IDOK);
    WaitUntil([&] { return !medium.SetupLog().empty(); });
    ASSERT_EQ(medium.SetupLog().size(), 1u);
    first.Kill();
    KillProcessesNamed("scrivosetup.exe");
    DeleteFileA(hold.c_str());
    ASSERT_FALSE(IsProductInstalled(ProductCode(COMPONENT_SCRIVO)));
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));

    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    LauncherSession next({{IDOK, nullptr}});
    EXPECT_EQ(next.Run("\"" + medium.LauncherPath() + "\""), 0) << next.Transcript();
    ASSERT_EQ(next.Seen().size() -
                  std::count_if(next.Seen().begin(), next.Seen().end(),
                                [](const SeenWindow& w) { return w.buttons.empty(); }),
              1u)
        << next.Transcript();
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
    EXPECT_EQ(medium.SetupLog().size(), 2u);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
    EXPECT_NE(viewer.Output().find("CMainFrame::OnStartSetup() Scrivo was removed by an upgrade "
                                   "that did not finish: it is installed again\n"),
              std::string::npos);
}

// An add-voices run never touches the upgrade marker: it does not wait for an earlier launcher
// that is slow to close, and starts its first package while that one is still there.
TEST(LaterLauncher, AnAddVoicesRunDoesNotWaitForTheEarlierLauncher) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_ACAPELA_CORE, ".hold");
    WriteFileText(hold, "");
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    SlowToCloseLauncher earlier(15000);

    bool earlierThereAtFirstStart = false;
    std::thread beside([&] {
        WaitUntil([&] { return !medium.SetupLog().empty(); });
        earlierThereAtFirstStart = !earlier.Gone();
        DeleteFileA(hold.c_str());
    });
    LauncherSession session({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();
    beside.join();
    EXPECT_TRUE(earlierThereAtFirstStart);
    EXPECT_EQ(viewer.Output().find("waiting for the earlier launcher"), std::string::npos);
}

// A close that comes while the run waits for an earlier launcher ends the wait and the run at
// once: the launcher is gone while the earlier one still is, and started nothing. The wait window
// is shown, and drawn, while the run waits.
TEST(LaterLauncher, ACloseDuringTheWaitForTheEarlierLauncherEndsIt) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    Medium medium("upgradeonly");
    ASSERT_TRUE(medium.Build());
    SlowToCloseLauncher earlier(30000);

    bool earlierThereWhenItEnded = false;
    LauncherSession session({});
    std::thread beside([&] {
        // The wait window of the later launcher, not the fake earlier one's window.
        HWND wait = nullptr;
        WaitUntil([&] {
            for (HWND w : FindTopLevelWindows("#32770", "Setup")) {
                if (IsWindowVisible(w))
                    wait = w;
            }
            return wait != nullptr;
        });
        DWORD pid = 0;
        GetWindowThreadProcessId(wait, &pid);
        Sleep(1500); // the session looks at the wait window meanwhile
        for (HWND frame : FindTopLevelWindows("SCVSETUP", nullptr, pid))
            PostMessageA(frame, WM_CLOSE, 0, 0);
        WaitUntil([&] { return FindTopLevelWindows("SCVSETUP", nullptr, pid).empty(); });
        earlierThereWhenItEnded = !earlier.Gone();
    });
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();
    beside.join();
    EXPECT_TRUE(earlierThereWhenItEnded);
    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.90");
    bool waitDrawn = false;
    for (const SeenWindow& w : session.Seen())
        waitDrawn = waitDrawn || (w.buttons.empty() && w.text == "Veuillez patienter..." &&
                                  w.paintedWhenShown == SeenWindow::Paint::Painted);
    EXPECT_TRUE(waitDrawn) << session.Transcript();
}

// No two setups of the medium installed at once: between one's taking of the Installer's mutex
// and its release, no other took it.
void ExpectOneInstallationAtATime(const Medium& medium) {
    int installing = 0;
    for (const Medium::SetupEvent& e : medium.Timeline()) {
        installing += e.event == "busy" ? 1 : e.event == "idle" ? -1 : 0;
        EXPECT_LE(installing, 1) << e.setup << " " << e.event;
        EXPECT_NE(e.event, "refused") << e.setup;
    }
}

// The setup of the installed voice vanishes from the medium after the check at the start: the
// voice is not removed, the user sees 61216, and the voice stays at its version.
TEST(VanishedSetup, LeavesTheInstalledCopyAlone) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    ASSERT_TRUE(InstallRow(39, "9.0.0", FolderOf(39)));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string hold = SetupSibling(medium, COMPONENT_LOCALE_FR_EU, ".hold");
    WriteFileText(hold, "");
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());

    std::thread beside([&] {
        WaitUntil([&] { return medium.SetupLog().size() >= 2; });
        DeleteFileA(medium.SetupPath(39).c_str());
        DeleteFileA(hold.c_str());
    });
    LauncherSession session({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();
    beside.join();

    std::vector<std::string> texts;
    for (const SeenWindow& w : session.Seen()) {
        if (!w.buttons.empty())
            texts.push_back(w.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{kVoicesWillInstall, FrenchProblem(RowName(39))}));
    EXPECT_EQ(InstalledVersion(ProductCode(39)), "9.0.0");
    EXPECT_EQ(medium.SetupLog().size(), 2u);
    EXPECT_NE(viewer.Output().find("SetupProgramExists> setup program of package 39 not on the "
                                   "medium"),
              std::string::npos);
    EXPECT_EQ(viewer.Output().find("Report> removing row 39"), std::string::npos);
}

// The main product's setup installs into another folder than the one its command line named (its
// user chose one): the run goes on with the folder the survey finds now, and says where its
// start departs from its plan.
TEST(RunAndPlan, AStartThatDepartsFromThePlanIsTraced) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.90"));
    for (const Product& p : kNormalCompanions)
        ASSERT_TRUE(InstallRow(p.row, p.row == 39 ? "9.1.0" : p.version, FolderOf(p.row)));
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    const char elsewhere[] = "C:\\Scrivo Elsewhere";
    WriteFileText(SetupSibling(medium, COMPONENT_SCRIVO, ".installdir"), elsewhere);
    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    LauncherSession session(
        {{CHOOSE_SCRIVO, nullptr}, {IDOK, nullptr}, {IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();

    const std::string setup = "\"" + medium.SetupPath(39) + "\"";
    const PlanAgainstRun plan = ReadPlanAgainstRun(viewer.Read().texts);
    EXPECT_EQ(plan.departures, std::vector<std::string>{
                                   "starting row 39 with " + setup + TargetOf(elsewhere) +
                                   "; the plan: starting row 39 with " + setup + kBorrowedTarget});
    EXPECT_EQ(plan.done.size(), 4u);
    EXPECT_EQ(plan.outcome, "completed");
    EXPECT_EQ(InstalledFolder(COMPONENT_SCRIVO), elsewhere);
    EXPECT_EQ(InstalledVersion(ProductCode(39)), "9.1.1");
}

// A user ends the launcher hard while the core's installation runs and starts it again: the new
// launcher waits while that installation holds the Installer, then finds the core installed and
// goes on with the next package. One setup after another, each product installed once.
TEST(RestartedLauncher, WaitsForTheRunningInstallationAndGoesOnAfterIt) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string holdSignal = SetupSibling(medium, COMPONENT_ACAPELA_CORE, ".holdsignal");
    WriteFileText(holdSignal, "");

    ChildProcess first = ChildProcess::Start("\"" + medium.LauncherPath() + "\"");
    HWND confirmation = WaitForDialog(nullptr, first.Id());
    ASSERT_NE(confirmation, nullptr);
    PressButton(confirmation, IDOK);
    WaitUntil([] { return IsProductInstalled(ProductCode(COMPONENT_ACAPELA_CORE)); });
    first.Kill();

    TempFolder logs;
    TraceViewer viewer(logs);
    ASSERT_TRUE(viewer.IsRunning());
    std::thread beside([&] {
        WaitUntil([&] {
            return viewer.Output().find("another installation is in progress") != std::string::npos;
        });
        Sleep(1500);
        DeleteFileA(holdSignal.c_str());
    });
    LauncherSession again({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(again.Run("\"" + medium.LauncherPath() + "\""), 0) << again.Transcript();
    beside.join();

    EXPECT_EQ(medium.SetupLog().size(), 3u);
    ExpectOneInstallationAtATime(medium);
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(ProductCode(row)), "9.1.1") << "row " << row;
    EXPECT_EQ(InstalledVersion(ProductCode(COMPONENT_SCRIVO)), "4.0.96");
    ASSERT_FALSE(again.Seen().empty());
    EXPECT_TRUE(again.Seen()[0].buttons.empty()) << again.Transcript(); // the wait window first
}

// A trace viewer in this process that looks at the launcher's wait window at the very moment
// the launcher traces "Signal message received": the launcher shows the window just before, and
// waits in the send of that text, handling nothing, until the viewer has answered. Each look
// says whether a visible wait window was there and whether it still waited to be painted.
class WaitWindowLooker {
  public:
    struct Look {
        bool shown = false;
        bool pending = false;
    };
    WaitWindowLooker() {
        m_thread = std::thread([this] { Serve(); });
        WaitUntil([this] { return m_window.load() != nullptr; });
    }
    ~WaitWindowLooker() {
        PostMessageA(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    bool IsRunning() const { return m_window.load() != nullptr; }
    std::vector<Look> Looks() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_looks;
    }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<WaitWindowLooker*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == TRACE_MSG_GETFLAGS)
            return TRACE_FLAG_ENABLED;
        if (msg == WM_COPYDATA && self) {
            const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const std::string text(static_cast<const char*>(record->lpData), record->cbData);
            if (record->dwData == TRACE_COPYDATA_TEXT && text == "Signal message received\n")
                self->LookAt(reinterpret_cast<HWND>(wParam));
            return TRUE;
        }
        if (msg == WM_CLOSE) {
            DestroyWindow(hwnd);
            return 0;
        }
        if (msg == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    void Serve() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = TRACE_WINDOW_CLASS;
        RegisterClassA(&wc);
        HWND window = CreateWindowExA(0, TRACE_WINDOW_CLASS, "looker", WS_OVERLAPPED, 0, 0, 0, 0,
                                      nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_window = window;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    }
    // `sender`: the window that the text names as its sender, of the launcher's process.
    void LookAt(HWND sender) {
        DWORD pid = 0;
        GetWindowThreadProcessId(sender, &pid);
        Look look;
        for (HWND wait : FindTopLevelWindows("#32770", "Setup", pid)) {
            if (!IsWindowVisible(wait))
                continue;
            look.shown = true;
            look.pending = look.pending || WaitsToBePainted(wait);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_looks.push_back(look);
    }

    std::atomic<HWND> m_window{nullptr};
    mutable std::mutex m_mutex;
    std::vector<Look> m_looks;
    std::thread m_thread;
};

// The wait window is drawn the moment it appears, not only once the launcher next handles its
// messages: at each completion signal, while the launcher is still busy with it, the window is
// visible and has nothing left to paint.
TEST(WaitWindow, IsDrawnTheMomentItAppears) {
    ASSERT_TRUE(InstallFrenchScrivo("4.0.96"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    WaitWindowLooker looker;
    ASSERT_TRUE(looker.IsRunning());

    LauncherSession session({{IDOK, nullptr}, {IDOK, nullptr}});
    EXPECT_EQ(session.Run("\"" + medium.LauncherPath() + "\""), 0) << session.Transcript();

    EXPECT_EQ(medium.SetupLog().size(), 3u);
    const std::vector<WaitWindowLooker::Look> looks = looker.Looks();
    ASSERT_EQ(looks.size(), 3u) << session.Transcript();
    for (size_t i = 0; i < looks.size(); ++i) {
        EXPECT_TRUE(looks[i].shown) << "signal " << i;
        EXPECT_FALSE(looks[i].pending) << "signal " << i;
    }
}

} // namespace
