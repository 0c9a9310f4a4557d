// Windows Installer access through MSI.DLL bound at run time.
#include "detection/WindowsInstaller.h"

#include <msi.h>

#include <cstring>

#include "common/FunctionLookup.h"
#include "common/Path.h"
#include "common/Trace.h"
#include "detection/InstallerParsing.h"
#include "framework/Modal.h"
#include "state/RunInputs.h"

namespace {

using MsiOpenProductAFn = UINT(WINAPI*)(LPCSTR, MSIHANDLE*);
using MsiCloseHandleFn = UINT(WINAPI*)(MSIHANDLE);
using MsiGetProductPropertyAFn = UINT(WINAPI*)(MSIHANDLE, LPCSTR, LPSTR, LPDWORD);
using MsiGetComponentPathAFn = INSTALLSTATE(WINAPI*)(LPCSTR, LPCSTR, LPSTR, LPDWORD);
using MsiSetInternalUIFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
using MsiConfigureProductAFn = UINT(WINAPI*)(LPCSTR, int, INSTALLSTATE);
using MsiEnableLogAFn = UINT(WINAPI*)(DWORD, LPCSTR, DWORD);

// Everything the Installer can write of a removal, verbosely, as "msiexec /l*v" logs it.
constexpr DWORD REMOVAL_LOG_MODE =
    INSTALLLOGMODE_FATALEXIT | INSTALLLOGMODE_ERROR | INSTALLLOGMODE_WARNING | INSTALLLOGMODE_USER |
    INSTALLLOGMODE_INFO | INSTALLLOGMODE_RESOLVESOURCE | INSTALLLOGMODE_OUTOFDISKSPACE |
    INSTALLLOGMODE_ACTIONSTART | INSTALLLOGMODE_ACTIONDATA | INSTALLLOGMODE_COMMONDATA |
    INSTALLLOGMODE_PROPERTYDUMP | INSTALLLOGMODE_VERBOSE;
// Appended to the file the launcher made, never a file of the Installer's own making; each line
// is on disk as soon as it is written.
constexpr DWORD REMOVAL_LOG_ATTRIBUTES =
    INSTALLLOGATTRIBUTES_APPEND | INSTALLLOGATTRIBUTES_FLUSHEACHLINE;

// The Installer's log of one removal, for as long as the object lives: the setting is the
// process's, and a later call of the Installer (the next survey) must not write to the file.
class RemovalLogging {
  public:
    RemovalLogging(HMODULE msi, const char* logPath)
        : m_enableLog(logPath ? LookUpFunction<MsiEnableLogAFn>(msi, "MsiEnableLogA") : nullptr) {
        if (logPath && !m_enableLog)
            TraceMessage("Uninstall> function MsiEnableLogA not found in msi.dll: the "
                         "Installer's log %s stays empty\n",
                         logPath);
        if (m_enableLog && m_enableLog(REMOVAL_LOG_MODE, logPath, REMOVAL_LOG_ATTRIBUTES) != 0) {
            TraceMessage("Uninstall> the Installer did not take its log %s\n", logPath);
            m_enableLog = nullptr;
        }
    }
    ~RemovalLogging() {
        if (m_enableLog)
            m_enableLog(0, nullptr, 0);
    }
    RemovalLogging(const RemovalLogging&) = delete;
    RemovalLogging& operator=(const RemovalLogging&) = delete;

  private:
    MsiEnableLogAFn m_enableLog;
};

constexpr DWORD UNINSTALL_PAUSE_MS = 3000;
constexpr int PRODUCT_VERSION_SIZE = 100;
// Simultaneous opens from several processes can fail for some of them (1627 under Wine) while
// the product is installed: an open that fails for any reason but "unknown product" is tried
// this many times in all, with a pause before each new try. With five surveys at once under
// Wine an open was seen to fail up to four times in a row.
constexpr int OPEN_PRODUCT_ATTEMPTS = 8;
constexpr DWORD OPEN_PRODUCT_RETRY_PAUSE_MS = 250;
// Held by the Installer service while an installation's execute sequence runs.
constexpr const char* INSTALLER_EXECUTE_MUTEX = "Global\\_MSIExecute";

// An open product handle, closed through the library's own MsiCloseHandle.
class ProductHandle {
  public:
    explicit ProductHandle(MsiCloseHandleFn close) : m_close(close) {}
    ProductHandle(const ProductHandle&) = delete;
    ProductHandle& operator=(const ProductHandle&) = delete;
    ~ProductHandle() {
        if (m_handle)
            m_close(m_handle);
    }
    MSIHANDLE* put() { return &m_handle; }
    MSIHANDLE get() const { return m_handle; }

  private:
    MsiCloseHandleFn m_close;
    MSIHANDLE m_handle = 0;
};

// Opens the product, asking again while the Installer fails for another reason than an unknown
// product. Every failure asked again is traced, and so is a product whose open kept failing:
// the caller then takes it for not installed.
UINT OpenProduct(MsiOpenProductAFn openProduct, const char* productCode, ProductHandle& product) {
    UINT result = openProduct(productCode, product.put());
    for (int attempt = 1; result != ERROR_SUCCESS && result != ERROR_UNKNOWN_PRODUCT; ++attempt) {
        if (attempt == OPEN_PRODUCT_ATTEMPTS) {
            TraceMessage("CPreInstallDlg::FindExistingInstallations> MsiOpenProductA(%s) still "
                         "failed after %d attempts, result = %d: taken as not installed\n",
                         productCode, attempt, static_cast<int>(result));
            break;
        }
        TraceMessage("CPreInstallDlg::FindExistingInstallations> MsiOpenProductA(%s) failed, "
                     "result = %d: asking again\n",
                     productCode, static_cast<int>(result));
        // Painting goes on meanwhile: the main product's row is asked again under the wait
        // window.
        WaitPaintingOnly(GetTickCount(), OPEN_PRODUCT_RETRY_PAUSE_MS);
        result = openProduct(productCode, product.put());
    }
    return result;
}

// The component's key path; one longer than the first buffer (the survey's MAX_PATH) is asked
// for again with the room the Installer says it needs, so that no path is cut.
INSTALLSTATE GetKeyPath(MsiGetComponentPathAFn getComponentPath, const char* productCode,
                        const char* componentCode, CString& keyPath) {
    DWORD room = MAX_PATH;
    INSTALLSTATE state = INSTALLSTATE_MOREDATA;
    for (int attempt = 0; attempt < 2 && state == INSTALLSTATE_MOREDATA; ++attempt) {
        DWORD count = room;
        char* buffer = keyPath.GetBuffer(static_cast<int>(room));
        buffer[0] = '\0';
        state = getComponentPath(productCode, componentCode, buffer, &count);
        buffer[room - 1] = '\0';
        keyPath.ReleaseBuffer();
        if (state == INSTALLSTATE_MOREDATA) {
            TraceMessage("CPreInstallDlg::FindExistingInstallations> the key path holds %lu "
                         "characters: asked again with room for them\n",
                         static_cast<unsigned long>(count));
            room = count + 1;
        }
    }
    if (state != INSTALLSTATE_LOCAL)
        keyPath.Empty();
    return state;
}

bool IsExistingPlainFile(const char* path) {
    // A key path may pass MAX_PATH.
    const std::unique_ptr<wchar_t[]> wide = SystemPath(path);
    const DWORD attributes = wide ? GetFileAttributesW(wide.get()) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The installed product's folder, `nParentLevels` above the key path of `componentCode`, into
// `folder`; empty, traced, when there is none.
void FindInstallFolder(MsiGetComponentPathAFn getComponentPath, const char* productCode,
                       const char* componentCode, int nParentLevels, CString& folder) {
    folder.Empty();
    CString keyPath;
    if (GetKeyPath(getComponentPath, productCode, componentCode, keyPath) != INSTALLSTATE_LOCAL) {
        TraceMessage("Couldn't get path to component\n");
        return;
    }
    TraceMessage("Raw component path: %s\n", keyPath.c_str());
    if (!FindParentDirectory(keyPath, nParentLevels, folder)) {
        TraceMessage("FindParentDirectory failed\n");
        folder.Empty();
    }
}

} // namespace

UniqueHModule LoadSystemInstallerLibrary() {
    const UINT size = GetSystemDirectoryA(nullptr, 0);
    if (size == 0)
        return UniqueHModule();
    CString path;
    const UINT length = GetSystemDirectoryA(path.GetBuffer(static_cast<int>(size)), size);
    path.ReleaseBuffer();
    if (length == 0 || length >= size)
        return UniqueHModule();
    path += "\\MSI.DLL";
    // The library's own dependencies are then looked for in the system folder as well.
    return UniqueHModule(LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

bool FindExistingInstallations(const char* productCode, int& major, int& minor, int& build,
                               const char* componentCode, int nParentLevels, char* path,
                               int pathSize) {
    const UniqueHModule msi = LoadSystemInstallerLibrary();
    if (!msi) {
        TraceMessage("CPreInstallDlg::FindExistingInstallations> Could not load msi.dll\n");
        return false;
    }
    return FindExistingInstallationsWith(msi.get(), productCode, major, minor, build, componentCode,
                                         nParentLevels, path, pathSize);
}

bool FindExistingInstallationsWith(HMODULE msi, const char* productCode, int& major, int& minor,
                                   int& build, const char* componentCode, int nParentLevels,
                                   char* path, int pathSize) {
    CString folder;
    const bool wantsFolder = componentCode && path;
    const bool installed =
        FindInstallationWith(msi, productCode, major, minor, build, componentCode, nParentLevels,
                             wantsFolder ? &folder : nullptr, nullptr);
    if (!installed || !wantsFolder)
        return installed;
    if (folder.GetLength() >= pathSize) {
        TraceMessage("CPreInstallDlg::FindExistingInstallations> the folder %s does not fit in "
                     "%d characters\n",
                     folder.c_str(), pathSize);
        folder.Empty();
    }
    std::memcpy(path, folder.c_str(), static_cast<size_t>(folder.GetLength()) + 1);
    return installed;
}

bool FindInstallation(const char* productCode, int& major, int& minor, int& build,
                      const char* componentCode, int nParentLevels, CString* folder, UINT* pError) {
    if (pError)
        *pError = ERROR_SUCCESS;
    const UniqueHModule msi = LoadSystemInstallerLibrary();
    if (!msi) {
        TraceMessage("CPreInstallDlg::FindExistingInstallations> Could not load msi.dll\n");
        return false;
    }
    return FindInstallationWith(msi.get(), productCode, major, minor, build, componentCode,
                                nParentLevels, folder, pError);
}

bool FindInstallationWith(HMODULE msi, const char* productCode, int& major, int& minor, int& build,
                          const char* componentCode, int nParentLevels, CString* folder,
                          UINT* pError) {
    if (pError)
        *pError = ERROR_SUCCESS;
    const auto openProduct = LookUpFunction<MsiOpenProductAFn>(msi, "MsiOpenProductA");
    const auto closeHandle = LookUpFunction<MsiCloseHandleFn>(msi, "MsiCloseHandle");
    const auto getProductProperty =
        LookUpFunction<MsiGetProductPropertyAFn>(msi, "MsiGetProductPropertyA");
    const auto getComponentPath =
        LookUpFunction<MsiGetComponentPathAFn>(msi, "MsiGetComponentPathA");
    const char* const missing = !openProduct          ? "MsiOpenProductA"
                                : !closeHandle        ? "MsiCloseHandle"
                                : !getProductProperty ? "MsiGetProductPropertyA"
                                : !getComponentPath   ? "MsiGetComponentPathA"
                                                      : nullptr;
    if (missing) {
        TraceMessage("CPreInstallDlg::FindExistingInstallations> function %s not found in "
                     "msi.dll\n",
                     missing);
        return false;
    }

    ProductHandle product(closeHandle);
    const UINT opened = OpenProduct(openProduct, productCode, product);
    if (opened != ERROR_SUCCESS) {
        // An unknown product is the one answer that says it is not installed.
        if (pError && opened != ERROR_UNKNOWN_PRODUCT)
            *pError = opened;
        return false;
    }

    char version[PRODUCT_VERSION_SIZE] = "";
    DWORD versionSize = PRODUCT_VERSION_SIZE;
    const UINT propertyResult =
        getProductProperty(product.get(), "ProductVersion", version, &versionSize);
    if (propertyResult != ERROR_SUCCESS) {
        TraceMessage("GetProductProperty call failed result = %d\n",
                     static_cast<int>(propertyResult));
        if (pError)
            *pError = propertyResult;
        return false;
    }
    if (!ParseProductVersion(version, major, minor, build))
        return false;

    if (componentCode && folder)
        FindInstallFolder(getComponentPath, productCode, componentCode, nParentLevels, *folder);
    return true;
}

bool FindParentDirectory(const char* path, int nLevels, CString& out) {
    return ClimbFromKeyPath(path, nLevels, out,
                            [](const char* candidate) { return IsExistingPlainFile(candidate); });
}

bool IsInstallerBusy() {
    // Opened only to see that it exists, and closed at once: waiting on it or keeping it open
    // would stand in the Installer's way.
    const UniqueHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, INSTALLER_EXECUTE_MUTEX));
    // A mutex that exists but is not ours to open is held all the same.
    return mutex || GetLastError() == ERROR_ACCESS_DENIED;
}

bool UninstallProduct(HWND owner, const char* productCode, int ui, UINT* pError,
                      const char* logPath) {
    TraceMessage("Uninstall\n");
    bool result = false;
    if (pError)
        *pError = ERROR_INVALID_FUNCTION;
    if (const UniqueHModule msi = LoadSystemInstallerLibrary())
        result = UninstallProductWith(msi.get(), owner, productCode, ui, pError, logPath);
    else
        TraceMessage("Uninstall> Could not load msi.dll\n");
    // The pause handles no message; a window of the launcher that needs painting (the wait
    // window during a reinstall) is painted.
    WaitPaintingOnly(GetTickCount(), UNINSTALL_PAUSE_MS);
    TraceMessage("Finished Uninstall\n");
    return result;
}

bool UninstallProductWith(HMODULE msi, HWND owner, const char* productCode, int ui, UINT* pError,
                          const char* logPath) {
    const auto setInternalUI = LookUpFunction<MsiSetInternalUIFn>(msi, "MsiSetInternalUI");
    const auto configureProduct =
        LookUpFunction<MsiConfigureProductAFn>(msi, "MsiConfigureProductA");
    const char* const missing = !setInternalUI      ? "MsiSetInternalUI"
                                : !configureProduct ? "MsiConfigureProductA"
                                                    : nullptr;
    if (missing) {
        TraceMessage("Uninstall> function %s not found in msi.dll\n", missing);
        return false;
    }

    const RemovalLogging logging(msi, logPath);
    HWND uiOwner = owner;
    if (ui != REMOVAL_UI_UNCHANGED)
        setInternalUI(ui == REMOVAL_UI_NONE ? INSTALLUILEVEL_NONE : INSTALLUILEVEL_BASIC, &uiOwner);
    bool result = true;
    const UINT error = configureProduct(productCode, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
    if (pError)
        *pError = error;
    if (error != ERROR_SUCCESS) {
        TraceMessage("Uninstall errorcode: %d\n", static_cast<int>(error));
        result = false;
    }
    // uiOwner now holds the owner from before the removal.
    if (ui != REMOVAL_UI_UNCHANGED)
        setInternalUI(INSTALLUILEVEL_DEFAULT, &uiOwner);
    return result;
}

bool CWindowsInstaller::QueryProduct(const char* productCode, const char* componentCode,
                                     int nParentLevels, FoundProduct& found) {
    UINT error = ERROR_SUCCESS;
    CString folder;
    const bool installed =
        FindInstallation(productCode, found.nInstMajor, found.nInstMinor, found.nInstBuild,
                         componentCode, nParentLevels, componentCode ? &folder : nullptr, &error);
    found.nQueryError = error;
    if (installed && componentCode)
        found.strInstallDir = folder;
    return installed;
}

bool CWindowsInstaller::RemoveProduct(const char* productCode, int ui, const char* logPath,
                                      unsigned& error) {
    UINT answer = ERROR_SUCCESS;
    const bool removed = UninstallProduct(m_owner, productCode, ui, &answer, logPath);
    error = answer;
    return removed;
}
