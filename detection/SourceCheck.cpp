// The check of the medium: the setup program of every available row and language variant.
#include "detection/SourceCheck.h"

#include "common/Path.h"
#include "common/Trace.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

namespace {

bool SetupExists(const char* base, const char* setupPath) {
    CString path(base);
    AppendPath(path, setupPath);
    return FileExists(path) != 0;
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
                if (!variant.bAvailable || SetupExists(base, variant.pszSetupPath))
                    continue;
                result = false;
                TraceMessage("CheckSourcePaths() missing product (i) %d, LangStruct (j)%d, "
                             "bMultiLanguageProduct is TRUE\n",
                             i, j);
                report(variant.pszName);
            }
        } else if (row.bAvailable && !SetupExists(base, row.pszSetupPath)) {
            result = false;
            TraceMessage("CheckSourcePaths() missing product (i) %d,bMultiLanguageProduct is "
                         "FALSE\n",
                         i);
            report(row.pszName);
        }
    }
    return result;
}

bool CheckSourcePaths(const CSetupState& state, const char* launcherFolder, IRunUser& user) {
    return CheckSourcePathsIn(state, launcherFolder, [&user](const char* name) {
        CString text;
        text.Format("Internal error: %s missing", name);
        user.Ask(BoxRequest{0, text, nullptr, MB_ICONERROR | MB_OK});
    });
}
