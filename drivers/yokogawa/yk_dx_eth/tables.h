// The DX Ethernet driver's models (DX100, DX200, MV100, MV200, DX1000 and DX2000 families) and
// its address tables.
#pragma once

#include <array>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

namespace nx::yokogawa::yk_dx_eth {

inline constexpr int kModelCount = 25;
extern const std::array<recorder::RecorderModel, kModelCount> kModels;
extern const recorder::AddressTables kTables;

}  // namespace nx::yokogawa::yk_dx_eth
