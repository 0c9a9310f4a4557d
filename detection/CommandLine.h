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
// backslash-quote pair on both sides. Empty when the folder is not known: the row that lends
// it (the row itself, or the row it borrows from) is not installed or its folder was not found.
CString QuotedTargetFolder(const SurveyFindings& found, int index);

// Whether the setup of a launchable row runs silent. With someone at the screen, the keyboard
// product and the main product show their full user interface on a first installation (the main
// product not in the keyboard product's distribution); every other setup, and every setup of an
// unattended run, is silent.
bool IsSilentSetup(const MediumContents& medium, const SurveyFindings& found, int index,
                   SetupUi ui);

// Joins the pieces: the quoted program path, then " /s" when silent, then the /V argument with
// INSTALLDIR (when a target is given) and, when silent, "ALLUSERS=1" with the Installer's
// options for `ui`: "/qb" for the person at the screen, "/qb REBOOT=ReallySuppress" (passive)
// or "/qn REBOOT=ReallySuppress" (quiet) for nobody.
CString ComposeCommandLine(const char* launcherFolder, const char* setupPath, bool silent,
                           const CString& quotedTarget, SetupUi ui);

// The whole command line of row `index` for a run whose setups `ui` describes, the launcher
// folder given with its trailing backslash. False, with its trace line, when nothing may be
// started: the index is outside the launchable rows or the chosen language has no setup program.
bool BuildSetupCommandLine(const CSetupState& state, int index, const char* launcherFolder,
                           SetupUi ui, CString& commandLine);
