#include "drivers/modbus/drv_modbus_tcp/slave/unit_maps.h"

#include <algorithm>
#include <mutex>

#include "platform/win/clock.h"

namespace nx::modbus_slave {
namespace {

// One byte beyond the area's last bit or register, as the maps have always been laid out.
constexpr std::size_t kBitBytes = kAreaSize / 8 + 1;
constexpr std::size_t kRegisterBytes = 2 * (kAreaSize + 1);
constexpr std::size_t kFlagBytes = kAreaSize + 1;

}  // namespace

UnitMap::UnitMap()
    : m_coils(kBitBytes), m_inputs(kBitBytes), m_inputRegisters(kRegisterBytes), m_holdingRegisters(kRegisterBytes) {
  for (auto& flags : m_written) flags.assign(kFlagBytes, 0);
}

std::vector<std::uint8_t>& UnitMap::BitsOf(Table table) { return table == Table::Coils ? m_coils : m_inputs; }
const std::vector<std::uint8_t>& UnitMap::BitsOf(Table table) const {
  return table == Table::Coils ? m_coils : m_inputs;
}
std::vector<std::uint8_t>& UnitMap::RegistersOf(Table table) {
  return table == Table::HoldingRegisters ? m_holdingRegisters : m_inputRegisters;
}
const std::vector<std::uint8_t>& UnitMap::RegistersOf(Table table) const {
  return table == Table::HoldingRegisters ? m_holdingRegisters : m_inputRegisters;
}

bool UnitMap::Bit(Table table, std::uint32_t index) const { return (BitsOf(table)[index / 8] >> (index % 8) & 1) != 0; }

void UnitMap::SetBit(Table table, std::uint32_t index, bool on) {
  std::uint8_t& byte = BitsOf(table)[index / 8];
  const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
  byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

std::uint16_t UnitMap::Register(Table table, std::uint32_t index) const {
  const auto& bytes = RegistersOf(table);
  return static_cast<std::uint16_t>(bytes[2 * index] << 8 | bytes[2 * index + 1]);
}

void UnitMap::SetRegister(Table table, std::uint32_t index, std::uint16_t value) {
  auto& bytes = RegistersOf(table);
  bytes[2 * index] = static_cast<std::uint8_t>(value >> 8);
  bytes[2 * index + 1] = static_cast<std::uint8_t>(value);
}

void UnitMap::MarkWritten(Table table, std::uint32_t start, std::uint32_t count) {
  auto& flags = m_written[static_cast<std::size_t>(table)];
  std::fill_n(flags.begin() + start, std::min<std::size_t>(count, kFlagBytes - start), 1);
}

bool UnitMap::AllWritten(Table table, std::uint32_t start, std::uint32_t count) const {
  const auto& flags = m_written[static_cast<std::size_t>(table)];
  const auto first = flags.begin() + start;
  return std::all_of(first, first + std::min<std::size_t>(count, kFlagBytes - start),
                     [](std::uint8_t flag) { return flag != 0; });
}

UnitMaps::UnitMaps(DWORD startTick) {
  m_accessTicks.fill(startTick);
  for (sync::SWMRG& guard : m_guards) sync::SWMRGInitialize(&guard, nullptr);
  Allocate(0);
}

UnitMaps::~UnitMaps() {
  for (sync::SWMRG& guard : m_guards) sync::SWMRGDelete(&guard);
}

UnitMap& UnitMaps::Allocate(std::uint8_t unit) {
  std::lock_guard lock(m_allocation);
  auto& map = m_maps[unit];
  if (!map) map = std::make_unique<UnitMap>();
  return *map;
}

UnitMap* UnitMaps::Find(std::uint8_t unit) {
  std::lock_guard lock(m_allocation);
  return m_maps[unit].get();
}

void UnitMaps::SetAccessTime(int unit, DWORD tick) {
  if (unit < 0 || unit >= static_cast<int>(kUnitCount)) return;
  std::lock_guard lock(m_accessLock);
  m_accessTicks[static_cast<std::size_t>(unit)] = tick;
}

DWORD UnitMaps::AccessTime(int unit) const {
  if (unit < 0 || unit >= static_cast<int>(kUnitCount)) return GetTickCount();
  std::lock_guard lock(m_accessLock);
  return m_accessTicks[static_cast<std::size_t>(unit)];
}

}  // namespace nx::modbus_slave
