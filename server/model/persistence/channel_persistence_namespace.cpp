/*
 * Builds namespace URIs from one fixed base and declares them on elements; prefix and URI both
 * come from the driver's GetShortName, so they always agree.
 */
#include "server/model/persistence/channel_persistence_namespace.h"

#include "common/xml/xml_file.h"
#include "server/model/driver_host/driver.h"

namespace nx::model {
namespace {

// The closing slash matters: SchemaNamespace appends the name directly.
constexpr const WCHAR* kSchemaSite = u"http://nexhost.local/schemas/";

}  // namespace

CString SchemaNamespace(const WCHAR* schemaName) { return CString(kSchemaSite) + schemaName; }

CString DriverNamespace(CDriver& driver) { return SchemaNamespace(driver.GetShortName()); }

bool DeclareDriverNamespace(CXmlFile* xml, void* element, CDriver& driver) {
  return xml->WriteAttribute(element, CString(u"xmlns:") + driver.GetShortName(), DriverNamespace(driver));
}

}  // namespace nx::model
