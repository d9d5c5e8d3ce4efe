/*
 * Keeps four tables behind one mutex, shared by the test's setters and getters and by the serving
 * side's reads and writes. A block is copied under a single lock, so a read sees all of a block
 * write or none of it. The copies check no range themselves; Contains is the test for that.
 */
#include "tests/sim/modbus/modbus_tables.h"

#include <algorithm>

namespace nx::modbus::test {

// The tables get their full size here and are never resized.
ModbusTables::ModbusTables() : m_coils(kSize), m_inputs(kSize), m_holding(kSize), m_inputRegisters(kSize) {}

// The address must be below kSize, here and in the other accessors: 16 bits reach further than the
// 20000 entries.
void ModbusTables::SetHolding(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_holding[address] = value;
}
std::uint16_t ModbusTables::Holding(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_holding[address];
}
void ModbusTables::SetInput(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_inputRegisters[address] = value;
}
void ModbusTables::SetCoil(std::uint16_t address, bool on) {
  std::lock_guard lock(m_mutex);
  m_coils[address] = on ? 1 : 0;
}
void ModbusTables::SetDiscreteInput(std::uint16_t address, bool on) {
  std::lock_guard lock(m_mutex);
  m_inputs[address] = on ? 1 : 0;
}
bool ModbusTables::Coil(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_coils[address] != 0;
}

// The serving side calls these while it serves; each takes the lock for its table.
bool ModbusTables::Contains(Table, std::uint32_t start, std::uint32_t count) const { return start + count <= kSize; }

// Bits are unpacked, one byte each, and the span's size is the count. A start of 19999 leaves room
// for one.
std::uint8_t ModbusTables::ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::Coils ? m_coils : m_inputs;
  std::copy_n(source.begin() + start, bits.size(), bits.begin());
  return 0;
}
std::uint8_t ModbusTables::ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::HoldingRegisters ? m_holding : m_inputRegisters;
  std::copy_n(source.begin() + start, registers.size(), registers.begin());
  return 0;
}
std::uint8_t ModbusTables::WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  std::copy(bits.begin(), bits.end(), m_coils.begin() + start);
  return 0;
}
std::uint8_t ModbusTables::WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  std::copy(registers.begin(), registers.end(), m_holding.begin() + start);
  return 0;
}

}  // namespace nx::modbus::test
