// The memory maps the driver's Modbus server answers from in memory-map mode: one per unit
// identifier, each with coils, discrete inputs, input registers and holding registers, and a
// written flag per coil, input and register. Tags of local slave devices share them with
// remote masters. Each of the four areas has one single-writer/multiple-reader guard for all
// units; whoever reads or writes an area holds its guard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/swmr_guard.h"
#include "platform/win/types.h"

namespace nx::modbus_slave {

using modbus::Table;

inline constexpr std::size_t kUnitCount = 256;
// Every area is addressed 0..65535; a request may not reach beyond.
inline constexpr std::uint32_t kAreaSize = 65536;

// One unit's data. Bits are packed, bit k of byte k/8 being bit k; registers are stored high
// byte first. Callers check ranges (start + count <= kAreaSize) and hold the area's guard.
class UnitMap {
 public:
  UnitMap();

  bool Bit(Table table, std::uint32_t index) const;
  void SetBit(Table table, std::uint32_t index, bool on);
  std::uint16_t Register(Table table, std::uint32_t index) const;
  void SetRegister(Table table, std::uint32_t index, std::uint16_t value);

  void MarkWritten(Table table, std::uint32_t start, std::uint32_t count);
  bool AllWritten(Table table, std::uint32_t start, std::uint32_t count) const;

 private:
  std::vector<std::uint8_t>& BitsOf(Table table);
  const std::vector<std::uint8_t>& BitsOf(Table table) const;
  std::vector<std::uint8_t>& RegistersOf(Table table);
  const std::vector<std::uint8_t>& RegistersOf(Table table) const;

  std::vector<std::uint8_t> m_coils, m_inputs, m_inputRegisters, m_holdingRegisters;
  std::array<std::vector<std::uint8_t>, 4> m_written;
};

class UnitMaps {
 public:
  // Unit 0's map exists from the start; `startTick` is every unit's first last-access time.
  explicit UnitMaps(DWORD startTick);
  ~UnitMaps();
  UnitMaps(const UnitMaps&) = delete;
  UnitMaps& operator=(const UnitMaps&) = delete;

  // The unit's map, made when it does not exist yet. Maps live as long as this object.
  UnitMap& Allocate(std::uint8_t unit);
  // The unit's map, or null while it has none.
  UnitMap* Find(std::uint8_t unit);

  void SetAccessTime(int unit, DWORD tick);  // units outside 0..255 are ignored
  DWORD AccessTime(int unit) const;          // outside 0..255: the current tick

  sync::SWMRG& Guard(Table table) { return m_guards[static_cast<std::size_t>(table)]; }

 private:
  // Leaf locks: the server's threads, a tag's parse under the scan tag table and the
  // configuration's ID checks take them for one look-up or change.
  sync::OrderedMutex m_allocation{sync::LockLevel::kDriverLeaf};
  std::array<std::unique_ptr<UnitMap>, kUnitCount> m_maps;
  mutable sync::OrderedMutex m_accessLock{sync::LockLevel::kDriverLeaf};
  std::array<DWORD, kUnitCount> m_accessTicks;
  std::array<sync::SWMRG, 4> m_guards;
};

}  // namespace nx::modbus_slave
