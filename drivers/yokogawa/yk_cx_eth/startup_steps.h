// The steps a CX transaction goes through before its request: the greeting and log-in, the
// log-in level ("FU0"), the byte order ("BO1"), the identity ("_C", "YN?", "*I", with the math
// option the range-source switch "MY?"), the clock set and math start, the configuration (the
// channel and loop information "FE1", the loop tags "HM?" and, where external loops were
// reported, "GJ?", the channel tags "ST?", ranges "SR?", with math the math ranges "SO?" and one
// communication datum "CM" a math channel past 30, the internal loop ranges "CR?" or, with the
// range source switched on, "MT?", the external loop ranges "GH?", the digital status "FN"), a
// loop's SP and PID numbers ("FP") a set-point write left to read again, and the loops' alarm
// switches ("AT?") before their alarm set points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drivers/yokogawa/yk_cx_eth/device_data.h"

namespace nx::yokogawa::yk_cx_eth {

enum class CxStep : std::uint8_t {
  Greeting,
  UserName,
  Password,
  UserLevel,
  ByteOrder,
  SystemConfig,
  HostName,
  SerialNumber,
  RangeSource,
  ClockSet,
  MathStart,
  ChannelInfo,
  LoopTags,
  ExternalLoopTags,
  TagNames,
  Ranges,
  MathRanges,
  CommData,
  LoopRanges,
  ExternalRanges,
  Digital,
  LoopNumbers,
  AlarmSwitches,
  Request,
};

// The identity's read after `done`; nothing when it is read whole.
std::optional<CxStep> NextIdentityStep(CxStep done, const DeviceData& data);

// The configuration's read after `done` with the communication datum it reads; nothing when it is
// read whole.
struct CxConfigurationStep {
  CxStep step = CxStep::ChannelInfo;
  int commDataNumber = 1;
};
std::optional<CxConfigurationStep> NextConfigurationStep(CxConfigurationStep done, const DeviceData& data);

// Whether a configuration read that failed fails the transaction: the loop tags and the
// communication data do not; the internal loop ranges only where no external loops were reported,
// whose ranges decide instead.
bool DecidesConfiguration(CxStep step, const DeviceData& data);

// The query of a start-up read, CR LF included (`number`: the communication datum, or the loop
// of "FP"); nothing for the steps that are no query.
std::optional<std::string> StepQuery(CxStep step, const DeviceData& data, int number);

}  // namespace nx::yokogawa::yk_cx_eth
