// A CX recorder's generated tags, from what it said of itself at start-up: per channel, per
// internal loop and per external loop whose record the recorder reported, their values, set
// points, outputs, alarms, alarm set points, units, scales, tags, statuses, precisions and
// (internal loops) PID parameters, each once in its group and once at the device's top level;
// the digital points of the units present, the relay points of the relay module and the
// internal switches in their groups; the device's own items. Channels and loops are named by
// their number ("CH01", "LP02", "LP02_SP") or, where the naming mode asks, by the recorder's tag
// when it is fit to be a tag's name; addresses always name them by number.
#pragma once

#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/yokogawa/yk_cx_eth/device_data.h"

namespace nx::yokogawa::yk_cx_eth {

// `switches`: the model's internal switches.
void GenerateCxTags(const DeviceData& data, int switches, int namingMode, kit::TagBuilder& builder);

}  // namespace nx::yokogawa::yk_cx_eth
