// Whole launcher runs recorded with `traceview --run`, one per way a run ends, each in a Wine
// prefix of its own: the log's header, its lines and their senders, and the summary's outcome,
// boxes and removals as the launcher reported them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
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

const char kScrivoFolder[] = "C:\\Program Files\\Scrivo";
const int kVoiceRow = 39;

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
    static const char* ProductCode(int row) {
        static const CSetupState catalog(kNormalDistribution);
        return catalog.m_Components[row].pszProductCode;
    }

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
              std::string("2026-12-18 09:30:12.345 (local time)").size());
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
        at = summary.find("  row " + std::to_string(rows[i]) + " at ", at);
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
}

const CSetupState& Catalog() {
    static const CSetupState catalog(kNormalDistribution);
    return catalog;
}

// Folder each installed row is put in: the main product's own, everything else below it.
std::string FolderOf(int row) {
    if (row == COMPONENT_SCRIVO)
        return kScrivoFolder;
    return std::string("C:\\Program Files\\Row") + std::to_string(row);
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

// The summary's line for a row removed with the Installer's answer.
std::string Removed(int row, const char* version, const char* answer) {
    const ComponentStruct& c = Catalog().m_Components[row];
    return "  row " + std::to_string(row) + " " + c.pszName + " " + version + " (product " +
           c.pszProductCode + "): " + answer + "\n";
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

TEST_P(RecordedRuns, SummarizeHowTheRunEndedWithItsBoxesAndRemovals) {
    const RecordedRunCase& c = GetParam();
    for (const Installed& i : c.installed)
        ASSERT_TRUE(InstallRow(i.row, i.version, FolderOf(i.row))) << i.row;
    WriteBytes(std::string(kScrivoFolder) + "\\SCLang.txt", "French");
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
    EXPECT_EQ(Section(parsed.rest, "Outcome:", "Language:"), c.outcome);
    EXPECT_EQ(Section(parsed.rest, "Boxes and dialogs shown:", "Removals:"), c.boxes);
    EXPECT_EQ(Section(parsed.rest, "Removals:", "Packages started:"), c.removals);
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

} // namespace
