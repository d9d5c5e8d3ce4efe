/*
 * Cuts the engine's incoming bytes into single replies and takes a batch reply apart into objects
 * and values. A caller asks ReplyLength until it gives a nonzero length, hands just those bytes to
 * ReplyStatus, and at status 0 to BatchObjects, whose spans go on to the value readers. No state
 * is kept between calls. The objects' spans point into the caller's buffer, so that buffer must
 * outlive them.
 */
#include "drivers/protocols/opto22_engine/replies.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "drivers/protocols/opto22_engine/commands.h"
#include "platform/bytes/byte_reader.h"

namespace nx::protocols::opto22_engine {
namespace {

constexpr std::size_t kStatusBytes = 2;
constexpr std::size_t kTrailerBytes = 2;
constexpr std::size_t kPointRecordBytes = 31;
constexpr std::size_t kMaxTextBytes = 1025;
constexpr std::uint32_t kMissingObject = 0x80000000;

bool HoldsAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return at + text.size() <= bytes.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// A refusal ends with a zero byte; a power-up refusal only once its whole text is there.
std::size_t RefusalLength(std::int16_t status, std::span<const std::uint8_t> bytes) {
  // The search starts past the status because its own bytes may be zero: 5 arrives as 05 00.
  std::size_t from = kStatusBytes;
  if (status == kPowerUpClearExpected) {
    const auto at =
        std::search(bytes.begin() + kStatusBytes, bytes.end(), kPowerUpClearText.begin(), kPowerUpClearText.end());
    if (at == bytes.end()) return 0;
    from = static_cast<std::size_t>(at - bytes.begin()) + kPowerUpClearText.size();
  }
  for (std::size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == 0) return i + 1;
  }
  return 0;
}

}  // namespace

std::int16_t ReplyStatus(std::span<const std::uint8_t> reply) {
  // Too few bytes give 0, the same as success, so the length has to be settled before the status
  // is believed.
  if (reply.size() < kStatusBytes) return 0;
  return static_cast<std::int16_t>(reply[0] | reply[1] << 8);
}

std::size_t ReplyLength(ReplyKind kind, int batchNumber, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kStatusBytes) return 0;
  const std::int16_t status = ReplyStatus(bytes);
  if (status != 0) return RefusalLength(status, bytes);
  if (kind == ReplyKind::Status) return kStatusBytes;
  const std::string echo = BatchEcho(batchNumber);
  const std::size_t shortest = kStatusBytes + 2 * echo.size() + kTrailerBytes;
  // Tries the closing echo at each possible end, shortest first. With an eight-byte echo the first
  // length tried is 2 + 16 + 2 = 20, which puts the closing echo right behind the opening one, so
  // the opening echo can't pass for it. The two trailer bytes are counted but not compared.
  for (std::size_t length = shortest; length <= bytes.size(); ++length) {
    if (HoldsAt(bytes, length - kTrailerBytes - echo.size(), echo)) return length;
  }
  return 0;
}

std::vector<BatchObject> BatchObjects(std::span<const std::uint8_t> reply, int batchNumber, std::size_t count) {
  std::vector<BatchObject> objects;
  const std::string echo = BatchEcho(batchNumber);
  // The size test also keeps the subtraction for the data's length below from wrapping.
  if (reply.size() < kStatusBytes + 2 * echo.size() + kTrailerBytes || !HoldsAt(reply, kStatusBytes, echo)) {
    return objects;
  }
  const std::span<const std::uint8_t> data =
      reply.subspan(kStatusBytes + echo.size(), reply.size() - kStatusBytes - 2 * echo.size() - kTrailerBytes);
  bytes::ByteReader reader(data);
  while (objects.size() < count) {
    std::uint32_t length = 0;
    if (!reader.u32le(length)) break;
    // A missing object is its length word alone, so the next length follows directly and nothing
    // is skipped.
    if (length & kMissingObject) {
      objects.push_back({.missing = true, .data = {}});
      continue;
    }
    if (length > reader.remaining()) break;
    objects.push_back({.missing = false, .data = data.subspan(reader.position(), length)});
    reader.skip(length);
  }
  return objects;
}

std::optional<std::int32_t> Integer32(std::span<const std::uint8_t> data) {
  bytes::ByteReader reader(data);
  std::int32_t value = 0;
  if (data.size() != 4 || !reader.i32le(value)) return std::nullopt;
  return value;
}

std::optional<float> FloatAt(std::span<const std::uint8_t> data, std::size_t offset) {
  // Testing the offset first keeps the unsigned subtraction from wrapping, as 3 - 11 would.
  if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
  bytes::ByteReader reader(data.subspan(offset, 4));
  std::uint32_t raw = 0;
  reader.u32le(raw);
  const std::uint32_t exponent = raw >> 23 & 0xFF;
  if (exponent == 0 || exponent == 0xFF) return 0.0f;
  return std::bit_cast<float>(raw);
}

std::optional<float> Float32(std::span<const std::uint8_t> data) {
  if (data.size() != 4) return std::nullopt;
  return FloatAt(data, 0);
}

std::optional<std::string> Text(std::span<const std::uint8_t> data) {
  if (data.size() > kMaxTextBytes) return std::nullopt;
  const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
  return std::string(data.begin(), end);
}

namespace {
// Both low bits of byte 4 must be set. Callers check the 31-byte size first, since this reads byte
// 4 unconditionally.
bool SecondForm(std::span<const std::uint8_t> data) { return (data[4] & 0x03) == 0x03; }
}  // namespace

std::optional<float> AnalogPointValue(std::span<const std::uint8_t> data) {
  if (data.size() != kPointRecordBytes) return std::nullopt;
  return FloatAt(data, SecondForm(data) ? 11 : 7);
}

std::optional<bool> DigitalPointState(std::span<const std::uint8_t> data) {
  if (data.size() != kPointRecordBytes) return std::nullopt;
  return (data[SecondForm(data) ? 6 : 5] & 0x04) != 0;
}

}  // namespace nx::protocols::opto22_engine
