// The survey: every catalog row asked of the Windows Installer, and the languages of the
// installed main product and speech add-on read from their marker files.
#include "detection/Survey.h"

#include "catalog/CatalogTable.h"
#include "common/Path.h"
#include "common/Trace.h"
#include "state/Machine.h"
#include "state/RunInputs.h"

namespace {

// Bytes of a marker file that are read.
constexpr unsigned MARKER_READ_SIZE = 199;

// The index of a word is the language id that is returned, so the order must match the LanguageId
// values: "german" gives 2.
const char* const LANGUAGE_WORDS[NUM_LANGUAGES] = {"english", "french", "german", "spanish",
                                                   "norwegian"};

} // namespace

int GetLanguageIDFromDroppedFile(IFiles& files, const char* path) {
    char text[MARKER_READ_SIZE + 1] = "";
    unsigned bytesRead = 0;
    switch (files.ReadStart(path, text, MARKER_READ_SIZE, bytesRead)) {
    case FileRead::NotOpened:
        TraceMessage("GetLanguageIDFromDroppedFile> Coudln't open file: %s\n", path);
        return LANGUAGE_NONE;
    case FileRead::NotRead:
        TraceMessage("GetLanguageIDFromDroppedFile> Coudln't read file: %s\n", path);
        return LANGUAGE_NONE;
    case FileRead::Read:
        break;
    }
    // An empty file is a successful read of no bytes. Without this test it would be traced as an
    // unknown language with no name.
    if (bytesRead == 0) {
        TraceMessage("GetLanguageIDFromDroppedFile> File empty: %s\n", path);
        return LANGUAGE_NONE;
    }
    // At most 199 bytes were asked for, so the terminator lands at index 199 at the latest, the
    // last of the 200-byte buffer.
    text[bytesRead] = '\0';

    // The text ends at its first NUL byte.
    const CString word(text);
    // Nothing is trimmed: "German" matches, but "german" followed by a line break does not.
    for (int language = 0; language < NUM_LANGUAGES; ++language)
        if (word.CompareNoCase(LANGUAGE_WORDS[language]) == 0)
            return language;
    TraceMessage("GetLanguageIDFromDroppedFile> Unknown language: %s\n", word.c_str());
    return LANGUAGE_NONE;
}

bool RefreshInstalledState(IInstaller& installer, SurveyFindings& found, int index) {
    const CatalogEntry& entry = kCatalog[index];
    FoundProduct& row = found.rows[index];
    row.bInstalled = installer.QueryProduct(entry.pszProductCode, entry.pszComponentCode,
                                            entry.nParentLevels, row);
    return row.bInstalled;
}

bool SurveyInstallations(IInstaller& installer, IFiles& files, SurveyFindings& found) {
    return SurveyInstallations(installer, files, found, [] { return false; });
}

bool SurveyInstallations(IInstaller& installer, IFiles& files, SurveyFindings& found,
                         SurveyStop stop) {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        if (stop()) {
            TraceMessage("SurveyInstallations> the run is to end: the survey stopped before row "
                         "%d\n",
                         i);
            return false;
        }
        const bool installed = RefreshInstalledState(installer, found, i);
        const FoundProduct& row = found.rows[i];

        TraceMessage("Product:%s ", kCatalog[i].pszName);
        if (row.nQueryError) {
            // Nothing is decided from a survey with a gap: the rows after it are not asked.
            TraceMessage("not known: the Installer answered %u; the survey stops here\n",
                         row.nQueryError);
            return false;
        }
        if (!installed) {
            TraceMessage("not installed\n");
            continue;
        }
        TraceMessage("Version %d.%d.%d installed in %s\n", row.nInstMajor, row.nInstMinor,
                     row.nInstBuild, row.strInstallDir.c_str());
        int* language = i == COMPONENT_SCRIVO   ? &found.nScrivoLanguage
                        : i == COMPONENT_VOCORA ? &found.nVocoraLanguage
                                                : nullptr;
        if (language && row.strInstallDir.IsEmpty()) {
            // Without its folder the marker's path cannot be formed: no file elsewhere (at the
            // drive's root) is read in its place.
            TraceMessage("GetLanguageIDFromDroppedFile> no folder is known for %s: its marker "
                         "file is not read\n",
                         kCatalog[i].pszName);
        } else if (language) {
            CString markerPath = row.strInstallDir;
            // A plain file name, which climbs nothing: the join cannot fail.
            (void)AppendPath(markerPath,
                             i == COMPONENT_SCRIVO ? SCRIVO_LANGUAGE_FILE : VOCORA_LANGUAGE_FILE);
            *language = GetLanguageIDFromDroppedFile(files, markerPath);
        }
    }
    return true;
}

int FirstUnansweredRow(const SurveyFindings& found) {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        if (found.rows[i].nQueryError)
            return i;
    }
    return -1;
}

bool IsOldBabelInstalled(IInstaller& installer) {
    FoundProduct babel;
    return installer.QueryProduct(BABEL_PRODUCT_CODE, nullptr, 0, babel);
}

void LookForOldBabelEngine(IInstaller& installer, SurveyFindings& found) {
    // The Installer's own lines for the look at the old engine belong to the core's start.
    const CTraceSilence silence;
    found.bOldBabelInstalled = IsOldBabelInstalled(installer);
}
