#include "drivers/yokogawa/common/recorder/password_xml.h"

#include <cstdint>
#include <optional>

#include "drivers/kit/settings/xml_elements.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::yokogawa::recorder {
namespace {

constexpr const WCHAR* kPassword = u"Password";
constexpr const WCHAR* kData = u"Data";
constexpr const WCHAR* kValue = u"Value";
constexpr std::uint8_t kFirstKey = 0x5A;
constexpr std::uint8_t kKeyStep = 0x13;

// The key byte of the character at `index`.
char16_t KeyAt(std::size_t index) { return static_cast<std::uint8_t>(kFirstKey + kKeyStep * index); }

// A character's coded value: decimal digits of a UTF-16 code unit, nothing else.
std::optional<char16_t> CodedValue(const CString& text) {
  kit::TextCursor cursor(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  const auto value = cursor.Number({.base = 10, .cap = 0x10000, .maxDigits = 5});
  if (!value || !cursor.AtEnd() || *value > 0xFFFF) return std::nullopt;
  return static_cast<char16_t>(*value);
}

}  // namespace

PasswordRead ReadPasswordXml(IXmlFile* xml, void* group, const WCHAR* prefix, CString& password) {
  void* element = kit::xml_elements::Child(xml, group, prefix, kPassword);
  if (element == nullptr) return PasswordRead::Absent;
  CString read;
  std::size_t index = 0;
  for (void* data = kit::xml_elements::Child(xml, element, prefix, kData); data != nullptr;
       data = xml->GetNextElement(data, false), ++index) {
    CString text;
    if (!xml->ReadAttribute(data, kValue, text)) return PasswordRead::Bad;
    const auto coded = CodedValue(text);
    const char16_t character = coded ? static_cast<char16_t>(*coded ^ KeyAt(index)) : u'\0';
    // A NUL would end the password wherever it is handed on as text.
    if (!coded || character == u'\0') return PasswordRead::Bad;
    read += character;
  }
  password = read;
  return PasswordRead::Read;
}

bool WritePasswordXml(IXmlFile* xml, void* group, const WCHAR* prefix, const CString& password) {
  void* element = kit::xml_elements::Open(xml, group, prefix, kPassword);
  if (element == nullptr) return false;
  for (int i = 0; i < password.GetLength(); ++i) {
    void* data = xml->WriteElement(element, prefix, kData, false, u"");
    const auto coded = static_cast<XmlFirstInt32>(password[i] ^ KeyAt(static_cast<std::size_t>(i)));
    if (data == nullptr || !xml->WriteAttribute(data, kValue, coded)) return false;
  }
  return true;
}

}  // namespace nx::yokogawa::recorder
