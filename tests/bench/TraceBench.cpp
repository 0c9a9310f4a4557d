// Benchmark: the cost of a trace call when no trace viewer runs (run by hand under Wine).
#include <cstdio>

#include "tests/bench/TraceTiming.h"

int main() {
    const int calls = 100000000;
    const double seconds = TimeTraceCalls(calls);
    std::printf("%d trace calls without a viewer: %.3f s, %.2f ns per call\n", calls, seconds,
                seconds * 1e9 / calls);
    return 0;
}
