// A box's text on one report line.
#include "common/ReportText.h"

CString OneReportLine(const char* text) {
    CString line;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n')
            line += "\\n";
        else
            line += *p;
    }
    return line;
}
