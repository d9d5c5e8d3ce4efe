/*
 * Works out from an address row the divisor, register and block key by which its tags are read.
 * GsBlockFirstRegister takes the block number back out of the key, so both must use the same bit
 * width and block size.
 */
#include "drivers/adkoyo/drv_ad_ebc/gs_values.h"

#include "drivers/kit/blocks/block_placement.h"

namespace nx::ebc {
namespace {

constexpr std::uint32_t kFirstHolding = 40001;
// A key's area below its device: the category (3 bits) above the parameter group (5 bits); the
// block number below them in 14 bits.
constexpr unsigned kBlockNumberBits = 14;
constexpr std::uint32_t kGroupsPerCategory = 32;
constexpr std::uint32_t kAreasPerDevice = 8 * kGroupsPerCategory;

}  // namespace

double GsDivisor(std::uint8_t scaling) {
  switch (scaling) {
    case kGsTenths:
      return 10.0;
    case kGsHundredths:
      return 100.0;
    default:
      return 1.0;
  }
}

std::uint16_t GsRegisterOf(const AddressRow& row) {
  return static_cast<std::uint16_t>(row.modbusAddress - kFirstHolding);
}

std::uint32_t GsBlockKey(int deviceNumber, const AddressRow& row) {
  const std::uint32_t block = GsRegisterOf(row) / kGsBlockRegisters;
  // Rows of other categories all use group 0, so they are split into blocks by register alone.
  const std::uint32_t group = row.category == Category::GsParameter ? row.group : 0;
  const std::uint32_t area = (static_cast<std::uint32_t>(row.category) & 0x7) * kGroupsPerCategory + (group & 0x1F);
  return kit::BlockKey(deviceNumber, area, block & ((1u << kBlockNumberBits) - 1), kAreasPerDevice, kBlockNumberBits);
}

// Modbus address 40130 is register 129, in block 2; at byte offset 2 this gives 2 * 64 + 2 / 2 =
// 129 again.
std::uint16_t GsBlockFirstRegister(std::uint32_t key, int offset) {
  const std::uint32_t block = key & ((1u << kBlockNumberBits) - 1);
  return static_cast<std::uint16_t>(block * kGsBlockRegisters + static_cast<std::uint32_t>(offset) / 2);
}

}  // namespace nx::ebc
