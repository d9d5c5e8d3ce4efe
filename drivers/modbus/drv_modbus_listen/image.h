// The memory image of one slave device: coils and registers that a remote master and the
// server's clients both read and write, for N addresses per area, with a flag per address that
// tells whether the master has written it. "Daniels/Enron" devices also keep two ranges of
// 32-bit values (long and float registers 5001-5999 and 7001-7999), one value per address.
//
// The image is the protocol library's data map, so requests are served against it with the
// library's checks; every write through the map marks the addresses written. The channel's
// slot table serialises the master side and the client side; the image's own lock guards a
// resize.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/protocols/modbus/server.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::modbus_listen {

enum class Area : std::uint8_t { OutputCoils, InputCoils, InputRegisters, HoldingRegisters };
inline constexpr int kAreaCount = 4;

// The two 32-bit ranges of "Daniels/Enron" devices.
enum class WideRange : std::uint8_t { Long, Float };
inline constexpr std::uint16_t kLongRangeBase = 5000;
inline constexpr std::uint16_t kFloatRangeBase = 7000;
inline constexpr std::uint16_t kWideRangeSize = 1000;

// The range whose values a holding register address (wire address) lies in: 5001-5999 or
// 7001-7999, the bounds excluded.
bool InWideRange(std::uint32_t address, WideRange& range);
// The end (exclusive) of the wide range an address lies in.
std::uint32_t WideRangeEnd(WideRange range);

class CModbusSlaveImage final : public nx::modbus::DataMap {
 public:
  // Addresses per area the image holds (0 until first sized).
  DWORD Size() const { return m_size; }
  // Sizes the image for `addresses` per area, keeping the contents up to the smaller size;
  // false when the image had no size before.
  bool Resize(DWORD addresses);

  bool Bit(Area area, DWORD address) const;
  void SetBit(Area area, DWORD address, bool on);
  // A register as it travels: high byte first.
  std::uint16_t Register(Area area, DWORD address) const;
  void SetRegister(Area area, DWORD address, std::uint16_t value);
  // A value of a 32-bit range by its register address (5001 to 5999, 7001 to 7999).
  std::uint32_t WideValue(WideRange range, DWORD address) const;
  void SetWideValue(WideRange range, DWORD address, std::uint32_t value);

  // True when every address of first..first+count-1 of the area has been written by the master.
  bool IsWritten(Area area, DWORD first, DWORD count) const;
  void MarkWritten(Area area, DWORD first, DWORD count);

  // The data map: Contains holds for ranges inside the N addresses.
  bool Contains(nx::modbus::Table table, std::uint32_t start, std::uint32_t count) const override;
  std::uint8_t ReadBits(nx::modbus::Table table, std::uint16_t start, std::span<std::uint8_t> bits) override;
  std::uint8_t ReadRegisters(nx::modbus::Table table, std::uint16_t start, std::span<std::uint16_t> registers) override;
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override;
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override;

 private:
  static std::size_t Index(Area area) { return static_cast<std::size_t>(area); }

  // A leaf lock, held for one resize only.
  nx::sync::OrderedMutex m_resizeLock{nx::sync::LockLevel::kDriverLeaf};
  DWORD m_size = 0;
  // Bits one per address (coils, inputs) and registers, by area; written flags by area.
  std::array<std::vector<std::uint8_t>, 2> m_bits;
  std::array<std::vector<std::uint16_t>, 2> m_registers;
  std::array<std::vector<std::uint8_t>, kAreaCount> m_written;
  std::array<std::array<std::uint32_t, kWideRangeSize>, 2> m_wide{};
};

}  // namespace nx::modbus_listen
