// What a run planned beside what it did, read from its trace texts (a viewer's, or the lines of
// its log), so that a whole-run test can check that the run did its plan.
#pragma once

#include <string>
#include <vector>

namespace harness {

struct PlanAgainstRun {
    // "remove R" and "start R <command line>", in order.
    std::vector<std::string> planned;
    std::vector<std::string> done;
    std::string plannedOutcome; // the keyword of "Report> plan outcome", empty without a plan
    std::string outcome;        // the keyword of the run's "Report> outcome"
    std::vector<std::string> departures; // the texts of "Report> departed from the plan"
    // Every line of the plan, whole, with its line end.
    std::vector<std::string> planLines;
};

// From the texts one launcher traced, in order. `newScrivoFolder` is the folder in which the run
// installed the main product, put where the plan names it only as the folder its setup chooses.
PlanAgainstRun ReadPlanAgainstRun(const std::vector<std::string>& texts,
                                  const std::string& newScrivoFolder = "");
// The texts of the launcher's records of a log in the trace viewer's format (its /log file).
std::vector<std::string> TextsOfLog(const std::string& log);

// True, or false with what differs in `why`, when the run did its plan: all of it when it ended
// as planned, what it did of it otherwise (a user's cancel, a close), and no departure traced.
bool RunDidItsPlan(const PlanAgainstRun& run, std::string& why);

} // namespace harness
