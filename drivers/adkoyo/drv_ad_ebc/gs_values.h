// What a GS drive's parameter or status register is to its tags: the register a row's Modbus
// address names, the divisor of its scaling, the block key that gathers its tags into one
// read.
#pragma once

#include <cstdint>

#include "drivers/adkoyo/drv_ad_ebc/address_table.h"

namespace nx::ebc {

inline constexpr std::uint8_t kGsTenths = 1;
inline constexpr std::uint8_t kGsHundredths = 2;
// The divisor of a scaling: 10 for tenths, 100 for hundredths, else 1.
double GsDivisor(std::uint8_t scaling);

// Registers of one block read: a read never crosses a multiple of this.
inline constexpr std::uint32_t kGsBlockRegisters = 64;

// The row's register: its Modbus address less 40001.
std::uint16_t GsRegisterOf(const AddressRow& row);

// Bits 0-13 the register's block of 64, 14-18 the parameter group, 19-21 the category, 22 up
// the device's number in its channel.
std::uint32_t GsBlockKey(int deviceNumber, const AddressRow& row);
// The first register of a block read, from its key and its first member's byte offset.
std::uint16_t GsBlockFirstRegister(std::uint32_t key, int offset);

}  // namespace nx::ebc
