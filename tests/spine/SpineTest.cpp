// The launcher and pkgping as processes: the hidden frame, a later launcher closing an earlier
// one, the upgrade marker on close, pkgping's completion signal, and a launcher for every
// distribution.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "catalog/Distribution.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"

using namespace harness;

namespace {

const char kScrivoKey[] = "SOFTWARE\\Scrivo";
const char kMarkerKey[] = "SOFTWARE\\Scrivo\\UpgradeInstall";

// A launcher started from the build folder, where none of the component setups of its medium
// lie: its check of the medium stops at the first missing setup, with a box that waits for the
// user.
struct Launcher {
    ChildProcess process;
    HWND frame = nullptr;
    HWND box = nullptr;

    Launcher() {
        process = ChildProcess::Start("\"" + BinPath("setup.exe") + "\"");
        frame = WaitForWindow("SCVSETUP", nullptr, process.Id());
        box = WaitForDialog("Scrivo Setup", process.Id());
    }
};

const char kMissingCore[] = "Internal error: Acapela Core Files missing";

// The build reads the distributions' names from the rows of the table; a row it did not read
// would have no launcher to lay its media out with.
TEST(DistributionLaunchers, AreBuiltForEveryDistributionOfTheTable) {
    for (const Distribution& distribution : AllDistributions()) {
        const std::string launcher =
            BinPath(("setup-" + std::string(distribution.pszName) + ".exe").c_str());
        EXPECT_NE(GetFileAttributesA(launcher.c_str()), INVALID_FILE_ATTRIBUTES) << launcher;
    }
}

TEST(LauncherFrame, IsAHiddenWindowOfClassScvsetupTitledScrivoSetup) {
    Launcher launcher;
    ASSERT_NE(launcher.frame, nullptr);
    EXPECT_EQ(ClassNameOf(launcher.frame), "SCVSETUP");
    EXPECT_EQ(Utf8(WindowTextW(launcher.frame)), "Scrivo Setup");
    // Start-up shows and hides the frame at once; from then on only its boxes are seen.
    ASSERT_NE(launcher.box, nullptr);
    EXPECT_FALSE(IsWindowVisible(launcher.frame));
    // The client view fills the frame's client area as its first pane.
    EXPECT_NE(GetDlgItem(launcher.frame, 0xE900), nullptr);
    PressButton(launcher.box, IDOK);
    EXPECT_EQ(launcher.process.Wait(), 0);
}

TEST(LauncherFrame, EveryCloseRemovesTheUpgradeMarkerAndKeepsTheScrivoKey) {
    ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kMarkerKey));
    Launcher launcher;
    ASSERT_NE(launcher.box, nullptr);
    EXPECT_EQ(Utf8(ReadDialog(launcher.box).Text()), kMissingCore);
    PressButton(launcher.box, IDOK);
    EXPECT_EQ(launcher.process.Wait(), 0);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScrivoKey));
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kScrivoKey);
}

TEST(LauncherFrame, ClosesNormallyWithoutAnyScrivoKey) {
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kScrivoKey);
    Launcher launcher;
    ASSERT_NE(launcher.box, nullptr);
    PressButton(launcher.box, IDOK);
    EXPECT_EQ(launcher.process.Wait(), 0);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kScrivoKey));
}

// A close that arrives while a handler waits in a box (a later launcher's, say) does not wait for
// the user: the marker goes at once, the box ends as if cancelled, and the launcher ends.
TEST(LauncherFrame, ACloseWhileABoxWaitsEndsTheBoxAndTheRun) {
    ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kMarkerKey));
    Launcher launcher;
    ASSERT_NE(launcher.box, nullptr);
    PostMessageA(launcher.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher.process.Wait(), 0);
    EXPECT_FALSE(IsWindow(launcher.box));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMarkerKey));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScrivoKey));
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kScrivoKey);
}

TEST(LauncherFrame, ACloseDuringTheAboutBoxEndsEveryBoxAndTheRun) {
    Launcher launcher;
    ASSERT_NE(launcher.box, nullptr);
    PostMessageA(launcher.frame, WM_COMMAND, MAKEWPARAM(57664, 0), 0);
    HWND about = WaitForDialog("About setup", launcher.process.Id());
    ASSERT_NE(about, nullptr);
    bool hasVersionText = false;
    for (const ControlView& c : ReadDialog(about).controls)
        hasVersionText = hasVersionText || Utf8(c.text) == "setup Version 1.0";
    EXPECT_TRUE(hasVersionText);

    PostMessageA(launcher.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher.process.Wait(), 0);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_FALSE(IsWindow(launcher.box));
}

struct PkgPingCase {
    const char* arguments;
};

class PkgPing : public testing::TestWithParam<PkgPingCase> {};

TEST_P(PkgPing, PostsOnePackageDoneToTheLauncherWindowAndExitsWithZero) {
    SignalWindow launcher;
    ChildProcess ping =
        ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"" + GetParam().arguments);
    ASSERT_TRUE(ping.IsStarted());
    // The message arrives while pkgping runs or after it has ended: pump until it has ended,
    // then a little longer.
    while (ping.IsRunning())
        launcher.Pump(20);
    EXPECT_EQ(ping.Wait(), 0);
    launcher.Pump(200);
    const auto& received = launcher.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].msg, 1025u);
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 0);
}

TEST_P(PkgPing, WithoutALauncherEndsSilentlyWithZero) {
    ChildProcess ping =
        ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"" + GetParam().arguments);
    EXPECT_EQ(ping.Wait(), 0);
    EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arguments, PkgPing,
                         testing::Values(PkgPingCase{""}, PkgPingCase{" /cleanall extra words"}));

} // namespace
