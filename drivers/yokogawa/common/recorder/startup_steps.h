// The steps a recorder's transaction goes through before its request, and the order of the
// channel configuration's reads: tag names, channel information and ranges, then with the math
// option the math ranges and one communication-data read an item, and the expandable inputs'
// ranges where the device has them (the DX family's only).
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/yokogawa/recorder_configuration.h"

namespace nx::yokogawa::recorder {

// The step a transaction is at.
enum class RecorderStep : std::uint8_t {
  Greeting,
  UserName,
  UserFunction,  // the DXP's: "user", or the user function's word
  UserId,        // the DXP's
  Password,
  UserLevel,
  ByteOrder,
  // The identity: "_C", "YN?" (the DX1000's and DX2000's "YB?"), "*I", "QA?".
  SystemConfig,
  HostName,
  SerialNumber,
  Qa,
  ClockSet,
  MathStart,
  // The channel configuration: "ST?", "FE1", "SR?", then with the math option "SO?" and the
  // communication data ("CM"), with expandable inputs "ER?".
  TagNames,
  ChannelInfo,
  Ranges,
  MathRanges,
  CommData,
  ExternalRanges,
  Request,
};

// Where the configuration reads are: the step, and the communication-data item it reads.
struct ConfigurationStep {
  RecorderStep step = RecorderStep::TagNames;
  int commDataNumber = 1;
};

// The read after `done`, or nothing when the configuration is read whole.
std::optional<ConfigurationStep> NextConfigurationStep(ConfigurationStep done, const RecorderConfiguration& config,
                                                       bool expandableInputs);

// The communication-data items of the device: one for each math channel past its base.
int CommDataItems(const RecorderConfiguration& config);

}  // namespace nx::yokogawa::recorder
