// Planted libraries and their marks.
#include "tests/harness/Planted.h"

#include <windows.h>

#include "framework/Handle.h"
#include "tests/harness/Harness.h"

namespace harness {

// Built on the first call and kept until the program ends, so the reference stays valid. Planting
// and checking both walk this one list.
const std::vector<std::string>& PlantedLibraryNames() {
    static const std::vector<std::string> names = {
        "combase",  "ole32",   "rpcrt4",   "uxtheme", "oleaut32", "comctl32", "comdlg32",
        "winmm",    "msimg32", "dwmapi",   "propsys", "profapi",  "userenv",  "cryptbase",
        "sspicli",  "secur32", "wintrust", "crypt32", "setupapi", "cfgmgr32", "iphlpapi",
        "netapi32", "mpr",     "urlmon",   "wininet", "dbghelp",  "wtsapi32", "ntmarta",
        "oleacc",   "msctf",   "riched20", "msi",     "apphelp",  "cabinet",  "winsta",
        "dnsapi",   "bcrypt",  "ws2_32",   "powrprof"};
    return names;
}

bool PlantLibraries(const std::string& folder, const std::vector<std::string>& programs) {
    const std::string planted = BinDir() + "planted\\plantedlibrary.dll";
    for (const std::string& program : programs) {
        // The overrides sit under the program's own name, so other programs in the same prefix
        // keep their usual load order.
        const std::string key = "Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides";
        UniqueHKey overrides;
        // RegOpenKeyExA opens only a key that exists, hence CreateKey before it.
        if (!CreateKey(HKEY_CURRENT_USER, key.c_str()) ||
            RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, overrides.put()) !=
                ERROR_SUCCESS)
            return false;
        // REG_SZ data includes its null, and sizeof of the literal counts it: 14 characters and
        // the null make 15 bytes.
        for (const std::string& name : PlantedLibraryNames())
            RegSetValueExA(overrides.get(), name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>("native,builtin"),
                           sizeof "native,builtin");
    }
    // FALSE lets a copy replace a file already there, so planting twice in one folder works.
    for (const std::string& name : PlantedLibraryNames())
        if (!CopyFileA(planted.c_str(), (folder + name + ".dll").c_str(), FALSE))
            return false;
    return true;
}

std::vector<std::string> PlantedLibrariesLoaded(const std::string& folder) {
    std::vector<std::string> loaded;
    // Only the mark's existence is tested, so marks from an earlier run in the same folder are
    // reported as well.
    for (const std::string& name : PlantedLibraryNames())
        if (GetFileAttributesA((folder + name + ".dll.loaded").c_str()) != INVALID_FILE_ATTRIBUTES)
            loaded.push_back(name);
    return loaded;
}

} // namespace harness
