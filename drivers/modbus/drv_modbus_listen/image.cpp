#include "drivers/modbus/drv_modbus_listen/image.h"

#include <algorithm>

namespace modbus_listen {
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
  std::lock_guard lock(resizeLock_);
  const bool existed = size_ != 0;
  for (auto& bits : bits_) ResizeKeeping(bits, addresses);
  for (auto& registers : registers_) ResizeKeeping(registers, addresses);
  for (auto& written : written_) ResizeKeeping(written, addresses);
  size_ = addresses;
  return existed;
}

bool CModbusSlaveImage::Bit(Area area, DWORD address) const {
  return address < size_ && bits_[StoreIndex(area)][address] != 0;
}

void CModbusSlaveImage::SetBit(Area area, DWORD address, bool on) {
  if (address < size_) bits_[StoreIndex(area)][address] = on ? 1 : 0;
}

std::uint16_t CModbusSlaveImage::Register(Area area, DWORD address) const {
  return address < size_ ? registers_[StoreIndex(area)][address] : 0;
}

void CModbusSlaveImage::SetRegister(Area area, DWORD address, std::uint16_t value) {
  if (address < size_) registers_[StoreIndex(area)][address] = value;
}

std::uint32_t CModbusSlaveImage::WideValue(WideRange range, DWORD address) const {
  const DWORD index = address - RangeBase(range);
  return index < kWideRangeSize ? wide_[RangeIndex(range)][index] : 0;
}

void CModbusSlaveImage::SetWideValue(WideRange range, DWORD address, std::uint32_t value) {
  const DWORD index = address - RangeBase(range);
  if (index < kWideRangeSize) wide_[RangeIndex(range)][index] = value;
}

bool CModbusSlaveImage::IsWritten(Area area, DWORD first, DWORD count) const {
  const auto& written = written_[Index(area)];
  if (first >= size_ || count > size_ - first) return false;
  return std::all_of(written.begin() + first, written.begin() + first + count, [](std::uint8_t w) { return w != 0; });
}

void CModbusSlaveImage::MarkWritten(Area area, DWORD first, DWORD count) {
  auto& written = written_[Index(area)];
  if (first >= size_) return;
  std::fill_n(written.begin() + first, std::min<DWORD>(count, size_ - first), 1);
}

bool CModbusSlaveImage::Contains(Table, std::uint32_t start, std::uint32_t count) const {
  return start + count <= size_;
}

std::uint8_t CModbusSlaveImage::ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) {
  const Area area = AreaOf(table);
  if (!IsBitArea(area)) return nx::modbus::exception::kIllegalFunction;
  std::copy_n(bits_[StoreIndex(area)].begin() + start, bits.size(), bits.begin());
  return 0;
}

std::uint8_t CModbusSlaveImage::ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) {
  const Area area = AreaOf(table);
  if (IsBitArea(area)) return nx::modbus::exception::kIllegalFunction;
  std::copy_n(registers_[StoreIndex(area)].begin() + start, registers.size(), registers.begin());
  return 0;
}

std::uint8_t CModbusSlaveImage::WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) {
  std::copy(bits.begin(), bits.end(), bits_[StoreIndex(Area::OutputCoils)].begin() + start);
  MarkWritten(Area::OutputCoils, start, static_cast<DWORD>(bits.size()));
  return 0;
}

std::uint8_t CModbusSlaveImage::WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) {
  std::copy(registers.begin(), registers.end(), registers_[StoreIndex(Area::HoldingRegisters)].begin() + start);
  MarkWritten(Area::HoldingRegisters, start, static_cast<DWORD>(registers.size()));
  return 0;
}

}  // namespace modbus_listen
