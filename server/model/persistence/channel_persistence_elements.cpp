/*
 * Reads and writes enumeration elements as texts through converter functions the caller passes in,
 * and records why an element is refused. Both readers go through ReadEnum and differ in its
 * `absent` argument.
 */
#include "server/model/persistence/channel_persistence_elements.h"

#include <cstdarg>

#include "server/model/driver_host/server_strings.h"
#include "server/model/persistence/channel_persistence_texts.h"

namespace nx::model {

// The arguments must match the text's format places in order and type, as nothing checks them. The
// constant false lets callers write `return RefuseXml(...)` or `ok || RefuseXml(...)`.
bool RefuseXml(CXmlFile* xml, void* element, UINT reasonId, ...) {
  va_list args;
  va_start(args, reasonId);
  CString reason;
  reason.FormatV(host::ServerText(reasonId), args);
  va_end(args);
  xml->RefuseElement(element, reason);
  return false;
}

CString EnumText(EnumToText toText, int value) {
  CString text;
  toText(value, text);
  return text;
}

namespace {

// The element's text as an enumeration value: absent, `absent`; a text that names no value
// refuses the element.
bool ReadEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue, int& value,
              bool absent) {
  CString text;
  // The handle stays open past the read because a bad text is refused at the element itself; a
  // missing element can only be refused at its parent.
  ElementHandle element{xml, xml->ReadElement(parent, prefix, name, false, text)};
  if (!element) return absent || RefuseXml(xml, parent, kRsnElementMissing, name);
  return toValue(text, value) || RefuseXml(xml, element.get(), kRsnNotAValue, static_cast<const WCHAR*>(text));
}

}  // namespace

bool ReadOptionalEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value) {
  return ReadEnum(xml, parent, prefix, name, toValue, value, true);
}

bool ReadRequiredEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value) {
  return ReadEnum(xml, parent, prefix, name, toValue, value, false);
}

bool WriteEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, EnumToText toText, int value) {
  return xml->WriteElement(parent, prefix, name, true, EnumText(toText, value)) != nullptr;
}

}  // namespace nx::model
