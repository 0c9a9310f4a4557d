// Reading a run's plan and what it did from its trace texts.
#include "tests/harness/PlanCheck.h"

#include <algorithm>

namespace harness {

namespace {

// Writes rest only on a match, which lets the chain of tests in ReadPlanAgainstRun share one
// variable. A text shorter than the prefix simply does not match.
bool Starts(const std::string& text, const char* prefix, std::string& rest) {
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0)
        return false;
    rest = text.substr(p.size());
    return true;
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The keyword that starts "keyword: detail".
std::string Keyword(const std::string& rest) {
    // Without a colon, find gives npos and the whole text is the keyword.
    return rest.substr(0, rest.find(':'));
}

// C:\Apps becomes C:\\Apps, the form in which the folder is put into a planned command line.
std::string Doubled(const std::string& folder) {
    std::string doubled;
    for (char c : folder)
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return doubled;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

} // namespace

// Goes through the texts once, turning planned and performed steps into the same short strings, so
// that RunDidItsPlan can compare them directly.
PlanAgainstRun ReadPlanAgainstRun(const std::vector<std::string>& texts,
                                  const std::string& newScrivoFolder) {
    const std::string placeholder = "<the folder of row 1 once its setup has run>";
    PlanAgainstRun run;
    std::string row = "?";
    std::string rest;
    for (const std::string& raw : texts) {
        const std::string text = WithoutLineEnd(raw);
        // Stands outside the chain below, so a plan line is kept whole and still parsed.
        if (Starts(text, "Report> plan ", rest))
            run.planLines.push_back(text + "\n");
        if (Starts(text, "Report> plan remove row ", rest)) {
            run.planned.push_back("remove " + rest.substr(0, rest.find(':')));
        } else if (Starts(text, "Report> plan start row ", rest)) {
            const std::string marker = ", command line: ";
            std::string line = rest.substr(rest.find(marker) + marker.size());
            // The planned line can name this folder only by a placeholder; with the real folder in
            // its place it can equal the line the run traced. Only the first occurrence is
            // replaced.
            const size_t at = line.find(placeholder);
            if (at != std::string::npos)
                line.replace(at, placeholder.size(), Doubled(newScrivoFolder));
            run.planned.push_back("start " + rest.substr(0, rest.find(' ')) + " " + line);
        } else if (Starts(text, "Report> plan outcome ", rest)) {
            run.plannedOutcome = Keyword(rest);
        } else if (Starts(text, "Report> outcome ", rest)) {
            run.outcome = Keyword(rest);
        } else if (Starts(text, "Report> departed from the plan: ", rest)) {
            run.departures.push_back(rest);
        } else if (Starts(text, "InstallNextPackage> running install for package ", rest)) {
            // A "Command line: " text names no row, so it is credited to the row announced last,
            // or to "?" when none was.
            row = rest;
        } else if (Starts(text, "Report> removing row ", rest)) {
            run.done.push_back("remove " + rest.substr(0, rest.find(':')));
        } else if (Starts(text, "Command line: ", rest)) {
            run.done.push_back("start " + row + " " + rest);
        }
    }
    return run;
}

// Keeps what follows the first sender mark of each line and skips lines without it. Each text gets
// a line end back, as ReadPlanAgainstRun strips it anyway.
std::vector<std::string> TextsOfLog(const std::string& log) {
    std::vector<std::string> texts;
    const std::string sender = " setup.exe: ";
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        // A last line without a line end is read too; start then passes the end of the log and the
        // loop stops.
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        const size_t at = line.find(sender);
        if (at != std::string::npos)
            texts.push_back(line.substr(at + sender.size()) + "\n");
        start = end + 2;
    }
    return texts;
}

bool RunDidItsPlan(const PlanAgainstRun& run, std::string& why) {
    if (!run.departures.empty()) {
        why = "departures:" + Joined(run.departures);
        return false;
    }
    const bool asPlanned = run.outcome == run.plannedOutcome;
    // The size is compared first because std::equal reads as many planned steps as there are done
    // ones. With two of three planned steps done in order, a run that ended otherwise than planned
    // passes, while one that ended as planned fails.
    const bool prefix = run.done.size() <= run.planned.size() &&
                        std::equal(run.done.begin(), run.done.end(), run.planned.begin());
    if (asPlanned ? run.done == run.planned : prefix)
        return true;
    why = "the run (" + run.outcome + ") did:" + Joined(run.done) + "\nits plan (" +
          run.plannedOutcome + ") said:" + Joined(run.planned);
    return false;
}

} // namespace harness
