// Owners of the libxml2 objects this folder creates, freed by their own libxml2 functions.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>

namespace nx::xml {

// The function is part of the type, so an owner stores no function pointer and cannot be built
// with the wrong one. unique_ptr does not call it for null.
template <auto Free>
struct LibxmlFree {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};

using DocPtr = std::unique_ptr<xmlDoc, LibxmlFree<xmlFreeDoc>>;
using ParserContextPtr = std::unique_ptr<xmlParserCtxt, LibxmlFree<xmlFreeParserCtxt>>;
using SchemaParserContextPtr = std::unique_ptr<xmlSchemaParserCtxt, LibxmlFree<xmlSchemaFreeParserCtxt>>;
using SchemaPtr = std::unique_ptr<xmlSchema, LibxmlFree<xmlSchemaFree>>;
using SchemaValidContextPtr = std::unique_ptr<xmlSchemaValidCtxt, LibxmlFree<xmlSchemaFreeValidCtxt>>;
using XPathContextPtr = std::unique_ptr<xmlXPathContext, LibxmlFree<xmlXPathFreeContext>>;
using XPathObjectPtr = std::unique_ptr<xmlXPathObject, LibxmlFree<xmlXPathFreeObject>>;

// Text that libxml2 allocated (xmlChar*), freed with xmlFree.
struct XmlCharFree {
  // xmlFree is a variable holding a function pointer in libxml2, not a function, so it cannot be
  // an argument of LibxmlFree.
  void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharFree>;

// The result points into the string: it ends with the string or its next change, and that of a
// temporary with the full expression.
inline const xmlChar* Chars(const std::string& utf8) { return reinterpret_cast<const xmlChar*>(utf8.c_str()); }
inline const char* Text(const xmlChar* chars) { return reinterpret_cast<const char*>(chars); }

}  // namespace nx::xml
