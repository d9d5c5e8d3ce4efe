#include "drivers/protocols/modbus/group_functions.h"

#include <array>
#include <cstddef>

namespace nx::modbus::groups {
namespace {

constexpr std::size_t kReadFields = 4;  // kind, group, first index, word count
constexpr std::size_t kIntegerBytes = 2;
constexpr std::size_t kFloatBytes = 4;

}  // namespace

std::optional<Request> ReadGroup(ValueKind kind, std::uint8_t group, std::uint8_t first, std::uint16_t words) {
  if (words < 1 || words > kMaxReadWords) return std::nullopt;
  const std::array<std::uint8_t, 6> pdu{
      kReadGroup, static_cast<std::uint8_t>(kReadFields), static_cast<std::uint8_t>(kind), group,
      first,      static_cast<std::uint8_t>(words)};
  return Request(pdu, {.shape = ReplyShape::Counted, .byteCount = kReplyHeadBytes + 2u * words});
}

std::optional<Request> WriteGroup(ValueKind kind, std::uint8_t group, std::uint8_t index,
                                  std::span<const std::uint8_t> value) {
  const std::size_t size = kind == ValueKind::Integer ? kIntegerBytes : kFloatBytes;
  if (value.size() != size) return std::nullopt;
  std::array<std::uint8_t, 8 + kFloatBytes> pdu{
      kWriteGroup, static_cast<std::uint8_t>(4 + size), static_cast<std::uint8_t>(kind), group,
      index,       static_cast<std::uint8_t>(size / 2)};
  std::copy(value.begin(), value.end(), pdu.begin() + 6);
  return Request({pdu.data(), 6 + size}, {.shape = ReplyShape::Echo, .echoLength = kWriteEcho, .compareEcho = false});
}

}  // namespace nx::modbus::groups
