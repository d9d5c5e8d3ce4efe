// Element searches: the children of a node that an XPath child step ("prefix:name" or
// "name") selects, found by walking the node's children.
#pragma once

#include "common/xml/libxml_ptr.h"
#include "common/xml/selection_namespaces.h"
#include "common/xml/xml_names.h"

namespace nx::xml {

// The child elements of `context` (an element, or the document itself) of that name
// (already checked to be valid), with the prefix resolved through `namespaces`. A
// prefixed name matches elements of that namespace URI and local name; a name without a prefix matches only elements in
// no namespace. Nothing matches when the prefix is not bound: a document being written binds none, so there only
// unprefixed names match.
class ChildElementSearch {
 public:
  // Keeps references to both: they outlive the search. `names` is the dictionary of a read
  // document, whose element names are all kept there once each (null for a document being
  // written): a name found there is compared by its address, one that is not there names no
  // element of the document.
  ChildElementSearch(const NamespaceBindings& namespaces, const ElementName& name, xmlDict* names = nullptr);

  // The first match in document order, or null.
  xmlNode* First(const xmlNode* context) const;
  int Count(const xmlNode* context) const;

 private:
  bool Matches(const xmlNode* node) const;

  bool m_canMatch = true;               // false: the prefix is unbound or the name not in the document
  const std::string* m_uri = nullptr;   // null for a name without a prefix
  const char* m_localName;              // the name's own, zero-terminated
  const xmlChar* m_keptName = nullptr;  // the same text in the document's dictionary
  // The namespace node last found to have that URI: the elements of a read document share a
  // few, so most matches compare a pointer instead of the URI's text.
  mutable const xmlNs* m_matchedNs = nullptr;
};

}  // namespace nx::xml
