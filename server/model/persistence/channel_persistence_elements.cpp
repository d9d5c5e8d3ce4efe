#include "server/model/persistence/channel_persistence_elements.h"

namespace nx::model {

CString EnumText(EnumToText toText, int value) {
  CString text;
  toText(value, text);
  return text;
}

bool ReadOptionalEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value) {
  CString text;
  if (xml->ReadElement(parent, prefix, name, true, text) == nullptr) return true;
  return toValue(text, value);
}

bool ReadRequiredEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, TextToEnum toValue,
                      int& value) {
  CString text;
  return xml->ReadElement(parent, prefix, name, true, text) != nullptr && toValue(text, value);
}

bool WriteEnum(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, EnumToText toText, int value) {
  return xml->WriteElement(parent, prefix, name, true, EnumText(toText, value)) != nullptr;
}

}  // namespace nx::model
