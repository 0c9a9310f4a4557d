// The launcher's log file as an administrator finds it: the header, every trace text with the
// time of day in UTF-8, the end; the file of an earlier run replaced; a file that cannot be
// written takes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Trace.h"
#include "common/TraceLogFile.h"
#include "tests/harness/Harness.h"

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
        DWORD error = 0;
        ASSERT_TRUE(log.Start(path.c_str(), error));
        TraceMessage("Starting installation process\n");
        TraceMessage("Product:%s ", "Scrivo");
        TraceMessage("Version %d.%d.%d installed in %s\n", 4, 0, 96, "C:\\Scrivo");
        TraceMessage("Les composants choisis ont \xe9t\xe9 install\xe9s correctement.\n");
        log.End(1602);
        took = GetTickCount() - started;
        TraceMessage("after the log\n");
    }

    const std::string log = ReadBytes(path);
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo trace viewer log\r\nStarted:        ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\nWindows:        "), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n\r\nExit code:      1602\r\nDuration:       "), std::string::npos)
        << log;
    const std::string records = Records(log);
    const std::string program = ProgramName();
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

// A run's log replaces the file: nothing of an earlier run's longer log stays behind it.
TEST(TraceLogFile, ReplacesTheLogOfAnEarlierRun) {
    harness::TempFolder folder;
    const std::string path = folder.File("setup.log");
    {
        std::ofstream earlier(path, std::ios::binary);
        for (int i = 0; i < 2000; ++i)
            earlier << "a line of an earlier run\r\n";
    }
    {
        CTraceLogFile log;
        DWORD error = 0;
        ASSERT_TRUE(log.Start(path.c_str(), error));
        TraceMessage("Starting installation process\n");
        log.End(0);
    }

    const std::string log = ReadBytes(path);
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo trace viewer log\r\n", 0), 0u) << log.substr(0, 200);
    EXPECT_EQ(log.find("earlier run"), std::string::npos);
    EXPECT_NE(log.find("\r\nExit code:      0\r\n"), std::string::npos) << log;
}

TEST(TraceLogFile, ThatCannotBeWrittenTakesNothing) {
    harness::TempFolder folder;
    CTraceLogFile log;
    DWORD error = 0;
    EXPECT_FALSE(log.Start(folder.File("no such folder\\setup.log").c_str(), error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    TraceMessage("goes nowhere\n");
    log.End(0);
    EXPECT_EQ(GetFileAttributesA(folder.File("no such folder").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
