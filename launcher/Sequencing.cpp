// Package sequencing: start a package (removing an installed copy first) and, on each
// completion signal, run the finished package's post-install actions, wait three seconds and
// start the next one, until none is left.
#include "launcher/MainFrame.h"

#include <shlobj.h>

#include "common/Trace.h"
#include "detection/WindowsInstaller.h"
#include "framework/Modal.h"
#include "launcher/PackageSearch.h"
#include "runner/PostInstall.h"
#include "runner/RunInstall.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/WaitDialog.h"

namespace {

constexpr DWORD PACKAGE_GAP_MS = 3000;

} // namespace

BOOL CMainFrame::InstallNextPackage(int index) {
    TraceMessage("InstallNextPackage> running install for package %d\n", m_nCurrentPackage);
    ComponentStruct& row = m_Components[index];

    if (index == COMPONENT_SCRIVO && row.bInstalled) {
        CString text;
        text.Load(LocalizeId(*this, IDS_WILL_UPGRADE));
        FrameMessageBox(text, MB_SYSTEMMODAL | MB_ICONINFORMATION);
    }

    // Nothing is removed or started once the run is to end; the removal's own window runs
    // messages, so a close can also arrive during it.
    if (IsCloseRequested())
        return FALSE;
    BOOL started = FALSE;
    if (!row.bInstalled || UninstallProduct(m_hWnd, row.pszProductCode, 1)) {
        if (row.bInstalled && IsCloseRequested())
            return FALSE;
        if (index == COMPONENT_ACAPELA_CORE)
            DeleteAcapelaTokenEnum();
        if (index == COMPONENT_SCRIVO) {
            CString path;
            m_bScrivoIconPreviouslyExisted =
                LookForScrivoIcon(CSIDL_DESKTOPDIRECTORY, path) ||
                        LookForScrivoIcon(CSIDL_COMMON_DESKTOPDIRECTORY, path)
                    ? 1
                    : 0;
            TraceMessage("m_bScrivoIconPreviouslyExisted = %d\n", m_bScrivoIconPreviouslyExisted);
        }
        started = RunInstall(*this, index, *this, m_dwPackageStartTick) ? TRUE : FALSE;
        if (index == COMPONENT_SCRIVO)
            m_bPostInstallScrivo = 1;
        else if (index == COMPONENT_TAVLO)
            m_bPostInstallTavlo = 1;
    }

    if (started) {
        m_nCurrentPackage = index + 1;
        m_phase = RunPhase::WaitingForPackage;
        return TRUE;
    }
    if (IsCloseRequested())
        return FALSE;
    CString format;
    format.Load(LocalizeId(*this, IDS_INSTALL_PROBLEM));
    CString text;
    text.Format(format, row.pszName);
    FrameMessageBox(text, MB_SYSTEMMODAL | MB_ICONERROR);
    return FALSE;
}

LRESULT CMainFrame::OnPackageSignal(WPARAM, LPARAM) {
    CWaitDlg wait;
    wait.m_strText.Load(LocalizeId(*this, IDS_PLEASE_WAIT));
    wait.Create(m_hWnd);
    // Painted now: the handler runs no message loop until it returns.
    RedrawWindow(wait.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TraceMessage("Signal message received\n");

    if (m_bPostInstallTavlo) {
        m_bPostInstallTavlo = 0;
        RegistryMapIniFile();
    }
    if (m_bPostInstallScrivo) {
        m_bPostInstallScrivo = 0;
        ComponentStruct& scrivo = m_Components[COMPONENT_SCRIVO];
        char* folder = scrivo.strInstallDir.GetBuffer(261);
        scrivo.bInstalled = FindExistingInstallations(
            scrivo.pszProductCode, scrivo.nInstMajor, scrivo.nInstMinor, scrivo.nInstBuild,
            scrivo.pszComponentCode, scrivo.nParentLevels, folder, 260);
        scrivo.strInstallDir.ReleaseBuffer();
        TraceMessage("Scrivo has been installed in: %s\n", scrivo.strInstallDir.c_str());
        if (m_bTavloPackage && !m_bScrivoIconPreviouslyExisted) {
            TraceMessage("Trying to delete icon\n");
            DeleteScrivoShortcuts();
        }
    }

    const int start = m_nCurrentPackage;
    int next = -1;
    const bool found = FindNextPackageToInstall(*this, start, next);
    TraceMessage("CMainFrame::OnPackageSignal() FindNextPackageToInstall(%d) found %d: %s\n", start,
                 next, found ? "TRUE" : "FALSE");
    BOOL ok = TRUE;
    if (found) {
        // The gap handles no message but the wait window's painting: a signal, a close or a
        // timer waits in the queue, and a close that came meanwhile keeps the next package from
        // being started.
        WaitPaintingOnly(GetTickCount(), PACKAGE_GAP_MS);
        m_nCurrentPackage = next;
        ok = InstallNextPackage(next);
    }
    wait.DestroyWindow();

    if (!ok || IsCloseRequested()) {
        PostMessage(WM_CLOSE, 0, 0);
    } else if (!found) {
        CString text;
        text.Load(LocalizeId(*this, IDS_INSTALL_SUCCESS));
        FrameMessageBox(text, MB_SYSTEMMODAL | MB_ICONINFORMATION);
        PostMessage(WM_CLOSE, 0, 0);
    }
    return 0;
}
