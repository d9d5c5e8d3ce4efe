/*
 * Gives an XML document a namespace, and if wanted a schema, for each schema file of a folder,
 * with the prefix taken from the file's name.
 */
#include "server/project/files/schema_registration.h"

#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"
#include "server/model/persistence/channel_persistence_namespace.h"

namespace nx::project::files {

std::u16string SchemaNameOf(std::u16string_view fileName) {
  std::u16string name(paths::WithoutExtension(fileName));
  std::erase(name, u' ');
  text::MakeLower(name);
  return name;
}

bool RegisterSchemas(CXmlFile& xml, const std::u16string& schemaFolder, bool withSchemas) {
  // A folder without matching files registers nothing and still returns true. After a failure, the
  // registrations made before it are not taken back.
  for (const auto& file : paths::ListFiles(schemaFolder, u"*.xsd", paths::Case::Insensitive)) {
    const std::u16string name = SchemaNameOf(file);
    const CString uri = model::SchemaNamespace(name.c_str());
    const std::u16string declaration = u"xmlns:" + name + u"='" + static_cast<const WCHAR*>(uri) + u"'";
    if (!xml.AddNamespace(declaration.c_str())) return false;
    if (withSchemas && !xml.AddSchema(uri, paths::Join(schemaFolder, file).c_str())) return false;
  }
  return true;
}

}  // namespace nx::project::files
