/*
 * Decodes a serialized complex tag value from a file into a list of named elements, or gives
 * nothing if a part is short or of an unsupported type. ReadComplexValue takes the count and has
 * ReadElement fill each element through StreamReader, which moves the file position forward, so
 * the fields must be read in their stored order. Counts are checked against the bytes left before
 * memory is set aside for them.
 */
#include "plugins/oracle/oralink/complex_value.h"

#include <cstdint>
#include <cstring>

#include "platform/bytes/byte_order.h"
#include "platform/com/bstr.h"
#include "platform/files/file.h"

namespace nx::oralink {
namespace {

constexpr std::size_t kVariantImageBytes = 16;
static_assert(sizeof(VARIANT) == kVariantImageBytes);

class StreamReader {
 public:
  explicit StreamReader(CFile& file) : m_file(file) {}

  // Gives 0 when the position is past the end, where the unsigned subtraction would wrap to a huge
  // number.
  DWORD Remaining() {
    const DWORD position = m_file.GetPosition();
    const DWORD length = m_file.GetLength();
    return length > position ? length - position : 0;
  }
  bool Bytes(void* target, UINT count) { return m_file.Read(target, count) == count; }
  template <typename T>
  bool Number(T& value) {
    std::uint8_t raw[sizeof(T)];
    if (!Bytes(raw, sizeof raw)) return false;
    value = bytes::LoadUnsigned<bytes::ByteOrder::Little, T>(raw);
    return true;
  }
  // A u32 count of UTF-16 units that the rest of the file holds, then the units.
  bool Text(std::u16string& text) {
    std::uint32_t count = 0;
    // Dividing what is left avoids the overflow that count * 2 could have: with 11 bytes left, at
    // most 5 units pass.
    if (!Number(count) || count > Remaining() / 2) return false;
    text.resize(count);
    for (auto& unit : text) {
      std::uint16_t raw = 0;
      if (!Number(raw)) return false;
      unit = static_cast<char16_t>(raw);
    }
    return true;
  }

 private:
  CFile& m_file;
};

// Types whose value lives whole in the image; any other holds a pointer of the sender's.
bool IsScalar(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_ERROR:
    case VT_BOOL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      return true;
    default:
      return false;
  }
}

// Name, value image (and text), quality, time; the smallest element is 4 + 16 + 2 + 8 bytes.
constexpr DWORD kMinElementBytes = 4 + kVariantImageBytes + 2 + 8;

bool ReadElement(StreamReader& reader, ComplexElement& element) {
  if (!reader.Text(element.name)) return false;
  std::uint8_t image[kVariantImageBytes];
  if (!reader.Bytes(image, sizeof image)) return false;
  VARIANT value;
  std::memcpy(&value, image, sizeof value);
  value.vt = bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(image);
  // The pointer in the image means nothing here; the characters follow the image in the file, and
  // a new string is made from them.
  if (value.vt == VT_BSTR) {
    std::u16string text;
    if (!reader.Text(text)) return false;
    VARIANT owned;
    VariantInit(&owned);
    owned.vt = VT_BSTR;
    owned.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    element.value.Assign(owned);
    VariantClear(&owned);
  } else if (IsScalar(value.vt)) {
    element.value.Assign(value);
  } else {
    return false;
  }
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  if (!reader.Number(element.quality) || !reader.Number(low) || !reader.Number(high)) return false;
  element.timestamp.dwLowDateTime = low;
  element.timestamp.dwHighDateTime = high;
  return true;
}

}  // namespace

std::optional<std::vector<ComplexElement>> ReadComplexValue(CFile& file) {
  StreamReader reader(file);
  std::uint32_t count = 0;
  // With 95 bytes left, 95 / 30 allows 3 elements. A count of 0 gives an empty list, not nullopt.
  if (!reader.Number(count) || count > reader.Remaining() / kMinElementBytes) return std::nullopt;
  std::vector<ComplexElement> elements(count);
  for (auto& element : elements)
    if (!ReadElement(reader, element)) return std::nullopt;
  return elements;
}

}  // namespace nx::oralink
