// The post-install actions against the prefix's registry and desktops: the keyboard product's
// INI-file mapping, the speech-token clean-up and the probe for the main product's shortcut.
#include "runner/PostInstall.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/Harness.h"
#include "tests/support/TraceRecorder.h"

namespace {

// Windows looks below this key to send profile calls for Tavlo3.ini to the registry instead of a
// file.
const char kMappingKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\Tavlo3.ini";
const char kTavloUserKey[] = "Software\\Tavlo3";
// The parent of the key below; the tests need it by itself to place a sibling and to remove the
// whole branch.
const char kTokenEnums[] = "SOFTWARE\\Microsoft\\Speech\\Voices\\TokenEnums";
const char kAcapelaTokenEnum[] =
    "SOFTWARE\\Microsoft\\Speech\\Voices\\TokenEnums\\Acapela Multimedia Scrivo 3";

// Gives each test a registry without the mapping and the user key. There is no clean-up
// afterwards: what a test leaves stays until the next test of this fixture starts.
class PostInstall : public testing::Test {
  protected:
    void SetUp() override {
        harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kMappingKey);
        harness::DeleteKeyTree(HKEY_CURRENT_USER, kTavloUserKey);
        // Emptied at the end of the preparation, because several tests compare the complete trace
        // and must not see lines of an earlier one.
        ClearTrace();
    }
};

// A registry value in raw form, so that its type and its terminating NUL can be checked and not
// just its text.
struct StoredValue {
    DWORD type = REG_NONE;
    std::string data; // every byte stored, the terminating NUL included
};

// Asks twice: first without a buffer for the type and the size, then for the bytes themselves.
// False when the key or the value is missing; `value` may then be partly filled and must not be
// used.
bool ReadValue(HKEY root, const char* path, const char* name, StoredValue& value) {
    UniqueHKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The buffer must have its full size before the second query writes into it.
    value.data.assign(size, '\0');
    return RegQueryValueExA(key.get(), name, nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&value.data[0]), &size) == ERROR_SUCCESS;
}

// Answers 0 for a missing key as well as for an empty one, so a test that must tell them apart has
// to ask for the key itself.
DWORD ValueCount(HKEY root, const char* path) {
    UniqueHKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return 0;
    DWORD values = 0;
    RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                     nullptr, nullptr, nullptr, nullptr);
    return values;
}

TEST_F(PostInstall, MapsTheFiveSectionsOfTavlo3IniToTheCurrentUser) {
    EXPECT_EQ(RegistryMapIniFile(), 1);

    // Each text gets an explicit NUL because a std::string built from a literal drops it, while
    // the registry stores it with the value. The prefix #USR: sends the section to the current
    // user's part of the registry.
    const std::pair<const char*, std::string> expected[] = {
        {"** DEFAULT **", std::string("#USR:Software\\Tavlo3\\** DEFAULT **") + '\0'},
        {"** Tavlo Setup **", std::string("#USR:Software\\Tavlo3\\** Tavlo Setup **") + '\0'},
        {"** Tavlo Color Table **",
         std::string("#USR:Software\\Tavlo3\\** Tavlo Color Table **") + '\0'},
        {"Delays", std::string("#USR:Software\\Tavlo3\\Delays") + '\0'},
        {"** Tavlo Scanning **", std::string("#USR:Software\\Tavlo3\\** Tavlo Scanning **") + '\0'},
    };
    // The loop below would not notice an additional value; the exact count does.
    EXPECT_EQ(ValueCount(HKEY_LOCAL_MACHINE, kMappingKey), 5u);
    for (const auto& [name, data] : expected) {
        StoredValue value;
        ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, kMappingKey, name, value)) << name;
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << name;
        EXPECT_EQ(value.data, data) << name;
    }
    // The mapping points below this key, and RegistryMapIniFile is expected to create it along
    // with the values.
    EXPECT_TRUE(harness::KeyExists(HKEY_CURRENT_USER, kTavloUserKey));
    EXPECT_EQ(TracedOutput(), "");
}

TEST_F(PostInstall, RewritesAMappingThatIsAlreadyThere) {
    // ASSERT, because without a successful first call the second would not meet an existing
    // mapping.
    ASSERT_EQ(RegistryMapIniFile(), 1);
    EXPECT_EQ(RegistryMapIniFile(), 1);
    EXPECT_EQ(ValueCount(HKEY_LOCAL_MACHINE, kMappingKey), 5u);
}

// The mapping key exists, but this user may only read it (and delete it, so the test can tidy
// up), as for a user without write access to HKEY_LOCAL_MACHINE. Wine checks a key's access
// list when the key is opened, so creating it "again" for writing is refused.
class ReadOnlyMappingKey {
  public:
    // Creates the key with full access first and only then replaces its access list; in the other
    // order there would be no handle with the right to change it.
    ReadOnlyMappingKey() {
        UniqueHKey key;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMappingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key.put(), nullptr);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // In this SDDL text P keeps inherited entries out, which could otherwise grant writing
        // again; the single entry gives everyone key read, delete and the right to change the
        // list.
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KRSDWD;;;WD)", SDDL_REVISION_1,
                                                             &descriptor, nullptr);
        // True only if all the steps succeeded. Otherwise the key might still be writable, and the
        // test stops at IsProtected() instead of checking the wrong situation.
        m_protected =
            key && descriptor &&
            RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        // The conversion allocates the descriptor and leaves it to the caller to free; after a
        // failed conversion the pointer is null, which LocalFree accepts.
        LocalFree(descriptor);
    }
    // Runs at the end of the test even when an ASSERT leaves it early, so the protected key does
    // not get in the way of later tests.
    ~ReadOnlyMappingKey() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kMappingKey); }
    bool IsProtected() const { return m_protected; }

  private:
    bool m_protected = false;
};

TEST_F(PostInstall, AMappingKeyThatCannotBeOpenedForWritingGetsNothing) {
    const ReadOnlyMappingKey readOnly;
    ASSERT_TRUE(readOnly.IsProtected());
    ClearTrace();

    EXPECT_EQ(RegistryMapIniFile(), 0);

    // Error 5 is ERROR_ACCESS_DENIED, traced in hexadecimal and in decimal. Comparing the whole
    // list also shows that nothing else was tried and traced after the refusal.
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{"CMainFrame::RegistryMapIniFile()-> "
                                                      "RegCreateKeyEx() failed, return value was "
                                                      "0x5 (5)\n"});
    EXPECT_EQ(ValueCount(HKEY_LOCAL_MACHINE, kMappingKey), 0u);
    // The user's key must be missing too: a failed mapping leaves nothing half done.
    EXPECT_FALSE(harness::KeyExists(HKEY_CURRENT_USER, kTavloUserKey));
}

// One set of arguments that RegistryAddNewValue must refuse, with the one line it traces.
struct AddValueCase {
    const char* name;
    // A flag instead of a handle, because the real key is opened only when the test runs.
    bool nullKey;
    const char* valueName;
    const char* value;
    const char* trace;
};

// Takes WithParamInterface and not TestWithParam, because PostInstall already derives from
// testing::Test and a second such base would be ambiguous.
class AddNewValueRefusals : public PostInstall, public testing::WithParamInterface<AddValueCase> {};

TEST_P(AddNewValueRefusals, TraceTheirReasonAndWriteNothing) {
    const AddValueCase& c = GetParam();
    ASSERT_TRUE(harness::CreateKey(HKEY_CURRENT_USER, kTavloUserKey));
    UniqueHKey key;
    // Opened with full access, so a refusal can only come from the arguments and not from missing
    // rights.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTavloUserKey, 0, KEY_ALL_ACCESS, key.put()),
              ERROR_SUCCESS);
    ClearTrace();

    EXPECT_EQ(RegistryAddNewValue(c.nullKey ? nullptr : key.get(), c.valueName, c.value), 0);

    // Exactly one line is allowed: with several bad arguments the first check that fails must end
    // the call.
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{c.trace});
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kTavloUserKey), 0u);
}

// A null value and an empty one are told apart: both are refused, each with its own message.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AddNewValueRefusals,
    testing::Values(AddValueCase{"NoKey", true, "Delays", "x",
                                 "CMainFrame::RegistryAddNewValue()-> hKeyIni is NULL\n"},
                    AddValueCase{"NoName", false, nullptr, "x",
                                 "CMainFrame::RegistryAddNewValue()-> lpszSection is NULL\n"},
                    AddValueCase{"NoValue", false, "Delays", nullptr,
                                 "CMainFrame::RegistryAddNewValue()-> lpszValue is NULL\n"},
                    AddValueCase{"EmptyValue", false, "Delays", "",
                                 "CMainFrame::RegistryAddNewValue()-> lpszValue has no "
                                 "characters\n"},
                    // Null key and null name: the key is checked first.
                    AddValueCase{"NoKeyAndNoName", true, nullptr, "x",
                                 "CMainFrame::RegistryAddNewValue()-> hKeyIni is NULL\n"}),
    [](const testing::TestParamInfo<AddValueCase>& info) { return std::string(info.param.name); });

TEST_F(PostInstall, AValueThatCannotBeWrittenIsTracedWithItsErrorAndAnswers0) {
    ASSERT_TRUE(harness::CreateKey(HKEY_CURRENT_USER, kTavloUserKey));
    UniqueHKey readOnly;
    // Read access is enough to open the key but not to write a value. The arguments are all valid,
    // so the call passes its own checks and fails in RegSetValueExA.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTavloUserKey, 0, KEY_READ, readOnly.put()),
              ERROR_SUCCESS);
    ClearTrace();

    EXPECT_EQ(RegistryAddNewValue(readOnly.get(), "Delays", "#USR:x"), 0);

    EXPECT_EQ(TracedTexts(), std::vector<std::string>{"CMainFrame::RegistryAddNewValue()-> "
                                                      "RegSetValueEx() failed, the return code "
                                                      "was  0x5 (5)\n"});
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kTavloUserKey), 0u);
}

TEST(AcapelaTokenEnum, IsDeletedAndItsSiblingsStay) {
    ASSERT_TRUE(harness::CreateKey(HKEY_LOCAL_MACHINE, kAcapelaTokenEnum));
    // A second key under the same parent shows that only the one sub-key is removed and not the
    // branch around it.
    const std::string sibling = std::string(kTokenEnums) + "\\Other Voices";
    ASSERT_TRUE(harness::CreateKey(HKEY_LOCAL_MACHINE, sibling.c_str()));

    EXPECT_EQ(DeleteAcapelaTokenEnum(), 1);

    EXPECT_FALSE(harness::KeyExists(HKEY_LOCAL_MACHINE, kAcapelaTokenEnum));
    EXPECT_TRUE(harness::KeyExists(HKEY_LOCAL_MACHINE, sibling.c_str()));
    // This suite has no fixture, so the test removes its sibling key itself.
    harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, sibling.c_str());
}

TEST(AcapelaTokenEnum, AbsentIsNoFailure) {
    harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kAcapelaTokenEnum);
    EXPECT_EQ(DeleteAcapelaTokenEnum(), 1);
    // First only the key itself is missing, now its parent as well; both must count as success,
    // since the key is gone either way.
    harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kTokenEnums);
    EXPECT_EQ(DeleteAcapelaTokenEnum(), 1);
}

// The shortcut probe on one desktop.
struct ShortcutCase {
    const char* name;
    int folderId;
    bool present;
};

class ScrivoShortcut : public PostInstall, public testing::WithParamInterface<ShortcutCase> {
  protected:
    // The buffer starts empty and the result of the query is not looked at, so a failure shows as
    // an empty string, which the test asserts against.
    static std::string Desktop(int folderId) {
        char folder[MAX_PATH] = "";
        SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, folder);
        return folder;
    }
};

TEST_P(ScrivoShortcut, IsFoundOnlyWhereItIs) {
    const ShortcutCase& c = GetParam();
    const std::string desktop = Desktop(c.folderId);
    ASSERT_FALSE(desktop.empty());
    const std::string shortcut = desktop + "\\Scrivo 2 Fr.lnk";
    // Removes a shortcut left by an earlier run, without which the cases that expect none could
    // fail.
    DeleteFileA(shortcut.c_str());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the probe runs. Its text is no real shell link, and the probe must find it all the same.
    if (c.present)
        std::ofstream(shortcut) << "[InternetShortcut]\n";
    ClearTrace();

    // Starts with a text, so that the check for an empty path proves that the probe cleared it.
    CString path = "stale";
    EXPECT_EQ(LookForScrivoIcon(c.folderId, path), c.present ? 1 : 0);

    std::vector<std::string> expectedTrace{"CMainFrame::LookForScrivoIcon> Looking for " +
                                           shortcut + "\n"};
    // The search line is traced in either case; a miss adds a second line to it.
    if (!c.present)
        expectedTrace.push_back("Not found\n");
    EXPECT_EQ(TracedTexts(), expectedTrace);
    EXPECT_EQ(std::string(path.c_str()), c.present ? shortcut : "");
    DeleteFileA(shortcut.c_str());
}

// Both desktops are tried with and without the shortcut, so a probe that ignored the folder id or
// always gave the same answer would fail.
INSTANTIATE_TEST_SUITE_P(
    Desktops, ScrivoShortcut,
    testing::Values(ShortcutCase{"OnTheUsersDesktop", CSIDL_DESKTOPDIRECTORY, true},
                    ShortcutCase{"NotOnTheUsersDesktop", CSIDL_DESKTOPDIRECTORY, false},
                    ShortcutCase{"OnTheCommonDesktop", CSIDL_COMMON_DESKTOPDIRECTORY, true},
                    ShortcutCase{"NotOnTheCommonDesktop", CSIDL_COMMON_DESKTOPDIRECTORY, false}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

// Without its folder the common desktop cannot be named: the probe does not create it.
TEST_F(PostInstall, AFailingFolderQueryCountsAsNotFound) {
    char folder[MAX_PATH] = "";
    // Asked while the folder still exists, because its name is needed to move it away and back.
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                               folder),
              S_OK);
    const std::string aside = std::string(folder) + " (moved by a test)";
    // Renaming keeps whatever is on the desktop, which deleting the folder would not. ASSERT,
    // since without the move the query would succeed.
    ASSERT_TRUE(MoveFileA(folder, aside.c_str()));
    ClearTrace();

    CString path = "stale";
    const int found = LookForScrivoIcon(CSIDL_COMMON_DESKTOPDIRECTORY, path);
    // Looked at before the folder is moved back; afterwards it would exist in any case. Had the
    // probe created it, the move back would also meet a folder of that name.
    const bool created = GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES;
    // Done before the checks, so that the desktop is restored whatever they find.
    MoveFileA(aside.c_str(), folder);

    EXPECT_EQ(found, 0);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(created);
    // 25 is the decimal value of CSIDL_COMMON_DESKTOPDIRECTORY; 80070002 is the HRESULT form of
    // error 2, file not found.
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{"CMainFrame::LookForScrivoIcon: Couldn't "
                                                      "get standard directory: 25 "
                                                      "hres=80070002\n"});
}

// Windows answers the folder query for a folder that does not exist with S_FALSE, a success
// code, and an empty buffer; Wine answers an error there. While this lives, the program's calls
// of SHGetFolderPathA (the launcher's code linked into it among them) go to such an answer for
// one folder: the import slot they call through points to the stand-in.
extern "C" decltype(&SHGetFolderPathA) folderQuerySlot __asm__("__imp__SHGetFolderPathA@20");

// At most one may live at a time: a second would save AnswerFalse as the real function, and a
// query for any other folder would then call itself without end.
class FolderQueryAnswersFalse {
  public:
    explicit FolderQueryAnswersFalse(int folderId) {
        // Both statics are set before the slot is changed, because AnswerFalse relies on them from
        // its first call on.
        s_folderId = folderId;
        s_real = folderQuerySlot;
        Point(&AnswerFalse);
    }
    ~FolderQueryAnswersFalse() { Point(s_real); }
    FolderQueryAnswersFalse(const FolderQueryAnswersFalse&) = delete;
    FolderQueryAnswersFalse& operator=(const FolderQueryAnswersFalse&) = delete;

  private:
    // Must match the signature and calling convention of SHGetFolderPathA exactly, since callers
    // reach it through that function's import slot. Queries for other folders go on to the real
    // function.
    static HRESULT WINAPI AnswerFalse(HWND owner, int folderId, HANDLE token, DWORD flags,
                                      LPSTR path) {
        if (folderId != s_folderId)
            return s_real(owner, folderId, token, flags, path);
        path[0] = '\0';
        // S_FALSE is 1 and passes SUCCEEDED(), so a caller that tests only for failure would go on
        // with the empty path.
        return S_FALSE;
    }
    static void Point(decltype(&SHGetFolderPathA) target) {
        DWORD protection = 0;
        // The page holding the import slot may be read-only; it is made writable for the one
        // assignment and then gets its former protection back.
        VirtualProtect(&folderQuerySlot, sizeof folderQuerySlot, PAGE_READWRITE, &protection);
        folderQuerySlot = target;
        VirtualProtect(&folderQuerySlot, sizeof folderQuerySlot, protection, &protection);
    }
    // Static because AnswerFalse is called like a plain API function and has no object to take
    // them from.
    static inline int s_folderId = 0;
    static inline decltype(&SHGetFolderPathA) s_real = nullptr;
};

// An empty answer names no folder: the probe looks for nothing at the root of a drive.
TEST_F(PostInstall, AFolderQueryAnsweringFalseCountsAsNotFound) {
    CString path = "stale";
    int found = 0;
    {
        // The inner block limits the redirection to this one call; the real function is back
        // before the checks run.
        const FolderQueryAnswersFalse missing(CSIDL_COMMON_DESKTOPDIRECTORY);
        found = LookForScrivoIcon(CSIDL_COMMON_DESKTOPDIRECTORY, path);
    }

    EXPECT_EQ(found, 0);
    EXPECT_TRUE(path.IsEmpty());
    // hres=1 is S_FALSE: the probe must take this success code for a failed query and trace no
    // search line, which would name a shortcut without a folder.
    EXPECT_EQ(TracedTexts(), std::vector<std::string>{"CMainFrame::LookForScrivoIcon: Couldn't "
                                                      "get standard directory: 25 hres=1\n"});
}

} // namespace
