// Construction of a run's state from a distribution: the catalog rows and the configuration.
#include "launcher/SetupState.h"

#include "common/Trace.h"

CSetupState::CSetupState(const Distribution& distribution)
    : m_nProductKind(distribution.nProductKind), m_bUpgradeOnlyMode(distribution.bUpgradeOnlyMode),
      m_bTavloPackage(distribution.nProductKind == 0 ? 1 : 0),
      m_bAddVoicesMode(distribution.bAddVoicesMode), m_Components() {
    TraceMessage("NUM_COMPONENTS: %d, NUMSCRIVO4_COMPONENTS: %d, NUMSCRIVO3_COMPONENTS: %d\n",
                 NUM_COMPONENTS, NUMSCRIVO4_COMPONENTS, NUMSCRIVO3_COMPONENTS);
}

CSetupState::~CSetupState() = default;
