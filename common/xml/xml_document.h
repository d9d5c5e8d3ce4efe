// The open document behind a CXmlFile.
#pragma once

#include <unordered_set>

#include "common/xml/libxml_ptr.h"
#include "common/xml/selection_namespaces.h"
#include "common/xml/xml_file.h"

struct CXmlFile::Document {
  nx::xml::DocPtr doc;
  // The prefixes element searches resolve; none in a document being written.
  nx::xml::NamespaceBindings namespaces;
  // Every element handed out as a handle since the document was opened.
  std::unordered_set<const void*> handedOut;
};
