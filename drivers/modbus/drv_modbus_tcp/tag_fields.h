// The driver's own fields of a scan tag record, kept in the record's driver area: what the
// address parse found out about the tag and what the request worker needs to serve it.
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_tcp {

// Areas, as their address digits name them.
enum class Area : std::uint8_t { OutputCoils = 0, InputCoils = 1, InputRegisters = 3, HoldingRegisters = 4 };

inline bool IsCoilArea(Area area) { return area == Area::OutputCoils || area == Area::InputCoils; }

// Option bits.
namespace option {
inline constexpr std::uint16_t kWriteOnly = 1u << 0;
inline constexpr std::uint16_t kHighByteFirst = 1u << 1;
inline constexpr std::uint16_t kFirstWordLow = 1u << 2;
inline constexpr std::uint16_t kFirstDwordLow = 1u << 3;
inline constexpr std::uint16_t kZeroBased = 1u << 4;
inline constexpr std::uint16_t kReportErrors = 1u << 5;  // the next error of the tag may be logged
}  // namespace option

struct TagFields {
  std::uint8_t model = 0;
  Area area = Area::HoldingRegisters;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  DeviceKind kind = DeviceKind::Remote;
  std::uint16_t start = 0;    // the tag's first register or coil, from 0
  std::uint16_t bitMask = 0;  // register bits: the bit in the register's value
  std::uint16_t options = 0;
  std::uint16_t echoQuantity = 0;   // of the write being served
  std::uint16_t bitCount = 0;       // coil reads: coils asked for
  std::uint16_t expectedBytes = 0;  // of the read being served
  std::uint8_t valueBytes = 2;      // register map models: the bytes of the one value each address holds
  std::uint8_t groupBits = 0;       // coil groups ("#n"): coils in the group
  std::uint8_t stringBytes = 0;     // strings: bytes of the text field
  bool stringLowFirst = false;      // "L" strings: the two bytes of every register swapped
  bool portTag = false;             // the "PORT" tag: the device's port setting
  bool deviceWrites = false;        // mailbox devices: writes go to the remote device
  std::int32_t mailboxEntry = -1;   // mailbox devices: the entry of the device's image
};

TagFields& FieldsOf(CScanTag& record);
const TagFields& FieldsOf(const CScanTag& record);

// The start of the block a record belongs to: the low 16 bits of its first block key.
inline std::uint16_t BlockStart(DWORD blockKey1) { return static_cast<std::uint16_t>(blockKey1 & 0xFFFF); }

}  // namespace nx::modbus_tcp
