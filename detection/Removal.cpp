// Reported removals, each with the Installer's own log in a file the launcher makes.
#include "detection/Removal.h"

#include "catalog/CatalogTable.h"
#include "common/RunLogName.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "framework/String.h"
#include "state/Machine.h"
#include "state/RunInputs.h"
#include "state/RunUser.h"

namespace {

// The file for the Installer's log, made here: the folder may be one that every user can write
// (C:\Windows\Temp for SYSTEM), so a file of that name that someone else made is never written
// through. Empty, with the reason reported, when there is none.
CString MakeRemovalLog(IFiles& files, const char* what, const char* runFileStem,
                       const char* suffix) {
    if (!runFileStem || !*runFileStem) {
        TraceMessage(REPORT_REMOVAL_NO_LOG, what, "the run has no folder for its files");
        return CString();
    }
    CString path(runFileStem);
    path += suffix;
    CString why;
    if (!MakeInstallerLogFile(files, path, why)) {
        TraceMessage(REPORT_REMOVAL_NO_LOG, what, why.c_str());
        return CString();
    }
    TraceMessage(REPORT_REMOVAL_LOG, what, path.c_str());
    return path;
}

// The system's words for the Installer's answer, on one line.
CString SystemText(IMessages& messages, unsigned error) {
    const CString text = messages.SystemText(error);
    return text.IsEmpty() ? CString("the system has no text for it") : text;
}

// One removal the launcher asked of the Installer.
struct LoggedRemoval {
    bool removed = false;
    unsigned error = 0;
    CString log; // the Installer's account; empty when none is kept
};

LoggedRemoval RemoveWithLog(const RunMachine& machine, const char* what, const char* productCode,
                            int ui, const char* runFileStem, const char* suffix) {
    LoggedRemoval removal;
    removal.log = MakeRemovalLog(machine.files, what, runFileStem, suffix);
    removal.removed = machine.installer.RemoveProduct(
        productCode, ui, removal.log.IsEmpty() ? nullptr : removal.log.c_str(), removal.error);
    return removal;
}

// A refusal in the system's words, and where the Installer's account of it is.
void ReportRefusal(IMessages& messages, const char* what, const LoggedRemoval& removal) {
    if (removal.error == 0)
        return;
    TraceMessage(REPORT_REMOVAL_REFUSED, what, removal.error,
                 SystemText(messages, removal.error).c_str(),
                 removal.log.IsEmpty() ? "none was kept" : removal.log.c_str());
}

} // namespace

bool MakeInstallerLogFile(IFiles& files, const char* path, CString& why) {
    unsigned long error = 0;
    const NewFile made = files.MakeNew(path, error);
    if (made == NewFile::Made)
        return true;
    if (made == NewFile::AlreadyThere)
        why.Format("%s was there already, made by someone else", path);
    else
        why.Format("%s could not be made (error %lu)", path, error);
    return false;
}

bool UninstallRow(const RunMachine& machine, const SurveyFindings& found, int index, int ui,
                  const char* runFileStem, unsigned* pError) {
    const CatalogEntry& row = kCatalog[index];
    const FoundProduct& installed = found.rows[index];
    TraceMessage(REPORT_REMOVING, index, row.pszName, row.pszProductCode, installed.nInstMajor,
                 installed.nInstMinor, installed.nInstBuild);
    CString what;
    what.Format("row %d", index);
    const LoggedRemoval removal = RemoveWithLog(machine, what, row.pszProductCode, ui, runFileStem,
                                                RowRemovalLogSuffix(index));
    TraceMessage(REPORT_REMOVED, index, removal.error);
    ReportRefusal(machine.messages, what, removal);
    if (pError)
        *pError = removal.error;
    return removal.removed;
}

bool UninstallOldBabel(const RunMachine& machine, int ui, const char* runFileStem) {
    TraceMessage(REPORT_REMOVING_BABEL, BABEL_PRODUCT_CODE);
    const LoggedRemoval removal = RemoveWithLog(machine, REPORT_BABEL, BABEL_PRODUCT_CODE, ui,
                                                runFileStem, BABEL_REMOVAL_LOG_SUFFIX);
    TraceMessage(REPORT_REMOVED_BABEL, removal.error);
    ReportRefusal(machine.messages, REPORT_BABEL, removal);
    return removal.removed;
}

int RemovalUiFor(const IRunUser& user) {
    return user.ShowsWindows() ? REMOVAL_UI_BASIC : REMOVAL_UI_NONE;
}
