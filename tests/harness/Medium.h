// Distribution media for the tests, and a stand-in for the launcher's window that counts the
// completion signals of pkgping.
//
// Classes: Medium, SignalWindow.
//
// A medium is a folder laid out like a real one for one distribution build: that build's
// launcher as setup.exe and pkgping.exe at the root, and for every row the distribution carries
// (for the multi-language rows 1 and 2, every language variant it carries) the fixture
// componentsetup.exe under the row's setup path with the row's own package beside it
// ("<setup name>.msi", built from the row's product and component codes). Each setup started
// from the medium appends its raw command line to "setups.log" at the root, installs its package
// with the properties of its /V argument and then runs the root's pkgping.exe, holding the
// Installer's mutex "Global\_MSIExecute" from just before its installation until pkgping has
// run (and failing with 1618 when another setup holds it); it notes when it started, took and let
// go the mutex, signalled and ended in "timeline.log" (tests/fixtures/ComponentSetup.cpp).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/Harness.h"

struct Distribution;

namespace harness {

// What the medium holds at a row's setup path.
enum class SetupKind {
    Component,      // componentsetup.exe with the row's package beside it
    WithoutPackage, // componentsetup.exe alone: its installation fails and it never signals
    NotAProgram,    // a text file under the setup's name: it cannot be started at all
};

class Medium {
  public:
    // `distribution`: a name of the distribution table (see DistributionNamed); the launcher is
    // bin/setup-<distribution>.exe.
    explicit Medium(std::string distribution);
    ~Medium();
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;

    // Before Build. A row's package version ("9.1.1"; the catalog's version by default).
    Medium& Version(int row, std::string version);
    // What a row's setup path holds (a component setup by default).
    Medium& Kind(int row, SetupKind kind);
    // A row that the distribution does not carry, laid out as if it did.
    Medium& Carry(int row);
    // A file beside a row's setup (beside each of its language variants) that changes what the
    // setup does: ".fails", ".exitcode", ".noinstall", ".nosignal", ".signallater", ".hold", ...
    // with its text
    // (tests/fixtures/ComponentSetup.cpp says what each does).
    Medium& SetupFile(int row, const char* extension, std::string text);
    // The medium's root in these folders below the temporary one ("a\\b"), to lay out a deep
    // medium.
    Medium& Below(const std::string& folders);

    // Lays the medium out; false when a file could not be written or a package not built.
    bool Build();

    // The root with its trailing backslash.
    const std::string& Root() const;
    std::string LauncherPath() const { return Root() + "setup.exe"; }
    // The full path of a row's setup on the medium; for a multi-language row, that of the
    // language variant `language`.
    std::string SetupPath(int row, int language = -1) const;
    // The full path of the package beside it.
    std::string PackagePath(int row, int language = -1) const;
    // The command lines of the setups started so far, one per setup, in order.
    std::vector<std::string> SetupLog() const;
    // What the setups did so far, in order: each start, each take of the Installer's mutex and
    // each refusal for a mutex already held, each signal sent, each release of the mutex, each
    // end.
    struct SetupEvent {
        DWORD tick;
        std::string event; // "start", "busy", "refused", "signal", "idle" or "end"
        std::string setup; // the setup's full path
    };
    std::vector<SetupEvent> Timeline() const;

    const Distribution& TheDistribution() const { return m_distribution; }

  private:
    bool LayOut(int row, const char* relativeSetupPath);

    std::string m_name;
    const Distribution& m_distribution;
    std::unique_ptr<TempFolder> m_folder;
    std::string m_root;
    std::map<int, std::string> m_versions;
    std::map<int, SetupKind> m_kinds;
    std::vector<int> m_extraRows;
    std::multimap<int, std::pair<std::string, std::string>> m_setupFiles;
};

// The distribution of the table named `name` (catalog/Distribution.h). A name that none has
// ends the test program with a message that names it.
const Distribution& DistributionNamed(const std::string& name);

// A top-level window of the launcher's class "SCVSETUP" in the test's own process that counts
// the WM_PACKAGEDONE messages it receives, so that pkgping has a launcher to signal. A process
// holds at most one; it must not also register the launcher's own window class.
class SignalWindow {
  public:
    SignalWindow();
    ~SignalWindow();
    SignalWindow(const SignalWindow&) = delete;
    SignalWindow& operator=(const SignalWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // The launcher's private messages (WM_USER and above) received so far, in order.
    struct Message {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    const std::vector<Message>& Received() const { return m_received; }
    // The WM_PACKAGEDONE messages among them.
    int Signals() const;
    // Handles messages until `count` signals have arrived in all; false after the time-out.
    bool WaitForSignals(int count, DWORD timeoutMs = kPatience);
    // Handles the messages that are already there, and any that arrive within `ms`.
    void Pump(DWORD ms);

  private:
    HWND m_hwnd = nullptr;
    std::vector<Message> m_received;
};

} // namespace harness
