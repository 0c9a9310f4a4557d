// The run summary, from small logs: with the launcher's report lines, how the run ended, the
// boxes and dialogs with their texts and answers, the removals, the products found, the language
// and the packages with their times; without them (an earlier launcher), what its other lines
// tell. The texts come as they arrive: a line may come in two texts, pkgping's among the
// launcher's.
#include "tools/traceview/Summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RunReport.h"
#include "common/TraceLogFormat.h"

namespace {

// The two sender ids that the cases use for launchers. When both occur in one log, the summary has
// a section for each, headed with its id, for example -- launcher process 300 --.
constexpr unsigned long kLauncher = 100;
constexpr unsigned long kLaterLauncher = 300;
// 09:30:00.000 local time.
constexpr long kStart = (9 * 60 + 30) * 60 * 1000L;

// A log in the making: each text with the time it arrived and its sender.
class Log {
  public:
    // Sets the clock for the texts added after it. The clock stands still between calls, so
    // several texts can share one moment. The times are counted from the start of the recording,
    // not from the previous call, so a case gives them in rising order itself.
    Log& At(unsigned long ms) {
        m_ms = ms;
        return *this;
    }
    // Adds one text as it arrives, which need not be one line. No line end is added, so a text
    // without one leaves the line open for the sender's next text, as the first text of
    // FrenchStart does. A case that wants a whole line has to write the line end itself. Cases
    // pass pid only for a later launcher; Ping passes an id of its own.
    Log& Launcher(std::string text, unsigned long pid = kLauncher) {
        TraceRecord r;
        r.ms = m_ms;
        // The time of day is not wrapped at midnight, so the clock has to stay below 52,200,000
        // ms, the 14 h 30 min left after 09:30. The late evening cases use 50,401,000, which is
        // 23:30:01.000. It is the watchdog's limit, 3600 s later, that the summary has to carry
        // over to 00:30:01.000 (+54001.000 s).
        r.timeOfDayMs = kStart + static_cast<long>(m_ms);
        r.pid = pid;
        r.program = "setup.exe";
        r.text = std::move(text);
        m_records.push_back(r);
        return *this;
    }
    Log& Ping() {
        // Each pkgping is a process of its own, so its id is made from the number of texts so far:
        // after five texts it is 205. The ids stay clear of kLaterLauncher while a log has fewer
        // than 100 texts. Launcher writes the record as setup.exe first; the next line then
        // corrects the name in the record just added.
        Launcher("PkgPing running\n", 200 + m_records.size());
        m_records.back().program = "pkgping.exe";
        return *this;
    }
    // The package lines of the launcher: its start, then (when it came) its signal `ms` later.
    Log& Package(const char* row, const char* commandLine, unsigned long signalAfterMs) {
        // The two texts belong together: the summary takes the row from the first and the command
        // line from the second and lists them as one package. Both carry the same time, which it
        // gives as the package's start.
        Launcher(std::string("InstallNextPackage> running install for package ") + row + "\n");
        Launcher(std::string("Command line: ") + commandLine + "\n");
        // 0 means that no signal came, not that it came at once. A case can then move the clock on
        // to see how the wait is told.
        if (signalAfterMs) {
            // The clock moves for good, so what a case adds next comes after the signal. A package
            // started at 3000 with its signal after 4200 leaves the clock at 7200, and the setup's
            // end reported next carries that time. pkgping's text has to come before the
            // launcher's, in the order in which a signal is sent and received.
            At(m_ms + signalAfterMs).Ping();
            Launcher("Signal message received\n");
        }
        return *this;
    }
    // Fills the conversions of a report format from a, b and c in turn and adds the result as a
    // text of kLauncher; values left over are ignored. It understands a % with one letter, with or
    // without l before it. A width or a precision would leave characters behind in the text, which
    // is why a line such as the wait of 600.012 s is written out in its case.
    Log& Report(const char* format, const std::string& a = "", const std::string& b = "",
                const std::string& c = "") {
        // The report formats' %d, %u and %lu are given as text here, as %s.
        std::string text;
        // Pointers, so the three texts are not copied. A format may hold at most three
        // conversions, one for each entry; a fourth would read past the array.
        const std::string* values[] = {&a, &b, &c};
        size_t next = 0;
        for (const char* p = format; *p; ++p) {
            // A % at the very end of the format has nothing behind it and is copied as it stands.
            if (p[0] == '%' && p[1]) {
                text += *values[next++];
                // Steps over the l of %lu: from the % to the l, then the step below goes to the u,
                // and the loop's own step leaves the conversion. For %s this loop does nothing and
                // the one step to the s is enough.
                while (p[1] == 'l')
                    ++p;
                ++p;
            } else {
                text += *p;
            }
        }
        return Launcher(text);
    }
    // Row and version are plain text here because the line is put together from strings. The same
    // product code under two rows, as in FrenchStart, has to count as one product in the summary.
    Log& Found(const char* row, const char* name, const char* product, const char* version,
               const char* folder) {
        return Launcher(std::string("Report> found row ") + row + ": " + name + ", product " +
                        product + ", version " + version + ", in " + folder + "\n");
    }
    // This is only the start of a removal. Its answer is a REPORT_REMOVED line with the same row,
    // which the case adds itself. Where it is left out, the summary says that there was no answer
    // of the Installer, as for row 3 of the clean-up.
    Log& Removing(const char* row, const char* name, const char* product, const char* version) {
        return Launcher(std::string("Report> removing row ") + row + ": " + name + ", product " +
                        product + ", version " + version + "\n");
    }
    // The last text as the trace cut it at its limit.
    Log& Cut() {
        // Marks the last record, so it has to be called right after the text it is meant for, and
        // there has to be one. The mark ends the line although the text has no line end: what the
        // same sender adds next starts a line of its own, and the summary shows [cut at 500
        // characters] behind the text.
        m_records.back().cut = true;
        return *this;
    }
    // The reference is good for as long as the Log lives. ReportedRuns reads it from its
    // parameter, which outlasts the test's body.
    const std::vector<TraceRecord>& Records() const { return m_records; }

  private:
    // Milliseconds since the start of the recording. It is 0 until At is called, so the lines of
    // FrenchStart carry 09:30:00.000.
    unsigned long m_ms = 0;
    std::vector<TraceRecord> m_records;
};

// The two product codes differ only in their last digit, so an entry that showed the other
// product's code would fail its case.
const char kScrivo[] = "{5C3F9B1E-0000-4000-8000-000000000001}";
const char kCore[] = "{5C3F9B1E-0000-4000-8000-000000000003}";

// The start of a French add-voices run: the survey's lines (each in two texts), the report of
// what it found (the main product under two rows, found once) and the language.
Log FrenchStart() {
    // Leaves the clock at 0 and the last line closed, so a case can go on with any text. The
    // survey's two texts tell the same find as the reports for Scrivo. With reports in the log the
    // summary has to go by those, and the first case checks that Product: does not show up in it.
    Log log;
    log.Launcher("Product:Scrivo ")
        .Launcher("Version 4.0.96 installed in C:\\Program Files\\Scrivo\n")
        .Found("1", "Scrivo", kScrivo, "4.0.96", "C:\\Program Files\\Scrivo")
        .Found("44", "Scrivo", kScrivo, "4.0.96", "C:\\Program Files\\Scrivo")
        .Found("3", "Acapela Core Files", kCore, "9.0.0", "C:\\Program Files\\Acapela")
        .Report(REPORT_LANGUAGE, "1", "French");
    return log;
}

// Takes the keyword from OutcomeText, so a case names an outcome by its enumerator and not by its
// spelling. Without a detail the line still ends in a colon and a blank. The clean-up case checks
// that such an empty detail adds no line to the summary, and the cases that write Report> outcome
// completed themselves cover a line without the colon.
std::string Outcome(RunOutcome outcome, const std::string& detail = "") {
    return std::string("Report> outcome ") + OutcomeText(outcome).keyword + ": " + detail + "\n";
}

// The end of a log written to its end: the recording's length and the program's exit code.
RecordingEnd EndedAfter(unsigned long ms, unsigned long exitCode = 0) {
    // Each fact has a flag of its own, because 0 is a real exit code. A case that leaves its end
    // out says that neither is known, and the summary can then count only up to the log's last
    // line. With an end at 1502000 and a package started at 2000 it tells a wait of 1500.000 s,
    // where the last line alone would give 0.000 s.
    RecordingEnd end;
    end.bDurationKnown = true;
    end.durationMs = ms;
    end.bExitCodeKnown = true;
    end.exitCode = exitCode;
    return end;
}

// One run and what its summary must tell. An entry of shows may stand anywhere in the summary, so
// the order of the sections is checked only inside an entry: one that spans several lines fixes
// their order and that nothing stands between them.
struct SummaryCase {
    const char* what;
    // Held by value: the chains that build it start from a temporary and return a reference to it,
    // and that temporary is gone before the test runs.
    Log log;
    std::vector<std::string> shows;         // parts of the summary
    std::vector<std::string> showsNot = {}; // and what it must not hold
    RecordingEnd end = {};                  // what the log says of its end
};

class ReportedRuns : public testing::TestWithParam<SummaryCase> {};

TEST_P(ReportedRuns, SaySoInTheSummary) {
    // The true says that the records' times count, so packages are shown with their start and
    // their wait. UnreportedRuns passes false and gets its packages without times.
    const std::string summary = SummarizeRun(GetParam().log.Records(), true, GetParam().end);
    // A backward search from position 0 can match only there, so this asks whether the summary
    // starts with the heading.
    EXPECT_EQ(summary.rfind(kSummaryHeading, 0), 0u) << summary;
    // EXPECT does not end the test, so one run shows all the missing parts, each with the whole
    // summary beside it.
    for (const std::string& part : GetParam().shows)
        EXPECT_NE(summary.find(part), std::string::npos) << GetParam().what << ": no\n"
                                                         << part << "\nin\n"
                                                         << summary;
    // These are looked for in the whole summary, so a part must be worded narrowly enough not to
    // occur rightly in another section. The text "ended with 0" fits the case of the failed setup,
    // whose only package ended with 1603.
    for (const std::string& part : GetParam().showsNot)
        EXPECT_EQ(summary.find(part), std::string::npos) << GetParam().what << ": unwanted\n"
                                                         << part << "\nin\n"
                                                         << summary;
}

// The literal is broken after \xe9 because a hex escape takes in every hex digit that follows, and
// the next letter, e, is one. The summary has to hand this single byte on as it is and not turn it
// into UTF-8: the expected text of the first case holds the same byte.
const std::string kSuccessBox = "Report> box 61217 shown: L'installation est termin\xe9"
                                "e.\n";

// The times follow from the clock: row 3 starts at 3000 and its signal, 4200 later, moves the
// clock to 7200; At(10200) then starts row 27, whose signal leaves it at 11700. A report carries
// the line breaks of a box's text as a backslash and an n. The summary turns them into indented
// lines under the box, but into blanks where it repeats the text under the outcome, so the
// cancelled run shows Voices? Really? there on one line. The codes 3010 and 1641 count as success
// and ask for a restart; 1603 is a failure.
INSTANTIATE_TEST_SUITE_P(
    Summaries, ReportedRuns,
    testing::Values(
        SummaryCase{
            "a whole add-voices run",
            FrenchStart()
                .At(1000)
                .Report(REPORT_BOX_SHOWN, "61309",
                        "Les voix suivantes seront install\xe9"
                        "es :\\nAntoine")
                .At(2500)
                .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_OK)
                .At(3000)
                .Package("3", "\"D:\\Core\\setup.exe\" /s", 4200)
                .At(10200)
                .Package("27", "\"D:\\Locale\\setup.exe\" /s", 1500)
                .At(14700)
                .Package("39", "\"D:\\Voice\\setup.exe\" /s", 2000)
                .Launcher(kSuccessBox)
                .Report(REPORT_BOX_ANSWERED, "61217", REPORT_ANSWER_OK)
                .Launcher(Outcome(RunOutcome::Completed)),
            {"==== Run summary ====\n"
             "Outcome: completed: every chosen package was installed and the success message "
             "was shown\n"
             "Language: French\n"
             "Products found installed:\n"
             "  Scrivo 4.0.96 in C:\\Program Files\\Scrivo (product " +
             std::string(kScrivo) +
             ")\n"
             "  Acapela Core Files 9.0.0 in C:\\Program Files\\Acapela (product " +
             kCore +
             ")\n"
             "Boxes and dialogs shown:\n"
             "  box 61309, answered OK:\n"
             "    Les voix suivantes seront install\xe9"
             "es :\n"
             "    Antoine\n"
             "  box 61217, answered OK:\n"
             "    L'installation est termin\xe9"
             "e.\n"
             "Removals: none\n"
             "Packages started:\n"
             "  row 3 at 09:30:03.000 (+3.000 s), its completion signal came back 4.200 s "
             "later:\n"
             "    \"D:\\Core\\setup.exe\" /s\n"
             "  row 27 at 09:30:10.200 (+10.200 s), its completion signal came back 1.500 s "
             "later:\n"
             "    \"D:\\Locale\\setup.exe\" /s\n"
             "  row 39 at 09:30:14.700 (+14.700 s), its completion signal came back 2.000 s "
             "later:\n"
             "    \"D:\\Voice\\setup.exe\" /s\n"},
            {"Product:", "not answered", "its setup ended", "Restart requested by"}},
        // The launcher reports each setup's end: its code under the package, the restarts asked
        // for after the packages.
        SummaryCase{
            "the setups' exit codes and the restarts they asked for",
            FrenchStart()
                .At(3000)
                .Package("3", "\"D:\\Core\\setup.exe\" /s", 4200)
                .Report(REPORT_SETUP_ENDED, "3", "Acapela Core Files", "3010")
                .At(10200)
                .Package("27", "\"D:\\Locale\\setup.exe\" /s", 1500)
                .Report(REPORT_SETUP_ENDED, "27", "Acapela French Locale (France)", "0")
                .At(14700)
                .Package("39", "\"D:\\Voice\\setup.exe\" /s", 2000)
                .Report(REPORT_SETUP_ENDED, "39", "Antoine", "1641")
                .Launcher(Outcome(RunOutcome::Completed,
                                  "a restart is required, asked for by row 3 (Acapela Core "
                                  "Files), row 39 (Antoine)")),
            {"Outcome: completed: every chosen package was installed and the success message "
             "was shown\n"
             "  a restart is required, asked for by row 3 (Acapela Core Files), row 39 "
             "(Antoine)\n",
             "Packages started:\n"
             "  row 3 at 09:30:03.000 (+3.000 s), its completion signal came back 4.200 s "
             "later:\n"
             "    \"D:\\Core\\setup.exe\" /s\n"
             "    its setup ended with 3010 (succeeded; Windows must be restarted to finish)\n"
             "  row 27 at 09:30:10.200 (+10.200 s), its completion signal came back 1.500 s "
             "later:\n"
             "    \"D:\\Locale\\setup.exe\" /s\n"
             "    its setup ended with 0\n"
             "  row 39 at 09:30:14.700 (+14.700 s), its completion signal came back 2.000 s "
             "later:\n"
             "    \"D:\\Voice\\setup.exe\" /s\n"
             "    its setup ended with 1641 (succeeded; the setup has begun a restart of "
             "Windows)\n"
             "Restart requested by:\n"
             "  row 3 Acapela Core Files, its setup ended with 3010 (succeeded; Windows must be "
             "restarted to finish)\n"
             "  row 39 Antoine, its setup ended with 1641 (succeeded; the setup has begun a "
             "restart of Windows)\n"}},
        // A setup that ended with an error before any signal; the end of a row started by no
        // package of this launcher belongs to none.
        SummaryCase{"a setup that failed without its signal",
                    FrenchStart()
                        .At(2000)
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0)
                        .Report(REPORT_SETUP_ENDED, "27", "Acapela French Locale (France)", "0")
                        .At(2500)
                        .Report(REPORT_SETUP_ENDED, "3", "Acapela Core Files", "1603")
                        .Launcher(Outcome(RunOutcome::PackageFailed,
                                          "row 3 (Acapela Core Files): its setup ended with 1603 "
                                          "and sent no completion signal")),
                    {"  row 3 at 09:30:02.000 (+2.000 s), no completion signal came back (0.500 s "
                     "until the recording ended):\n    \"D:\\Core\\setup.exe\"\n"
                     "    its setup ended with 1603 (failed)\n"
                     "Restart requested by: none\n"},
                    {"ended with 0"},
                    EndedAfter(2500)},
        SummaryCase{
            "a setup missing from the medium: the box said which",
            FrenchStart()
                .Report(REPORT_BOX_SHOWN, "0", "Internal error: D:\\Locale\\setup.exe missing")
                .Report(REPORT_BOX_ANSWERED, "0", REPORT_ANSWER_OK)
                .Launcher(Outcome(RunOutcome::MediumIncomplete)),
            {"Outcome: the medium is incomplete: a setup program it should carry is "
             "missing\n"
             "  box 0 said: Internal error: D:\\Locale\\setup.exe missing\n"
             "Language: French\n",
             "  box 0, answered OK:\n    Internal error: D:\\Locale\\setup.exe missing\n",
             "Packages started: none\n"}},
        SummaryCase{"a cancel at the first box",
                    FrenchStart()
                        .Report(REPORT_BOX_SHOWN, "61309", "Voices?\\nReally?")
                        .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_CANCEL)
                        .Launcher(Outcome(RunOutcome::Cancelled, "box 61309")),
                    {"Outcome: cancelled by the user\n  box 61309\n  box 61309 said: Voices? "
                     "Really?\nLanguage:",
                     "  box 61309, answered Cancel:\n    Voices?\n    Really?\n",
                     "Packages started: none\n"}},
        SummaryCase{"a refusal by the validation",
                    FrenchStart()
                        .Report(REPORT_BOX_SHOWN, "61289", "La version de Vocora")
                        .Report(REPORT_BOX_ANSWERED, "61289", REPORT_ANSWER_OK)
                        .Launcher(Outcome(RunOutcome::Refused, "message 61289")),
                    {"Outcome: refused: the launcher showed why and installed nothing more\n"
                     "  message 61289\n  box 61289 said: La version de Vocora\nLanguage:"}},
        SummaryCase{"the dialogs of a normal medium",
                    Log()
                        .Report(REPORT_DIALOG_SHOWN, REPORT_DIALOG_PRODUCTS)
                        .Report(REPORT_DIALOG_ANSWERED, REPORT_DIALOG_PRODUCTS, REPORT_ANSWER_OK)
                        .Report(REPORT_DIALOG_SHOWN, REPORT_DIALOG_VOICES)
                        .Report(REPORT_DIALOG_ANSWERED, REPORT_DIALOG_VOICES, REPORT_ANSWER_CANCEL)
                        .Launcher(Outcome(RunOutcome::Cancelled, "voice checklist")),
                    {"Boxes and dialogs shown:\n"
                     "  dialog product choice, answered OK\n"
                     "  dialog voice checklist, answered Cancel\n",
                     "Language: not reported\n", "Products found installed: none\n"}},
        SummaryCase{"an unattended run: nothing shown, the command line's choice",
                    FrenchStart()
                        .Report(REPORT_DIALOG_GIVEN, REPORT_DIALOG_VOICES, "Antoine")
                        .Report(REPORT_BOX_NOT_SHOWN, "61309", "Voices?")
                        .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_OK)
                        .Report(REPORT_DIALOG_NOT_SHOWN, REPORT_DIALOG_PRODUCTS)
                        .Launcher(Outcome(RunOutcome::InstallerBusy)),
                    {"Outcome: stopped: another installation was in progress for longer than the "
                     "launcher waits\n  box 61309 said: Voices?\n",
                     "Boxes and dialogs shown:\n"
                     "  dialog voice checklist, not shown, answered by the command line: Antoine\n"
                     "  box 61309, not shown (quiet), answered OK:\n    Voices?\n"
                     "  dialog product choice, not shown (quiet)\n"}},
        SummaryCase{"a removal the Installer refused",
                    FrenchStart()
                        .Removing("3", "Acapela Core Files", kCore, "9.0.0")
                        .Report(REPORT_REMOVED, "3", "1603")
                        .Launcher(Outcome(RunOutcome::RemovalFailed, "row 3, 1603")),
                    {"Outcome: failed: the Windows Installer did not remove an installed copy\n",
                     "Removals:\n  row 3 Acapela Core Files 9.0.0 (product " + std::string(kCore) +
                         "): the Installer answered 1603 (a fatal error during the removal)\n"}},
        SummaryCase{"a clean-up",
                    Log()
                        .Removing("1", "Scrivo", kScrivo, "4.0.96")
                        .Report(REPORT_REMOVED, "1", "0")
                        .Removing("3", "Acapela Core Files", kCore, "9.0.0")
                        .Launcher(Outcome(RunOutcome::CleanupDone)),
                    {"Outcome: clean-up done: every product found was removed\n",
                     "  row 1 Scrivo 4.0.96 (product " + std::string(kScrivo) + "): removed\n",
                     "  row 3 Acapela Core Files 9.0.0 (product " + std::string(kCore) +
                         "): no answer of the Installer\n"},
                    {"Outcome: clean-up done: every product found was removed\n  "}},
        SummaryCase{"a box still shown when the launcher went",
                    FrenchStart().Report(REPORT_BOX_SHOWN, "61309", "Voices?"),
                    {"Outcome: not reported: the log's last line came at 09:30:00.000 (+0.000 s), "
                     "and the run had not ended by then\n",
                     "  box 61309, not answered:\n"}},
        SummaryCase{"an outcome this viewer does not know",
                    Log().Launcher("Report> outcome moonphase: waning\n"),
                    {"Outcome: \"moonphase\" (an outcome this viewer does not know)\n  waning\n"}},
        SummaryCase{
            "a package that never signalled",
            FrenchStart()
                .At(2000)
                .Package("3", "\"D:\\Core\\setup.exe\"", 0)
                .At(9500)
                .Launcher(Outcome(RunOutcome::ClosedByWatchdog)),
            {"  row 3 at 09:30:02.000 (+2.000 s), no completion signal had come back by the "
             "log's last line, 7.500 s after the package's start:\n    "
             "\"D:\\Core\\setup.exe\"\n"}},
        SummaryCase{"a box text cut at its 500 characters",
                    FrenchStart()
                        .Launcher("Report> box 61309 shown: " + std::string(475, 'x'))
                        .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_CLOSED)
                        .Launcher(Outcome(RunOutcome::ClosedFromOutside)),
                    {"  box 61309, answered closed:\n    " + std::string(475, 'x') + "\n",
                     "Outcome: closed from outside"}},
        SummaryCase{"a later launcher that closed this one",
                    FrenchStart()
                        .Report(REPORT_BOX_SHOWN, "61309", "Voices?")
                        .Launcher("Report> language 1: French\n", kLaterLauncher)
                        .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_CLOSED)
                        .Launcher(Outcome(RunOutcome::ClosedFromOutside))
                        .Launcher(Outcome(RunOutcome::Cancelled, "box 61309"), kLaterLauncher),
                    {"-- launcher process 100 --\nOutcome: closed from outside",
                     "-- launcher process 300 --\nOutcome: cancelled by the user\n  box 61309\n"
                     "Language: French\n"}}));

// The refused removal names this path in two reports, once before the Installer answers and once
// behind the answer. Input and expected entry are both built from this constant, so the path has
// to come through unchanged. That entry also shows the Installer's own words for 1603, "Fatal
// error during installation.", which the second report carries; the earlier case without such a
// report expects the summary's own wording, "a fatal error during the removal".
const char kInstallerLog[] = "C:\\Windows\\Temp\\ScrivoSetup_20261218_093000_100_row3_removal.log";

// What the summary tells beside the boxes: the medium's mode, a survey that never ran, the
// Installer's waits, the signals ignored, who closed whom, the Installer's own account of a
// removal, and a log that ends before the run did.
INSTANTIATE_TEST_SUITE_P(
    Accounts, ReportedRuns,
    testing::Values(
        SummaryCase{"a quiet run's success message was not shown",
                    FrenchStart()
                        .Report(REPORT_BOX_NOT_SHOWN, "61309", "Voices?")
                        .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_OK)
                        .Report(REPORT_BOX_NOT_SHOWN, "61217", "Done.")
                        .Report(REPORT_BOX_ANSWERED, "61217", REPORT_ANSWER_OK)
                        .Launcher("Report> outcome completed\n"),
                    {"Outcome: completed: every chosen package was installed; the success message "
                     "was not shown (nobody was at the screen)\nLanguage:"},
                    {"was shown", "  \n"}},
        SummaryCase{"a quiet refusal was not shown",
                    FrenchStart()
                        .Report(REPORT_BOX_NOT_SHOWN, "61289", "La version de Vocora")
                        .Report(REPORT_BOX_ANSWERED, "61289", REPORT_ANSWER_OK)
                        .Launcher(Outcome(RunOutcome::Refused, "message 61289")),
                    {"Outcome: refused: the launcher said why in a message that was not shown "
                     "(nobody was at the screen), and installed nothing more\n"},
                    {"showed why"}},
        SummaryCase{"an upgrade-only medium that found nothing to upgrade",
                    Log()
                        .Report(REPORT_MEDIUM, REPORT_MEDIUM_UPGRADE_ONLY)
                        .Report(REPORT_LANGUAGE, "-1", "none")
                        .Launcher("Report> outcome nothing-to-install\n"),
                    {"Outcome: nothing to do: this upgrade-only medium upgrades products that are "
                     "installed at an older version, and found none\nLanguage: none\nMedium: "
                     "upgrade-only\nProducts found installed: none\n"},
                    {"everything this medium carries"}},
        // The medium's line names its distribution: the summary says which medium ran, and still
        // reads what its mode does.
        SummaryCase{
            "an upgrade-only medium named by its distribution",
            Log()
                .Report(REPORT_MEDIUM_OF_DISTRIBUTION, REPORT_MEDIUM_UPGRADE_ONLY, "upgradeonly")
                .Report(REPORT_LANGUAGE, "-1", "none")
                .Launcher("Report> outcome nothing-to-install\n"),
            {"Outcome: nothing to do: this upgrade-only medium upgrades products that are "
             "installed at an older version, and found none\nLanguage: none\nMedium: "
             "upgrade-only, distribution upgradeonly\n"}},
        SummaryCase{"the keyboard product's medium named by its distribution",
                    FrenchStart()
                        .Report(REPORT_MEDIUM_OF_DISTRIBUTION, REPORT_MEDIUM_NORMAL, "tavlo")
                        .Launcher("Report> outcome completed\n"),
                    {"Medium: normal, distribution tavlo\n"},
                    {"Medium: normal\n"}},
        SummaryCase{"an add-voices medium with everything current",
                    FrenchStart()
                        .Report(REPORT_MEDIUM, REPORT_MEDIUM_ADD_VOICES)
                        .Launcher("Report> outcome nothing-to-install\n"),
                    {"Outcome: nothing to do: everything this medium carries is installed and "
                     "current\n"}},
        SummaryCase{
            "a busy Installer before the survey, outlasting the run's patience",
            Log()
                .Report(REPORT_MEDIUM, REPORT_MEDIUM_NORMAL)
                .At(100)
                .Report(REPORT_INSTALLER_WAIT, "the survey")
                .At(600100)
                .Launcher("Report> waited 600.012 s for the Installer before the survey: it was "
                          "still busy, the run gave up\n")
                .Launcher(REPORT_NOT_SURVEYED)
                .Launcher(Outcome(RunOutcome::InstallerBusy,
                                  "another installation held the Installer for more than 600 s, "
                                  "before the survey")),
            {"Products found installed: not looked for: the run ended before its survey\n",
             "Waits for the Installer, busy with another installation:\n"
             "  before the survey, from 09:30:00.100 (+0.100 s): 600.012 s, it was still busy, "
             "the run gave up\n"},
            {"Products found installed: none"}},
        SummaryCase{"a wait for the Installer that the log does not see end",
                    FrenchStart()
                        .At(5000)
                        .Report(REPORT_INSTALLER_WAIT, "the removal of row 3")
                        .At(65000)
                        .Launcher("CMainFrame::OnPackageSignal() a line a minute\n"),
                    {"  before the removal of row 3, from 09:30:05.000 (+5.000 s): still waiting "
                     "at the log's last line, 60.000 s later\n",
                     "Outcome: not reported: the log's last line came at 09:31:05.000 (+65.000 "
                     "s), and the run had not ended by then\n"}},
        SummaryCase{"a stray signal and a second one",
                    FrenchStart()
                        .At(1500)
                        .Report(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_NO_PACKAGE)
                        .At(9000)
                        .Report(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_BEFORE_PACKAGE)
                        .Launcher(Outcome(RunOutcome::Completed)),
                    {"Completion signals ignored:\n"
                     "  at 09:30:01.500 (+1.500 s): no package was running\n"
                     "  at 09:30:09.000 (+9.000 s): it was posted before the running package's "
                     "setup was started\n"}},
        SummaryCase{
            "a launcher closed by a later one, which says whom it closed",
            FrenchStart()
                .Report(REPORT_BOX_SHOWN, "61309", "Voices?")
                .Launcher("Report> asked the launcher of process 100 to close\n", kLaterLauncher)
                .Report(REPORT_BOX_ANSWERED, "61309", REPORT_ANSWER_CLOSED)
                .Launcher(Outcome(RunOutcome::ClosedFromOutside,
                                  "by the launcher of process 300, started later"))
                .Launcher("Report> outcome completed\n", kLaterLauncher),
            {"-- launcher process 100 --\nOutcome: closed from outside (a launcher "
             "started later, or another program) before the end\n  by the launcher of "
             "process 300, started later\n",
             "-- launcher process 300 --\n",
             "Launchers asked to close at the start: process 100\n"}},
        SummaryCase{"a refused removal: the Installer's words and account",
                    FrenchStart()
                        .Removing("3", "Acapela Core Files", kCore, "9.0.0")
                        .Launcher(std::string("Report> the Installer's log of the removal of row "
                                              "3: ") +
                                  kInstallerLog + "\n")
                        .Report(REPORT_REMOVED, "3", "1603")
                        .Launcher(std::string("Report> the removal of row 3 was refused: the "
                                              "Installer answered 1603 (Fatal error during "
                                              "installation.); its account: ") +
                                  kInstallerLog + "\n")
                        .Launcher(Outcome(RunOutcome::RemovalFailed, "row 3, 1603")),
                    {"Removals:\n  row 3 Acapela Core Files 9.0.0 (product " + std::string(kCore) +
                     "): the Installer answered 1603 (Fatal error during installation.); the "
                     "Installer's account: " +
                     kInstallerLog + "\n"}},
        SummaryCase{"the old Babel engine's removal, and one that kept no log",
                    FrenchStart()
                        .Launcher("Report> removing the old Babel engine, product {BABEL}\n")
                        .Launcher("Report> the Installer keeps no log of the removal of the old "
                                  "Babel engine: C:\\T\\x.log was there already\n")
                        .Launcher("Report> removal of the old Babel engine answered 0\n")
                        .Launcher(Outcome(RunOutcome::Completed)),
                    {"Removals:\n  the old Babel engine (product {BABEL}): removed; the Installer "
                     "kept no log: C:\\T\\x.log was there already\n"}},
        SummaryCase{"a package that waited 25 minutes until the recording ended",
                    FrenchStart().At(2000).Package("3", "\"D:\\Core\\setup.exe\"", 0),
                    {"  row 3 at 09:30:02.000 (+2.000 s), no completion signal came back "
                     "(1500.000 s until the recording ended):\n",
                     "Outcome: not reported: the launcher ended with exit code 1 before it said "
                     "how the run ended\n"},
                    {"(0.000 s until"},
                    EndedAfter(1502000, 1)},
        // The trace cut the command line at its limit: its line ended there all the same, so
        // the reports behind it are lines of their own and the signal is the package's.
        SummaryCase{"a command line the trace cut",
                    FrenchStart()
                        .At(2000)
                        .Launcher("InstallNextPackage> running install for package 3\n")
                        .Launcher("Command line: \"" + std::string(485, 'D'))
                        .Cut()
                        .Report(REPORT_SETUP_ENDED, "3", "Acapela Core Files", "0")
                        .At(6000)
                        .Ping()
                        .Launcher("Signal message received\n"),
                    {"  row 3 at 09:30:02.000 (+2.000 s), its completion signal came back 4.000 s "
                     "later:\n    \"" +
                     std::string(485, 'D') +
                     " [cut at 500 characters]\n    its setup ended with 0\n"},
                    {"no completion signal"}},
        SummaryCase{"a log that ends during the survey",
                    Log()
                        .Report(REPORT_MEDIUM, REPORT_MEDIUM_ADD_VOICES)
                        .Launcher("Product:Scrivo ")
                        .Launcher("not installed\n"),
                    {"Products found installed: not known: the log ends before the survey was "
                     "done\n"},
                    {"Products found installed: none"}},
        // What support asks of a run that ended: its exit code and length, each package's name
        // (from the plan) beside its row; the restart line.
        SummaryCase{"the exit code, the duration and the names",
                    FrenchStart()
                        .Launcher("Report> plan start row 3 (Acapela Core Files), command line: "
                                  "\"D:\\Core\\setup.exe\" /s\n")
                        .At(2000)
                        .Package("3", "\"D:\\Core\\setup.exe\" /s", 3000)
                        .Report(REPORT_SETUP_ENDED, "3", "Acapela Core Files", "0")
                        .Launcher(Outcome(RunOutcome::Completed))
                        .Report(REPORT_EXIT_CODE, "3010"),
                    {"  row 3 (Acapela Core Files) at 09:30:02.000 (+2.000 s), its completion "
                     "signal came back 3.000 s later:\n",
                     "Restart requested by: none\nExit code: 3010\nDuration: 6.250 s\n"},
                    {},
                    EndedAfter(6250)},
        // A setup that hangs, and the log ends while the run waits: its setup still runs, the
        // run waits against the watchdog's hour, nothing is said of restarts.
        SummaryCase{"a hang at the log's end",
                    FrenchStart()
                        .At(1000)
                        .Launcher("Starting installation process\n")
                        .At(2000)
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0)
                        .Launcher("Report> the Installer's log of the installation of row 3: "
                                  "C:\\T\\ScrivoSetup_1_row3_install.log\n")
                        .At(62000)
                        .Report(REPORT_WAITING_SETUP_RUNS, "3", "Acapela Core Files", "60"),
                    {"    \"D:\\Core\\setup.exe\"\n"
                     "    its setup was still running when the log ends\n"
                     "    waiting against the watchdog's limit: the run is ended 3600 s after its "
                     "installation started, at 10:30:01.000 (+3601.000 s)\n"
                     "    the Installer's log of its installation: "
                     "C:\\T\\ScrivoSetup_1_row3_install.log\n"
                     "Exit code: not known: the run had not ended by the log's last line\n"
                     "Duration: at least 62.000 s, up to the log's last line\n"},
                    {"Restart requested by"}},
        // A run given its own time limit (/timeout) waits against that one.
        SummaryCase{"a hang with the run's own time limit",
                    FrenchStart()
                        .At(1000)
                        .Launcher("Starting installation process\n")
                        .Report(REPORT_TIME_LIMIT, "600")
                        .At(2000)
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0),
                    {"    waiting against the watchdog's limit: the run is ended 600 s after its "
                     "installation started, at 09:40:01.000 (+601.000 s)\n"},
                    {"3600 s"}},
        // The watchdog's hour falls after midnight.
        SummaryCase{"a hang that began late in the evening",
                    FrenchStart()
                        .At(14 * 3600 * 1000UL + 1000)
                        .Launcher("Starting installation process\n")
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0),
                    {"after its installation started, at 00:30:01.000 (+54001.000 s)\n"}},
        // A day's limit (/timeout 1440) falls at the same time of day, a day later.
        SummaryCase{"a hang with a day's limit that began late in the evening",
                    FrenchStart()
                        .At(14 * 3600 * 1000UL + 1000)
                        .Launcher("Starting installation process\n")
                        .Report(REPORT_TIME_LIMIT, "86400")
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0),
                    {"the run is ended 86400 s after its installation started, at 23:30:01.000 "
                     "(+136801.000 s)\n"}},
        // A setup that failed: the outcome points to its own Installer log.
        SummaryCase{"a failed setup's Installer log",
                    FrenchStart()
                        .At(2000)
                        .Package("3", "\"D:\\Core\\setup.exe\"", 0)
                        .Launcher("Report> the Installer's log of the installation of row 3: "
                                  "C:\\T\\ScrivoSetup_1_row3_install.log\n")
                        .Report(REPORT_SETUP_ENDED, "3", "Acapela Core Files", "1603")
                        .Launcher(Outcome(RunOutcome::PackageFailed,
                                          "row 3 (Acapela Core Files): its setup ended with 1603 "
                                          "and sent no completion signal")),
                    {"  row 3 (Acapela Core Files): its setup ended with 1603 and sent no "
                     "completion signal\n"
                     "  the Installer's log of row 3's installation: "
                     "C:\\T\\ScrivoSetup_1_row3_install.log\n",
                     "    its setup ended with 1603 (failed)\n"
                     "    the Installer's log of its installation: "
                     "C:\\T\\ScrivoSetup_1_row3_install.log\n"},
                    {"waiting against"}},
        SummaryCase{"the launcher's own exit code, when the log has no end",
                    FrenchStart().Report(REPORT_EXIT_CODE, "1618"),
                    {"Outcome: not reported: the launcher ended with exit code 1618 before it "
                     "said how the run ended\n"}}));

// A launcher that writes no report lines: what its other lines tell, as far as they tell it.
struct LineCase {
    // One case without reports: the texts in the order they arrive and one part that the summary
    // must hold. The summary is not compared as a whole, so several cases can share a run such as
    // kWholeRun and look at a different section each.
    const char* what;
    std::vector<std::string> texts;
    const char* shows;
};

class UnreportedRuns : public testing::TestWithParam<LineCase> {};

TEST_P(UnreportedRuns, SayWhatTheirLinesTell) {
    // The records get their text and nothing else, so pkgping's texts have the same default sender
    // as the launcher's. The summary has to recognise the lines by their words alone, and still
    // has to put the survey's pairs of texts together.
    std::vector<TraceRecord> records;
    for (const std::string& text : GetParam().texts) {
        TraceRecord r;
        r.text = text;
        records.push_back(r);
    }
    // With false the records' times are not used: a package shows that its signal came back, but
    // not when. No end is given either, so nothing is known of an exit code or a length.
    const std::string summary = SummarizeRun(records, false);
    EXPECT_EQ(summary.rfind(kSummaryHeading, 0), 0u) << summary;
    EXPECT_NE(summary.find(GetParam().shows), std::string::npos) << GetParam().what << "\n"
                                                                 << summary;
}

// A Product: text has to be followed directly by its other half, since the two make one line. A
// product that is not installed is not listed: the expected part names Scrivo and goes straight on
// to Language:, with nothing for Acapela Core Files. This definition has to stay above kWholeRun,
// which is built from it at program start in the order of definition.
const std::vector<std::string> kSurvey = {"Product:Scrivo ",
                                          "Version 4.0.96 installed in C:\\Program Files\\Scrivo\n",
                                          "Product:Acapela Core Files ",
                                          "not installed\n",
                                          "Starting installation process\n",
                                          "About to call FindNextPackage\n"};

// The first list is taken by value and extended, so kSurvey stays as it is for the other cases.
// Nested calls read from the inside out: the innermost list comes first in the log.
std::vector<std::string> With(std::vector<std::string> texts,
                              const std::vector<std::string>& more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

// The same two lines as in Log::Package, as bare texts without a time or a sender. Without
// signalled no further text is added, and the summary has to say that no completion signal came
// back, unless the case goes on with one.
std::vector<std::string> Package(const char* row, const char* commandLine, bool signalled) {
    std::vector<std::string> texts = {
        std::string("InstallNextPackage> running install for package ") + row + "\n",
        std::string("Command line: ") + commandLine + "\n"};
    // These two texts name no row, so their place is what ties them to a package: they have to
    // come after its lines and before those of the next one.
    if (signalled) {
        texts.push_back("PkgPing running\n");
        texts.push_back("Signal message received\n");
    }
    return texts;
}

// Three packages one after the other, each with its signal before the next begins. The closing
// line, with its "found -1", comes after the signal of row 39, and the summary has to read the
// whole as a run in which every package was installed.
const std::vector<std::string> kWholeRun =
    With(With(With(With(kSurvey, Package("3", "\"D:\\Core\\setup.exe\" /s", true)),
                   Package("27", "\"D:\\Locale\\setup.exe\" /s", true)),
              Package("39", "\"D:\\Voice\\setup.exe\" /s", true)),
         {"CMainFrame::OnPackageSignal() FindNextPackageToInstall(40) found -1: FALSE\n"});

// Where the lines do not settle a section, the summary quotes the line itself, indented, as for
// the missing setup, the failed CreateProcess and the marker file's unknown language. No texts at
// all must still give a summary with an outcome. In the case without a signal, row 27 follows a
// package that had one, so the signal of row 3 must not be counted for row 27 as well.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnreportedRuns,
    testing::Values(
        LineCase{"the products found", kWholeRun,
                 "Products found installed:\n  Scrivo 4.0.96 in C:\\Program Files\\Scrivo\n"
                 "Language:"},
        LineCase{"the packages and their signals", kWholeRun,
                 "Packages started:\n"
                 "  row 3, its completion signal came back:\n    \"D:\\Core\\setup.exe\" /s\n"
                 "  row 27, its completion signal came back:\n    \"D:\\Locale\\setup.exe\" /s\n"
                 "  row 39, its completion signal came back:\n    \"D:\\Voice\\setup.exe\" /s\n"
                 "Outcome: every package was installed"},
        LineCase{"no texts at all", {}, "before any installation started"},
        LineCase{"a setup missing from the medium",
                 {"CheckSourcePaths() missing product (i) 27,bMultiLanguageProduct is FALSE\n"},
                 "  CheckSourcePaths() missing product (i) 27"},
        LineCase{
            "everything current",
            With(kSurvey, {"CMainFrame::FindNextPackageToInstall() No packages to be installed\n"}),
            "nothing needed installing"},
        LineCase{"a package that never signalled",
                 With(With(kSurvey, Package("3", "\"D:\\Core\\setup.exe\"", true)),
                      Package("27", "\"D:\\Locale\\setup.exe\"", false)),
                 "  row 27, no completion signal came back:\n    \"D:\\Locale\\setup.exe\"\n"},
        LineCase{"a setup that could not be started",
                 With(With(kSurvey, Package("3", "\"D:\\Core\\setup.exe\"", false)),
                      {"CMainFrame::RunInstall> CreateProcess failed, error 193\n"}),
                 "  CMainFrame::RunInstall> CreateProcess failed, error 193\n"},
        LineCase{"a marker file in an unknown language",
                 {"GetLanguageIDFromDroppedFile> Unknown language: Klingon\n"},
                 "Language: the trace says:\n  GetLanguageIDFromDroppedFile> Unknown "
                 "language: Klingon\n"}));

// One /log FILE appended to by two launchers: each wrote its header, its lines and its end,
// whole, but between the other's. The summary gives each run its own outcome, exit code and
// duration, told apart by process.
TEST(LogOfSeveralRuns, IsSummarisedRunByRun) {
    // Writes the header of the launcher with this pid. The process id in it is what ParseLog later
    // gives as the pid of the part. The 1 is the number of entries in fields and has to change
    // with them.
    const auto header = [](unsigned long pid) {
        CString out;
        const TraceLogField fields[] = {{"Started", "2026-12-18 09:30:12.345"}};
        AppendSetupLogStart(out, "C:\\Logs\\setup.log", pid, fields, 1);
        return std::string(out.c_str());
    };
    // The Process field ties this end to the launcher whose header has the same id. Its place in
    // the log would not do: the end of 100 stands among the lines of 300, which is still running
    // then.
    const auto end = [](const char* code, const char* duration, const char* pid) {
        return FormatLogEnd({{"Exit code", code}, {"Duration", duration}, {"Process", pid}});
    };
    // Passes one text through a writer and answers what the writer gives for the log. The writer
    // comes in by reference, because one and the same object has to take all the texts of a
    // launcher.
    const auto line = [](RecordWriter& writer, unsigned long pid, unsigned long ms,
                         const std::string& text) {
        TraceRecord r;
        r.ms = ms;
        r.timeOfDayMs = kStart + static_cast<long>(ms);
        r.pid = pid;
        r.program = "setup.exe";
        r.text = text;
        return writer.Add(r);
    };
    // One writer for each launcher, as two processes would have. Neither sees the other's texts,
    // so the mixing comes only from the order in which the pieces are put together below.
    RecordWriter first, later;
    // The two parts overlap: the header of 300 stands among the lines of 100, and the end of 100
    // among the lines of 300. Cutting the log at its headers would put lines into the wrong run;
    // the process id on each line has to sort them. Times count from each launcher's own start, so
    // the line at 5 of the later one rightly comes after the line at 100 of the first.
    const std::string log =
        std::string(kUtf8Bom) + header(kLauncher) +
        line(first, kLauncher, 10, "Report> box 61309 shown: Voices?\n") +
        line(first, kLauncher, 100, "Command line: \"D:\\Core\\setup.exe\"\n") +
        header(kLaterLauncher) +
        line(later, kLaterLauncher, 5, "Report> asked the launcher of process 100 to close\n") +
        line(first, kLauncher, 900, "Report> box 61309 answered: closed\n") +
        line(later, kLaterLauncher, 950, "Report> language 1: French\n") +
        line(first, kLauncher, 1000,
             "Report> outcome closed: by the launcher of process 300, started later\n") +
        line(first, kLauncher, 1001, "Report> exit code 1618\n") + end("1618", "1.002 s", "100") +
        line(later, kLaterLauncher, 4000, "Report> outcome completed\n") +
        line(later, kLaterLauncher, 4001, "Report> exit code 0\n") + end("0", "4.002 s", "300");
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    // One part for each header, in the order of the headers. The next checks use both entries, so
    // a wrong count has to stop the test here.
    ASSERT_EQ(parsed.parts.size(), 2u);
    EXPECT_EQ(parsed.parts[0].pid, kLauncher);
    EXPECT_EQ(parsed.parts[1].pid, kLaterLauncher);
    EXPECT_EQ(parsed.parts[0].logFile, "C:\\Logs\\setup.log");
    // The lines of both launchers stay in one list: five of 100 and four of 300.
    EXPECT_EQ(parsed.records.size(), 9u);
    const std::string summary = SummarizeLog(parsed);
    // Searching for a section's heading together with the start of its outcome shows that the run
    // got its own outcome and not the other's.
    const size_t firstAt = summary.find("-- launcher process 100 --\nOutcome: closed from outside");
    const size_t laterAt = summary.find("-- launcher process 300 --\nOutcome: completed");
    ASSERT_NE(firstAt, std::string::npos) << summary;
    ASSERT_NE(laterAt, std::string::npos) << summary;
    // Splits the summary so that a value is checked in the section it belongs to. This counts on
    // the section of 100 standing before that of 300. In the first section the package started at
    // 100 and the run ended at 1002, which gives the wait of 0.902 s; the end of the later run, at
    // 4002, would give 3.902 s.
    const std::string firstPart = summary.substr(firstAt, laterAt - firstAt);
    const std::string laterPart = summary.substr(laterAt);
    EXPECT_NE(firstPart.find("Exit code: 1618\nDuration: 1.002 s\n"), std::string::npos) << summary;
    // Its package waited until its own part ended.
    EXPECT_NE(firstPart.find("no completion signal came back (0.902 s until the recording ended)"),
              std::string::npos)
        << summary;
    EXPECT_NE(laterPart.find("Exit code: 0\nDuration: 4.002 s\n"), std::string::npos) << summary;
    // Both launchers wrote their end, so neither section may speak of a run that had not ended.
    // This one is searched in the whole summary.
    EXPECT_EQ(summary.find("had not ended"), std::string::npos) << summary;
    // The request stands in the section of the launcher that made it. The launcher that was closed
    // tells the same event from its side, in the detail of its outcome.
    EXPECT_NE(laterPart.find("Launchers asked to close at the start: process 100\n"),
              std::string::npos)
        << summary;
}

// A viewer's log names no process in its header or end: its end is the whole log's.
TEST(LogOfOneRecording, TakesItsEndFromTheFieldsAfterTheRecords) {
    // The only line comes 5 ms after the start. That makes the source of the duration plain:
    // 12.345 s can come only from the field after the records, not from the time of the last line.
    TraceRecord r;
    r.ms = 5;
    r.pid = kLauncher;
    r.program = "setup.exe";
    r.text = "Report> outcome completed\n";
    const std::string log = FormatLogStart({{"Started", "2026-12-18 09:30:12.345"}}) +
                            FormatRecords({r}) +
                            FormatLogEnd({{"Exit code", "0"}, {"Duration", "12.345 s"}});
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    const std::string summary = SummarizeLog(parsed);
    EXPECT_NE(summary.find("Exit code: 0\nDuration: 12.345 s\n"), std::string::npos) << summary;
}

// The start of a verbose Installer log written in UTF-16.
const char kWideInstallerLog[] =
    "\xFF\xFE=\0=\0=\0 \0V\0e\0r\0b\0o\0s\0e\0 \0l\0o\0g\0g\0i\0n\0g\0 "
    "\0s\0t\0a\0r\0t\0e\0d\0";

// What the summary refuses, and says what it is, and what it reads.
TEST(NotARunLog, SaysWhatAFileIsWhenItIsNoLog) {
    // A file is given by its name, its bytes and a piece of the expected answer. The Installer's
    // logging header has to be recognised in plain bytes and in UTF-16 alike, which the two files
    // called x.log check.
    const struct {
        const char* name;
        // A std::string and not a pointer, because the UTF-16 case holds a zero byte after each
        // letter. That case passes its length along, sizeof less the literal's own terminating
        // zero; read as a plain C string it would end behind the first =, after 3 bytes.
        std::string bytes;
        const char* says; // empty: summarised
    } cases[] = {
        {"empty.log", "",
         "empty.log is empty: it is no log of the launcher or of the trace "
         "viewer."},
        {"notes.txt", "Dear support,\nthe setup did not work.\n",
         "notes.txt holds no line of the launcher or of the trace viewer"},
        {"x.log", "=== Verbose logging started: 1/3/2027  9:30:00  Build type: SHIP ===\n",
         "x.log is a Windows Installer log"},
        {"x.log", std::string(kWideInstallerLog, sizeof kWideInstallerLog - 1),
         "x.log is a Windows Installer log"},
        {"C:\\Windows\\Temp\\ScrivoSetup_20261218_093012_4242_row3_install.log", "MSI (s) ...\n",
         "ScrivoSetup_20261218_093012_4242_row3_install.log is a Windows Installer log"},
        {"raw.txt", "Starting installation process\nPkgPing running\n", ""},
        // A run's own log is not taken for one of the Installer's by its name.
        {"ScrivoSetup_20261218_093012_4242.log", "", "is empty"},
    };
    for (const auto& c : cases) {
        // A new result for each file, so nothing read from one case can pass for the content of
        // the next.
        ParsedLog parsed;
        // The answer is handed on and not expected to be true. raw.txt has no line headers, so
        // ParseLog answers false for it, as for the same texts in LogFormatTest, and yet it is to
        // be summarised. NotARunLog therefore gets the bytes as well and cannot refuse a file on
        // this answer alone.
        const bool isLog = ParseLog(c.bytes, parsed);
        const std::string said = NotARunLog(c.name, c.bytes, isLog, parsed);
        // An empty answer means that the file can be summarised, so it is compared whole. A
        // refusal is checked only for the part that says what the file is.
        if (*c.says == '\0')
            EXPECT_EQ(said, "") << c.name;
        else
            EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    }
    // A log of the launcher or of the viewer is summarised.
    CString launcherLog;
    // No fields, given as nullptr with a count of 0, and no lines either: the launcher's header by
    // itself is enough for ParseLog and NotARunLog, as the viewer's is below. A run that ended
    // before it wrote a line is thus still taken for a log, while an empty file is not.
    AppendSetupLogStart(launcherLog, "C:\\setup.log", 4242, nullptr, 0);
    ParsedLog parsed;
    EXPECT_TRUE(ParseLog(launcherLog.c_str(), parsed));
    EXPECT_EQ(NotARunLog("setup.log", launcherLog.c_str(), true, parsed), "");
    const std::string viewerLog = FormatLogStart({{"Started", "2026-12-18 09:30:12.345"}});
    EXPECT_TRUE(ParseLog(viewerLog, parsed));
    EXPECT_EQ(NotARunLog("viewer.log", viewerLog, true, parsed), "");
}

} // namespace
