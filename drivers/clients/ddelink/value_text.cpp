#include "drivers/clients/ddelink/value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/mfc/cstring.h"
#include "platform/text/ansi.h"
#include "platform/text/numbers.h"

namespace nx::ddelink {
namespace {

// The single-precision epsilon: a number closer to 0 reads as false.
constexpr double kFalseBelow = 1.1920929e-7;

// The number truncated toward 0, held within the 64-bit range.
std::int64_t Truncated(double x) {
  constexpr double kLimit = 9.2233720368547748e18;  // 2^63
  if (x >= kLimit) return INT64_MAX;
  if (x <= -kLimit) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}

}  // namespace

bool TextToValue(std::string_view text, int dataType, CVariantValue& value) {
  if (dataType == DATATYPE_STRING) {
    const std::string line(text.substr(0, std::min(text.find_first_of("\r\n"), text.size())));
    value.SetStringA(line.c_str());
    return true;
  }
  const double x = nx::text::ParseDouble(text).value;
  const std::int64_t whole = Truncated(x);
  switch (dataType) {
    case DATATYPE_BOOLEAN:
      value.SetBool(x <= -kFalseBelow || x >= kFalseBelow);
      return true;
    case DATATYPE_CHAR:
      value.SetChar(static_cast<std::int8_t>(whole));
      return true;
    case DATATYPE_BYTE:
      value.SetByte(static_cast<BYTE>(whole));
      return true;
    case DATATYPE_SHORT:
      value.SetShort(static_cast<SHORT>(whole));
      return true;
    case DATATYPE_WORD:
      value.SetWord(static_cast<WORD>(whole));
      return true;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(whole));
      return true;
    case DATATYPE_DWORD:
      value.SetDWord(static_cast<DWORD>(whole));
      return true;
    case DATATYPE_FLOAT:
      value.SetFloat(static_cast<float>(x));
      return true;
    case DATATYPE_DOUBLE:
      value.SetDouble(x);
      return true;
    default:
      return false;
  }
}

std::optional<std::string> ValueToWriteText(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  if (static_cast<std::size_t>(text.GetLength()) > kMaxValueChars) return std::nullopt;
  return nx::text::Utf16ToAnsi(std::u16string_view(static_cast<const WCHAR*>(text), text.GetLength()));
}

std::optional<std::string> ReceivedText(const BYTE* data, std::size_t size) {
  if (data == nullptr) return std::string();
  const char* begin = reinterpret_cast<const char*>(data);
  const std::size_t length = std::find(begin, begin + size, '\0') - begin;
  if (length > kMaxValueChars) return std::nullopt;
  return std::string(begin, length);
}

}  // namespace nx::ddelink
