// An MW100 tag's fields in its scan tag (MwTagFields) and where it is read. The measured data
// (CH and CHA values, alarms, DI), the output data (AOVolt, AOmA, PWM) and the output states
// (DO) are members of read blocks keyed by the device and the block kind; every other tag is
// answered on its own with its block kind's data length.
#pragma once

#include <cstdint>

#include "drivers/yokogawa/yk_mw_eth/addresses.h"

class CScanTag;

namespace nx::yokogawa::yk_mw_eth {

struct MwTagFields {
  std::int16_t prefixKind = 0;
  std::int16_t suffixKind = 0;
  std::int16_t subKind = 0;
  std::int16_t blockKind = 0;
  std::int16_t writeCommand = 0;
  std::int16_t level = 0;      // the alarm or alarm set point, 1 to 4
  std::int16_t alarmByte = 0;  // of one alarm: 0 for alarms 1 and 2, 1 for 3 and 4
  std::int32_t number = 0;     // the channel or item
  bool errorReported = false;
};

// Where a block member sits: the records of the measured data (12 bytes a channel, math channels
// from the 101st record), the output data (6 bytes a channel, 360 channels a block) and the
// output states (one block of 3 bytes).
inline constexpr int kMeasuredRecordBytes = 12;
inline constexpr int kMathRecordBase = 100;
inline constexpr int kOutputRecordBytes = 6;
inline constexpr int kOutputsPerBlock = 360;
inline constexpr int kOutputStateBytes = 3;

// The record's fields and block place; `deviceNumber` is the device's number in its channel.
void PlaceMwTag(CScanTag& record, const MwAddress& address, int deviceNumber);

const MwTagFields& MwFieldsOf(const CScanTag& record);
MwTagFields& MwFieldsOf(CScanTag& record);

}  // namespace nx::yokogawa::yk_mw_eth
