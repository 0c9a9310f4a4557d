// Real Windows Installer packages for the tests: built with wixl from a catalog row's product
// and component codes at a version the test chooses, installed into the test's prefix and
// removed again.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

struct PackageSpec {
    std::string name;          // product name
    std::string productCode;   // braced GUID
    std::string componentCode; // braced GUID of the component that holds the key path
    std::string version;       // ProductVersion, e.g. "9.1.1"
    // Folders between INSTALLDIR and the folder of the key path file, so that climbing this
    // many levels from the key path's folder gives the install folder.
    int keyPathDepth = 0;
    // Its removal fails: a custom action that runs only when the product is removed ends with
    // an error, and the Installer keeps the product, answering kRefusedRemoval.
    bool refusesRemoval = false;
};

// The Installer's answer to the removal of a package that refuses it: Wine's answers
// ERROR_FUNCTION_FAILED for the failed custom action, where Windows answers ERROR_INSTALL_FAILURE.
constexpr UINT kRefusedRemoval = ERROR_FUNCTION_FAILED;

// The package of catalog row `row` (product code, component code, name, parent levels) at
// `version`.
PackageSpec PackageForRow(int row, const std::string& version);

// Builds the package into msiPath (a Windows path) with wixl; true when the file was written.
bool BuildPackage(const PackageSpec& wanted, const std::string& msiPath);

// Installs silently with the given properties (e.g. "INSTALLDIR=\"C:\\Apps\\X\" ALLUSERS=1");
// answers the Installer's result (0 on success).
UINT InstallPackage(const std::string& msiPath, const std::string& properties);

// Builds and installs the package of `row` at `version` into `folder`; true on success. With
// `refusesRemoval`, the package's removal fails (see PackageSpec).
bool InstallRow(int row, const std::string& version, const std::string& folder,
                bool refusesRemoval = false);

// Where the tests install the main product.
constexpr char kScrivoFolder[] = "C:\\Program Files\\Scrivo";
// The main product installed at `version` into kScrivoFolder, its language file (SCLang.txt)
// saying French, as its French setup leaves it; true on success.
bool InstallFrenchScrivo(const std::string& version = "4.0.96");

bool IsProductInstalled(const char* productCode);
// The installed "ProductVersion", empty when not installed.
std::string InstalledVersion(const char* productCode);
UINT RemoveProduct(const char* productCode);
// The install folder of catalog row `row` as the survey finds it (the folder of its component's
// key path, climbed the row's parent levels), without a trailing backslash; empty when the
// product is not installed or the Installer knows no folder for it.
std::string InstalledFolderOfRow(int row);

// The products one test installed, removed again when it ends: the tests of one program share
// a Wine prefix, and a product left behind would be found by the next test.
class InstalledRows {
  public:
    InstalledRows() = default;
    InstalledRows(const InstalledRows&) = delete;
    InstalledRows& operator=(const InstalledRows&) = delete;
    ~InstalledRows();
    // InstallRow, remembering the product.
    bool Install(int row, const std::string& version, const std::string& folder);
    // A package the test built itself.
    UINT Install(const PackageSpec& wanted, const std::string& msiPath,
                 const std::string& properties);

  private:
    std::vector<std::string> m_productCodes;
};

// A Unix symbolic link at `link` to `target` (Windows paths of this Wine prefix), made by the
// system's ln: under Wine it shows no reparse point, and a write or a delete through its name
// reaches the target. False when it could not be made.
bool MakeUnixSymbolicLink(const std::string& link, const std::string& target);

} // namespace harness
