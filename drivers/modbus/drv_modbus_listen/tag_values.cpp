/*
 * Converts between a tag's value and the coils, registers or 32-bit values that the slave image
 * holds for it. ReadTagValue and WriteTagValue take the address and word orders from the scan
 * record and choose by shape: array, coil, bit in a word, string, or plain number. Arrays, strings
 * and numbers of registers pass through a buffer of wire bytes, filled by WireOf and stored by
 * StoreWire, so the word orders are applied in the conversion and not in the image access. A
 * successful write ends by marking the covered addresses as written.
 */
#include "drivers/modbus/drv_modbus_listen/tag_values.h"

#include <vector>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::modbus_listen {
namespace {

bool IsCoilArea(Area area) { return area == Area::OutputCoils || area == Area::InputCoils; }

nx::modbus::WordOrder OrderOf(const SlaveTagFields& f) {
  return nx::modbus::WordOrderOf(true, f.firstWordLow, f.firstDwordLow);
}

// Meant for wide tags, whose start address lies in a 32-bit range. The initial value merely keeps
// the variable defined.
WideRange RangeOf(const SlaveTagAddress& a) {
  WideRange range = WideRange::Long;
  InWideRange(a.address, range);
  return range;
}

// The tag's registers (or 32-bit values) as wire bytes.
std::vector<BYTE> WireOf(const SlaveTagAddress& a, DWORD count, CModbusSlaveImage& image) {
  // A wide address gives four bytes and a plain register two, high byte first: register 0x1234
  // becomes 12 34.
  std::vector<BYTE> wire;
  for (DWORD i = 0; i < count; ++i) {
    if (a.wide) {
      const std::uint32_t value = image.WideValue(RangeOf(a), a.address + i);
      for (int shift = 24; shift >= 0; shift -= 8) wire.push_back(static_cast<BYTE>(value >> shift));
    } else {
      const std::uint16_t value = image.Register(a.area, a.address + i);
      wire.push_back(static_cast<BYTE>(value >> 8));
      wire.push_back(static_cast<BYTE>(value));
    }
  }
  return wire;
}

// The reverse of WireOf: 6 bytes for a plain tag at address 10 fill registers 10, 11 and 12. An
// incomplete group at the end is ignored.
void StoreWire(const SlaveTagAddress& a, std::span<const BYTE> wire, CModbusSlaveImage& image) {
  const std::size_t step = a.wide ? 4 : 2;
  for (std::size_t i = 0; i + step <= wire.size(); i += step) {
    const auto at = static_cast<DWORD>(a.address + i / step);
    if (a.wide) {
      image.SetWideValue(RangeOf(a), at,
                         std::uint32_t{wire[i]} << 24 | std::uint32_t{wire[i + 1]} << 16 |
                             std::uint32_t{wire[i + 2]} << 8 | wire[i + 3]);
    } else {
      image.SetRegister(a.area, at, static_cast<std::uint16_t>(wire[i] << 8 | wire[i + 1]));
    }
  }
}

// Lets bit access treat a 16-bit register and a 32-bit value alike; SetWord is its counterpart.
std::uint32_t Word(const SlaveTagAddress& a, DWORD address, CModbusSlaveImage& image) {
  return a.wide ? image.WideValue(RangeOf(a), address) : image.Register(a.area, address);
}

void SetWord(const SlaveTagAddress& a, DWORD address, std::uint32_t value, CModbusSlaveImage& image) {
  if (a.wide) {
    image.SetWideValue(RangeOf(a), address, value);
  } else {
    image.SetRegister(a.area, address, static_cast<std::uint16_t>(value));
  }
}

bool ReadArray(CScanTag& record, const SlaveTagFields& f, CModbusSlaveImage& image) {
  const SlaveTagAddress& a = f.address;
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  // The elements go straight into the tag's own data, and the span carries its size to the decoder
  // as the limit.
  const std::span<BYTE> storage(elements, record.value.GetDataSize());
  const DATATYPE base = nx::kit::ElementType(record);
  if (IsCoilArea(a.area)) {
    // Coils are packed eight to a byte, lowest bit first. Ten elements need (10 + 7) / 8 = 2
    // bytes, and element 9 lands in bit 1 of byte 1.
    std::vector<BYTE> packed((a.Elements() + 7) / 8, 0);
    for (DWORD i = 0; i < a.Elements(); ++i) {
      if (image.Bit(a.area, a.address + i)) packed[i / 8] = static_cast<BYTE>(packed[i / 8] | 1u << (i % 8));
    }
    return nx::kit::DecodeArray(base, packed, OrderOf(f), a.Elements(), storage);
  }
  const std::vector<BYTE> wire = WireOf(a, Covered(a).count, image);
  return nx::kit::DecodeArray(base, wire, OrderOf(f), a.Elements(), storage);
}

bool WriteArray(CScanTag& record, const SlaveTagFields& f, CModbusSlaveImage& image) {
  const SlaveTagAddress& a = f.address;
  const DATATYPE base = nx::kit::ElementType(record);
  // Works on a copy, because the conversion to the tag's element type changes the value in place.
  CVariantValue elements(record.writeValue);
  // A conversion that throws an int becomes a plain false, before anything is stored.
  try {
    elements.ChangeArrayType(DataTypeToVarType(base));
  } catch (int) {
    return false;
  }
  const auto* data = static_cast<const BYTE*>(elements.GetDataPtr());
  if (data == nullptr) return false;
  const std::span<const BYTE> storage(data, elements.GetDataSize());
  if (IsCoilArea(a.area)) {
    // Each Boolean element takes two bytes, so 8 coils need 16. A coil is set when either byte is
    // nonzero.
    if (storage.size() < 2u * a.Elements()) return false;
    for (DWORD i = 0; i < a.Elements(); ++i) {
      image.SetBit(a.area, a.address + i, (storage[2 * i] | storage[2 * i + 1]) != 0);
    }
    return true;
  }
  // The whole array is encoded before the first register is stored, so a failed conversion leaves
  // the image unchanged. Four 4-byte elements make 16 wire bytes, or eight registers.
  std::vector<BYTE> wire(a.Elements() * nx::kit::RegisterValueBytes(base));
  if (!nx::kit::EncodeRegisterArray(base, storage, a.Elements(), OrderOf(f), wire)) return false;
  StoreWire(a, wire, image);
  return true;
}

}  // namespace

bool ReadTagValue(CScanTag& record, CModbusSlaveImage& image) {
  const SlaveTagFields& f = FieldsOf(record);
  const SlaveTagAddress& a = f.address;
  const CoveredAddresses covered = Covered(a);
  // The end is exclusive: in an image of 9999 addresses, a two-register value at 9997 fits, while
  // one at 9998 would end at 10000 and is refused.
  if (!a.wide && covered.first + covered.count > image.Size()) return false;
  // Arrays are handled first, since an array of coils would otherwise be read as a single coil.
  if (a.IsArray()) return ReadArray(record, f, image);
  if (IsCoilArea(a.area)) {
    record.value.SetBool(image.Bit(a.area, a.address) ? TRUE : FALSE);
    return true;
  }
  if (a.bit >= 0) {
    const BitPlace place = PlaceOf(a);
    record.value.SetBool((Word(a, place.address, image) & place.mask) != 0 ? TRUE : FALSE);
    return true;
  }
  const std::vector<BYTE> wire = WireOf(a, covered.count, image);
  // A zero order means that the tag is no string; 'L' selects one of the two byte orders, and the
  // write path makes the same test.
  if (a.stringOrder != 0) {
    record.value.SetStringA(nx::protocols::TextFromRegisters(wire, a.stringLength, a.stringOrder == 'L').c_str());
    return true;
  }
  return nx::kit::DecodeRegisterValue(nx::kit::ElementType(record), wire, OrderOf(f), record.value);
}

bool WriteTagValue(CScanTag& record, CModbusSlaveImage& image) {
  const SlaveTagFields& f = FieldsOf(record);
  const SlaveTagAddress& a = f.address;
  const CoveredAddresses covered = Covered(a);
  if (!a.wide && covered.first + covered.count > image.Size()) return false;
  bool written = true;
  if (a.IsArray()) {
    written = WriteArray(record, f, image);
  } else if (IsCoilArea(a.area)) {
    image.SetBit(a.area, a.address, record.writeValue.GetBool() != FALSE);
  } else if (a.bit >= 0) {
    const BitPlace place = PlaceOf(a);
    const std::uint32_t word = Word(a, place.address, image);
    // Changes one bit and keeps the others: setting mask 0x0001 in 0x00F0 stores 0x00F1.
    SetWord(a, place.address, nx::kit::WithBit(word, place.mask, record.writeValue.GetBool() != FALSE), image);
  } else if (a.stringOrder != 0) {
    CString text;
    // The write value is turned into text whatever its type, so a number can be written to a
    // string tag too.
    CVariantValue::ValueToText(record.writeValue, text);
    const std::string narrow =
        nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
    StoreWire(a, nx::protocols::TextToRegisters(narrow, a.stringLength, a.stringOrder == 'L'), image);
  } else {
    std::vector<BYTE> wire(nx::kit::RegisterValueBytes(nx::kit::ElementType(record)));
    written = nx::kit::EncodeRegisterValue(nx::kit::ElementType(record), record.writeValue, OrderOf(f), wire);
    // Stored only after the encoding succeeded, so a value that does not convert never reaches the
    // image.
    if (written) StoreWire(a, wire, image);
  }
  // Marks the tag's full extent, not just its first address: a two-register value at 100 marks 100
  // and 101. A failed write marks nothing.
  if (written) image.MarkWritten(a.area, covered.first, covered.count);
  return written;
}

}  // namespace nx::modbus_listen
