// The launcher's log files: the run's own, created new; FILE of /log, appended to unless it is a
// link; the header, each trace text in UTF-8 as whole lines, the end; the old runs' files removed.
#include "common/TraceLogFile.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <utility>

#include "common/FunctionLookup.h"
#include "common/Path.h"
#include "common/RunHeader.h"
#include "common/Trace.h"
#include "common/TraceProtocol.h"
#include "common/WideText.h"

// Copies the process's trace texts into up to two files. StartRunLog and AppendTo each open a file
// in their own way and pass it to Add, which writes the header and, with the first file, registers
// TakeText as the trace sink. From then on each text goes through TakeRecord into m_strPending,
// and WriteWholeLines moves the ended lines to the files and keeps the rest. End writes its
// closing fields before Stop removes the sink and closes the files. RemoveOldRunLogs needs no log
// object and works on file names alone.
static_assert(LOG_ATTRIBUTE_DIRECTORY == FILE_ATTRIBUTE_DIRECTORY, "the system's attribute");
static_assert(LOG_ATTRIBUTE_REPARSE_POINT == FILE_ATTRIBUTE_REPARSE_POINT,
              "the system's attribute");

namespace {

// A run whose names are all taken has met a folder filled on purpose: it gives up there.
constexpr int kRunLogAttempts = 100;

// 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
long TimeOfDayMs(const SYSTEMTIME& t) {
    return ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 1000L + t.wMilliseconds;
}

CString ProgramPath() {
    CString path;
    // A path cut short is answered with the buffer's full size, so only a smaller length ends the
    // loop; a failure answers 0 and ends it too.
    for (DWORD size = MAX_PATH;; size *= 2) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.GetBuffer(static_cast<int>(size)), size);
        path.ReleaseBuffer();
        if (length < size)
            return path;
    }
}

bool WriteAll(HANDLE file, const char* bytes, int length) {
    DWORD written = 0;
    return WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) &&
           written == static_cast<DWORD>(length);
}

// A size that can't be read counts as not empty, so no mark is put into the middle of a file.
bool IsEmptyFile(HANDLE file) {
    LARGE_INTEGER size = {};
    return GetFileSizeEx(file, &size) && size.QuadPart == 0;
}

UniqueFileHandle CreateNewFile(const char* path) {
    const std::unique_ptr<wchar_t[]> wide = Utf8ToWide(path);
    if (!wide) {
        // StartRunLog takes its error from GetLastError, so a failed conversion has to leave one
        // there.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return UniqueFileHandle();
    }
    // CREATE_NEW opens nothing that exists: no file planted under the name, and no link.
    return UniqueFileHandle(CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace

namespace {

// Vista and later; looked up, so that the programs still start on XP.
using GetFinalPathNameByHandleWFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
constexpr int kFileDispositionInfo = 4; // FILE_INFO_BY_HANDLE_CLASS

template <typename Function> Function Kernel32Function(const char* name) {
    return LookUpFunction<Function>(GetModuleHandleA("kernel32.dll"), name);
}

// The path the system resolves the opened `file` to (UTF-8); empty when it cannot say.
CString ResolvedPath(GetFinalPathNameByHandleWFn finalPath, HANDLE file) {
    for (DWORD size = MAX_PATH;;) {
        const std::unique_ptr<wchar_t[]> path(new (std::nothrow) wchar_t[size]);
        if (!path)
            return CString();
        const DWORD length = finalPath(file, path.get(), size, 0);
        if (length == 0)
            return CString();
        if (length < size)
            return WideToUtf8(path.get());
        size = length + 1;
    }
}

// Whether the opened `file` is the file `name` of `folder` (wide, full paths), where the system
// resolves it: a link resolves elsewhere, also one that shows no reparse point (a Unix symbolic
// link under Wine, which a write or a delete would follow). Before Vista, whose only links are
// junctions and show as reparse points, nothing more is asked.
bool ResolvesWhereAsked(HANDLE file, const wchar_t* folder, const wchar_t* name) {
    const auto finalPath =
        Kernel32Function<GetFinalPathNameByHandleWFn>("GetFinalPathNameByHandleW");
    if (!finalPath)
        return true;
    const UniqueFileHandle folderHandle(CreateFileW(
        folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folderHandle)
        return false;
    const CString resolved = ResolvedPath(finalPath, file);
    const CString resolvedFolder = ResolvedPath(finalPath, folderHandle.get());
    return IsResolvedPathOf(resolved, resolvedFolder, WideToUtf8(name));
}

// The full path of `path` (wide), split into its folder and its name; false when it has none.
bool SplitFullPath(const wchar_t* path, std::unique_ptr<wchar_t[]>& folder, const wchar_t*& name) {
    const DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
    folder.reset(size ? new (std::nothrow) wchar_t[size + 1] : nullptr);
    if (!folder || GetFullPathNameW(path, size, folder.get(), nullptr) >= size)
        return false;
    wchar_t* const last = wcsrchr(folder.get(), L'\\');
    if (!last || !last[1]) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // The name moves one place on, so that the folder keeps its backslash ("C:\" for a root).
    wmemmove(last + 2, last + 1, wcslen(last + 1) + 1);
    last[1] = L'\0';
    name = last + 2;
    return true;
}

} // namespace

UniqueFileHandle OpenLogForAppending(const wchar_t* path, LogFileRefusal& refusal, DWORD& error) {
    refusal = LogFileRefusal::None;
    error = ERROR_SUCCESS;
    std::unique_ptr<wchar_t[]> folder;
    const wchar_t* name = nullptr;
    if (!SplitFullPath(path, folder, name)) {
        error = GetLastError();
        return UniqueFileHandle();
    }
    // A device is never opened: a pipe server would see the launcher connect.
    CString full = WideToUtf8(folder.get());
    full += WideToUtf8(name);
    if (NamesADevice(full)) {
        refusal = LogFileRefusal::Device;
        return UniqueFileHandle();
    }
    // A link is opened itself, not followed, so that what was opened can be looked at; a name
    // that is not there is created new, which never goes through a link (a Unix symbolic link
    // whose target is missing, too). A pipe that the name still reaches (on another machine) may
    // only identify the launcher, never act as it.
    UniqueFileHandle file;
    for (int attempt = 0; attempt < 2 && !file; ++attempt) {
        const DWORD disposition = attempt == 0 ? OPEN_EXISTING : CREATE_NEW;
        file.reset(CreateFileW(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT |
                                   SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                               nullptr));
        if (!file && GetLastError() != ERROR_FILE_NOT_FOUND)
            break;
    }
    if (!file) {
        error = GetLastError();
        return UniqueFileHandle();
    }
    BY_HANDLE_FILE_INFORMATION information = {};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        refusal = LogFileRefusal::Device;
        return UniqueFileHandle();
    }
    if (!GetFileInformationByHandle(file.get(), &information)) {
        error = GetLastError();
        return UniqueFileHandle();
    }
    refusal = RefusalOfOpenedLog(information.dwFileAttributes, information.nNumberOfLinks);
    if (refusal == LogFileRefusal::None && !ResolvesWhereAsked(file.get(), folder.get(), name))
        refusal = LogFileRefusal::Elsewhere;
    if (refusal != LogFileRefusal::None)
        return UniqueFileHandle();
    return file;
}

namespace {

// Deletes the file `name` of `folder` (wide, the folder with its trailing backslash) only where
// it is: never a link, a folder, or a file that the system resolves elsewhere, which a delete
// would go through to. What was looked at is what goes, through the same handle (before Vista
// by its name).
bool DeleteFileWhereItIs(const wchar_t* folder, const wchar_t* name) {
    const std::unique_ptr<wchar_t[]> path(new (std::nothrow)
                                              wchar_t[wcslen(folder) + wcslen(name) + 1]);
    if (!path)
        return false;
    wcscat(wcscpy(path.get(), folder), name);
    const UniqueFileHandle file(CreateFileW(path.get(), DELETE | FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr));
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!file || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        !ResolvesWhereAsked(file.get(), folder, name))
        return false;
    const auto setInformation =
        Kernel32Function<SetFileInformationByHandleFn>("SetFileInformationByHandle");
    if (!setInformation)
        return DeleteFileW(path.get()) != FALSE;
    BOOLEAN deleteFile = TRUE;
    return setInformation(file.get(), kFileDispositionInfo, &deleteFile, sizeof deleteFile) !=
           FALSE;
}

} // namespace

int RemoveOldRunLogs(const char* folder, const char* own) {
    CString pattern = folder;
    pattern += "ScrivoSetup_*";
    const std::unique_ptr<wchar_t[]> widePattern = Utf8ToWide(pattern);
    const std::unique_ptr<wchar_t[]> wideFolder = Utf8ToWide(folder);
    if (!widePattern || !wideFolder)
        return 0;
    COwnedPtrArray<CString> names;
    WIN32_FIND_DATAW found = {};
    const UniqueFindHandle search(FindFirstFileW(widePattern.get(), &found));
    if (!search)
        return 0;
    do {
        CString run;
        CString name = WideToUtf8(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && RunLogRun(name, run))
            names.Add(std::make_unique<CString>(std::move(name)));
    } while (FindNextFileW(search.get(), &found));

    COwnedPtrArray<CString> old;
    ChooseOldRunLogs(names, own, RUN_LOGS_KEPT, old);
    int removed = 0;
    for (int i = 0; i < old.GetSize(); ++i) {
        const std::unique_ptr<wchar_t[]> name = Utf8ToWide(*old.GetAt(i));
        if (name && DeleteFileWhereItIs(wideFolder.get(), name.get()))
            ++removed;
    }
    return removed;
}

// The sink holds a bare pointer to this object, so it must be gone before the object is.
CTraceLogFile::~CTraceLogFile() {
    Stop();
}

bool CTraceLogFile::StartRunLog(const char* folder, DWORD& error) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const RunStamp stamp = {now.wYear,   now.wMonth,           now.wDay, now.wHour, now.wMinute,
                            now.wSecond, GetCurrentProcessId()};
    for (int attempt = 0; attempt < kRunLogAttempts; ++attempt) {
        CString path = folder;
        path += RunLogName(stamp, attempt);
        UniqueFileHandle file = CreateNewFile(path);
        if (file) {
            // Set before Add, so that the header shows the same moment the file name was built
            // from.
            m_started = now;
            m_bStarted = true;
            m_strRunLogPath = path;
            return Add(std::move(file), path, error);
        }
        error = GetLastError();
        // Only a taken name is worth another attempt; a missing folder, for one, fails alike under
        // every name.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

bool CTraceLogFile::AppendTo(const char* path, LogFileRefusal& refusal, DWORD& error) {
    const std::unique_ptr<wchar_t[]> wide = Utf8ToWide(path);
    if (!wide) {
        refusal = LogFileRefusal::None;
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    UniqueFileHandle file = OpenLogForAppending(wide.get(), refusal, error);
    return file && Add(std::move(file), path, error);
}

bool CTraceLogFile::Add(UniqueFileHandle file, const char* path, DWORD& error) {
    if (m_nOutputs == kMaxFiles) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return false;
    }
    if (!m_bStarted) {
        GetLocalTime(&m_started);
        m_bStarted = true;
    }
    const CString program = ProgramPath();
    RunHeaderField header[RUN_HEADER_FIELDS];
    MakeRunHeader(m_started, GetCommandLineA(), program, GetCurrentProcess(), header);
    CString names[RUN_HEADER_FIELDS];
    CString values[RUN_HEADER_FIELDS];
    TraceLogField fields[RUN_HEADER_FIELDS];
    for (int i = 0; i < RUN_HEADER_FIELDS; ++i) {
        names[i] = AnsiToUtf8(header[i].name);
        values[i] = AnsiToUtf8(header[i].value);
        fields[i] = {names[i], values[i]};
    }
    // A file appended to has its mark already.
    CString start(IsEmptyFile(file.get()) ? TRACE_LOG_BOM : "");
    AppendSetupLogStart(start, path, GetCurrentProcessId(), fields, RUN_HEADER_FIELDS);
    if (!WriteAll(file.get(), start, start.GetLength())) {
        error = GetLastError();
        return false;
    }
    if (m_nOutputs == 0) {
        m_strProgram = AnsiToUtf8(FileNameOfPath(program));
        m_dwStartTick = GetTickCount();
        SetTraceSink(TakeText, this);
    }
    m_outputs[m_nOutputs].file = std::move(file);
    m_outputs[m_nOutputs].path = path;
    ++m_nOutputs;
    return true;
}

void CTraceLogFile::End(unsigned long exitCode) {
    if (m_nOutputs == 0)
        return;
    m_lines.Finish(m_strPending);
    CString code;
    code.Format("%lu", exitCode);
    const DWORD ms = GetTickCount() - m_dwStartTick;
    CString duration;
    duration.Format("%lu.%03lu s", ms / 1000, ms % 1000);
    CString process;
    process.Format("%lu", GetCurrentProcessId());
    const TraceLogField fields[] = {
        {"Exit code", code}, {"Duration", duration}, {SETUP_LOG_PROCESS_FIELD, process}};
    AppendTraceLogEnd(m_strPending, fields, 3);
    WriteWholeLines();
    Stop();
}

void CTraceLogFile::TakeText(void* context, const char* text) {
    static_cast<CTraceLogFile*>(context)->TakeRecord(text);
}

void CTraceLogFile::TakeRecord(const char* text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const CString utf8 = AnsiToUtf8(text);
    m_lines.Append(m_strPending, TraceLogRecord{TimeOfDayMs(now), GetTickCount() - m_dwStartTick,
                                                GetCurrentProcessId(), m_strProgram, utf8,
                                                IsCutTraceText(text, std::strlen(text))});
    WriteWholeLines();
}

void CTraceLogFile::WriteWholeLines() {
    const char* const pending = m_strPending.c_str();
    const char* lastEnd = nullptr;
    // With "a\r\nb\r\nc" pending, lastEnd stops at "c": six bytes are written and "c" waits for
    // its line end.
    for (const char* p = std::strstr(pending, "\r\n"); p; p = std::strstr(p + 2, "\r\n"))
        lastEnd = p + 2;
    if (!lastEnd)
        return;
    const int length = static_cast<int>(lastEnd - pending);
    bool failed[kMaxFiles] = {};
    DWORD errors[kMaxFiles] = {};
    bool anyLeft = false;
    for (int i = 0; i < m_nOutputs; ++i) {
        UniqueFileHandle& file = m_outputs[i].file;
        if (file && !WriteAll(file.get(), pending, length)) {
            failed[i] = true;
            // Read before the reset, since closing the handle may change the last error.
            errors[i] = GetLastError();
            file.reset();
        }
        anyLeft = anyLeft || file;
    }
    // The rest is copied first, as lastEnd points into m_strPending itself. This must precede
    // TraceMessage, which can come back here through the sink and would write the same lines
    // again.
    m_strPending = CString(lastEnd);
    if (!anyLeft)
        SetTraceSink(nullptr, nullptr);
    // Said once the files left are in order: the line goes to them.
    for (int i = 0; i < m_nOutputs; ++i) {
        // The nested call may lose the other file too, but a reset file is not tried again, so the
        // nesting ends.
        if (failed[i])
            TraceMessage(
                "CTraceLogFile> the log %s could not be written (error %lu): it ends here\n",
                Utf8ToAnsi(m_outputs[i].path).c_str(), errors[i]);
    }
}

void CTraceLogFile::Stop() {
    // Without outputs this object has set no sink, and must not take away one set by somebody
    // else.
    if (m_nOutputs > 0)
        SetTraceSink(nullptr, nullptr);
    for (int i = 0; i < m_nOutputs; ++i)
        m_outputs[i] = Output();
    m_nOutputs = 0;
}
