/*
 * Turns a scan tag record into the Modbus request that serves it, using the fields PlaceTag stored
 * in the record. Reads are split by area into bit reads and register reads. Writes are sorted into
 * single booleans, SM100 floats and everything else, which RegisterWrite encodes. A register bit
 * takes two requests: BuildBitRead fetches the register, and its value then goes to
 * BuildWriteRequest. An empty result means that no request can be built.
 */
#include "drivers/plc_protocols/drv_westronics_serial/requests.h"

#include <vector>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/plc_protocols/drv_westronics_serial/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::westronics_serial {
namespace {

namespace fc = nx::modbus::fc;

constexpr std::size_t kRegisterBytes = 2;

// Encodes the value in the device's word order, then picks the write function. A Short of -2
// becomes FF FE and goes out as a single register write; a DWord 0x11223344 in a 32-bit range
// becomes 33 44 11 22, one register of four bytes.
std::optional<Request> RegisterWrite(CScanTag& record, const SerialFields& f) {
  const DATATYPE type = kit::ElementType(record);
  const std::size_t count = record.flags.isArray ? std::size_t{record.arrayRows} * record.arrayColumns : 1;
  const std::size_t bytes = kit::RegisterValueBytes(type) * count;
  // Zero covers an array without elements. The upper limit is checked before the buffer is
  // allocated.
  if (bytes == 0 || bytes > nx::modbus::kMaxWriteDataBytes) return std::nullopt;
  std::vector<std::uint8_t> wire(bytes);
  // No placement is needed here, because BuildWriteRequest handles SM100 floats before it calls
  // this function.
  const protocols::WordOrder order = westronics::OrderOf(LayoutOf(f, westronics::kPlacementUnknown));
  if (record.flags.isArray) {
    const auto* elements = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
    if (elements == nullptr ||
        !kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, order, wire)) {
      return std::nullopt;
    }
  } else if (!kit::EncodeRegisterValue(type, record.writeValue, order, wire)) {
    return std::nullopt;
  }
  // The single register function carries exactly two bytes, high byte first. A longer value on
  // such an address falls through to the next test and is refused, not cut.
  if (f.writeFunction == fc::kWriteSingleRegister && bytes == kRegisterBytes) {
    return nx::modbus::WriteSingleRegister(f.address, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  if (f.writeFunction != fc::kWriteMultipleRegisters) return std::nullopt;
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, f.address, wire, RegisterBytes(f));
}

}  // namespace

std::optional<Request> BuildReadRequest(CScanTag& record) {
  SerialFields& f = FieldsOf(record);
  if (IsCoilArea(f.area)) {
    const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, true);
    // A coil reply states neither its first coil nor the number of coils asked for, so both are
    // kept for decoding it.
    f.coilStart = span.start;
    f.coilCount = span.count;
    return nx::modbus::ReadBits(f.readFunction, span.start, span.count);
  }
  // The span and the request must use the same register width, or count and reply length would
  // disagree.
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, false, RegisterBytes(f));
  return nx::modbus::ReadRegisters(f.readFunction, span.start, span.count, RegisterBytes(f));
}

Request BuildBitRead(const CScanTag& record) {
  const SerialFields& f = FieldsOf(record);
  // value() throws if the request is refused, so the record must hold a valid register read
  // function.
  return nx::modbus::ReadRegisters(f.readFunction, f.address, 1).value();
}

std::optional<Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> registerValue,
                                         std::uint16_t placement) {
  const SerialFields& f = FieldsOf(record);
  if (f.writeFunction == 0) return std::nullopt;
  if (record.dataType == DATATYPE_BOOLEAN && !record.flags.isArray) {
    const bool on = record.writeValue.GetBool();
    if (f.writeFunction == fc::kWriteSingleCoil) return nx::modbus::WriteSingleCoil(f.address, on);
    // Without the register's current value the other fifteen bits would be overwritten. With
    // 0x0101 read and bit 4 set, 0x0111 is written.
    if (!registerValue) return std::nullopt;
    return nx::modbus::WriteSingleRegister(f.address, kit::WithBit(*registerValue, f.bitMask, on));
  }
  if (f.sm100Float) {
    // The placement scales the value to an integer: 1.5 with one decimal place is written as 15.
    const std::optional<std::uint16_t> raw = westronics::Sm100Register(record.writeValue.GetFloat(), placement);
    if (!raw) return std::nullopt;
    return nx::modbus::WriteSingleRegister(f.address, *raw);
  }
  return RegisterWrite(record, f);
}

}  // namespace nx::westronics_serial
