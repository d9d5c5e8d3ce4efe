// The model records of the Toyopuc Ethernet driver: each model's name, string device IDs with
// the default ID, at most 1024 devices, a request time-out of 5000 ms by default, an address
// hint for every area, range and type of the model (with its "#" form, its array form and a
// word's bits), and the thirteen statistics tags as model tags of type Long.
#pragma once

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/areas.h"

class CModelInfo;

namespace nx::toyopuc::eth {

inline constexpr int kMaxDevices = 1024;
inline constexpr int kDefaultRequestTimeoutMs = 5000;

void FillModelInfo(Model model, CModelInfo& info);

}  // namespace nx::toyopuc::eth
