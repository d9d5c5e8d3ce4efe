// The element operations hand-written settings XML is read and written with: children found by
// name (none under a missing parent), lists walked element by element, and values read and
// written as child elements, each telling whether the element was there or was written.
#pragma once

#include <cstdint>

#include "common/xml/xml_access.h"

namespace nx::kit::xml_elements {

inline void* Child(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent == nullptr ? nullptr : xml->GetElement(parent, prefix, name, false);
}

// Calls `each` with every element `name` of the list element `list` under `parent`; true when
// the list is missing or `each` took every element.
template <class Each>
bool ForEachElement(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* list, const WCHAR* name, Each each) {
  void* elements = Child(xml, parent, prefix, list);
  if (elements == nullptr) return true;
  for (void* element = Child(xml, elements, prefix, name); element != nullptr;
       element = xml->GetNextElement(element, false)) {
    if (!each(element)) return false;
  }
  return true;
}

inline bool ReadInt(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, std::int32_t& value) {
  int read = 0;
  if (parent == nullptr || xml->ReadElement(parent, prefix, name, true, read) == nullptr) return false;
  value = read;
  return true;
}

inline bool ReadText(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, CString& value) {
  return parent != nullptr && xml->ReadElement(parent, prefix, name, true, value) != nullptr;
}

// An empty element under `parent`; null when it could not be written.
inline void* Open(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent == nullptr ? nullptr : xml->WriteElement(parent, prefix, name, false, u"");
}

// An empty element that stands for a choice.
inline bool Mark(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent != nullptr && xml->WriteElement(parent, prefix, name, true, u"") != nullptr;
}

inline bool WriteInt(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, std::int32_t value) {
  return parent != nullptr && xml->WriteElement(parent, prefix, name, true, static_cast<int>(value)) != nullptr;
}

inline bool WriteText(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, const WCHAR* value) {
  return parent != nullptr && xml->WriteElement(parent, prefix, name, true, value) != nullptr;
}

}  // namespace nx::kit::xml_elements
