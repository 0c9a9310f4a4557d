// The launcher's log files as an administrator finds them: the header, every trace text with the
// time of day in UTF-8, the end; the run's own log created new under a name of its own; FILE of
// /log appended to, in whole lines, and refused when it is a hard link or a folder; the old
// runs' logs removed; a file that cannot be written takes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Trace.h"
#include "common/TraceLogFile.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Packages.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The record lines of a log: what follows the header's blank line, up to the end's.
std::string Records(const std::string& log) {
    const size_t start = log.find("\r\n\r\n");
    const size_t end = log.rfind("\r\n\r\n");
    return start == std::string::npos || end == start ? std::string()
                                                      : log.substr(start + 4, end - start - 2);
}

// "HH:MM:SS.mmm      S.mmm s   PID PROGRAM: " at the start of each record line.
bool StartsWithRecordHeader(const std::string& line, const std::string& program) {
    if (line.size() < 12 || line[2] != ':' || line[5] != ':' || line[8] != '.')
        return false;
    const std::string pid = std::to_string(GetCurrentProcessId());
    return line.find(" s " + std::string(5 - std::min<size_t>(5, pid.size()), ' ') + pid + " " +
                     program + ": ") != std::string::npos;
}

// "S.mmm s", after blanks, in milliseconds.
unsigned long SinceTheStartMs(const char* text) {
    unsigned long seconds = 0;
    unsigned long ms = 0;
    return std::sscanf(text, " %lu.%3lu s", &seconds, &ms) == 2 ? seconds * 1000 + ms : ~0ul;
}

std::string ProgramName() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full = path;
    return full.substr(full.find_last_of('\\') + 1);
}

TEST(TraceLogFile, HoldsEveryTextFromItsStartToItsEnd) {
    harness::TempFolder folder;
    const std::string path = folder.File("setup.log");
    TraceMessage("before the log\n");
    const DWORD started = GetTickCount();
    DWORD took = 0;
    {
        CTraceLogFile log;
        LogFileRefusal refusal = LogFileRefusal::None;
        DWORD error = 0;
        ASSERT_TRUE(log.AppendTo(path.c_str(), refusal, error));
        TraceMessage("Starting installation process\n");
        TraceMessage("Product:%s ", "Scrivo");
        TraceMessage("Version %d.%d.%d installed in %s\n", 4, 0, 96, "C:\\Scrivo");
        TraceMessage("Les composants choisis ont \xe9t\xe9 install\xe9s correctement.\n");
        log.End(1602);
        took = GetTickCount() - started;
        TraceMessage("after the log\n");
    }

    const std::string log = ReadBytes(path);
    // Its title, where it is and which process wrote it, then the run's fields.
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo Setup log\r\nLog file:       " + path +
                            "\r\nProcess:        " + std::to_string(GetCurrentProcessId()) +
                            "\r\nStarted:        ",
                        0),
              0u)
        << log;
    // The header the viewer gives a recorded run, field by field.
    const std::string program = ProgramName();
    char full[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, full, MAX_PATH);
    const std::string programFolder =
        std::string(full).substr(0, std::string(full).rfind('\\') + 1);
    const std::string header = log.substr(0, log.find("\r\n\r\n"));
    for (const std::string& field : std::vector<std::string>{
             "\r\nCommand line:   " + std::string(GetCommandLineA()) + "\r\n",
             "\r\n" + program + ":" +
                 std::string(program.size() < 15 ? 15 - program.size() : 1, ' ') + full +
                 ", no version resource\r\n",
             "\r\npkgping.exe:    " + programFolder + "pkgping.exe, not found\r\n",
             std::string("\r\nWindows:        "), std::string("\r\nElevated:       yes")})
        EXPECT_NE((header + "\r\n").find(field), std::string::npos) << field << "\nin\n" << header;
    EXPECT_NE(header.find(" (local time, UTC+"), std::string::npos) << header;
    EXPECT_NE(log.find("\r\n\r\nExit code:      1602\r\nDuration:       "), std::string::npos)
        << log;
    const std::string records = Records(log);
    std::vector<std::string> lines;
    for (size_t at = 0; at < records.size();) {
        const size_t end = records.find("\r\n", at);
        lines.push_back(records.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u) << records;
    // The times since the start, and the duration, count from the log's start.
    for (const std::string& line : lines) {
        EXPECT_TRUE(StartsWithRecordHeader(line, program)) << line;
        EXPECT_LE(SinceTheStartMs(line.c_str() + 12), took) << line;
    }
    const size_t duration = log.find("\r\nDuration:       ");
    ASSERT_NE(duration, std::string::npos);
    EXPECT_LE(SinceTheStartMs(log.c_str() + duration + 18), took) << log.substr(duration);
    EXPECT_NE(lines[0].find(": Starting installation process"), std::string::npos);
    EXPECT_NE(lines[1].find(": Product:Scrivo Version 4.0.96 installed in C:\\Scrivo"),
              std::string::npos);
    EXPECT_NE(lines[2].find(": Les composants choisis ont \xc3\xa9t\xc3\xa9 install\xc3\xa9s"),
              std::string::npos);
    EXPECT_EQ(log.find("before the log"), std::string::npos);
    EXPECT_EQ(log.find("after the log"), std::string::npos);
}

TEST(TraceLogFile, ThatCannotBeWrittenTakesNothing) {
    harness::TempFolder folder;
    CTraceLogFile log;
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    EXPECT_FALSE(log.AppendTo(folder.File("no such folder\\setup.log").c_str(), refusal, error));
    EXPECT_EQ(refusal, LogFileRefusal::None);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    TraceMessage("goes nowhere\n");
    log.End(0);
    EXPECT_EQ(GetFileAttributesA(folder.File("no such folder").c_str()), INVALID_FILE_ATTRIBUTES);
}

std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size() + 1, L'\0');
    wide.resize(
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], static_cast<int>(wide.size())) -
        1);
    return wide;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names the run's log of this process would take in each of the next `seconds` seconds.
std::vector<std::string> RunLogNamesFromNow(int seconds) {
    std::vector<std::string> names;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER at = {{now.dwLowDateTime, now.dwHighDateTime}};
    for (int i = 0; i < seconds; ++i, at.QuadPart += 10000000ULL) {
        const FILETIME utc = {at.LowPart, at.HighPart};
        FILETIME local;
        SYSTEMTIME t;
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &t);
        names.push_back(RunLogName({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                                    GetCurrentProcessId()},
                                   0)
                            .c_str());
    }
    return names;
}

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

TEST(RunLog, IsANewFileNamedForTheRunWithTheHeader) {
    harness::TempFolder folder;
    CTraceLogFile log;
    DWORD error = 0;
    ASSERT_TRUE(log.StartRunLog(folder.Path().c_str(), error)) << error;
    TraceMessage("Starting installation process\n");
    log.End(0);

    const std::string path = log.RunLogPath().c_str();
    EXPECT_EQ(path.rfind(folder.Path(), 0), 0u) << path;
    CString run;
    EXPECT_TRUE(RunLogRun(NameOf(path).c_str(), run)) << path;
    const std::string pid = std::to_string(GetCurrentProcessId());
    EXPECT_EQ(path.substr(path.size() - pid.size() - 5), "_" + pid + ".log") << path;
    const std::string bytes = ReadBytes(path);
    // Its title, then where it is.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFScrivo Setup log\r\nLog file:       " + path + "\r\n", 0),
              0u)
        << bytes;
    EXPECT_NE(bytes.find(": Starting installation process\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nExit code:      0\r\n"), std::string::npos) << bytes;
}

// Files planted under the names the run would take (in a folder every user can write) are
// neither opened nor changed: the run takes another name.
TEST(RunLog, NeverOpensAFileThatExists) {
    harness::TempFolder folder;
    const std::vector<std::string> planted = RunLogNamesFromNow(5);
    for (const std::string& name : planted)
        WriteBytes(folder.File(name.c_str()), "planted");
    CTraceLogFile log;
    DWORD error = 0;
    ASSERT_TRUE(log.StartRunLog(folder.Path().c_str(), error)) << error;
    TraceMessage("the run's own line\n");
    log.End(0);

    const std::string name = NameOf(log.RunLogPath().c_str());
    EXPECT_EQ(std::find(planted.begin(), planted.end(), name), planted.end()) << name;
    EXPECT_EQ(name.substr(name.size() - 6), "_1.log") << name;
    CString run;
    EXPECT_TRUE(RunLogRun(name.c_str(), run)) << name;
    EXPECT_NE(ReadBytes(log.RunLogPath().c_str()).find("the run's own line"), std::string::npos);
    for (const std::string& plantedName : planted)
        EXPECT_EQ(ReadBytes(folder.File(plantedName.c_str())), "planted") << plantedName;
}

TEST(RunLog, ThatCannotBeCreatedSaysWhy) {
    harness::TempFolder folder;
    CTraceLogFile log;
    DWORD error = 0;
    EXPECT_FALSE(log.StartRunLog(folder.File("no such folder\\").c_str(), error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(log.RunLogPath().IsEmpty());
}

// A retry appends to the file of the run that failed: its record stays, and the new run's log
// follows it, without a second byte order mark.
TEST(AppendedLog, KeepsWhatTheFileHeld) {
    harness::TempFolder folder;
    const std::string path = folder.File("scrivo.log");
    const std::string before = "\xEF\xBB\xBFScrivo trace viewer log\r\nthe failed run's record\r\n";
    WriteBytes(path, before);
    {
        CTraceLogFile log;
        LogFileRefusal refusal = LogFileRefusal::None;
        DWORD error = 0;
        ASSERT_TRUE(log.AppendTo(path.c_str(), refusal, error));
        TraceMessage("the retry's line\n");
        log.End(0);
    }
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.rfind(before, 0), 0u) << bytes;
    EXPECT_EQ(bytes.find("\xEF\xBB\xBF", before.size()), std::string::npos);
    EXPECT_EQ(bytes.find("Scrivo Setup log\r\nLog file:       " + path + "\r\nProcess:        ",
                         before.size()),
              before.size());
    EXPECT_NE(bytes.find(": the retry's line\r\n", before.size()), std::string::npos) << bytes;
}

// Another launcher appending to the same file sees only whole lines of this one: a text
// continued by the next is written once its line is complete.
TEST(AppendedLog, TakesOnlyWholeLines) {
    harness::TempFolder folder;
    const std::string path = folder.File("scrivo.log");
    CTraceLogFile log;
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    ASSERT_TRUE(log.AppendTo(path.c_str(), refusal, error));
    TraceMessage("Product:%s ", "Scrivo");
    const std::string meanwhile = ReadBytes(path);
    TraceMessage("Version %d.%d.%d installed in %s\n", 4, 0, 96, "C:\\Scrivo");
    const std::string after = ReadBytes(path);
    log.End(0);

    EXPECT_EQ(meanwhile.find("Product:"), std::string::npos) << meanwhile;
    EXPECT_EQ(meanwhile.substr(meanwhile.size() - 2), "\r\n");
    EXPECT_NE(after.find(": Product:Scrivo Version 4.0.96 installed in C:\\Scrivo\r\n"),
              std::string::npos)
        << after;
}

TEST(AppendedLog, TakesAnyNameWindowsAllows) {
    harness::TempFolder folder;
    // Greek, Cyrillic and CJK letters, which no single ANSI code page holds together.
    const std::string name = "\xce\x9b\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 "
                             "\xd0\x96\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb "
                             "\xe6\x97\xa5\xe8\xaa\x8c.log";
    const std::string path = folder.Path() + name;
    {
        CTraceLogFile log;
        LogFileRefusal refusal = LogFileRefusal::None;
        DWORD error = 0;
        ASSERT_TRUE(log.AppendTo(path.c_str(), refusal, error)) << error;
        TraceMessage("written under its own name\n");
        log.End(0);
    }
    const std::wstring wide = Wide(path);
    const UniqueFileHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    char bytes[4096] = "";
    DWORD read = 0;
    ReadFile(file.get(), bytes, sizeof bytes - 1, &read, nullptr);
    EXPECT_NE(std::string(bytes, read).find(": written under its own name\r\n"), std::string::npos);
}

// A name that another file also has (a hard link planted in a folder others can write) is not
// written through: the file it links to stays as it was.
TEST(OpenLogForAppending, RefusesAFileWithAnotherName) {
    harness::TempFolder folder;
    const std::string target = folder.File("system.ini");
    WriteBytes(target, "[boot]\r\n");
    const std::string link = folder.File("scrivo.log");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), target.c_str(), nullptr));

    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    EXPECT_FALSE(OpenLogForAppending(Wide(link).c_str(), refusal, error));
    EXPECT_EQ(refusal, LogFileRefusal::HardLinks);

    CTraceLogFile log;
    EXPECT_FALSE(log.AppendTo(link.c_str(), refusal, error));
    EXPECT_EQ(refusal, LogFileRefusal::HardLinks);
    TraceMessage("goes nowhere\n");
    log.End(0);
    EXPECT_EQ(ReadBytes(target), "[boot]\r\n");
}

TEST(OpenLogForAppending, OpensAPlainFileOrANewOne) {
    harness::TempFolder folder;
    const std::string existing = folder.File("existing.log");
    WriteBytes(existing, "kept\r\n");
    for (const std::string& path : {existing, folder.File("new.log")}) {
        LogFileRefusal refusal = LogFileRefusal::ReparsePoint;
        DWORD error = 1;
        UniqueFileHandle file = OpenLogForAppending(Wide(path).c_str(), refusal, error);
        EXPECT_TRUE(file) << path;
        EXPECT_EQ(refusal, LogFileRefusal::None);
        EXPECT_EQ(error, 0u);
    }
    EXPECT_EQ(ReadBytes(existing), "kept\r\n");
}

TEST(OpenLogForAppending, RefusesAFolder) {
    harness::TempFolder folder;
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    std::string path = folder.Path();
    path.pop_back();
    EXPECT_FALSE(OpenLogForAppending(Wide(path).c_str(), refusal, error));
    EXPECT_TRUE(refusal == LogFileRefusal::Folder || error != 0) << error;
}

// The temporary folder keeps the files of the newest runs; older runs' files go, the run's own
// stays whatever its name says, and nothing that is not one of the launcher's logs is touched.
TEST(RemoveOldRunLogs, KeepsTheNewestRunsFiles) {
    harness::TempFolder folder;
    auto logOf = [](int run, const char* suffix) {
        std::string name =
            RunLogName({2026, 12, 18, 10, run / 60, run % 60, 5000UL + run}, 0).c_str();
        return name.substr(0, name.size() - 4) + suffix + ".log";
    };
    const int runs = RUN_LOGS_KEPT + 5;
    for (int run = 0; run < runs; ++run) {
        WriteBytes(folder.File(logOf(run, "").c_str()), "run");
        if (run % 3 == 0)
            WriteBytes(folder.File(logOf(run, "_row3_removal").c_str()), "removal");
    }
    const std::string own = RunLogName({2027, 1, 1, 0, 0, 0, 4}, 0).c_str();
    WriteBytes(folder.File(own.c_str()), "own");
    const std::vector<std::string> others = {"ScrivoSetup_notes.log", "setup-20261218-093012.log",
                                             "ScrivoSetup_20260101_000000_4.log.txt"};
    for (const std::string& other : others)
        WriteBytes(folder.File(other.c_str()), "other");
    const std::string folderNamedLikeALog = folder.File(logOf(0, "_9").c_str());
    ASSERT_TRUE(CreateDirectoryA(folderNamedLikeALog.c_str(), nullptr));

    // The own run is the newest: the 20 newest besides it stay.
    EXPECT_EQ(RemoveOldRunLogs(folder.Path().c_str(), own.c_str()), 5 + 2);
    for (int run = 0; run < runs; ++run) {
        const bool kept = run >= runs - RUN_LOGS_KEPT;
        EXPECT_EQ(Exists(folder.File(logOf(run, "").c_str())), kept) << run;
        if (run % 3 == 0) {
            EXPECT_EQ(Exists(folder.File(logOf(run, "_row3_removal").c_str())), kept) << run;
        }
    }
    EXPECT_EQ(ReadBytes(folder.File(own.c_str())), "own");
    for (const std::string& other : others)
        EXPECT_EQ(ReadBytes(folder.File(other.c_str())), "other") << other;
    EXPECT_TRUE(Exists(folderNamedLikeALog));
    RemoveDirectoryA(folderNamedLikeALog.c_str());
}

// Names dated after the run's own start (planted to push the real logs out) neither count nor go;
// nor does a name the launcher never gives a file.
TEST(RemoveOldRunLogs, CountsNoNameDatedAfterTheRunsStartNorAnotherName) {
    harness::TempFolder folder;
    auto logOf = [](int year, int run) {
        return std::string(RunLogName({year, 12, 18, 9, 0, run, 6000UL + run}, 0).c_str());
    };
    const int real = RUN_LOGS_KEPT + 2;
    for (int run = 0; run < real; ++run)
        WriteBytes(folder.File(logOf(2026, run).c_str()), "real");
    for (int run = 0; run < RUN_LOGS_KEPT; ++run)
        WriteBytes(folder.File(logOf(2099, run).c_str()), "planted");
    const std::string notOurs = "ScrivoSetup_20200101_000000_1_notes.log";
    WriteBytes(folder.File(notOurs.c_str()), "other");
    const std::string own = RunLogName({2026, 12, 18, 10, 0, 0, 4}, 0).c_str();
    WriteBytes(folder.File(own.c_str()), "own");

    EXPECT_EQ(RemoveOldRunLogs(folder.Path().c_str(), own.c_str()), 2);
    for (int run = 0; run < real; ++run)
        EXPECT_EQ(Exists(folder.File(logOf(2026, run).c_str())), run >= 2) << run;
    for (int run = 0; run < RUN_LOGS_KEPT; ++run)
        EXPECT_TRUE(Exists(folder.File(logOf(2099, run).c_str()))) << run;
    EXPECT_EQ(ReadBytes(folder.File(notOurs.c_str())), "other");
}

// A name of an old run that is a link (under Wine a Unix symbolic link, which shows no reparse
// point) is neither followed nor deleted through: the file it leads to stays, and so does it.
TEST(RemoveOldRunLogs, NeverDeletesThroughALink) {
    harness::TempFolder folder;
    harness::TempFolder elsewhere;
    const std::string target = elsewhere.File("system.ini");
    WriteBytes(target, "[boot]\r\n");
    auto logOf = [](int run) {
        return std::string(RunLogName({2026, 12, 18, 9, 0, run, 7000UL + run}, 0).c_str());
    };
    for (int run = 1; run <= RUN_LOGS_KEPT + 1; ++run)
        WriteBytes(folder.File(logOf(run).c_str()), "real");
    const std::string link = folder.File(logOf(0).c_str());
    ASSERT_TRUE(harness::MakeUnixSymbolicLink(link, target));
    const std::string own = RunLogName({2026, 12, 18, 10, 0, 0, 4}, 0).c_str();
    WriteBytes(folder.File(own.c_str()), "own");

    EXPECT_EQ(RemoveOldRunLogs(folder.Path().c_str(), own.c_str()), 1);
    EXPECT_EQ(ReadBytes(target), "[boot]\r\n");
    EXPECT_TRUE(Exists(link));
    EXPECT_FALSE(Exists(folder.File(logOf(1).c_str())));
    EXPECT_TRUE(Exists(folder.File(logOf(2).c_str())));
    DeleteFileA(link.c_str());
}

// A FILE that is a Unix symbolic link is refused, whether what it leads to is there or not: the
// file stays as it was, and none is made where the link points.
TEST(OpenLogForAppending, RefusesAUnixSymbolicLink) {
    harness::TempFolder folder;
    harness::TempFolder elsewhere;
    const std::string target = elsewhere.File("system.ini");
    WriteBytes(target, "[boot]\r\n");
    const std::string link = folder.File("scrivo.log");
    ASSERT_TRUE(harness::MakeUnixSymbolicLink(link, target));
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    EXPECT_FALSE(OpenLogForAppending(Wide(link).c_str(), refusal, error));
    EXPECT_EQ(refusal, LogFileRefusal::Elsewhere);
    CTraceLogFile log;
    EXPECT_FALSE(log.AppendTo(link.c_str(), refusal, error));
    TraceMessage("goes nowhere\n");
    log.End(0);
    EXPECT_EQ(ReadBytes(target), "[boot]\r\n");

    // Nor is a link whose target has gone followed to make it.
    ASSERT_TRUE(DeleteFileA(target.c_str()));
    EXPECT_FALSE(OpenLogForAppending(Wide(link).c_str(), refusal, error));
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A device is no log: refused for what it is, in words, and a pipe is never connected to.
TEST(OpenLogForAppending, RefusesADeviceWithoutOpeningIt) {
    const std::string pipeName = "\\\\.\\pipe\\scrivo-log-" + std::to_string(GetCurrentProcessId());
    const UniqueFileHandle server(CreateNamedPipeA(pipeName.c_str(),
                                                   PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                                   PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(server);
    OVERLAPPED connected = {};
    const UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    connected.hEvent = event.get();
    EXPECT_FALSE(ConnectNamedPipe(server.get(), &connected));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));

    for (const std::string& path : {pipeName, std::string("NUL"), std::string("CON"),
                                    std::string("C:\\logs\\nul"), std::string("COM1.log")}) {
        LogFileRefusal refusal = LogFileRefusal::None;
        DWORD error = 0;
        EXPECT_FALSE(OpenLogForAppending(Wide(path).c_str(), refusal, error)) << path;
        EXPECT_EQ(refusal, LogFileRefusal::Device) << path;
    }
    EXPECT_EQ(WaitForSingleObject(event.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_STREQ(LogFileRefusalText(LogFileRefusal::Device), "it is a device, not a file");
    CancelIo(server.get());
}

// A name that is opened but leads to a device (a link planted to one) is refused as a device.
TEST(OpenLogForAppending, RefusesANameThatLeadsToADevice) {
    harness::TempFolder folder;
    const std::string link = folder.File("scrivo.log");
    ASSERT_TRUE(harness::MakeUnixSymbolicLink(link, "Z:\\dev\\null"));
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    EXPECT_FALSE(OpenLogForAppending(Wide(link).c_str(), refusal, error));
    EXPECT_EQ(refusal, LogFileRefusal::Device);
}

} // namespace
