// Small pieces the channel and device XML forms share: element handles released at the end
// of a scope, the reason left for a refused element, and enumerations stored as their texts.
#pragma once

#include "common/xml/xml_file.h"
#include "platform/mfc/cstring.h"

namespace nx::model {

// Releases an element handle when the scope ends.
class ElementHandle {
 public:
  ElementHandle(CXmlFile* xml, void* element) : m_xml(xml), m_element(element) {}
  ~ElementHandle() {
    if (m_element != nullptr) m_xml->ReleaseElement(m_element);
  }
  ElementHandle(const ElementHandle&) = delete;
  ElementHandle& operator=(const ElementHandle&) = delete;
  void* get() const { return m_element; }
  explicit operator bool() const { return m_element != nullptr; }

 private:
  CXmlFile* m_xml;
  void* m_element;
};

// Leaves the reason why the load refuses `element` as the document's error text: the text of
// `reasonId` with the arguments (texts as const WCHAR*). False, for the refusing caller.
bool RefuseXml(CXmlFile* xml, void* element, UINT reasonId, ...);

using EnumToText = void (*)(int value, CString& text);
using TextToEnum = bool (*)(const WCHAR* text, int& value);

CString EnumText(EnumToText toText, int value);

// An element whose text names an enumeration value. Absent: true with `value` alone (the
// optional form) or false (the required form); a text that names no value: false. A refusal
// leaves its reason.
bool ReadOptionalEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value);
bool ReadRequiredEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value);
bool WriteEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, EnumToText toText, int value);

}  // namespace nx::model
