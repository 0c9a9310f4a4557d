// The check of the medium: the scan below a folder of the test, and the boxes for setup programs
// missing beside the running program.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "common/Path.h"
#include "detection/SourceCheck.h"
#include "framework/Handle.h"
#include "framework/Modal.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/support/StandInUser.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/ThisMachine.h"

namespace {

using Lines = std::vector<std::string>;

// A medium in a folder of the test, holding the setup programs it is given.
class MediumTest : public testing::Test {
  protected:
    void Carry(const char* setupPath) {
        std::string path = m_medium.Path() + setupPath;
        CreateDirectoryA(path.substr(0, path.find_last_of('\\')).c_str(), nullptr);
        std::ofstream(path, std::ios::binary) << "MZ";
    }
    bool Check(const CSetupState& state) {
        ClearTrace();
        m_reported.clear();
        return CheckSourcePathsIn(state.m_medium, ThisMachine().files, m_medium.Path().c_str(),
                                  [this](int row, const char* name, const char* path) {
                                      m_reported.push_back(std::to_string(row) + " " + name + " " +
                                                           path);
                                  });
    }
    harness::TempFolder m_medium;
    Lines m_reported;
};

TEST_F(MediumTest, EverySetupPresentPassesWithoutReports) {
    const CSetupState state(kAddVoicesDistribution);
    for (const int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        Carry(kCatalog[row].pszSetupPath);
    EXPECT_TRUE(Check(state));
    EXPECT_TRUE(m_reported.empty());
    EXPECT_TRUE(TracedTexts().empty());
}

// Row 39 is missing too but lies after the first row with a missing setup.
TEST_F(MediumTest, MissingSetupIsReportedAndLaterRowsAreNotLookedAt) {
    const CSetupState state(kAddVoicesDistribution);
    Carry(kCatalog[COMPONENT_ACAPELA_CORE].pszSetupPath);
    EXPECT_FALSE(Check(state));
    EXPECT_EQ(Lines{"27 " + std::string(kCatalog[COMPONENT_LOCALE_FR_EU].pszName) + " " +
                    m_medium.Path() + kCatalog[COMPONENT_LOCALE_FR_EU].pszSetupPath},
              m_reported);
    EXPECT_EQ(Lines{"CheckSourcePaths() missing product (i) 27,bMultiLanguageProduct is FALSE\n"},
              TracedTexts());
}

// Every row but the three carried is unavailable and has no setup on this medium.
TEST_F(MediumTest, UnavailableRowsAreNeverLookedFor) {
    Distribution coreOnly = kAddVoicesDistribution;
    coreOnly.bAvailable[COMPONENT_LOCALE_FR_EU] = 0;
    coreOnly.bAvailable[39] = 0;
    const CSetupState state(coreOnly);
    Carry(kCatalog[COMPONENT_ACAPELA_CORE].pszSetupPath);
    EXPECT_TRUE(Check(state));
    EXPECT_TRUE(TracedTexts().empty());
}

// The variant's own availability counts for a multi-language row, not the row's.
TEST_F(MediumTest, EachAvailableLanguageVariantIsLookedFor) {
    Distribution german = kAddVoicesDistribution;
    german.bScrivoVariantAvailable[LANGUAGE_GERMAN] = 1;
    german.bScrivoVariantAvailable[LANGUAGE_SPANISH] = 1;
    const CSetupState state(german);
    for (const int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39})
        Carry(kCatalog[row].pszSetupPath);
    Carry(kScrivoVariants[LANGUAGE_SPANISH].pszSetupPath);
    EXPECT_FALSE(Check(state));
    EXPECT_EQ(Lines{"1 Scrivo " + m_medium.Path() + kScrivoVariants[LANGUAGE_GERMAN].pszSetupPath},
              m_reported);
    EXPECT_EQ(Lines{"CheckSourcePaths() missing product (i) 1, LangStruct (j)2, "
                    "bMultiLanguageProduct is TRUE\n"},
              TracedTexts());
    Carry(kScrivoVariants[LANGUAGE_GERMAN].pszSetupPath);
    EXPECT_TRUE(Check(state));
}

// Answers every message box of this process from a second thread, keeping what each showed.
class BoxAnswerer {
  public:
    BoxAnswerer()
        : m_thread([this] {
              while (!m_stop) {
                  HWND box = harness::WaitForDialog(nullptr, GetCurrentProcessId(), 100);
                  if (!box || !IsWindowVisible(box))
                      continue;
                  m_boxes.push_back(harness::ReadDialog(box));
                  harness::PressButton(box, IDOK);
                  while (IsWindow(box) && !m_stop)
                      Sleep(10);
              }
          }) {}
    ~BoxAnswerer() { Stop(); }
    const std::vector<harness::DialogView>& Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_boxes;
    }

  private:
    std::atomic<bool> m_stop{false};
    std::vector<harness::DialogView> m_boxes;
    std::thread m_thread;
};

// Beside the test program there is no medium at all: the two available Scrivo variants are both
// missing, each with its own box, and the core (available too) is never looked for.
// The machine's files read whole past MAX_PATH (a medium, a main product's folder of 255
// characters and its marker); a long path that is not a full one is nobody's file.
TEST(MachineFiles, AreFoundAndReadWholePastMaxPath) {
    harness::TempFolder folder;
    std::string deep = folder.Path() + std::string(200, 'd');
    const auto wide = [](const std::string& path) {
        return std::wstring(L"\\\\?\\") + std::wstring(path.begin(), path.end());
    };
    ASSERT_TRUE(CreateDirectoryW(wide(deep).c_str(), nullptr));
    deep += "\\" + std::string(100, 'e');
    ASSERT_TRUE(CreateDirectoryW(wide(deep).c_str(), nullptr));
    const std::string marker = deep + "\\SCLang.txt";
    ASSERT_GT(marker.size(), static_cast<size_t>(MAX_PATH));
    IFiles& files = ThisMachine().files;

    unsigned long error = 0;
    EXPECT_EQ(NewFile::Made, files.MakeNew(marker.c_str(), error));
    EXPECT_EQ(NewFile::AlreadyThere, files.MakeNew(marker.c_str(), error));
    {
        const UniqueFileHandle file(CreateFileW(wide(marker).c_str(), GENERIC_WRITE, 0, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        WriteFile(file.get(), "french", 6, &written, nullptr);
    }
    EXPECT_TRUE(files.Exists(marker.c_str()));
    EXPECT_TRUE(files.IsFile(marker.c_str()));
    EXPECT_FALSE(files.IsFile(deep.c_str()));
    // "." and ".." are resolved before the prefix, which would take them for names.
    const std::string climbing = deep + "\\..\\" + std::string(100, 'e') + "\\.\\SCLang.txt";
    for (const std::string& path : {marker, climbing}) {
        char text[200] = "";
        unsigned read = 0;
        EXPECT_EQ(FileRead::Read, files.ReadStart(path.c_str(), text, 199, read)) << path;
        EXPECT_EQ(std::string(text, read), "french") << path;
    }
    const std::string relative = marker.substr(3);
    char text[200] = "";
    unsigned read = 0;
    EXPECT_EQ(FileRead::NotOpened, files.ReadStart(relative.c_str(), text, 199, read));
    EXPECT_FALSE(files.Exists(relative.c_str()));
    EXPECT_EQ(NewFile::Failed, files.MakeNew((relative + ".new").c_str(), error));
    DeleteFileW(wide(marker).c_str());
    RemoveDirectoryW(wide(deep).c_str());
    RemoveDirectoryW(wide(deep.substr(0, deep.rfind('\\'))).c_str());
}

// What the wide calls are given: a path as it is below MAX_PATH; past it, a full path made whole
// behind the long-path prefix; a long path that is not a full one is not formed at all.
TEST(SystemPath, PrefixesOnlyAFullPathThatPassesMaxPath) {
    const std::string name(300, 'n');
    const std::wstring wideName(name.begin(), name.end());
    const struct {
        std::string path;
        const wchar_t* prefix; // null: not formed
        std::wstring rest;
    } cases[] = {
        {"C:\\short\\file.txt", L"", L"C:\\short\\file.txt"},
        {"C:\\" + name, L"\\\\?\\", L"C:\\" + wideName},
        {"C:\\x\\..\\" + name + "\\.\\f", L"\\\\?\\", L"C:\\" + wideName + L"\\f"},
        {"\\\\server\\share\\" + name, L"\\\\?\\UNC", L"\\server\\share\\" + wideName},
        {"\\\\?\\C:\\" + name, L"", L"\\\\?\\C:\\" + wideName},
        {name, nullptr, L""},
        {"x\\" + name, nullptr, L""},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<wchar_t[]> formed = SystemPath(c.path.c_str());
        if (!c.prefix) {
            EXPECT_EQ(formed, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(formed, nullptr) << c.path;
        EXPECT_EQ(std::wstring(formed.get()), c.prefix + c.rest) << c.path;
    }
}

TEST(SourceCheckBoxes, OneErrorBoxPerMissingVariantThenTheCheckStops) {
    Distribution twoVariants = BuildDistribution();
    twoVariants.bScrivoVariantAvailable[LANGUAGE_ENGLISH] = 1;
    twoVariants.bScrivoVariantAvailable[LANGUAGE_FRENCH] = 1;
    const CSetupState state(twoVariants);
    StandInUser user;
    ClearTrace();

    CString testFolder;
    ASSERT_TRUE(GetModuleFolder(testFolder));
    BoxAnswerer answerer;
    EXPECT_FALSE(CheckSourcePaths(state.m_medium, ThisMachine().files, testFolder, user));
    const std::vector<harness::DialogView>& boxes = answerer.Stop();

    ASSERT_EQ(2u, boxes.size());
    for (const harness::DialogView& box : boxes) {
        EXPECT_EQ("Internal error: Scrivo missing", harness::Utf8(box.Text()));
        EXPECT_EQ(std::vector<int>{IDOK}, box.Buttons());
    }
    // Each box is reported with its text and answer.
    EXPECT_EQ((Lines{"CheckSourcePaths() missing product (i) 1, LangStruct (j)0, "
                     "bMultiLanguageProduct is TRUE\n",
                     "Report> box 0 shown: Internal error: Scrivo missing\n",
                     "Report> box 0 answered: OK\n",
                     "CheckSourcePaths() missing product (i) 1, LangStruct (j)1, "
                     "bMultiLanguageProduct is TRUE\n",
                     "Report> box 0 shown: Internal error: Scrivo missing\n",
                     "Report> box 0 answered: OK\n"}),
              TracedTexts());
}

// Closed from outside (a later launcher) at the first of two "missing" boxes: the box ends and
// no further box of the check is shown. The launcher's window takes a close that comes while a
// box waits by ending every box of the run for good, which a test process can do only once: the
// check runs in a child process of this program.
TEST(SourceCheckBoxes, AClosedFirstBoxIsTheLastOne) {
    std::string program(MAX_PATH, '\0');
    program.resize(GetModuleFileNameA(nullptr, &program[0], MAX_PATH));
    harness::TempFolder folder;
    const std::string report = folder.File("child.xml");
    harness::ChildProcess child = harness::ChildProcess::Start(
        "\"" + program +
        "\" --gtest_also_run_disabled_tests --gtest_filter=SourceCheckChild.DISABLED_"
        "ClosedAtTheFirstBox --gtest_output=xml:" +
        report);
    EXPECT_EQ(0, child.Wait(60000));
    std::ifstream in(report);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, xml.find("<testsuites tests=\"1\" failures=\"0\"")) << xml;
}

// Stands in for the launcher's window: a close that comes while a box waits ends the run's
// boxes, as the frame does.
class ClosableFrame {
  public:
    ClosableFrame() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SourceCheckFrame";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    }
    ~ClosableFrame() { DestroyWindow(m_hwnd); }
    ClosableFrame(const ClosableFrame&) = delete;
    ClosableFrame& operator=(const ClosableFrame&) = delete;
    HWND Handle() const { return m_hwnd; }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg != WM_CLOSE)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        CancelModalLoops();
        return 0;
    }
    HWND m_hwnd = nullptr;
};

// Beside the test program there is no medium: the German and the Spanish variant of the main
// product are both missing.
TEST(SourceCheckChild, DISABLED_ClosedAtTheFirstBox) {
    Distribution twoVariants = BuildDistribution();
    twoVariants.bScrivoVariantAvailable[LANGUAGE_GERMAN] = 1;
    twoVariants.bScrivoVariantAvailable[LANGUAGE_SPANISH] = 1;
    const CSetupState state(twoVariants);
    ClosableFrame frame;
    ASSERT_NE(nullptr, frame.Handle());
    StandInUser user;
    user.m_owner = frame.Handle();
    CString childFolder;
    ASSERT_TRUE(GetModuleFolder(childFolder));

    std::atomic<bool> checked{false};
    std::vector<harness::DialogView> boxes;
    std::thread laterLauncher([&] {
        while (!checked) {
            HWND box = harness::WaitForDialog(nullptr, GetCurrentProcessId(), 100);
            if (!box || !IsWindowVisible(box))
                continue;
            boxes.push_back(harness::ReadDialog(box));
            PostMessageA(frame.Handle(), WM_CLOSE, 0, 0);
            while (IsWindow(box) && !checked)
                Sleep(10);
        }
    });
    EXPECT_FALSE(CheckSourcePaths(state.m_medium, ThisMachine().files, childFolder, user));
    checked = true;
    laterLauncher.join();

    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Internal error: Scrivo missing", harness::Utf8(boxes[0].Text()));
}

} // namespace
