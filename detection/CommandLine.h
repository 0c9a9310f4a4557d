// The command line of one component setup: the row's setup program (for a multi-language row,
// that of the chosen language), the silent switch and the target folder handed to the setup's
// Windows Installer package. Platform-free; RunInstall starts what this builds.
#pragma once

#include "framework/String.h"

class CSetupState;
struct MediumContents;
struct SurveyFindings;

// Who watches a component setup's Windows Installer: the person at the screen (the setups'
// own forms), nobody but with its progress shown (/passive), or nobody at all (/quiet). With
// nobody to answer, every setup runs silent and the Installer never restarts the machine.
enum class SetupUi { Interactive, Passive, Quiet };

// What the run says of every component setup it starts: who watches the Installer, the main
// product's folder for its first installation (/targetdir; empty: the setup's own choice), lent
// to the rows that take the main product's folder, whether the run repairs (/repair: a row
// installed at the medium's version is reinstalled in place), and the stem of the Installer's
// logs the setups are told to write (InstallLogPath; empty: none). A switch that changes how
// every setup is started is a field here: the step (plan/PackageStep.h) reads it, for the run
// and for its plan alike.
struct SetupOptions {
    // A run's setups are described by their UI alone unless the command line says more.
    SetupOptions(SetupUi setupUi = SetupUi::Interactive) : ui(setupUi) {} // NOLINT: implicit
    SetupUi ui;
    CString strTargetFolder;
    bool bRepair = false;
    CString strInstallLogStem;
};

// The Installer's properties of a reinstall in place: every feature again, files that are
// missing, older or damaged replaced, the registry entries and shortcuts written again.
constexpr const char* REINSTALL_PROPERTIES = "REINSTALL=ALL REINSTALLMODE=omus";

// A repair's setup of row `index` reinstalls it in place: the row is installed at the medium's
// version, so nothing is removed before its setup and its /V argument has REINSTALL_PROPERTIES.
bool RepairsInPlace(const SetupOptions& setup, const SurveyFindings& found, int index);

// Rows above this index are never started.
constexpr int HIGHEST_LAUNCHABLE_COMPONENT = 42;

// The setup program of row `index`, relative to the launcher folder, for the run's language
// `nLanguage`. Null, with the trace line, when a multi-language row has no setup program for it.
const char* ChooseSetupPath(int nLanguage, int index);

// Whether the launcher can start row `index` at all: a launchable row whose setup program is
// known for the run's language and, for a multi-language row, carried by the medium in that
// language. Traces nothing.
bool CanStartSetup(const MediumContents& medium, int nLanguage, int index);

// The full path of the setup program that row `index`'s command line starts: the launcher
// folder (given with its trailing backslash) joined to the row's setup path for the run's
// language. False, tracing nothing and leaving `path` alone, when no command line would be built
// for the row: outside the launchable rows, or no setup program for the run's language.
bool SetupProgramPath(int nLanguage, int index, const char* launcherFolder, CString& path);

// The target folder as it follows "INSTALLDIR=": every backslash doubled, wrapped in a
// backslash-quote pair on both sides. The folder of the row that lends it (the row itself, or
// the row it borrows from) when that is installed and its folder was found; for the main
// product not installed, `mainProductFolder` (/targetdir) when given; else empty.
CString QuotedTargetFolder(const SurveyFindings& found, int index, const char* mainProductFolder);

// Whether the setup of a launchable row runs silent. With someone at the screen, the keyboard
// product and the main product show their full user interface on a first installation (the main
// product not in the keyboard product's distribution); every other setup, and every setup of an
// unattended run, is silent.
bool IsSilentSetup(const MediumContents& medium, const SurveyFindings& found, int index,
                   SetupUi ui);

// Where row `index`'s setup is told to have its Installer write its verbose log: the run's
// files' stem (the run's log's path without ".log") and "_row<N>_install.log". Empty when the
// stem is: the run keeps no such logs.
CString InstallLogPath(const char* installLogStem, int index);

// Joins the pieces: the quoted program path, then " /s" when silent, then the /V argument with
// INSTALLDIR (when a target is given), the `properties` given (a reinstall's), and, when silent,
// "ALLUSERS=1" with the Installer's options for `ui`: "/qb" for the person at the screen,
// "/qb REBOOT=ReallySuppress" (passive) or "/qn REBOOT=ReallySuppress" (quiet) for nobody; then,
// when `installLog` names a file, the Installer's own logging option, " /l*v" and the file quoted
// as INSTALLDIR's folder is (the /V argument is made for it when the setup has none otherwise).
CString ComposeCommandLine(const char* launcherFolder, const char* setupPath, bool silent,
                           const CString& quotedTarget, SetupUi ui, const char* properties = "",
                           const char* installLog = nullptr);

// The whole command line of row `index` for a run whose setups `setup` describes, the launcher
// folder given with its trailing backslash, with the Installer's log `installLog` when one is
// named. False, with its trace line, when nothing may be started: the index is outside the
// launchable rows or the chosen language has no setup program.
bool BuildSetupCommandLine(const CSetupState& state, int index, const char* launcherFolder,
                           const SetupOptions& setup, CString& commandLine,
                           const char* installLog = nullptr);
