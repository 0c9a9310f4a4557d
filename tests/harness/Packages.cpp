// Real Windows Installer packages for the tests: a WiX source written here, compiled by the
// Linux program wixl, installed and removed in-process through msi.dll.
#include "tests/harness/Packages.h"

#include <msi.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/Handle.h"
#include "catalog/CatalogTable.h"

namespace harness {

namespace {

// Text for an XML attribute from Windows-1252 text: markup characters escaped, everything
// outside ASCII as a character reference, so the source itself is plain ASCII.
std::string XmlAttribute(const char* ansi) {
    // A length of -1 makes the count include the terminating null: "AB" gives 3, and the resize
    // below brings it back to 2. A failed conversion gives 0 and ends as an empty string.
    const int chars = MultiByteToWideChar(1252, 0, ansi, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(1252, 0, ansi, -1, &wide[0], chars);
    wide.resize(static_cast<size_t>(chars > 0 ? chars - 1 : 0));

    std::ostringstream out;
    for (wchar_t c : wide) {
        switch (c) {
        case L'&':
            out << "&amp;";
            break;
        case L'<':
            out << "&lt;";
            break;
        case L'>':
            out << "&gt;";
            break;
        case L'"':
            out << "&quot;";
            break;
        default:
            // The number is the Unicode value, not the Windows-1252 byte: the euro sign, byte
            // 0x80, becomes "&#8364;".
            if (c < 0x80)
                out << static_cast<char>(c);
            else
                out << "&#" << static_cast<unsigned>(c) << ';';
        }
    }
    return out.str();
}

// The Linux path of a Windows path; Wine's kernel32 answers it (the last element need not
// exist).
std::string UnixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    // Looked up at run time because only Wine's kernel32 exports it. Without it the answer is an
    // empty string, which the callers treat as failure.
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    const int chars = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], chars);
    char* unixPath = toUnix(wide.c_str());
    if (!unixPath)
        return std::string();
    std::string result(unixPath);
    // Wine allocates the answer on the process heap and leaves it to the caller to free, so it is
    // copied first.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// Writes a product with one feature, one component and one file, which is the component's key
// path. Only the name is escaped here: keyFileName must come already escaped, and the codes and
// the version go in as they are. The product code serves as the upgrade code too.
std::string Source(const PackageSpec& wanted, const std::string& keyFileName) {
    std::ostringstream wxs;
    wxs << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n"
        << "  <Product Id=\"" << wanted.productCode << "\" Name=\""
        << XmlAttribute(wanted.name.c_str()) << "\" Language=\"1033\" Version=\"" << wanted.version
        << "\" Manufacturer=\"Scrivo tests\" UpgradeCode=\"" << wanted.productCode
        << "\">\n"
        // perMachine makes the package an ALLUSERS=1 one.
        << "    <Package InstallerVersion=\"200\" Compressed=\"yes\" "
           "InstallScope=\"perMachine\"/>\n"
        << "    <Media Id=\"1\" Cabinet=\"package.cab\" EmbedCab=\"yes\"/>\n"
        << "    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">\n"
        << "      <Directory Id=\"ProgramFilesFolder\">\n"
        << "        <Directory Id=\"INSTALLDIR\" Name=\"ScrivoTestPackage\">\n";
    // Nests one folder per level, so a depth of 2 puts the file at
    // INSTALLDIR\Level1\Level2\key.dat. The loop after the component closes the same number of
    // folders; the two must agree or the XML is malformed.
    for (int level = 1; level <= wanted.keyPathDepth; ++level)
        wxs << "<Directory Id=\"LEVEL" << level << "\" Name=\"Level" << level << "\">\n";
    wxs << "<Component Id=\"KeyComponent\" Guid=\"" << wanted.componentCode << "\">\n"
        << "  <File Id=\"KeyFile\" Name=\"key.dat\" Source=\"" << keyFileName
        << "\" KeyPath=\"yes\"/>\n"
        << "</Component>\n";
    for (int level = 1; level <= wanted.keyPathDepth; ++level)
        wxs << "</Directory>\n";
    wxs << "        </Directory>\n"
        << "      </Directory>\n"
        << "    </Directory>\n"
        << "    <Feature Id=\"Main\" Level=\"1\"><ComponentRef Id=\"KeyComponent\"/></Feature>\n";
    // The command exits with 5, and Return="check" makes a non-zero exit code fail the action and
    // with it the run. The condition on REMOVE keeps the action out of an installation.
    if (wanted.refusesRemoval)
        wxs << "    <Property Id=\"REFUSER\" Value=\"C:\\windows\\system32\\cmd.exe\"/>\n"
            << "    <CustomAction Id=\"RefuseRemoval\" Property=\"REFUSER\" ExeCommand=\"/c exit "
               "5\" "
               "Return=\"check\" Execute=\"immediate\"/>\n"
            << "    <InstallExecuteSequence>\n"
            << "      <Custom Action=\"RefuseRemoval\" Before=\"InstallValidate\">REMOVE=\"ALL\""
               "</Custom>\n"
            << "    </InstallExecuteSequence>\n";
    wxs << "  </Product>\n"
        << "</Wix>\n";
    return wxs.str();
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

bool FileIsThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The invalid value has all bits set, so it is ruled out before the directory bit is tested. A
    // folder of that name does not count as the file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Runs a Linux shell command and waits until it has finished. Wine starts a Linux program
// from a Unix path but hands back no process handle to wait on, so the command ends by
// renaming a file into `doneFile` (a Windows path), which the wait looks for.
bool RunLinuxCommand(const std::string& command, const std::string& doneFile) {
    const std::string doneUnix = UnixPath(doneFile);
    if (doneUnix.empty())
        return false;
    // A marker left by an earlier run would end the wait at once.
    DeleteFileA(doneFile.c_str());
    // The whole command stands in double quotes and the paths in single ones, so `command` must
    // hold no double quote and the paths no single quote. The semicolon writes the marker even
    // when the command failed: true from this function means finished, not successful. Callers
    // check the result themselves.
    std::string commandLine = "/bin/sh -c \"" + command + "; echo done > '" + doneUnix +
                              ".part'; mv -f '" + doneUnix + ".part' '" + doneUnix + "'\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    UniqueHandle process(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    const DWORD start = GetTickCount();
    while (!FileIsThere(doneFile)) {
        // Gives up after 60 seconds without stopping the command, which may still finish later.
        if (GetTickCount() - start > 60000)
            return false;
        Sleep(20);
    }
    DeleteFileA(doneFile.c_str());
    return true;
}

// Runs an Installer call with its own UI switched off, restoring the previous level after.
template <typename Call> UINT Silently(Call call) {
    HWND owner = nullptr;
    // The call puts the former owner window into `owner` in exchange for the null passed in, so
    // the second call can restore both the level and the window.
    const INSTALLUILEVEL previous = MsiSetInternalUI(INSTALLUILEVEL_NONE, &owner);
    const UINT result = call();
    MsiSetInternalUI(previous, &owner);
    return result;
}

std::string TempFolderPath() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // GetTempPathA ends its answer with a backslash, so a file name can be appended directly.
    return base;
}

} // namespace

PackageSpec PackageForRow(int row, const std::string& version) {
    const CatalogEntry& component = kCatalog[row];
    PackageSpec wanted;
    // A std::string must not be built from a null pointer, so missing catalog texts become empty
    // strings.
    wanted.name = component.pszName ? component.pszName : "";
    wanted.productCode = component.pszProductCode ? component.pszProductCode : "";
    wanted.componentCode = component.pszComponentCode ? component.pszComponentCode : "";
    wanted.version = version;
    wanted.keyPathDepth = component.nParentLevels;
    return wanted;
}

bool BuildPackage(const PackageSpec& wanted, const std::string& msiPath) {
    // wixl takes sources only by names relative to its working folder: everything lies beside
    // the package.
    const size_t nameStart = msiPath.find_last_of('\\') + 1;
    const std::string folder = msiPath.substr(0, nameStart);
    const std::string msiName = msiPath.substr(nameStart);
    const std::string folderUnix = UnixPath(folder);
    if (folderUnix.empty())
        return false;
    // The old package has to go first. Success is judged at the end by whether the file exists,
    // and a leftover would pass for a new one.
    DeleteFileA(msiPath.c_str());
    // Both helper names start with the package's name, as in "a.msi.wxs" and "a.msi.key.dat", so
    // packages with different names can be built in one folder.
    const std::string wxsName = msiName + ".wxs";
    const std::string keyName = msiName + ".key.dat";
    if (!WriteFile(folder + keyName, wanted.productCode + "\n") ||
        !WriteFile(folder + wxsName, Source(wanted, XmlAttribute(keyName.c_str()))))
        return false;
    // wixl's exit code is not to be trusted; the package file is the answer. It is written
    // under another name and renamed when complete.
    RunLinuxCommand("cd '" + folderUnix + "' && /usr/bin/wixl -o '" + msiName + ".part' '" +
                        wxsName + "' && mv -f '" + msiName + ".part' '" + msiName + "'",
                    msiPath + ".done");
    DeleteFileA((folder + wxsName).c_str());
    DeleteFileA((folder + keyName).c_str());
    return FileIsThere(msiPath);
}

bool MakeUnixSymbolicLink(const std::string& link, const std::string& target) {
    // ln takes the existing path first and the new name second, hence `from` for the target and
    // `to` for the link.
    const std::string from = UnixPath(target);
    const std::string to = UnixPath(link);
    if (from.empty() || to.empty())
        return false;
    RunLinuxCommand("ln -s '" + from + "' '" + to + "'", link + ".done");
    // RunLinuxCommand removes its marker itself when it sees it; this covers a marker that turned
    // up after the time-out.
    DeleteFileA((link + ".done").c_str());
    // A link whose target is missing has no attributes, but is listed.
    WIN32_FIND_DATAA found = {};
    const HANDLE made = FindFirstFileA(link.c_str(), &found);
    if (made == INVALID_HANDLE_VALUE)
        return false;
    FindClose(made);
    return true;
}

UINT InstallPackage(const std::string& msiPath, const std::string& properties) {
    return Silently([&] { return MsiInstallProductA(msiPath.c_str(), properties.c_str()); });
}

bool InstallRow(int row, const std::string& version, const std::string& folder,
                bool refusesRemoval) {
    // The name depends on the row alone, for example "scrivo-row3.msi", so two installations of
    // the same row must not run at the same time.
    const std::string msiPath = TempFolderPath() + "scrivo-row" + std::to_string(row) + ".msi";
    PackageSpec wanted = PackageForRow(row, version);
    wanted.refusesRemoval = refusesRemoval;
    if (!BuildPackage(wanted, msiPath))
        return false;
    // The quotes keep a folder with spaces, such as kScrivoFolder, together as one property value.
    const UINT result = InstallPackage(msiPath, "INSTALLDIR=\"" + folder + "\" ALLUSERS=1");
    // The Installer keeps its own copy of an installed package.
    DeleteFileA(msiPath.c_str());
    // Only 0 counts as success; a result that asks for a restart, such as
    // ERROR_SUCCESS_REBOOT_REQUIRED, gives false.
    return result == ERROR_SUCCESS;
}

bool InstallFrenchScrivo(const std::string& version) {
    // The installation comes first because it creates the folder; opening a stream for writing
    // does not create one.
    if (!InstallRow(COMPONENT_SCRIVO, version, kScrivoFolder))
        return false;
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the function returns.
    std::ofstream(std::string(kScrivoFolder) + "\\SCLang.txt", std::ios::binary) << "French";
    return true;
}

bool IsProductInstalled(const char* productCode) {
    // Other states, such as advertised, absent or unknown, count as not installed.
    return MsiQueryProductStateA(productCode) == INSTALLSTATE_DEFAULT;
}

std::string InstalledVersion(const char* productCode) {
    char version[100] = "";
    DWORD size = sizeof version;
    // A version that does not fit into the buffer with its terminating null also fails here and
    // gives an empty string.
    if (MsiGetProductInfoA(productCode, "VersionString", version, &size) != ERROR_SUCCESS)
        return std::string();
    return version;
}

std::string InstalledFolderOfRow(int row) {
    // The version is a filler: only the two codes and the depth are used below.
    const PackageSpec package = PackageForRow(row, "0.0.0");
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    if (MsiGetComponentPathA(package.productCode.c_str(), package.componentCode.c_str(), path,
                             &size) != INSTALLSTATE_LOCAL)
        return std::string();
    std::string folder = path;
    // Runs one time more than the depth, because the first cut takes off the file name. With a
    // depth of 1, "C:\Apps\X\Level1\key.dat" becomes "C:\Apps\X\Level1" and then "C:\Apps\X". The
    // test for a backslash stops the climb at the drive, where erase would throw.
    for (int level = 0; level <= package.keyPathDepth && folder.find('\\') != std::string::npos;
         ++level)
        folder.erase(folder.rfind('\\'));
    return folder;
}

UINT RemoveProduct(const char* productCode) {
    return Silently([&] {
        // Asking for the absent state is what uninstalls the product. The Installer's result is
        // passed on, so a test can compare it with kRefusedRemoval.
        return MsiConfigureProductA(productCode, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
    });
}

InstalledRows::~InstalledRows() {
    for (const std::string& code : m_productCodes)
        if (IsProductInstalled(code.c_str()))
            RemoveProduct(code.c_str());
}

bool InstalledRows::Install(int row, const std::string& version, const std::string& folder) {
    // Remembered before the installation, so a product is removed at the end even if InstallRow
    // reports failure after the Installer has registered it.
    m_productCodes.push_back(PackageForRow(row, version).productCode);
    return InstallRow(row, version, folder);
}

UINT InstalledRows::Install(const PackageSpec& wanted, const std::string& msiPath,
                            const std::string& properties) {
    m_productCodes.push_back(wanted.productCode);
    // A failed build is reported as an Installer error code, so the caller has one kind of result
    // to check. Unlike InstallRow, this leaves the package at msiPath after installing it.
    if (!BuildPackage(wanted, msiPath))
        return ERROR_INSTALL_PACKAGE_INVALID;
    return InstallPackage(msiPath, properties);
}

} // namespace harness
