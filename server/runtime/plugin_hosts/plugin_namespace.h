// Namespaces of plug-in data in XML projects: the server's own prefix for the plug-in list,
// and per plug-in the schema site's address followed by the plug-in's short name.
#pragma once

#include "platform/mfc/cstring.h"

class CXmlFile;

namespace nx::plugins {

inline constexpr const WCHAR* kServerPrefix = u"nexhost";

CString PlugInNamespace(const WCHAR* name);
// Declares "xmlns:" + name on the element; false when the attribute cannot be written.
bool DeclarePlugInNamespace(CXmlFile* xml, void* element, const WCHAR* name);

}  // namespace nx::plugins
