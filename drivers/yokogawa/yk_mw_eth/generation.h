// An MW100's generated tags, from its cache after the configuration reads: per channel of the
// measuring and (with math) math ranges its value, the analog and pulse-width outputs of its
// output modules, alarms, alarm set points and types, unit, scales, tag, status and precision,
// each once in its group and once at the unit's top level; the digital outputs and inputs of
// its DO and DI modules; the unit's items (date, time, model, host, address, serial number,
// channel limits, math control and communication data, alarm reset, operation mode, error
// display, command, reload, clock). Channels are named by number ("CH001", "CHA005") or, in
// naming mode 1, by a copy of the unit's tag text with its periods and blanks as underscores
// where that makes a tag's name; addresses always name them by number. Only the value tags
// carry scaling values: the raw span, the scale, Double and the unit.
#pragma once

#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/yokogawa/mw_unit.h"

namespace nx::yokogawa::yk_mw_eth {

void GenerateMwTags(const mw::MwUnit& unit, int namingMode, kit::TagBuilder& builder);

}  // namespace nx::yokogawa::yk_mw_eth
