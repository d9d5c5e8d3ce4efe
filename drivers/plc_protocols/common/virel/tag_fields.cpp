/*
 * Turns a checked address into the fields of a scan tag: the Modbus functions and address, the bit
 * mask, and either a read of its own or a spot in a shared block. Arrays and strings get their own
 * read; other tags go through BlockAreaOf, whose key group, block size and unit bytes decide which
 * tags can be read together.
 */
#include "drivers/plc_protocols/common/virel/tag_fields.h"

#include <algorithm>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::virel {
namespace {

// Block key groups of a device: coils, inputs, registers and counters, each once more for
// write-only tags.
constexpr std::uint32_t kCounterGroup = 3;
// Added to groups 0 to 3, so write-only tags land in groups 4 to 7.
constexpr std::uint32_t kWriteOnlyGroups = 4;

}  // namespace

VirelTagFields& FieldsOf(CScanTag& record) { return TagFields<VirelTagFields>(record); }
const VirelTagFields& FieldsOf(const CScanTag& record) { return TagFields<VirelTagFields>(record); }

std::uint32_t UnitBytes(const VirelTagFields& fields) { return fields.counter ? 4 : 2; }

kit::BlockArea BlockAreaOf(const VirelAddress& address) {
  const bool bits = address.area != 2;
  // The holding block counts two-byte registers, so a counter row gets half as many: 12 becomes 6.
  // A block of 1 would give 0, which the maximum below lifts back to 1.
  const std::uint32_t size = address.counter ? address.blockSize / 2 : address.blockSize;
  const std::uint32_t group = address.counter ? kCounterGroup : address.area;
  return {.keyArea = group + (address.writeOnly ? kWriteOnlyGroups : 0u),
          .blockSize = std::max<std::uint32_t>(1, size),
          .unitBytes = address.counter ? 4u : 2u,
          .bitAddressed = bits};
}

// Expects a check that succeeded. The size comes from the check's data type; the record's own type
// is left for the caller to set.
void PlaceVirelTag(const AddressCheck& check, bool firstWordLow, std::uint8_t unit, int deviceNumber,
                   CScanTag& record) {
  const VirelAddress& address = check.address;
  VirelTagFields fields;
  fields.modbus.area = static_cast<modbus::TcpArea>(address.area);
  fields.modbus.readFunction = address.readFunction;
  fields.modbus.writeFunction = address.writeFunction;
  fields.modbus.unitId = unit;
  fields.modbus.address = address.modbus;
  fields.modbus.firstWordLow = firstWordLow && !address.counter;  // a counter is high word first
  fields.modbus.firstDwordLow = true;
  fields.modbus.readBeforeBitWrite = true;
  // This mask has 16 bits, too few for a counter's bits up to 31, so those go by `bit` and the
  // record's wider mask.
  if (address.bit >= 0 && !address.counter) fields.modbus.bitMask = static_cast<std::uint16_t>(1u << address.bit);
  fields.counter = address.counter;
  fields.writeOnly = address.writeOnly;
  // No bit (negative) and bit 0 both give 0 here; only the record's mask tells them apart.
  fields.bit = static_cast<std::uint8_t>(std::max(address.bit, 0));
  fields.stringMode = address.stringMode;
  fields.row = static_cast<std::uint8_t>(address.row);
  SetTagFields(record, fields);

  const std::uint32_t unitBytes = UnitBytes(fields);
  record.bitMask = address.bit >= 0 ? 1u << address.bit : 0;
  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    // Bits by their count, registers by their bytes.
    const bool bits = check.dataType == DATATYPE_BOOLEAN_ARRAY;
    // The check holds the array type, so the size is that of its scalar: three DWORD elements take
    // 12 bytes.
    const auto elementBytes =
        static_cast<std::uint32_t>(GetDataTypeSize(ScalarType(static_cast<DATATYPE>(check.dataType))));
    kit::SetOwnRead(record, static_cast<int>(bits ? address.elementCount : address.elementCount * elementBytes));
    return;
  }
  if (address.stringLength >= 0) {
    kit::SetOwnRead(record, address.stringLength);
    return;
  }
  const kit::BlockArea area = BlockAreaOf(address);
  // With 12 registers a block, 0x101E (4126) is in block 343 with 10 registers before it, at byte
  // offset 20.
  const kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, address.modbus);
  int size = 1;  // a coil
  if (!area.bitAddressed) {
    // A bit within a register needs the whole register: two bytes, or four for a counter.
    size = check.dataType == DATATYPE_BOOLEAN
               ? static_cast<int>(unitBytes)
               : static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(check.dataType)));
  }
  kit::SetBlockFields(record, spot, area, size, true);
  // Keeps tags of different rows in different blocks.
  record.blockKey2 = static_cast<DWORD>(address.row);
}

}  // namespace nx::virel
