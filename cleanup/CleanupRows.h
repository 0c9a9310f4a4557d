// Which rows a clean-up removes. Platform-free: the clean-up (Cleanup.h) removes them, the plan
// names them beforehand.
#pragma once

#include "catalog/Catalog.h"

class CSetupState;

// The box that tells a clean-up's success (not localised).
constexpr const char* CLEANUP_DONE_TEXT = "Existing installations successfully removed.";

// "/clean3" examines the keyboard product, the main product, the speech add-on, the core and
// the regional voice packs of rows 4 to 10.
constexpr int CLEAN3_ROWS = 11;

// The installed rows that the clean-up `mode` (0: "/cleanall", every row; any other value:
// "/clean3", rows 0 to 10) removes, in catalog order, into `rows`; answers how many. Several rows
// name the same product (the previous-generation rows repeat rows 1 to 11): the survey marks them
// all installed, but the product is removed once, for the first of them.
int RowsToRemove(const CSetupState& state, int mode, int (&rows)[NUM_COMPONENTS]);
