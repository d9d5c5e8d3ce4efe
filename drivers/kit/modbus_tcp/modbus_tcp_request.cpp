/*
 * Turns a scan tag record into Modbus requests. For a read, PrepareTcpRead leaves the start, count
 * and expected bytes in the record's fields, and BuildTcpRead takes the count from there, so it
 * must run second; the start is passed in separately, so a caller can move it. For a write,
 * BuildTcpWrite chooses between a byte, a Boolean and a plain value. Bits and bytes written
 * through a whole register are merged with currentRegister, and the merged value stays in
 * registerValue.
 */
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::modbus {
namespace {

// One register's wire bytes through function 6 (the value alone) or 16 (count 1, byte count 2,
// value).
std::optional<Request> OneRegisterOnWire(const ModbusTcpFields& fields, std::span<const std::uint8_t, 2> wire) {
  // The wire bytes are already in the record's order, so they are joined high byte first to go out
  // unchanged: 0x12, 0x34 becomes 0x1234.
  if (fields.writeFunction == fc::kWriteSingleRegister) {
    return WriteSingleRegister(fields.address, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  return WriteRegisters(fields.writeFunction, fields.address, wire);
}

// One register holding `value`, in the record's byte order.
std::optional<Request> OneRegister(const ModbusTcpFields& fields, std::uint16_t value) {
  std::uint8_t wire[2];
  PutU16(value, TcpWordOrder(fields), wire);
  return OneRegisterOnWire(fields, wire);
}

// A register value as the wire carries it, high byte first, for the fields of function 22.
std::uint16_t OnWire(std::uint16_t value, const ModbusTcpFields& fields) {
  // For a record with its low byte first, 0x0004 becomes 0x0400, so a mask meets the bit where the
  // device holds it.
  std::uint8_t wire[2];
  PutU16(value, TcpWordOrder(fields), wire);
  return static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
}

// The forms are tried in a fixed order: a coil, a float of 1.0 or 0.0, a mask write that leaves
// the other bits to the device, and last a merge with currentRegister. Only the merge sets
// registerValue.
std::optional<Request> BooleanWrite(CScanTag& record, ModbusTcpFields& fields, std::uint16_t currentRegister) {
  const bool on = record.writeValue.GetBool();
  if (fields.writeFunction == fc::kWriteSingleCoil) return WriteSingleCoil(fields.address, on);
  if (fields.booleanAsFloat) {
    std::uint8_t wire[4];
    PutFloat(on ? 1.0f : 0.0f, TcpWordOrder(fields), wire);
    return WriteRegisters(fields.writeFunction, fields.address, wire);
  }
  if (fields.writeFunction == fc::kMaskWriteRegister) {
    // The AND mask keeps each bit but the tag's own and the OR mask supplies that one: bitMask
    // 0x0004 gives 0xFFFB with 0x0004 for on, or with 0 for off, before the byte order is applied.
    return MaskWriteRegister(fields.address, OnWire(static_cast<std::uint16_t>(~fields.bitMask), fields),
                             OnWire(on ? fields.bitMask : 0, fields));
  }
  // A Boolean on a whole register (no bit) writes all its bits.
  const std::uint16_t mask = fields.bitMask != 0 ? fields.bitMask : 0xFFFF;
  // With mask 0x0004 and a register at 0x00F4, off sends 0x00F0. With mask 0xFFFF the current
  // value has no influence: on sends 0xFFFF and off sends 0.
  fields.registerValue = static_cast<std::uint16_t>(on ? currentRegister | mask : currentRegister & ~mask);
  return OneRegister(fields, fields.registerValue);
}

// A byte tag replaces its byte of the register and writes the whole register.
std::optional<Request> ByteWrite(CScanTag& record, ModbusTcpFields& fields, std::uint16_t currentRegister) {
  const std::uint16_t byte = record.writeValue.GetByte();
  // With 0x1234 in the register and 0xAB to write, the low byte gives 0x12AB and the high byte
  // 0xAB34.
  fields.registerValue = fields.lowByte ? static_cast<std::uint16_t>((currentRegister & 0xFF00) | byte)
                                        : static_cast<std::uint16_t>((currentRegister & 0x00FF) | byte << 8);
  return OneRegister(fields, fields.registerValue);
}

std::optional<Request> ValueWrite(CScanTag& record, const ModbusTcpFields& fields) {
  std::uint8_t wire[kMaxWriteDataBytes];
  const std::optional<std::size_t> bytes = EncodeTcpValue(record, wire);
  if (!bytes) return std::nullopt;
  // A single value of one register may go by function 6 as well. An array goes to WriteRegisters
  // even when it has just one element.
  if (!record.flags.isArray && *bytes == 2) return OneRegisterOnWire(fields, std::span(wire).first<2>());
  return WriteRegisters(fields.writeFunction, fields.address, std::span(wire).first(*bytes));
}

}  // namespace

std::optional<std::size_t> EncodeTcpValue(CScanTag& record, std::span<std::uint8_t> wire) {
  const DATATYPE type = nx::kit::ElementType(record);
  const std::size_t count = record.flags.isArray ? std::size_t{record.arrayRows} * record.arrayColumns : 1;
  const std::size_t bytes = kit::RegisterValueBytes(type) * count;
  // Zero covers both a type without a register form and an array without elements. The size is
  // checked before anything is encoded, so first(bytes) stays within wire.
  if (bytes == 0 || bytes > wire.size()) return std::nullopt;
  const WordOrder order = TcpWordOrder(TcpFieldsOf(record));
  if (record.flags.isArray) {
    const auto* elements = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
    if (elements == nullptr ||
        !kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, order, wire.first(bytes))) {
      return std::nullopt;
    }
  } else if (!kit::EncodeRegisterValue(type, record.writeValue, order, wire.first(bytes))) {
    return std::nullopt;
  }
  return bytes;
}

std::uint16_t PrepareTcpRead(CScanTag& record) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  const kit::ReadSpan span = kit::ReadSpanOf(record, fields.address, IsCoilArea(fields.area));
  fields.count = span.count;
  fields.expectedBytes = span.dataBytes;
  fields.start = span.start;
  return fields.start;
}

std::optional<Request> BuildTcpRead(const CScanTag& record, std::uint16_t start) {
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  if (IsCoilArea(fields.area)) return ReadBits(fields.readFunction, start, fields.count);
  return ReadRegisters(fields.readFunction, start, fields.count);
}

bool NeedsReadBeforeWrite(CScanTag& record) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  const bool needed = fields.readBeforeBitWrite && fields.bitMask != 0 &&
                      nx::kit::ElementType(record) == DATATYPE_BOOLEAN &&
                      fields.writeFunction != fc::kWriteSingleCoil && fields.writeFunction != fc::kMaskWriteRegister;
  // The flag is input and result at once: after it is cleared, later calls also answer false until
  // it is set again.
  if (!needed) fields.readBeforeBitWrite = false;
  return needed;
}

std::optional<Request> BuildTcpWrite(CScanTag& record, std::uint16_t currentRegister) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  // The byte flag is tested before the type, because the value path ignores currentRegister and
  // would not keep the register's other byte.
  if (fields.byteTag) return ByteWrite(record, fields, currentRegister);
  if (nx::kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray) {
    return BooleanWrite(record, fields, currentRegister);
  }
  return ValueWrite(record, fields);
}

}  // namespace nx::modbus
