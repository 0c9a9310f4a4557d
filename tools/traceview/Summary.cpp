// The run summary: what the launcher found, started and ended with, read from its trace texts.
#include "tools/traceview/Summary.h"

#include "tools/traceview/LogFormat.h"

namespace {

bool StartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::string(prefix).size(), prefix) == 0;
}

bool Contains(const std::string& line, const char* part) {
    return line.find(part) != std::string::npos;
}

// The traced lines: a text may hold part of a line (the survey writes "Product:NAME " and the
// rest of its line as two texts) or several lines.
std::vector<std::string> Lines(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts)
        all += text;
    std::vector<std::string> lines;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Package {
    std::string row;
    std::string commandLine;
    bool signalled = false;
};

} // namespace

std::string SummarizeRun(const std::vector<std::string>& texts) {
    std::vector<std::string> installed;
    std::vector<std::string> languageNotes;
    std::vector<Package> packages;
    std::vector<std::string> problems;
    std::string pendingRow;
    bool started = false, finished = false, nothingToInstall = false;

    for (const std::string& line : Lines(texts)) {
        if (StartsWith(line, "Product:")) {
            const size_t version = line.find(" Version ");
            if (version != std::string::npos) {
                std::string what = line.substr(8, version - 8) + " " + line.substr(version + 9);
                const size_t in = what.find(" installed in ");
                if (in != std::string::npos)
                    what.replace(in, 14, " in ");
                installed.push_back(what);
            }
        } else if (StartsWith(line, "GetLanguageIDFromDroppedFile> ") ||
                   StartsWith(line, "Can't get the chosen language")) {
            languageNotes.push_back(line);
        } else if (StartsWith(line, "Starting installation process")) {
            started = true;
        } else if (StartsWith(line, "InstallNextPackage> running install for package ")) {
            pendingRow = line.substr(48);
        } else if (StartsWith(line, "Command line: ")) {
            packages.push_back(Package{pendingRow, line.substr(14)});
        } else if (StartsWith(line, "Signal message received")) {
            for (auto it = packages.rbegin(); it != packages.rend(); ++it)
                if (!it->signalled) {
                    it->signalled = true;
                    break;
                }
        } else if (StartsWith(line, "CMainFrame::OnPackageSignal() FindNextPackageToInstall(") &&
                   Contains(line, ": FALSE")) {
            finished = true;
        } else if (Contains(line, "No packages to be installed")) {
            nothingToInstall = true;
        } else if (StartsWith(line, "Error:") || Contains(line, "failed") ||
                   Contains(line, "missing product") || Contains(line, "errorcode") ||
                   Contains(line, "Could not load") || Contains(line, "not found in")) {
            problems.push_back(line);
        }
    }

    std::string out = kSummaryHeading;
    out += "Products found installed:";
    out += installed.empty() ? " none\n" : "\n";
    for (const std::string& product : installed)
        out += "  " + product + "\n";
    out += "Language: ";
    out += languageNotes.empty()
               ? "not named by the trace, which tells only of marker files it could not use\n"
               : "the trace says:\n";
    for (const std::string& note : languageNotes)
        out += "  " + note + "\n";
    out += "Packages started:";
    out += packages.empty() ? " none\n" : "\n";
    for (const Package& p : packages) {
        out +=
            "  row " + (p.row.empty() ? std::string("?") : p.row) + ": " + p.commandLine + "\n    ";
        out +=
            p.signalled ? "its completion signal came back\n" : "no completion signal came back\n";
    }
    out += "Outcome: ";
    if (finished)
        out += "every package was installed; the success message followed\n";
    else if (nothingToInstall)
        out += "nothing needed installing\n";
    else if (!packages.empty() && !packages.back().signalled)
        out += "the run ended while the last package started had not signalled\n";
    else if (!started)
        out += "the run ended before any installation started (a refusal, a cancel or a "
               "missing setup)\n";
    else
        out += "the run ended without a package left to start\n";
    for (const std::string& problem : problems)
        out += "  " + problem + "\n";
    return out;
}
