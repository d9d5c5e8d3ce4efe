// The address hints of a CX model: the channels, math ranges, internal loops (where the model
// has them), external loops, the device's items, communication data, digital points, relay
// points (where the model has them) and internal switches.
#pragma once

#include "drivers/yokogawa/common/recorder/models.h"

class CModelInfo;

namespace nx::yokogawa::yk_cx_eth {

void AddCxHints(CModelInfo& info, const recorder::RecorderModel& model);

}  // namespace nx::yokogawa::yk_cx_eth
