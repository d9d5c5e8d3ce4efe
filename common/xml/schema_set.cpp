/*
 * Checks and records schema files, then builds and compiles one importing schema from the records
 * at each validation. Add parses a file to prove that it is a schema of the given namespace, but
 * keeps just the namespace and the location. The imports that CombinedSchemaText writes make
 * libxml2 load the files again inside Validate, so a file has to be still in place then.
 */
#include "common/xml/schema_set.h"

#include <libxml/uri.h>

#include <filesystem>
#include <string_view>

#include "common/xml/file_bytes.h"
#include "common/xml/libxml_ptr.h"
#include "common/xml/xml_parse.h"
#include "platform/files/file_exception.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"

namespace nx::xml {

namespace {

constexpr char kSchemaNamespace[] = "http://www.w3.org/2001/XMLSchema";

std::u16string_view View(const WCHAR* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The target namespace of a schema document; false when the document is not a schema.
bool TargetNamespaceOf(xmlDoc* doc, std::string& targetNamespace) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr || root->ns == nullptr || std::string_view(Text(root->ns->href)) != kSchemaNamespace ||
      std::string_view(Text(root->name)) != "schema") {
    return false;
  }
  // A schema without the attribute yields the empty text, so Add accepts it under an empty
  // namespace URI but not under a null one.
  XmlCharPtr value(xmlGetNoNsProp(root, Chars("targetNamespace")));
  targetNamespace = value ? Text(value.get()) : "";
  return true;
}

// The absolute file URI of a path, or empty.
std::string LocationOf(const WCHAR* path) {
  std::error_code error;
  // An absolute path keeps its meaning when the working directory changes between Add and
  // Validate.
  const std::filesystem::path absolute = std::filesystem::absolute(nx::paths::ToOs(View(path)), error);
  if (error) return {};
  XmlCharPtr uri(xmlPathToURI(Chars(absolute.string())));
  return uri ? Text(uri.get()) : "";
}

}  // namespace

bool SchemaSet::Add(const WCHAR* namespaceUri, const WCHAR* path) {
  if (namespaceUri == nullptr || path == nullptr || *path == u'\0') return false;
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const CFileException&) {
    return false;
  }
  XmlProblem ignored;
  DocPtr doc = ParseDocument(bytes, nullptr, ignored);
  std::string targetNamespace;
  const std::string uri = nx::text::Utf16ToUtf8(View(namespaceUri));
  if (!doc || !TargetNamespaceOf(doc.get(), targetNamespace) || targetNamespace != uri) return false;
  std::string location = LocationOf(path);
  if (location.empty()) return false;
  m_entries.push_back({uri, std::move(location)});
  return true;
}

std::string SchemaSet::CombinedSchemaText() const {
  PrepareLibxml();
  DocPtr doc(xmlNewDoc(Chars("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, Chars("schema"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  // xmlNewNs hangs the declaration on an existing node, so the root is made without a namespace
  // and joins it afterwards.
  xmlNs* xs = xmlNewNs(root, Chars(kSchemaNamespace), Chars("xs"));
  xmlSetNs(root, xs);
  for (const Entry& entry : m_entries) {
    xmlNode* import = xmlNewChild(root, xs, Chars("import"), nullptr);
    // In XML Schema an import without this attribute stands for components that have no target
    // namespace.
    if (!entry.namespaceUri.empty()) xmlNewProp(import, Chars("namespace"), Chars(entry.namespaceUri));
    xmlNewProp(import, Chars("schemaLocation"), Chars(entry.location));
  }
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
  // Owned before the copy is made, so the buffer is freed even if building the string throws.
  XmlCharPtr owner(text);
  return text ? std::string(Text(text), static_cast<std::size_t>(size)) : std::string();
}

bool SchemaSet::Validate(xmlDoc* doc, XmlProblem& problem) const {
  const std::string text = CombinedSchemaText();
  DocPtr schemaDoc = ParseDocument(text, nullptr, problem);
  if (!schemaDoc) return false;

  // Declared ahead of the parser and the validator, which hold its address, and so destroyed after
  // them.
  FirstError first;
  SchemaParserContextPtr parser(xmlSchemaNewDocParserCtxt(schemaDoc.get()));
  SchemaPtr schema;
  if (parser) {
    xmlSchemaSetParserStructuredErrors(parser.get(), FirstError::Report, &first);
    schema.reset(xmlSchemaParse(parser.get()));
  }
  if (!schema) {
    // A fault of a schema file, not of the document: no line of the document applies.
    problem = {0, first.HasError() ? first.Problem().reason : "The schemas could not be compiled."};
    return false;
  }

  SchemaValidContextPtr validator(xmlSchemaNewValidCtxt(schema.get()));
  if (!validator) {
    problem = {0, "Out of memory."};
    return false;
  }
  xmlSchemaSetValidStructuredErrors(validator.get(), FirstError::Report, &first);
  // A positive result is an error code and -1 an internal failure; both count as not valid.
  if (xmlSchemaValidateDoc(validator.get(), doc) == 0) return true;
  problem = first.HasError() ? first.Problem() : XmlProblem{0, "The document is not valid."};
  return false;
}

}  // namespace nx::xml
