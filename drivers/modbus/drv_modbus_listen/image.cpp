#include "drivers/modbus/drv_modbus_listen/image.h"

#include <algorithm>
#include <mutex>

namespace nx::modbus_listen {
namespace {

using nx::modbus::Table;

Area AreaOf(Table table) {
  switch (table) {
    case Table::Coils:
      return Area::OutputCoils;
    case Table::DiscreteInputs:
      return Area::InputCoils;
    case Table::InputRegisters:
      return Area::InputRegisters;
    case Table::HoldingRegisters:
      break;
  }
  return Area::HoldingRegisters;
}

bool IsBitArea(Area area) { return area == Area::OutputCoils || area == Area::InputCoils; }
std::size_t StoreIndex(Area area) { return (area == Area::OutputCoils || area == Area::InputRegisters) ? 0 : 1; }
std::size_t RangeIndex(WideRange range) { return range == WideRange::Long ? 0 : 1; }
std::uint32_t RangeBase(WideRange range) { return range == WideRange::Long ? kLongRangeBase : kFloatRangeBase; }

template <typename T>
void ResizeKeeping(std::vector<T>& values, DWORD size) {
  values.resize(size, T{});
}

}  // namespace

bool InWideRange(std::uint32_t address, WideRange& range) {
  for (WideRange candidate : {WideRange::Long, WideRange::Float}) {
    const std::uint32_t base = RangeBase(candidate);
    if (address > base && address < base + kWideRangeSize) {
      range = candidate;
      return true;
    }
  }
  return false;
}

std::uint32_t WideRangeEnd(WideRange range) { return RangeBase(range) + kWideRangeSize; }

bool CModbusSlaveImage::Resize(DWORD addresses) {
  std::lock_guard lock(m_resizeLock);
  const bool existed = m_size != 0;
  for (auto& bits : m_bits) ResizeKeeping(bits, addresses);
  for (auto& registers : m_registers) ResizeKeeping(registers, addresses);
  for (auto& written : m_written) ResizeKeeping(written, addresses);
  m_size = addresses;
  return existed;
}

bool CModbusSlaveImage::Bit(Area area, DWORD address) const {
  return address < m_size && m_bits[StoreIndex(area)][address] != 0;
}

void CModbusSlaveImage::SetBit(Area area, DWORD address, bool on) {
  if (address < m_size) m_bits[StoreIndex(area)][address] = on ? 1 : 0;
}

std::uint16_t CModbusSlaveImage::Register(Area area, DWORD address) const {
  return address < m_size ? m_registers[StoreIndex(area)][address] : 0;
}

void CModbusSlaveImage::SetRegister(Area area, DWORD address, std::uint16_t value) {
  if (address < m_size) m_registers[StoreIndex(area)][address] = value;
}

std::uint32_t CModbusSlaveImage::WideValue(WideRange range, DWORD address) const {
  const DWORD index = address - RangeBase(range);
  return index < kWideRangeSize ? m_wide[RangeIndex(range)][index] : 0;
}

void CModbusSlaveImage::SetWideValue(WideRange range, DWORD address, std::uint32_t value) {
  const DWORD index = address - RangeBase(range);
  if (index < kWideRangeSize) m_wide[RangeIndex(range)][index] = value;
}

bool CModbusSlaveImage::IsWritten(Area area, DWORD first, DWORD count) const {
  const auto& written = m_written[Index(area)];
  if (first >= m_size || count > m_size - first) return false;
  return std::all_of(written.begin() + first, written.begin() + first + count, [](std::uint8_t w) { return w != 0; });
}

void CModbusSlaveImage::MarkWritten(Area area, DWORD first, DWORD count) {
  auto& written = m_written[Index(area)];
  if (first >= m_size) return;
  std::fill_n(written.begin() + first, std::min<DWORD>(count, m_size - first), 1);
}

bool CModbusSlaveImage::Contains(Table, std::uint32_t start, std::uint32_t count) const {
  return start + count <= m_size;
}

std::uint8_t CModbusSlaveImage::ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) {
  const Area area = AreaOf(table);
  if (!IsBitArea(area)) return nx::modbus::exception::kIllegalFunction;
  std::copy_n(m_bits[StoreIndex(area)].begin() + start, bits.size(), bits.begin());
  return 0;
}

std::uint8_t CModbusSlaveImage::ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) {
  const Area area = AreaOf(table);
  if (IsBitArea(area)) return nx::modbus::exception::kIllegalFunction;
  std::copy_n(m_registers[StoreIndex(area)].begin() + start, registers.size(), registers.begin());
  return 0;
}

std::uint8_t CModbusSlaveImage::WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) {
  std::copy(bits.begin(), bits.end(), m_bits[StoreIndex(Area::OutputCoils)].begin() + start);
  MarkWritten(Area::OutputCoils, start, static_cast<DWORD>(bits.size()));
  return 0;
}

std::uint8_t CModbusSlaveImage::WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) {
  std::copy(registers.begin(), registers.end(), m_registers[StoreIndex(Area::HoldingRegisters)].begin() + start);
  MarkWritten(Area::HoldingRegisters, start, static_cast<DWORD>(registers.size()));
  return 0;
}

}  // namespace nx::modbus_listen
