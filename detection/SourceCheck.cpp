// The check of the medium: the setup program of every available row and language variant.
#include "detection/SourceCheck.h"

#include "catalog/CatalogTable.h"
#include "common/Path.h"
#include "state/Machine.h"
#include "state/RunInputs.h"
#include "state/RunUser.h"

namespace {

CString SetupPathIn(const char* base, const char* setupPath) {
    CString path(base);
    // The catalog's setup paths lie below the medium's root and climb nothing
    // (catalog/CatalogTable.cpp checks it): the join cannot fail.
    (void)AppendPath(path, setupPath);
    return path;
}

bool SetupExists(IFiles& files, const char* base, const char* setupPath) {
    return files.Exists(SetupPathIn(base, setupPath));
}

// LANGUAGE_NONE selects the row's own path; any other value indexes the row's variant table
// unchecked, so it must be a valid variant number of that row.
const char* SetupPathOf(int row, int language) {
    return language == LANGUAGE_NONE ? kCatalog[row].pszSetupPath
                                     : VariantsOf(row)[language].pszSetupPath;
}

} // namespace

// Presence test and report both build the path from the same row and language, so the path
// reported is exactly the one looked for.
bool CheckSourcePathsIn(const MediumContents& medium, IFiles& files, const char* base,
                        const MissingSetupFileReport& report) {
    return CheckSourcePathsWith(
        medium,
        [&](int row, int language) { return SetupExists(files, base, SetupPathOf(row, language)); },
        [&](int row, int language, const char* name) {
            report(row, name, SetupPathIn(base, SetupPathOf(row, language)));
        });
}

bool CheckSourcePaths(const MediumContents& medium, IFiles& files, const char* launcherFolder,
                      IRunUser& user, CString* pMissing) {
    CString missing;
    const bool complete = CheckSourcePathsIn(
        medium, files, launcherFolder, [&](int row, const char* name, const char* path) {
            CString text;
            text.Format("Internal error: %s missing", name);
            user.Ask(BoxRequest{0, text, nullptr, BOX_ICON_ERROR | BOX_OK});
            CString what;
            // The check ends with the first incomplete row, so the row is named once and its
            // further variants are appended: "row 27 (NAME): A is missing, B is missing".
            if (missing.IsEmpty())
                what.Format("row %d (%s): %s is missing", row, kCatalog[row].pszName, path);
            else
                what.Format(", %s is missing", path);
            missing += what;
        });
    // Written on success too, when it empties whatever the caller's string held.
    if (pMissing)
        *pMissing = missing;
    return complete;
}

// Flags are assigned whether or not the file is found, so probing again replaces earlier answers.
void ProbeMedium(IFiles& files, const char* launcherFolder, MediumContents& medium) {
    medium.strLauncherFolder = launcherFolder;
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        const char* setupPath = kCatalog[row].pszSetupPath;
        // A null or empty catalog path counts as absent without a file lookup; the null test must
        // come first.
        medium.bRowSetupPresent[row] =
            setupPath && *setupPath && SetupExists(files, launcherFolder, setupPath);
    }
    // The same number indexes the flags and the variant tables, so both rows need a variant for
    // each language.
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        medium.bScrivoVariantPresent[language] =
            SetupExists(files, launcherFolder, SetupPathOf(COMPONENT_SCRIVO, language));
        medium.bVocoraVariantPresent[language] =
            SetupExists(files, launcherFolder, SetupPathOf(COMPONENT_VOCORA, language));
    }
}
