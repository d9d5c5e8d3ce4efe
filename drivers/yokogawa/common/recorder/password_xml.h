// The XML form of a recorder's log-in password: an element "Password" holding one element
// "Data" a character, whose attribute "Value" is the character's code combined by exclusive or
// with a key byte that starts at a fixed value and grows by a fixed step a character. The form
// only keeps the text from being read at a glance; the binary record seals it.
#pragma once

#include <cstdint>

#include "common/xml/xml_access.h"
#include "platform/mfc/cstring.h"

namespace nx::yokogawa::recorder {

enum class PasswordRead : std::uint8_t {
  Absent,  // no "Password" element
  Read,
  Bad,  // a "Data" element without a readable "Value": the settings do not load
};

PasswordRead ReadPasswordXml(IXmlFile* xml, void* group, const WCHAR* prefix, CString& password);
bool WritePasswordXml(IXmlFile* xml, void* group, const WCHAR* prefix, const CString& password);

}  // namespace nx::yokogawa::recorder
