// A data map over four plain tables of `size` addresses each, for tests of the serving side.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"

namespace nx::modbus::testing {

// Holds one vector element per address, so a bit table spends a whole byte on each coil or input.
// Tests fill and inspect the tables through Bits() and Registers(), while the overrides copy
// ranges in and out. Those copies do no range check of their own: a range must have passed
// Contains() first.
class MemoryMap : public DataMap {
 public:
  explicit MemoryMap(std::size_t size) {
    for (auto& bits : m_bits) bits.assign(size, 0);
    for (auto& registers : m_registers) registers.assign(size, 0);
  }

  // The sum is taken in 32 bits, so a 16-bit start near 0xFFFF plus a count does not wrap to a
  // small number. With 256 addresses, 250 + 6 is still inside and 250 + 10 is not.
  bool Contains(Table table, std::uint32_t start, std::uint32_t count) const override {
    return start + count <= Size(table);
  }
  std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) override {
    if (failure) return failure;
    std::copy_n(Bits(table).begin() + start, bits.size(), bits.begin());
    return 0;
  }
  std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) override {
    if (failure) return failure;
    std::copy_n(Registers(table).begin() + start, registers.size(), registers.begin());
    return 0;
  }
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override {
    // Tested before the copy, so a refused write leaves the table as it was.
    if (failure) return failure;
    std::copy(bits.begin(), bits.end(), Bits(Table::Coils).begin() + start);
    return 0;
  }
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override {
    if (failure) return failure;
    std::copy(registers.begin(), registers.end(), Registers(Table::HoldingRegisters).begin() + start);
    return 0;
  }

  std::vector<std::uint8_t>& Bits(Table table) { return m_bits[table == Table::Coils ? 0 : 1]; }
  const std::vector<std::uint8_t>& Bits(Table table) const { return m_bits[table == Table::Coils ? 0 : 1]; }
  std::vector<std::uint16_t>& Registers(Table table) { return m_registers[table == Table::HoldingRegisters ? 0 : 1]; }
  const std::vector<std::uint16_t>& Registers(Table table) const {
    return m_registers[table == Table::HoldingRegisters ? 0 : 1];
  }

  // The exception code every read and write answers with (0: they succeed).
  std::uint8_t failure = 0;

 private:
  // Picks the accessor by kind of table, since Bits() and Registers() each map every table but
  // their first to the second vector.
  std::size_t Size(Table table) const {
    return table == Table::Coils || table == Table::DiscreteInputs ? Bits(table).size() : Registers(table).size();
  }

  std::array<std::vector<std::uint8_t>, 2> m_bits;        // coils, discrete inputs
  std::array<std::vector<std::uint16_t>, 2> m_registers;  // holding, input registers
};

}  // namespace nx::modbus::testing
