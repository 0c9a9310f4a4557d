// The application manifests of the three programs: each carries one as resource 1 of type 24,
// with its execution level, the Windows versions it was tested on and its DPI awareness, and
// the system's activation-context parser accepts it (a manifest it rejects keeps a program from
// starting at all).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/harness/Harness.h"

using namespace harness;

namespace {

struct ManifestCase {
    const char* program;
    const char* executionLevel;
};

class Manifest : public testing::TestWithParam<ManifestCase> {};

std::string ManifestOf(const std::string& program) {
    const UniqueHModule module(LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module)
        return std::string();
    HRSRC resource = FindResourceA(module.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    HGLOBAL loaded = resource ? LoadResource(module.get(), resource) : nullptr;
    if (!loaded)
        return std::string();
    return std::string(static_cast<const char*>(LockResource(loaded)),
                       SizeofResource(module.get(), resource));
}

TEST_P(Manifest, IsResourceOneOfTypeTwentyFourAndDeclaresLevelVersionsAndDpiAwareness) {
    const std::string text = ManifestOf(BinPath(GetParam().program));
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(std::string("<requestedExecutionLevel level=\"") +
                        GetParam().executionLevel + "\" uiAccess=\"false\"/>"),
              std::string::npos);
    for (const char* os : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
                           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
                           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
                           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
                           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) // 10 and 11
        EXPECT_NE(text.find(std::string("<supportedOS Id=\"") + os + "\"/>"), std::string::npos)
            << os;
    EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos);
    // Nothing that would change how the dialogs look: no common-controls version 6 dependency.
    EXPECT_EQ(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

TEST_P(Manifest, IsAcceptedByTheActivationContextParser) {
    const std::string program = BinPath(GetParam().program);
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE handle = CreateActCtxA(&context);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx(handle);
}

INSTANTIATE_TEST_SUITE_P(Programs, Manifest,
                         testing::Values(ManifestCase{"setup.exe", "requireAdministrator"},
                                         ManifestCase{"pkgping.exe", "asInvoker"},
                                         ManifestCase{"traceview.exe", "asInvoker"}));

} // namespace
