// The facts of a run's log header, read from the system.
#include "common/RunHeader.h"

#include <cstring>

#include "common/FunctionLookup.h"
#include "common/Path.h"
#include "common/TraceLogFormat.h"
#include "framework/Handle.h"

namespace {

// The signature that starts a version resource's fixed part (VS_FIXEDFILEINFO).
constexpr DWORD FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD;

// Minutes east of UTC of the local time now, daylight saving time included.
int LocalUtcOffsetMinutes() {
    TIME_ZONE_INFORMATION zone = {};
    const DWORD which = GetTimeZoneInformation(&zone);
    // Windows counts the bias as UTC minus local time, hence the negation at the end: a Bias of
    // -60 with a DaylightBias of -60 gives 120 minutes east. A zone without daylight saving time
    // uses Bias alone.
    LONG bias = zone.Bias;
    if (which == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (which == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    return static_cast<int>(-bias);
}

} // namespace

CString StartedValue(const SYSTEMTIME& started) {
    // Milliseconds since midnight: 09:30:12.345 becomes 34212345. The offset passed with it is the
    // one in force at this call, not at `started`, so the two agree only when no clock change lies
    // between them.
    const long timeOfDayMs =
        ((started.wHour * 60L + started.wMinute) * 60L + started.wSecond) * 1000L +
        started.wMilliseconds;
    return TraceLogStarted(started.wYear, started.wMonth, started.wDay, timeOfDayMs,
                           LocalUtcOffsetMinutes());
}

CString ProgramVersionText(const char* path) {
    // Asked first, because a failed load below could not tell a missing file from one without a
    // version.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return "not found";
    const UniqueHModule module(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const HRSRC found = module ? FindResourceA(module.get(), MAKEINTRESOURCEA(1),
                                               MAKEINTRESOURCEA(16)) // RT_VERSION
                               : nullptr;
    // Each step runs only if the one before succeeded; a failure leaves `data` null, which skips
    // the search and ends in "no version resource".
    const HGLOBAL loaded = found ? LoadResource(module.get(), found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(module.get(), found) : 0;
    // The fixed part follows the resource's header and key, on a 32-bit boundary.
    VS_FIXEDFILEINFO info = {};
    // The bound keeps the whole structure inside the resource, so the copy below cannot read past
    // its end.
    for (DWORD at = 0; data && at + sizeof info <= size; at += 4) {
        DWORD signature = 0;
        std::memcpy(&signature, data + at, sizeof signature);
        if (signature != FIXED_FILE_INFO_SIGNATURE)
            continue;
        std::memcpy(&info, data + at, sizeof info);
        CString version;
        // Each 32-bit half holds two 16-bit numbers, the high one first: 0x00010000 and 0x00000001
        // read as 1.0.0.1. The text is built before `module` goes out of scope, as `data` points
        // into the loaded file.
        version.Format("version %lu.%lu.%lu.%lu", info.dwFileVersionMS >> 16,
                       info.dwFileVersionMS & 0xffff, info.dwFileVersionLS >> 16,
                       info.dwFileVersionLS & 0xffff);
        return version;
    }
    return "no version resource";
}

CString WindowsVersionText() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    using WineGetVersionFn = const char*(CDECL*)();
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    OSVERSIONINFOW version = {};
    // Both version calls need the size filled in beforehand.
    version.dwOSVersionInfoSize = sizeof version;
    const auto rtlGetVersion = LookUpFunction<RtlGetVersionFn>(ntdll, "RtlGetVersion");
    // RtlGetVersion answers 0 on success and ignores the manifest. GetVersionExW, which newer
    // systems answer according to the manifest, is only the fallback.
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        GetVersionExW(&version);
    CString text;
    text.Format("%lu.%lu build %lu", version.dwMajorVersion, version.dwMinorVersion,
                version.dwBuildNumber);
    if (version.szCSDVersion[0]) {
        // The array's size in bytes gives two bytes per wide character, enough for a double-byte
        // code page: 127 characters and the terminator take at most 255 of the 256.
        char servicePack[sizeof version.szCSDVersion];
        WideCharToMultiByte(CP_ACP, 0, version.szCSDVersion, -1, servicePack, sizeof servicePack,
                            nullptr, nullptr);
        text += ", ";
        text += servicePack;
    }
    // Only Wine's ntdll exports this function, so finding it is the test for Wine.
    if (const auto wine = LookUpFunction<WineGetVersionFn>(ntdll, "wine_get_version")) {
        text += " (Wine ";
        text += wine();
        text += ")";
    }
    return text;
}

CString ElevationText(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return "unknown";
    // Takes over the token, so that both returns below close it.
    const UniqueHandle owner(token);
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
        return "unknown";
    return elevation.TokenIsElevated ? "yes" : "no";
}

void MakeRunHeader(const SYSTEMTIME& started, const char* commandLine, const char* programPath,
                   HANDLE process, RunHeaderField (&fields)[RUN_HEADER_FIELDS]) {
    const CString programName = FileNameOfPath(programPath);
    // The folder keeps its trailing separator, so the file name can follow directly. A bare
    // program name leaves it empty, and pkgping.exe is then looked up by name alone.
    CString pkgping(programPath,
                    static_cast<int>(std::strlen(programPath)) - programName.GetLength());
    pkgping += "pkgping.exe";
    CString program(programPath);
    program += ", ";
    program += ProgramVersionText(programPath);
    CString pkgpingValue(pkgping);
    pkgpingValue += ", ";
    pkgpingValue += ProgramVersionText(pkgping);
    // The array's size is fixed by its type, so a new field needs RUN_HEADER_FIELDS raised with
    // it. The third field is labelled with the program's own file name, so its label varies with
    // the program.
    fields[0] = {"Started", StartedValue(started)};
    fields[1] = {"Command line", commandLine};
    fields[2] = {programName, program};
    fields[3] = {"pkgping.exe", pkgpingValue};
    fields[4] = {"Windows", WindowsVersionText()};
    fields[5] = {"Elevated", ElevationText(process)};
}
