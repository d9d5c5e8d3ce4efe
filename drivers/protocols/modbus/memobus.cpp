#include "drivers/protocols/modbus/memobus.h"

#include <array>
#include <vector>

namespace nx::modbus::memobus {
namespace {

// The relay writes' replies repeat sub-area, start and count.
constexpr std::size_t kRelayEcho = 5;

void PutU16(std::vector<std::uint8_t>& pdu, std::uint16_t value) {
  pdu.push_back(static_cast<std::uint8_t>(value >> 8));
  pdu.push_back(static_cast<std::uint8_t>(value));
}

std::vector<std::uint8_t> Packed(std::span<const std::uint8_t> bits) {
  std::vector<std::uint8_t> packed(PackedBitBytes(bits.size()));
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] != 0) packed[i / 8] = static_cast<std::uint8_t>(packed[i / 8] | (1u << (i % 8)));
  }
  return packed;
}

}  // namespace

std::optional<Request> ReadRelays(std::uint8_t subArea, std::uint16_t start, std::uint16_t count) {
  if (count < 1 || count > kMaxReadBits) return std::nullopt;
  std::vector<std::uint8_t> pdu{fc::kReadRelays, subArea};
  PutU16(pdu, start);
  PutU16(pdu, count);
  return Request(pdu, {.shape = ReplyShape::Counted, .byteCount = PackedBitBytes(count)});
}

Request WriteRelay(std::uint8_t subArea, std::uint16_t start, bool on) {
  std::vector<std::uint8_t> pdu{fc::kWriteRelays, subArea};
  PutU16(pdu, start);
  PutU16(pdu, 1);
  pdu.push_back(1);
  pdu.push_back(on ? 1 : 0);
  return Request(pdu, {.shape = ReplyShape::Echo, .echoLength = kRelayEcho});
}

std::optional<Request> WriteRelays(std::uint8_t subArea, std::uint16_t start, std::span<const std::uint8_t> bits) {
  if (bits.empty() || bits.size() > kMaxWriteBits) return std::nullopt;
  std::vector<std::uint8_t> pdu{fc::kWriteRelays, subArea};
  PutU16(pdu, start);
  PutU16(pdu, static_cast<std::uint16_t>(bits.size()));
  const std::vector<std::uint8_t> packed = Packed(bits);
  pdu.push_back(static_cast<std::uint8_t>(packed.size()));
  pdu.insert(pdu.end(), packed.begin(), packed.end());
  return Request(pdu, {.shape = ReplyShape::Echo, .echoLength = kRelayEcho});
}

Request WriteCoilWith(std::uint8_t function, std::uint16_t address, bool on) {
  std::vector<std::uint8_t> pdu{function};
  PutU16(pdu, address);
  pdu.push_back(on ? 0xFF : 0x00);
  pdu.push_back(0);
  return Request(pdu, {.shape = ReplyShape::Echo, .echoLength = 4});
}

std::optional<Request> WriteCoilsWith(std::uint8_t function, std::uint16_t address,
                                      std::span<const std::uint8_t> coils) {
  if (coils.empty() || coils.size() > kMaxWriteBits) return std::nullopt;
  std::vector<std::uint8_t> pdu{function};
  PutU16(pdu, address);
  PutU16(pdu, static_cast<std::uint16_t>(coils.size()));
  const std::vector<std::uint8_t> packed = Packed(coils);
  pdu.push_back(static_cast<std::uint8_t>(packed.size()));
  pdu.insert(pdu.end(), packed.begin(), packed.end());
  return Request(pdu, {.shape = ReplyShape::Echo, .echoLength = 4});
}

Request WriteRegisterWith(std::uint8_t function, std::uint16_t address, std::uint16_t value) {
  std::vector<std::uint8_t> pdu{function};
  PutU16(pdu, address);
  PutU16(pdu, value);
  return Request(pdu, {.shape = ReplyShape::Echo, .echoLength = 4});
}

}  // namespace nx::modbus::memobus
