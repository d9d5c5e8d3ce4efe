// The few element operations the channel's settings tree is written and read with: children
// found by name, empty elements made, and element texts compared without case.
#pragma once

#include <string_view>

#include "common/xml/xml_access.h"

namespace nx::ti505::config_xml {

inline void* Child(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent == nullptr ? nullptr : xml->GetElement(parent, prefix, name, false);
}

// An empty element under `parent`; null when it could not be written.
inline void* Open(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent == nullptr ? nullptr : xml->WriteElement(parent, prefix, name, false, u"");
}

// An empty element that stands for a choice.
inline bool Mark(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  return parent != nullptr && xml->WriteElement(parent, prefix, name, true, u"") != nullptr;
}

// The element's text; false when it is absent.
inline bool Text(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, CString& text) {
  return parent != nullptr && xml->ReadElement(parent, prefix, name, true, text) != nullptr;
}

}  // namespace nx::ti505::config_xml
