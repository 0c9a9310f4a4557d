// Command line of one component setup: setup path, target folder, silent switch, pieces.
#include "detection/CommandLine.h"

#include "catalog/CatalogTable.h"
#include "common/RunLogName.h"
#include "common/Trace.h"
#include "state/SetupState.h"

namespace {

// Turns a catalog row and the run's choices into the command line that starts the row's setup.
// BuildSetupCommandLine checks the row, finds its setup program, asks whether it runs silent and
// which folder it gets, and hands the pieces to ComposeCommandLine, which alone decides quotes and
// spaces. ResolveSetupPath is the shared lookup behind the tracing ChooseSetupPath and the two
// queries that trace nothing. Nothing is kept between calls: every answer comes from the arguments
// and the catalog.
void TraceUndefinedComponent(int index) {
    TraceMessage("CMainFrame::RunInstall> Undefined component: %d\n", index);
}

// The setup program of a row for the run's language, or null.
const char* ResolveSetupPath(int language, int index) {
    // Reads the row unchecked, so the caller must already know that the index lies within the
    // catalog.
    const CatalogEntry& row = kCatalog[index];
    if (!row.bMultiLanguageProduct)
        return row.pszSetupPath;
    const LangStruct* variants = VariantsOf(index);
    // A language outside the table, such as -1, ends in null like a language without a setup
    // program.
    if (variants && language >= 0 && language < NUM_LANGUAGES) {
        const char* path = variants[language].pszSetupPath;
        // An empty path counts as no setup program, the same as a null one.
        if (path && *path)
            return path;
    }
    return nullptr;
}

bool IsLaunchable(int index) {
    // The cast covers both ends with one comparison: -1 becomes the largest unsigned value and
    // fails the test against 42.
    return static_cast<unsigned>(index) <= static_cast<unsigned>(HIGHEST_LAUNCHABLE_COMPONENT);
}

// The program path as the command line names it, between its quotes.
CString JoinSetupPath(const char* launcherFolder, const char* setupPath) {
    // No separator is added, so the folder must end in a backslash: "D:\" and "Core\setup.exe"
    // give "D:\Core\setup.exe".
    CString path = launcherFolder;
    path += setupPath;
    return path;
}

// The end of a silent setup's /V argument. With nobody to answer a restart prompt, the
// Installer is told never to restart the machine: the launcher's exit code tells the restart.
const char* InstallerOptions(SetupUi ui) {
    switch (ui) {
    case SetupUi::Passive:
        return "ALLUSERS=1 /qb REBOOT=ReallySuppress";
    case SetupUi::Quiet:
        return "ALLUSERS=1 /qn REBOOT=ReallySuppress";
    case SetupUi::Interactive:
        break;
    }
    return "ALLUSERS=1 /qb";
}

// A path inside the /V argument: every backslash doubled, wrapped in a backslash-quote pair.
CString QuotedInsideV(const char* path) {
    // Doubling comes before wrapping, or the backslashes of the wrapping quotes would be doubled
    // as well. C:\X becomes \"C:\\X\".
    CString doubled = path;
    doubled.Replace("\\", "\\\\");
    CString quoted = "\\\"";
    quoted += doubled;
    quoted += "\\\"";
    return quoted;
}

} // namespace

bool RepairsInPlace(const SetupOptions& setup, const SurveyFindings& found, int index) {
    return setup.bRepair && IsInstalledAtMediumVersion(found, index);
}

const char* ChooseSetupPath(int nLanguage, int index) {
    const char* path = ResolveSetupPath(nLanguage, index);
    // The trace line is written here and not in ResolveSetupPath, which keeps CanStartSetup and
    // SetupProgramPath silent.
    if (!path)
        TraceMessage("Can't get the chosen language (%d) of product %d\n", nLanguage, index);
    return path;
}

bool CanStartSetup(const MediumContents& medium, int nLanguage, int index) {
    // The range test comes first because ResolveSetupPath reads the catalog row.
    if (!IsLaunchable(index) || !ResolveSetupPath(nLanguage, index))
        return false;
    // Every language variant has a setup path; the medium carries only some of them.
    return !kCatalog[index].bMultiLanguageProduct || medium.CarriesVariant(index, nLanguage);
}

bool SetupProgramPath(int nLanguage, int index, const char* launcherFolder, CString& path) {
    const char* setupPath = IsLaunchable(index) ? ResolveSetupPath(nLanguage, index) : nullptr;
    if (!setupPath)
        return false;
    path = JoinSetupPath(launcherFolder, setupPath);
    return true;
}

CString QuotedTargetFolder(const SurveyFindings& found, int index, const char* mainProductFolder) {
    const CatalogEntry& row = kCatalog[index];
    const int lenderRow = row.bUseOtherInstallDir ? row.nInstallDirComponent : index;
    const FoundProduct& lender = found.rows[lenderRow];
    CString folder;
    // An installed lender settles the matter even when its folder is empty: mainProductFolder is
    // then not tried.
    if (lender.bInstalled)
        folder = lender.strInstallDir;
    else if (lenderRow == COMPONENT_SCRIVO && mainProductFolder)
        folder = mainProductFolder;
    // Must stay ahead of the quoting: an empty folder would come back as a pair of quotes, which
    // ComposeCommandLine would take for a target.
    if (folder.IsEmpty())
        return CString();
    return QuotedInsideV(folder);
}

CString InstallLogPath(const char* installLogStem, int index) {
    if (!installLogStem || !*installLogStem)
        return CString();
    CString path = installLogStem;
    path += RowInstallLogSuffix(index);
    return path;
}

bool IsSilentSetup(const MediumContents& medium, const SurveyFindings& found, int index,
                   SetupUi ui) {
    // An unattended run is silent whatever the row, so the first-installation exceptions below
    // apply to interactive runs alone.
    if (ui != SetupUi::Interactive)
        return true;
    switch (index) {
    case COMPONENT_TAVLO:
        return found.rows[COMPONENT_TAVLO].bInstalled != 0;
    case COMPONENT_SCRIVO:
        return found.rows[COMPONENT_SCRIVO].bInstalled || medium.IsTavloPackage();
    default:
        return true;
    }
}

CString ComposeCommandLine(const char* launcherFolder, const char* setupPath, bool silent,
                           const CString& quotedTarget, SetupUi ui, const char* properties,
                           const char* installLog) {
    const bool target = !quotedTarget.IsEmpty();
    // `properties` is read without a null test; pass "" for none.
    const bool more = *properties != '\0';
    const bool log = installLog && *installLog;
    CString line = "\"";
    line += JoinSetupPath(launcherFolder, setupPath);
    line += "\"";
    if (silent)
        line += " /s";
    // Must match the condition that closes the quote at the end, or the /V argument is left
    // unbalanced. A silent interactive setup with target C:\X gives /s /V"INSTALLDIR=\"C:\\X\"
    // ALLUSERS=1 /qb"; with nothing to pass on, the line is just the quoted program.
    if (silent || target || more || log)
        line += " /V\"";
    if (target) {
        line += "INSTALLDIR=";
        line += quotedTarget;
    }
    if (more) {
        if (target)
            line += " ";
        line += properties;
    }
    // Each piece adds its space only when something stands before it, so none follows the opening
    // quote.
    if (silent && (target || more))
        line += " ";
    if (silent)
        line += InstallerOptions(ui);
    if (log) {
        if (silent || target || more)
            line += " ";
        line += "/l*v ";
        line += QuotedInsideV(installLog);
    }
    if (silent || target || more || log)
        line += "\"";
    return line;
}

bool BuildSetupCommandLine(const CSetupState& state, int index, const char* launcherFolder,
                           const SetupOptions& setup, CString& commandLine,
                           const char* installLog) {
    const SetupUi ui = setup.ui;
    // An index outside the catalog names no row at all: refused before any row is read.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(NUM_COMPONENTS)) {
        TraceUndefinedComponent(index);
        return false;
    }
    const char* setupPath = ChooseSetupPath(state.m_decided.m_nLanguage, index);
    if (!setupPath)
        return false;
    // Comes after the language lookup, so a row above 42 that has no setup program for the
    // language gets the language's trace line instead of this one. Each refusal leaves
    // `commandLine` as it was.
    if (!IsLaunchable(index)) {
        TraceUndefinedComponent(index);
        return false;
    }
    commandLine = ComposeCommandLine(
        launcherFolder, setupPath, IsSilentSetup(state.m_medium, state.m_found, index, ui),
        QuotedTargetFolder(state.m_found, index, setup.strTargetFolder), ui,
        RepairsInPlace(setup, state.m_found, index) ? REINSTALL_PROPERTIES : "", installLog);
    return true;
}
