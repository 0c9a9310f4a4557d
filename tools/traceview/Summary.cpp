#include "tools/traceview/Summary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/RunOutcomeDescriptions.h"
#include "common/RunReport.h"

namespace {

// compare clips the range to the line's length, so a line shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::string(prefix).size(), prefix) == 0;
}

bool Contains(const std::string& line, const char* part) {
    return line.find(part) != std::string::npos;
}

// One line a program traced, stamped with the arrival of the text that began it.
struct Line {
    unsigned long pid;
    unsigned long ms;
    long timeOfDayMs;
    std::string text;
    bool cut = false; // the trace cut the text that ends it
};

// The traced lines, sender by sender: a text may hold part of a line (the survey writes
// "Product:NAME " and the rest of its line as two texts) or several lines; a text the trace cut
// at its limit ends its line. A report inside a line (after a report text cut at its 500
// characters) begins a line of its own.
std::vector<Line> LinesOf(const std::vector<TraceRecord>& records) {
    std::vector<Line> lines;
    std::vector<Line> open; // one per sender with a line begun
    for (const TraceRecord& r : records) {
        auto pending =
            std::find_if(open.begin(), open.end(), [&r](const Line& l) { return l.pid == r.pid; });
        if (pending == open.end())
            pending = open.insert(open.end(), Line{r.pid, r.ms, r.timeOfDayMs, std::string()});
        for (char c : r.text) {
            if (c != '\n') {
                if (pending->text.empty()) {
                    pending->ms = r.ms;
                    pending->timeOfDayMs = r.timeOfDayMs;
                }
                pending->text += c;
                continue;
            }
            lines.push_back(*pending);
            pending->text.clear();
        }
        // A text the trace cut ended its line where it was cut (a log read back gives it its
        // line end).
        if (r.cut && !pending->text.empty()) {
            lines.push_back(*pending);
            pending->text.clear();
        }
        if (r.cut && !lines.empty() && lines.back().pid == r.pid)
            lines.back().cut = true;
    }
    for (const Line& l : open)
        if (!l.text.empty())
            lines.push_back(l);

    std::vector<Line> split;
    for (Line& l : lines) {
        size_t at;
        while ((at = l.text.find(REPORT_PREFIX, 1)) != std::string::npos) {
            split.push_back(Line{l.pid, l.ms, l.timeOfDayMs, l.text.substr(0, at)});
            l.text.erase(0, at);
        }
        if (!l.text.empty() && l.text.back() == '\r')
            l.text.pop_back();
        split.push_back(l);
    }
    return split;
}

// Reads `line` as made by the printf format `format` (its %d, %u, %lu, %03lu and %s; a %s ends
// where the format's next literal text first appears); the converted values in order.
bool Match(const std::string& line, const char* format, std::vector<std::string>& values) {
    // The formats end in a newline because the launcher prints with them, while the lines from
    // LinesOf have lost theirs. On false, `values` may hold what was converted before the
    // mismatch.
    std::string pattern(format);
    if (!pattern.empty() && pattern.back() == '\n')
        pattern.pop_back();
    values.clear();
    size_t p = 0;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            if (p >= line.size() || line[p] != pattern[i])
                return false;
            ++p;
            ++i;
            continue;
        }
        // Flags, width and length say nothing about which characters the value has.
        ++i;
        while (i < pattern.size() &&
               (pattern[i] == 'l' || (pattern[i] >= '0' && pattern[i] <= '9')))
            ++i;
        if (i >= pattern.size())
            return false;
        const char conversion = pattern[i];
        ++i;
        const size_t start = p;
        if (conversion == 's') {
            // Without a further '%' the count becomes huge and substr takes the rest of the
            // format. The format "box %s: %s" reads "box a: b: c" as "a" and "b: c": the first
            // value stops at the first ": ", the last one has no literal after it and runs to the
            // line's end.
            const std::string literal = pattern.substr(i, pattern.find('%', i) - i);
            const size_t end = literal.empty() ? line.size() : line.find(literal, p);
            if (end == std::string::npos)
                return false;
            p = end;
        } else {
            // A minus sign is accepted for %d alone; the unsigned conversions refuse it.
            if (conversion == 'd' && p < line.size() && line[p] == '-')
                ++p;
            const size_t digits = p;
            while (p < line.size() && line[p] >= '0' && line[p] <= '9')
                ++p;
            // A number needs at least one digit, whereas a %s may be empty.
            if (p == digits)
                return false;
        }
        values.push_back(line.substr(start, p - start));
    }
    // Text left over means another format made the line, so a mere beginning does not match.
    return p == line.size();
}

// When a line came: its time of day and the time since the start, as far as the log knows.
std::string When(const Line& line) {
    // 99 ms at a known time of day gives "09:30:12.444 (+0.099 s)", and "+0.099 s" when the time
    // of day is -1.
    std::string when = "+" + FormatSeconds(line.ms);
    if (line.timeOfDayMs >= 0)
        when = FormatTimeOfDay(line.timeOfDayMs) + " (" + when + ")";
    return when;
}

// A package the launcher started. signalMs counts only when `signalled` is set, and name and
// exitCode only when `ended` is set; both may be missing if the log stops early.
struct Package {
    std::string row;
    std::string commandLine;
    Line start;
    bool signalled = false;
    unsigned long signalMs = 0;
    // From the launcher's report of its setup's end.
    bool ended = false;
    std::string name;
    unsigned long exitCode = 0;
};

// The packages the launcher started and their signals, from its own lines.
std::vector<Package> PackagesOf(const std::vector<Line>& lines) {
    std::vector<Package> packages;
    std::string pendingRow;
    for (const Line& line : lines) {
        const std::string& text = line.text;
        if (StartsWith(text, "InstallNextPackage> running install for package ")) {
            pendingRow = text.substr(48);
        } else if (StartsWith(text, "Command line: ")) {
            Package package;
            package.row = pendingRow.empty() ? std::string("?") : pendingRow;
            package.commandLine = text.substr(14) + (line.cut ? TRACE_LOG_CUT_MARK : "");
            package.start = line;
            packages.push_back(package);
        } else if (std::vector<std::string> v; Match(text, REPORT_SETUP_ENDED, v)) {
            for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
                if (it->row == v[0] && !it->ended) {
                    it->ended = true;
                    it->name = v[1];
                    it->exitCode = std::strtoul(v[2].c_str(), nullptr, 10);
                    break;
                }
            }
        } else if (StartsWith(text, "Signal message received")) {
            for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
                if (!it->signalled) {
                    it->signalled = true;
                    it->signalMs = line.ms;
                    break;
                }
            }
        }
    }
    return packages;
}

// What a setup's exit code says.
std::string SetupEndText(unsigned long exitCode) {
    // The restart codes are tested before plain failure because they get words of their own. A
    // success without a restart adds nothing to the number.
    std::string text = "its setup ended with " + std::to_string(exitCode);
    if (exitCode == EXIT_RESTART_REQUIRED)
        text += " (succeeded; Windows must be restarted to finish)";
    else if (SetupAskedForRestart(exitCode))
        text += " (succeeded; the setup has begun a restart of Windows)";
    else if (!SetupSucceeded(exitCode))
        text += " (failed)";
    return text;
}

// Where the recording of a log ends, as far as the log tells: its own end when it has one,
// else its last line.
struct LogEnd {
    bool bKnown = false;                // the log was written to its end
    unsigned long ms = 0;               // when it ended, or its last line came
    Line last{0, 0, -1, std::string()}; // the log's last line
    RecordingEnd recorded;              // what its end says
};

// How long a package waited in vain, up to the end of the recording.
std::string UnsignalledText(const Package& p, const LogEnd& end) {
    // The times are unsigned, so a start later than the end would wrap to a huge wait; it is told
    // as 0 instead. A start at 3000 ms and an end at 12345 ms give "9.345 s".
    const std::string waited = FormatSeconds(end.ms >= p.start.ms ? end.ms - p.start.ms : 0);
    return end.bKnown
               ? ", no completion signal came back (" + waited + " until the recording ended)"
               : ", no completion signal had come back by the log's last line, " + waited +
                     " after the package's start";
}

// What a launcher's report lines add to its packages: each row's name (from its plan), where
// the Installer logs each installation, whether the launcher reports its setups' ends, when its
// installation started (the watchdog's hour counts from there) and whether the run ended.
struct PackageNotes {
    std::vector<std::pair<std::string, std::string>> names; // row, name
    std::vector<std::pair<std::string, std::string>> logs;  // row, the Installer's log
    std::vector<std::string> stillRunning; // rows whose setup the launcher last saw running
    bool setupEndsReported = false;
    bool installationStarted = false;
    Line installationStart{0, 0, -1, std::string()};
    unsigned long limitS = REPORT_WATCHDOG_LIMIT_S; // the run's time limit (/timeout)
    bool runEnded = false;
    bool watchdog = false; // the run ended by the watchdog's hour
};

std::string Lookup(const std::vector<std::pair<std::string, std::string>>& pairs,
                   const std::string& key) {
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->first == key)
            return it->second;
    return std::string();
}

// The limit a package that never signalled was waiting against: the watchdog's hour, or the
// run's own limit.
std::string WaitLimitText(const PackageNotes& notes) {
    std::string out = "    waiting against the watchdog's limit: the run is ended " +
                      std::to_string(notes.limitS) + " s after its installation started";
    if (notes.installationStarted) {
        Line limit = notes.installationStart;
        limit.ms += notes.limitS * 1000;
        if (limit.timeOfDayMs >= 0)
            limit.timeOfDayMs =
                (limit.timeOfDayMs + static_cast<long>(notes.limitS) * 1000) % (24 * 3600 * 1000L);
        out += ", at " + When(limit);
    }
    return out + "\n";
}

std::string PackagesText(const std::vector<Package>& packages, bool timed, const LogEnd& end,
                         const PackageNotes& notes = PackageNotes()) {
    std::string out = "Packages started:";
    out += packages.empty() ? " none\n" : "\n";
    for (const Package& p : packages) {
        out += "  row " + p.row;
        const std::string name = Lookup(notes.names, p.row);
        if (!name.empty())
            out += " (" + name + ")";
        if (timed)
            out += " at " + When(p.start);
        if (p.signalled)
            out += timed ? ", its completion signal came back " +
                               FormatSeconds(p.signalMs - p.start.ms) + " later"
                         : ", its completion signal came back";
        else
            out += timed ? UnsignalledText(p, end) : ", no completion signal came back";
        out += ":\n    " + p.commandLine + "\n";
        const bool last = &p == &packages.back();
        if (p.ended)
            out += "    " + SetupEndText(p.exitCode) + "\n";
        else if (notes.setupEndsReported ||
                 std::find(notes.stillRunning.begin(), notes.stillRunning.end(), p.row) !=
                     notes.stillRunning.end())
            out += notes.runEnded ? "    its setup's end was not seen before the run ended\n"
                                  : "    its setup was still running when the log ends\n";
        if (!p.signalled && last && (!notes.runEnded || notes.watchdog))
            out += WaitLimitText(notes);
        const std::string log = Lookup(notes.logs, p.row);
        if (!log.empty() && (!p.signalled || (p.ended && !SetupSucceeded(p.exitCode))))
            out += "    the Installer's log of its installation: " + log + "\n";
    }
    return out;
}

// The rows whose setups asked for a restart; nothing when the log tells no setup's end.
std::string RestartsText(const std::vector<Package>& packages) {
    // Keeps "none" apart from "not known": the line "Restart requested by: none" appears only when
    // at least one setup's end was reported.
    if (std::none_of(packages.begin(), packages.end(), [](const Package& p) { return p.ended; }))
        return std::string();
    std::string rows;
    for (const Package& p : packages)
        if (p.ended && SetupAskedForRestart(p.exitCode))
            rows += "  row " + p.row + " " + p.name + ", " + SetupEndText(p.exitCode) + "\n";
    return "Restart requested by:" + (rows.empty() ? std::string(" none\n") : "\n" + rows);
}

// What the Installer's answer to a removal means.
std::string InstallerAnswer(unsigned long code) {
    static const struct {
        unsigned long code;
        const char* meaning;
    } kMeanings[] = {
        {0, "removed"},
        {1602, "the user cancelled the removal"},
        {1603, "a fatal error during the removal"},
        {1605, "the product is not installed"},
        {1618, "another installation was in progress"},
        {1641, "removed; the Installer restarts Windows"},
        {3010, "removed; Windows must be restarted to finish"},
    };
    // The number stays beside the meaning so that it can be looked up: 1605 gives "the Installer
    // answered 1605 (the product is not installed)". 0 gives plain "removed", and a code outside
    // the table gives the number alone.
    for (const auto& m : kMeanings)
        if (m.code == code)
            return code == 0
                       ? std::string(m.meaning)
                       : "the Installer answered " + std::to_string(code) + " (" + m.meaning + ")";
    return "the Installer answered " + std::to_string(code);
}

// A box's text as shown: its line breaks are written as the two characters "\n".
std::string BoxText(const std::string& text) {
    std::string out = "    ";
    // A text of A, backslash, n, B comes out as two lines, each indented by four blanks. A
    // backslash before any other character, or at the very end, is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\n    ";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out + "\n";
}

// A box or dialog an unattended run did not show, and a dialog the command line answered.
const char kNotShown[] = "not shown (quiet)";
// Besides being printed, this text and kNotShown are the states that Shown::how is compared with,
// so the two must stay different from each other and not empty.
const char kGivenByCommandLine[] = "not shown, answered by the command line";

// The words of outcomes whose usual description would say what did not happen: a box that was
// not shown (nobody was at the screen), a medium that upgrades only what is installed.
const char kCompletedQuietly[] = "completed: every chosen package was installed; the success "
                                 "message was not shown (nobody was at the screen)";
const char kRefusedQuietly[] = "refused: the launcher said why in a message that was not shown "
                               "(nobody was at the screen), and installed nothing more";
const char kNothingToUpgrade[] = "nothing to do: this upgrade-only medium upgrades products that "
                                 "are installed at an older version, and found none";

// Null for a keyword that is not in the table, which a newer launcher may write; the callers must
// test for it. Otherwise the result points into the table itself.
const RunOutcomeText* OutcomeNamed(const std::string& keyword) {
    for (const RunOutcomeText& text : kRunOutcomeTexts)
        if (keyword == text.keyword)
            return &text;
    return nullptr;
}

// The report of one launcher process, from its lines.
struct Report {
    struct Shown {
        std::string what;   // "box 61309" or "dialog voice checklist"
        std::string number; // a box's; empty for a dialog
        std::string name;   // a dialog's
        std::string text;
        std::string answer; // empty while unanswered
        std::string how;    // kNotShown, kGivenByCommandLine, or empty for one shown
    };
    struct Found {
        std::string name, product, version, folder;
    };
    struct Removal {
        std::string what; // "row 3", or the old Babel engine
        std::string name, product, version;
        bool answered = false;
        unsigned long answer = 0;
        std::string log;        // where the Installer wrote its account
        std::string noLog;      // why it kept none
        std::string systemText; // the system's words for a refusal
    };
    struct Outcome {
        std::string keyword, detail;
    };
    struct InstallerWait {
        std::string before;
        Line start;
        bool ended = false;
        std::string seconds, how;
    };
    struct IgnoredSignal {
        std::string why;
        Line when;
    };
    std::vector<Shown> shown;
    std::vector<Found> found;
    std::vector<Removal> removals;
    std::vector<Outcome> outcomes;
    std::vector<InstallerWait> waits;
    std::vector<IgnoredSignal> ignored;
    std::vector<std::string> askedToClose; // process ids
    std::string language;
    std::string medium;
    std::string distribution; // empty in the logs of launchers that did not name it
    bool notSurveyed = false;
    std::string exitCode; // as the launcher reported it, empty when it did not
    PackageNotes notes;

    void Read(const Line& line);
    // Each reads one kind of report line: false for a line of another kind.
    bool ReadShown(const std::string& line);
    bool ReadMachine(const std::string& line);
    bool ReadRemoval(const std::string& line);
    bool ReadProgress(const Line& l);
    Removal* RemovalOf(const std::string& what);
    const Shown* BoxOf(const Outcome& outcome) const;
    std::string Description(const Outcome& outcome, const RunOutcomeText& known) const;
    std::string OutcomeLines(bool timed, const LogEnd& end) const;
    // The parts of Text: what the survey found, the boxes and dialogs, the removals, the waits
    // for a busy Installer.
    std::string FoundText() const;
    std::string ShownText() const;
    std::string RemovalsText() const;
    std::string WaitsText(bool timed, const LogEnd& end) const;
    std::string Text(bool timed, const LogEnd& end) const;
};

// Newest first, so a second removal of the same row gets its own answer. The pointer is good only
// until the next removal is added, so it is used at once and not kept.
Report::Removal* Report::RemovalOf(const std::string& what) {
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        if (it->what == what)
            return &*it;
    return nullptr;
}

bool Report::ReadShown(const std::string& line) {
    std::vector<std::string> v;
    if (Match(line, REPORT_BOX_SHOWN, v)) {
        shown.push_back(Shown{"box " + v[0], v[0], std::string(), v[1], std::string(), ""});
    } else if (Match(line, REPORT_BOX_NOT_SHOWN, v)) {
        shown.push_back(Shown{"box " + v[0], v[0], std::string(), v[1], std::string(), kNotShown});
    } else if (Match(line, REPORT_DIALOG_NOT_SHOWN, v)) {
        shown.push_back(
            Shown{"dialog " + v[0], std::string(), v[0], std::string(), std::string(), kNotShown});
    } else if (Match(line, REPORT_DIALOG_GIVEN, v)) {
        shown.push_back(
            Shown{"dialog " + v[0], std::string(), v[0], std::string(), v[1], kGivenByCommandLine});
    } else if (Match(line, REPORT_BOX_ANSWERED, v)) {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->number == v[0] && it->answer.empty()) {
                it->answer = v[1];
                break;
            }
        }
    } else if (Match(line, REPORT_DIALOG_ANSWERED, v)) {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->number.empty() && it->name == v[0] && it->answer.empty()) {
                it->answer = v[1];
                break;
            }
        }
    } else if (Match(line, REPORT_DIALOG_SHOWN, v)) {
        shown.push_back(
            Shown{"dialog " + v[0], std::string(), v[0], std::string(), std::string(), ""});
    } else {
        return false;
    }
    return true;
}

bool Report::ReadMachine(const std::string& line) {
    std::vector<std::string> v;
    if (Match(line, REPORT_LANGUAGE, v)) {
        language = v[1];
    } else if (Match(line, REPORT_MEDIUM_OF_DISTRIBUTION, v)) {
        medium = v[0];
        distribution = v[1];
    } else if (Match(line, REPORT_MEDIUM, v)) {
        medium = v[0];
    } else if (Match(line, REPORT_FOUND, v)) {
        // Rows share products (the language variants, the rows made from others): each once.
        const std::string& product = v[2];
        if (std::none_of(found.begin(), found.end(),
                         [&product](const Found& f) { return f.product == product; }))
            found.push_back(Found{v[1], product, v[3] + "." + v[4] + "." + v[5], v[6]});
    } else {
        return false;
    }
    return true;
}

bool Report::ReadRemoval(const std::string& line) {
    std::vector<std::string> v;
    if (Match(line, REPORT_REMOVING, v)) {
        Removal removal;
        removal.what = "row " + v[0];
        removal.name = v[1];
        removal.product = v[2];
        removal.version = v[3] + "." + v[4] + "." + v[5];
        removals.push_back(removal);
    } else if (Match(line, REPORT_REMOVING_BABEL, v)) {
        Removal removal;
        removal.what = REPORT_BABEL;
        removal.product = v[0];
        removals.push_back(removal);
    } else if (Match(line, REPORT_REMOVED, v) || Match(line, REPORT_REMOVED_BABEL, v)) {
        const std::string what = v.size() == 2 ? "row " + v[0] : std::string(REPORT_BABEL);
        Removal* removal = RemovalOf(what);
        if (removal && !removal->answered) {
            removal->answered = true;
            removal->answer = std::strtoul(v.back().c_str(), nullptr, 10);
        }
    } else if (Match(line, REPORT_REMOVAL_LOG, v)) {
        if (Removal* removal = RemovalOf(v[0]))
            removal->log = v[1];
    } else if (Match(line, REPORT_REMOVAL_NO_LOG, v)) {
        if (Removal* removal = RemovalOf(v[0]))
            removal->noLog = v[1];
    } else if (Match(line, REPORT_REMOVAL_REFUSED, v)) {
        if (Removal* removal = RemovalOf(v[0])) {
            removal->systemText = v[2];
            removal->log = v[3];
        }
    } else {
        return false;
    }
    return true;
}

bool Report::ReadProgress(const Line& l) {
    const std::string& line = l.text;
    std::vector<std::string> v;
    if (Match(line, REPORT_INSTALLER_WAIT, v)) {
        waits.push_back(InstallerWait{v[0], l, false, std::string(), std::string()});
    } else if (Match(line, REPORT_INSTALLER_WAITED, v)) {
        for (auto it = waits.rbegin(); it != waits.rend(); ++it) {
            if (it->before == v[2] && !it->ended) {
                it->ended = true;
                it->seconds = v[0] + "." + v[1] + " s";
                it->how = v[3];
                break;
            }
        }
    } else if (Match(line, REPORT_SIGNAL_IGNORED, v)) {
        ignored.push_back(IgnoredSignal{v[0], l});
    } else if (Match(line, REPORT_ASKED_TO_CLOSE, v)) {
        askedToClose.push_back(v[0]);
    } else if (line + "\n" == REPORT_NOT_SURVEYED) {
        notSurveyed = true;
    } else if (Match(line, REPORT_PLAN_START, v)) {
        notes.names.emplace_back(v[0], v[1]);
    } else if (Match(line, REPORT_INSTALL_LOG, v)) {
        notes.logs.emplace_back(v[0], v[1]);
    } else if (Match(line, REPORT_SETUP_ENDED, v)) {
        notes.setupEndsReported = true;
    } else if (Match(line, REPORT_WAITING_SETUP_RUNS, v)) {
        notes.stillRunning.push_back(v[0]);
    } else if (Match(line, REPORT_TIME_LIMIT, v)) {
        notes.limitS = std::stoul(v[0]);
    } else if (Match(line, REPORT_EXIT_CODE, v)) {
        exitCode = v[0];
    } else if (Match(line, REPORT_OUTCOME, v)) {
        outcomes.push_back(Outcome{v[0], v[1]});
    } else if (Match(line, REPORT_OUTCOME_ALONE, v)) {
        outcomes.push_back(Outcome{v[0], std::string()});
    } else {
        return false;
    }
    return true;
}

void Report::Read(const Line& l) {
    // A line is of one kind at most: the first that reads it ends the look.
    if (!ReadShown(l.text) && !ReadMachine(l.text) && !ReadRemoval(l.text))
        ReadProgress(l);
}

// The box an outcome is about: the one its detail names ("box N", "message N"); for a failure
// that names none, the last box shown, which said what went wrong.
const Report::Shown* Report::BoxOf(const Outcome& outcome) const {
    for (const char* word : {"box ", "message "}) {
        const size_t at = outcome.detail.find(word);
        if (at == std::string::npos)
            continue;
        const size_t from = at + std::strlen(word);
        // The number runs to the first character that is no digit, or to the end of the detail:
        // "message 61309 was refused" gives "61309".
        const size_t end = outcome.detail.find_first_not_of("0123456789", from);
        const std::string number =
            outcome.detail.substr(from, end == std::string::npos ? end : end - from);
        // The test for an empty number matters: without digits after the word, the comparison
        // would otherwise hit the first dialog, whose number is empty as well.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->number == number && !number.empty())
                return &*it;
        // A detail that names a box settles the matter. If that box was never reported, the last
        // box shown is not offered in its place.
        return nullptr;
    }
    // An outcome that an unattended run reports as a failure, other than the user's or another
    // program's doing.
    const RunOutcomeText* known = OutcomeNamed(outcome.keyword);
    const bool failure = known && known->exitCode != EXIT_SUCCESS_CODE &&
                         known->outcome != RunOutcome::Cancelled &&
                         known->outcome != RunOutcome::ClosedFromOutside &&
                         known->outcome != RunOutcome::ClosedByWatchdog;
    // `failure` and the empty detail are part of the loop's condition, so for a success, or a
    // detail that names no box, the loop does not run at all and the result is null. Dialogs are
    // skipped.
    for (auto it = shown.rbegin(); failure && outcome.detail.empty() && it != shown.rend(); ++it)
        if (!it->number.empty())
            return &*it;
    return nullptr;
}

// The outcome's description, in words that follow what the log shows: whether the box that
// told it was shown, and what the medium does.
std::string Report::Description(const Outcome& outcome, const RunOutcomeText& known) const {
    const Shown* box = BoxOf(outcome);
    switch (known.outcome) {
    case RunOutcome::Completed:
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (!it->number.empty())
                return it->how == kNotShown ? kCompletedQuietly : OutcomeDescription(known.outcome);
        break;
    case RunOutcome::Refused:
        if (box && box->how == kNotShown)
            return kRefusedQuietly;
        break;
    case RunOutcome::NothingToInstall:
        if (medium == REPORT_MEDIUM_UPGRADE_ONLY)
            return kNothingToUpgrade;
        break;
    default:
        break;
    }
    return OutcomeDescription(known.outcome);
}

std::string Report::OutcomeLines(bool timed, const LogEnd& end) const {
    if (outcomes.empty()) {
        std::string out = "Outcome: not reported: ";
        if (!exitCode.empty() || end.recorded.bExitCodeKnown)
            out += "the launcher ended with exit code " +
                   (exitCode.empty() ? std::to_string(end.recorded.exitCode) : exitCode) +
                   " before it said how the run ended";
        else if (timed)
            out += "the log's last line came at " + When(end.last) +
                   ", and the run had not ended by then";
        else
            out += "the log ends before the launcher said how the run ended";
        return out + "\n";
    }
    std::string out;
    for (const Outcome& o : outcomes) {
        const RunOutcomeText* known = OutcomeNamed(o.keyword);
        out += "Outcome: ";
        out += known ? Description(o, *known)
                     : "\"" + o.keyword +
                           "\" (an outcome this viewer does "
                           "not know)";
        out += "\n";
        if (!o.detail.empty())
            out += "  " + o.detail + "\n";
        // The failing package's own account, where the Installer wrote it.
        std::vector<std::string> row;
        if (known && known->outcome == RunOutcome::PackageFailed &&
            Match(o.detail.substr(0, o.detail.find(' ', 4)), "row %d", row)) {
            const std::string log = Lookup(notes.logs, row[0]);
            if (!log.empty())
                out += "  the Installer's log of row " + row[0] + "'s installation: " + log + "\n";
        }
        if (const Shown* box = BoxOf(o)) {
            std::string said = box->text;
            for (size_t at; (at = said.find("\\n")) != std::string::npos;)
                said.replace(at, 2, " ");
            out += "  " + box->what + " said: " + said + "\n";
        }
    }
    return out;
}

// A removal's end, in the Installer's words where the launcher gave them, with where the
// Installer's own account of it is.
std::string RemovalAnswer(const Report::Removal& r) {
    std::string out;
    // The system's words take precedence over the built-in table, which serves when the launcher
    // gave none. A removal without an answer may still name its log, so the part below is added in
    // either case.
    if (!r.answered)
        out = "no answer of the Installer";
    else if (!r.systemText.empty())
        out = "the Installer answered " + std::to_string(r.answer) + " (" + r.systemText + ")";
    else
        out = InstallerAnswer(r.answer);
    if (!r.log.empty())
        out += "; the Installer's account: " + r.log;
    else if (!r.noLog.empty())
        out += "; the Installer kept no log: " + r.noLog;
    return out;
}

std::string Report::FoundText() const {
    std::string out = "Products found installed:";
    if (notSurveyed)
        out += " not looked for: the run ended before its survey\n";
    else if (found.empty() && language.empty() && outcomes.empty() && exitCode.empty())
        // The language is reported once the survey is done: before it, nothing says none.
        out += " not known: the log ends before the survey was done\n";
    else
        out += found.empty() ? " none\n" : "\n";
    for (const Found& f : found)
        out +=
            "  " + f.name + " " + f.version + " in " + f.folder + " (product " + f.product + ")\n";
    return out;
}

std::string Report::ShownText() const {
    std::string out = "Boxes and dialogs shown:";
    out += shown.empty() ? " none\n" : "\n";
    for (const Shown& s : shown) {
        std::string state;
        if (s.how.empty())
            state = s.answer.empty() ? "not answered" : "answered " + s.answer;
        else if (s.answer.empty())
            state = s.how;
        else
            state = s.how + (s.how == kGivenByCommandLine ? ": " : ", answered ") + s.answer;
        out += "  " + s.what + ", " + state;
        out += s.text.empty() ? "\n" : ":\n" + BoxText(s.text);
    }
    return out;
}

std::string Report::RemovalsText() const {
    std::string out = "Removals:";
    out += removals.empty() ? " none\n" : "\n";
    for (const Removal& r : removals) {
        out += "  " + r.what;
        if (!r.name.empty())
            out += " " + r.name + " " + r.version;
        out += " (product " + r.product + "): " + RemovalAnswer(r) + "\n";
    }
    return out;
}

std::string Report::WaitsText(bool timed, const LogEnd& end) const {
    std::string out;
    if (!waits.empty())
        out += "Waits for the Installer, busy with another installation:\n";
    for (const InstallerWait& w : waits) {
        out += "  before " + w.before;
        if (timed)
            out += ", from " + When(w.start);
        if (w.ended)
            out += ": " + w.seconds + ", " + w.how + "\n";
        else if (timed)
            out += ": still waiting at the log's last line, " +
                   FormatSeconds(end.ms >= w.start.ms ? end.ms - w.start.ms : 0) + " later\n";
        else
            out += ": still waiting at the log's end\n";
    }
    return out;
}

std::string Report::Text(bool timed, const LogEnd& end) const {
    std::string out = OutcomeLines(timed, end);
    out += "Language: " + (language.empty() ? std::string("not reported") : language) + "\n";
    if (!medium.empty())
        out += "Medium: " + medium +
               (distribution.empty() ? "" : ", distribution " + distribution) + "\n";
    out += FoundText();
    if (!askedToClose.empty()) {
        out += "Launchers asked to close at the start:";
        for (const std::string& pid : askedToClose)
            out += (&pid == &askedToClose.front() ? " process " : ", process ") + pid;
        out += "\n";
    }
    out += ShownText();
    out += RemovalsText();
    out += WaitsText(timed, end);
    if (!ignored.empty())
        out += "Completion signals ignored:\n";
    for (const IgnoredSignal& i : ignored)
        out += "  " + (timed ? "at " + When(i.when) + ": " : std::string()) + i.why + "\n";
    return out;
}

// The end of one launcher's part of the log: its own, when the log gave one for its process;
// when the log holds the parts of several launchers and none for it, its last line; else the
// log's.
LogEnd EndOfLauncher(unsigned long pid, const std::vector<Line>& own, const LogEnd& logEnd,
                     const RecordingEnds& ends) {
    if (ends.empty() || own.empty())
        return logEnd;
    LogEnd end;
    end.last = own.back();
    for (const auto& e : ends)
        if (e.first == pid)
            end.recorded = e.second;
    end.bKnown = end.recorded.bDurationKnown;
    end.ms = std::max(end.bKnown ? end.recorded.durationMs : 0, end.last.ms);
    return end;
}

// The run's exit code and how long it lasted, as far as the log tells.
std::string ExitAndDuration(const Report& report, const LogEnd& end, bool timed) {
    std::string out = "Exit code: ";
    if (!report.exitCode.empty())
        out += report.exitCode + "\n";
    else if (end.recorded.bExitCodeKnown)
        out += std::to_string(end.recorded.exitCode) + "\n";
    else
        out += "not known: the run had not ended by the log's last line\n";
    if (end.recorded.bDurationKnown)
        out += "Duration: " + FormatSeconds(end.recorded.durationMs) + "\n";
    else if (timed)
        out += "Duration: at least " + FormatSeconds(end.last.ms) + ", up to the log's last line\n";
    return out;
}

std::string ReportSummary(const std::vector<Line>& lines, bool timed, const LogEnd& logEnd,
                          const RecordingEnds& ends) {
    std::vector<unsigned long> launchers; // the processes that reported, in order
    for (const Line& line : lines)
        if (StartsWith(line.text, REPORT_PREFIX) &&
            std::find(launchers.begin(), launchers.end(), line.pid) == launchers.end())
            launchers.push_back(line.pid);

    std::string out;
    for (size_t i = 0; i < launchers.size(); ++i) {
        std::vector<Line> own;
        Report report;
        for (const Line& line : lines) {
            if (line.pid != launchers[i])
                continue;
            own.push_back(line);
            if (StartsWith(line.text, REPORT_PREFIX))
                report.Read(line);
            else if (!report.notes.installationStarted &&
                     StartsWith(line.text, "Starting installation process")) {
                report.notes.installationStarted = true;
                report.notes.installationStart = line;
            }
        }
        const LogEnd end = EndOfLauncher(launchers[i], own, logEnd, ends);
        report.notes.runEnded =
            !report.outcomes.empty() || !report.exitCode.empty() || end.recorded.bExitCodeKnown;
        for (const Report::Outcome& o : report.outcomes)
            report.notes.watchdog = report.notes.watchdog ||
                                    o.keyword == OutcomeText(RunOutcome::ClosedByWatchdog).keyword;
        if (launchers.size() > 1)
            out += "-- launcher process " +
                   (launchers[i] ? std::to_string(launchers[i]) : std::string("?")) + " --\n";
        out += report.Text(timed, end);
        const std::vector<Package> packages = PackagesOf(own);
        out += PackagesText(packages, timed, end, report.notes);
        // Who asked for a restart is known only once the run has ended.
        if (report.notes.runEnded)
            out += RestartsText(packages);
        out += ExitAndDuration(report, end, timed);
    }
    return out;
}

// What the lines of a launcher that writes no report tell: the products found, the notes on the
// language, the problems, and how far the installation went.
struct LineNotes {
    std::vector<std::string> installed;
    std::vector<std::string> languageNotes;
    std::vector<std::string> problems;
    bool started = false, finished = false, nothingToInstall = false;
};

LineNotes NotesOf(const std::vector<Line>& lines) {
    LineNotes notes;
    for (const Line& l : lines) {
        const std::string& line = l.text;
        if (StartsWith(line, "Product:")) {
            const size_t version = line.find(" Version ");
            if (version != std::string::npos) {
                std::string what = line.substr(8, version - 8) + " " + line.substr(version + 9);
                const size_t in = what.find(" installed in ");
                if (in != std::string::npos)
                    what.replace(in, 14, " in ");
                notes.installed.push_back(what);
            }
        } else if (StartsWith(line, "GetLanguageIDFromDroppedFile> ") ||
                   StartsWith(line, "Can't get the chosen language")) {
            notes.languageNotes.push_back(line);
        } else if (StartsWith(line, "Starting installation process")) {
            notes.started = true;
        } else if (StartsWith(line, "CMainFrame::OnPackageSignal() FindNextPackageToInstall(") &&
                   Contains(line, ": FALSE")) {
            notes.finished = true;
        } else if (Contains(line, "No packages to be installed")) {
            notes.nothingToInstall = true;
        } else if (StartsWith(line, "Error:") || Contains(line, "failed") ||
                   Contains(line, "missing product") || Contains(line, "errorcode") ||
                   Contains(line, "Could not load") || Contains(line, "not found in")) {
            notes.problems.push_back(line);
        }
    }
    return notes;
}

// A launcher that writes no report: what its other lines tell.
std::string LineSummary(const std::vector<Line>& lines, bool timed, const LogEnd& end) {
    const LineNotes notes = NotesOf(lines);
    const std::vector<Package> packages = PackagesOf(lines);

    std::string out = "Products found installed:";
    out += notes.installed.empty() ? " none\n" : "\n";
    for (const std::string& product : notes.installed)
        out += "  " + product + "\n";
    out += "Language: ";
    out += notes.languageNotes.empty()
               ? "not named by the trace, which tells only of marker files it could not use\n"
               : "the trace says:\n";
    for (const std::string& note : notes.languageNotes)
        out += "  " + note + "\n";
    out += PackagesText(packages, timed, end);
    out += "Outcome: ";
    if (notes.finished)
        out += "every package was installed; the success message followed\n";
    else if (notes.nothingToInstall)
        out += "nothing needed installing\n";
    else if (!packages.empty() && !packages.back().signalled)
        out += "the run ended while the last package started had not signalled\n";
    else if (!notes.started)
        out += "the run ended before any installation started (a refusal, a cancel or a "
               "missing setup)\n";
    else
        out += "the run ended without a package left to start\n";
    for (const std::string& problem : notes.problems)
        out += "  " + problem + "\n";
    return out;
}

} // namespace

RecordingEnd RecordingEndOf(const std::vector<LogField>& endFields) {
    RecordingEnd end;
    for (const LogField& f : endFields) {
        char* rest = nullptr;
        if (f.name == "Exit code") {
            end.exitCode = std::strtoul(f.value.c_str(), &rest, 10);
            // strtoul leaves `rest` at the start when it finds no digits. This keeps an unreadable
            // value apart from a true exit code of 0.
            end.bExitCodeKnown = rest != f.value.c_str();
        } else if (f.name == "Duration") {
            // "12.345 s"
            const unsigned long seconds = std::strtoul(f.value.c_str(), &rest, 10);
            if (rest == f.value.c_str() || *rest != '.')
                continue;
            const char* fraction = rest + 1;
            const unsigned long ms = std::strtoul(fraction, &rest, 10);
            // Exactly three digits must follow the point, or the fraction would not be
            // milliseconds: "12.345 s" gives 12345, while "12.3 s" leaves the duration unknown.
            // durationMs is set either way, so the flag must be looked at first.
            end.bDurationKnown = rest == fraction + 3;
            end.durationMs = seconds * 1000 + ms;
        }
    }
    return end;
}

std::string SummarizeRun(const std::vector<TraceRecord>& records, bool timed,
                         const RecordingEnd& recorded, const RecordingEnds& ends) {
    const std::vector<Line> lines = LinesOf(records);
    LogEnd end;
    end.recorded = recorded;
    if (!records.empty())
        end.last = Line{records.back().pid, records.back().ms, records.back().timeOfDayMs,
                        records.back().text};
    end.bKnown = recorded.bDurationKnown;
    end.ms = std::max(recorded.bDurationKnown ? recorded.durationMs : 0, end.last.ms);
    const bool reported = std::any_of(lines.begin(), lines.end(), [](const Line& l) {
        return StartsWith(l.text, REPORT_PREFIX);
    });
    return kSummaryHeading +
           (reported ? ReportSummary(lines, timed, end, ends) : LineSummary(lines, timed, end));
}

std::string SummarizeLog(const ParsedLog& parsed) {
    RecordingEnds ends;
    for (const LogPart& part : parsed.parts)
        if (part.pid != 0)
            ends.emplace_back(part.pid, RecordingEndOf(part.end));
    return SummarizeRun(parsed.records, true,
                        ends.empty() ? RecordingEndOf(parsed.end) : RecordingEnd(), ends);
}

namespace {

// The start of a verbose log the Windows Installer writes (MsiEnableLog, msiexec /l*v), in
// its ANSI form and in UTF-16 after its byte order mark.
bool IsInstallerLog(const std::string& name, const std::string& bytes) {
    for (const char* start : {"=== Verbose logging started", "=== Logging started"}) {
        if (bytes.compare(0, std::strlen(start), start) == 0)
            return true;
        std::string wide = "\xFF\xFE";
        for (const char* c = start; *c; ++c)
            wide += std::string(1, *c) + '\0';
        if (bytes.compare(0, wide.size(), wide) == 0)
            return true;
    }
    // The launcher names the Installer's logs beside its own after its run.
    const size_t slash = name.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const auto endsWith = [&file](const char* tail) {
        const size_t n = std::strlen(tail);
        return file.size() >= n && file.compare(file.size() - n, n, tail) == 0;
    };
    return StartsWith(file, "ScrivoSetup_") &&
           (endsWith("_removal.log") || endsWith("_install.log"));
}

// A line that only the launcher or pkgping traces, as the bare texts of --raw hold them.
bool HasTraceLine(const std::string& bytes) {
    static const char* const kStarts[] = {REPORT_PREFIX,
                                          "Starting installation process",
                                          "InstallNextPackage> ",
                                          "Command line: ",
                                          "Product:",
                                          "PkgPing running",
                                          "CMainFrame::",
                                          "CVel12App::",
                                          "Signal message received"};
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\n', at);
        const std::string line = bytes.substr(at, end == std::string::npos ? end : end - at);
        for (const char* start : kStarts)
            if (StartsWith(line, start))
                return true;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return false;
}

} // namespace

std::string NotARunLog(const std::string& name, const std::string& bytes, bool isLog,
                       const ParsedLog& parsed) {
    const char* const noLog = "it is no log of the launcher or of the trace viewer";
    if (IsInstallerLog(name, bytes))
        return name +
               " is a Windows Installer log (the Installer's own account of one "
               "installation or removal): " +
               noLog +
               ". Summarise the run's own log beside it, the file of the same name without "
               "what follows the process id.";
    if (bytes.empty())
        return name + " is empty: " + noLog + ".";
    if (isLog && (!parsed.parts.empty() || !parsed.records.empty()))
        return std::string();
    if (HasTraceLine(bytes))
        return std::string();
    return name + " holds no line of the launcher or of the trace viewer: " + noLog + ".";
}
