// Which rows a clean-up removes. Platform-free: the clean-up (Cleanup.h) removes them, the plan
// names them beforehand.
#pragma once

#include "catalog/Catalog.h"

struct SurveyFindings;

// The box that tells a clean-up's success (not localised).
constexpr const char* CLEANUP_DONE_TEXT = "Existing installations successfully removed.";

// "/clean3" examines the keyboard product, the main product, the speech add-on, the core and
// the regional voice packs of rows 4 to 10.
constexpr int CLEAN3_ROWS = 11;

// The installed rows that the clean-up `mode` (0: "/cleanall", every row; any other value:
// "/clean3", rows 0 to 10) removes, in catalog order, into `rows`; answers how many. Several rows
// name the same product (the previous-generation rows repeat rows 1 to 11): the survey marks them
// all installed, but the product is removed once, for the first of them.
int RowsToRemove(const SurveyFindings& found, int mode, int (&rows)[NUM_COMPONENTS]);

// The products that /uninstall LIST names, by row: the main product, the add-on and the voices.
struct NamedRemovals {
    bool bGiven = false;
    bool bRow[NUM_COMPONENTS] = {};
};

// The installed rows of `named` into `rows`, in an order that leaves no product without what it
// needs: the add-on first (it goes with the main product, named or not), the voices, then the
// main product; each product once. Answers how many.
int RowsNamedToRemove(const SurveyFindings& found, const NamedRemovals& named,
                      int (&rows)[NUM_COMPONENTS]);

// The add-on goes only because the main product is named.
bool AddOnGoesWithMainProduct(const SurveyFindings& found, const NamedRemovals& named);
