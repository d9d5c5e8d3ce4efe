// The address hints of the MW100: the measuring channels' forms, the math channels' (without
// the module forms DI, DO, AOVolt, AOmA and PWM), then one line for each further item in table
// order, 61 lines in all.
#pragma once

#include "drivers/yokogawa/common/recorder/models.h"

class CModelInfo;

namespace nx::yokogawa::yk_mw_eth {

void AddMwHints(CModelInfo& info, const recorder::RecorderModel& model);

}  // namespace nx::yokogawa::yk_mw_eth
