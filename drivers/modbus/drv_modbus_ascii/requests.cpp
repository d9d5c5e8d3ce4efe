/*
 * Translates a scan tag record into the Modbus request that reads or writes it, using the area,
 * functions and start address in the tag's fields. Reads cover blocks, arrays and strings; writes
 * branch on array, coil, string, register bit and plain value. A register bit without a mask write
 * takes two steps: the caller sends the register read first, then passes the two bytes received to
 * BuildWriteRequest. A request that cannot be built comes back as an empty optional.
 */
#include "drivers/modbus/drv_modbus_ascii/requests.h"

#include <algorithm>
#include <string>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::modbus_ascii {
namespace {

namespace fc = nx::modbus::fc;
using nx::modbus::Request;

// Only the low 16 bits are kept, so 65536 would become 0; starts must be in range before they get
// here.
std::uint16_t Address(std::uint32_t start) { return static_cast<std::uint16_t>(start); }

std::optional<ReadRequest> BlockRead(const CScanTag& block) {
  const AsciiTagFields& f = FieldsOf(block);
  const std::uint32_t start = BlockStart(block);
  // Offset and size count coils in a bit-addressed block, groups of 8 coils in other coil blocks,
  // and bytes in register blocks. Negative values become 0 first, since the unsigned cast would
  // turn -1 into 4294967295.
  const auto offset = static_cast<std::uint32_t>(std::max(block.offset, 0));
  const auto size = static_cast<std::uint32_t>(std::max(block.dataSize, 0));
  if (area::IsCoil(f.area)) {
    if (block.flags.bitAddressed) {
      auto request = nx::modbus::ReadBits(f.readFunction, Address(start + offset), static_cast<std::uint16_t>(size));
      if (!request) return std::nullopt;
      // The offset is passed on because the coils need not begin on a byte boundary: offset 20 and
      // size 16 read coils 20 to 35 of the block, which belong at bit 20 of its data.
      return ReadRequest{*request, offset, size};
    }
    // Coil groups: whole bytes of coils from the block's 8-coil boundary.
    auto request =
        nx::modbus::ReadBits(f.readFunction, Address(start + 8 * offset), static_cast<std::uint16_t>(8 * size));
    if (!request) return std::nullopt;
    // With offset 2 and size 3 the request covers 24 coils from the block's coil 16. They are
    // whole bytes, so no bit position is set.
    return ReadRequest{*request};
  }
  // Byte offsets become register numbers here. At 2 bytes per address, offset 6 and size 10 read 5
  // registers from start + 3; at 4 bytes, offset 8 and size 12 read 3 from start + 2.
  const std::uint32_t bytes = BytesPerAddress(f);
  auto request = nx::modbus::ReadRegisters(f.readFunction, Address(start + offset / bytes),
                                           static_cast<std::uint16_t>(size / bytes), bytes);
  if (!request) return std::nullopt;
  return ReadRequest{*request};
}

std::optional<Request> CoilWrite(const CScanTag& record, const AsciiTagFields& f) {
  if ((f.options & option::kCoilGroup) != 0) {
    const WORD value = record.writeValue.GetWord();
    std::vector<std::uint8_t> coils(f.groupBits);
    // The lowest bit goes to the first coil: value 5 in a group of 4 gives 1, 0, 1, 0.
    for (std::size_t i = 0; i < coils.size(); ++i) coils[i] = (value >> i) & 1;
    return nx::modbus::WriteMultipleCoils(Address(f.start), coils);
  }
  const bool on = record.writeValue.GetBool();
  if (f.writeFunction == fc::kWriteSingleCoil) return nx::modbus::WriteSingleCoil(Address(f.start), on);
  // A tag set to function 15 writes its single coil as a list of one.
  const std::uint8_t coil = on ? 1 : 0;
  return nx::modbus::WriteMultipleCoils(Address(f.start), std::span<const std::uint8_t>(&coil, 1));
}

// A register's two wire bytes written with the tag's write function.
std::optional<Request> RegisterWrite(const AsciiTagFields& f, std::span<const BYTE> wire) {
  if (wire.size() < 2) return std::nullopt;
  if (f.writeFunction == fc::kWriteSingleRegister) {
    // The bytes are already in wire order, so the first is always the high one here, whatever the
    // tag's byte order: 0x12, 0x34 becomes 0x1234.
    return nx::modbus::WriteSingleRegister(Address(f.start), static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.start), wire.first(2));
}

std::optional<Request> BitWrite(const CScanTag& record, const AsciiTagFields& f, std::span<const BYTE> registerWire) {
  const bool on = record.writeValue.GetBool();
  const nx::modbus::WordOrder order = OrderOf(f);
  if (f.writeFunction == fc::kMaskWriteRegister) {
    // The device keeps the bits set in the AND mask and takes the others from the OR mask. To set
    // mask 0x0004 they are 0xFFFB and 0x0004; to clear it, 0xFFFB and 0.
    auto andMask = static_cast<std::uint16_t>(~f.mask);
    auto orMask = static_cast<std::uint16_t>(on ? f.mask : 0);
    // The tag's mask counts bits in its own byte order, while the device applies masks to the
    // register as sent. For low byte first, 0x0004 therefore becomes 0x0400 and 0xFFFB becomes
    // 0xFBFF.
    if (!order.highByteFirst) {
      andMask = static_cast<std::uint16_t>(andMask << 8 | andMask >> 8);
      orMask = static_cast<std::uint16_t>(orMask << 8 | orMask >> 8);
    }
    return nx::modbus::MaskWriteRegister(Address(f.start), andMask, orMask);
  }
  // Without the register's bytes from the preceding read there is no write, as the other 15 bits
  // would be unknown.
  if (registerWire.size() < 2) return std::nullopt;
  std::array<BYTE, 2> wire = {registerWire[0], registerWire[1]};
  // Decoding and encoding use the same order, so the other bits return to their places: 0x12, 0x30
  // with mask 0x0004 set is written as 0x12, 0x34, high byte first.
  std::uint16_t value = nx::modbus::GetU16(wire, order);
  value = nx::kit::WithBit(value, f.mask, on);
  nx::modbus::PutU16(value, order, wire);
  return RegisterWrite(f, wire);
}

std::optional<Request> StringWrite(const CScanTag& record, const AsciiTagFields& f) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  const std::string narrow =
      nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  const std::vector<BYTE> wire = nx::protocols::TextToRegisters(narrow, f.stringLength, f.lowFirstString != 0);
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.start), wire);
}

std::optional<Request> ArrayWrite(const CScanTag& record, const AsciiTagFields& f) {
  const DATATYPE base = nx::kit::ElementType(record);
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  // The conversion works on a copy, which leaves the record's write value in its own type. A
  // failed conversion throws an int and ends as no request.
  CVariantValue elements(record.writeValue);
  try {
    elements.ChangeArrayType(DataTypeToVarType(base));
  } catch (int) {
    return std::nullopt;
  }
  const auto* data = static_cast<const std::uint8_t*>(elements.GetDataPtr());
  if (data == nullptr) return std::nullopt;
  const std::span<const std::uint8_t> storage(data, elements.GetDataSize());
  if (base == DATATYPE_BOOLEAN) {
    // Each Boolean element takes two bytes of storage, so 10 elements need 20. Either byte being
    // non-zero turns the coil on.
    if (storage.size() < 2 * count) return std::nullopt;
    std::vector<std::uint8_t> coils(count);
    for (std::size_t i = 0; i < count; ++i) coils[i] = (storage[2 * i] | storage[2 * i + 1]) != 0 ? 1 : 0;
    return nx::modbus::WriteMultipleCoils(Address(f.start), coils);
  }
  std::vector<std::uint8_t> wire(count * nx::kit::RegisterValueBytes(base));
  if (!nx::kit::EncodeRegisterArray(base, storage, count, OrderOf(f), wire)) return std::nullopt;
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.start), wire);
}

}  // namespace

std::optional<ReadRequest> BuildReadRequest(const CScanTag& record) {
  const AsciiTagFields& f = FieldsOf(record);
  // Blocks are tested first, as their extent comes from offset and size rather than from a tag's
  // own array or string fields.
  if (record.flags.blockRecord) return BlockRead(record);
  if (record.flags.isArray) {
    // Coil arrays are counted by element, register arrays by data size: 40 bytes make 20
    // registers.
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    std::optional<Request> request =
        area::IsCoil(f.area) ? nx::modbus::ReadBits(f.readFunction, Address(f.start), static_cast<std::uint16_t>(count))
                             : nx::modbus::ReadRegisters(f.readFunction, Address(f.start),
                                                         static_cast<std::uint16_t>(std::max(record.dataSize, 0) / 2));
    if (!request) return std::nullopt;
    return ReadRequest{*request};
  }
  // Two characters share a register, so a string of 20 reads 10.
  if (record.dataType == DATATYPE_STRING) {
    auto request =
        nx::modbus::ReadRegisters(f.readFunction, Address(f.start), static_cast<std::uint16_t>(f.stringLength / 2));
    if (!request) return std::nullopt;
    return ReadRequest{*request};
  }
  return std::nullopt;
}

bool NeedsReadModifyWrite(const CScanTag& record) {
  const AsciiTagFields& f = FieldsOf(record);
  // Coils can be written one at a time, and a mask write changes a bit inside the device. Any
  // other register write replaces all 16 bits, which is why the register must be read first.
  return record.dataType == DATATYPE_BOOLEAN && !area::IsCoil(f.area) && f.writeFunction != fc::kMaskWriteRegister;
}

std::optional<Request> BuildRegisterRead(const CScanTag& record) {
  const AsciiTagFields& f = FieldsOf(record);
  return nx::modbus::ReadRegisters(f.readFunction, Address(f.start), 1);
}

std::vector<BYTE> WrittenRegisterBytes(const CScanTag& record) {
  const AsciiTagFields& f = FieldsOf(record);
  const DATATYPE type = nx::kit::ElementType(record);
  std::vector<BYTE> wire(nx::kit::RegisterValueBytes(type));
  // The empty test comes first, so the encoder is never given a buffer of no bytes.
  if (wire.empty() || area::IsCoil(f.area) || record.flags.isArray ||
      !nx::kit::EncodeRegisterValue(type, record.writeValue, OrderOf(f), wire)) {
    return {};
  }
  return wire;
}

std::optional<Request> BuildWriteRequest(const CScanTag& record, std::span<const BYTE> registerWire) {
  const AsciiTagFields& f = FieldsOf(record);
  // The order of these tests matters: arrays of coils must go to ArrayWrite, and coils must be
  // gone before the Boolean test, because BitWrite treats its tag as a register.
  if (record.flags.isArray) return ArrayWrite(record, f);
  if (area::IsCoil(f.area)) return CoilWrite(record, f);
  if (record.dataType == DATATYPE_STRING) return StringWrite(record, f);
  if (record.dataType == DATATYPE_BOOLEAN) return BitWrite(record, f, registerWire);
  const std::vector<BYTE> wire = WrittenRegisterBytes(record);
  if (wire.empty()) return std::nullopt;
  // Only two-byte values follow the tag's choice of write function; longer ones need function 16.
  // A 4-byte value counts as one address in a wide area and as two elsewhere.
  if (wire.size() == 2) return RegisterWrite(f, wire);
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.start), wire, f.wide ? 4 : 2);
}

}  // namespace nx::modbus_ascii
