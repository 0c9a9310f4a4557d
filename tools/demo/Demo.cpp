// demo: the launcher's main job on a demonstration medium. Lays out the add-voices medium (the
// Acapela core, the European French locale pack and the voice "Antoine" as real Windows
// Installer packages with their setups), installs the main product with a French marker file,
// runs setup.exe on the medium, and reports what the user saw, the setups started and the
// products installed at the end.
//
// usage: demo [--interactive]
//   --interactive   leave the launcher's windows to the user (with a display); otherwise every
//                   box is answered with OK and printed
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/CatalogTable.h"
#include "catalog/Catalog.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Session.h"

using namespace harness;

namespace {

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string Indented(const std::string& text) {
    std::string out = "    ";
    for (char c : text)
        out += c == '\n' ? std::string("\n    ") : std::string(1, c);
    return out;
}

// Catalog texts are Windows-1252; the report is UTF-8.
std::string FromAnsi(const char* text) {
    const int chars = MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(1252, 0, text, -1, &wide[0], chars);
    wide.resize(static_cast<size_t>(chars > 0 ? chars - 1 : 0));
    return Utf8(wide);
}

std::string ButtonNamed(const SeenWindow& seen) {
    for (size_t i = 0; i < seen.buttons.size(); ++i)
        if (seen.view.Buttons()[i] == seen.answer)
            return seen.buttons[i];
    return std::to_string(seen.answer);
}

} // namespace

int main(int argc, char** argv) {
    const bool interactive = argc > 1 && std::strcmp(argv[1], "--interactive") == 0;

    Print("Installing the main product Scrivo 4.0.96 (French) into " + std::string(kScrivoFolder) +
          "\n");
    if (!InstallFrenchScrivo("4.0.96")) {
        Print("demo: the main product could not be installed\n");
        return 1;
    }

    Medium medium("addvoices");
    if (!medium.Build()) {
        Print("demo: the medium could not be laid out\n");
        return 1;
    }
    Print("Medium laid out in " + medium.Root() + "\n\nRunning " + medium.LauncherPath() + "\n\n");

    const std::string command = "\"" + medium.LauncherPath() + "\"";
    long exitCode = 0;
    if (interactive) {
        ChildProcess launcher = ChildProcess::Start(command);
        exitCode = launcher.Wait(INFINITE);
    } else {
        LauncherSession session({}, Answer{IDOK, nullptr});
        exitCode = session.Run(command);
        for (const SeenWindow& seen : session.Seen()) {
            if (seen.buttons.empty()) {
                if (seen.caption == "Setup")
                    Print("[wait window] " + seen.text + "\n\n");
                continue;
            }
            Print("[" + seen.caption + "]\n" + Indented(seen.text) +
                  "\n    answered: " + ButtonNamed(seen) + "\n\n");
        }
    }
    Print("setup.exe ended with exit code " + std::to_string(exitCode) + "\n\n");

    Print("Setups started, with their command lines:\n");
    for (const std::string& line : medium.SetupLog())
        Print("    " + FromAnsi(line.c_str()) + "\n");

    Print("\nProducts of the suite installed now:\n");
    for (int row = 0; row < NUMSCRIVO4_COMPONENTS; ++row) {
        const std::string version = InstalledVersion(kCatalog[row].pszProductCode);
        if (!version.empty())
            Print("    " + FromAnsi(kCatalog[row].pszName) + " " + version + "\n");
    }
    return 0;
}
