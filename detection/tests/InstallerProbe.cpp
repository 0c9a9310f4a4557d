// Starting installerprobe in a working folder of the test, with Wine's load order for msi.dll
// chosen by the test.
#include "detection/tests/InstallerProbe.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "framework/Handle.h"
#include "tests/harness/Harness.h"

namespace {

// Wine's per-program library settings: HKCU\Software\Wine\AppDefaults\<program>\DllOverrides.
class MsiLoadOrder {
  public:
    MsiLoadOrder(const std::string& programName, const char* loadOrder)
        : m_appKey("Software\\Wine\\AppDefaults\\" + programName) {
        UniqueHKey key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (m_appKey + "\\DllOverrides").c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, key.put(), nullptr) == ERROR_SUCCESS)
            RegSetValueExA(key.get(), "msi", 0, REG_SZ, reinterpret_cast<const BYTE*>(loadOrder),
                           static_cast<DWORD>(std::string(loadOrder).size() + 1));
    }
    ~MsiLoadOrder() { harness::DeleteKeyTree(HKEY_CURRENT_USER, m_appKey.c_str()); }
    MsiLoadOrder(const MsiLoadOrder&) = delete;
    MsiLoadOrder& operator=(const MsiLoadOrder&) = delete;

  private:
    std::string m_appKey;
};

} // namespace

std::string RunInstallerProbe(const std::string& arguments, const ProbeOptions& options) {
    harness::TempFolder folder;
    const std::string outPath = folder.File("probe.out");
    std::string program = options.program;
    if (program.empty()) {
        program = harness::BinPath("installerprobe.exe");
        // A name of its own, so that the load order set for it touches no other program.
        if (options.msiLoadOrder) {
            const std::string copy = folder.File("installerprobe-loadorder.exe");
            if (!CopyFileA(program.c_str(), copy.c_str(), FALSE))
                return std::string();
            program = copy;
        }
    }
    std::unique_ptr<MsiLoadOrder> loadOrder;
    if (options.msiLoadOrder)
        loadOrder = std::make_unique<MsiLoadOrder>(program.substr(program.find_last_of('\\') + 1),
                                                   options.msiLoadOrder);

    std::string commandLine = "\"" + program + "\" " + arguments + " \"" + outPath + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(),
                        &si, &pi))
        return std::string();
    const UniqueHandle process(pi.hProcess);
    const UniqueHandle thread(pi.hThread);
    // A survey and a removal take seconds; several surveys at once on a loaded machine, whose
    // simultaneous queries the Installer refuses and which ask again, take minutes.
    if (WaitForSingleObject(process.get(), 240000) != WAIT_OBJECT_0)
        return std::string();
    std::ifstream in(outPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
