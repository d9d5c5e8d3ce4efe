/*
 * Turns a queued value into pairs of tag code and value text. BuildReadings makes one pair for a
 * scalar and one per element for an array, going through ElementText and ChangedToText. Text that
 * cannot be converted becomes a fixed error text instead of an exception, so one bad element does
 * not cost the others their readings.
 */
#include "plugins/oracle/oraiface/readings.h"

#include <cstring>

#include "platform/com/safearray.h"
#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/vext.h"

namespace {

// Four-digit years in date texts; the platform's conversion always writes them.
constexpr USHORT kFourDigitYears = 0x40;

std::string TagCode(const std::u16string& name, const WCHAR* prefix) {
  std::u16string code;
  if (prefix != nullptr) code = prefix;
  code += name;
  std::string utf8;
  return ToUtf8(code, utf8) ? utf8 : kConversionError;
}

// The text of a BSTR; "CONVERSION ERROR" for none or text that is not UTF-16.
std::string BstrText(BSTR text) {
  if (text == nullptr) return kConversionError;
  std::string utf8;
  return ToUtf8(std::u16string_view(text, SysStringLen(text)), utf8) ? utf8 : kConversionError;
}

// Converts into a temporary VARIANT that owns its string, so it is cleared on both paths, after
// the text has been copied out.
std::string ChangedToText(const VARIANT& value, USHORT flags) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &value, flags, VT_BSTR)) || text.vt != VT_BSTR) {
    VariantClear(&text);
    return kConversionError;
  }
  std::string result = BstrText(text.bstrVal);
  VariantClear(&text);
  return result;
}

std::string ElementText(VARTYPE type, const unsigned char* element, ULONG size) {
  VARIANT value;
  VariantInit(&value);
  USHORT flags = VARIANT_NOUSEROVERRIDE;
  switch (type) {
    case VT_BSTR: {
      BSTR text = nullptr;
      std::memcpy(&text, element, sizeof text);
      // The element is a pointer to a string that the array still owns, so it is read here and not
      // freed.
      return BstrText(text);
    }
    case VT_DISPATCH:
      return "UNSUPPORTED CONVERSION: IDISPATCH";
    case VT_I2:
    case VT_I4:
    case VT_I1:
    case VT_UI4:
      flags = 0;
      break;
    case VT_DATE:
      flags |= kFourDigitYears;
      break;
    case VT_BOOL:
      // Booleans read as "True" and "False", as the boolean text conversion writes them.
      flags |= VARIANT_ALPHABOOL;
      break;
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
    case VT_UI1:
    case VT_UI2:
      break;
    default:
      return "UNKNOWN ARRAY TYPE";
  }
  // The copy below fills the eight bytes of llVal; a wider element would overrun them and reads as
  // the error text.
  if (size > sizeof value.llVal) return kConversionError;
  value.vt = type;
  std::memcpy(&value.llVal, element, size);
  return ChangedToText(value, flags);
}

}  // namespace

// Checks the surrogate pairs before converting: a high half must be followed by a low half, and a
// low half may not stand alone. On false, `utf8` keeps its former content.
bool ToUtf8(std::u16string_view text, std::string& utf8) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  utf8 = nx::text::Utf16ToUtf8(text);
  return true;
}

ReadingSet BuildReadings(const __internal_vextValueEntry& entry, const WCHAR* prefix) {
  ReadingSet set;
  set.timestamp = entry.timestamp;
  set.quality = entry.quality;
  // An empty place yields no readings, but its time and quality are still returned.
  if (entry.empty) return set;
  const std::string code = TagCode(entry.Name(), prefix != nullptr && *prefix != 0 ? prefix : nullptr);
  const VARIANT& value = entry.value;
  if ((value.vt & VT_ARRAY) == 0) {
    set.tagCodes.push_back(code);
    set.valueTexts.push_back(ChangedToText(value, 0));
    return set;
  }
  SAFEARRAY* array = (value.vt & VT_BYREF) != 0 ? (value.pparray != nullptr ? *value.pparray : nullptr) : value.parray;
  void* data = nullptr;
  if (array == nullptr || FAILED(SafeArrayAccessData(array, &data))) return set;
  set.isArray = true;
  VARTYPE type = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &type))) {
    // The array's data is locked at this point, so it has to be released before the throw.
    SafeArrayUnaccessData(array);
    throw vextexception("unable to determine variant type for SAFEARRAY.");
  }
  const ULONG size = SafeArrayGetElemsize(array);
  const ULONG count = array->cDims > 0 ? array->rgsabound[0].cElements : 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Indexes count from 0 whatever the array's lower bound: three elements of "T" become T[0], T[1]
  // and T[2].
  for (ULONG i = 0; i < count; ++i) {
    set.tagCodes.push_back(code + "[" + std::to_string(i) + "]");
    set.valueTexts.push_back(ElementText(type, bytes + static_cast<size_t>(i) * size, size));
  }
  SafeArrayUnaccessData(array);
  return set;
}
