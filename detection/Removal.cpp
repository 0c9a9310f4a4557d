// Reported removals, each with the Installer's own log in a file the launcher makes.
#include "detection/Removal.h"

#include "catalog/Catalog.h"
#include "common/RunLogName.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/WindowsInstaller.h"
#include "framework/Handle.h"
#include "framework/String.h"
#include "state/RunUser.h"

namespace {

// The file for the Installer's log, made here: the folder may be one that every user can write
// (C:\Windows\Temp for SYSTEM), so a file of that name that someone else made is never written
// through. Empty, with the reason reported, when there is none.
CString MakeRemovalLog(const char* what, const char* runFileStem, const char* suffix) {
    if (!runFileStem || !*runFileStem) {
        TraceMessage(REPORT_REMOVAL_NO_LOG, what, "the run has no folder for its files");
        return CString();
    }
    CString path(runFileStem);
    path += suffix;
    const UniqueFileHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        CString why;
        why.Format(error == ERROR_FILE_EXISTS ? "%s was there already, made by someone else"
                                              : "%s could not be made (error %lu)",
                   path.c_str(), error);
        TraceMessage(REPORT_REMOVAL_NO_LOG, what, why.c_str());
        return CString();
    }
    TraceMessage(REPORT_REMOVAL_LOG, what, path.c_str());
    return path;
}

// The system's words for the Installer's answer, on one line.
CString SystemText(UINT error) {
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    CString line;
    for (DWORD i = 0; i < length; ++i)
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    while (!line.IsEmpty() && line[line.GetLength() - 1] == ' ')
        line = CString(line.c_str(), line.GetLength() - 1);
    return line.IsEmpty() ? CString("the system has no text for it") : line;
}

// One removal the launcher asked of the Installer.
struct LoggedRemoval {
    int removed = 0;
    UINT error = ERROR_SUCCESS;
    CString log; // the Installer's account; empty when none is kept
};

LoggedRemoval RemoveWithLog(const char* what, const char* productCode, HWND owner, int ui,
                            const char* runFileStem, const char* suffix) {
    LoggedRemoval removal;
    removal.log = MakeRemovalLog(what, runFileStem, suffix);
    removal.removed = UninstallProduct(owner, productCode, ui, &removal.error,
                                       removal.log.IsEmpty() ? nullptr : removal.log.c_str());
    return removal;
}

// A refusal in the system's words, and where the Installer's account of it is.
void ReportRefusal(const char* what, const LoggedRemoval& removal) {
    if (removal.error == ERROR_SUCCESS)
        return;
    TraceMessage(REPORT_REMOVAL_REFUSED, what, removal.error, SystemText(removal.error).c_str(),
                 removal.log.IsEmpty() ? "none was kept" : removal.log.c_str());
}

} // namespace

int UninstallRow(const ComponentStruct& row, int index, HWND owner, int ui, const char* runFileStem,
                 UINT* pError) {
    TraceMessage(REPORT_REMOVING, index, row.pszName, row.pszProductCode, row.nInstMajor,
                 row.nInstMinor, row.nInstBuild);
    CString what;
    what.Format("row %d", index);
    const LoggedRemoval removal =
        RemoveWithLog(what, row.pszProductCode, owner, ui, runFileStem, RowRemovalLogSuffix(index));
    TraceMessage(REPORT_REMOVED, index, removal.error);
    ReportRefusal(what, removal);
    if (pError)
        *pError = removal.error;
    return removal.removed;
}

int UninstallOldBabel(HWND owner, int ui, const char* runFileStem) {
    TraceMessage(REPORT_REMOVING_BABEL, BABEL_PRODUCT_CODE);
    const LoggedRemoval removal = RemoveWithLog(REPORT_BABEL, BABEL_PRODUCT_CODE, owner, ui,
                                                runFileStem, BABEL_REMOVAL_LOG_SUFFIX);
    TraceMessage(REPORT_REMOVED_BABEL, removal.error);
    ReportRefusal(REPORT_BABEL, removal);
    return removal.removed;
}

int RemovalUiFor(const IRunUser& user) {
    return user.ShowsWindows() ? REMOVAL_UI_BASIC : REMOVAL_UI_NONE;
}
