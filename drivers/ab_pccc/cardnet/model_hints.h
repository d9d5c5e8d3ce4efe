// The address-help texts of each model: the network models' texts of the family (SLC by
// slot on both SLC models), by data type, with the data type and whether the tag may be
// written.
#pragma once

#include <vector>

#include "drivers/ab_pccc/common/network_model_hints.h"

namespace nx::cardnet {

using AddressHint = ab_pccc::AddressHint;

// None for a model the driver does not have.
std::vector<AddressHint> ModelHints(int model);

}  // namespace nx::cardnet
