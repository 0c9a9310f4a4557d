// Benchmark (run by hand under Wine): what recording costs the launcher. A whole three-package
// add-voices run, with its boxes answered OK, timed from the launcher's start to its end: without
// a viewer, and beside a recording viewer (traceview --out) with a windowed program (Notepad)
// opened after the viewer, which once made the viewer probe every line's sender. The runs
// alternate; the medians and their ratio are printed.
//
// usage: trace_recorded_run_bench [VIEWER [ROUNDS]]   (VIEWER: a Windows path to a traceview.exe,
//        by default the build's; ROUNDS: runs of each kind, 3 by default)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogTable.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Session.h"

using namespace harness;

namespace {

const int kInstalledRows[] = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39};

// One run of the launcher, its wall time in milliseconds; the packages it installed are removed
// again.
double TimeLauncher(const Medium& medium) {
    LauncherSession session({}, Answer{IDOK, nullptr});
    const long code = session.Run("\"" + medium.LauncherPath() + "\"");
    if (code != 0)
        std::fprintf(stderr, "the launcher ended with %ld\n", code);
    for (int row : kInstalledRows)
        RemoveProduct(kCatalog[row].pszProductCode);
    return session.WallMilliseconds();
}

// The viewer recording to a file, and Notepad opened after it.
double TimeRecorded(const Medium& medium, const std::string& viewerPath, const TempFolder& folder) {
    ChildProcess viewer =
        ChildProcess::Start("\"" + viewerPath + "\" --out \"" + folder.File("bench.log") + "\"");
    HWND window = WaitForWindow("MfxTraceWindow", nullptr, viewer.Id());
    ChildProcess notepad = ChildProcess::Start("notepad.exe");
    WaitForWindow("Notepad", nullptr, notepad.Id());
    const double ms = window ? TimeLauncher(medium) : 0;
    PostMessageA(window, WM_CLOSE, 0, 0);
    viewer.Wait();
    return ms;
}

double TimeUnrecorded(const Medium& medium) {
    ChildProcess notepad = ChildProcess::Start("notepad.exe");
    WaitForWindow("Notepad", nullptr, notepad.Id());
    return TimeLauncher(medium);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::string viewerPath = argc > 1 ? argv[1] : BinPath("traceview.exe");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (!InstallFrenchScrivo())
        return 1;
    Medium medium("addvoices");
    if (!medium.Build())
        return 1;
    TempFolder folder;

    std::vector<double> unrecorded, recorded;
    for (int i = 0; i < rounds; ++i) {
        unrecorded.push_back(TimeUnrecorded(medium));
        recorded.push_back(TimeRecorded(medium, viewerPath, folder));
        std::printf("round %d: %.0f ms without a viewer, %.0f ms recorded\n", i + 1,
                    unrecorded.back(), recorded.back());
        std::fflush(stdout);
    }
    const double without = Median(unrecorded), with = Median(recorded);
    std::printf("the launcher's lifetime, median of %d: %.0f ms without a viewer, %.0f ms recorded "
                "by %s with Notepad opened after it: ratio %.3f\n",
                rounds, without, with, viewerPath.c_str(), without > 0 ? with / without : 0);
    return 0;
}
