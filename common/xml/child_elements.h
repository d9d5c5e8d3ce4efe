// Element searches: the children of a node that an XPath child step selects.
#pragma once

#include <string>
#include <vector>

#include "common/xml/libxml_ptr.h"
#include "common/xml/selection_namespaces.h"

namespace nx::xml {

// The child elements of `context` (an element, or the document itself) named
// `qualifiedName` ("prefix:name" or "name", already checked to be a valid name), with the
// prefixes resolved through `namespaces`, in document order. Empty when the prefix is
// not bound: a document being written binds none, so there only unprefixed names match.
std::vector<xmlNode*> SelectChildElements(xmlDoc* doc, xmlNode* context, const NamespaceBindings& namespaces,
                                          const std::string& qualifiedName);

}  // namespace nx::xml
