// Names of elements and attributes as callers give them, checked and turned into the
// UTF-8 names libxml2 takes.
#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace nx::xml {

// An element named by a prefix (null or empty: none) and a local name. Valid when the
// local name, and the prefix when given, are XML names without a colon; that keeps an
// empty name, one with a space and anything else that would change an XPath step out.
bool IsValidElementName(const WCHAR* prefix, const WCHAR* name);

// An element name in UTF-8: its prefix (empty for none) and its local name.
struct ElementName {
  std::string prefix;
  std::string localName;
};

// The name when it is valid (as IsValidElementName has it), else nothing.
std::optional<ElementName> ValidElementName(const WCHAR* prefix, const WCHAR* name);

// "prefix:name", or the name alone without a prefix.
std::string QualifiedName(const WCHAR* prefix, const WCHAR* name);

// An attribute name: an XML qualified name ("Version", "xmlns:nexhost").
bool IsValidAttributeName(const WCHAR* name);

// The name of a node as the document spells it: "prefix:name" for a node whose namespace
// has a prefix, else the name.
std::string NodeName(const xmlNode* node);
// Whether two nodes' names are spelled alike (as NodeName gives them), without building them.
bool SameNodeName(const xmlNode* a, const xmlNode* b);

}  // namespace nx::xml
