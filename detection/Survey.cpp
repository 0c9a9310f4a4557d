// The survey: every catalog row asked of the Windows Installer, and the languages of the
// installed main product and speech add-on read from their marker files.
#include "detection/Survey.h"

#include <windows.h>

#include "common/Path.h"
#include "common/Trace.h"
#include "detection/WindowsInstaller.h"
#include "framework/Handle.h"
#include "state/SetupState.h"

namespace {

// Room the survey gives the Installer for an install folder, terminator excluded.
constexpr int INSTALL_DIR_SIZE = 260;
// Bytes of a marker file that are read.
constexpr DWORD MARKER_READ_SIZE = 199;

const char* const LANGUAGE_WORDS[NUM_LANGUAGES] = {"english", "french", "german", "spanish",
                                                   "norwegian"};

} // namespace

int GetLanguageIDFromDroppedFile(const char* path) {
    const UniqueFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        TraceMessage("GetLanguageIDFromDroppedFile> Coudln't open file: %s\n", path);
        return LANGUAGE_NONE;
    }

    char text[MARKER_READ_SIZE + 1] = "";
    DWORD bytesRead = 0;
    if (!ReadFile(file.get(), text, MARKER_READ_SIZE, &bytesRead, nullptr)) {
        TraceMessage("GetLanguageIDFromDroppedFile> Coudln't read file: %s\n", path);
        return LANGUAGE_NONE;
    }
    if (bytesRead == 0) {
        TraceMessage("GetLanguageIDFromDroppedFile> File empty: %s\n", path);
        return LANGUAGE_NONE;
    }
    text[bytesRead] = '\0';

    // The text ends at its first NUL byte.
    const CString word(text);
    for (int language = 0; language < NUM_LANGUAGES; ++language)
        if (word.CompareNoCase(LANGUAGE_WORDS[language]) == 0)
            return language;
    TraceMessage("GetLanguageIDFromDroppedFile> Unknown language: %s\n", word.c_str());
    return LANGUAGE_NONE;
}

int RefreshInstalledState(ComponentStruct& row) {
    const int installed = FindExistingInstallations(
        row.pszProductCode, row.nInstMajor, row.nInstMinor, row.nInstBuild, row.pszComponentCode,
        row.nParentLevels, row.strInstallDir.GetBuffer(INSTALL_DIR_SIZE), INSTALL_DIR_SIZE);
    row.strInstallDir.ReleaseBuffer();
    row.bInstalled = installed;
    return installed;
}

int SurveyInstallations(CSetupState& state) {
    return SurveyInstallations(state, [] { return false; });
}

int SurveyInstallations(CSetupState& state, SurveyStop stop) {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        if (stop()) {
            TraceMessage("SurveyInstallations> the run is to end: the survey stopped before row "
                         "%d\n",
                         i);
            return 0;
        }
        ComponentStruct& row = state.m_Components[i];
        const int installed = RefreshInstalledState(row);

        TraceMessage("Product:%s ", row.pszName);
        if (!installed) {
            TraceMessage("not installed\n");
            continue;
        }
        TraceMessage("Version %d.%d.%d installed in %s\n", row.nInstMajor, row.nInstMinor,
                     row.nInstBuild, row.strInstallDir.c_str());
        const char* markerFile = i == COMPONENT_SCRIVO   ? SCRIVO_LANGUAGE_FILE
                                 : i == COMPONENT_VOCORA ? VOCORA_LANGUAGE_FILE
                                                         : nullptr;
        if (markerFile) {
            CString markerPath = row.strInstallDir;
            AppendPath(markerPath, markerFile);
            row.nLanguage = GetLanguageIDFromDroppedFile(markerPath);
        }
    }
    return 1;
}
