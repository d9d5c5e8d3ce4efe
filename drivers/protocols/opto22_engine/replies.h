// The control engine's replies: a 16-bit status (least significant byte first), for a batch
// read followed by its echo, the objects' data and the echo again with two bytes more. Where a
// reply ends in the bytes received, the batch's objects (each a 32-bit length, its top bit set
// for an object the running strategy does not have, and that many bytes) and the values their
// data hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::protocols::opto22_engine {

// The engine's status after a restart, until the power-up clear.
inline constexpr std::int16_t kPowerUpClearExpected = -4;
inline constexpr std::string_view kPowerUpClearText = "TX.OBJSPowerup Clear Expected";
// The largest batch reply taken: sixteen objects of at most 1024 bytes with their lengths.
inline constexpr std::size_t kMaxReplyBytes = 17 * 1024 + 64;

enum class ReplyKind : std::uint8_t { Status, Batch };

// How much of `bytes` is the reply to a command of `kind` (a batch numbered `batchNumber`): 0
// while it is not whole.
std::size_t ReplyLength(ReplyKind kind, int batchNumber, std::span<const std::uint8_t> bytes);

std::int16_t ReplyStatus(std::span<const std::uint8_t> reply);

struct BatchObject {
  bool missing = false;                // not in the running strategy
  std::span<const std::uint8_t> data;  // its bytes
};

// The objects of a whole batch reply with status 0, in command order; fewer than asked when the
// data end early or an object's length passes them.
std::vector<BatchObject> BatchObjects(std::span<const std::uint8_t> reply, int batchNumber, std::size_t count);

// Values from an object's data (least significant byte first); nothing when the data have
// another size than the value's. A float whose exponent bits are all ones or all zeros is 0.
std::optional<std::int32_t> Integer32(std::span<const std::uint8_t> data);
std::optional<float> Float32(std::span<const std::uint8_t> data);
std::optional<float> FloatAt(std::span<const std::uint8_t> data, std::size_t offset);
// A string's text: at most 1025 bytes, up to its first zero.
std::optional<std::string> Text(std::span<const std::uint8_t> data);
// A point's 31-byte record: an analog point's value in engineering units, a digital point's
// state.
std::optional<float> AnalogPointValue(std::span<const std::uint8_t> data);
std::optional<bool> DigitalPointState(std::span<const std::uint8_t> data);

}  // namespace nx::protocols::opto22_engine
