// The launcher's log file: the header, each trace text in UTF-8 as it comes, the end.
#include "common/TraceLogFile.h"

#include <cstdio>
#include <memory>
#include <new>

#include "common/Path.h"
#include "common/RunHeader.h"
#include "common/Trace.h"
#include "common/TraceProtocol.h"

namespace {

// The programs write in the ANSI code page; the log is UTF-8.
CString AnsiToUtf8(const char* text) {
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::unique_ptr<wchar_t[]> wide(wideLength > 0 ? new (std::nothrow) wchar_t[wideLength]
                                                   : nullptr);
    if (!wide || !MultiByteToWideChar(CP_ACP, 0, text, -1, wide.get(), wideLength))
        return text;
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
    CString utf8;
    if (length <= 0)
        return text;
    WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, utf8.GetBuffer(length), length, nullptr,
                        nullptr);
    utf8.ReleaseBuffer();
    return utf8;
}

long TimeOfDayMs(const SYSTEMTIME& t) {
    return ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 1000L + t.wMilliseconds;
}

CString ProgramPath() {
    CString path;
    for (DWORD size = MAX_PATH;; size *= 2) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.GetBuffer(static_cast<int>(size)), size);
        path.ReleaseBuffer();
        if (length < size)
            return path;
    }
}

} // namespace

CTraceLogFile::~CTraceLogFile() {
    Stop();
}

bool CTraceLogFile::Start(const char* path, DWORD& error) {
    m_file.reset(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file) {
        error = GetLastError();
        return false;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    const CString program = ProgramPath();
    RunHeaderField header[RUN_HEADER_FIELDS];
    MakeRunHeader(now, GetCommandLineA(), program, GetCurrentProcess(), header);
    CString names[RUN_HEADER_FIELDS];
    CString values[RUN_HEADER_FIELDS];
    TraceLogField fields[RUN_HEADER_FIELDS];
    for (int i = 0; i < RUN_HEADER_FIELDS; ++i) {
        names[i] = AnsiToUtf8(header[i].name);
        values[i] = AnsiToUtf8(header[i].value);
        fields[i] = {names[i], values[i]};
    }
    CString start(TRACE_LOG_BOM);
    AppendTraceLogStart(start, fields, RUN_HEADER_FIELDS);
    if (!Write(start)) {
        error = GetLastError();
        m_file.reset();
        return false;
    }
    m_strPath = path;
    m_strProgram = AnsiToUtf8(FileNameOfPath(program));
    m_dwStartTick = GetTickCount();
    SetTraceSink(TakeText, this);
    return true;
}

void CTraceLogFile::End(unsigned long exitCode) {
    if (!m_file)
        return;
    CString bytes;
    m_lines.Finish(bytes);
    CString code;
    code.Format("%lu", exitCode);
    const DWORD ms = GetTickCount() - m_dwStartTick;
    CString duration;
    duration.Format("%lu.%03lu s", ms / 1000, ms % 1000);
    const TraceLogField fields[] = {{"Exit code", code}, {"Duration", duration}};
    AppendTraceLogEnd(bytes, fields, 2);
    Write(bytes);
    Stop();
}

void CTraceLogFile::TakeText(void* context, const char* text) {
    static_cast<CTraceLogFile*>(context)->Add(text);
}

void CTraceLogFile::Add(const char* text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const CString utf8 = AnsiToUtf8(text);
    CString bytes;
    m_lines.Append(bytes, TraceLogRecord{TimeOfDayMs(now), GetTickCount() - m_dwStartTick,
                                         GetCurrentProcessId(), m_strProgram, utf8});
    if (Write(bytes))
        return;
    const DWORD error = GetLastError();
    Stop();
    TraceMessage("CTraceLogFile> the log %s could not be written (error %lu): it ends here\n",
                 m_strPath.c_str(), error);
}

bool CTraceLogFile::Write(const CString& bytes) {
    DWORD written = 0;
    return WriteFile(m_file.get(), bytes.c_str(), static_cast<DWORD>(bytes.GetLength()), &written,
                     nullptr) &&
           written == static_cast<DWORD>(bytes.GetLength());
}

void CTraceLogFile::Stop() {
    if (m_file)
        SetTraceSink(nullptr, nullptr);
    m_file.reset();
}
