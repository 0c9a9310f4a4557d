// The launcher's only access to the Windows Installer: whether a product is installed, at which
// version and in which folder, and its removal. MSI.DLL is not linked: each call loads it from
// the system folder, resolves its entry points by name and frees it before returning.
#pragma once

#include <windows.h>

#include "framework/Handle.h"
#include "framework/String.h"
#include "state/Machine.h"

// MSI.DLL of the system folder, never one found on the search path (the launcher's folder, the
// medium or the current folder could hold a planted copy). Empty when it does not load.
UniqueHModule LoadSystemInstallerLibrary();

// True when the product is installed with a readable "ProductVersion" (written to major, minor,
// build). With a component code and a path buffer (pathSize >= 1), the buffer receives the
// install folder, or empty text when none was found; it is left untouched when the result is
// false.
// An open of the product that fails for another reason than an unknown product is tried again a
// few times, a short pause before each, with a trace line per failure; a product that still
// does not open gets a last trace line that says it is taken as not installed.
[[nodiscard]] bool FindExistingInstallations(const char* productCode, int& major, int& minor,
                                             int& build, const char* componentCode,
                                             int nParentLevels, char* path, int pathSize);
// The same query through an Installer library that is already loaded.
[[nodiscard]] bool FindExistingInstallationsWith(HMODULE msi, const char* productCode, int& major,
                                                 int& minor, int& build, const char* componentCode,
                                                 int nParentLevels, char* path, int pathSize);
// The same query with the install folder, of any length, in `folder` (given a component code),
// and the Installer's error in `pError` when it could not answer: a product that still did not
// open for another reason than an unknown product, or whose version could not be read (0
// otherwise; a missing msi.dll or entry point answers nothing, as for a machine without the
// Installer). A key path longer than the first buffer is asked for again with the room the
// Installer says it needs. FindExistingInstallations' buffer gets the folder only when it fits;
// one that does not is traced and leaves it empty.
[[nodiscard]] bool FindInstallation(const char* productCode, int& major, int& minor, int& build,
                                    const char* componentCode, int nParentLevels, CString* folder,
                                    UINT* pError);
[[nodiscard]] bool FindInstallationWith(HMODULE msi, const char* productCode, int& major,
                                        int& minor, int& build, const char* componentCode,
                                        int nParentLevels, CString* folder, UINT* pError);

// The folder nLevels levels above the folder of a component's key path, without a trailing
// backslash; false with `out` empty when there is none.
[[nodiscard]] bool FindParentDirectory(const char* path, int nLevels, CString& out);

// Whether an installation is under way: the Installer service holds the mutex
// "Global\_MSIExecute" while it runs an installation's execute sequence, and another installation
// started meanwhile fails (1618). The mutex is only looked for, never waited on or kept open.
bool IsInstallerBusy();

// Removes the product with the Installer's UI level `ui` (REMOVAL_UI_), the basic UI owned by
// `owner`. Answers true on success; always returns after a pause of 3000 ms. `pError`, when given,
// receives the Installer's answer (ERROR_SUCCESS, or ERROR_INVALID_FUNCTION when msi.dll is
// unusable). With `logPath`, the Installer appends its verbose account of the removal to that
// file, which the caller has made (MsiEnableLogA, looked up like the other entry points; the
// logging ends with the removal).
[[nodiscard]] bool UninstallProduct(HWND owner, const char* productCode, int ui,
                                    UINT* pError = nullptr, const char* logPath = nullptr);
// The removal itself through an Installer library that is already loaded: no pause and no
// opening or closing trace lines.
[[nodiscard]] bool UninstallProductWith(HMODULE msi, HWND owner, const char* productCode, int ui,
                                        UINT* pError = nullptr, const char* logPath = nullptr);

// The machine's Installer (state/Machine.h) on Windows: the calls above, the basic UI of a removal
// owned by the launcher's window once it exists.
class CWindowsInstaller final : public IInstaller {
  public:
    void SetOwner(HWND owner) { m_owner = owner; }
    [[nodiscard]] bool QueryProduct(const char* productCode, const char* componentCode,
                                    int nParentLevels, FoundProduct& found) override;
    [[nodiscard]] bool RemoveProduct(const char* productCode, int ui, const char* logPath,
                                     unsigned& error) override;
    bool IsBusy() override { return IsInstallerBusy(); }

  private:
    HWND m_owner = nullptr;
};
