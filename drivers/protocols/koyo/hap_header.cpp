#include "drivers/protocols/koyo/hap_header.h"

#include <algorithm>

#include "platform/bytes/byte_order.h"
#include "platform/bytes/crc.h"

namespace nx::koyo {
namespace {

using bytes::ByteOrder;

constexpr std::uint8_t kMagic[3] = {'H', 'A', 'P'};
constexpr std::size_t kSequenceAt = 3;
constexpr std::size_t kCrcAt = 5;
constexpr std::size_t kLengthAt = 7;

std::uint16_t Load16(std::span<const std::uint8_t> frame, std::size_t at) {
  return bytes::LoadUnsigned<ByteOrder::Little, std::uint16_t>(frame.data() + at);
}

}  // namespace

std::uint16_t HapCrc(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(bytes::kCrc16XmodemTable.Compute(bytes));
}

std::vector<std::uint8_t> HapFrame(std::uint16_t sequence, std::span<const std::uint8_t> covered) {
  std::vector<std::uint8_t> frame(kHapHeaderLength + covered.size());
  std::copy(std::begin(kMagic), std::end(kMagic), frame.begin());
  bytes::StoreUnsigned<ByteOrder::Little>(sequence, frame.data() + kSequenceAt);
  bytes::StoreUnsigned<ByteOrder::Little>(HapCrc(covered), frame.data() + kCrcAt);
  bytes::StoreUnsigned<ByteOrder::Little>(static_cast<std::uint16_t>(covered.size()), frame.data() + kLengthAt);
  std::copy(covered.begin(), covered.end(), frame.begin() + kHapHeaderLength);
  return frame;
}

bool HasHapHeader(std::span<const std::uint8_t> frame) {
  return frame.size() >= kHapHeaderLength && std::equal(std::begin(kMagic), std::end(kMagic), frame.begin());
}

std::uint16_t HapSequence(std::span<const std::uint8_t> frame) { return Load16(frame, kSequenceAt); }
std::uint16_t HapCrcField(std::span<const std::uint8_t> frame) { return Load16(frame, kCrcAt); }
std::uint16_t HapLength(std::span<const std::uint8_t> frame) { return Load16(frame, kLengthAt); }

}  // namespace nx::koyo
