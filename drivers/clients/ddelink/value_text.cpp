/*
 * Converts between the 8-bit text of DDE items and variant values, with one function for turning
 * text into a value, one for the way back and one that cuts a raw block to its text.
 */
#include "drivers/clients/ddelink/value_text.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/mfc/cstring.h"
#include "platform/text/ansi.h"
#include "platform/text/numbers.h"

namespace nx::ddelink {

bool TextToValue(std::string_view text, int dataType, CVariantValue& value) {
  if (dataType == DATATYPE_STRING) {
    // With no line break the search gives npos, which the minimum turns into the full length.
    const std::string line(text.substr(0, std::min(text.find_first_of("\r\n"), text.size())));
    value.SetStringA(line.c_str());
    return true;
  }
  return kit::SetNumberValue(dataType, nx::text::ParseDouble(text).value, value);
}

std::optional<std::string> ValueToWriteText(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  // The limit is tested on the UTF-16 length, before the conversion.
  if (static_cast<std::size_t>(text.GetLength()) > kMaxValueChars) return std::nullopt;
  return nx::text::Utf16ToAnsi(std::u16string_view(static_cast<const WCHAR*>(text), text.GetLength()));
}

std::optional<std::string> ReceivedText(const BYTE* data, std::size_t size) {
  if (data == nullptr) return std::string();
  const char* begin = reinterpret_cast<const char*>(data);
  // When no NUL is found the search stops at the end, so the length is then `size`.
  const std::size_t length = std::find(begin, begin + size, '\0') - begin;
  if (length > kMaxValueChars) return std::nullopt;
  return std::string(begin, length);
}

}  // namespace nx::ddelink
