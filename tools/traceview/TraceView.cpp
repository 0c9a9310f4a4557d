// traceview: the trace viewer that support engineers run beside setup.exe and pkgping.exe.
#include "tools/traceview/Viewer.h"

int main(int argc, char** argv) {
    return RunTraceView(argc, argv, kSystemStartCalls);
}
