// The namespace of a driver's own elements in XML projects (the custom properties of its
// channels and devices and the model of its devices): the schema site's address, then
// "/schemas/" and the driver's schema name, which is also the elements' prefix.
#pragma once

#include "platform/mfc/cstring.h"

class CDriver;
class CXmlFile;

namespace nx::model {

// The namespace URI of a schema: the schema site's address, "/schemas/" and the schema name.
CString SchemaNamespace(const WCHAR* schemaName);
CString DriverNamespace(CDriver& driver);
// Declares the driver's namespace on the element ("xmlns:" and the schema name).
bool DeclareDriverNamespace(CXmlFile* xml, void* element, CDriver& driver);

}  // namespace nx::model
