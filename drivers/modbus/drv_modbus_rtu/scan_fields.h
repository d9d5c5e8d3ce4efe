// What the parse hook puts into a scan tag record for a valid address: the driver's own fields
// (kept in the record's driver area) and the framework's fields that place the tag in a read
// block (size, offset, block keys).
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_modbus_rtu/addresses.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/protocols/modbus/words.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_rtu {

// Option word bits.
namespace option {
inline constexpr std::uint32_t kZeroBased = 1u << 0;
inline constexpr std::uint32_t kFirstWordLow = nx::modbus::kOrderOptions.lowWordFirst;
inline constexpr std::uint32_t kModbusByteOrder = nx::modbus::kOrderOptions.highByteFirst;
inline constexpr std::uint32_t kTriggered = 1u << 3;
inline constexpr std::uint32_t kOmniLocal = 1u << 4;
inline constexpr std::uint32_t kOmniTextValid = 1u << 5;
inline constexpr std::uint32_t kWriteOnly = 1u << 6;
inline constexpr std::uint32_t kFirstDwordLow = nx::modbus::kOrderOptions.lowDwordFirst;
inline constexpr std::uint32_t kReportException = 1u << 8;
inline constexpr std::uint32_t kCoilGroup = 1u << 9;
inline constexpr std::uint32_t kReportUnexpected = 1u << 10;
}  // namespace option

// The driver's fields of a scan tag record, in its driver area.
struct ModbusTagFields {
  std::int32_t areaCode = 0;
  std::int32_t startAddress = 0;
  std::int32_t stringType = 0;
  std::int32_t readFunction = 0;
  std::int32_t writeFunction = 0;
  std::int32_t expectedByteCount = 0;  // of the read being served; -1: any
  std::int32_t bitStart = 0;           // coil reads: first coil and number of coils asked for
  std::int32_t bitCount = 0;
  std::int32_t omniOffset = 0;
  std::uint32_t options = 0;
  std::uint8_t bitShift = 0;
  std::uint8_t groupBits = 0;
};

ModbusTagFields& TagFields(CScanTag& record);
const ModbusTagFields& TagFields(const CScanTag& record);

// The framework's fields of the record.
struct ScanPlacement {
  int addressType = 0;  // the model index
  int dataSize = 0;     // bytes; bits for bit-addressed coils; 0: the data type's size
  bool blockable = false;
  bool bitAddressed = false;
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  int offset = 0;
  DWORD subAddress = 0;  // the bit mask
  DWORD blockKey1 = 0;
  DWORD blockKey2 = 0;
};

struct ParsedTag {
  ModbusTagFields fields;
  ScanPlacement placement;
};

// Bytes a packet tag's block holds: a whole packet with room behind the last word offset.
inline constexpr int kOmniPacketDataSize = 256;

// `settings` come with the model rules applied; `deviceNumber` is the device's driver number.
ParsedTag LayOutTag(const ModbusAddress& address, const ModbusDeviceSettings& settings, int deviceNumber);

// Puts the fields into the record (the driver area is overwritten).
void ApplyToRecord(const ParsedTag& parsed, CScanTag& record);

// The start address of the block a record belongs to (the low 16 bits of its first key).
inline std::uint32_t BlockStart(DWORD blockKey1) { return blockKey1 & 0xFFFF; }

}  // namespace nx::modbus_rtu
