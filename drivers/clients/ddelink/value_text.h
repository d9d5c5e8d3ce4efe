// DDE item values are 8-bit text (CF_TEXT) of at most 255 characters: a received text becomes
// the tag's value by its data type, and a written value becomes text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

class CVariantValue;
struct VARIANT;

namespace nx::ddelink {

// The most characters of a value, without its terminating NUL.
inline constexpr std::size_t kMaxValueChars = 255;

// Sets `value` from the text by the tag's data type: a String takes the text up to the first
// carriage return or line feed; Boolean is true when the number the text reads as is at
// least the single-precision epsilon away from 0; the integer types take the number
// truncated toward 0; Float and Double the number. False (the value untouched) for types
// without a rule (Date, arrays).
bool TextToValue(std::string_view text, int dataType, CVariantValue& value);

// The 8-bit text of a value to write; nothing when the text has more than kMaxValueChars
// characters.
std::optional<std::string> ValueToWriteText(const VARIANT& value);

// The text of a CF_TEXT block: up to its first NUL; nothing when the text and a NUL do not
// fit 256 bytes.
std::optional<std::string> ReceivedText(const BYTE* data, std::size_t size);

}  // namespace nx::ddelink
