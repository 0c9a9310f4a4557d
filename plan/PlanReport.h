// A plan as the report lines that say it (REPORT_PLAN_ of common/RunReport.h). Platform-free.
#pragma once

#include "framework/FunctionRef.h"
#include "framework/String.h"

struct RunPlan;

// The one line of a check (/check) whose plan removes and starts nothing, with the outcome's
// keyword.
constexpr const char* CHECK_UP_TO_DATE =
    "up to date: the medium would install, upgrade or remove nothing on this machine (%s)\n";

// The text of a string of the table, by its number (the run's language's).
using PlanStringLoader = CFunctionRef<CString(unsigned stringId)>;
// Takes one whole line of the plan, with its line end.
using PlanLineSink = CFunctionRef<void(const char* line)>;

// Each action of the plan as one line, in order, then the outcome's line.
void WritePlanLines(const RunPlan& plan, const PlanStringLoader& load, const PlanLineSink& emit);
