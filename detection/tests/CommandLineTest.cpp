// The command lines of the component setups, raw character for character: the four forms, the
// target folder quoting, the silent rules of the product rows, the refused rows and languages,
// and the silent forms of every setup in an unattended run.
#include "detection/CommandLine.h"

#include <string>

#include <gtest/gtest.h>

#include "state/SetupState.h"
#include "tests/support/TraceRecorder.h"

namespace {

const char kLauncherFolder[] = "D:\\";

// A row's survey result as the survey leaves it.
void Installed(CSetupState& state, int row, const char* folder) {
    // Just the flag and the folder are set, and the version numbers stay as the constructor left
    // them. The two are kept apart on purpose in some cases below: a row can be installed with an
    // empty folder, or carry a folder without being installed, and neither gives an INSTALLDIR.
    state.m_found.rows[row].bInstalled = 1;
    state.m_found.rows[row].strInstallDir = folder;
}

// One row of the table: a distribution and a preparation step make the state, the index and the
// user interface mode go into the build, and the line and the trace are what must come out. The
// rows are filled by position, so a new field has to go to the end or every row shifts.
struct CommandLineCase {
    const char* name;
    const Distribution* distribution;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*prepare)(CSetupState& state);
    int index;
    // Null when nothing may be started.
    const char* commandLine;
    // The trace lines of the build, joined.
    const char* trace;
    // Last and with a default, so the interactive rows can leave it out. The quiet and passive
    // rows have to name it.
    SetupUi ui = SetupUi::Interactive;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineCases : public testing::TestWithParam<CommandLineCase> {};

// Builds the line for one row from a fresh state and checks the answer, the text and the trace
// together. A refusal is recognised by the null line in the table, and then the trace names the
// reason.
TEST_P(CommandLineCases, BuildsExactlyThisLine) {
    const CommandLineCase& c = GetParam();
    CSetupState state(*c.distribution);
    c.prepare(state);
    // Cleared after the preparation, so that the comparison at the end sees nothing but the lines
    // of the build itself.
    ClearTrace();
    // A starting text that is in no expected line. A build that appended to its output rather than
    // replacing it would fail the comparison.
    CString commandLine = "untouched";
    const bool built = BuildSetupCommandLine(state, c.index, kLauncherFolder, c.ui, commandLine);
    if (c.commandLine) {
        EXPECT_TRUE(built);
        EXPECT_EQ(std::string(commandLine.c_str()), c.commandLine);
    } else {
        EXPECT_FALSE(built);
    }
    // Checked on both paths: a started row must be silent, since its expected trace is empty, and
    // a refused row must write exactly its one line.
    EXPECT_EQ(TracedOutput(), c.trace);
}

const CommandLineCase kCommandLineCases[] = {
    {"TavloFirstInstallShowsItsUserInterface", &kTavloDistribution, [](CSetupState&) {},
     COMPONENT_TAVLO, R"("D:\Tavlo\tavlosetup.exe")", ""},
    {"TavloUpgradeRunsSilentInItsOwnFolder", &kTavloDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_TAVLO, "C:\\Program Files\\Tavlo"); },
     COMPONENT_TAVLO,
     R"("D:\Tavlo\tavlosetup.exe" /s /V"INSTALLDIR=\"C:\\Program Files\\Tavlo\" ALLUSERS=1 /qb")",
     ""},
    {"ScrivoFirstInstallInTheMainSuiteShowsItsUserInterface", &kNormalDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_FRENCH; }, COMPONENT_SCRIVO,
     R"("D:\Scrivo\scrivosetup.exe")", ""},
    {"ScrivoFirstInstallInTheKeyboardDistributionIsSilentWithoutAFolder", &kTavloDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_FRENCH; }, COMPONENT_SCRIVO,
     R"("D:\Scrivo\scrivosetup.exe" /s /V"ALLUSERS=1 /qb")", ""},
    {"ScrivoUpgradeRunsSilentInItsOwnFolder", &kNormalDistribution,
     [](CSetupState& s) {
         // German selects another program folder: the expected path starts in D:\ScrivoDE, whereas
         // French and English both give D:\Scrivo.
         s.m_decided.m_nLanguage = LANGUAGE_GERMAN;
         Installed(s, COMPONENT_SCRIVO, "C:\\Program Files\\Scrivo");
     },
     COMPONENT_SCRIVO,
     R"("D:\ScrivoDE\scrivosetup.exe" /s /V"INSTALLDIR=\"C:\\Program Files\\Scrivo\" ALLUSERS=1 /qb")",
     ""},
    {"ScrivoUpgradeInTheKeyboardDistributionKeepsItsFolder", &kTavloDistribution,
     [](CSetupState& s) {
         s.m_decided.m_nLanguage = LANGUAGE_ENGLISH;
         // The row is installed, so its own folder is used even in the keyboard distribution,
         // where a first installation of Scrivo gets no INSTALLDIR. E:\Scrivo turns into
         // E:\\Scrivo inside /V.
         Installed(s, COMPONENT_SCRIVO, "E:\\Scrivo");
     },
     COMPONENT_SCRIVO,
     R"("D:\Scrivo\scrivosetup.exe" /s /V"INSTALLDIR=\"E:\\Scrivo\" ALLUSERS=1 /qb")", ""},
    {"CoreBorrowsTheFolderOfTheInstalledMainProduct", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, "C:\\Program Files\\Scrivo"); },
     COMPONENT_ACAPELA_CORE,
     R"("D:\AcapelaCore\acapelacoresetup.exe" /s /V"INSTALLDIR=\"C:\\Program Files\\Scrivo\" ALLUSERS=1 /qb")",
     ""},
    {"ATrailingBackslashIsDoubledLikeEveryOther", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, "C:\\Apps\\"); }, COMPONENT_LOCALE_FR_EU,
     R"("D:\AcapelaLocaleFrEU\acapelalocalefreusetup.exe" /s /V"INSTALLDIR=\"C:\\Apps\\\" ALLUSERS=1 /qb")",
     ""},
    {"AFolderWithSpacesGetsNoFurtherQuoting", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, "C:\\My Apps\\Scrivo 4"); }, 39,
     R"("D:\AcapelaAntoine\acapelaantoinesetup.exe" /s /V"INSTALLDIR=\"C:\\My Apps\\Scrivo 4\" ALLUSERS=1 /qb")",
     ""},
    {"TheBorrowedFolderOfAnInstalledMainProductIsNotKnown", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, ""); }, COMPONENT_ACAPELA_CORE,
     R"("D:\AcapelaCore\acapelacoresetup.exe" /s /V"ALLUSERS=1 /qb")", ""},
    {"AFolderOfAMainProductThatIsNotInstalledIsNotBorrowed", &kAddVoicesDistribution,
     [](CSetupState& s) {
         // The folder is set without the installed flag, which is why the Installed helper is not
         // used here. The expected line has no INSTALLDIR, so the flag decides whether the folder
         // is borrowed.
         s.m_found.rows[COMPONENT_SCRIVO].strInstallDir = "C:\\Program Files\\Scrivo";
     },
     COMPONENT_ACAPELA_CORE, R"("D:\AcapelaCore\acapelacoresetup.exe" /s /V"ALLUSERS=1 /qb")", ""},
    {"ABorrowingRowIgnoresItsOwnFolder", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_ACAPELA_CORE, "C:\\Elsewhere"); },
     COMPONENT_ACAPELA_CORE, R"("D:\AcapelaCore\acapelacoresetup.exe" /s /V"ALLUSERS=1 /qb")", ""},
    {"AMultiLanguageRowWithoutAChosenLanguageIsRefused", &kNormalDistribution, [](CSetupState&) {},
     COMPONENT_SCRIVO, nullptr, "Can't get the chosen language (-1) of product 1\n"},
    {"ALanguageOutsideTheVariantsIsRefused", &kNormalDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = NUM_LANGUAGES; }, COMPONENT_VOCORA, nullptr,
     "Can't get the chosen language (5) of product 2\n"},
    {"TheLastLaunchableRowIsStarted", &kAddVoicesDistribution, [](CSetupState&) {}, 42,
     R"("D:\AcapelaKlaus\acapelaklaussetup.exe" /s /V"ALLUSERS=1 /qb")", ""},
    {"Row43IsRefused", &kAddVoicesDistribution, [](CSetupState&) {}, 43, nullptr,
     "CMainFrame::RunInstall> Undefined component: 43\n"},
    {"Row44IsRefusedOnceItsLanguageIsKnown", &kAddVoicesDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_FRENCH; }, 44, nullptr,
     "CMainFrame::RunInstall> Undefined component: 44\n"},
    {"Row64IsRefused", &kAddVoicesDistribution, [](CSetupState&) {}, 64, nullptr,
     "CMainFrame::RunInstall> Undefined component: 64\n"},
    {"ANegativeIndexIsRefused", &kAddVoicesDistribution, [](CSetupState&) {}, -1, nullptr,
     "CMainFrame::RunInstall> Undefined component: -1\n"},
    {"AnIndexBeyondTheCatalogIsRefused", &kAddVoicesDistribution, [](CSetupState&) {},
     NUM_COMPONENTS, nullptr, "CMainFrame::RunInstall> Undefined component: 65\n"},
    // Nobody at the screen: every setup is silent, the first installations of the two products
    // included, the Installer shows nothing and never restarts the machine.
    {"QuietTavloFirstInstallIsSilent", &kTavloDistribution, [](CSetupState&) {}, COMPONENT_TAVLO,
     R"("D:\Tavlo\tavlosetup.exe" /s /V"ALLUSERS=1 /qn REBOOT=ReallySuppress")", "",
     SetupUi::Quiet},
    {"QuietScrivoFirstInstallInTheMainSuiteIsSilent", &kNormalDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_FRENCH; }, COMPONENT_SCRIVO,
     R"("D:\Scrivo\scrivosetup.exe" /s /V"ALLUSERS=1 /qn REBOOT=ReallySuppress")", "",
     SetupUi::Quiet},
    {"QuietScrivoFirstInstallInTheKeyboardDistributionIsSilent", &kTavloDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_FRENCH; }, COMPONENT_SCRIVO,
     R"("D:\Scrivo\scrivosetup.exe" /s /V"ALLUSERS=1 /qn REBOOT=ReallySuppress")", "",
     SetupUi::Quiet},
    {"QuietTavloUpgradeKeepsItsFolder", &kTavloDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_TAVLO, "C:\\Program Files\\Tavlo"); },
     COMPONENT_TAVLO,
     R"("D:\Tavlo\tavlosetup.exe" /s /V"INSTALLDIR=\"C:\\Program Files\\Tavlo\" ALLUSERS=1 /qn REBOOT=ReallySuppress")",
     "", SetupUi::Quiet},
    {"QuietCoreBorrowsTheMainProductsFolder", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, "C:\\Apps\\"); }, COMPONENT_ACAPELA_CORE,
     R"("D:\AcapelaCore\acapelacoresetup.exe" /s /V"INSTALLDIR=\"C:\\Apps\\\" ALLUSERS=1 /qn REBOOT=ReallySuppress")",
     "", SetupUi::Quiet},
    {"QuietRow43IsRefusedAsEver", &kAddVoicesDistribution, [](CSetupState&) {}, 43, nullptr,
     "CMainFrame::RunInstall> Undefined component: 43\n", SetupUi::Quiet},
    {"QuietMultiLanguageRowWithoutALanguageIsRefusedAsEver", &kNormalDistribution,
     [](CSetupState&) {}, COMPONENT_SCRIVO, nullptr,
     "Can't get the chosen language (-1) of product 1\n", SetupUi::Quiet},
    // Nobody answers, but the setups' progress is shown.
    {"PassiveScrivoFirstInstallIsSilentWithItsProgress", &kNormalDistribution,
     [](CSetupState& s) { s.m_decided.m_nLanguage = LANGUAGE_GERMAN; }, COMPONENT_SCRIVO,
     R"("D:\ScrivoDE\scrivosetup.exe" /s /V"ALLUSERS=1 /qb REBOOT=ReallySuppress")", "",
     SetupUi::Passive},
    {"PassiveVoiceBorrowsTheMainProductsFolder", &kAddVoicesDistribution,
     [](CSetupState& s) { Installed(s, COMPONENT_SCRIVO, "C:\\My Apps\\Scrivo 4"); }, 39,
     R"("D:\AcapelaAntoine\acapelaantoinesetup.exe" /s /V"INSTALLDIR=\"C:\\My Apps\\Scrivo 4\" ALLUSERS=1 /qb REBOOT=ReallySuppress")",
     "", SetupUi::Passive},
};

// The generator makes the case name the end of the test name. GoogleTest accepts just letters,
// digits and underscores there and wants each name once, so a new row needs a unique name without
// spaces.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineCases, testing::ValuesIn(kCommandLineCases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) {
                             return std::string(info.param.name);
                         });

// The table above does not look at the output text of a refused row, so this test does: row 43 is
// refused, and the caller's text must survive.
TEST(CommandLineBuild, ARefusedRowLeavesTheLineAlone) {
    CSetupState state(kAddVoicesDistribution);
    CString commandLine = "untouched";
    BuildSetupCommandLine(state, 43, kLauncherFolder, SetupUi::Quiet, commandLine);
    EXPECT_EQ(commandLine, "untouched");
}

// The program path is the one the command line starts, for every row and for no row more, in
// runs of two languages (rows 1 and 2 take their language variant's path).
TEST(SetupProgramPath, IsTheProgramTheCommandLineStarts) {
    // French and German are enough to tell the variants apart, because they lead to different
    // Scrivo folders.
    for (const int language : {LANGUAGE_FRENCH, LANGUAGE_GERMAN}) {
        CSetupState state(kNormalDistribution);
        state.m_decided.m_nLanguage = language;
        // Runs from one below the catalog to one past it. With 65 rows that is -1 to 65, so both
        // refused ends are part of the comparison.
        for (int index = -1; index <= NUM_COMPONENTS; ++index) {
            // Adds the index to the message of a failure inside the loop, which would otherwise
            // not say which row it was.
            SCOPED_TRACE(index);
            CString commandLine;
            const bool built = BuildSetupCommandLine(state, index, kLauncherFolder,
                                                     SetupUi::Interactive, commandLine);
            // The build above writes a trace line when it refuses a row. It is cleared here
            // because the path function is expected to refuse the same rows without a word.
            ClearTrace();
            CString path = "untouched";
            // The build's own answer is the expected value, so no second list of startable rows
            // has to be kept in step with the catalog.
            EXPECT_EQ(SetupProgramPath(state.m_decided.m_nLanguage, index, kLauncherFolder, path),
                      built);
            EXPECT_TRUE(TracedTexts().empty());
            // A refused row has no program to compare, but its output must still hold the starting
            // text.
            if (!built) {
                EXPECT_EQ(std::string(path.c_str()), "untouched");
                continue;
            }
            // The closing quote belongs to the comparison: without it a path that is merely the
            // beginning of the real one would pass. Whatever follows, such as /s and /V, is cut
            // off by the length and plays no part.
            const std::string quoted = std::string("\"") + path.c_str() + "\"";
            EXPECT_EQ(std::string(commandLine.c_str()).substr(0, quoted.size()), quoted);
        }
        // The loop compares two functions with each other, so a mistake they share would go
        // unseen. These literal paths pin one row down for each language.
        CString path;
        // An assertion rather than an expectation: on failure the test ends here instead of
        // comparing a path that was not delivered.
        ASSERT_TRUE(
            SetupProgramPath(state.m_decided.m_nLanguage, COMPONENT_SCRIVO, kLauncherFolder, path));
        EXPECT_EQ(std::string(path.c_str()), language == LANGUAGE_GERMAN
                                                 ? "D:\\ScrivoDE\\scrivosetup.exe"
                                                 : "D:\\Scrivo\\scrivosetup.exe");
    }
}

// The four forms, from the pieces, and the two silent forms of an unattended run.
struct FormCase {
    bool silent;
    // Already in its final form, with the escaped quotes and doubled backslashes, because the
    // composition inserts it as it stands. Empty means that there is no INSTALLDIR.
    const char* quotedTarget;
    const char* commandLine;
    SetupUi ui = SetupUi::Interactive;
    // Placed after the folder and before ALLUSERS, and also used by a setup that is not silent,
    // which then gets a /V argument for it.
    const char* properties = "";
    // A plain path, unlike the target: C:\T\R.log goes in and \"C:\\T\\R.log\" comes out. Null and
    // the empty text both leave the log option away.
    const char* installLog = nullptr;
};

class CommandLineForms : public testing::TestWithParam<FormCase> {};

TEST_P(CommandLineForms, AppendOnlyThePiecesTheirConditionsCallFor) {
    const FormCase& c = GetParam();
    EXPECT_EQ(std::string(ComposeCommandLine("L:\\", "S\\s.exe", c.silent, c.quotedTarget, c.ui,
                                             c.properties, c.installLog)),
              c.commandLine);
}

// Inside /V the order is fixed: INSTALLDIR, the extra properties, ALLUSERS=1, the /q option,
// REBOOT=ReallySuppress and the log option. ALLUSERS and /q come with a silent setup, /qn for
// quiet and /qb otherwise, and REBOOT is added for quiet and passive. With no piece to hold, /V is
// left away as a whole, as the first case shows.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineForms,
    testing::Values(
        FormCase{false, "", R"("L:\S\s.exe")"},
        FormCase{true, "", R"("L:\S\s.exe" /s /V"ALLUSERS=1 /qb")"},
        FormCase{true, R"(\"C:\\D2\")",
                 R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" ALLUSERS=1 /qb")"},
        FormCase{false, R"(\"C:\\D2\")", R"("L:\S\s.exe" /V"INSTALLDIR=\"C:\\D2\"")"},
        FormCase{true, "", R"("L:\S\s.exe" /s /V"ALLUSERS=1 /qn REBOOT=ReallySuppress")",
                 SetupUi::Quiet},
        FormCase{
            true, R"(\"C:\\D2\")",
            R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" ALLUSERS=1 /qn REBOOT=ReallySuppress")",
            SetupUi::Quiet},
        FormCase{true, "", R"("L:\S\s.exe" /s /V"ALLUSERS=1 /qb REBOOT=ReallySuppress")",
                 SetupUi::Passive},
        FormCase{
            true, R"(\"C:\\D2\")",
            R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" ALLUSERS=1 /qb REBOOT=ReallySuppress")",
            SetupUi::Passive},
        // A repair's reinstall in place: its properties inside the /V argument, after the folder.
        FormCase{true, R"(\"C:\\D2\")",
                 R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" REINSTALL=ALL REINSTALLMODE=omus )"
                 R"(ALLUSERS=1 /qn REBOOT=ReallySuppress")",
                 SetupUi::Quiet, REINSTALL_PROPERTIES},
        FormCase{true, "", R"("L:\S\s.exe" /s /V"REINSTALL=ALL REINSTALLMODE=omus ALLUSERS=1 /qb")",
                 SetupUi::Interactive, REINSTALL_PROPERTIES},
        FormCase{false, "", R"("L:\S\s.exe" /V"REINSTALL=ALL REINSTALLMODE=omus")",
                 SetupUi::Interactive, REINSTALL_PROPERTIES},
        // The Installer's own log: its option last inside /V, the file quoted as the folder is;
        // a setup without a /V argument gets one for it.
        FormCase{true, R"(\"C:\\D2\")",
                 R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" ALLUSERS=1 /qn REBOOT=ReallySuppress )"
                 R"(/l*v \"C:\\T\\Run_row3_install.log\"")",
                 SetupUi::Quiet, "", R"(C:\T\Run_row3_install.log)"},
        FormCase{
            true, "",
            R"("L:\S\s.exe" /s /V"ALLUSERS=1 /qb REBOOT=ReallySuppress /l*v \"C:\\T\\R.log\"")",
            SetupUi::Passive, "", R"(C:\T\R.log)"},
        FormCase{false, R"(\"C:\\D2\")",
                 R"("L:\S\s.exe" /V"INSTALLDIR=\"C:\\D2\" /l*v \"C:\\T\\R.log\"")",
                 SetupUi::Interactive, "", R"(C:\T\R.log)"},
        FormCase{false, "", R"("L:\S\s.exe" /V"/l*v \"C:\\My Logs\\R.log\"")", SetupUi::Interactive,
                 "", R"(C:\My Logs\R.log)"},
        // A repair's properties and the Installer's log together: the log's option still last.
        FormCase{true, R"(\"C:\\D2\")",
                 R"("L:\S\s.exe" /s /V"INSTALLDIR=\"C:\\D2\" REINSTALL=ALL REINSTALLMODE=omus )"
                 R"(ALLUSERS=1 /qn REBOOT=ReallySuppress /l*v \"C:\\T\\R.log\"")",
                 SetupUi::Quiet, REINSTALL_PROPERTIES, R"(C:\T\R.log)"},
        FormCase{true, "", R"("L:\S\s.exe" /s /V"ALLUSERS=1 /qb")", SetupUi::Interactive, "", ""}));

// The row number is added to the run's stem, so two rows of one run write to different files.
TEST(InstallLogPath, IsTheRunsStemWithTheRow) {
    EXPECT_STREQ(InstallLogPath("C:\\T\\ScrivoSetup_20261218_093012_4242", 3).c_str(),
                 "C:\\T\\ScrivoSetup_20261218_093012_4242_row3_install.log");
    // Without a stem there is no log path. The empty result fits the composition, which adds no
    // log option for an empty path.
    EXPECT_STREQ(InstallLogPath("", 3).c_str(), "");
    EXPECT_STREQ(InstallLogPath(nullptr, 3).c_str(), "");
}

} // namespace
