// Test media laid out from the catalog, and the window that counts pkgping's signals.
#include "tests/harness/Medium.h"

#include <algorithm>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "catalog/Distribution.h"
#include "common/WindowProtocol.h"
#include "catalog/CatalogTable.h"
#include "state/RunInputs.h"
#include "tests/harness/Packages.h"

namespace harness {

namespace {

// Joins the three catalog numbers with dots, so 9, 1 and 1 give "9.1.1". LayOut falls back on this
// when Version set nothing for the row.
std::string CatalogVersion(const CatalogEntry& row) {
    return std::to_string(row.nMajor) + "." + std::to_string(row.nMinor) + "." +
           std::to_string(row.nBuild);
}

// Cuts at the last dot of the whole path, so "a\setup.exe" with ".msi" gives "a\setup.msi". The
// extension brings its own dot, and the file name needs one too: otherwise a dot in a folder name
// would be the cut.
std::string WithExtension(const std::string& path, const char* extension) {
    return path.substr(0, path.rfind('.')) + extension;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The setup path of `row` for `language` (ignored for a single-language row); null when none.
const char* RelativeSetupPath(int row, int language) {
    const CatalogEntry& component = kCatalog[row];
    if (!component.bMultiLanguageProduct)
        return component.pszSetupPath;
    const LangStruct* variants = VariantsOf(row);
    // SetupPath's default language of -1 ends here, so asking for a multi-language row without
    // naming a variant gives no path.
    if (!variants || language < 0 || language >= NUM_LANGUAGES)
        return nullptr;
    return variants[language].pszSetupPath;
}

} // namespace

const Distribution& DistributionNamed(const std::string& name) {
    const Distribution* const distribution = FindDistribution(name.c_str());
    if (!distribution) {
        // A misspelt name would otherwise lay out some other medium and test that one.
        std::fprintf(stderr, "DistributionNamed: no distribution is named \"%s\"\n", name.c_str());
        // abort need not flush open streams, so the message is pushed out first.
        std::fflush(stderr);
        std::abort();
    }
    return *distribution;
}

// Each initialiser uses an earlier member: the distribution is looked up by m_name, and m_root
// comes from m_folder. Members are initialised in the order the class declares them, so that order
// must stay. An unknown name ends the program before a temporary folder is made.
Medium::Medium(std::string distribution)
    : m_name(std::move(distribution)), m_distribution(DistributionNamed(m_name)),
      m_folder(std::make_unique<TempFolder>()), m_root(m_folder->Path()) {}

Medium::~Medium() = default;

// A second call for the same row replaces the first. The setting is read only by LayOut, so it has
// no effect after Build.
Medium& Medium::Version(int row, std::string version) {
    m_versions[row] = std::move(version);
    return *this;
}

Medium& Medium::Kind(int row, SetupKind kind) {
    m_kinds[row] = kind;
    return *this;
}

Medium& Medium::Carry(int row) {
    // Duplicates do no harm, since Build turns the list into a set.
    m_extraRows.push_back(row);
    return *this;
}

Medium& Medium::SetupFile(int row, const char* extension, std::string text) {
    // A multimap, so one row can have several files. Equal keys keep their insertion order, so of
    // two entries with the same extension the later one is written last and stays.
    m_setupFiles.emplace(row, std::make_pair(std::string(extension), std::move(text)));
    return *this;
}

Medium& Medium::Below(const std::string& folders) {
    // Starts again from the temporary folder, so a second call replaces the first one's folders
    // rather than adding to them.
    m_root = m_folder->Path() + folders + "\\";
    return *this;
}

const std::string& Medium::Root() const {
    return m_root;
}

std::string Medium::SetupPath(int row, int language) const {
    const char* relative = RelativeSetupPath(row, language);
    return relative ? Root() + relative : std::string();
}

std::string Medium::PackagePath(int row, int language) const {
    const std::string setup = SetupPath(row, language);
    // An empty path is passed on as it is, because WithExtension would turn it into ".msi".
    return setup.empty() ? setup : WithExtension(setup, ".msi");
}

bool Medium::Build() {
    // Makes missing parent folders as well. The root goes in without its trailing backslash, and a
    // folder that already exists is as good as a new one.
    const int made =
        SHCreateDirectoryExA(nullptr, Root().substr(0, Root().size() - 1).c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS)
        return false;
    if (!CopyFileA(BinPath(("setup-" + m_name + ".exe").c_str()).c_str(), LauncherPath().c_str(),
                   FALSE) ||
        !CopyFileA(BinPath("pkgping.exe").c_str(), (Root() + "pkgping.exe").c_str(), FALSE))
        return false;

    const MediumContents medium(m_distribution);
    const std::set<int> extra(m_extraRows.begin(), m_extraRows.end());
    // The previous-generation rows repeat the setup paths of rows 1 to 11: one setup per path.
    std::set<std::string> laidOut;
    // Rows run in ascending order and the first to claim a path lays it out. For a path shared by
    // two available rows, the settings of the lower row are the ones that count.
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        const bool carried = extra.count(row) != 0;
        for (int language = 0; language < NUM_LANGUAGES; ++language) {
            // A single-language row gives the same path for every language, and laidOut lets only
            // the first one through.
            const char* relative = RelativeSetupPath(row, language);
            const bool available = kCatalog[row].bMultiLanguageProduct
                                       ? medium.CarriesVariant(row, language)
                                       : medium.Carries(row);
            // The insert must come last: a row that is neither available nor carried must not
            // claim its path, or a later row with the same path would be skipped.
            if (!relative || !(available || carried) || !laidOut.insert(relative).second)
                continue;
            if (!LayOut(row, relative))
                return false;
        }
    }
    return true;
}

bool Medium::LayOut(int row, const char* relativeSetupPath) {
    const std::string setup = Root() + relativeSetupPath;
    const std::string folder = setup.substr(0, setup.rfind('\\'));
    const int created = SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS)
        return false;

    const auto kind = m_kinds.find(row);
    // The first two kinds return from the switch, so files given through SetupFile and a version
    // apply to a component setup alone.
    switch (kind == m_kinds.end() ? SetupKind::Component : kind->second) {
    case SetupKind::NotAProgram:
        return WriteText(setup, "This is not a program.\r\n");
    case SetupKind::WithoutPackage:
        return CopyFileA(BinPath("componentsetup.exe").c_str(), setup.c_str(), FALSE) != FALSE;
    case SetupKind::Component:
        break;
    }
    if (!CopyFileA(BinPath("componentsetup.exe").c_str(), setup.c_str(), FALSE))
        return false;
    const auto files = m_setupFiles.equal_range(row);
    for (auto file = files.first; file != files.second; ++file) {
        if (!WriteText(WithExtension(setup, file->second.first.c_str()), file->second.second))
            return false;
    }
    // The package takes the setup's name with ".msi", the same path that PackagePath answers.
    const auto version = m_versions.find(row);
    return BuildPackage(PackageForRow(row, version == m_versions.end()
                                               ? CatalogVersion(kCatalog[row])
                                               : version->second),
                        WithExtension(setup, ".msi"));
}

std::vector<std::string> Medium::SetupLog() const {
    // While no setup has written the log, opening fails and the result is empty.
    std::ifstream in(Root() + "setups.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<Medium::SetupEvent> Medium::Timeline() const {
    std::ifstream in(Root() + "timeline.log", std::ios::binary);
    std::vector<SetupEvent> events;
    for (std::string line; std::getline(in, line);) {
        // Only the first two spaces separate fields, so a path may contain spaces: "1200 start
        // C:\a b\setup.exe" gives 1200, "start" and "C:\a b\setup.exe". Lines with fewer than two
        // spaces are skipped. The first field has to be a number, since stoul throws otherwise.
        const size_t first = line.find(' ');
        const size_t second = line.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        events.push_back({static_cast<DWORD>(std::stoul(line.substr(0, first))),
                          line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return events;
}

// SignalWindow

namespace {

LRESULT CALLBACK SignalWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER) {
        // The pointer is stored only after CreateWindowExA returns, so it is null for anything
        // that arrives during creation.
        auto* received = reinterpret_cast<std::vector<SignalWindow::Message>*>(
            GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (received)
            received->push_back({msg, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Dispatches this thread's messages until `done` answers true; false after `timeoutMs`.
template <typename Done> bool PumpUntil(Done done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        // Empties the queue before asking `done`, so the condition sees every message that was
        // waiting, even with a time-out of 0.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        // The unsigned difference stays right when the tick count wraps round to 0.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // Sleeps until new input arrives or the remaining time is over. The queue has to be
        // drained first, since this call does not wake for messages that an earlier peek has
        // already seen.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

} // namespace

SignalWindow::SignalWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SignalWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = LAUNCHER_WINDOW_CLASS;
    // A second window of the same test registers nothing new.
    RegisterClassA(&wc);
    m_hwnd = CreateWindowExA(0, LAUNCHER_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
    // The window keeps the address of m_received, so the object must stay where it is; the deleted
    // copy operations see to that.
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_received));
}

SignalWindow::~SignalWindow() {
    // The vector still exists while this body runs, so a message that arrives during destruction
    // has a place to go. DestroyWindow works only on the thread that created the window.
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

int SignalWindow::Signals() const {
    return static_cast<int>(
        std::count_if(m_received.begin(), m_received.end(),
                      [](const Message& m) { return m.msg == WM_PACKAGEDONE; }));
}

void SignalWindow::Pump(DWORD ms) {
    // The condition is never met, so this runs for the whole time given.
    PumpUntil([] { return false; }, ms);
}

bool SignalWindow::WaitForSignals(int count, DWORD timeoutMs) {
    // Counts from the window's construction, not from this call: to wait for a second signal, pass
    // 2.
    return PumpUntil([&] { return Signals() >= count; }, timeoutMs);
}

} // namespace harness
