// A recorder's generated tags, from what the device said of itself (its configuration read at
// start-up): per channel its value, alarms, setpoints, unit, scale, tag name, status and
// precision, each once in its group ("PV", "Alarms", ...) and once at the device's top level;
// then the device's own items (date and time, model, host, channel limits, math, messages,
// commands). Channels are named by their number ("CH01") or by the tag name the recorder holds
// where the naming mode asks and the name is fit to be a tag's; addresses always name the
// channel by its number. The DX family adds alarm types, expandable inputs, messages and the
// operation modes; the DXP has none of them.
#pragma once

#include "common/contract/device.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"
#include "drivers/yokogawa/common/recorder/generation_text.h"
#include "drivers/yokogawa/common/recorder/recorder_family.h"

namespace nx::yokogawa::recorder {

// The naming modes of the settings' GenerateTagDBUsing.
inline constexpr int kNameByNumber = 0;
inline constexpr int kNameByTag = 1;
inline constexpr int kNameByTagEnhanced = 2;  // the DX's

// The channel's name in the naming mode; a DX tag name that passes is rewritten in `config`
// (blanks, or periods and at signs, as underscores), so that the channel's "tag" item shows it
// so until the configuration is read again.
CString ChannelName(RecorderFamily family, RecorderConfiguration& config, int channel, int namingMode);

// The failure text of a generation the device refused with `code` (the log-in's 402, 403 and
// 404 by their message, any other code as the device's error).
CString GenerationFailureText(CDevice& device, int code);

void GenerateRecorderTags(RecorderFamily family, RecorderConfiguration& config, int namingMode,
                          kit::TagBuilder& builder);

}  // namespace nx::yokogawa::recorder
