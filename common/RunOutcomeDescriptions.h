// The outcomes of a run in words, for a reader of the trace viewer's summary: the viewer's alone,
// so that setup.exe, which writes only the keywords (common/RunReport.h), does not carry them.
#pragma once

#include "common/RunReport.h"

// One per outcome, in the order of the enumeration.
inline constexpr const char* kRunOutcomeDescriptions[] = {
    "completed: every chosen package was installed and the success message was shown",
    "nothing to do: everything this medium carries is installed and current",
    "cancelled by the user",
    "refused: the launcher showed why and installed nothing more",
    "the medium is incomplete: a setup program it should carry is missing",
    "failed: a package's setup program could not be started",
    "failed: the Windows Installer did not remove an installed copy",
    "closed from outside (a launcher started later, or another program) before the end",
    "ended by the launcher's watchdog, when the run's time limit (an hour unless /timeout set "
    "another) had passed since the installation started",
    "clean-up done: every product found was removed",
    "clean-up failed: a product could not be removed",
    "stopped: another installation was in progress for longer than the launcher waits",
    "nothing to do: every component chosen is installed already",
    "the main product was still running when the unattended run had waited as long as it may",
    "the command line was not understood: an unknown switch or name, or a missing value",
    "a product or voice named on the command line is not offered by this medium on this machine",
    "failed: a package's setup ended with an error and sent no completion signal, or its "
    "product was not installed at the medium's version at the end",
    "planned: the plan was written and nothing was changed",
    "the list of switches was asked for; nothing else was done",
    "the log named on the command line could not be written; nothing was looked at or changed",
    "stopped before any change: the Windows Installer could not say whether a product is "
    "installed",
};
static_assert(sizeof kRunOutcomeDescriptions / sizeof kRunOutcomeDescriptions[0] ==
                  sizeof kRunOutcomeTexts / sizeof kRunOutcomeTexts[0],
              "one description per outcome");

constexpr const char* OutcomeDescription(RunOutcome outcome) {
    return kRunOutcomeDescriptions[static_cast<int>(outcome)];
}
