/*
 * Converts a value to UTF-16 text, then to 8-bit ANSI text, passing the string's length along.
 */
#include "server/dde/value_text.h"

#include <string_view>

#include "platform/text/ansi.h"

namespace nx::dde {

std::string ValueAsAnsiText(const CValue& value) {
  CString text;
  CValue::ValueToText(value, text);
  return nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

}  // namespace nx::dde
