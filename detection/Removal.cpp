// A reported removal of one row's product.
#include "detection/Removal.h"

#include "catalog/Catalog.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/WindowsInstaller.h"
#include "state/RunUser.h"

int UninstallRow(const ComponentStruct& row, int index, HWND owner, int ui, UINT* pError) {
    TraceMessage(REPORT_REMOVING, index, row.pszName, row.pszProductCode, row.nInstMajor,
                 row.nInstMinor, row.nInstBuild);
    UINT error = ERROR_SUCCESS;
    const int removed = UninstallProduct(owner, row.pszProductCode, ui, &error);
    TraceMessage(REPORT_REMOVED, index, error);
    if (pError)
        *pError = error;
    return removed;
}

int RemovalUiFor(const IRunUser& user) {
    return user.ShowsWindows() ? REMOVAL_UI_BASIC : REMOVAL_UI_NONE;
}
