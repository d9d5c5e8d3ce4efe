/*
 * Carries an analysed address into a scan record in two steps: the address becomes a set of Modbus
 * fields, then the record is placed for reading by what those fields and the address say. The
 * option flags are reached through one mapping, which the getter and the setter share, so the two
 * cannot disagree about which member an option means.
 */
#include "drivers/honeywell_roc/hc900_common/tag_options.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::hc900 {
namespace {

// Gives a pointer to the member, so one switch serves both reading and writing.
bool modbus::ModbusTcpFields::*FlagOf(TagOption option) {
  switch (option) {
    case TagOption::FirstWordLow:
      return &modbus::ModbusTcpFields::firstWordLow;
    case TagOption::OneBased:
      return &modbus::ModbusTcpFields::addressBaseOne;
    case TagOption::ImageNotRead:
      return &modbus::ModbusTcpFields::readBeforeBitWrite;
    case TagOption::ExceptionReported:
      return &modbus::ModbusTcpFields::exceptionReported;
    case TagOption::FloatBoolean:
      return &modbus::ModbusTcpFields::booleanAsFloat;
  }
  // Reached only by a value outside the enumeration.
  return &modbus::ModbusTcpFields::exceptionReported;
}

constexpr int kRegisterBytes = 2;

// The bytes of the tag's data: an array's registers, a value's one or two registers.
int ValueBytes(const AnalysedAddress& a) {
  // Twelve registers give 24 bytes; the element type is already counted in registerCount.
  if (a.isArray) return static_cast<int>(a.registerCount) * kRegisterBytes;
  const bool twoRegisters = a.floatBoolean || a.dataType == DATATYPE_LONG || a.dataType == DATATYPE_DWORD ||
                            a.dataType == DATATYPE_FLOAT || a.dataType == DATATYPE_LBCD;
  return twoRegisters ? 2 * kRegisterBytes : kRegisterBytes;
}

}  // namespace

bool Option(const modbus::ModbusTcpFields& fields, TagOption option) { return fields.*FlagOf(option); }

void SetOption(modbus::ModbusTcpFields& fields, TagOption option, bool on) { fields.*FlagOf(option) = on; }

// The mask made here is for the register's value, unlike address.bitMask, which is for the
// byte-swapped image: bit 15 gives 0x8000 here and 0x0080 there. A mask of 0 means no bit was
// given.
modbus::ModbusTcpFields FieldsOf(const AnalysedAddress& address, bool firstWordLow) {
  modbus::ModbusTcpFields fields;
  fields.area = address.area;
  fields.readFunction = address.readFunction;
  fields.writeFunction = address.writeFunction;
  fields.unitId = 0;
  fields.address = address.wireAddress;
  // The channel applies a register's bit to the register's value.
  fields.bitMask = address.bit >= 0 ? static_cast<std::uint16_t>(1u << address.bit) : 0;
  SetOption(fields, TagOption::FirstWordLow, firstWordLow);
  SetOption(fields, TagOption::OneBased, address.oneBased);
  SetOption(fields, TagOption::ImageNotRead, true);
  SetOption(fields, TagOption::ExceptionReported, false);
  SetOption(fields, TagOption::FloatBoolean, address.floatBoolean);
  return fields;
}

void PlaceTag(const AnalysedAddress& address, bool firstWordLow, int deviceNumber, CScanTag& record,
              std::optional<BlockZone> zone) {
  const modbus::ModbusTcpFields& fields = SetTagFields(record, FieldsOf(address, firstWordLow));
  record.flags.isArray = address.isArray;
  record.arrayRows = address.rows;
  record.arrayColumns = address.columns;
  // Arrays leave before any block is worked out, so a zone passed for one has no effect.
  if (address.isArray) {
    kit::SetOwnRead(record, ValueBytes(address));
    return;
  }
  const BlockZone key = zone.value_or(BlockZone{.keyArea = static_cast<std::uint32_t>(fields.area)});
  const kit::BlockArea area{.keyArea = key.keyArea,
                            .blockSize = address.blockSize,
                            .bitAddressed = modbus::IsCoilArea(fields.area),
                            .areasPerDevice = key.areasPerDevice};
  // The length is in the area's own unit: 1 for a coil, 2 or 4 bytes for registers. The block is
  // found from the wire address, not the number as typed.
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, fields.address), area,
                      area.bitAddressed ? 1 : ValueBytes(address), true);
}

}  // namespace nx::hc900
