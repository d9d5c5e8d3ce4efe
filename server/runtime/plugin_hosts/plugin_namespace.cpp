#include "server/runtime/plugin_hosts/plugin_namespace.h"

#include "common/xml/xml_file.h"

namespace nx::plugins {
namespace {

constexpr const WCHAR* kSchemaSite = u"http://nexhost.local/schemas/";

}  // namespace

CString PlugInNamespace(const WCHAR* name) { return CString(kSchemaSite) + name; }

bool DeclarePlugInNamespace(CXmlFile* xml, void* element, const WCHAR* name) {
  return xml->WriteAttribute(element, CString(u"xmlns:") + name, PlugInNamespace(name));
}

}  // namespace nx::plugins
