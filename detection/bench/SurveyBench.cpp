// surveybench: the cost of the launcher's survey over what the Windows Installer itself takes.
//
// In one Wine prefix, after benchinstall has installed a few rows, it times rounds of
//  - the bare sequence: for each of the 65 rows, load the system's MSI.DLL, resolve the four
//    entry points, open the product, read its version and component path when it opens, close
//    it, free the library;
//  - SurveyInstallations(), the same queries through the launcher's code, with its
//    trace lines and marker-file reads (through the real trace channel, no viewer running).
// Rounds alternate; the medians and their ratio are printed. Run by hand:
//   tests/wine/wine-run --template <build>/wine-template <build>/bin/surveybench.exe [rounds]
#include <windows.h>

#include <msi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "catalog/Distribution.h"
#include "detection/Survey.h"
#include "framework/Handle.h"
#include "state/SetupState.h"
#include "tests/support/ThisMachine.h"

namespace {

template <typename Function> Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::string SystemInstallerPath() {
    const UINT size = GetSystemDirectoryA(nullptr, 0);
    std::string path(size, '\0');
    path.resize(GetSystemDirectoryA(&path[0], size));
    return path + "\\MSI.DLL";
}

int BareSurvey(const std::string& msiPath) {
    using OpenFn = UINT(WINAPI*)(LPCSTR, MSIHANDLE*);
    using CloseFn = UINT(WINAPI*)(MSIHANDLE);
    using PropertyFn = UINT(WINAPI*)(MSIHANDLE, LPCSTR, LPSTR, LPDWORD);
    using PathFn = INSTALLSTATE(WINAPI*)(LPCSTR, LPCSTR, LPSTR, LPDWORD);
    int installed = 0;
    for (const CatalogEntry& row : kCatalog) {
        const UniqueHModule msi(
            LoadLibraryExA(msiPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        const auto open = Entry<OpenFn>(msi.get(), "MsiOpenProductA");
        const auto close = Entry<CloseFn>(msi.get(), "MsiCloseHandle");
        const auto property = Entry<PropertyFn>(msi.get(), "MsiGetProductPropertyA");
        const auto componentPath = Entry<PathFn>(msi.get(), "MsiGetComponentPathA");
        MSIHANDLE product = 0;
        if (open(row.pszProductCode, &product) != ERROR_SUCCESS)
            continue;
        char version[100];
        DWORD versionSize = sizeof version;
        property(product, "ProductVersion", version, &versionSize);
        char path[261];
        DWORD pathSize = 260;
        componentPath(row.pszProductCode, row.pszComponentCode, path, &pathSize);
        close(product);
        ++installed;
    }
    return installed;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // The products go in through a process of their own, so that this one has never loaded
    // MSI.DLL before it is timed (as the launcher has not).
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string installer(self, length);
    installer = installer.substr(0, installer.find_last_of('\\') + 1) + "benchinstall.exe";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(installer.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        std::fprintf(stderr, "surveybench: benchinstall.exe did not start\n");
        return 1;
    }
    const UniqueHandle process(pi.hProcess);
    const UniqueHandle thread(pi.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD installExit = 1;
    GetExitCodeProcess(process.get(), &installExit);
    if (installExit != 0)
        return 1;

    const std::string msiPath = SystemInstallerPath();
    std::vector<double> bare, survey;
    int bareInstalled = 0, surveyInstalled = 0;
    for (int round = 0; round < rounds; ++round) {
        SurveyFindings found;
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        bareInstalled = BareSurvey(msiPath);
        QueryPerformanceCounter(&t1);
        // Timed whole; what it found is counted below.
        (void)SurveyInstallations(ThisMachine().installer, ThisMachine().files, found);
        QueryPerformanceCounter(&t2);
        bare.push_back(Milliseconds(t0, t1));
        survey.push_back(Milliseconds(t1, t2));
        surveyInstalled = 0;
        for (const FoundProduct& row : found.rows)
            surveyInstalled += row.bInstalled;
    }
    const double bareMedian = Median(bare), surveyMedian = Median(survey);
    std::printf("rounds %d; rows found installed: bare %d, survey %d\n", rounds, bareInstalled,
                surveyInstalled);
    std::printf("bare sequences  median %.1f ms (min %.1f)\n", bareMedian,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("survey          median %.1f ms (min %.1f)\n", surveyMedian,
                *std::min_element(survey.begin(), survey.end()));
    std::printf("ratio survey/bare %.3f (launcher overhead %+.1f%%)\n", surveyMedian / bareMedian,
                100.0 * (surveyMedian / bareMedian - 1.0));
    return 0;
}
