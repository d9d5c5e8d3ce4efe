#include "drivers/protocols/common/checksums.h"

namespace nx::protocols {

std::uint8_t Sum8(std::span<const std::uint8_t> bytes) { return static_cast<std::uint8_t>(Sum16(bytes)); }

std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  std::uint16_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

std::uint8_t Lrc(std::span<const std::uint8_t> bytes) { return static_cast<std::uint8_t>(-Sum8(bytes)); }

std::uint8_t Bcc(std::span<const std::uint8_t> bytes) {
  std::uint8_t bcc = 0;
  for (const std::uint8_t b : bytes) bcc = static_cast<std::uint8_t>(bcc ^ b);
  return bcc;
}

std::vector<std::uint8_t> DoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (const std::uint8_t b : bytes) {
    out.push_back(b);
    if (b == marker) out.push_back(b);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> UndoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] != marker) continue;
    if (i + 1 >= bytes.size() || bytes[i + 1] != marker) return std::nullopt;
    ++i;
  }
  return out;
}

}  // namespace nx::protocols
