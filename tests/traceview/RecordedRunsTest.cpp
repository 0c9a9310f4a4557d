// Whole launcher runs recorded with `traceview --run`, one per way a run ends, each in a Wine
// prefix of its own: the log's header, its lines and their senders, and the summary's outcome,
// boxes and removals as the launcher reported them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Planted.h"
#include "tests/traceview/ViewerRuns.h"
#include "tools/traceview/LogFormat.h"

using namespace harness;
using namespace viewer_runs;

namespace {

// `texts` with the path of the launcher's own log, which is each run's own, written as "<log>".
std::string WithRunLogNamed(std::string texts) {
    const std::string report = "Report> log ";
    const size_t at = texts.find(report);
    if (at != std::string::npos)
        texts.replace(at + report.size(), texts.find('\n', at) - at - report.size(), "<log>");
    return texts;
}

const int kVoiceRow = 39;

// A catalog text (ANSI) as the logs and the summary give it, in UTF-8.
std::string AnsiToUtf8(const char* text) {
    std::wstring wide(std::strlen(text) + 1, L'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length) - 1 : 0);
    return Utf8(wide);
}

// The add-voices medium on a machine with the French main product; each run installs the
// three packages, which the test removes again before the next.
class AddVoicesRun : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", kScrivoFolder));
        WriteBytes(std::string(kScrivoFolder) + "\\SCLang.txt", "French");
        ASSERT_TRUE(m_medium.Build());
    }
    void TearDown() override {
        for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow})
            RemoveProduct(ProductCode(row));
    }
    static const char* ProductCode(int row) { return kCatalog[row].pszProductCode; }

    InstalledRows m_installed;
    Medium m_medium{"addvoices"};
    TempFolder m_folder;
};

TEST_F(AddVoicesRun, IsRecordedWholeWithItsHeaderTimesSendersAndSummary) {
    // What today's viewer receives from the same run.
    std::string reference;
    {
        TraceViewer viewer(m_folder);
        ASSERT_TRUE(viewer.IsRunning());
        LauncherAnswers answer;
        ChildProcess launcher = ChildProcess::Start("\"" + m_medium.LauncherPath() + "\"");
        const DWORD start = GetTickCount();
        while (launcher.IsRunning() && GetTickCount() - start < kRunPatience) {
            answer();
            Sleep(15);
        }
        ASSERT_EQ(launcher.Wait(0), 0);
        reference = viewer.Output();
    }
    ASSERT_EQ(m_medium.SetupLog().size(), 3u);
    TearDown();

    const std::string output = m_folder.File("stdout.txt");
    LauncherAnswers answer;
    const long code = RunViewer("--run \"" + m_medium.LauncherPath() + "\"", output, answer);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer.Answers(), 2u); // the confirmation and the success message

    // The log's path, and nothing else, on standard output; the log in the temporary folder.
    std::string path = ReadBytes(output);
    ASSERT_GE(path.size(), 2u);
    ASSERT_EQ(path.substr(path.size() - 2), "\r\n");
    path.resize(path.size() - 2);
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    EXPECT_EQ(path.rfind(temp, 0), 0u) << path;
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    EXPECT_EQ(name.rfind("setup-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("setup-YYYYMMDD-HHMMSS.log").size()) << name;
    const std::string log = ReadBytes(path);
    DeleteFileA(path.c_str());

    // The header says when, what and where; the end, how the launcher ended and how long it ran.
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo trace viewer log\r\n", 0), 0u);
    const std::string launcher = m_medium.LauncherPath();
    const std::string folder = launcher.substr(0, launcher.rfind('\\') + 1);
    EXPECT_EQ(FieldsOf(parsed.start),
              (std::vector<std::string>{"Started", "Command line", "setup.exe", "pkgping.exe",
                                        "Windows", "Elevated"}));
    EXPECT_EQ(Field(parsed.start, "Started").size(),
              std::string("2026-12-18 09:30:12.345 (local time, UTC+01:00)").size());
    EXPECT_EQ(Field(parsed.start, "Command line"), launcher);
    EXPECT_EQ(Field(parsed.start, "setup.exe"), launcher + ", version 1.0.0.1");
    EXPECT_EQ(Field(parsed.start, "pkgping.exe"), folder + "pkgping.exe, version 1.0.0.1");
    EXPECT_NE(Field(parsed.start, "Windows").find(" build "), std::string::npos);
    // Wine runs every program with an elevated token.
    EXPECT_EQ(Field(parsed.start, "Elevated"), "yes");
    EXPECT_EQ(FieldsOf(parsed.end), (std::vector<std::string>{"Exit code", "Duration"}));
    EXPECT_EQ(Field(parsed.end, "Exit code"), "0");
    EXPECT_NE(Field(parsed.end, "Duration").find(" s"), std::string::npos);

    // Every line the launcher and pkgping traced, in UTF-8, each named after its sender and
    // stamped with the time of day and the time since the start.
    const std::vector<TraceRecord>& records = parsed.records;
    // Each run names its own log in the temporary folder.
    EXPECT_EQ(WithRunLogNamed(Joined(records)), WithRunLogNamed(LinesOf(reference)));
    const std::vector<std::string> setups = m_medium.SetupLog();
    ASSERT_EQ(setups.size(), 6u); // the reference run's three, then this run's
    unsigned long last = 0;
    int fromPkgPing = 0;
    std::vector<DWORD> pingIds;
    for (const TraceRecord& r : records) {
        EXPECT_GE(r.ms, last) << r.text;
        last = r.ms;
        EXPECT_GE(r.timeOfDayMs, 0) << r.text;
        if (r.text == "PkgPing running\n") {
            ++fromPkgPing;
            EXPECT_EQ(r.program, "pkgping.exe") << r.ms;
            EXPECT_NE(r.pid, 0u);
            EXPECT_NE(r.pid, answer.Launcher());
            pingIds.push_back(r.pid);
        } else {
            EXPECT_EQ(r.program, "setup.exe") << r.text;
            EXPECT_EQ(r.pid, answer.Launcher()) << r.text;
        }
    }
    EXPECT_EQ(fromPkgPing, 3);
    if (pingIds.size() == 3) {
        EXPECT_TRUE(pingIds[0] != pingIds[1] && pingIds[1] != pingIds[2]);
    }

    // The summary after the records names the products found, the three packages with their
    // command lines and their signals; --summary makes the same from the log.
    const size_t summaryAt = log.find("==== Run summary ====\r\n");
    ASSERT_NE(summaryAt, std::string::npos);
    const std::string summary = log.substr(summaryAt);
    EXPECT_EQ(parsed.rest, summary);
    EXPECT_NE(summary.find("  Scrivo 4.0.96 in C:\\Program Files\\Scrivo (product " +
                           std::string(ProductCode(COMPONENT_SCRIVO)) + ")\r\n"),
              std::string::npos)
        << summary;
    const int rows[] = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow};
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i) {
        at = summary.find("  row " + std::to_string(rows[i]) + " (" +
                              AnsiToUtf8(kCatalog[rows[i]].pszName) + ") at ",
                          at);
        ASSERT_NE(at, std::string::npos) << rows[i] << "\n" << summary;
        const size_t line = summary.find(", its completion signal came back ", at);
        const size_t commandLine = summary.find(" later:\r\n    " + setups[3 + i] + "\r\n", at);
        EXPECT_LT(line, summary.find("\r\n", at)) << summary;
        EXPECT_NE(commandLine, std::string::npos) << setups[3 + i] << "\n" << summary;
    }
    EXPECT_EQ(summary.find("Outcome: completed: every chosen package was installed"),
              summary.find("\r\n") + 2)
        << summary;

    const std::string logCopy = m_folder.File("recorded.log");
    WriteBytes(logCopy, log);
    const std::string printed = m_folder.File("summary.txt");
    EXPECT_EQ(RunViewer("--summary \"" + logCopy + "\"", printed, [] {}), 0);
    EXPECT_EQ(ReadBytes(printed), summary);
}

// The summary that `traceview --summary` prints of a log.
std::string PrintedSummary(const TempFolder& folder, const std::string& log) {
    const std::string printed = folder.File("printed-summary.txt");
    EXPECT_EQ(RunViewer("--summary \"" + log + "\"", printed, [] {}), 0);
    return WithLineFeeds(ReadBytes(printed));
}

// The core's setup runs pkgping twice at once, while the launcher waits out its gap after the
// first signal: each signal is named after its own pkgping, every other line after the launcher.
TEST_F(AddVoicesRun, ASetupThatSignalsTwiceHasEachSignalNamedAfterItsPkgPing) {
    const std::string core = m_medium.SetupPath(COMPONENT_ACAPELA_CORE);
    WriteBytes(core.substr(0, core.rfind('.')) + ".signals", "2");
    const std::string log = m_folder.File("twice.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"), answer),
              0);
    std::vector<DWORD> pings;
    for (const TraceRecord& r : RecordsOf(ReadBytes(log))) {
        if (r.text == "PkgPing running\n") {
            EXPECT_EQ(r.program, "pkgping.exe");
            EXPECT_NE(r.pid, answer.Launcher());
            pings.push_back(r.pid);
        } else {
            EXPECT_EQ(r.pid, answer.Launcher()) << r.text;
            EXPECT_EQ(r.program, "setup.exe") << r.text;
        }
    }
    EXPECT_EQ(pings.size(), 4u);
    std::sort(pings.begin(), pings.end());
    EXPECT_EQ(std::unique(pings.begin(), pings.end()), pings.end());
    // The second signal is none of the next package's: the summary lists it, and why.
    const std::string summary = PrintedSummary(m_folder, log);
    EXPECT_NE(summary.find("Completion signals ignored:\n  at "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" s): it was posted before the running package's setup was started\n"),
              std::string::npos)
        << summary;
}

// Folder each installed row is put in: the main product's own, everything else below it.
std::string FolderOf(int row) {
    if (row == COMPONENT_SCRIVO)
        return kScrivoFolder;
    return std::string("C:\\Program Files\\Row") + std::to_string(row);
}

// `text` with every `from` written as `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The part of a summary from the line that starts with `from` up to the one that starts with
// `to`, with line feeds for its line ends.
std::string Section(const std::string& summary, const char* from, const char* to) {
    const std::string text = WithLineFeeds(summary);
    const size_t start = text.find(std::string("\n") + from);
    const size_t end = text.find(std::string("\n") + to, start + 1);
    if (start == std::string::npos || end == std::string::npos)
        return "(no section " + std::string(from) + " in)\n" + text;
    return text.substr(start + 1, end - start);
}

std::string TemporaryFolder() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

// The summary's line for a row removed with the Installer's answer, its account in the
// temporary folder, where the run's files go when it has no log of its own.
std::string Removed(int row, const char* version, const char* answer) {
    const CatalogEntry& c = kCatalog[row];
    return "  row " + std::to_string(row) + " " + c.pszName + " " + version + " (product " +
           c.pszProductCode + "): " + answer + "; the Installer's account: " + TemporaryFolder() +
           "ScrivoSetup_<run>_row" + std::to_string(row) + "_removal.log\n";
}

struct Installed {
    int row;
    const char* version;
};

struct RecordedRunCase {
    const char* name;
    const char* distribution;
    std::vector<Installed> installed;
    const char* arguments = "";
    // The buttons pressed, in turn; OK after them.
    std::vector<int> answers = {};
    // Called with the medium once it is laid out, then again and again while the run goes on.
    std::function<void(Medium&)> afterBuild = nullptr;
    std::function<void(Medium&)> whileRunning = nullptr;
    // The summary's sections.
    std::string outcome;
    std::string boxes;
    std::string removals = "Removals: none\n";
};

void PrintTo(const RecordedRunCase& c, std::ostream* out) {
    *out << c.name;
}

std::string CaseName(const testing::TestParamInfo<RecordedRunCase>& info) {
    return info.param.name;
}

class RecordedRuns : public testing::TestWithParam<RecordedRunCase> {};

// The machine of a case: its products installed, the main product's marker file French.
void InstallMachine(const std::vector<Installed>& installed) {
    for (const Installed& i : installed)
        ASSERT_TRUE(InstallRow(i.row, i.version, FolderOf(i.row))) << i.row;
    WriteBytes(std::string(kScrivoFolder) + "\\SCLang.txt", "French");
}

TEST_P(RecordedRuns, SummarizeHowTheRunEndedWithItsBoxesAndRemovals) {
    const RecordedRunCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(InstallMachine(c.installed));
    Medium medium(c.distribution);
    ASSERT_TRUE(medium.Build());
    if (c.afterBuild)
        c.afterBuild(medium);

    TempFolder folder;
    const std::string log = folder.File("run.log");
    LauncherAnswers answer(c.answers);
    EXPECT_EQ(
        RunViewer("--out \"" + log + "\" --run \"" + medium.LauncherPath() + "\" " + c.arguments,
                  folder.File("stdout.txt"),
                  [&] {
                      answer();
                      if (c.whileRunning)
                          c.whileRunning(medium);
                  }),
        0);
    const ParsedLog parsed = ParsedLogOf(log);
    EXPECT_EQ(Field(parsed.end, "Exit code"), "0");
    EXPECT_EQ(Replaced(Section(parsed.rest, "Outcome:", "Language:"), medium.Root(), "<medium>\\"),
              c.outcome);
    EXPECT_EQ(Section(parsed.rest, "Boxes and dialogs shown:", "Removals:"), c.boxes);
    EXPECT_EQ(WithoutRunStamps(Section(parsed.rest, "Removals:", "Packages started:")), c.removals);
    // Each ending gives the run's exit code and how long it lasted.
    EXPECT_NE(WithLineFeeds(parsed.rest).find("\nExit code: 0\nDuration: "), std::string::npos)
        << parsed.rest;
}

constexpr int CHOOSE_SCRIVO = 1015;

const char kVoicesWillInstall[] = "The additional voices will now be installed.";
const char kFrenchSuccess[] =
    "Les composants choisis ont \xc3\xa9t\xc3\xa9 install\xc3\xa9s correctement.";

std::string SetupSibling(const Medium& medium, int row, const char* extension) {
    const std::string setup = medium.SetupPath(row, LANGUAGE_FRENCH);
    return setup.substr(0, setup.rfind('.')) + extension;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RecordedRuns,
    testing::Values(
        RecordedRunCase{
            .name = "AGoodAddVoicesRun",
            .distribution = "addvoices",
            .installed = {{COMPONENT_SCRIVO, "4.0.96"}},
            .outcome = "Outcome: completed: every chosen package was installed and the success "
                       "message was shown\n",
            .boxes = "Boxes and dialogs shown:\n"
                     "  box 61309, answered OK:\n"
                     "    " +
                     std::string(kVoicesWillInstall) +
                     "\n"
                     "  box 61217, answered OK:\n"
                     "    " +
                     kFrenchSuccess + "\n"},
        // The locale pack's setup goes from the medium while the core's runs: the launcher
        // cannot start it.
        RecordedRunCase{
            .name = "AMissingNextSetup",
            .distribution = "addvoices",
            .installed = {{COMPONENT_SCRIVO, "4.0.96"}},
            .afterBuild =
                [](Medium& m) { WriteBytes(SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold"), ""); },
            .whileRunning =
                [](Medium& m) {
                    const std::string hold = SetupSibling(m, COMPONENT_ACAPELA_CORE, ".hold");
                    if (!FileExists(hold) || m.SetupLog().empty())
                        return;
                    DeleteFileA(m.SetupPath(COMPONENT_LOCALE_FR_EU, LANGUAGE_FRENCH).c_str());
                    DeleteFileA(hold.c_str());
                },
            .outcome = "Outcome: failed: a package's setup program could not be started\n"
                       "  row 27 (Acapela French Locale (France)): its setup program is missing "
                       "from the medium\n",
            .boxes = "Boxes and dialogs shown:\n"
                     "  box 61309, answered OK:\n"
                     "    " +
                     std::string(kVoicesWillInstall) +
                     "\n"
                     "  box 61216, answered OK:\n"
                     "    Un probl\xc3\xa8me est survenu lors de l'installation de Acapela French "
                     "Locale (France).  Si une autre version de ce produit est actuellement "
                     "install\xc3\xa9"
                     "e, veuillez la d\xc3\xa9sinstaller \xc3\xa0 partir de la section "
                     "Ajout/Suppression de programme de votre Panneau de configuration et "
                     "red\xc3\xa9marrez l'installation.\n"},
        // The locale pack's setup is not on the medium at the start: the outcome names the file
        // that was looked for.
        RecordedRunCase{
            .name = "ASetupMissingFromTheMedium",
            .distribution = "addvoices",
            .installed = {{COMPONENT_SCRIVO, "4.0.96"}},
            .afterBuild =
                [](Medium& m) {
                    DeleteFileA(m.SetupPath(COMPONENT_LOCALE_FR_EU, LANGUAGE_FRENCH).c_str());
                },
            .outcome = "Outcome: the medium is incomplete: a setup program it should carry is "
                       "missing\n"
                       "  row 27 (Acapela French Locale (France)): <medium>\\" +
                       std::string(kCatalog[COMPONENT_LOCALE_FR_EU].pszSetupPath) + " is missing\n",
            .boxes = "Boxes and dialogs shown:\n"
                     "  box 0, answered OK:\n"
                     "    Internal error: Acapela French Locale (France) missing\n"},
        RecordedRunCase{.name = "ACancelAtTheFirstBox",
                        .distribution = "addvoices",
                        .installed = {{COMPONENT_SCRIVO, "4.0.96"}},
                        .answers = {IDCANCEL},
                        .outcome = "Outcome: cancelled by the user\n"
                                   "  box 61309\n"
                                   "  box 61309 said: " +
                                   std::string(kVoicesWillInstall) + "\n",
                        .boxes = "Boxes and dialogs shown:\n"
                                 "  box 61309, answered Cancel:\n"
                                 "    " +
                                 std::string(kVoicesWillInstall) + "\n"},
        RecordedRunCase{
            .name = "ARefusalByTheValidation",
            .distribution = "normal",
            .installed = {{COMPONENT_SCRIVO, "4.0.96"}, {COMPONENT_VOCORA, "4.1.0"}},
            .answers = {CHOOSE_SCRIVO, IDOK, IDOK},
            .outcome = "Outcome: refused: the launcher showed why and installed nothing more\n"
                       "  message 61289\n"
                       "  box 61289 said: La version de Vocora doit correspondre \xc3\xa0 la "
                       "version de Scrivo\n",
            .boxes = "Boxes and dialogs shown:\n"
                     "  dialog product choice, answered OK\n"
                     "  dialog voice checklist, answered OK\n"
                     "  box 61289, answered OK:\n"
                     "    La version de Vocora doit correspondre \xc3\xa0 la version de Scrivo\n"},
        RecordedRunCase{.name = "ACleanAll",
                        .distribution = "addvoices",
                        .installed = {{COMPONENT_SCRIVO, "4.0.96"},
                                      {COMPONENT_ACAPELA_CORE, "9.1.1"},
                                      {COMPONENT_ACAPELA_NO, "9.1.1"}},
                        .arguments = "/cleanall",
                        .outcome = "Outcome: clean-up done: every product found was removed\n",
                        .boxes = "Boxes and dialogs shown:\n"
                                 "  box 0, answered OK:\n"
                                 "    Existing installations successfully removed.\n",
                        .removals = "Removals:\n" + Removed(COMPONENT_SCRIVO, "4.0.96", "removed") +
                                    Removed(COMPONENT_ACAPELA_CORE, "9.1.1", "removed") +
                                    Removed(COMPONENT_ACAPELA_NO, "9.1.1", "removed")}),
    CaseName);

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// A box of process `pid` that is shown, with the button `id`; null when there is none.
HWND ShownBox(DWORD pid, int id) {
    for (HWND box : FindTopLevelWindows("#32770", nullptr, pid))
        if (IsWindowVisible(box) && GetDlgItem(box, id))
            return box;
    return nullptr;
}

// The launcher's own log and the viewer's, of the same run: the same fields in the same order,
// with the same values, and both give the local time's offset from UTC.
TEST_F(AddVoicesRun, TheLaunchersOwnLogHasTheViewersHeaderFieldByField) {
    const std::string viewerLog = m_folder.File("viewer.log");
    const std::string ownLog = m_folder.File("own.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + viewerLog + "\" --run \"" + m_medium.LauncherPath() +
                            "\" /log \"" + ownLog + "\"",
                        m_folder.File("stdout.txt"), answer),
              0);
    const ParsedLog viewer = ParsedLogOf(viewerLog);
    const ParsedLog own = ParsedLogOf(ownLog);
    ASSERT_EQ(FieldsOf(viewer.start),
              (std::vector<std::string>{"Started", "Command line", "setup.exe", "pkgping.exe",
                                        "Windows", "Elevated"}));
    EXPECT_EQ(FieldsOf(own.start), FieldsOf(viewer.start));
    for (const char* name : {"Command line", "setup.exe", "pkgping.exe", "Windows", "Elevated"})
        EXPECT_EQ(Field(own.start, name), Field(viewer.start, name)) << name;
    EXPECT_EQ(Field(own.start, "setup.exe"), m_medium.LauncherPath() + ", version 1.0.0.1");
    // "2026-12-18 09:30:12.345 (local time, UTC+01:00)": the same day and offset.
    const std::string ownStarted = Field(own.start, "Started");
    const std::string viewerStarted = Field(viewer.start, "Started");
    const std::string offset = " (local time, UTC";
    ASSERT_EQ(ownStarted.size(),
              std::string("2026-12-18 09:30:12.345 (local time, UTC+01:00)").size());
    EXPECT_EQ(ownStarted.substr(23, offset.size()), offset) << ownStarted;
    EXPECT_TRUE(ownStarted[40] == '+' || ownStarted[40] == '-') << ownStarted;
    EXPECT_EQ(ownStarted.substr(23), viewerStarted.substr(23));
    EXPECT_EQ(ownStarted.substr(0, 10), viewerStarted.substr(0, 10));
}

// A launcher started while this one shows its first box closes it: the log of the one closed
// names the one that closed it, and the later one's own log names the one it asked to close.
TEST_F(AddVoicesRun, ALaterLauncherThatClosesThisOneIsNamedInBothLogs) {
    const std::string viewerLog = m_folder.File("viewer.log");
    const std::string laterLog = m_folder.File("later.log");
    DWORD first = 0;
    ChildProcess later;
    EXPECT_EQ(RunViewer("--out \"" + viewerLog + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"),
                        [&] {
                            if (!later.IsStarted()) {
                                const HWND frame = FindWindowA("SCVSETUP", nullptr);
                                first = frame ? ProcessOf(frame) : 0;
                                if (first && ShownBox(first, IDOK))
                                    later = ChildProcess::Start("\"" + m_medium.LauncherPath() +
                                                                "\" /log \"" + laterLog + "\"");
                                return;
                            }
                            // The later launcher is cancelled at its confirmation.
                            if (const HWND box = ShownBox(later.Id(), IDCANCEL))
                                PressButton(box, IDCANCEL);
                        }),
              0);
    ASSERT_TRUE(later.IsStarted());
    EXPECT_EQ(later.Wait(kRunPatience), 0);
    const std::string firstId = std::to_string(first);
    const std::string laterId = std::to_string(later.Id());

    const std::string recorded = PrintedSummary(m_folder, viewerLog);
    EXPECT_NE(recorded.find("-- launcher process " + firstId +
                            " --\nOutcome: closed from outside (a launcher started later, or "
                            "another program) before the end\n  by the launcher of process " +
                            laterId + ", started later\n"),
              std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("  box 61309, answered closed:\n"), std::string::npos) << recorded;
    // The first launcher's outcome comes after the answer of the box that the close ended.
    const std::string texts = Joined(RecordsOf(ReadBytes(viewerLog)));
    EXPECT_LT(texts.find("Report> box 61309 answered: closed\n"),
              texts.find("Report> outcome closed: by the launcher of process " + laterId))
        << texts;

    const std::string own = PrintedSummary(m_folder, laterLog);
    EXPECT_NE(own.find("Launchers asked to close at the start: process " + firstId + "\n"),
              std::string::npos)
        << own;
    EXPECT_NE(own.find("Outcome: cancelled by the user\n"), std::string::npos) << own;
    EXPECT_NE(Joined(RecordsOf(ReadBytes(laterLog)))
                  .find("Report> asked the launcher of process " + firstId + " to close\n"),
              std::string::npos);
}

// The core's setup holds and never signals; a second and a half after its start the launcher
// is ended hard. The summary that `--summary` reads back from the log takes the recording's end
// from the log's Duration line, well after the last line: the core waited until then, as the
// summary that the viewer wrote at the end says.
TEST_F(AddVoicesRun, AnUnsignalledPackageWaitedUntilTheLogsDuration) {
    const std::string hold = SetupSibling(m_medium, COMPONENT_ACAPELA_CORE, ".hold");
    WriteBytes(hold, "");
    const std::string viewerLog = m_folder.File("viewer.log");
    DWORD setupSeen = 0;
    bool ended = false;
    EXPECT_EQ(RunViewer("--out \"" + viewerLog + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"),
                        [&] {
                            const HWND frame = FindWindowA("SCVSETUP", nullptr);
                            const DWORD launcher = frame ? ProcessOf(frame) : 0;
                            if (!launcher || ended)
                                return;
                            if (const HWND box = ShownBox(launcher, IDOK))
                                PressButton(box, IDOK);
                            if (!setupSeen && !m_medium.SetupLog().empty())
                                setupSeen = GetTickCount();
                            if (setupSeen && GetTickCount() - setupSeen >= 1500) {
                                const UniqueHandle process(
                                    OpenProcess(PROCESS_TERMINATE, FALSE, launcher));
                                ended = process && TerminateProcess(process.get(), 1);
                            }
                        }),
              1); // the viewer ends with the code of the program it ran
    ASSERT_TRUE(ended);
    // The core's setup goes on once let go, and is waited for.
    DeleteFileA(hold.c_str());
    for (DWORD start = GetTickCount(); GetTickCount() - start < kRunPatience; Sleep(100)) {
        const std::vector<Medium::SetupEvent> events = m_medium.Timeline();
        if (std::any_of(events.begin(), events.end(),
                        [](const Medium::SetupEvent& e) { return e.event == "end"; }))
            break;
    }

    const ParsedLog parsed = ParsedLogOf(viewerLog);
    EXPECT_NE(Field(parsed.end, "Duration").find(" s"), std::string::npos);
    const std::string written = WithLineFeeds(parsed.rest);
    const size_t core = written.find("  row 3 (Acapela Core Files) at ");
    ASSERT_NE(core, std::string::npos) << written;
    const std::string coreLine = written.substr(core, written.find('\n', core) - core);
    EXPECT_NE(coreLine.find(", no completion signal came back ("), std::string::npos) << coreLine;
    EXPECT_NE(coreLine.find(" s until the recording ended)"), std::string::npos) << coreLine;
    EXPECT_EQ(PrintedSummary(m_folder, viewerLog), written);
}

// A signal from a setup that is none of this run's (pkgping run while the confirmation shows):
// ignored, and the summary says when and why.
TEST_F(AddVoicesRun, AStraySignalIsIgnoredAndTheSummarySaysWhy) {
    const std::string log = m_folder.File("stray.log");
    bool pinged = false;
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"),
                        [&] {
                            const HWND frame = FindWindowA("SCVSETUP", nullptr);
                            if (!pinged && frame && ShownBox(ProcessOf(frame), IDCANCEL)) {
                                // Its signal is in the launcher's queue before the box's answer.
                                ChildProcess ping =
                                    ChildProcess::Start("\"" + m_medium.Root() + "pkgping.exe\"");
                                EXPECT_EQ(ping.Wait(), 0);
                                pinged = true;
                            }
                            if (pinged)
                                answer();
                        }),
              0);
    const std::string summary = PrintedSummary(m_folder, log);
    EXPECT_NE(summary.find("Completion signals ignored:\n  at "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" s): no package was running\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Outcome: completed:"), std::string::npos) << summary;
    EXPECT_EQ(m_medium.SetupLog().size(), 3u);
}

// Another installation holds the Installer from before the start: the launcher waits with its
// wait window, and is closed before the survey. The summary says that the machine was never
// looked at, and how long the run waited.
TEST(RecordedRun, ABusyInstallerBeforeTheSurveyIsAWaitWithItsLengthAndNoSurvey) {
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const UniqueHandle installation(CreateMutexA(nullptr, TRUE, "Global\\_MSIExecute"));
    ASSERT_TRUE(installation);
    TempFolder folder;
    const std::string log = folder.File("busy.log");
    DWORD waitSeen = 0;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + medium.LauncherPath() + "\"",
                        folder.File("stdout.txt"),
                        [&] {
                            const HWND frame = FindWindowA("SCVSETUP", nullptr);
                            const bool waiting =
                                frame &&
                                !FindTopLevelWindows("#32770", nullptr, ProcessOf(frame)).empty();
                            if (waiting && !waitSeen)
                                waitSeen = GetTickCount();
                            // The wait goes on for a while before the close.
                            if (frame && waitSeen && GetTickCount() - waitSeen >= 1500)
                                PostMessageA(frame, WM_CLOSE, 0, 0);
                        }),
              0);
    const std::string summary = PrintedSummary(folder, log);
    EXPECT_NE(summary.find("Products found installed: not looked for: the run ended before its "
                           "survey\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("Products found installed: none"), std::string::npos) << summary;
    const std::string wait = "Waits for the Installer, busy with another installation:\n"
                             "  before the survey, from ";
    const size_t at = summary.find(wait);
    ASSERT_NE(at, std::string::npos) << summary;
    const std::string line =
        summary.substr(at + wait.size(), summary.find('\n', at + wait.size()) - at - wait.size());
    const std::string how = " s, the launcher was closed meanwhile";
    ASSERT_GT(line.size(), how.size()) << line;
    EXPECT_EQ(line.substr(line.size() - how.size()), how) << line;
    const size_t colon = line.rfind("): ");
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_GE(std::strtod(line.c_str() + colon + 3, nullptr), 1.5) << line;
    EXPECT_NE(summary.find("Outcome: closed from outside"), std::string::npos) << summary;
}

// The Installer refuses to remove the older core that the run replaces: the summary gives the
// system's words for its answer and where the Installer's account of it is, a file beside the
// run's own log, which holds that account.
TEST(RecordedRun, ARefusedRemovalKeepsTheInstallersAccountBesideTheRunsLog) {
    ASSERT_TRUE(InstallFrenchScrivo());
    ASSERT_TRUE(
        InstallRow(COMPONENT_ACAPELA_CORE, "9.1.0", FolderOf(COMPONENT_ACAPELA_CORE), true));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const std::string viewerLog = folder.File("viewer.log");
    const std::string runLog = folder.File("run.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + viewerLog + "\" --run \"" + medium.LauncherPath() +
                            "\" /log \"" + runLog + "\"",
                        folder.File("stdout.txt"), answer),
              0);
    EXPECT_EQ(answer.Answers(), 2u); // the confirmation and 61216
    EXPECT_TRUE(medium.SetupLog().empty());

    const std::string core = kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode;
    const std::string summary = PrintedSummary(folder, viewerLog);
    EXPECT_EQ(Section(summary, "Outcome:", "Language:"),
              "Outcome: failed: the Windows Installer did not remove an installed copy\n"
              "  row 3 (Acapela Core Files), product " +
                  core + ": the Installer answered 1627\n");
    // Beside the run's own log, in the temporary folder.
    char temp[MAX_PATH + 1] = "";
    GetTempPathA(MAX_PATH + 1, temp);
    const std::string account = std::string(temp) + "ScrivoSetup_<run>_row" +
                                std::to_string(COMPONENT_ACAPELA_CORE) + "_removal.log";
    EXPECT_EQ(WithoutRunStamps(Section(summary, "Removals:", "Packages started:")),
              "Removals:\n  row 3 Acapela Core Files 9.1.0 (product " + core +
                  "): the Installer answered 1627 (Function failed.); the Installer's account: " +
                  account + "\n");

    // The file the trace names, beside the run's own log, with the Installer's account of the
    // removal it refused.
    const std::string texts = Joined(RecordsOf(ReadBytes(runLog)));
    const std::string named = "Report> the Installer's log of the removal of row 3: ";
    const size_t at = texts.find(named);
    ASSERT_NE(at, std::string::npos) << texts;
    const std::string path =
        texts.substr(at + named.size(), texts.find('\n', at) - at - named.size());
    EXPECT_EQ(WithoutRunStamps(path), account);
    const std::string installerLog = ReadBytes(path);
    EXPECT_NE(installerLog.find(core), std::string::npos) << installerLog;
    EXPECT_NE(installerLog.find("RefuseRemoval"), std::string::npos) << installerLog;
    EXPECT_NE(texts.find("Report> the removal of row 3 was refused: the Installer answered 1627 "
                         "(Function failed.); its account: " +
                         path + "\n"),
              std::string::npos)
        << texts;
}

struct WholeLinesCase {
    const char* name;
    std::vector<Installed> installed;
    std::string arguments;
    std::vector<int> answers;
};

void PrintTo(const WholeLinesCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeReportLines : public testing::TestWithParam<WholeLinesCase> {};

// Every report text reaches a viewer as a line of its own, at most 500 characters with its line
// end, and never between a text and the text that continues its line; the launcher's own log
// has the same order.
TEST_P(WholeReportLines, EveryReportTextIsALineOfItsOwn) {
    const WholeLinesCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(InstallMachine(c.installed));
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const std::string ownLog = folder.File("own.log");
    std::vector<std::string> texts;
    {
        TraceViewer viewer(folder);
        ASSERT_TRUE(viewer.IsRunning());
        LauncherAnswers answer(c.answers);
        ChildProcess launcher = ChildProcess::Start("\"" + medium.LauncherPath() + "\" /log \"" +
                                                    ownLog + "\" " + c.arguments);
        const DWORD start = GetTickCount();
        while (launcher.IsRunning() && GetTickCount() - start < kRunPatience) {
            answer();
            Sleep(15);
        }
        ASSERT_EQ(launcher.Wait(0), 0);
        texts = viewer.Read().texts;
    }
    ASSERT_FALSE(texts.empty());
    int reports = 0;
    bool lineOpen = false;
    for (const std::string& text : texts) {
        const bool report = text.rfind("Report> ", 0) == 0;
        EXPECT_EQ(text.find("Report> ", 1), std::string::npos) << text;
        if (report) {
            ++reports;
            EXPECT_FALSE(lineOpen) << text;
            EXPECT_EQ(text.back(), '\n') << text;
            EXPECT_LE(text.size(), 500u) << text;
        }
        if (!text.empty())
            lineOpen = text.back() != '\n';
    }
    EXPECT_GT(reports, 3);
    // The voice checklist's report came while the voice list's line was open (its texts have no
    // line end), and waited for it.
    if (GetParam().arguments.empty()) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.rfind("AddTTSLanguagesToList loop ", 0) == 0 && t.back() != '\n';
        }));
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Report> dialog voice checklist shown\n"),
                  texts.end());
    }
    // The box and the outcome that give the long value were cut before their line ends; the
    // machine was never looked at.
    if (!GetParam().arguments.empty()) {
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "Report> machine not surveyed: the run ended before its survey\n"),
                  texts.end());
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) {
                                    return t.rfind("Report> ", 0) == 0 && t.size() == 500 &&
                                           t.compare(496, 4, "...\n") == 0;
                                }),
                  2);
    }
    std::string all;
    for (const std::string& text : texts)
        all += text;
    // The launcher's own log: the same texts in the same order, each report a record line of
    // its own.
    const ParsedLog own = ParsedLogOf(ownLog);
    EXPECT_EQ(Joined(own.records), LinesOf(all));
    for (const TraceRecord& r : own.records) {
        const size_t at = r.text.find("Report> ");
        EXPECT_TRUE(at == std::string::npos || at == 0) << r.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WholeReportLines,
    testing::Values(
        // The product choice and the voice checklist, then the validation's refusal.
        WholeLinesCase{"ANormalRunWithTheVoiceChecklist",
                       {{COMPONENT_SCRIVO, "4.0.96"}, {COMPONENT_VOCORA, "4.1.0"}},
                       "",
                       {CHOOSE_SCRIVO, IDOK, IDOK}},
        // A value too long for one trace text: the box and the outcome that give it are cut
        // before their line ends.
        WholeLinesCase{
            "ASevenHundredCharacterVoicesValue", {}, "/voices " + std::string(700, 'v'), {IDOK}}),
    [](const testing::TestParamInfo<WholeLinesCase>& info) {
        return std::string(info.param.name);
    });

// Folders nested `count` deep, each of `name` and its number: "d00\\d01\\...".
std::string Nested(const char* name, int count) {
    std::string folders;
    for (int i = 0; i < count; ++i) {
        char part[16];
        std::snprintf(part, sizeof part, "%s%02d", name, i);
        folders += (folders.empty() ? "" : "\\") + std::string(part);
    }
    return folders;
}

// A deep medium and the main product in a deep folder: the setups' command lines are longer
// than a trace text's 500 characters.
struct DeepMachine {
    DeepMachine() {
        medium.Below(Nested("medium", 19));
        folder = "C:\\" + Nested("d", 50);
    }
    bool Prepare() {
        if (!InstallRow(COMPONENT_SCRIVO, "4.0.96", folder))
            return false;
        WriteBytes(folder + "\\SCLang.txt", "French");
        return medium.Build();
    }
    ~DeepMachine() {
        for (int row :
             {COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow})
            RemoveProduct(kCatalog[row].pszProductCode);
    }
    Medium medium{"addvoices"};
    std::string folder;
};

// The records of the launcher's "Command line:" texts; each must be a record of its own, cut by
// the trace (at its 500 characters) and marked so, with the report and the signal after it
// records of their own.
void ExpectCutCommandLines(const ParsedLog& log, const std::string& what) {
    int cut = 0;
    for (size_t i = 0; i < log.records.size(); ++i) {
        const TraceRecord& r = log.records[i];
        EXPECT_EQ(r.text.find("Report> ", 1), std::string::npos) << what << ": " << r.text;
        EXPECT_EQ(r.text.find("Signal message received", 1), std::string::npos)
            << what << ": " << r.text;
        if (r.text.rfind("Command line: ", 0) != 0)
            continue;
        ++cut;
        EXPECT_TRUE(r.cut) << what << ": " << r.text;
        EXPECT_EQ(r.text.size(), 501u) << what << ": " << r.text;
    }
    EXPECT_EQ(cut, 3) << what;
}

// A whole run whose command lines are 520 characters and more: each "Command line:" text is
// cut by the trace, and still ends its line in the viewer's log and the launcher's own; nothing
// is glued to it, the reports behind it come at once, and the summary has each package's
// signal and end.
TEST(RecordedRun, CommandLinesLongerThanATraceTextEndTheirLines) {
    DeepMachine machine;
    ASSERT_TRUE(machine.Prepare());
    TempFolder folder;
    const std::string viewerLog = folder.File("viewer.log");
    const std::string ownLog = folder.File("own.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + viewerLog + "\" --run \"" + machine.medium.LauncherPath() +
                            "\" /log \"" + ownLog + "\"",
                        folder.File("stdout.txt"), answer),
              0);
    const std::vector<std::string> setups = machine.medium.SetupLog();
    ASSERT_EQ(setups.size(), 3u);
    for (const std::string& setup : setups)
        EXPECT_GE(setup.size(), 520u) << setup;
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), "9.1.1") << row;

    const ParsedLog viewer = ParsedLogOf(viewerLog);
    const ParsedLog own = ParsedLogOf(ownLog);
    ExpectCutCommandLines(viewer, "the viewer's log");
    ExpectCutCommandLines(own, "the launcher's own log");
    // The check before the run completes asks the Installer silently: no Installer text comes
    // after the last signal.
    const std::string texts = Joined(own.records);
    const size_t lastSignal = texts.rfind("Signal message received");
    ASSERT_NE(lastSignal, std::string::npos);
    EXPECT_EQ(texts.find("Raw component path: ", lastSignal), std::string::npos) << texts;
    EXPECT_NE(texts.find("Report> at the end row 3 (Acapela Core Files) is installed", lastSignal),
              std::string::npos)
        << texts;
    // The specified text keeps its bytes up to the cut.
    size_t started = 0;
    for (const TraceRecord& r : own.records)
        if (r.text.rfind("Command line: ", 0) == 0 && started < setups.size()) {
            EXPECT_EQ(r.text.substr(14, 486), setups[started++].substr(0, 486));
        }

    for (const std::string& summary :
         {PrintedSummary(folder, viewerLog), PrintedSummary(folder, ownLog)}) {
        EXPECT_EQ(summary.find("no completion signal"), std::string::npos) << summary;
        EXPECT_NE(summary.find("Outcome: completed:"), std::string::npos) << summary;
        for (const char* row :
             {"  row 3 (Acapela Core Files) at ", "  row 27 (Acapela French Locale (France)) at "})
            EXPECT_NE(summary.find(row), std::string::npos) << row << "\n" << summary;
        EXPECT_NE(summary.find(" [cut at 500 characters]\n    its setup ended with 0\n"),
                  std::string::npos)
            << summary;
        EXPECT_NE(summary.find("\nExit code: 0\nDuration: "), std::string::npos) << summary;
    }
}

// The same deep run with the core's setup hanging: the minute line reaches the launcher's own log
// and a viewer while it hangs, behind the cut command line, and the summary of the log as it
// stands says the setup still runs and what the run waits against.
TEST(RecordedRun, AHangingSetupBehindALongCommandLineIsReportedEveryMinute) {
    DeepMachine machine;
    machine.medium.SetupFile(COMPONENT_ACAPELA_CORE, ".hold", "");
    ASSERT_TRUE(machine.Prepare());
    TempFolder folder;
    const std::string ownLog = folder.File("own.log");
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    ChildProcess launcher = ChildProcess::Start("\"" + machine.medium.LauncherPath() +
                                                "\" /quiet /log \"" + ownLog + "\"");
    ASSERT_TRUE(launcher.IsStarted());
    const std::string waiting = "Report> waiting for the signal of row 3 (Acapela Core Files) for ";
    const DWORD start = GetTickCount();
    while (ReadBytes(ownLog).find(waiting) == std::string::npos && GetTickCount() - start < 150000)
        Sleep(500);
    // Read while the setup still hangs.
    const std::string hanging = ReadBytes(ownLog);
    const std::vector<std::string> viewed = viewer.Read().texts;
    const std::string summary = PrintedSummary(folder, ownLog);
    const std::string core = machine.medium.SetupPath(COMPONENT_ACAPELA_CORE);
    DeleteFileA((core.substr(0, core.rfind('.')) + ".hold").c_str());
    EXPECT_EQ(launcher.Wait(180000), 0);

    EXPECT_NE(hanging.find(waiting), std::string::npos) << hanging;
    EXPECT_LT(hanging.find(" [cut at 500 characters]\r\n"), hanging.find(waiting)) << hanging;
    EXPECT_TRUE(std::any_of(viewed.begin(), viewed.end(),
                            [&](const std::string& t) { return t.rfind(waiting, 0) == 0; }));
    EXPECT_NE(summary.find("    its setup was still running when the log ends\n"
                           "    waiting against the watchdog's limit: the run is ended 3600 s "
                           "after its installation started, at "),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Exit code: not known: the run had not ended by the log's last line\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("Restart requested by"), std::string::npos) << summary;
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), "9.1.1") << row;
}

// What `traceview --summary FILE` says of FILE, and its exit code.
struct Refusal {
    long exitCode;
    std::string said; // the standard output and error, in that order
};

Refusal SummaryOf(const TempFolder& folder, const std::string& file) {
    const std::string printed = folder.File("refusal.txt");
    Refusal refusal;
    {
        ChildProcess viewer = ChildProcess::StartWithOutput(
            "\"" + BinPath("traceview.exe") + "\" --summary \"" + file + "\"", printed, true);
        refusal.exitCode = viewer.Wait(kRunPatience);
    }
    refusal.said = ReadBytes(printed);
    return refusal;
}

// A quiet run whose core's setup fails: the summary of the run's log names the core's own
// Installer log, the file is there beside the run's log with the Installer's account, and the
// summary refuses that file itself, saying it is an Installer's log. An empty file and a plain
// text are refused too; a log cut before the survey says so.
TEST(RecordedRun, TheSummaryLeadsToTheFailingSetupsInstallerLogAndRefusesWhatIsNoLog) {
    ASSERT_TRUE(InstallFrenchScrivo());
    Medium medium("addvoices");
    medium.Kind(COMPONENT_ACAPELA_CORE, SetupKind::WithoutPackage);
    ASSERT_TRUE(medium.Build());
    TempFolder folder;
    const std::string log = folder.File("setup.log");
    ChildProcess launcher =
        ChildProcess::Start("\"" + medium.LauncherPath() + "\" /quiet /log \"" + log + "\"");
    ASSERT_TRUE(launcher.IsStarted());
    EXPECT_NE(launcher.Wait(180000), 0);

    const std::string summary = PrintedSummary(folder, log);
    const std::string named = "  the Installer's log of row 3's installation: ";
    const size_t at = summary.find(named);
    ASSERT_NE(at, std::string::npos) << summary;
    const std::string installerLog =
        summary.substr(at + named.size(), summary.find('\n', at) - at - named.size());
    EXPECT_EQ(WithoutRunStamps(installerLog),
              TemporaryFolder() + "ScrivoSetup_<run>_row3_install.log");
    ASSERT_TRUE(FileExists(installerLog));
    // The setup was told to write there, inside its /V argument.
    ASSERT_EQ(medium.SetupLog().size(), 1u);
    std::string told;
    WithoutInstallerLog(medium.SetupLog()[0], &told);
    EXPECT_EQ(told, installerLog);

    const Refusal installer = SummaryOf(folder, installerLog);
    EXPECT_NE(installer.exitCode, 0);
    EXPECT_NE(installer.said.find("is a Windows Installer log"), std::string::npos)
        << installer.said;
    EXPECT_EQ(installer.said.find("==== Run summary"), std::string::npos) << installer.said;

    WriteBytes(folder.File("empty.log"), "");
    const Refusal empty = SummaryOf(folder, folder.File("empty.log"));
    EXPECT_NE(empty.exitCode, 0);
    EXPECT_NE(empty.said.find("is empty: it is no log of the launcher or of the trace viewer"),
              std::string::npos)
        << empty.said;
    WriteBytes(folder.File("notes.txt"), "Dear support,\r\nthe setup did not work.\r\n");
    const Refusal text = SummaryOf(folder, folder.File("notes.txt"));
    EXPECT_NE(text.exitCode, 0);
    EXPECT_NE(text.said.find("holds no line of the launcher or of the trace viewer"),
              std::string::npos)
        << text.said;

    // The run's log as far as its survey's first row.
    const std::string whole = ReadBytes(log);
    const size_t survey = whole.find("Product:");
    ASSERT_NE(survey, std::string::npos);
    WriteBytes(folder.File("cut.log"), whole.substr(0, whole.find("\r\n", survey) + 2));
    const std::string cut = PrintedSummary(folder, folder.File("cut.log"));
    EXPECT_NE(cut.find("Products found installed: not known: the log ends before the survey was "
                       "done\n"),
              std::string::npos)
        << cut;
}

// traceview.exe downloaded into a folder that holds libraries under the names of system ones
// (the medium's root here, beside setup.exe and pkgping.exe), with Wine told to prefer them: the
// viewer records a whole run, then shows its window and the system's Save As dialog, and none
// of them is ever loaded.
TEST_F(AddVoicesRun, LibrariesPlantedBesideTheViewerAreNeverLoaded) {
    const std::string viewer = m_medium.Root() + "traceview.exe";
    ASSERT_TRUE(CopyFileA(BinPath("traceview.exe").c_str(), viewer.c_str(), FALSE));
    ASSERT_TRUE(PlantLibraries(m_medium.Root(), {"traceview.exe", "setup.exe", "pkgping.exe"}));

    const std::string log = m_folder.File("planted.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"), answer, kRunPatience, viewer.c_str()),
              0);
    EXPECT_EQ(m_medium.SetupLog().size(), 3u);
    EXPECT_NE(PrintedSummary(m_folder, log).find("Outcome: completed:"), std::string::npos);

    ChildProcess window = ChildProcess::Start("\"" + viewer + "\" --window");
    const HWND frame = WaitForWindow("TraceViewerFrame", nullptr, window.Id());
    ASSERT_NE(frame, nullptr);
    PostMessageA(frame, WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0); // Save as...
    const HWND save = WaitForDialog(nullptr, window.Id());
    ASSERT_NE(save, nullptr);
    PressButton(save, IDCANCEL);
    ASSERT_TRUE(WaitForNoWindow("#32770", nullptr, window.Id()));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(window.Wait(), 0);

    EXPECT_EQ(PlantedLibrariesLoaded(m_medium.Root()), std::vector<std::string>());
}

} // namespace
