/*
 * Turns a scan tag's record into Modbus requests that also carry what to expect of the answer.
 * Read builders take addresses and sizes from the record and note the expected byte count in the
 * tag's fields. Writes are sorted by array flag and data type, then encoded in the tag's word
 * order. Writing one bit of a register can need its current value first: NeedsReadModifyWrite
 * tells when, BuildRegisterRead makes the read, and the value goes into BuildWriteRequest. An
 * empty optional means that no request could be built.
 */
#include "drivers/modbus/drv_modbus_rtu/requests.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"

namespace nx::modbus_rtu {
namespace {

namespace fc = nx::modbus::fc;
using nx::modbus::WordOrder;

constexpr std::size_t kOmniString8Bytes = 8;
constexpr std::size_t kOmniString16Bytes = 16;

// Keeps the low 16 bits, the width of a Modbus address: 65537 becomes 1.
std::uint16_t Address(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// Written answers are not compared with the request: devices echo them loosely.
std::optional<Request> LooseEcho(std::optional<Request> request) {
  if (request) request->expect.compareEcho = false;
  return request;
}

// A 16-bit value whose bytes on the wire (high byte first) are those of `value` in data order.
std::uint16_t InDataOrder(std::uint16_t value, WordOrder order) {
  // The value is laid out in data order and read back high byte first. With swapped bytes 0x1234
  // becomes 34 12 and returns as 0x3412, so a builder that sends the high byte first puts 34 12 on
  // the wire.
  std::array<std::uint8_t, 2> wire{};
  nx::modbus::PutU16(value, order, wire);
  return static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
}

// The text is converted to ANSI first, so the callers' sizes and limits count bytes.
std::string WrittenText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

// "H"/"L" strings: the text, a terminating zero while there is room, zeros to an even length.
std::optional<Request> StringWrite(const CScanTag& record, const ModbusTagFields& f) {
  const std::string text = WrittenText(record);
  // Four bytes of text get two zeros and five get one, so both make 6. The cap at dataSize comes
  // after: with a dataSize of 4, four bytes of text fill the field and no zero is sent.
  std::size_t length = text.size() + (text.size() % 2 == 0 ? 2 : 1);
  length = std::min<std::size_t>(length, static_cast<std::size_t>(std::max(record.dataSize, 0)));
  std::vector<std::uint8_t> bytes(length, 0);
  std::copy_n(text.begin(), std::min(text.size(), length), bytes.begin());
  // Low byte first swaps the two characters of each register, so "ABCD" is sent as "BADC".
  if (f.stringType == static_cast<std::int32_t>(StringType::LowFirst)) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.startAddress), bytes);
}

// Omni strings: right-aligned in a field of spaces, one field per address.
std::optional<Request> OmniStringWrite(const CScanTag& record, const ModbusTagFields& f, std::size_t width) {
  std::string text = WrittenText(record);
  // Longer text keeps its first width bytes, which also keeps the copy below inside the field.
  // "AB" in a field of 8 becomes six spaces followed by AB.
  if (text.size() > width) text.resize(width);
  std::vector<std::uint8_t> field(width, ' ');
  std::copy(text.begin(), text.end(), field.end() - static_cast<std::ptrdiff_t>(text.size()));
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, Address(f.startAddress), field, width);
}

std::optional<Request> BooleanWrite(const CScanTag& record, const ModbusTagFields& f,
                                    std::optional<std::uint16_t> registerValue) {
  const bool on = record.writeValue.GetBool();
  const std::uint16_t address = Address(f.startAddress);
  const auto mask = static_cast<std::uint16_t>(record.subAddress);
  const WordOrder order = DataOrder(f);
  // The tag's write function picks the path. Coil writes and the mask write need no earlier value,
  // while the register writes after the switch do.
  switch (f.writeFunction) {
    case fc::kWriteSingleCoil:
      return nx::modbus::WriteSingleCoil(address, on);
    case fc::kWriteMultipleCoils: {
      const std::uint8_t coil = on ? 1 : 0;
      return nx::modbus::WriteMultipleCoils(address, {&coil, 1});
    }
    case fc::kMaskWriteRegister:
      // The device keeps the bits set in the first mask and takes the others from the second. For
      // mask 0x0008 the first is 0xFFF7 and the second 0x0008 to set the bit or 0 to clear it.
      // Both are put in data order so that they meet the bit where the device holds it.
      return nx::modbus::MaskWriteRegister(address, InDataOrder(static_cast<std::uint16_t>(~mask), order),
                                           InDataOrder(on ? mask : 0, order));
    default:
      break;
  }
  // Without the current contents the register's other bits would be unknown, so no request is
  // built.
  if (!registerValue) return std::nullopt;
  // The register value must already be in data order, because the bit is changed before the result
  // is converted for the wire.
  const std::uint16_t value = nx::kit::WithBit(*registerValue, mask, on);
  if (f.writeFunction == fc::kWriteSingleRegister) {
    return nx::modbus::WriteSingleRegister(address, InDataOrder(value, order));
  }
  std::array<std::uint8_t, 2> wire{};
  nx::modbus::PutU16(value, order, wire);
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, address, wire);
}

std::optional<Request> CoilGroupWrite(const CScanTag& record, const ModbusTagFields& f) {
  // The mask removes bits outside the tag. Coil i then takes bit i, so the value 5 in a group of
  // three coils writes 1, 0, 1.
  const std::uint32_t value = record.writeValue.GetWord() & record.subAddress;
  std::vector<std::uint8_t> coils(f.groupBits);
  for (std::size_t i = 0; i < coils.size(); ++i) coils[i] = (value >> i) & 1;
  return nx::modbus::WriteMultipleCoils(Address(f.startAddress), coils);
}

std::optional<Request> RegisterValueWrite(const CScanTag& record, const ModbusTagFields& f, DATATYPE type) {
  const WordOrder order = DataOrder(f);
  std::array<std::uint8_t, 8> wire{};
  const std::size_t size = nx::kit::RegisterValueBytes(type);
  if (!nx::kit::EncodeRegisterValue(type, record.writeValue, order, wire)) return std::nullopt;
  const std::uint16_t address = Address(f.startAddress);
  // The word order is already applied in wire, so its two bytes are just rejoined: 12 34 gives
  // 0x1234. A wider value goes out as a multiple register write even if the tag's function is the
  // single one.
  if (f.writeFunction == fc::kWriteSingleRegister && size == 2) {
    return nx::modbus::WriteSingleRegister(address, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  // 32-bit areas count one address per value; every other area, Double included, counts registers.
  const std::size_t registerBytes = size == 4 && area::Is32BitValueArea(static_cast<std::uint8_t>(f.areaCode)) ? 4 : 2;
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, address, {wire.data(), size}, registerBytes);
}

std::optional<Request> ArrayWrite(const CScanTag& record, const ModbusTagFields& f) {
  const DATATYPE base = nx::kit::ElementType(record);
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  // The conversion changes the array in place, so it works on a local variant and leaves the const
  // record alone.
  CVariantValue elements(record.writeValue);
  elements.ChangeArrayType(DataTypeToVarType(base));
  const auto* data = static_cast<const std::uint8_t*>(elements.GetDataPtr());
  if (data == nullptr) return std::nullopt;
  const std::span<const std::uint8_t> storage(data, elements.GetDataSize());
  const std::uint16_t address = Address(f.startAddress);
  if (base == DATATYPE_BOOLEAN) {
    // A VARIANT_BOOL takes two bytes, so 10 elements need 20 bytes of storage. An element is true
    // if either byte is nonzero.
    if (storage.size() < 2 * count) return std::nullopt;
    std::vector<std::uint8_t> coils(count);
    for (std::size_t i = 0; i < count; ++i) coils[i] = (storage[2 * i] | storage[2 * i + 1]) != 0 ? 1 : 0;
    return nx::modbus::WriteMultipleCoils(address, coils);
  }
  std::vector<std::uint8_t> wire(count * nx::kit::RegisterValueBytes(base));
  if (!nx::kit::EncodeRegisterArray(base, storage, count, DataOrder(f), wire)) return std::nullopt;
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, address, wire);
}

}  // namespace

nx::modbus::WordOrder DataOrder(const ModbusTagFields& fields) { return nx::modbus::OrderOfOptions(fields.options); }

std::optional<Request> BuildReadRequest(CScanTag& record) {
  ModbusTagFields& f = TagFields(record);
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  const auto function = static_cast<std::uint8_t>(f.readFunction);
  const std::uint32_t blockStart = BlockStart(record.blockKey1);
  std::optional<Request> request;
  if (area::IsCoil(code)) {
    const bool group = (f.options & option::kCoilGroup) != 0;
    // In a coil group, offset and dataSize count bytes of eight coils: block start 100, offset 2
    // and size 1 read 8 coils from 116. Otherwise they count single coils. The unclamped range is
    // also kept in the tag's fields.
    const std::uint32_t start = group ? blockStart + 8 * record.offset : blockStart + record.offset;
    const std::uint32_t quantity = group ? 8 * record.dataSize : record.dataSize;
    f.bitStart = static_cast<std::int32_t>(start);
    f.bitCount = static_cast<std::int32_t>(quantity);
    // The clamp comes before the cast, which would otherwise turn 65536 coils into 0.
    request = nx::modbus::ReadBits(function, Address(start), static_cast<std::uint16_t>(std::min(quantity, 0xFFFFu)));
  } else if (area::IsOmniPacket(code)) {
    // One address is requested and an answer of any length is accepted, which is recorded below as
    // an expected count of -1.
    request = nx::modbus::ReadRegisters(function, Address(f.startAddress), 1);
    if (request) request->expect.anyByteCount = true;
  } else if (f.stringType != static_cast<std::int32_t>(StringType::None)) {
    // A string is read from the tag's own start address, not from a block, with two bytes per
    // register: a dataSize of 20 reads 10 registers.
    request =
        nx::modbus::ReadRegisters(function, Address(f.startAddress), static_cast<std::uint16_t>(record.dataSize / 2));
  } else {
    // Offset and size are in bytes and are divided by the bytes behind one address. With 4 bytes
    // each, block start 100, offset 8 and size 40 read 10 values from address 102.
    const auto unit = static_cast<std::size_t>(area::BytesPerAddress(static_cast<std::uint8_t>(f.areaCode)));
    const auto quantity = static_cast<std::uint16_t>(static_cast<std::size_t>(record.dataSize) / unit);
    request = nx::modbus::ReadRegisters(function, Address(blockStart + record.offset / unit), quantity, unit);
  }
  f.expectedByteCount = !request                       ? 0
                        : request->expect.anyByteCount ? -1
                                                       : static_cast<std::int32_t>(request->expect.byteCount);
  return request;
}

std::optional<Request> BuildArrayReadRequest(CScanTag& record) {
  ModbusTagFields& f = TagFields(record);
  // An array counts two bytes per item, for coils as well as registers, so a dataSize of 20 asks
  // for 10 of either. The read starts at the tag's own address and does not use the block.
  const auto quantity = static_cast<std::uint16_t>(record.dataSize / 2);
  const auto function = static_cast<std::uint8_t>(f.readFunction);
  std::optional<Request> request = area::IsCoil(static_cast<std::uint8_t>(f.areaCode))
                                       ? nx::modbus::ReadBits(function, Address(f.startAddress), quantity)
                                       : nx::modbus::ReadRegisters(function, Address(f.startAddress), quantity);
  f.expectedByteCount = request ? static_cast<std::int32_t>(request->expect.byteCount) : 0;
  return request;
}

bool NeedsReadModifyWrite(const CScanTag& record) {
  const ModbusTagFields& f = TagFields(record);
  // Arrays are written whole, and coil and mask writes change their bit without a prior read, so
  // neither needs the extra step.
  return record.dataType == DATATYPE_BOOLEAN && !record.flags.isArray &&
         (f.writeFunction == fc::kWriteSingleRegister || f.writeFunction == fc::kWriteMultipleRegisters);
}

Request BuildRegisterRead(const CScanTag& record) {
  const ModbusTagFields& f = TagFields(record);
  // The result is dereferenced unchecked, so the tag's read function must be one that
  // ReadRegisters accepts.
  return *nx::modbus::ReadRegisters(static_cast<std::uint8_t>(f.readFunction), Address(f.startAddress), 1);
}

std::optional<Request> BuildWriteRequest(const CScanTag& record, std::optional<std::uint16_t> registerValue) {
  const ModbusTagFields& f = TagFields(record);
  // Tested before the data type, so an array does not reach the single-value branches below.
  if (record.flags.isArray) return LooseEcho(ArrayWrite(record, f));
  const auto type = static_cast<DATATYPE>(record.dataType);
  switch (type) {
    case DATATYPE_STRING:
      if (f.areaCode == area::kOmniString8) return LooseEcho(OmniStringWrite(record, f, kOmniString8Bytes));
      if (f.areaCode == area::kOmniString16) return LooseEcho(OmniStringWrite(record, f, kOmniString16Bytes));
      return LooseEcho(StringWrite(record, f));
    case DATATYPE_BOOLEAN:
      return LooseEcho(BooleanWrite(record, f, registerValue));
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // A coil group shares these integer types with plain registers, so the option bit decides
      // between writing coils and writing a register.
      if ((f.options & option::kCoilGroup) != 0) return LooseEcho(CoilGroupWrite(record, f));
      return LooseEcho(RegisterValueWrite(record, f, type));
    default:
      return LooseEcho(RegisterValueWrite(record, f, type));
  }
}

}  // namespace nx::modbus_rtu
