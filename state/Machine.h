// The machine a run works on, behind small interfaces: the Windows Installer, the processes of
// the component setups, the windows of other programs, the clock, the files, the registry and
// shell actions, and the message texts. Each has its Win32 form in a thin file of the subsystem
// it belongs to (ui/WindowsMachine.h gathers them) and a stand-in for tests
// (tests/support/StandInMachine.h). Platform-free.
//
// Interfaces: IInstaller, IProcesses, IWindows, IClock, IFiles, IShell, IMessages; RunMachine.
#pragma once

#include <cstdint>

#include "framework/String.h"

struct FoundProduct;

// What the Installer shows during a removal: whatever its level already was, its basic UI owned
// by the launcher's window, or nothing at all (nobody is at the screen).
constexpr int REMOVAL_UI_UNCHANGED = 0;
constexpr int REMOVAL_UI_BASIC = 1;
constexpr int REMOVAL_UI_NONE = 2;

// The Windows Installer.
class IInstaller {
  public:
    // True when the product is installed with a readable version, written to `found` with the
    // install folder (the folder `nParentLevels` above the key path of `componentCode`; empty when
    // none was found; no folder is asked for without a component code). False when it is not
    // installed or the Installer cannot be used: `found`'s folder is then left as it was. When
    // the Installer could not answer, its error is in `found.nQueryError` (else 0 is written).
    // (detection/WindowsInstaller.h, FindExistingInstallations, says more.)
    [[nodiscard]] virtual bool QueryProduct(const char* productCode, const char* componentCode,
                                            int nParentLevels, FoundProduct& found) = 0;
    // Removes the product with the Installer's UI level `ui` (REMOVAL_UI_); with `logPath`, the
    // Installer appends its account of the removal there. True on success; `error` receives
    // the Installer's answer. Returns after the pause that follows every removal.
    [[nodiscard]] virtual bool RemoveProduct(const char* productCode, int ui, const char* logPath,
                                             unsigned& error) = 0;
    // Another installation is under way: a removal or a setup started now would fail.
    virtual bool IsBusy() = 0;

  protected:
    ~IInstaller() = default;
};

// The processes of the component setups the run starts.
class IProcesses {
  public:
    // Starts the command line as it is, its window shown normally, without waiting. True with
    // the process in `process` (never 0); false, traced, when it could not be started.
    [[nodiscard]] virtual bool Start(const char* commandLine, unsigned& process) = 0;
    // True once the process has ended, with its exit code.
    virtual bool HasEnded(unsigned process, unsigned long& exitCode) = 0;
    // The run asks no more about the process.
    virtual void Release(unsigned process) = 0;

  protected:
    ~IProcesses() = default;
};

// Windows of other programs.
class IWindows {
  public:
    // The main product runs: a top-level window of class "ScrivoToolbar" exists.
    virtual bool MainProductRuns() = 0;
    // One of the launchers this one asked to close at start still has its window.
    virtual bool EarlierLauncherRuns() = 0;

  protected:
    ~IWindows() = default;
};

// The clock.
class IClock {
  public:
    // The millisecond tick count; differences are taken as unsigned 32-bit.
    virtual std::uint32_t Ticks() = 0;
    // Until `ms` have passed since the tick `start`: the launcher's windows are repainted and
    // nothing else is handled (the gap between two packages, the pause after a removal).
    virtual void WaitPaintingOnly(std::uint32_t start, std::uint32_t ms) = 0;

  protected:
    ~IClock() = default;
};

// How a new file came to be made, or not.
enum class NewFile {
    Made,
    AlreadyThere, // a file of that name was there, made by someone else
    Failed,       // not made, for the reason `error` gives
};

// How the first bytes of a file were read, or not.
enum class FileRead { Read, NotOpened, NotRead };

// The files.
class IFiles {
  public:
    // At least one file or folder matches `path` (wildcards allowed).
    virtual bool Exists(const char* path) = 0;
    // `path` is a file (not a folder).
    virtual bool IsFile(const char* path) = 0;
    // Reads at most `size` bytes of the file into `buffer`, `bytesRead` how many.
    [[nodiscard]] virtual FileRead ReadStart(const char* path, char* buffer, unsigned size,
                                             unsigned& bytesRead) = 0;
    // Makes the file, new, empty; never writes through one that is there.
    [[nodiscard]] virtual NewFile MakeNew(const char* path, unsigned long& error) = 0;

  protected:
    ~IFiles() = default;
};

// The registry and shell actions around the installs.
class IShell {
  public:
    // The upgrade marker (runner/UpgradeMarker.h). Whether it could be set or removed is not the
    // run's to act on: it only lets a later run resume an upgrade, the run goes on the same
    // without it, and a marker that was not there is the usual answer of its removal.
    virtual bool UpgradeMarkerExists() = 0;
    virtual bool SetUpgradeMarker() = 0;
    virtual bool DeleteUpgradeMarker() = 0;
    // The post-install actions (runner/PostInstall.h).
    virtual bool DeleteAcapelaTokenEnum() = 0;
    // The main product's desktop shortcut is on the user's or, failing that, the common desktop.
    virtual bool ScrivoIconExists() = 0;
    virtual void DeleteScrivoShortcuts() = 0;
    // Its failure is traced where it happens; the run goes on to the next package.
    virtual bool RegistryMapIniFile() = 0;
    // The clean-up's last step: the main product's settings of the current user removed.
    virtual void DeleteUserSettings() = 0;

  protected:
    ~IShell() = default;
};

// The message texts.
class IMessages {
  public:
    // The string table's entry `id`; empty when there is none.
    virtual CString Load(unsigned id) = 0;
    // The system's words for error `error`, on one line.
    virtual CString SystemText(unsigned long error) = 0;

  protected:
    ~IMessages() = default;
};

// The whole machine, as a run is given it.
struct RunMachine {
    IInstaller& installer;
    IProcesses& processes;
    IWindows& windows;
    IClock& clock;
    IFiles& files;
    IShell& shell;
    IMessages& messages;
};
