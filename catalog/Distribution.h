// Distribution: what one distribution medium carries and how its launcher behaves.
//
// The catalog's rows are fixed; a distribution chooses which of them (and which language
// variants of the two multi-language products) it carries, the default selections, and the
// modes. The program is built for one distribution, chosen at build time (SETUP_DISTRIBUTION).
// A variant of a distribution is a copy with a few rows changed.
#pragma once

#include "catalog/Catalog.h"

struct Distribution {
    const char* pszName;  // lower-case letters: setup-<name>.exe, SETUP_DISTRIBUTION=<name>
    int nProductKind;     // 0: the keyboard product's distribution; else the main suite's
    int bUpgradeOnlyMode; // only upgrade what is installed
    int bAddVoicesMode;   // add voices to an installed main product
    int bAvailable[NUM_COMPONENTS];
    int bSelected[NUM_COMPONENTS]; // the default choice; dialogs overwrite what they offer
    int bScrivoVariantAvailable[NUM_LANGUAGES];
    int bVocoraVariantAvailable[NUM_LANGUAGES];
};

// Every distribution this project builds media for, in the table of catalog/Distributions.cpp:
// the build makes setup-<name>.exe for each, and SETUP_DISTRIBUTION names the one setup.exe
// carries. A distribution is added there, with its expected contents in the catalog's test.
struct DistributionList {
    const Distribution* first;
    const Distribution* last;
    const Distribution* begin() const { return first; }
    const Distribution* end() const { return last; }
};
DistributionList AllDistributions();
// The distribution of that name, or null when there is none.
const Distribution* FindDistribution(const char* name);

// The table's rows that tests name directly; a new distribution needs no such name.
extern const Distribution& kAddVoicesDistribution; // the default build
extern const Distribution& kNormalDistribution;
extern const Distribution& kUpgradeOnlyDistribution;
extern const Distribution& kTavloDistribution;

// The distribution the program was built for.
const Distribution& BuildDistribution();
