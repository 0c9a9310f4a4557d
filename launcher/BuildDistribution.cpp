// The distribution this program is built for, chosen at build time with SETUP_DISTRIBUTION.
#include "catalog/Distribution.h"

const Distribution& BuildDistribution() {
    return SETUP_DISTRIBUTION;
}
