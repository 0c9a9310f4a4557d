// The clean-up switches with real installed products: what is removed, in which order, what
// stops the clean-up, and the main product's settings of the current user.
#include <windows.h>

#include <msi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cleanup/Cleanup.h"
#include "detection/WindowsInstaller.h"
#include "catalog/CatalogTable.h"
#include "state/RunInputs.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Packages.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/ThisMachine.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Scrivo";
const char kSettingsBelow[] = "SOFTWARE\\Scrivo\\Scrivo 4\\Toolbar";
constexpr int CLEANALL = 0;
constexpr int CLEAN3 = 1;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Count(const std::vector<std::string>& texts, const char* text) {
    int count = 0;
    for (const std::string& t : texts)
        count += t == text ? 1 : 0;
    return count;
}

class Cleanup : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::CreateKey(HKEY_CURRENT_USER, kSettingsBelow));
        UniqueHKey settings;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, settings.put()),
                  ERROR_SUCCESS);
        const char language[] = "fr";
        RegSetValueExA(settings.get(), "Language", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(language), sizeof language);
        // A level that a removal with UI would change.
        MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    }
    void TearDown() override {
        for (int row : m_installed)
            harness::RemoveProduct(kCatalog[row].pszProductCode);
        harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey);
    }

    // Installs the product of `row` and marks every row that names it installed, as the survey
    // does.
    void Install(int row) {
        ASSERT_TRUE(harness::InstallRow(row, "9.1.1", "C:\\Cleanup\\" + std::to_string(row)));
        m_installed.push_back(row);
        MarkInstalled(kCatalog[row].pszProductCode);
    }
    // The survey found the product although it is not installed (any more).
    void MarkInstalled(const char* productCode) {
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (std::string(kCatalog[row].pszProductCode) == productCode)
                m_found.rows[row].bInstalled = true;
        }
    }
    bool IsInstalled(int row) const {
        return harness::IsProductInstalled(kCatalog[row].pszProductCode);
    }
    static INSTALLUILEVEL UiLevel() { return MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, nullptr); }

    SurveyFindings m_found;
    // Where the run's files go, and the clean-up's error text.
    CString m_strRunFileStem;
    CString m_strError;
    std::vector<int> m_installed;
};

TEST_F(Cleanup, NothingInstalledRemovesOnlyTheSettings) {
    ClearTrace();
    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEANALL,
                                          m_strRunFileStem, m_strError),
              1);
    EXPECT_EQ(TracedOutput(), "");
    EXPECT_FALSE(harness::KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_TRUE(m_strError.IsEmpty());
}

// Each removal has the Installer's own account in a file of its own, beside the run's log.
TEST_F(Cleanup, RemovesEveryInstalledProductWithoutSettingAnInstallerUiLevel) {
    Install(COMPONENT_TAVLO);
    Install(COMPONENT_ACAPELA_CORE);
    const harness::TempFolder logs;
    const std::string stem = logs.File("ScrivoSetup_20261218_093012_42");
    m_strRunFileStem = stem.c_str();
    ClearTrace();

    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEANALL,
                                          m_strRunFileStem, m_strError),
              1);

    EXPECT_FALSE(IsInstalled(COMPONENT_TAVLO));
    EXPECT_FALSE(IsInstalled(COMPONENT_ACAPELA_CORE));
    const std::string tavlo = kCatalog[COMPONENT_TAVLO].pszProductCode;
    const std::string core = kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode;
    EXPECT_EQ(
        TracedTexts(),
        (std::vector<std::string>{
            "Report> removing row 0: Tavlo, product " + tavlo + ", version 0.0.0\n",
            "Report> the Installer's log of the removal of row 0: " + stem + "_row0_removal.log\n",
            "Uninstall\n", "Finished Uninstall\n", "Report> removal of row 0 answered 0\n",
            "Report> removing row 3: Acapela Core Files, product " + core + ", version 0.0.0\n",
            "Report> the Installer's log of the removal of row 3: " + stem + "_row3_removal.log\n",
            "Uninstall\n", "Finished Uninstall\n", "Report> removal of row 3 answered 0\n"}));
    // Each account is of its own removal only: the logging ends with it.
    const std::string tavloLog = FileText(stem + "_row0_removal.log");
    const std::string coreLog = FileText(stem + "_row3_removal.log");
    EXPECT_NE(tavloLog.find(tavlo), std::string::npos) << tavloLog;
    EXPECT_EQ(tavloLog.find(core), std::string::npos) << tavloLog;
    EXPECT_NE(coreLog.find(core), std::string::npos) << coreLog;
    EXPECT_EQ(coreLog.find(tavlo), std::string::npos) << coreLog;

    EXPECT_EQ(UiLevel(), INSTALLUILEVEL_NONE);
    EXPECT_FALSE(harness::KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_TRUE(m_strError.IsEmpty());
}

// Row 3 is marked installed but its product is gone: the Installer refuses its removal.
TEST_F(Cleanup, AFailingRemovalStopsAtItsRowAndKeepsTheSettings) {
    Install(COMPONENT_TAVLO);
    Install(COMPONENT_ACAPELA_NO);
    MarkInstalled(kCatalog[COMPONENT_ACAPELA_CORE].pszProductCode);
    ClearTrace();

    unsigned installerAnswer = 0;
    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEANALL,
                                          m_strRunFileStem, m_strError, REMOVAL_UI_UNCHANGED,
                                          &installerAnswer),
              0);

    EXPECT_EQ(std::string(m_strError.c_str()), "Could not uninstall: Acapela Core Files");
    // The Installer's own answer, which a quiet clean-up ends with.
    EXPECT_EQ(installerAnswer, 1605u);
    EXPECT_FALSE(IsInstalled(COMPONENT_TAVLO));
    EXPECT_TRUE(IsInstalled(COMPONENT_ACAPELA_NO));
    EXPECT_EQ(Count(TracedTexts(), "Uninstall\n"), 2);
    EXPECT_EQ(Count(TracedTexts(), "Uninstall errorcode: 1605\n"), 1);
    // Kept without a folder for the run's files: the refusal says so.
    EXPECT_EQ(Count(TracedTexts(), "Report> the removal of row 3 was refused: the Installer "
                                   "answered 1605 (Unknown product.); its account: none was "
                                   "kept\n"),
              1);
    EXPECT_TRUE(harness::KeyExists(HKEY_CURRENT_USER, kSettingsBelow));
}

// A file of the log's name that was there before is never written through: the removal goes on
// without the Installer's log, and says why.
TEST_F(Cleanup, ALogFileThatWasThereAlreadyIsLeftAlone) {
    Install(COMPONENT_ACAPELA_CORE);
    const harness::TempFolder logs;
    const std::string stem = logs.File("ScrivoSetup_20261218_093012_42");
    m_strRunFileStem = stem.c_str();
    const std::string planted = stem + "_row3_removal.log";
    std::ofstream(planted, std::ios::binary) << "planted";
    ClearTrace();

    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEANALL,
                                          m_strRunFileStem, m_strError),
              1);

    EXPECT_FALSE(IsInstalled(COMPONENT_ACAPELA_CORE));
    EXPECT_EQ(FileText(planted), "planted");
    EXPECT_EQ(Count(TracedTexts(), ("Report> the Installer keeps no log of the removal of row 3: " +
                                    planted + " was there already, made by someone else\n")
                                       .c_str()),
              1);
}

TEST_F(Cleanup, Clean3LeavesTheNorwegianVoicesInstalled) {
    Install(COMPONENT_ACAPELA_CORE);
    Install(COMPONENT_ACAPELA_NO);
    const harness::TempFolder logs;
    const std::string stem = logs.File("ScrivoSetup_20261218_093012_42");
    m_strRunFileStem = stem.c_str();
    ClearTrace();

    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEAN3, m_strRunFileStem,
                                          m_strError),
              1);

    EXPECT_FALSE(IsInstalled(COMPONENT_ACAPELA_CORE));
    EXPECT_TRUE(IsInstalled(COMPONENT_ACAPELA_NO));
    EXPECT_EQ(Count(TracedTexts(), "Uninstall\n"), 1);
    EXPECT_FALSE(harness::KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    // The Installer's logging ended with the removal: a later question (the survey's, of the
    // product that stays) writes nothing to the removal's log.
    const std::string coreLog = FileText(stem + "_row3_removal.log");
    EXPECT_FALSE(coreLog.empty());
    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(FindExistingInstallations(kCatalog[COMPONENT_ACAPELA_NO].pszProductCode, major, minor,
                                        build, nullptr, 0, nullptr, 0),
              1);
    EXPECT_EQ(FileText(stem + "_row3_removal.log"), coreLog);
}

// Rows 44 and 54 repeat rows 1 and 11, row 64 repeats row 11: each product is removed once, at
// its first row, and its repeats are not mistaken for failed removals.
TEST_F(Cleanup, AProductNamedByLaterRowsIsRemovedOnce) {
    Install(COMPONENT_SCRIVO);
    Install(COMPONENT_ACAPELA_NO);
    ASSERT_TRUE(m_found.rows[44].bInstalled && m_found.rows[54].bInstalled &&
                m_found.rows[64].bInstalled);
    ClearTrace();

    EXPECT_EQ(RemoveExistingInstallations(ThisMachine().Parts(), m_found, CLEANALL,
                                          m_strRunFileStem, m_strError),
              1);

    EXPECT_FALSE(IsInstalled(COMPONENT_SCRIVO));
    EXPECT_FALSE(IsInstalled(COMPONENT_ACAPELA_NO));
    EXPECT_EQ(Count(TracedTexts(), "Uninstall\n"), 2);
    EXPECT_TRUE(m_strError.IsEmpty());
    EXPECT_FALSE(harness::KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}

} // namespace
