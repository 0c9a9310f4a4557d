// The command line as setup.exe reads it: the plain clean-up command lines exactly as before,
// and the unattended switches with their values, names and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/Switches.h"

namespace {

// What a command line turns into, in a few words: the flags, the log file, the choices and the
// wait, or the error.
struct SwitchCase {
    const char* arguments;
    std::string expected;
};

std::string Describe(const SetupSwitches& s) {
    std::string out;
    if (s.bCleanAll)
        out += "cleanall ";
    if (s.bClean3)
        out += "clean3 ";
    if (s.bQuiet)
        out += "quiet ";
    if (s.bPassive)
        out += "passive ";
    if (s.bHelp)
        out += "help ";
    if (s.bPlan)
        out += "plan ";
    if (s.bCheck)
        out += "check ";
    if (s.bRepair)
        out += "repair ";
    if (s.bUninstall) {
        out += "uninstall";
        if (s.uninstall.bGiven) {
            out += "[";
            for (int row = 0; row < NUM_COMPONENTS; ++row) {
                if (s.uninstall.bRow[row])
                    out += std::to_string(row) + ",";
            }
            out += "]";
        }
        out += " ";
    }
    if (!s.strLogFile.IsEmpty())
        out += std::string("log[") + s.strLogFile.c_str() + "] ";
    if (s.choices.bProductsGiven) {
        out += "products[";
        out += s.choices.bInstallScrivo ? "S" : "";
        out += s.choices.bInstallVocora ? "V" : "";
        out += "] ";
    }
    if (s.choices.bVoicesGiven) {
        out += "voices[";
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (s.choices.bVoice[row])
                out += std::to_string(row) + ",";
        }
        out += "] ";
    }
    if (s.nScrivoWaitSeconds != DEFAULT_SCRIVO_WAIT_SECONDS)
        out += "wait " + std::to_string(s.nScrivoWaitSeconds) + " ";
    if (s.nTimeoutMinutes != DEFAULT_TIMEOUT_MINUTES)
        out += "timeout " + std::to_string(s.nTimeoutMinutes) + " ";
    if (!s.strTargetFolder.IsEmpty())
        out += std::string("target[") + s.strTargetFolder.c_str() + "] ";
    if (!out.empty())
        out.pop_back();
    if (s.strError.IsEmpty())
        return out;
    return std::string("error: ") + s.strError.c_str() + (out.empty() ? "" : "; " + out);
}

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << '"' << c.arguments << '"';
}

class Switches : public testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, ReadAsTheLauncherUnderstandsThem) {
    EXPECT_EQ(Describe(ParseSetupSwitches(GetParam().arguments)), GetParam().expected);
}

// Command lines without any unattended switch: the whole text is a clean-up switch or nothing.
INSTANTIATE_TEST_SUITE_P(
    PlainCommandLines, Switches,
    testing::Values(SwitchCase{"", ""}, SwitchCase{"/cleanall", "cleanall"},
                    SwitchCase{"/CleanAll", "cleanall"}, SwitchCase{"/CLEAN3", "clean3"},
                    SwitchCase{"/cleanall ", ""}, SwitchCase{" /cleanall", ""},
                    SwitchCase{"/cleanall /clean3", ""}, SwitchCase{"/clean33", ""},
                    SwitchCase{"-cleanall", ""}, SwitchCase{"anything at all", ""},
                    SwitchCase{"\"/cleanall\"", ""}, SwitchCase{"/quietly", ""}));

INSTANTIATE_TEST_SUITE_P(
    UnattendedCommandLines, Switches,
    testing::Values(
        SwitchCase{"/quiet", "quiet"}, SwitchCase{"/QUIET", "quiet"},
        SwitchCase{"  /quiet\t", "quiet"},
        // With an unattended switch the clean-up switches are arguments like the others.
        SwitchCase{"/quiet /cleanall", "cleanall quiet"},
        SwitchCase{"/Clean3 /Quiet", "clean3 quiet"},
        SwitchCase{"/log C:\\Windows\\Temp\\scrivo.log", "log[C:\\Windows\\Temp\\scrivo.log]"},
        SwitchCase{"/log \"C:\\Program Files\\x y.log\" /quiet",
                   "quiet log[C:\\Program Files\\x y.log]"},
        // A quote after a backslash belongs to the text only when the backslashes are odd.
        SwitchCase{"/log \"C:\\logs\\\\\" /quiet", "quiet log[C:\\logs\\]"},
        SwitchCase{"/log a\\\"b", "log[a\"b]"}, SwitchCase{"/log a\"\"b", "log[ab]"},
        SwitchCase{"/products scrivo", "products[S]"},
        SwitchCase{"/products Scrivo,VOCORA", "products[SV]"},
        SwitchCase{"/products vocora,scrivo", "products[SV]"},
        SwitchCase{"/products vocora", "products[V]"}, SwitchCase{"/products none", "products[]"},
        SwitchCase{"/voices antoine", "voices[39,]"},
        SwitchCase{"/voices Claire,antoine,na-english", "voices[5,35,39,]"},
        SwitchCase{"/voices none", "voices[]"}, SwitchCase{"/waitforscrivo 0", "wait 0"},
        SwitchCase{"/waitforscrivo 3600", "wait 3600"},
        SwitchCase{"/quiet /products scrivo /voices antoine /waitforscrivo 30 /log x.log",
                   "quiet log[x.log] products[S] voices[39,] wait 30"}));

// The switches as administrators type them: the peers' names of /quiet, a dash for the slash,
// /passive, /norestart and the list of switches.
INSTANTIATE_TEST_SUITE_P(
    AsAdministratorsTypeThem, Switches,
    testing::Values(
        SwitchCase{"/q", "quiet"}, SwitchCase{"/QN", "quiet"}, SwitchCase{"/s", "quiet"},
        SwitchCase{"/S", "quiet"}, SwitchCase{"/silent", "quiet"},
        SwitchCase{"/VerySilent", "quiet"}, SwitchCase{"-quiet", "quiet"},
        SwitchCase{"-qn", "quiet"}, SwitchCase{"-quiet -cleanall", "cleanall quiet"},
        SwitchCase{"-log \"C:\\Program Files\\x.log\" -products scrivo",
                   "log[C:\\Program Files\\x.log] products[S]"},
        SwitchCase{"/passive", "passive"},
        SwitchCase{"-Passive /products scrivo /voices none", "passive products[S] voices[]"},
        SwitchCase{"/passive /clean3", "clean3 passive"}, SwitchCase{"/norestart", ""},
        SwitchCase{"/quiet /norestart", "quiet"}, SwitchCase{"/norestart /cleanall", "cleanall"},
        SwitchCase{"/?", "help"}, SwitchCase{"/help", "help"}, SwitchCase{"-?", "help"},
        SwitchCase{"/quiet /?", "quiet help"},
        // Names that are no switch of the launcher's stay plain text.
        SwitchCase{"/qb", ""}, SwitchCase{"--quiet", ""}, SwitchCase{"/s3", ""}));

// A command line that names an unattended switch is understood whole or refused; the refusal
// keeps /quiet and /log wherever they stand, so that it is reported as asked.
INSTANTIATE_TEST_SUITE_P(
    Refused, Switches,
    testing::Values(
        SwitchCase{"/quiet /bogus", "error: unknown switch \"/bogus\"; quiet"},
        SwitchCase{"/bogus /quiet /log x.log",
                   "error: unknown switch \"/bogus\"; quiet log[x.log]"},
        SwitchCase{"/quiet extra", "error: unknown switch \"extra\"; quiet"},
        SwitchCase{"/quiet /log", "error: /log needs a value; quiet"},
        SwitchCase{"/quiet /log \"\"", "error: /log needs a value; quiet"},
        SwitchCase{"/voices", "error: /voices needs a value"},
        // A switch is no value: it is read as the switch it is, wherever it stands.
        SwitchCase{"/log /quiet", "error: /log needs a value; quiet"},
        SwitchCase{"/quiet /log -passive", "error: /log needs a value; quiet passive"},
        SwitchCase{"/log /plan /quiet", "error: /log needs a value; quiet plan"},
        SwitchCase{"/products /quiet /log x.log",
                   "error: /products needs a value; quiet log[x.log]"},
        SwitchCase{"/voices -? /log x.log", "error: /voices needs a value; help log[x.log]"},
        SwitchCase{"/waitforscrivo /log x.log", "error: /waitforscrivo needs a value; log[x.log]"},
        SwitchCase{"/log \"/quiet\"", "error: /log needs a value; quiet"},
        SwitchCase{"/products word",
                   "error: unknown product \"word\" (the products are scrivo, vocora and none)"},
        SwitchCase{"/products scrivo,none", "error: /products \"scrivo,none\": none goes alone"},
        SwitchCase{"/products vocora,none", "error: /products \"vocora,none\": none goes alone"},
        SwitchCase{"/products scrivo,", "error: unknown product \"\" (the products are scrivo, "
                                        "vocora and none)"},
        SwitchCase{"/quiet /voices antoine,nobody", "error: unknown voice \"nobody\"; quiet"},
        SwitchCase{"/voices antoine,none", "error: unknown voice \"none\""},
        SwitchCase{"/waitforscrivo 3601",
                   "error: /waitforscrivo takes seconds from 0 to 3600, not \"3601\""},
        SwitchCase{"/waitforscrivo -5",
                   "error: /waitforscrivo takes seconds from 0 to 3600, not \"-5\""},
        SwitchCase{"/waitforscrivo 10s",
                   "error: /waitforscrivo takes seconds from 0 to 3600, not \"10s\""},
        SwitchCase{"/quiet /QUIET", "error: /QUIET is given twice; quiet"},
        SwitchCase{"/voices antoine /voices claire", "error: /voices is given twice"},
        SwitchCase{"/quiet /cleanall /clean3",
                   "error: /cleanall and /clean3 exclude each other; quiet"},
        // Another name of a switch, or the other way of writing it, is the same switch again.
        SwitchCase{"/q /quiet", "error: /quiet is given twice; quiet"},
        SwitchCase{"/silent -s", "error: -s is given twice; quiet"},
        SwitchCase{"/log a.log -log b.log", "error: -log is given twice; log[b.log]"},
        SwitchCase{"/norestart /NoRestart", "error: /NoRestart is given twice"},
        SwitchCase{"/? /help", "error: /help is given twice; help"},
        SwitchCase{"/quiet /passive",
                   "error: /quiet and /passive exclude each other; quiet passive"},
        SwitchCase{"/passive /s", "error: /quiet and /passive exclude each other; quiet passive"},
        // A removal names no choices.
        SwitchCase{"/cleanall /products scrivo",
                   "error: a removal (/cleanall, /clean3) takes no /products or /voices"},
        SwitchCase{"/quiet /clean3 /voices none",
                   "error: a removal (/cleanall, /clean3) takes no /products or /voices; quiet"},
        // A name given twice in a list.
        SwitchCase{"/products scrivo,scrivo", "error: /products names \"scrivo\" twice"},
        SwitchCase{"/products Vocora,scrivo,VOCORA", "error: /products names \"Vocora\" twice"},
        SwitchCase{"/quiet /voices antoine,claire,Antoine",
                   "error: /voices names \"Antoine\" twice; quiet"},
        // The list of switches is shown whatever else the command line holds.
        SwitchCase{"/? /bogus", "error: unknown switch \"/bogus\"; help"},
        SwitchCase{"/quiet /voices nobody -?", "error: unknown voice \"nobody\"; quiet help"}));

// How a run's setups show their Installer follows from whether anyone is at the screen.
TEST(SwitchesSetupUi, FollowsFromWhoIsAtTheScreen) {
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("")), SetupUi::Interactive);
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("/cleanall")), SetupUi::Interactive);
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("/products scrivo")), SetupUi::Interactive);
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("/silent")), SetupUi::Quiet);
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("-passive")), SetupUi::Passive);
    // A refused command line is still refused with nobody at the screen.
    EXPECT_EQ(SetupUiOf(ParseSetupSwitches("/passive /bogus")), SetupUi::Passive);
}

// /plan asks for the run's plan alone; it goes with every other switch, and a refusal keeps it.
INSTANTIATE_TEST_SUITE_P(
    PlanCommandLines, Switches,
    testing::Values(SwitchCase{"/plan", "plan"}, SwitchCase{"/PLAN", "plan"},
                    SwitchCase{"/plan /cleanall", "cleanall plan"},
                    SwitchCase{"/plan /quiet /products scrivo,vocora /voices none /log p.log",
                               "quiet plan log[p.log] products[SV] voices[]"},
                    SwitchCase{"/planned", ""},
                    SwitchCase{"/plan /plan", "error: /plan is given twice; plan"},
                    SwitchCase{"/voices nobody /plan /quiet",
                               "error: unknown voice \"nobody\"; quiet plan"},
                    SwitchCase{"/plan extra", "error: unknown switch \"extra\"; plan"}));

// The time limit, the target folder (also as the Installer's property) and the check; a switch
// that takes a value refuses another switch, or nothing, in its place.
INSTANTIATE_TEST_SUITE_P(
    LifeCycleCommandLines, Switches,
    testing::Values(
        SwitchCase{"/timeout 1", "timeout 1"},
        SwitchCase{"/quiet /timeout 1440", "quiet timeout 1440"},
        SwitchCase{"/timeout 0", "error: /timeout takes minutes from 1 to 1440, not \"0\""},
        SwitchCase{"/timeout 1441", "error: /timeout takes minutes from 1 to 1440, not \"1441\""},
        SwitchCase{"/timeout 4294967357",
                   "error: /timeout takes minutes from 1 to 1440, not \"4294967357\""},
        SwitchCase{"/timeout 5m", "error: /timeout takes minutes from 1 to 1440, not \"5m\""},
        SwitchCase{"/timeout", "error: /timeout needs a value"},
        SwitchCase{"/timeout /quiet", "error: /timeout needs a value; quiet"},
        SwitchCase{"/targetdir D:\\Apps\\Scrivo", "target[D:\\Apps\\Scrivo]"},
        SwitchCase{"/TargetDir \"D:\\Program Files\\Scrivo\\\\\" /quiet",
                   "quiet target[D:\\Program Files\\Scrivo]"},
        SwitchCase{"/targetdir D:\\", "target[D:\\]"},
        SwitchCase{"/targetdir A:\\Apps", "target[A:\\Apps]"},
        SwitchCase{"/targetdir z:\\Apps", "target[z:\\Apps]"},
        SwitchCase{"/targetdir 1:\\Apps",
                   "error: the target folder \"1:\\Apps\" is not a full path "
                   "(a drive and its folders, or a share)"},
        SwitchCase{"/targetdir \\\\.\\PhysicalDrive0",
                   "error: the target folder \"\\\\.\\PhysicalDrive0\" is not a full path (a "
                   "drive and its folders, or a share)"},
        SwitchCase{"/targetdir \\\\server\\apps\\Scrivo", "target[\\\\server\\apps\\Scrivo]"},
        SwitchCase{"INSTALLDIR=D:\\Apps /quiet", "quiet target[D:\\Apps]"},
        SwitchCase{"/quiet installdir=\"D:\\Program Files\\Scrivo\"",
                   "quiet target[D:\\Program Files\\Scrivo]"},
        SwitchCase{"/targetdir D:\\A INSTALLDIR=D:\\B", "error: INSTALLDIR=D:\\B is given twice"},
        SwitchCase{"INSTALLDIR= /quiet", "error: INSTALLDIR= needs a value; quiet"},
        SwitchCase{"/targetdir", "error: /targetdir needs a value"},
        SwitchCase{"/targetdir -quiet", "error: /targetdir needs a value; quiet"},
        SwitchCase{"/targetdir Scrivo", "error: the target folder \"Scrivo\" is not a full path "
                                        "(a drive and its folders, or a share)"},
        SwitchCase{"/targetdir \\Apps", "error: the target folder \"\\Apps\" is not a full path "
                                        "(a drive and its folders, or a share)"},
        SwitchCase{"/targetdir D:Apps", "error: the target folder \"D:Apps\" is not a full path "
                                        "(a drive and its folders, or a share)"},
        SwitchCase{"/targetdir \\\\?\\D:\\Apps", "error: the target folder \"\\\\?\\D:\\Apps\" "
                                                 "is not a full path (a drive and its folders, "
                                                 "or a share)"},
        SwitchCase{"/targetdir \\\\server", "error: the target folder \"\\\\server\" is not a full "
                                            "path (a drive and its folders, or a share)"},
        SwitchCase{"/targetdir a\\Apps\\Scrivo", "error: the target folder \"a\\Apps\\Scrivo\" is "
                                                 "not a full path (a drive and its folders, or a "
                                                 "share)"},
        SwitchCase{"/targetdir D:\\A|B", "error: the target folder \"D:\\A|B\" holds a character "
                                         "that no folder name may hold"},
        SwitchCase{"/targetdir D:\\A:B", "error: the target folder \"D:\\A:B\" holds a character "
                                         "that no folder name may hold"},
        SwitchCase{"/targetdir D:\\A/B", "error: the target folder \"D:\\A/B\" holds a character "
                                         "that no folder name may hold"},
        SwitchCase{"/targetdir D:\\Apps\\..\\Windows",
                   "error: the target folder \"D:\\Apps\\..\\Windows\" has a name that ends in a "
                   "dot or a blank"},
        SwitchCase{"/targetdir D:\\Apps\\\\Scrivo",
                   "error: the target folder \"D:\\Apps\\\\Scrivo\" has an empty name between two "
                   "backslashes"},
        SwitchCase{"/check", "check"},
        SwitchCase{"/check /quiet /voices none", "quiet check voices[]"},
        SwitchCase{"/check /plan", "error: /plan and /check exclude each other; plan check"},
        SwitchCase{"/check /bogus", "error: unknown switch \"/bogus\"; check"},
        // None of them goes with a clean-up.
        SwitchCase{"/cleanall /targetdir D:\\Apps",
                   "error: a removal (/cleanall, /clean3) takes no target folder"},
        SwitchCase{"/clean3 /check",
                   "error: a removal (/cleanall, /clean3) cannot be /check'ed; check"},
        // The one rule of a value: another switch in its place is no value.
        SwitchCase{"/log /quiet", "error: /log needs a value; quiet"},
        SwitchCase{"/products /voices none", "error: /products needs a value"}));

// /uninstall alone, or with the products and voices named as /products and /voices name them.
INSTANTIATE_TEST_SUITE_P(
    UninstallCommandLines, Switches,
    testing::Values(
        SwitchCase{"/uninstall", "uninstall"}, SwitchCase{"/uninstall /quiet", "quiet uninstall"},
        SwitchCase{"/quiet /uninstall Vocora", "quiet uninstall[2,]"},
        SwitchCase{"/uninstall scrivo,antoine /plan", "plan uninstall[1,39,]"},
        SwitchCase{"/uninstall word", "error: /uninstall: unknown product or voice \"word\""},
        SwitchCase{"/uninstall none", "error: /uninstall: unknown product or voice \"none\""},
        SwitchCase{"/uninstall antoine,Antoine", "error: /uninstall names \"Antoine\" twice"},
        SwitchCase{"/uninstall /cleanall",
                   "error: /uninstall goes with neither /cleanall nor /clean3"},
        SwitchCase{"/uninstall antoine /voices antoine",
                   "error: /uninstall takes no /products, /voices or target folder"},
        SwitchCase{"/uninstall /targetdir C:\\Apps",
                   "error: /uninstall takes no /products, /voices or target folder"},
        // /repair takes nothing of an installation's choices, and no removal.
        SwitchCase{"/repair", "repair"}, SwitchCase{"/quiet /repair /plan", "quiet plan repair"},
        SwitchCase{"/repair /uninstall", "error: /repair goes with none of /cleanall, /clean3 "
                                         "and /uninstall"},
        SwitchCase{"/repair /cleanall", "error: /repair goes with none of /cleanall, /clean3 "
                                        "and /uninstall"},
        SwitchCase{"/repair /voices antoine",
                   "error: /repair takes no /products, /voices or target folder"}));

// A target folder longer than a folder's path may be, for its files' names.
TEST(SwitchesTargetFolder, IsRefusedWhenTooLong) {
    const std::string longest = "D:\\" + std::string(MAX_TARGET_FOLDER_LENGTH - 3, 'a');
    EXPECT_EQ(Describe(ParseSetupSwitches(("/targetdir " + longest).c_str())),
              "target[" + longest + "]");
    EXPECT_EQ(Describe(ParseSetupSwitches(("/targetdir " + longest + "a").c_str())),
              "error: the target folder \"" + longest + "a\" is too long");
}

// Every component setup of a run gets the target folder with its Installer's UI.
TEST(SwitchesSetupOptions, CarryTheTargetFolder) {
    const SetupOptions setup = SetupOptionsOf(ParseSetupSwitches("/passive /targetdir D:\\Apps"));
    EXPECT_EQ(setup.ui, SetupUi::Passive);
    EXPECT_STREQ(setup.strTargetFolder, "D:\\Apps");
}

} // namespace
