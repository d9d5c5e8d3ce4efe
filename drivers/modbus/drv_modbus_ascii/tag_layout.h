// Where a tag of the ASCII driver sits: its fields in the scan tag record (area, wire start,
// function codes, options) and its place in a read block (block keys, offset and size in the
// block's data). Scalars of one area, kind and write-only flag are read together in blocks of
// the device's block size; arrays, and strings unless the device reads strings in blocks, are
// read on their own.
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_modbus_ascii/addresses.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/tag_fields.h"

class CScanTag;

namespace nx::modbus_ascii {

namespace option {
inline constexpr std::uint32_t kFirstWordLow = nx::modbus::kOrderOptions.lowWordFirst;
inline constexpr std::uint32_t kModbusByteOrder = nx::modbus::kOrderOptions.highByteFirst;
inline constexpr std::uint32_t kWriteOnly = 1u << 6;
inline constexpr std::uint32_t kFirstDwordLow = nx::modbus::kOrderOptions.lowDwordFirst;
inline constexpr std::uint32_t kCoilGroup = 1u << 8;
inline constexpr std::uint32_t kStringInBlock = 1u << 9;
}  // namespace option

struct AsciiTagFields {
  std::uint32_t start = 0;  // wire address of the tag (of a block record: of its first member)
  std::uint32_t shown = 0;  // the address as entered, for messages
  std::uint32_t options = 0;
  std::uint32_t stringLength = 0;
  std::uint16_t mask = 0;  // register bit or coil group mask
  std::uint8_t area = 0;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint8_t groupBits = 0;
  std::uint8_t groupShift = 0;  // coil groups: the first coil's bit in the group's first byte
  std::uint8_t wide = 0;        // one 32-bit value per register
  std::uint8_t lowFirstString = 0;
  std::uint8_t zeroBased = 0;
};
static_assert(ScanTagFields<AsciiTagFields>);

inline AsciiTagFields& FieldsOf(CScanTag& record) { return TagFields<AsciiTagFields>(record); }
inline const AsciiTagFields& FieldsOf(const CScanTag& record) { return TagFields<AsciiTagFields>(record); }

// The word and byte order of the tag's values.
nx::modbus::WordOrder OrderOf(const AsciiTagFields& fields);

// Fills the record's fields and block placement for the checked address.
void LayOutTag(const AsciiAddress& address, const AsciiDeviceSettings& settings, int deviceNumber, CScanTag& record);

// The wire address of the block's first address (block records and their members).
std::uint32_t BlockStart(const CScanTag& record);
// Bytes one address of the record's area takes in a block: 4 for 32-bit registers, else 2.
std::uint32_t BytesPerAddress(const AsciiTagFields& fields);

}  // namespace nx::modbus_ascii
