// The Windows Installer access against Wine's real Installer (packages built from the catalog's
// own codes), against fake Installer libraries for the answers a real one rarely gives, and with
// planted copies of MSI.DLL that must never be loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <msi.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "detection/tests/fixtures/FakeMsi.h"
#include "detection/tests/InstallerProbe.h"
#include "detection/WindowsInstaller.h"
#include "framework/String.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/support/TraceRecorder.h"

namespace {

using Lines = std::vector<std::string>;

// Stands for a product that is not installed. The real Installer answers it with 1605; the fake
// libraries answer as their control block says, whatever the code, so there it serves as product
// and component code alike. kAskingAgain1627 and two of the retry cases spell the same code out
// and must change with it.
constexpr const char* UNKNOWN_PRODUCT = "{6E1F7A52-2C1B-4D8E-9A3F-0B5C4D7E8F90}";

// The row is used directly as an index into kCatalog without a range check, so pass only the
// COMPONENT_ constants or another valid row.
const CatalogEntry& CatalogRow(int row) {
    return kCatalog[row];
}

// Installs real packages into a temporary folder and queries them through the public functions,
// which find the system's Installer by themselves.
class RealInstallerTest : public testing::Test {
  protected:
    void SetUp() override { ClearTrace(); }
    harness::TempFolder m_folder;
    // Declared after m_folder on purpose of order: members are destroyed in reverse, so the
    // installed rows go before the folder that holds their files.
    harness::InstalledRows m_installed;
};

// A voice row climbs two levels from its key path's folder, the core none.
TEST_F(RealInstallerTest, InstalledProductGivesItsVersionAndInstallFolder) {
    for (const int row : {COMPONENT_ACAPELA_UK, COMPONENT_ACAPELA_CORE}) {
        SCOPED_TRACE(row);
        const std::string folder = m_folder.Path() + "Row " + std::to_string(row);
        ASSERT_TRUE(
            m_installed.Install(row, row == COMPONENT_ACAPELA_UK ? "9.1.7" : "4.0.96", folder));
        // Installing may trace as well; from here on only the query's own lines are collected.
        ClearTrace();
        const CatalogEntry& c = CatalogRow(row);
        int major = -1, minor = -1, build = -1;
        // Filled with x and without a terminator inside the first 260 characters, so the
        // comparison below succeeds only if the query writes both the folder and its terminating
        // null. The extra character lies beyond the size passed.
        std::string path(261, 'x');
        ASSERT_EQ(1, FindExistingInstallations(c.pszProductCode, major, minor, build,
                                               c.pszComponentCode, c.nParentLevels, &path[0], 260));
        EXPECT_EQ(row == COMPONENT_ACAPELA_UK ? 9 : 4, major);
        EXPECT_EQ(row == COMPONENT_ACAPELA_UK ? 1 : 0, minor);
        EXPECT_EQ(row == COMPONENT_ACAPELA_UK ? 7 : 96, build);
        EXPECT_STREQ(folder.c_str(), path.c_str());
        // The trace holds the key path as the Installer gave it, before any climbing. For the
        // voice, dropping key.dat and then Level2 and Level1 leads back to the install folder; for
        // the core, dropping key.dat is enough.
        const std::string keyPath = row == COMPONENT_ACAPELA_UK
                                        ? folder + "\\Level1\\Level2\\key.dat"
                                        : folder + "\\key.dat";
        EXPECT_EQ(Lines{"Raw component path: " + keyPath + "\n"}, TracedTexts());
    }
}

TEST_F(RealInstallerTest, ProductNotInstalledLeavesThePathAsItWasWithoutATrace) {
    const CatalogEntry& c = CatalogRow(COMPONENT_ACAPELA_CORE);
    int major = 0, minor = 0, build = 0;
    // A recognisable text instead of an empty buffer: it tells a buffer left alone, as for a
    // product that is not installed, from one that was emptied, as for an installed product
    // without a usable folder.
    char path[261] = "as it was";
    EXPECT_EQ(0, FindExistingInstallations(c.pszProductCode, major, minor, build,
                                           c.pszComponentCode, c.nParentLevels, path, 260));
    EXPECT_STREQ("as it was", path);
    EXPECT_TRUE(TracedTexts().empty());
}

// The probe for the old speech engine passes no component and no buffer.
TEST_F(RealInstallerTest, WithoutComponentOrBufferNoFolderIsAskedFor) {
    const std::string folder = m_folder.Path() + "Core";
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_CORE, "9.1.1", folder));
    ClearTrace();
    const CatalogEntry& c = CatalogRow(COMPONENT_ACAPELA_CORE);
    int major = 0, minor = 0, build = 0;
    char path[261] = "as it was";
    // The two calls each leave out one half: first the component code with a buffer present, then
    // the buffer with a component code present. Either omission is enough to skip the folder,
    // while the version is still read and the answer stays 1.
    EXPECT_EQ(
        1, FindExistingInstallations(c.pszProductCode, major, minor, build, nullptr, 0, path, 260));
    EXPECT_STREQ("as it was", path);
    EXPECT_EQ(1, FindExistingInstallations(c.pszProductCode, major, minor, build,
                                           c.pszComponentCode, 0, nullptr, 260));
    EXPECT_EQ(9, major);
    EXPECT_EQ(1, minor);
    EXPECT_EQ(1, build);
    // A key path that is found gets traced as "Raw component path", so an empty trace shows that
    // the component was not asked for at all.
    EXPECT_TRUE(TracedTexts().empty());
}

TEST_F(RealInstallerTest, KeyPathLongerThanTheBufferCountsAsNoFolder) {
    const std::string folder = m_folder.Path() + "Core";
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_CORE, "9.1.1", folder));
    ClearTrace();
    const CatalogEntry& c = CatalogRow(COMPONENT_ACAPELA_CORE);
    int major = 0, minor = 0, build = 0;
    // The text fills the ten characters exactly, terminator included. The temporary folder's path
    // is longer than that, so the folder cannot fit.
    char path[10] = "as it was";
    // The product still counts as installed; only the folder is given up, and the buffer is
    // emptied rather than left with its old text.
    EXPECT_EQ(1, FindExistingInstallations(c.pszProductCode, major, minor, build,
                                           c.pszComponentCode, 0, path, sizeof path));
    EXPECT_STREQ("", path);
    // The key path is asked for whole; the folder that does not fit is said so, never cut.
    EXPECT_EQ((Lines{"Raw component path: " + folder + "\\key.dat\n",
                     "CPreInstallDlg::FindExistingInstallations> the folder " + folder +
                         " does not fit in 10 characters\n"}),
              TracedTexts());
}

TEST_F(RealInstallerTest, UninstallRemovesAnInstalledProduct) {
    ASSERT_TRUE(m_installed.Install(COMPONENT_ACAPELA_CORE, "9.1.1", m_folder.Path() + "Core"));
    const char* code = CatalogRow(COMPONENT_ACAPELA_CORE).pszProductCode;
    ASSERT_TRUE(harness::IsProductInstalled(code));
    ClearTrace();
    // Mode 0 leaves the Installer's interface level as it is, so no owner window is needed.
    EXPECT_EQ(1, UninstallProduct(nullptr, code, 0));
    EXPECT_FALSE(harness::IsProductInstalled(code));
    // These two lines frame the removal in UninstallProduct. UninstallProductWith, which the fake
    // libraries are tested through, does not write them.
    EXPECT_EQ((Lines{"Uninstall\n", "Finished Uninstall\n"}), TracedTexts());
}

TEST_F(RealInstallerTest, UninstallOfAProductThatIsNotThereAnswersZero) {
    EXPECT_EQ(0, UninstallProduct(nullptr, UNKNOWN_PRODUCT, 0));
    // 1605 is ERROR_UNKNOWN_PRODUCT. The closing line is written after a failed removal too.
    EXPECT_EQ((Lines{"Uninstall\n", "Uninstall errorcode: 1605\n", "Finished Uninstall\n"}),
              TracedTexts());
}

// A last element without a dot is dropped only when the disk holds a file of that name.
TEST(FindParentDirectory, AsksTheDiskAboutALastElementWithoutADot) {
    harness::TempFolder folder;
    const std::string base = folder.Path() + "Data";
    ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the question about it is asked.
    std::ofstream(base + "\\readme") << "text";
    ASSERT_TRUE(CreateDirectoryA((base + "\\docs").c_str(), nullptr));
    CString out;
    // Zero levels means only the file name goes, with no climbing after it. The regular file is
    // dropped and leaves its folder, whereas the existing folder docs and the name that is not on
    // the disk both stay as the last element. All three calls answer 1.
    EXPECT_EQ(1, FindParentDirectory((base + "\\readme").c_str(), 0, out));
    EXPECT_EQ(base, out.c_str());
    EXPECT_EQ(1, FindParentDirectory((base + "\\docs").c_str(), 0, out));
    EXPECT_EQ(base + "\\docs", out.c_str());
    EXPECT_EQ(1, FindParentDirectory((base + "\\nothing").c_str(), 0, out));
    EXPECT_EQ(base + "\\nothing", out.c_str());
}

// A fake Installer library from the test build, with its control block reset.
class FakeInstaller {
  public:
    // The number picks the library: 0 to 3 each lack an entry point that the query needs, and 4 is
    // the one used wherever the query has to run through.
    explicit FakeInstaller(int exports)
        : m_module(LoadLibraryA(
              (harness::BinDir() + "fakemsi\\fakemsi" + std::to_string(exports) + ".dll")
                  .c_str())) {
        // The result of GetProcAddress is cast by way of void (*)(), the type GCC's function cast
        // warning accepts as a go-between for unrelated signatures.
        const auto control = reinterpret_cast<FakeMsiControlFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_module.get(), "FakeMsiControl")));
        m_state = control ? control() : nullptr;
        // Clears the counters and answers that an earlier user of the library may have left. Zero
        // is also ERROR_SUCCESS, so a test sets only the answers that are to differ from success.
        if (m_state)
            std::memset(m_state, 0, sizeof *m_state);
    }
    bool IsLoaded() const { return m_state != nullptr; }
    HMODULE Module() const { return m_module.get(); }
    // Dereferences without a check, so a test has to assert IsLoaded first.
    FakeMsiState& State() { return *m_state; }

  private:
    UniqueHModule m_module;
    // Obtained from the loaded library itself, so it must not be used after the FakeInstaller that
    // holds the module is gone.
    FakeMsiState* m_state = nullptr;
};

// Names the entry point that each of the two operations reports for one library. The query and the
// removal need different functions, so the same library can stop both, or only the query.
struct MissingEntryCase {
    int exports;
    const char* queryMissing;     // named by the query
    const char* uninstallMissing; // named by the removal; null when it has both
};

class MissingEntryPointTest : public testing::TestWithParam<MissingEntryCase> {};

TEST_P(MissingEntryPointTest, TheTraceNamesTheFirstMissingEntryPoint) {
    const MissingEntryCase& c = GetParam();
    FakeInstaller fake(c.exports);
    ASSERT_TRUE(fake.IsLoaded());
    ClearTrace();
    int major = 0, minor = 0, build = 0;
    char path[261] = "as it was";
    // Product and component code are both given, so the query needs all of its entry points,
    // including the one for the component path.
    EXPECT_EQ(0, FindExistingInstallationsWith(fake.Module(), UNKNOWN_PRODUCT, major, minor, build,
                                               UNKNOWN_PRODUCT, 0, path, 260));
    EXPECT_STREQ("as it was", path);
    // No product was opened, even with library 3, which lacks only the function for the component
    // path. The entry points are thus all looked up before the first call, and no handle can be
    // left open halfway.
    EXPECT_EQ(0, fake.State().opens);
    EXPECT_EQ(Lines{std::string("CPreInstallDlg::FindExistingInstallations> function ") +
                    c.queryMissing + " not found in msi.dll\n"},
              TracedTexts());

    ClearTrace();
    // Mode 1 asks for an interface, so the removal would normally change the Installer's level
    // first.
    const int removed = UninstallProductWith(fake.Module(), nullptr, UNKNOWN_PRODUCT, 1);
    if (c.uninstallMissing) {
        EXPECT_EQ(0, removed);
        // Library 1 has MsiSetInternalUI but not MsiConfigureProductA. That the count is still 0
        // shows that the level is not changed before both functions are known to be there, so it
        // never has to be put back on this path.
        EXPECT_EQ(0, fake.State().setUICalls);
        EXPECT_EQ(0, fake.State().configureCalls);
        EXPECT_EQ(Lines{std::string("Uninstall> function ") + c.uninstallMissing +
                        " not found in msi.dll\n"},
                  TracedTexts());
    } else {
        EXPECT_EQ(1, removed);
        EXPECT_TRUE(TracedTexts().empty());
    }
}

// Read downwards, the rows give the order of the lookups. The query wants MsiOpenProductA,
// MsiCloseHandle, MsiGetProductPropertyA and MsiGetComponentPathA; the removal wants
// MsiSetInternalUI and then MsiConfigureProductA. A changed lookup order changes which name is
// traced.
INSTANTIATE_TEST_SUITE_P(Libraries, MissingEntryPointTest,
                         testing::Values(MissingEntryCase{0, "MsiOpenProductA", "MsiSetInternalUI"},
                                         MissingEntryCase{1, "MsiCloseHandle",
                                                          "MsiConfigureProductA"},
                                         MissingEntryCase{2, "MsiGetProductPropertyA", nullptr},
                                         MissingEntryCase{3, "MsiGetComponentPathA", nullptr}));

class FakeInstallerTest : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // State() without asserting again.
        ASSERT_TRUE(m_fake.IsLoaded());
        ClearTrace();
    }
    // Resets the version numbers before each query but not m_path. A test that queries more than
    // once finds the path of the previous call there, so the "as it was" check holds only after
    // the first query.
    int Query(int nParentLevels = 0) {
        m_major = m_minor = m_build = -1;
        return FindExistingInstallationsWith(m_fake.Module(), UNKNOWN_PRODUCT, m_major, m_minor,
                                             m_build, UNKNOWN_PRODUCT, nParentLevels, m_path, 260);
    }
    // Library 4 has the entry points that both the query and the removal look up.
    FakeInstaller m_fake{4};
    int m_major = -1, m_minor = -1, m_build = -1;
    char m_path[261] = "as it was";
};

TEST_F(FakeInstallerTest, UnreadableVersionPropertyIsTracedAndTheHandleClosed) {
    // The product opens, but reading its version fails. 234 in the trace is the number of
    // ERROR_MORE_DATA; the query does not ask again with more room and answers 0.
    m_fake.State().propertyResult = ERROR_MORE_DATA;
    EXPECT_EQ(0, Query());
    EXPECT_STREQ("as it was", m_path);
    EXPECT_EQ(Lines{"GetProductProperty call failed result = 234\n"}, TracedTexts());
    EXPECT_STREQ("ProductVersion", m_fake.State().propertyName);
    EXPECT_EQ(100u, m_fake.State().propertySizeIn);
    EXPECT_EQ(1, m_fake.State().closes);
    // The handle closed must be the one the fake gave out on opening, not merely some handle.
    EXPECT_EQ(4242u, m_fake.State().closedHandle);
}

TEST_F(FakeInstallerTest, VersionWithOneDotCountsAsNotInstalled) {
    // Two dots are needed to read major, minor and build. With only one the query answers 0
    // without a trace and never gets to the component, but it still closes the product it had
    // opened.
    std::strcpy(m_fake.State().productVersion, "4.0");
    EXPECT_EQ(0, Query());
    EXPECT_STREQ("as it was", m_path);
    EXPECT_TRUE(TracedTexts().empty());
    EXPECT_EQ(0, m_fake.State().componentQueries);
    EXPECT_EQ(1, m_fake.State().closes);
}

TEST_F(FakeInstallerTest, ProductThatDoesNotOpenIsNotInstalledAndNothingIsClosed) {
    m_fake.State().openResult = ERROR_UNKNOWN_PRODUCT;
    EXPECT_EQ(0, Query());
    EXPECT_TRUE(TracedTexts().empty());
    // A failed open yields no handle, so closing here would mean closing something that was never
    // given out.
    EXPECT_EQ(0, m_fake.State().closes);
}

// An open that fails for another reason than an unknown product is asked again, each failure
// traced; one that keeps failing is traced as taken for not installed.
struct OpenRetryCase {
    // Also becomes the name of the generated test, so it must be unique in the table and consist
    // of letters, digits and underscores.
    const char* label;
    int failures; // opens that fail first, with failureResult
    UINT failureResult;
    UINT laterResult;   // what the opens after them answer
    int expectedResult; // of the query
    int expectedOpens;
    Lines expectedTraces;
};

class OpenRetryTest : public testing::TestWithParam<OpenRetryCase> {};

// 1627 is ERROR_FUNCTION_FAILED. The product code is written out in the text and has to match
// UNKNOWN_PRODUCT.
const char kAskingAgain1627[] = "CPreInstallDlg::FindExistingInstallations> MsiOpenProductA("
                                "{6E1F7A52-2C1B-4D8E-9A3F-0B5C4D7E8F90}) failed, result = 1627: "
                                "asking again\n";

TEST_P(OpenRetryTest, AsksAgainUnlessTheProductIsUnknown) {
    const OpenRetryCase& c = GetParam();
    FakeInstaller fake(4);
    ASSERT_TRUE(fake.IsLoaded());
    FakeMsiState& state = fake.State();
    // The fake answers the first openFailures opens with openFailureResult and the later ones with
    // openResult, so a count of 0 gives the same answer from the first open on.
    state.openFailures = c.failures;
    state.openFailureResult = c.failureResult;
    state.openResult = c.laterResult;
    // Version, path and state are good in every case, so the outcome depends on the opens alone.
    std::strcpy(state.productVersion, "4.0.96");
    std::strcpy(state.componentPath, "C:\\Apps\\Scrivo\\key.dat");
    state.componentState = INSTALLSTATE_LOCAL;
    ClearTrace();
    int major = -1, minor = -1, build = -1;
    char path[261] = "as it was";
    EXPECT_EQ(c.expectedResult,
              FindExistingInstallationsWith(fake.Module(), UNKNOWN_PRODUCT, major, minor, build,
                                            UNKNOWN_PRODUCT, 0, path, 260));
    EXPECT_EQ(c.expectedOpens, state.opens);
    EXPECT_EQ(c.expectedTraces, TracedTexts());
    if (c.expectedResult) {
        EXPECT_EQ(96, build);
        EXPECT_STREQ("C:\\Apps\\Scrivo", path);
        // However many opens failed before, only the one that succeeded produced a handle, so
        // exactly one close is due.
        EXPECT_EQ(1, state.closes);
    } else {
        EXPECT_STREQ("as it was", path);
        EXPECT_EQ(0, state.closes);
    }
}

// Each failed open that is followed by another writes one line: two failures and a success make
// three opens and two such lines. In FailingEveryTime the limit is eight opens, so seven lines ask
// again and the eighth failure writes the closing line instead. An unknown product is a final
// answer at whatever open it comes and adds no line.
INSTANTIATE_TEST_SUITE_P(
    Answers, OpenRetryTest,
    testing::Values(
        OpenRetryCase{"UnknownProductIsNotAskedAgain", 0, 0, ERROR_UNKNOWN_PRODUCT, 0, 1, {}},
        OpenRetryCase{"FailuresThenSuccess",
                      2,
                      ERROR_FUNCTION_FAILED,
                      ERROR_SUCCESS,
                      1,
                      3,
                      {kAskingAgain1627, kAskingAgain1627,
                       "Raw component path: C:\\Apps\\Scrivo\\key.dat\n"}},
        OpenRetryCase{"FailureThenUnknownProduct",
                      1,
                      ERROR_FUNCTION_FAILED,
                      ERROR_UNKNOWN_PRODUCT,
                      0,
                      2,
                      {kAskingAgain1627}},
        OpenRetryCase{"FailingEveryTime",
                      0,
                      0,
                      ERROR_FUNCTION_FAILED,
                      0,
                      8,
                      {kAskingAgain1627, kAskingAgain1627, kAskingAgain1627, kAskingAgain1627,
                       kAskingAgain1627, kAskingAgain1627, kAskingAgain1627,
                       "CPreInstallDlg::FindExistingInstallations> MsiOpenProductA("
                       "{6E1F7A52-2C1B-4D8E-9A3F-0B5C4D7E8F90}) still failed after 8 attempts, "
                       "result = 1627: taken as not installed\n"}},
        // Any other failure is asked again as well, and traced with its own code.
        OpenRetryCase{"OtherFailureThenSuccess",
                      1,
                      ERROR_BAD_CONFIGURATION,
                      ERROR_SUCCESS,
                      1,
                      2,
                      {"CPreInstallDlg::FindExistingInstallations> MsiOpenProductA("
                       "{6E1F7A52-2C1B-4D8E-9A3F-0B5C4D7E8F90}) failed, result = 1610: asking "
                       "again\n",
                       "Raw component path: C:\\Apps\\Scrivo\\key.dat\n"}}),
    [](const testing::TestParamInfo<OpenRetryCase>& info) { return info.param.label; });

// Only a local component gives a folder, even when the library wrote a path for another state.
TEST_F(FakeInstallerTest, ComponentThatIsNotLocalGivesAnEmptyFolder) {
    for (const int state : {INSTALLSTATE_ABSENT, INSTALLSTATE_SOURCE, INSTALLSTATE_UNKNOWN}) {
        SCOPED_TRACE(state);
        // SetUp cleared the trace only once, so each state needs its own clean start for the
        // comparison with a single line.
        ClearTrace();
        std::strcpy(m_fake.State().productVersion, "9.1.1");
        // A plausible path is set although the state is not local; a query that looked at the text
        // alone would return C:\Apps\Core here.
        std::strcpy(m_fake.State().componentPath, "C:\\Apps\\Core\\key.dat");
        m_fake.State().componentState = state;
        EXPECT_EQ(1, Query());
        EXPECT_EQ(9, m_major);
        // The product remains installed at 9.1.1, but the buffer is emptied. This is the visible
        // difference from a product that is not installed.
        EXPECT_STREQ("", m_path);
        EXPECT_EQ(260u, m_fake.State().componentSizeIn);
        EXPECT_EQ(Lines{"Couldn't get path to component\n"}, TracedTexts());
    }
}

// A key path longer than the survey's buffer is asked for again with the room the Installer says
// it needs: the folder is whole, never cut, and never one above the real one.
TEST_F(FakeInstallerTest, AKeyPathLongerThanTheBufferIsAskedForAgainWithTheRoomItNeeds) {
    // The folder has 3 + 250 = 253 characters, and "\Voices\key.dat" adds 15, which makes a key
    // path of 268. The key path is too long for 260 characters, while the folder that results from
    // climbing one level fits.
    const std::string folder = "C:\\" + std::string(250, 'f');
    const std::string keyPath = folder + "\\Voices\\key.dat";
    std::strcpy(m_fake.State().productVersion, "4.0.96");
    std::strcpy(m_fake.State().componentPath, keyPath.c_str());
    m_fake.State().componentState = INSTALLSTATE_LOCAL;
    // Makes the fake take the offered size into account, so that the first query with 260 comes up
    // short and a second one is needed.
    m_fake.State().componentSizeChecked = true;
    int major = -1, minor = -1, build = -1;
    CString found = "as it was";
    // A value no outcome here produces: reading 0 afterwards proves that the query wrote the error
    // and did not simply leave it.
    UINT error = 99;
    EXPECT_EQ(1, FindInstallationWith(m_fake.Module(), UNKNOWN_PRODUCT, major, minor, build,
                                      UNKNOWN_PRODUCT, 1, &found, &error));
    EXPECT_STREQ(folder.c_str(), found.c_str());
    EXPECT_EQ(0u, error);
    EXPECT_EQ(2, m_fake.State().componentQueries);
    // componentSizeIn keeps the size of the first query, lastComponentSizeIn that of the latest:
    // 260, then 268 + 1 = 269, the extra one being for the terminator. The trace gives the 268
    // without it.
    EXPECT_EQ(260u, m_fake.State().componentSizeIn);
    EXPECT_EQ(keyPath.size() + 1, m_fake.State().lastComponentSizeIn);
    EXPECT_EQ(
        (Lines{"CPreInstallDlg::FindExistingInstallations> the key path holds " +
                   std::to_string(keyPath.size()) + " characters: asked again with room for them\n",
               "Raw component path: " + keyPath + "\n"}),
        TracedTexts());

    // A key path that fits is asked for once.
    std::strcpy(m_fake.State().componentPath, "C:\\Apps\\Scrivo\\Voices\\key.dat");
    // Only this counter is reset; the version and the local state set above still apply to the
    // shorter path.
    m_fake.State().componentQueries = 0;
    EXPECT_EQ(1, FindInstallationWith(m_fake.Module(), UNKNOWN_PRODUCT, major, minor, build,
                                      UNKNOWN_PRODUCT, 1, &found, &error));
    EXPECT_STREQ("C:\\Apps\\Scrivo", found.c_str());
    EXPECT_EQ(1, m_fake.State().componentQueries);
    // Back to the 268 character key path for the calls below, which go through the interface with
    // a caller's buffer.
    std::strcpy(m_fake.State().componentPath, keyPath.c_str());

    // The survey's 260 characters hold the folder; a buffer that cannot is left empty, never
    // given a part of it.
    EXPECT_EQ(1, Query(1));
    EXPECT_STREQ(folder.c_str(), m_path);
    // A folder that just fits fills the buffer to its last character and no further.
    char exact[300];
    // Fills the buffer with a marker so that a write past the allowed size can be seen.
    std::memset(exact, 'Z', sizeof exact);
    EXPECT_EQ(1, FindExistingInstallationsWith(m_fake.Module(), UNKNOWN_PRODUCT, major, minor,
                                               build, UNKNOWN_PRODUCT, 1, exact,
                                               static_cast<int>(folder.size()) + 1));
    EXPECT_STREQ(folder.c_str(), exact);
    // The size passed is 253 + 1 = 254, so the folder takes indexes 0 to 252 and the terminator
    // index 253. Index 254 is the first one outside and must still hold the marker.
    EXPECT_EQ('Z', exact[folder.size() + 1]);
    // 100 characters cannot hold the 253 of the folder, so the buffer ends up empty while the
    // product still counts as installed.
    char small[100] = "as it was";
    EXPECT_EQ(1, FindExistingInstallationsWith(m_fake.Module(), UNKNOWN_PRODUCT, major, minor,
                                               build, UNKNOWN_PRODUCT, 1, small, sizeof small));
    EXPECT_STREQ("", small);
}

// The Installer's answer when it could not say whether the product is installed; none for an
// unknown product or an installed one.
struct QueryErrorCase {
    const char* label;
    UINT openResult;
    UINT propertyResult;
    int expectedResult;
    UINT expectedError;
};

class QueryErrorTest : public testing::TestWithParam<QueryErrorCase> {};

TEST_P(QueryErrorTest, IsGivenBackOnlyWhenTheInstallerCouldNotAnswer) {
    const QueryErrorCase& c = GetParam();
    FakeInstaller fake(4);
    ASSERT_TRUE(fake.IsLoaded());
    // No failures are scheduled beforehand, so a failing openResult is met at every attempt and
    // the error arrives once the retries are used up.
    fake.State().openResult = c.openResult;
    fake.State().propertyResult = c.propertyResult;
    std::strcpy(fake.State().productVersion, "4.0.96");
    int major = -1, minor = -1, build = -1;
    UINT error = 99;
    // Without a component code or a folder to fill, only the product and its version are looked
    // at, which is all this question needs.
    EXPECT_EQ(c.expectedResult, FindInstallationWith(fake.Module(), UNKNOWN_PRODUCT, major, minor,
                                                     build, nullptr, 0, nullptr, &error));
    EXPECT_EQ(c.expectedError, error);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QueryErrorTest,
    testing::Values(QueryErrorCase{"Installed", ERROR_SUCCESS, ERROR_SUCCESS, 1, 0},
                    QueryErrorCase{"UnknownProduct", ERROR_UNKNOWN_PRODUCT, ERROR_SUCCESS, 0, 0},
                    QueryErrorCase{"OpenKeptFailing", ERROR_FUNCTION_FAILED, ERROR_SUCCESS, 0,
                                   ERROR_FUNCTION_FAILED},
                    QueryErrorCase{"VersionUnreadable", ERROR_SUCCESS, ERROR_BAD_CONFIGURATION, 0,
                                   ERROR_BAD_CONFIGURATION}),
    [](const testing::TestParamInfo<QueryErrorCase>& info) { return info.param.label; });

TEST_F(FakeInstallerTest, KeyPathTooShortToClimbLeavesTheProductInstalledWithoutFolder) {
    std::strcpy(m_fake.State().productVersion, "9.1.1");
    // Dropping x.dat leaves the root of the drive, and there is no further level to climb. The
    // failure costs only the folder: the answer stays 1, the buffer is emptied and the product
    // handle is closed.
    std::strcpy(m_fake.State().componentPath, "C:\\x.dat");
    m_fake.State().componentState = INSTALLSTATE_LOCAL;
    EXPECT_EQ(1, Query(1));
    EXPECT_STREQ("", m_path);
    EXPECT_EQ((Lines{"Raw component path: C:\\x.dat\n", "FindParentDirectory failed\n"}),
              TracedTexts());
    EXPECT_EQ(1, m_fake.State().closes);
}

TEST_F(FakeInstallerTest, RemovalWithUserInterfaceOwnsItAndRestoresTheDefaultLevel) {
    // Neither value is a real window. The fake only records them, and the test compares them.
    const HWND frame = reinterpret_cast<HWND>(0x1234);
    const HWND previous = reinterpret_cast<HWND>(0x5678);
    // MsiSetInternalUI hands back the former owner window through its pointer argument. The fake
    // returns this one, so that the second call can be checked for passing it on.
    m_fake.State().previousOwner = previous;
    EXPECT_EQ(1, UninstallProductWith(m_fake.Module(), frame, UNKNOWN_PRODUCT, 1));
    ASSERT_EQ(2, m_fake.State().setUICalls);
    EXPECT_EQ(INSTALLUILEVEL_BASIC, m_fake.State().uiLevels[0]);
    EXPECT_EQ(frame, m_fake.State().uiOwners[0]);
    // The level afterwards is the fixed default, whereas the owner window is the one that was in
    // place before.
    EXPECT_EQ(INSTALLUILEVEL_DEFAULT, m_fake.State().uiLevels[1]);
    EXPECT_EQ(previous, m_fake.State().uiOwners[1]);
    EXPECT_STREQ(UNKNOWN_PRODUCT, m_fake.State().configuredProduct);
    EXPECT_EQ(INSTALLLEVEL_DEFAULT, m_fake.State().configuredLevel);
    // The removal is a configure call with the target state absent; there is no separate uninstall
    // function involved.
    EXPECT_EQ(INSTALLSTATE_ABSENT, m_fake.State().configuredState);
    EXPECT_TRUE(TracedTexts().empty());
}

// With nobody at the screen the Installer shows nothing at all during the removal.
TEST_F(FakeInstallerTest, RemovalWithNoUserInterfaceSetsNoneAndRestoresTheDefaultLevel) {
    // REMOVAL_UI_NONE differs from mode 0: it actively silences the Installer and restores the
    // level later, so the interface is set twice, where mode 0 does not touch it.
    EXPECT_EQ(1, UninstallProductWith(m_fake.Module(), nullptr, UNKNOWN_PRODUCT, REMOVAL_UI_NONE));
    ASSERT_EQ(2, m_fake.State().setUICalls);
    EXPECT_EQ(INSTALLUILEVEL_NONE, m_fake.State().uiLevels[0]);
    EXPECT_EQ(INSTALLUILEVEL_DEFAULT, m_fake.State().uiLevels[1]);
    EXPECT_EQ(1, m_fake.State().configureCalls);
}

TEST_F(FakeInstallerTest, RemovalWithoutUserInterfaceLeavesTheLevelAlone) {
    EXPECT_EQ(1, UninstallProductWith(m_fake.Module(), nullptr, UNKNOWN_PRODUCT, 0));
    EXPECT_EQ(0, m_fake.State().setUICalls);
    EXPECT_EQ(1, m_fake.State().configureCalls);
}

// Success that needs a restart is not success here.
TEST_F(FakeInstallerTest, AnyNonZeroAnswerOfTheRemovalIsAFailure) {
    // 3010 in the trace is the number of this code.
    m_fake.State().configureResult = ERROR_SUCCESS_REBOOT_REQUIRED;
    EXPECT_EQ(0, UninstallProductWith(m_fake.Module(), nullptr, UNKNOWN_PRODUCT, 1));
    EXPECT_EQ(Lines{"Uninstall errorcode: 3010\n"}, TracedTexts());
    // The default level is restored after a failed removal too, so the later use of the Installer
    // in this process does not inherit the level of this one.
    EXPECT_EQ(2, m_fake.State().setUICalls);
}

// Runs in a separate probe process whose output carries the trace followed by the result. Even
// when the library cannot be loaded, the load failure stands between the usual first and last
// lines.
TEST(NoInstaller, UninstallFailsWithBothTraceLinesAndTheLoadFailure) {
    ProbeOptions options;
    options.msiLoadOrder = "";
    EXPECT_EQ("Uninstall\n"
              "Uninstall> Could not load msi.dll\n"
              "Finished Uninstall\n"
              "result 0\n",
              RunInstallerProbe(std::string("uninstall ") + UNKNOWN_PRODUCT, options));
}

// The Installer is busy while another process installs: a component setup of a test medium,
// which holds the Installer's mutex as the service does, from before its package until pkgping
// has run. Looking does not keep the mutex: once the setup has ended it is gone.
TEST(InstallerBusy, WhileAComponentSetupInstallsAndNoLongerOnceItHasEnded) {
    // Makes sure that nothing else is installing at the start; otherwise the busy answers below
    // would prove nothing.
    EXPECT_FALSE(IsInstallerBusy());
    harness::Medium medium("addvoices");
    ASSERT_TRUE(medium.Build());
    const std::string setup = medium.SetupPath(COMPONENT_ACAPELA_CORE);
    // The installation is over but for its signal, which waits for this file to go.
    const std::string holdSignal = setup.substr(0, setup.rfind('.')) + ".holdsignal";
    // The file must exist before the setup starts. Created later, it could miss the moment, and
    // the setup might be finished before the first look at the mutex.
    std::ofstream(holdSignal).close();
    harness::ChildProcess installing = harness::ChildProcess::Start("\"" + setup + "\"");
    const char* core = CatalogRow(COMPONENT_ACAPELA_CORE).pszProductCode;
    const DWORD start = GetTickCount();
    // Polls every 50 ms for at most 60 seconds. The unsigned subtraction gives the right span even
    // if the tick counter wraps around in between.
    while (!harness::IsProductInstalled(core) && GetTickCount() - start < 60000)
        Sleep(50);
    ASSERT_TRUE(harness::IsProductInstalled(core));

    EXPECT_TRUE(IsInstallerBusy());
    // Asked twice, because the first look must neither take the mutex nor change the answer for
    // the next one.
    EXPECT_TRUE(IsInstallerBusy());
    DeleteFileA(holdSignal.c_str());
    // Waits for the setup to end before the last look. A handle kept open by the earlier looks
    // would keep the mutex in existence and make that look answer busy.
    EXPECT_EQ(0, installing.Wait());
    EXPECT_FALSE(IsInstallerBusy());

    std::vector<std::string> events;
    for (const harness::Medium::SetupEvent& e : medium.Timeline())
        events.push_back(e.event);
    // The setup's own record confirms the order: busy before the signal and idle only after it, so
    // the two looks above fell inside the busy span.
    EXPECT_EQ((Lines{"start", "busy", "signal", "idle", "end"}), events);
    // The setup installed the core by itself and no InstalledRows keeps track of it, so it has to
    // be removed by hand.
    harness::RemoveProduct(core);
}

// True for files and folders alike, since only the presence of attributes is checked.
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A planted MSI.DLL beside the program and another in its working folder: neither is loaded,
// and the survey still reads the system's Installer. Wine is told to prefer a copy found on the
// search path, as Windows does; a load by bare name then picks the planted one.
TEST(PlantedLibrary, IsNeverLoadedFromTheProgramsFolderOrTheWorkingFolder) {
    harness::TempFolder programFolder;
    harness::TempFolder workingFolder;
    const std::string planted = harness::BinDir() + "planted\\MSI.DLL";
    // The probe is copied to a folder of its own so that the planted library can lie beside it
    // without getting into the folder the other tests run from.
    const std::string program = programFolder.File("plantedprobe.exe");
    ASSERT_TRUE(CopyFileA(harness::BinPath("installerprobe.exe").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(planted.c_str(), programFolder.File("MSI.DLL").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(planted.c_str(), workingFolder.File("MSI.DLL").c_str(), FALSE));
    harness::InstalledRows installed;
    // A real installation gives the survey something that only the system's Installer can report.
    ASSERT_TRUE(installed.Install(COMPONENT_ACAPELA_CORE, "9.1.1", workingFolder.Path() + "Core"));

    ProbeOptions options;
    options.program = program;
    options.workingFolder = workingFolder.Path();
    options.msiLoadOrder = "native,builtin";
    const std::string output = RunInstallerProbe("survey", options);
    EXPECT_NE(std::string::npos,
              output.find("Version 9.1.1 installed in " + workingFolder.Path() + "Core\n"));
    // These checks must come before the control below, which creates the very mark that has to be
    // absent here.
    EXPECT_FALSE(Exists(programFolder.File("loaded.mark")));
    EXPECT_FALSE(Exists(workingFolder.File("loaded.mark")));
    // The control: the planted library does leave its mark when loaded by bare name.
    EXPECT_EQ("loaded\n", RunInstallerProbe("loadbyname", options));
    EXPECT_TRUE(Exists(programFolder.File("loaded.mark")));
}

} // namespace
