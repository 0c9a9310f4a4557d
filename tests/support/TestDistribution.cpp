// Unit tests construct their states from the distribution they need; code that asks for the
// program's own distribution gets the default build's.
#include "catalog/Distribution.h"

const Distribution& BuildDistribution() {
    return kAddVoicesDistribution;
}
