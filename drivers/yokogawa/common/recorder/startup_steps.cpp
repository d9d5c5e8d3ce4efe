/*
 * Finds the next configuration read from the one just done and the recorder's configuration. No
 * state is kept here, so the caller carries the ConfigurationStep along. In the switch, a return
 * names the next read, while a break means the ordinary reads are over and leads to the check for
 * expandable inputs.
 */
#include "drivers/yokogawa/common/recorder/startup_steps.h"

namespace nx::yokogawa::recorder {

int CommDataItems(const RecorderConfiguration& config) {
  if (!config.mathOption || config.math.high == kNoChannel) return 0;
  const int base = config.Large() ? 100 : 30;
  // With base 100, a math.high of 130 gives 30 items; one of 100 or less gives 0, not a negative
  // count.
  return config.math.high > base ? config.math.high - base : 0;
}

std::optional<ConfigurationStep> NextConfigurationStep(ConfigurationStep done, const RecorderConfiguration& config,
                                                       bool expandableInputs) {
  switch (done.step) {
    case RecorderStep::TagNames:
      return ConfigurationStep{RecorderStep::ChannelInfo};
    case RecorderStep::ChannelInfo:
      return ConfigurationStep{RecorderStep::Ranges};
    case RecorderStep::Ranges:
      if (config.mathOption) return ConfigurationStep{RecorderStep::MathRanges};
      break;
    case RecorderStep::MathRanges:
      if (CommDataItems(config) > 0) return ConfigurationStep{RecorderStep::CommData, 1};
      break;
    case RecorderStep::CommData:
      if (done.commDataNumber < CommDataItems(config)) {
        return ConfigurationStep{RecorderStep::CommData, done.commDataNumber + 1};
      }
      break;
    default:
      return std::nullopt;
  }
  if (done.step != RecorderStep::ExternalRanges && expandableInputs && config.expandable) {
    return ConfigurationStep{RecorderStep::ExternalRanges};
  }
  return std::nullopt;
}

}  // namespace nx::yokogawa::recorder
