// The recorders' binary measured data (the reply to "FD1"): after the 8-byte header the date and
// time of the last data, then one record a channel: a channel field (0x80 and the channel: a
// 32-bit value follows; else the channel most significant byte first and a 16-bit value), the
// alarm status word as received and the value, least significant byte first, signed. The
// recorder's special values (over and under range, errors) follow the data handling; the rest
// are scaled by the channel's decimal exponent or its log scale. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::yokogawa {

// How the special values are delivered.
enum class DataHandling : std::uint8_t {
  None,      // as the raw number (16-bit unsigned, 32-bit signed)
  PlusInf,   // the negative overrange as negative infinity, the others as positive infinity
  MinusInf,  // the positive overrange as positive infinity, the others as negative infinity
};

// A channel's log scale: the value is 10 to the power F + (E - F) * (10^A * K * v - low) /
// (high - low).
struct LogScale {
  int rawExponent = 0;  // A
  int multiplier = 1;   // K
  double rawLow = 0;
  double rawHigh = 0;
  int lowExponent = 0;   // F
  int highExponent = 0;  // E
};

struct ChannelScale {
  int exponent = 0;  // the power of ten turning a raw value into the engineering value
  bool logScale = false;
  int setpointExponent = 0;  // of a log-scale channel's alarm setpoints
  LogScale log;
};

struct DataTime {
  std::uint8_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct DataRecord {
  std::uint16_t channel = 0;
  std::uint16_t status = 0;
  double value = 0;
};

struct BinaryData {
  DataTime time;
  std::vector<DataRecord> records;
};

// `reply`: the whole reply, header included. `scales`: by channel number; a record of a channel
// outside it is left out. False when the header is not whole or its count runs past the reply.
bool DecodeBinaryData(std::span<const std::uint8_t> reply, DataHandling handling, std::span<const ChannelScale> scales,
                      BinaryData& data);

// The engineering value of a raw value, a special value by the handling.
double ScaleValue(std::int32_t raw, bool wide, DataHandling handling, const ChannelScale& scale);

}  // namespace nx::yokogawa
