// The distributions this project builds.
#include "catalog/Distribution.h"

const Distribution kAddVoicesDistribution = {"addvoices", 1, 0, 1, {}, {}, {}, {}};
const Distribution kNormalDistribution = {"normal", 1, 0, 0, {}, {}, {}, {}};
const Distribution kUpgradeOnlyDistribution = {"upgradeonly", 1, 1, 0, {}, {}, {}, {}};
const Distribution kTavloDistribution = {"tavlo", 0, 0, 0, {}, {}, {}, {}};
