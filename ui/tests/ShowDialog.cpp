// showdialog: opens one of the launcher's dialogs or message boxes with sample contents, for
// screenshots. Once the window is on screen it writes its rectangle ("left top width height")
// to the file given, and stays open until the process is ended.
//
// usage: showdialog.exe product|voices|wait|message LANGUAGE RECT_FILE
//        LANGUAGE: 0 English, 1 French, 2 German, 3 Spanish
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "state/SetupState.h"
#include "ui/InstallDialogs.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"
#include "ui/WaitDialog.h"
#include "tests/support/ThisMachine.h"

namespace {

// Waits for a visible top-level window of this process titled `caption`, lets it paint, and
// writes its rectangle.
void ReportWindow(const char* caption, const char* rectFile) {
    for (int tries = 0; tries < 1000; ++tries) {
        HWND window = FindWindowA(nullptr, caption);
        DWORD pid = 0;
        if (window)
            GetWindowThreadProcessId(window, &pid);
        if (window && pid == GetCurrentProcessId() && IsWindowVisible(window)) {
            Sleep(800);
            RECT rect;
            GetWindowRect(window, &rect);
            if (FILE* f = std::fopen(rectFile, "w")) {
                std::fprintf(f, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top);
                std::fclose(f);
            }
            return;
        }
        Sleep(20);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 4)
        return 2;
    const char* scene = __argv[1];
    const char* rectFile = __argv[3];
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = std::atoi(__argv[2]);

    if (std::strcmp(scene, "product") == 0) {
        std::thread reporter(ReportWindow, "Scrivo Installation", rectFile);
        CInstallDlg1 dialog(nullptr);
        dialog.m_bEnableVocoraOnly = true;
        dialog.m_bEnableScrivoAndVocora = true;
        dialog.m_bEnableAddVoices = true;
        dialog.m_bShowVocora = true;
        dialog.m_strAddVoicesLabel.Load(
            LocalizeId(state.m_decided.m_nLanguage, IDS_ADD_NEW_VOICES));
        dialog.DoModal();
        reporter.join();
    } else if (std::strcmp(scene, "voices") == 0) {
        std::thread reporter(ReportWindow, "Scrivo Installation", rectFile);
        for (int index : {COMPONENT_ACAPELA_UK, 30, 35, 36, 40, 41})
            state.m_medium.distribution.bAvailable[index] = 1;
        state.m_chosen.m_pVoiceList = std::make_unique<VoiceList>();
        // It fails only without a list, which is made just above.
        (void)AddTTSLanguagesToList(state.m_medium, state.m_decided.m_nLanguage, state.m_chosen);
        CInstallDlg3 dialog(nullptr);
        dialog.m_pVoiceList = state.m_chosen.m_pVoiceList.get();
        dialog.DoModal();
        reporter.join();
    } else if (std::strcmp(scene, "wait") == 0) {
        std::thread reporter(ReportWindow, "Setup", rectFile);
        CWaitDlg wait;
        wait.m_strText.Load(LocalizeId(state.m_decided.m_nLanguage, IDS_PLEASE_WAIT));
        wait.Create(nullptr);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        reporter.join();
    } else if (std::strcmp(scene, "message") == 0) {
        CString title;
        LoadMessageTitle(state.m_medium, ThisMachine().messages, title);
        std::thread reporter(ReportWindow, title.c_str(), rectFile);
        CString text;
        text.Load(LocalizeId(state.m_decided.m_nLanguage, IDS_ADDON_LANGUAGE_MISMATCH));
        MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR);
        reporter.join();
    } else {
        return 2;
    }
    return 0;
}
