// The check of the medium: the setup program of every available row and language variant.
#include "detection/SourceCheck.h"

#include "common/Path.h"
#include "common/Trace.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

namespace {

CString SetupPathIn(const char* base, const char* setupPath) {
    CString path(base);
    AppendPath(path, setupPath);
    return path;
}

} // namespace

bool CheckSourcePathsIn(const CSetupState& state, const char* base,
                        const MissingSetupReport& report) {
    bool result = true;
    for (int i = 0; i < NUM_COMPONENTS && result; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        if (row.bMultiLanguageProduct) {
            for (int j = 0; j < NUM_LANGUAGES; ++j) {
                const LangStruct& variant = row.pLangStructs[j];
                if (!variant.bAvailable)
                    continue;
                const CString path = SetupPathIn(base, variant.pszSetupPath);
                if (FileExists(path))
                    continue;
                result = false;
                TraceMessage("CheckSourcePaths() missing product (i) %d, LangStruct (j)%d, "
                             "bMultiLanguageProduct is TRUE\n",
                             i, j);
                report(i, variant.pszName, path);
            }
        } else if (row.bAvailable) {
            const CString path = SetupPathIn(base, row.pszSetupPath);
            if (FileExists(path))
                continue;
            result = false;
            TraceMessage("CheckSourcePaths() missing product (i) %d,bMultiLanguageProduct is "
                         "FALSE\n",
                         i);
            report(i, row.pszName, path);
        }
    }
    return result;
}

bool CheckSourcePaths(const CSetupState& state, const char* launcherFolder, IRunUser& user,
                      CString* pMissing) {
    CString missing;
    const bool complete =
        CheckSourcePathsIn(state, launcherFolder, [&](int row, const char* name, const char* path) {
            CString text;
            text.Format("Internal error: %s missing", name);
            user.Ask(BoxRequest{0, text, nullptr, MB_ICONERROR | MB_OK});
            CString what;
            if (missing.IsEmpty())
                what.Format("row %d (%s): %s is missing", row, state.m_Components[row].pszName,
                            path);
            else
                what.Format(", %s is missing", path);
            missing += what;
        });
    if (pMissing)
        *pMissing = missing;
    return complete;
}
