/*
 * Gathers facts about a program, a process and the system as short texts. The functions share no
 * state and can be called in any order. Failures they test for come back as words, such as
 * "unknown", instead of an error.
 */
#include "tools/traceview/RunFacts.h"

#include <cstdio>
#include <vector>

#include "framework/Handle.h"

namespace {

// The step through void* avoids the compiler warning on casts between unlike function types. The
// compiler checks nothing here: the caller must name the export's true signature and calling
// convention.
template <typename Function> Function As(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

} // namespace

std::string ProgramVersion(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "not found";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // A size of 0 ends the chain before the empty buffer is used. `info` points into `data`, so it
    // is valid only while `data` lives.
    if (!size || !GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof *info)
        return "no version resource";
    char version[64];
    // Each DWORD packs two 16-bit parts: 0x00010002 in dwFileVersionMS prints as "1.2".
    std::snprintf(version, sizeof version, "version %lu.%lu.%lu.%lu", info->dwFileVersionMS >> 16,
                  info->dwFileVersionMS & 0xffff, info->dwFileVersionLS >> 16,
                  info->dwFileVersionLS & 0xffff);
    return version;
}

std::string WindowsVersion() {
    // RtlGetVersion tells the version as it is, whatever the program's manifest declares.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    using WineGetVersionFn = const char*(CDECL*)();
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    OSVERSIONINFOW version = {};
    // The call reads this size to know the structure, so it must be set first.
    version.dwOSVersionInfoSize = sizeof version;
    const auto rtlGetVersion = As<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion"));
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        GetVersionExW(&version);
    char text[128];
    std::snprintf(text, sizeof text, "%lu.%lu build %lu", version.dwMajorVersion,
                  version.dwMinorVersion, version.dwBuildNumber);
    std::string out = text;
    if (version.szCSDVersion[0]) {
        char servicePack[sizeof version.szCSDVersion];
        WideCharToMultiByte(CP_ACP, 0, version.szCSDVersion, -1, servicePack, sizeof servicePack,
                            nullptr, nullptr);
        out += std::string(", ") + servicePack;
    }
    // Wine's ntdll exports this function and that of Windows does not, so a null pointer adds
    // nothing.
    if (const auto wine = As<WineGetVersionFn>(GetProcAddress(ntdll, "wine_get_version")))
        out += std::string(" (Wine ") + wine() + ")";
    return out;
}

std::string Elevation(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return "unknown";
    // Closes the token on both returns below.
    const UniqueHandle owner(token);
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
        return "unknown";
    return elevation.TokenIsElevated ? "yes" : "no";
}
