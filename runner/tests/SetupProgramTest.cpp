// Whether a row's setup program is on the medium at this moment: the file the row's command line
// would start, in the run's language for the multi-language rows, looked for on a medium in a
// folder of the test.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner/RunInstall.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/ThisMachine.h"

namespace {

struct SetupProgramCase {
    const char* name;
    int language;
    int index;
    std::vector<const char*> files;   // on the medium, relative to its root
    std::vector<const char*> folders; // on the medium, relative to its root
    bool exists;
    const char* missing; // the file the trace line names, relative to the root; null for none
};

void PrintTo(const SetupProgramCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupProgramOnTheMedium : public testing::TestWithParam<SetupProgramCase> {};

TEST_P(SetupProgramOnTheMedium, IsThereOnlyAsAFile) {
    const SetupProgramCase& c = GetParam();
    harness::TempFolder medium;
    for (const char* folder : c.folders)
        ASSERT_TRUE(CreateDirectoryA(medium.File(folder).c_str(), nullptr)) << folder;
    for (const char* file : c.files) {
        const std::string path = medium.File(file);
        CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
        ASSERT_TRUE(std::ofstream(path, std::ios::binary) << "MZ") << file;
    }
    CSetupState state(kNormalDistribution);
    state.m_decided.m_nLanguage = c.language;
    ClearTrace();

    EXPECT_EQ(SetupProgramExists(ThisMachine().files, state.m_decided.m_nLanguage, c.index,
                                 medium.Path().c_str()),
              c.exists);

    std::vector<std::string> trace;
    if (c.missing)
        trace.push_back("SetupProgramExists> setup program of package " + std::to_string(c.index) +
                        " not on the medium: " + medium.File(c.missing) + "\n");
    EXPECT_EQ(TracedTexts(), trace);
}

const char kCore[] = "AcapelaCore\\acapelacoresetup.exe";

INSTANTIATE_TEST_SUITE_P(
    Media, SetupProgramOnTheMedium,
    testing::Values(
        SetupProgramCase{"TheCoresSetupIsThere",
                         LANGUAGE_FRENCH,
                         COMPONENT_ACAPELA_CORE,
                         {kCore},
                         {},
                         true,
                         nullptr},
        SetupProgramCase{"TheCoresSetupIsGone",
                         LANGUAGE_FRENCH,
                         COMPONENT_ACAPELA_CORE,
                         {"AcapelaCore\\readme.txt"},
                         {},
                         false,
                         kCore},
        SetupProgramCase{"AFolderUnderTheSetupsNameStartsNothing",
                         LANGUAGE_FRENCH,
                         COMPONENT_ACAPELA_CORE,
                         {},
                         {"AcapelaCore", kCore},
                         false,
                         kCore},
        SetupProgramCase{"TheRunsLanguageVariantIsThere",
                         LANGUAGE_GERMAN,
                         COMPONENT_SCRIVO,
                         {"ScrivoDE\\scrivosetup.exe"},
                         {},
                         true,
                         nullptr},
        // The French and Spanish variants do not stand in for the German one.
        SetupProgramCase{"TheRunsLanguageVariantIsGone",
                         LANGUAGE_GERMAN,
                         COMPONENT_SCRIVO,
                         {"Scrivo\\scrivosetup.exe", "ScrivoES\\scrivosetup.exe"},
                         {},
                         false,
                         "ScrivoDE\\scrivosetup.exe"},
        SetupProgramCase{"TheSpeechAddOnsVariantIsGone",
                         LANGUAGE_SPANISH,
                         COMPONENT_VOCORA,
                         {"VocoraDE\\vocorasetup.exe"},
                         {},
                         false,
                         "VocoraES\\vocorasetup.exe"},
        // Row 44 repeats the main product's row but is never started: its file does not count.
        SetupProgramCase{"ARowThatIsNeverStarted",
                         LANGUAGE_FRENCH,
                         44,
                         {"Scrivo\\scrivosetup.exe"},
                         {},
                         false,
                         nullptr},
        SetupProgramCase{"AMultiLanguageRowWithoutALanguage",
                         LANGUAGE_NONE,
                         COMPONENT_SCRIVO,
                         {"Scrivo\\scrivosetup.exe"},
                         {},
                         false,
                         nullptr}),
    [](const testing::TestParamInfo<SetupProgramCase>& info) {
        return std::string(info.param.name);
    });

// At this moment: the same row answers again once its file has gone.
TEST(SetupProgramOnTheMedium, IsLookedForAtEachCall) {
    harness::TempFolder medium;
    CreateDirectoryA(medium.File("AcapelaCore").c_str(), nullptr);
    const std::string setup = medium.File(kCore);
    ASSERT_TRUE(std::ofstream(setup, std::ios::binary) << "MZ");
    const CSetupState state(kAddVoicesDistribution);
    EXPECT_TRUE(SetupProgramExists(ThisMachine().files, state.m_decided.m_nLanguage,
                                   COMPONENT_ACAPELA_CORE, medium.Path().c_str()));
    ASSERT_TRUE(DeleteFileA(setup.c_str()));
    EXPECT_FALSE(SetupProgramExists(ThisMachine().files, state.m_decided.m_nLanguage,
                                    COMPONENT_ACAPELA_CORE, medium.Path().c_str()));
}

} // namespace
