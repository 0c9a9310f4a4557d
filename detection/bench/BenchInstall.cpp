// benchinstall: installs the rows a typical add-voices machine has (the main product, the core,
// a regional voice pack and the French locale pack) for the survey benchmark.
#include <cstdio>

#include "catalog/Catalog.h"
#include "tests/harness/Packages.h"

int main() {
    const struct {
        int row;
        const char* version;
        const char* folder;
    } installs[] = {{COMPONENT_SCRIVO, "4.0.96", "C:\\Bench\\Scrivo"},
                    {COMPONENT_ACAPELA_CORE, "9.1.1", "C:\\Bench\\Acapela"},
                    {COMPONENT_ACAPELA_FR, "9.1.1", "C:\\Bench\\Acapela FR"},
                    {COMPONENT_LOCALE_FR_EU, "9.1.1", "C:\\Bench\\Acapela Locale"}};
    for (const auto& install : installs) {
        if (!harness::InstallRow(install.row, install.version, install.folder)) {
            std::fprintf(stderr, "benchinstall: row %d did not install\n", install.row);
            return 1;
        }
    }
    return 0;
}
