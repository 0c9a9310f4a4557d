// Benchmark (run by hand under Wine): the time from the start of the launchers to the first box
// of the one that goes on, for one launcher alone and for five started together, on an
// add-voices medium with the main product installed. Each round answers the box (61309) with
// Cancel, so nothing is installed and the rounds can follow one another; the medians of the
// rounds are printed, with the time until the four launchers that gave way had ended.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"

using namespace harness;

namespace {

// Generous: on a loaded machine five surveys side by side took more than a minute.
constexpr DWORD kBoxPatienceMs = 600000;

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Timing {
    double firstBox = -1;   // from the first start to the first visible box
    double othersGone = -1; // from the first start until every other launcher had ended
};

// Starts `count` launchers 10 ms apart, as the scenario does, and times the first box and the
// end of the launchers that gave way; -1 for what never came.
Timing TimeLaunchers(const Medium& medium, int count) {
    const std::string launcher = "\"" + medium.LauncherPath() + "\"";
    std::vector<ChildProcess> launchers;
    const double start = NowMs();
    for (int i = 0; i < count; ++i) {
        launchers.push_back(ChildProcess::Start(launcher));
        if (i + 1 < count)
            Sleep(10);
    }
    Timing timing;
    const HWND box = WaitForDialog(nullptr, 0, kBoxPatienceMs);
    if (!box) {
        for (ChildProcess& process : launchers)
            process.Kill();
        return timing;
    }
    timing.firstBox = NowMs() - start;
    DWORD asking = 0;
    GetWindowThreadProcessId(box, &asking);
    bool othersEnded = true;
    for (ChildProcess& process : launchers) {
        if (process.Id() != asking)
            othersEnded = process.Wait(kBoxPatienceMs) != -1 && othersEnded;
    }
    if (othersEnded)
        timing.othersGone = NowMs() - start;
    PressButton(box, IDCANCEL);
    for (ChildProcess& process : launchers)
        process.Wait(kBoxPatienceMs);
    return timing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!InstallFrenchScrivo())
        return 1;
    Medium medium("addvoices");
    if (!medium.Build())
        return 1;

    std::vector<double> alone;
    std::vector<double> together;
    std::vector<double> othersGone;
    for (int round = 0; round < rounds; ++round) {
        alone.push_back(TimeLaunchers(medium, 1).firstBox);
        const Timing five = TimeLaunchers(medium, 5);
        together.push_back(five.firstBox);
        othersGone.push_back(five.othersGone);
        std::printf("round %d: alone %.0f ms; five together %.0f ms, the other four gone after "
                    "%.0f ms\n",
                    round + 1, alone.back(), together.back(), othersGone.back());
    }
    std::printf("median of %d rounds: alone %.0f ms; five together %.0f ms (ratio %.2f), the "
                "other four gone after %.0f ms\n",
                rounds, Median(alone), Median(together), Median(together) / Median(alone),
                Median(othersGone));
    return 0;
}
