// The schema files that documents opened for reading are validated against, each
// registered under its namespace. They are validated together through one combined
// schema that imports every file under its namespace, so a document may mix elements of
// all registered namespaces.
#pragma once

#include <string>
#include <vector>

#include "common/xml/xml_problem.h"
#include "platform/win/types.h"

struct _xmlDoc;

namespace nx::xml {

class SchemaSet {
 public:
  // Registers a schema file (a path as callers hold paths) for a namespace URI. False when
  // the file cannot be read, is not an XML schema or is the schema of another namespace.
  bool Add(const WCHAR* namespaceUri, const WCHAR* path);
  bool IsEmpty() const { return m_entries.empty(); }
  void Clear() { m_entries.clear(); }

  // The combined schema: one xs:import per registered file, naming its namespace and its
  // location as an absolute file URI.
  std::string CombinedSchemaText() const;

  // True when the document is valid against the combined schema; else the first problem.
  bool Validate(_xmlDoc* doc, XmlProblem& problem) const;

 private:
  struct Entry {
    std::string namespaceUri;  // UTF-8
    std::string location;      // absolute file URI
  };
  std::vector<Entry> m_entries;
};

}  // namespace nx::xml
