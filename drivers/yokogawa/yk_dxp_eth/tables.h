// The DXP Ethernet driver's models (DX100P and DX200P) and its address tables.
#pragma once

#include <array>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

namespace nx::yokogawa::yk_dxp_eth {

inline constexpr int kModelCount = 2;
extern const std::array<recorder::RecorderModel, kModelCount> kModels;
extern const recorder::AddressTables kTables;

}  // namespace nx::yokogawa::yk_dxp_eth
