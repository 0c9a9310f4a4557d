// The check of the medium: the setup program of every available row and language variant.
#include "detection/SourceCheck.h"

#include "common/Path.h"
#include "state/RunInputs.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

namespace {

CString SetupPathIn(const char* base, const char* setupPath) {
    CString path(base);
    AppendPath(path, setupPath);
    return path;
}

bool SetupExists(const char* base, const char* setupPath) {
    return FileExists(SetupPathIn(base, setupPath)) != 0;
}

const char* SetupPathOf(const CSetupState& state, int row, int language) {
    const ComponentStruct& component = state.m_Components[row];
    return language == LANGUAGE_NONE ? component.pszSetupPath
                                     : component.pLangStructs[language].pszSetupPath;
}

} // namespace

bool CheckSourcePathsIn(const CSetupState& state, const char* base,
                        const MissingSetupFileReport& report) {
    return CheckSourcePathsWith(
        state,
        [&](int row, int language) { return SetupExists(base, SetupPathOf(state, row, language)); },
        [&](int row, int language, const char* name) {
            report(row, name, SetupPathIn(base, SetupPathOf(state, row, language)));
        });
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

void ProbeMedium(const CSetupState& state, const char* launcherFolder, MediumContents& medium) {
    medium.strLauncherFolder = launcherFolder;
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        const ComponentStruct& component = state.m_Components[row];
        medium.bRowSetupPresent[row] = component.pszSetupPath && *component.pszSetupPath &&
                                       SetupExists(launcherFolder, component.pszSetupPath);
    }
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        medium.bScrivoVariantPresent[language] =
            SetupExists(launcherFolder, SetupPathOf(state, COMPONENT_SCRIVO, language));
        medium.bVocoraVariantPresent[language] =
            SetupExists(launcherFolder, SetupPathOf(state, COMPONENT_VOCORA, language));
    }
}
