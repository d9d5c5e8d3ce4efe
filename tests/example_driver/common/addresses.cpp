#include "tests/example_driver/common/addresses.h"

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::example {
namespace {

constexpr kit::NumberRules kRegister{.cap = 0x10000, .maxDigits = 5};
constexpr kit::NumberRules kBit{.cap = 16, .maxDigits = 2};

bool RegisterType(int type) {
  return type == DATATYPE_WORD || type == DATATYPE_SHORT || type == DATATYPE_DWORD || type == DATATYPE_LONG ||
         type == DATATYPE_FLOAT;
}

}  // namespace

int CheckAddress(std::u16string_view text, int& dataType, int& access, RegisterAddress& address) {
  kit::TextCursor cursor(text);
  if (!cursor.TakeNoCase(u'R')) return kAddressSyntaxError;
  const auto number = cursor.Number(kRegister);
  if (!number) return kAddressSyntaxError;
  if (*number > 0xFFFF) return kAddressOutOfRange;
  RegisterAddress parsed{.number = static_cast<std::uint16_t>(*number)};
  if (cursor.Take(u'.')) {
    const auto bit = cursor.Number(kBit);
    if (!bit) return kAddressSyntaxError;
    if (*bit > 15) return kAddressOutOfRange;
    parsed.bit = static_cast<std::uint8_t>(*bit);
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  if (dataType == DATATYPE_DEFAULT) dataType = parsed.bit ? DATATYPE_BOOLEAN : DATATYPE_WORD;
  if (parsed.bit ? dataType != DATATYPE_BOOLEAN : !RegisterType(dataType)) return kAddressBadDataType;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  address = parsed;
  return kAddressValid;
}

std::u16string NormalForm(const RegisterAddress& address) {
  std::string text = "R" + std::to_string(address.number);
  if (address.bit) text += "." + std::to_string(*address.bit);
  return text::Utf8ToUtf16(text);
}

}  // namespace nx::example
