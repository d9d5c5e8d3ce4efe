/*
 * Decodes a binary data reply into its time and channel records, and turns raw numbers into
 * engineering values. DecodeBinaryData bounds the reply by its count, walks records of two lengths
 * and hands each raw value to ScaleValue with its channel's scale. ScaleValue tests for special
 * patterns before any scaling, since they would otherwise pass as ordinary numbers. No state is
 * kept between calls.
 */
#include "drivers/protocols/yokogawa/binary_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "platform/bytes/byte_reader.h"

namespace nx::yokogawa {
namespace {

using bytes::ByteReader;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// From the header's count: the date and time at bytes 12 to 17 and the records from byte 22.
constexpr std::size_t kTimeAt = 12;
constexpr std::size_t kRecordsAt = 22;
constexpr std::uint8_t kWideRecord = 0x80;

constexpr std::uint16_t kSpecial16[] = {0x7FFF, 0x8001, 0x8002, 0x8004, 0x8005};
// Each wide pattern is the 16-bit one repeated in both halves.
constexpr std::uint32_t kSpecial32[] = {0x7FFF7FFF, 0x80018001, 0x80028002, 0x80048004, 0x80058005};

bool IsSpecial(std::int32_t raw, bool wide) {
  if (wide) return std::ranges::find(kSpecial32, static_cast<std::uint32_t>(raw)) != std::end(kSpecial32);
  return std::ranges::find(kSpecial16, static_cast<std::uint16_t>(raw)) != std::end(kSpecial16);
}

double SpecialValue(std::int32_t raw, bool wide, DataHandling handling) {
  // Without handling, 16-bit 0x8001 is delivered as 32769, but wide 0x80018001 as the negative
  // -2147385343.
  const std::uint32_t bits = wide ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
  switch (handling) {
    case DataHandling::None:
      return wide ? static_cast<double>(raw) : static_cast<double>(bits);
    case DataHandling::PlusInf:
      return bits == (wide ? 0x80018001u : 0x8001u) ? -kInfinity : kInfinity;
    case DataHandling::MinusInf:
      return bits == (wide ? 0x7FFF7FFFu : 0x7FFFu) ? kInfinity : -kInfinity;
  }
  return kInfinity;
}

// The scaled raw value's place between rawLow and rawHigh picks the exponent. With A 0, K 1, raw
// range 0 to 1000 and exponents -2 to 2, raw 500 gives 10^0 = 1.
double LogValue(double raw, const LogScale& log) {
  const double span = log.rawHigh - log.rawLow;
  if (span == 0) return kInfinity;
  const double scaled = std::pow(10.0, log.rawExponent) * log.multiplier * raw;
  return std::pow(10.0, log.lowExponent + (log.highExponent - log.lowExponent) * (scaled - log.rawLow) / span);
}

}  // namespace

double ScaleValue(std::int32_t raw, bool wide, DataHandling handling, const ChannelScale& scale) {
  if (IsSpecial(raw, wide)) return SpecialValue(raw, wide, handling);
  if (!wide && scale.logScale) return LogValue(static_cast<std::int16_t>(raw), scale.log);
  // A narrow value arrives zero-extended, so the cast restores its sign: 65535 becomes -1.
  const double value = wide ? static_cast<double>(raw) : static_cast<double>(static_cast<std::int16_t>(raw));
  return value * std::pow(10.0, scale.exponent);
}

bool DecodeBinaryData(std::span<const std::uint8_t> reply, DataHandling handling, std::span<const ChannelScale> scales,
                      BinaryData& data) {
  data = {};
  if (reply.size() < kBinaryHeaderLength || reply[0] != 'E' || reply[1] != 'B') return false;
  // The count and what follows it, bounded by the reply.
  ByteReader body(reply.subspan(4));
  std::uint16_t count = 0;
  if (!body.u16le(count) || count > kLargestBinaryCount || reply.size() < kBinaryHeaderLength + count) return false;
  const std::span<const std::uint8_t> counted = reply.subspan(4, count + 4);
  if (counted.size() >= kTimeAt + 6) {
    data.time = {counted[kTimeAt],     counted[kTimeAt + 1], counted[kTimeAt + 2],
                 counted[kTimeAt + 3], counted[kTimeAt + 4], counted[kTimeAt + 5]};
  }
  // Below 20 counted bytes there is no record area. Leaving here also keeps count - 20 from going
  // negative and turning into a huge size.
  if (count < kRecordsAt - 2 || counted.size() < kRecordsAt) return true;
  ByteReader records(counted.subspan(kRecordsAt, std::min<std::size_t>(count - 20, counted.size() - kRecordsAt)));
  while (records.remaining() >= 6) {
    std::uint8_t high = 0, low = 0;
    std::uint16_t status = 0;
    records.u8(high);
    records.u8(low);
    records.u16le(status);  // kept in the order received
    const bool wide = high == kWideRecord;
    std::int32_t raw = 0;
    if (wide) {
      // A wide record needs 8 bytes, more than the loop tests for; a cut one ends the walk and the
      // records before it stay.
      if (!records.i32le(raw)) break;
    } else {
      std::uint16_t narrow = 0;
      if (!records.u16le(narrow)) break;
      raw = narrow;
    }
    const std::uint16_t channel = wide ? low : static_cast<std::uint16_t>((high << 8) | low);
    // The value has been read by now, so skipping a channel leaves the reader at the next record.
    if (channel >= scales.size()) continue;
    data.records.push_back({channel, status, ScaleValue(raw, wide, handling, scales[channel])});
  }
  return true;
}

}  // namespace nx::yokogawa
