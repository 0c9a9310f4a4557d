// Construction of a run's state from a distribution.
#include "state/SetupState.h"

#include "common/Trace.h"

CSetupState::CSetupState(const Distribution& distribution)
    : m_medium(distribution), m_chosen(distribution) {
    TraceMessage("NUM_COMPONENTS: %d, NUMSCRIVO4_COMPONENTS: %d, NUMSCRIVO3_COMPONENTS: %d\n",
                 NUM_COMPONENTS, NUMSCRIVO4_COMPONENTS, NUMSCRIVO3_COMPONENTS);
}
