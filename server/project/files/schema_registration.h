// The schemas an XML project is read with: one namespace per schema file of the schema
// folder. A file "My Driver.xsd" gives the prefix "mydriver", declared as
// xmlns:mydriver='<schema site>/schemas/mydriver', and is registered under that URI.
#pragma once

#include <string>
#include <string_view>

class CXmlFile;

namespace nx::project::files {

// The schema name of a schema file: its name up to ".xsd", lower-cased, without spaces.
std::u16string SchemaNameOf(std::u16string_view fileName);

// Registers with the document, before it is opened, the namespace and then (unless
// `withSchemas` is false: the document is not validated) the schema of every "*.xsd" in the
// folder. False at the first registration that fails.
bool RegisterSchemas(CXmlFile& xml, const std::u16string& schemaFolder, bool withSchemas = true);

}  // namespace nx::project::files
