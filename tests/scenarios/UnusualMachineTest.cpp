// Whole unattended runs on machines that are unusual but met in a fleet, each looked at from
// outside afterwards: a temporary folder that does not exist, with or without the system's; a
// main product in a folder of 240 to 255 characters, with a marker planted at the drive's root.
// Exit codes are read here, in a Windows parent, whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogTable.h"
#include "common/RunReport.h"
#include "framework/Handle.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"

using namespace harness;

namespace {

constexpr DWORD kRunPatience = 180000;

// An environment variable of this process set to `value` while the object lives, and then put
// back as it was; the launchers the test starts inherit it.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, const std::string& value) : m_name(name) {
        char before[32768] = "";
        const DWORD length = GetEnvironmentVariableA(name, before, sizeof before);
        m_bWasSet = length > 0 && length < sizeof before;
        if (m_bWasSet)
            m_before = before;
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~EnvironmentValue() { SetEnvironmentVariableA(m_name, m_bWasSet ? m_before.c_str() : nullptr); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  private:
    const char* m_name;
    std::string m_before;
    bool m_bWasSet = false;
};

struct QuietRun {
    long exitCode = -1;
    std::string log; // the run's /log FILE
};

// Runs the medium's launcher with `arguments` and "/log" into a file of `logs` until it ends.
QuietRun RunQuietly(const Medium& medium, const std::string& arguments, const TempFolder& logs) {
    QuietRun run;
    const std::string logFile = logs.File("setup.log");
    ChildProcess launcher = ChildProcess::Start("\"" + medium.LauncherPath() + "\" " + arguments +
                                                " /log \"" + logFile + "\"");
    if (!launcher.IsStarted())
        return run;
    run.exitCode = launcher.Wait(kRunPatience);
    run.log = ReadBytes(logFile);
    return run;
}

// ---- A temporary folder that does not exist ----

// The Installer cannot open an installed product's package without a temporary folder (1627):
// the launcher gives it, and the setups it starts, the system's. The installed main product is
// found in its folder and upgraded there, never installed afresh as if it were not there.
TEST(MissingTemporaryFolder, TheInstalledMainProductIsStillFoundAndUpgradedInItsFolder) {
    InstalledRows installed;
    ASSERT_TRUE(installed.Install(COMPONENT_SCRIVO, "4.0.90", kScrivoFolder));
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder logs;

    QuietRun run;
    {
        const std::string missing = logs.Path() + "gone\\";
        const EnvironmentValue tmp("TMP", missing);
        const EnvironmentValue temp("TEMP", missing);
        run = RunQuietly(medium, "/quiet /norestart /products scrivo /voices none", logs);
    }
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(Contains(run.log, "GiveTheInstallerATemporaryFolder> the temporary folder "))
        << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> outcome completed")) << run.log;

    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_FALSE(setups.empty());
    EXPECT_EQ(WithoutInstallerLog(setups[0]),
              "\"" + medium.SetupPath(COMPONENT_SCRIVO, LANGUAGE_FRENCH) +
                  "\" /s /V\"INSTALLDIR=\\\"C:\\\\Program Files\\\\Scrivo\\\" "
                  "ALLUSERS=1 /qn REBOOT=ReallySuppress\"");
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode),
              CatalogVersion(COMPONENT_SCRIVO));
    EXPECT_EQ(InstalledFolderOfRow(COMPONENT_SCRIVO), kScrivoFolder);
}

// The system's temporary folder moved away while the object lives (the test's Wine prefix is its
// own), and put back afterwards.
class SystemTemporaryFolderAway {
  public:
    SystemTemporaryFolderAway() {
        char windows[MAX_PATH] = "";
        GetSystemWindowsDirectoryA(windows, MAX_PATH);
        m_folder = std::string(windows) + "\\Temp";
        m_away = m_folder + "-away";
        m_bMoved = MoveFileA(m_folder.c_str(), m_away.c_str()) != FALSE;
    }
    ~SystemTemporaryFolderAway() {
        if (m_bMoved)
            MoveFileA(m_away.c_str(), m_folder.c_str());
    }
    SystemTemporaryFolderAway(const SystemTemporaryFolderAway&) = delete;
    SystemTemporaryFolderAway& operator=(const SystemTemporaryFolderAway&) = delete;
    bool IsAway() const { return m_bMoved; }

  private:
    std::string m_folder;
    std::string m_away;
    bool m_bMoved = false;
};

// Without any temporary folder the Installer keeps failing for the installed main product: the
// run ends before anything changes, with the Installer's answer as its exit code, and says which
// product and what the Installer answered. Nothing is started; the main product stays as it was.
TEST(MissingTemporaryFolder, AndNoSystemOneEndsTheRunBeforeAnythingChanges) {
    InstalledRows installed;
    ASSERT_TRUE(installed.Install(COMPONENT_SCRIVO, "4.0.90", kScrivoFolder));
    Medium medium("normal");
    ASSERT_TRUE(medium.Build());
    TempFolder logs;

    QuietRun run;
    {
        const SystemTemporaryFolderAway away;
        ASSERT_TRUE(away.IsAway());
        const std::string missing = logs.Path() + "gone\\";
        const EnvironmentValue tmp("TMP", missing);
        const EnvironmentValue temp("TEMP", missing);
        run = RunQuietly(medium, "/quiet /norestart /products scrivo", logs);
    }
    EXPECT_EQ(run.exitCode, 1627) << run.log;
    EXPECT_TRUE(Contains(run.log, " does not exist, nor does the system's: the Installer may not "
                                  "answer\r\n"))
        << run.log;
    const std::string product =
        std::string("row 1 (Scrivo), product ") + kCatalog[COMPONENT_SCRIVO].pszProductCode;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> the Installer could not say whether " +
                                      product + ", is installed: it answered 1627 ("))
        << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> box 61216 not shown (quiet): ")) << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> outcome survey-failed: " + product +
                                      ": the Installer answered 1627; nothing was changed\r\n"))
        << run.log;

    EXPECT_TRUE(medium.SetupLog().empty());
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode), "4.0.90");
    EXPECT_EQ(InstalledFolderOfRow(COMPONENT_SCRIVO), kScrivoFolder);
}

// ---- A main product in a long folder ----

// A file written through the long-path prefix, as the product's setup leaves it.
bool WriteLongPathFile(const std::string& path, const std::string& text) {
    const std::wstring wide = L"\\\\?\\" + std::wstring(path.begin(), path.end());
    const UniqueFileHandle file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file &&
           WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// A folder's path as a setup's command line carries it: its backslashes doubled.
std::string Doubled(const std::string& folder) {
    std::string doubled;
    for (char c : folder)
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return doubled;
}

class LongFolder : public testing::TestWithParam<int> {};

// The key path does not fit the survey's first buffer and the marker's path passes MAX_PATH:
// the run gets the folder whole (the voices go into it) and the language of its marker, never
// the one planted at the drive's root.
TEST_P(LongFolder, GivesTheMainProductsFolderToTheVoicesAndItsLanguageToTheRun) {
    const std::string start = "C:\\Program Files\\Scrivo ";
    const std::string folder = start + std::string(GetParam() - start.size(), 'x');
    ASSERT_EQ(folder.size(), static_cast<size_t>(GetParam()));
    InstalledRows installed;
    ASSERT_TRUE(installed.Install(COMPONENT_SCRIVO, "4.0.96", folder));
    ASSERT_TRUE(WriteLongPathFile(folder + "\\SCLang.txt", "French"));
    ASSERT_TRUE(WriteLongPathFile("C:\\SCLang.txt", "german"));
    Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    TempFolder logs;

    const QuietRun run = RunQuietly(medium, "/quiet /norestart", logs);
    DeleteFileA("C:\\SCLang.txt");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> found row 1: Scrivo, product " +
                                      std::string(kCatalog[COMPONENT_SCRIVO].pszProductCode) +
                                      ", version 4.0.96, in " + folder + "\r\n"))
        << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> language 1: French\r\n")) << run.log;
    EXPECT_TRUE(Contains(run.log, " setup.exe: Report> outcome completed\r\n")) << run.log;

    const std::vector<std::string> setups = medium.SetupLog();
    ASSERT_EQ(setups.size(), 3u);
    for (const std::string& setup : setups)
        EXPECT_TRUE(
            Contains(WithoutInstallerLog(setup), "\" /s /V\"INSTALLDIR=\\\"" + Doubled(folder) +
                                                     "\\\" ALLUSERS=1 /qn REBOOT=ReallySuppress\""))
            << setup;
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        EXPECT_EQ(InstalledVersion(kCatalog[row].pszProductCode), CatalogVersion(row))
            << "row " << row;
    EXPECT_EQ(InstalledVersion(kCatalog[COMPONENT_SCRIVO].pszProductCode), "4.0.96");
    for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        RemoveProduct(kCatalog[row].pszProductCode);
}

INSTANTIATE_TEST_SUITE_P(Characters, LongFolder, testing::Values(240, 250, 255));

} // namespace
