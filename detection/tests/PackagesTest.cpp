// The package tooling itself: a package built with wixl installs into the folder asked for and
// is removed again; one that refuses its removal stays installed with its files.
#include <gtest/gtest.h>

#include "tests/harness/Harness.h"
#include "tests/harness/Packages.h"

namespace {

// The round trip has to run in this order: a package is built, installed, queried while installed,
// removed and queried again. Building and installing are asserted, since the later checks mean
// nothing without an installed product.
TEST(Packages, BuildsInstallsAndRemovesAPackage) {
    harness::TempFolder folder;
    harness::PackageSpec wanted;
    // The literal is split after \xe7 because a hex escape takes in every hex digit that follows:
    // unsplit, the "a" of "ais" would be read as part of it. The name also carries a non-ASCII
    // byte and double quotes through the package build.
    wanted.name = "Acapela Fran\xe7"
                  "ais \"Claire\"";
    wanted.productCode = "{1C0E5E2A-0B7B-4F43-9E53-6A1D0E5C7A01}";
    wanted.componentCode = "{1C0E5E2A-0B7B-4F43-9E53-6A1D0E5C7A02}";
    wanted.version = "9.1.1";
    // A depth of 2 puts the key file at Level1\Level2\key.dat below the install folder, the path
    // looked up after the install.
    wanted.keyPathDepth = 2;
    const std::string msi = folder.File("p.msi");
    ASSERT_TRUE(harness::BuildPackage(wanted, msi));
    // The blank in the folder name makes the quotes around the INSTALLDIR value necessary.
    const std::string installDir = folder.Path() + "Install Dir";
    ASSERT_EQ(0u, harness::InstallPackage(msi, "INSTALLDIR=\"" + installDir + "\" ALLUSERS=1"));
    EXPECT_TRUE(harness::IsProductInstalled(wanted.productCode.c_str()));
    EXPECT_EQ("9.1.1", harness::InstalledVersion(wanted.productCode.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES,
              GetFileAttributesA((installDir + "\\Level1\\Level2\\key.dat").c_str()));
    EXPECT_EQ(0u, harness::RemoveProduct(wanted.productCode.c_str()));
    EXPECT_FALSE(harness::IsProductInstalled(wanted.productCode.c_str()));
    // A product that is gone has empty text for its version.
    EXPECT_EQ("", harness::InstalledVersion(wanted.productCode.c_str()));
}

TEST(Packages, APackageThatRefusesItsRemovalStaysInstalled) {
    harness::TempFolder folder;
    harness::PackageSpec wanted;
    wanted.name = "Refusing";
    wanted.productCode = "{1C0E5E2A-0B7B-4F43-9E53-6A1D0E5C7A03}";
    wanted.componentCode = "{1C0E5E2A-0B7B-4F43-9E53-6A1D0E5C7A04}";
    wanted.version = "9.1.0";
    wanted.refusesRemoval = true;
    const std::string msi = folder.File("refusing.msi");
    ASSERT_TRUE(harness::BuildPackage(wanted, msi));
    const std::string installDir = folder.Path() + "Refusing";
    // No key path depth is set for this package, so its key file is expected directly in the
    // install folder.
    ASSERT_EQ(0u, harness::InstallPackage(msi, "INSTALLDIR=\"" + installDir + "\" ALLUSERS=1"));

    EXPECT_EQ(harness::kRefusedRemoval, harness::RemoveProduct(wanted.productCode.c_str()));
    // The refusal code alone would not show that nothing was lost, so the registration and the
    // file are each checked after it.
    EXPECT_EQ("9.1.0", harness::InstalledVersion(wanted.productCode.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((installDir + "\\key.dat").c_str()));
}

} // namespace
