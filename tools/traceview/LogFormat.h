// The viewer's log: one record per trace text, saying when it arrived and from which process,
// then the text's bytes as they arrived. Free of Win32, so that it is tested natively.
//
// A record is the header "<ms> ms <pid> <bytes> <program>: " followed by the text; a line feed
// follows a text that does not end in one, so every record starts a line. The byte count makes
// the log readable back exactly, whatever the texts hold. A sender that could not be identified
// has pid "?" and the program name kUnknownSender.
#pragma once

#include <string>
#include <vector>

struct TraceRecord {
    unsigned long ms = 0;  // since the viewer started
    unsigned long pid = 0; // 0: the sender could not be identified
    std::string program;   // the sender's program file name
    std::string text;      // exactly as it arrived
};

extern const char kUnknownSender[];
// The line that starts the run summary after the records of a recorded run.
extern const char kSummaryHeading[];

std::string FormatRecord(const TraceRecord& record);

// The records at the start of a log, up to the first line that is not a record (the summary,
// say). False when the log does not start with a record (it may hold bare texts).
bool ParseRecords(const std::string& log, std::vector<TraceRecord>& records);

// A command line whose arguments a program's runtime splits back into `arguments`, each as it
// is: one quoted only when it holds a blank or a quote, or is empty.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// "<program base name without extension>-YYYYMMDD-HHMMSS.log" for a program path.
std::string DefaultLogName(const std::string& programPath, int year, int month, int day, int hour,
                           int minute, int second);
