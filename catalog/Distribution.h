// Distribution: what one distribution medium carries and how its launcher behaves.
//
// The catalog's rows are fixed; a distribution chooses which of them (and which language
// variants of the two multi-language products) it carries, the default selections, and the
// modes. The program is built for one distribution, chosen at build time (SETUP_DISTRIBUTION).
// A variant of a distribution is a copy with a few rows changed.
#pragma once

#include "catalog/Catalog.h"

struct Distribution {
    const char* pszName;
    int nProductKind;     // 0: the keyboard product's distribution; else the main suite's
    int bUpgradeOnlyMode; // only upgrade what is installed
    int bAddVoicesMode;   // add voices to an installed main product
    int bAvailable[NUM_COMPONENTS];
    int bSelected[NUM_COMPONENTS]; // the default choice; dialogs overwrite what they offer
    int bScrivoVariantAvailable[NUM_LANGUAGES];
    int bVocoraVariantAvailable[NUM_LANGUAGES];
};

// The distributions this project builds media for.
extern const Distribution kAddVoicesDistribution; // the default build
extern const Distribution kNormalDistribution;
extern const Distribution kUpgradeOnlyDistribution;
extern const Distribution kTavloDistribution;
extern const Distribution kAddOnOnlyDistribution;

// The distribution the program was built for.
const Distribution& BuildDistribution();
