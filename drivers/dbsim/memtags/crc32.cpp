/*
 * Computes a CRC-32 one byte at a time from a 256-entry table built at compile time.
 */
#include "drivers/dbsim/memtags/crc32.h"

#include <array>

namespace memtags {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// Each entry is the remainder of one byte value after eight shifts. For 128, seven shifts leave 1
// and the eighth gives the polynomial itself.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t value = n;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? (value >> 1) ^ kPolynomial : value >> 1;
    table[n] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

// An empty span gives 0, the complement of the initial value.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace memtags
