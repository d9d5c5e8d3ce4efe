// The simulator's item persistence page: its wizard and property templates.
#pragma once

#include "drivers/dbsim/sim_common/pages/item_persistence_page.h"

namespace nx::dbsim {

inline constexpr ItemPersistenceForm kSimPersistencePage{
    .wizardTemplate = 20006, .propertyTemplate = 30006, .browse = false};

}  // namespace nx::dbsim
