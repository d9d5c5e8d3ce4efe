// The memory-based driver's item persistence page: its wizard and property templates, both
// with the Browse button.
#pragma once

#include "drivers/dbsim/sim_common/pages/item_persistence_page.h"

namespace nx::memtags {

inline constexpr nx::dbsim::ItemPersistenceForm kMemPersistencePage{
    .wizardTemplate = 20766, .propertyTemplate = 30766, .browse = true};

}  // namespace nx::memtags
