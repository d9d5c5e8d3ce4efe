/*
 * Translates between a tag's value and the bytes it occupies in a virtual CPU's image. Both
 * directions first derive an element type and a coding from the address, then treat arrays as one
 * block and scalars by type. The s7 functions do the byte order and the special number formats,
 * while the helpers here move integers in and out of CVariantValue through a 64-bit number.
 * Nothing is kept between calls.
 */
#include "drivers/siemens/drv_s7_listen/tag_image.h"

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/protocols/s7/value_coding.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::s7listen {
namespace {

namespace s7 = protocols::s7;

// The item, not the data type, selects a special format: a KT tag has type Long but occupies a
// two-byte S5 time. Other items keep the default format.
s7::Coding CodingOf(const ListenAddress& address) {
  s7::Coding coding;
  if (address.item == kKt) coding.format = s7::ValueFormat::S5Time;
  if (address.item == kKc) coding.format = s7::ValueFormat::CounterBcd;
  if (address.item == kBcd) coding.format = s7::ValueFormat::Bcd16;
  return coding;
}

// Maps an array type to that of its elements, so one switch serves both.
DATATYPE ScalarOf(const ListenAddress& address) { return static_cast<DATATYPE>(ScalarType(address.type)); }

// Narrows the number to the width and sign of the type: 0xBEEF set as a Short becomes -16657.
void SetInteger(DATATYPE type, std::int64_t number, CVariantValue& value) {
  switch (type) {
    case DATATYPE_CHAR:
      value.SetChar(static_cast<std::int8_t>(number));
      break;
    case DATATYPE_BYTE:
      value.SetByte(static_cast<BYTE>(number));
      break;
    case DATATYPE_SHORT:
      value.SetShort(static_cast<SHORT>(number));
      break;
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      value.SetWord(static_cast<WORD>(number));
      break;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(number));
      break;
    default:  // DWord, LBCD
      value.SetDWord(static_cast<DWORD>(number));
      break;
  }
}

std::int64_t IntegerOf(DATATYPE type, const CVariantValue& value) {
  switch (type) {
    case DATATYPE_CHAR:
      return value.GetChar();
    case DATATYPE_BYTE:
      return value.GetByte();
    case DATATYPE_SHORT:
      return value.GetShort();
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return value.GetWord();
    case DATATYPE_LONG:
      return value.GetLong();
    default:
      return value.GetDWord();
  }
}

}  // namespace

bool ReadTagValue(const VirtualS7Image& image, const ListenAddress& address, CVariantValue& value) {
  std::vector<std::uint8_t> bytes(address.byteLength);
  if (!image.Read(address.ImageOffset(), bytes)) return false;
  const DATATYPE type = ScalarOf(address);
  const s7::Coding coding = CodingOf(address);
  // Cleared only after the read succeeded, so an address outside the image leaves the caller's
  // value as it was.
  value.Clear();
  if (address.IsArray()) {
    const std::optional<s7::Bytes> elements = s7::PrepareArray(type, coding, bytes);
    if (!elements) return false;
    // CreateArray is given no element type, so the value must take it from a scalar zero set
    // beforehand.
    if (type == DATATYPE_FLOAT)
      value.SetFloat(0);
    else
      SetInteger(type, 0, value);
    value.CreateArray(static_cast<WORD>(address.rows), static_cast<WORD>(address.columns), elements->data());
    return true;
  }
  switch (type) {
    case DATATYPE_STRING: {
      // Text that fills the whole field has no NUL, and then ends with the field.
      const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
      const std::string text(bytes.begin(), end);
      value.SetStringA(text.c_str());
      return true;
    }
    case DATATYPE_BOOLEAN:
      // The address already points at the byte holding the bit, so the first byte is enough:
      // DB2:DBX4.9 has offset 0x4005 and bit 1.
      value.SetBool((bytes[0] & address.bitMask) != 0);
      return true;
    case DATATYPE_FLOAT:
      value.SetFloat(*s7::DecodeFloat(bytes, coding));
      return true;
    default:
      SetInteger(type, *s7::DecodeInteger(type, bytes, coding), value);
      return true;
  }
}

bool WriteTagValue(VirtualS7Image& image, const ListenAddress& address, const CVariantValue& value) {
  const DATATYPE type = ScalarOf(address);
  const s7::Coding coding = CodingOf(address);
  const std::size_t offset = address.ImageOffset();
  if (address.IsArray()) {
    // The span below points into this copy, which must outlive the encoding.
    CVariantValue elements(value);
    const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(elements.GetDataPtr()),
                                             elements.GetDataSize());
    const std::optional<s7::Bytes> plc = s7::EncodeArray(type, coding, data);
    // An array of another size is refused whole instead of being written in part: DB1:DBW0[109]
    // takes exactly 218 bytes.
    return plc && plc->size() == address.byteLength && image.Write(offset, *plc);
  }
  switch (type) {
    case DATATYPE_STRING: {
      CString text;
      CVariantValue::ValueToText(value, text);
      std::vector<std::uint8_t> bytes;
      // Text longer than the field is cut at byteLength, and each character keeps its low eight
      // bits.
      for (int i = 0; i < text.GetLength() && bytes.size() < address.byteLength; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(text[i]));
      }
      // "AB" in a field of 20 writes three bytes, and an empty text writes just the NUL. Text that
      // fills the field gets none, which ReadTagValue allows for.
      if (bytes.size() < address.byteLength) bytes.push_back(0x00);
      return image.Write(offset, bytes);
    }
    case DATATYPE_BOOLEAN:
      // Only the masked bit is handed over, so the byte's other bits need not be read and written
      // back here, where a controller's write could come between.
      return image.SetBits(offset, address.bitMask, value.GetBool());
    case DATATYPE_FLOAT:
      return image.Write(offset, s7::EncodeFloat(value.GetFloat(), coding));
    default: {
      std::int64_t number = IntegerOf(type, value);
      // S5 time has no sign, so -5 is stored as 0.
      if (address.item == kKt && number < 0) number = 0;
      return image.Write(offset, s7::EncodeInteger(type, number, coding));
    }
  }
}

}  // namespace nx::s7listen
