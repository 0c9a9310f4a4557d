// The survey against Wine's real Installer with packages built from the catalog's own codes,
// the language marker files, and a machine without an Installer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Distribution.h"
#include "detection/Survey.h"
#include "detection/tests/InstallerProbe.h"
#include "catalog/CatalogTable.h"
#include "state/RunInputs.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Packages.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/ThisMachine.h"

namespace {

using Lines = std::vector<std::string>;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct MarkerCase {
    const char* label;
    std::string contents;
    int language;
    const char* unknownText; // the text of the "Unknown language" trace, null for none
};

class MarkerFileTest : public testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerFileTest, NamesTheLanguage) {
    const MarkerCase& c = GetParam();
    harness::TempFolder folder;
    const std::string path = folder.File("SCLang.txt");
    WriteBytes(path, c.contents);
    ClearTrace();
    EXPECT_EQ(c.language, GetLanguageIDFromDroppedFile(ThisMachine().files, path.c_str()));
    Lines expected;
    if (c.unknownText)
        expected.push_back(std::string("GetLanguageIDFromDroppedFile> Unknown language: ") +
                           c.unknownText + "\n");
    EXPECT_EQ(expected, TracedTexts());
}

const std::string kThreeHundredBytes(300, 'a');
const std::string kFirst199Bytes(199, 'a');

INSTANTIATE_TEST_SUITE_P(
    Contents, MarkerFileTest,
    testing::Values(MarkerCase{"English", "english", 0, nullptr},
                    MarkerCase{"French", "French", 1, nullptr},
                    MarkerCase{"German", "GERMAN", 2, nullptr},
                    MarkerCase{"Spanish", "Spanish", 3, nullptr},
                    MarkerCase{"Norwegian", "Norwegian", 4, nullptr},
                    // Nothing is trimmed.
                    MarkerCase{"LineEnd", "french\r\n", -1, "french\r\n"},
                    MarkerCase{"LeadingBlank", " french", -1, " french"},
                    // The text ends at the first NUL byte.
                    MarkerCase{"Nul", std::string("spanish\0more", 12), 3, nullptr},
                    // Only the first 199 bytes are read.
                    MarkerCase{"Long", kThreeHundredBytes, -1, kFirst199Bytes.c_str()},
                    MarkerCase{"Other", "dutch", -1, "dutch"}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.label; });

TEST(MarkerFile, EmptyFileGivesNoLanguage) {
    harness::TempFolder folder;
    const std::string path = folder.File("VCLang.txt");
    WriteBytes(path, "");
    ClearTrace();
    EXPECT_EQ(-1, GetLanguageIDFromDroppedFile(ThisMachine().files, path.c_str()));
    EXPECT_EQ(Lines{"GetLanguageIDFromDroppedFile> File empty: " + path + "\n"}, TracedTexts());
}

TEST(MarkerFile, MissingFileGivesNoLanguage) {
    harness::TempFolder folder;
    const std::string path = folder.File("SCLang.txt");
    ClearTrace();
    EXPECT_EQ(-1, GetLanguageIDFromDroppedFile(ThisMachine().files, path.c_str()));
    EXPECT_EQ(Lines{"GetLanguageIDFromDroppedFile> Coudln't open file: " + path + "\n"},
              TracedTexts());
}

// What the survey left in one row.
struct RowResult {
    int bInstalled;
    int nMajor, nMinor, nBuild;
    std::string strInstallDir;
    bool operator==(const RowResult& o) const {
        return bInstalled == o.bInstalled && strInstallDir == o.strInstallDir &&
               (!bInstalled || (nMajor == o.nMajor && nMinor == o.nMinor && nBuild == o.nBuild));
    }
};

std::ostream& operator<<(std::ostream& out, const RowResult& r) {
    return out << "{installed " << r.bInstalled << ", " << r.nMajor << "." << r.nMinor << "."
               << r.nBuild << ", \"" << r.strInstallDir << "\"}";
}

RowResult ResultOf(const FoundProduct& row) {
    return {row.bInstalled, row.nInstMajor, row.nInstMinor, row.nInstBuild,
            row.strInstallDir.c_str()};
}

std::string Parent(const std::string& folder) {
    return folder.substr(0, folder.find_last_of('\\'));
}

class SurveyTest : public testing::Test {
  protected:
    harness::TempFolder m_folder;
    harness::InstalledRows m_installed;
    std::string Folder(const char* name) const { return m_folder.Path() + name; }
};

// Rows 1, 2, 4 and 11 installed; rows 44 to 54 and 64 name the same products.
TEST_F(SurveyTest, FindsEachInstalledRowWithVersionFolderAndLanguage) {
    ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.90", Folder("Scrivo")));
    ASSERT_TRUE(m_installed.Install(COMPONENT_VOCORA, "4.0.96", Folder("Vocora")));
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_UK, "9.1.1", Folder("Acapela\\UK")));
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_NO, "9.0.5", Folder("Acapela\\NO")));
    WriteBytes(Folder("Scrivo\\SCLang.txt"), "French");
    WriteBytes(Folder("Vocora\\VCLang.txt"), "german");

    SurveyFindings found;
    ClearTrace();
    EXPECT_EQ(1, SurveyInstallations(ThisMachine().installer, ThisMachine().files, found));

    const RowResult notInstalled{0, 0, 0, 0, ""};
    std::vector<RowResult> expected(NUM_COMPONENTS, notInstalled);
    expected[COMPONENT_SCRIVO] = {1, 4, 0, 90, Folder("Scrivo")};
    expected[COMPONENT_VOCORA] = {1, 4, 0, 96, Folder("Vocora")};
    expected[COMPONENT_ACAPELA_UK] = {1, 9, 1, 1, Folder("Acapela\\UK")};
    expected[COMPONENT_ACAPELA_NO] = {1, 9, 0, 5, Folder("Acapela\\NO")};
    for (int i = 44; i <= 54; ++i)
        expected[i] = expected[i - 43];
    // Row 64 shares row 11's product and component but climbs three levels, not two.
    expected[64] = {1, 9, 0, 5, Parent(Folder("Acapela\\NO"))};
    for (int i = 0; i < NUM_COMPONENTS; ++i)
        EXPECT_EQ(expected[i], ResultOf(found.rows[i])) << "row " << i;

    // Only rows 1 and 2 read a marker file: the findings hold no other row's language.
    EXPECT_EQ(LANGUAGE_FRENCH, found.nScrivoLanguage);
    EXPECT_EQ(LANGUAGE_GERMAN, found.nVocoraLanguage);

    // Each installed row's component query traces the key path first.
    std::vector<std::string> keyPaths(NUM_COMPONENTS);
    for (const int i : {COMPONENT_SCRIVO, 44})
        keyPaths[i] = Folder("Scrivo\\key.dat");
    for (const int i : {COMPONENT_VOCORA, 45})
        keyPaths[i] = Folder("Vocora\\key.dat");
    for (const int i : {COMPONENT_ACAPELA_UK, 47})
        keyPaths[i] = Folder("Acapela\\UK\\Level1\\Level2\\key.dat");
    for (const int i : {COMPONENT_ACAPELA_NO, 54, 64})
        keyPaths[i] = Folder("Acapela\\NO\\Level1\\Level2\\key.dat");
    Lines trace;
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        const RowResult& e = expected[i];
        if (e.bInstalled)
            trace.push_back("Raw component path: " + keyPaths[i] + "\n");
        trace.push_back(std::string("Product:") + kCatalog[i].pszName + " ");
        if (e.bInstalled)
            trace.push_back("Version " + std::to_string(e.nMajor) + "." + std::to_string(e.nMinor) +
                            "." + std::to_string(e.nBuild) + " installed in " + e.strInstallDir +
                            "\n");
        else
            trace.push_back("not installed\n");
    }
    EXPECT_EQ(trace, TracedTexts());
}

// Five launchers started together survey the machine at the same moment. The Installer refuses
// some of their simultaneous opens of the main product; asked again, each survey finds it.
TEST_F(SurveyTest, FiveSurveysAtOnceEachFindTheMainProduct) {
    ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", Folder("Scrivo")));
    std::vector<std::string> outputs(5);
    std::vector<std::thread> surveys;
    for (std::string& output : outputs)
        surveys.emplace_back([&output] { output = RunInstallerProbe("survey"); });
    for (std::thread& survey : surveys)
        survey.join();
    for (const std::string& output : outputs) {
        // Row 44 names the same product.
        for (const int row : {COMPONENT_SCRIVO, 44})
            EXPECT_NE(std::string::npos,
                      output.find("row " + std::to_string(row) + ": installed 1 in \"" +
                                  Folder("Scrivo") + "\""))
                << output;
        EXPECT_EQ(std::string::npos, output.find("taken as not installed")) << output;
    }
}

// A run asked to close during its survey: the survey stops before the row at which the stop
// was first answered true, says so, and leaves that row and the later ones unasked, whatever is
// installed there.
TEST_F(SurveyTest, StopsBeforeTheRowAtWhichTheRunIsToEnd) {
    ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", Folder("Scrivo")));
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_UK, "9.1.1", Folder("Acapela\\UK")));
    WriteBytes(Folder("Scrivo\\SCLang.txt"), "French");
    struct Case {
        int stopBefore;
        int lastSurveyed; // -1: none
    };
    for (const Case c : {Case{0, -1}, Case{2, 1}, Case{COMPONENT_ACAPELA_UK + 1, 4},
                         Case{NUM_COMPONENTS - 1, NUM_COMPONENTS - 2}}) {
        SurveyFindings found;
        ClearTrace();
        int asked = 0;
        EXPECT_EQ(0, SurveyInstallations(ThisMachine().installer, ThisMachine().files, found,
                                         [&] { return asked++ == c.stopBefore; }))
            << "stop before row " << c.stopBefore;
        EXPECT_EQ(asked, c.stopBefore + 1);
        ASSERT_FALSE(TracedTexts().empty());
        EXPECT_EQ("SurveyInstallations> the run is to end: the survey stopped before row " +
                      std::to_string(c.stopBefore) + "\n",
                  TracedTexts().back());
        const bool scrivoSurveyed = c.lastSurveyed >= COMPONENT_SCRIVO;
        EXPECT_EQ(scrivoSurveyed ? 1 : 0, found.rows[COMPONENT_SCRIVO].bInstalled);
        EXPECT_EQ(scrivoSurveyed ? LANGUAGE_FRENCH : LANGUAGE_NONE, found.nScrivoLanguage);
        EXPECT_EQ(c.lastSurveyed >= COMPONENT_ACAPELA_UK ? 1 : 0,
                  found.rows[COMPONENT_ACAPELA_UK].bInstalled);
        // Row 44 names the main product again: surveyed only when the survey got that far.
        EXPECT_EQ(c.lastSurveyed >= 44 ? 1 : 0, found.rows[44].bInstalled);
        int products = 0;
        for (const std::string& text : TracedTexts())
            products += text.rfind("Product:", 0) == 0 ? 1 : 0;
        EXPECT_EQ(products, c.lastSurveyed + 1);
    }
}

// The main product's row asked again, as after its setup has finished: the new version and
// folder, nothing of the marker file; once the product is gone, the folder stays as it was.
TEST_F(SurveyTest, AskingAgainAboutOneRowFollowsTheInstaller) {
    SurveyFindings found;
    const FoundProduct& scrivo = found.rows[COMPONENT_SCRIVO];
    ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", Folder("Scrivo")));
    WriteBytes(Folder("Scrivo\\SCLang.txt"), "French");
    ClearTrace();

    EXPECT_EQ(1, RefreshInstalledState(ThisMachine().installer, found, COMPONENT_SCRIVO));
    EXPECT_EQ((RowResult{1, 4, 0, 96, Folder("Scrivo")}), ResultOf(scrivo));
    EXPECT_EQ(LANGUAGE_NONE, found.nScrivoLanguage);
    EXPECT_EQ(Lines{"Raw component path: " + Folder("Scrivo\\key.dat") + "\n"}, TracedTexts());

    ASSERT_EQ(0u, harness::RemoveProduct(kCatalog[COMPONENT_SCRIVO].pszProductCode));
    ClearTrace();
    EXPECT_EQ(0, RefreshInstalledState(ThisMachine().installer, found, COMPONENT_SCRIVO));
    EXPECT_EQ(0, scrivo.bInstalled);
    EXPECT_EQ(Folder("Scrivo"), scrivo.strInstallDir.c_str());
    EXPECT_TRUE(TracedTexts().empty());
}

// The main product's package without the catalog's component: installed, but no folder.
class MainProductWithoutFolderTest : public SurveyTest {
  protected:
    void SetUp() override {
        harness::PackageSpec wanted = harness::PackageForRow(COMPONENT_SCRIVO, "4.0.96");
        wanted.componentCode = "{0D7C3B1E-5A4F-4E2D-8C6B-9A8F7E6D5C4B}";
        const std::string msi = m_folder.File("scrivo.msi");
        ASSERT_TRUE(harness::BuildPackage(wanted, msi));
        ASSERT_EQ(
            0u, harness::InstallPackage(msi, "INSTALLDIR=\"" + Folder("Scrivo") + "\" ALLUSERS=1"));
        // The marker's path cannot be formed; a marker at the root of the current drive (C:
        // here), which the join of an empty folder would name, is never read in its place.
        GetCurrentDirectoryA(MAX_PATH, m_previousFolder);
        SetCurrentDirectoryA(m_folder.Path().c_str());
    }
    void TearDown() override {
        SetCurrentDirectoryA(m_previousFolder);
        DeleteFileA("C:\\SCLang.txt");
    }
    char m_previousFolder[MAX_PATH] = "";
};

TEST_F(MainProductWithoutFolderTest, ReadsNoMarkerAndSaysSo) {
    SurveyFindings found;
    ClearTrace();
    // The main product's row and the trace are what this test reads.
    (void)SurveyInstallations(ThisMachine().installer, ThisMachine().files, found);
    const FoundProduct& row = found.rows[COMPONENT_SCRIVO];
    EXPECT_EQ(1, row.bInstalled);
    EXPECT_STREQ("", row.strInstallDir.c_str());
    EXPECT_EQ(LANGUAGE_NONE, found.nScrivoLanguage);
    const Lines& texts = TracedTexts();
    const Lines expected = {"Couldn't get path to component\n", "Product:Scrivo ",
                            "Version 4.0.96 installed in \n",
                            "GetLanguageIDFromDroppedFile> no folder is known for Scrivo: its "
                            "marker file is not read\n"};
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(expected, Lines(texts.begin() + 2, texts.begin() + 6));
}

TEST_F(MainProductWithoutFolderTest, NeverReadsAMarkerPlantedAtTheRoot) {
    WriteBytes("C:\\SCLang.txt", "spanish");
    SurveyFindings found;
    // The language found is what this test reads.
    (void)SurveyInstallations(ThisMachine().installer, ThisMachine().files, found);
    EXPECT_EQ(LANGUAGE_NONE, found.nScrivoLanguage);
}

// Wine told not to load msi.dll: every row is not installed, each with its pair of lines.
TEST(SurveyWithoutInstaller, EveryRowIsNotInstalled) {
    ProbeOptions options;
    options.msiLoadOrder = "";
    const std::string output = RunInstallerProbe("survey", options);

    std::string expected;
    for (int i = 0; i < NUM_COMPONENTS; ++i)
        expected += std::string("CPreInstallDlg::FindExistingInstallations> Could not load "
                                "msi.dll\nProduct:") +
                    kCatalog[i].pszName + " not installed\n";
    for (int i = 0; i < NUM_COMPONENTS; ++i)
        expected += "row " + std::to_string(i) + ": installed 0 in \"\" language " +
                    std::to_string(kCatalog[i].nLanguage) + "\n";
    EXPECT_EQ(expected, output);
}

} // namespace
