// The request and connect time-out ranges of the Mitsubishi Ethernet drivers' models.
#pragma once

#include "drivers/kit/settings/model_time_outs.h"

namespace nx::mitsubishi {

inline constexpr kit::ModelTimeOuts kEthernetTimeOuts{.requestMs = {50, 9999, 250}, .connectS = {1, 60, 3}};

}  // namespace nx::mitsubishi
