// Element and attribute access of CXmlFile.
#include <string>

#include "common/xml/xml_document.h"
#include "common/xml/xml_error_text.h"
#include "common/xml/xml_file.h"
#include "common/xml/xml_names.h"
#include "common/xml/xml_value_text.h"
#include "platform/text/utf.h"

namespace {

std::string Utf8(const CString& text) {
  return nx::text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

CString Wide(const xmlChar* utf8) {
  // libxml2 leaves content and href pointers null when there is nothing to hold, and those read as
  // empty text.
  if (utf8 == nullptr) return CString();
  const std::u16string text = nx::text::Utf8ToUtf16(nx::xml::Text(utf8));
  return CString(text.data(), static_cast<int>(text.size()));
}

// The text of an element: that of its first text or CDATA child, empty when it has none.
CString ElementText(const xmlNode* element) {
  // The search stops at the first text child, so <a>12<b/>34</a> reads as "12". Text inside child
  // elements is not collected.
  for (const xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) return Wide(child->content);
  }
  return CString();
}

// The value of the attribute or namespace declaration of that exact name, if any.
bool FindAttribute(const xmlNode* element, const std::string& name, CString& value) {
  // libxml2 keeps the namespace declarations of a parsed element in nsDef, apart from its other
  // attributes, so both lists have to be searched. A declaration without a prefix is the default
  // namespace and is matched as plain "xmlns".
  for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
    const std::string declaration = ns->prefix ? "xmlns:" + std::string(nx::xml::Text(ns->prefix)) : "xmlns";
    if (declaration == name) {
      value = Wide(ns->href);
      return true;
    }
  }
  for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
    if (nx::xml::NodeName(reinterpret_cast<const xmlNode*>(attribute)) == name) {
      // xmlNodeGetContent joins the attribute's child nodes into a newly allocated string, which
      // the owner frees.
      const nx::xml::XmlCharPtr text(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute)));
      value = Wide(text.get());
      return true;
    }
  }
  return false;
}

}  // namespace

// Maps a handle to its node only when HandOut has recorded it for the open document. Null also
// comes back for a null handle, so callers for which a null parent means the root test for that
// before they call.
xmlNode* CXmlFile::NodeOf(void* handle) const {
  if (!m_document || handle == nullptr || handle == FoundMarker()) return nullptr;
  return m_document->handedOut.Contains(handle) ? static_cast<xmlNode*>(handle) : nullptr;
}

// Recording the node is what lets NodeOf accept it later. With the release flag nothing is
// recorded, and the marker returned cannot be used to reach the element. Needs an open document
// and a node that is not null.
void* CXmlFile::HandOut(xmlNode* node, bool release) {
  if (release) return FoundMarker();
  m_document->handedOut.Insert(node);
  return node;
}

// The name is looked up before the parent is considered, so even a request for the root fails when
// Find yields no search for it, although the root's own name is not compared.
xmlNode* CXmlFile::FindElement(void* parent, const WCHAR* prefix, const WCHAR* name) {
  if (!m_document || parent == FoundMarker()) return nullptr;
  const nx::xml::ChildElementSearch* search = m_document->searches.Find(prefix, name);
  if (search == nullptr) return nullptr;
  if (parent == nullptr) return xmlDocGetRootElement(m_document->doc.get());
  xmlNode* context = NodeOf(parent);
  return context != nullptr ? search->First(context) : nullptr;
}

int CXmlFile::CountElements(void* parent, const WCHAR* prefix, const WCHAR* name) {
  if (!m_document || parent == FoundMarker()) return 0;
  const nx::xml::ChildElementSearch* search = m_document->searches.Find(prefix, name);
  if (search == nullptr) return 0;
  // The document itself serves as the context for a null parent, which works because xmlDoc and
  // xmlNode start with the same fields. Unlike FindElement, this does compare the root's name:
  // with a root <a>, counting "b" gives 0 while GetElement for "b" returns the root.
  xmlNode* context = parent ? NodeOf(parent) : reinterpret_cast<xmlNode*>(m_document->doc.get());
  return context != nullptr ? search->Count(context) : 0;
}

void* CXmlFile::GetElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release) {
  xmlNode* element = FindElement(parent, prefix, name);
  return element ? HandOut(element, release) : nullptr;
}

bool CXmlFile::RefuseElement(void* element, const CString& reason) {
  const xmlNode* node = NodeOf(element);
  if (node == nullptr) return false;
  // The first reason wins, and the result is true even when the new one is dropped. Neither Close
  // nor Open clears the text, so an object that is used again needs SetErrorText with an empty
  // text before it can record another refusal.
  if (m_strErrorText.IsEmpty()) {
    m_strErrorText = nx::xml::RefusalText(static_cast<int>(xmlGetLineNo(node)), nx::xml::NodeName(node), reason);
  }
  return true;
}

void* CXmlFile::GetNextElement(void* element, bool release) {
  const xmlNode* node = NodeOf(element);
  if (node == nullptr) return nullptr;
  // Walks forward only, skipping text, comments and elements of other names: among the children a,
  // b, a, the first a leads to the second, which leads to null. A loop has to pass release as
  // false, because the marker is no starting point for the next step.
  for (xmlNode* sibling = node->next; sibling; sibling = sibling->next) {
    if (sibling->type == XML_ELEMENT_NODE && nx::xml::SameNodeName(sibling, node)) return HandOut(sibling, release);
  }
  return nullptr;
}

// The document owns its elements until Close; a handle needs no release.
void CXmlFile::ReleaseElement(void*) {}

// The typed reads all come through here. The value is assigned only once the element is found, so
// an empty element yields empty text while a missing one keeps the caller's value.
void* CXmlFile::ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString& value) {
  xmlNode* element = FindElement(parent, prefix, name);
  if (element == nullptr) return nullptr;
  value = ElementText(element);
  return HandOut(element, release);
}

void* CXmlFile::WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString value) {
  // The checks come before a node is created, so a refused call leaves the document unchanged.
  if (!m_document || m_nMode != modeWrite || parent == FoundMarker() || !nx::xml::IsValidElementName(prefix, name)) {
    return nullptr;
  }
  xmlDoc* doc = m_document->doc.get();
  // A null container can mean "no parent given" or "parent refused"; the next test tells them
  // apart by looking at parent again.
  xmlNode* container = parent ? NodeOf(parent) : nullptr;
  // Without a parent the element becomes the root, and a document has only one.
  if (parent ? container == nullptr : xmlDocGetRootElement(doc) != nullptr) return nullptr;
  // The qualified name is kept as written; the caller declares its prefix with an
  // "xmlns:prefix" attribute, and the saved text then reads back namespace-aware.
  xmlNode* element = xmlNewDocNode(doc, nullptr, nx::xml::Chars(nx::xml::QualifiedName(prefix, name)), nullptr);
  if (element == nullptr) return nullptr;
  // The text goes in as a node of its own because the content argument of xmlNewDocNode would read
  // "&" as the start of an entity. Here it is taken literally and escaped on saving: "a<b" is
  // stored as "a&lt;b". An empty value adds no child, and the element is saved as <name/>.
  if (!value.IsEmpty()) xmlAddChild(element, xmlNewDocText(doc, nx::xml::Chars(Utf8(value))));
  if (container) {
    xmlAddChild(container, element);
  } else {
    // xmlDocSetRootElement would unlink a former root and leave it to the caller to free; the test
    // above has made sure that there is none.
    xmlDocSetRootElement(doc, element);
  }
  return HandOut(element, release);
}

void* CXmlFile::AppendCopy(void* parent, CXmlFile& source, void* element) {
  if (!m_document || m_nMode != modeWrite || parent == FoundMarker() || element == FoundMarker()) return nullptr;
  // The element is checked against the handles of the source and the parent against those of this
  // object, so handles of the two documents cannot be mixed up.
  xmlNode* original = source.NodeOf(element);
  if (original == nullptr) return nullptr;
  xmlDoc* doc = m_document->doc.get();
  xmlNode* container = parent ? NodeOf(parent) : nullptr;
  if (parent ? container == nullptr : xmlDocGetRootElement(doc) != nullptr) return nullptr;
  // The 1 asks for a recursive copy with attributes and children. The copy belongs to this
  // document and stays valid after the source is closed.
  xmlNode* copy = xmlDocCopyNode(original, doc, 1);
  if (copy == nullptr) return nullptr;
  if (container) {
    xmlAddChild(container, copy);
  } else {
    xmlDocSetRootElement(doc, copy);
  }
  // Only the top element of the copy gets a handle; those below it get theirs when they are looked
  // up from it.
  return HandOut(copy, false);
}

void* CXmlFile::WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, const WCHAR* value) {
  // The explicit CString selects the overload above; passing the bare pointer would call this one
  // again without end.
  return WriteElement(parent, prefix, name, release, CString(value));
}

bool CXmlFile::ReadAttribute(void* element, const WCHAR* name, CString& value) {
  if (!m_document || m_nMode != modeRead || !nx::xml::IsValidAttributeName(name)) return false;
  const xmlNode* node = NodeOf(element);
  // The name is compared as spelled, prefix included, without resolving namespaces.
  return node != nullptr && FindAttribute(node, Utf8(CString(name)), value);
}

bool CXmlFile::ReadAttribute(void* element, const WCHAR* name, bool& value) {
  CString text;
  if (!ReadAttribute(element, name, text)) return false;
  // Text other than "true" gives false, "1" included; only a missing attribute leaves the value
  // alone.
  value = nx::xml::BoolOfText(text);
  return true;
}

bool CXmlFile::WriteAttribute(void* element, const WCHAR* name, CString value) {
  if (!m_document || m_nMode != modeWrite || !nx::xml::IsValidAttributeName(name)) return false;
  xmlNode* node = NodeOf(element);
  // A namespace declaration ("xmlns:prefix") is kept as the attribute it is written as.
  return node != nullptr &&
         xmlSetProp(node, nx::xml::Chars(Utf8(CString(name))), nx::xml::Chars(Utf8(value))) != nullptr;
}

bool CXmlFile::WriteAttribute(void* element, const WCHAR* name, const WCHAR* value) {
  // The conversion leads to the CString overload, as in WriteElement.
  return WriteAttribute(element, name, CString(value));
}

template <typename T>
void* CXmlFile::ReadTyped(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, T& value) {
  CString text;
  void* element = ReadElement(parent, prefix, name, release, text);
  // The marker is not null, so the value is also converted when the release flag is set. A default
  // set by the caller survives a missing element but not an unreadable one: "abc" gives an integer
  // 0. A number too wide for the type is cut, so "70000" read into a short gives 4464.
  if (element) value = nx::xml::TextValue<T>(text);
  return element;
}

template <typename T>
void* CXmlFile::WriteTyped(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, T value) {
  // The value has become text by now, so the call goes to a text overload and not back to a typed
  // one.
  return WriteElement(parent, prefix, name, release, nx::xml::ValueText(value));
}

template <typename T>
bool CXmlFile::WriteAttributeTyped(void* element, const WCHAR* name, T value) {
  // Six decimals limit what survives: 0.5 is written as "0.500000", but 0.0000001 as "0.000000",
  // which reads back as 0.
  return WriteAttribute(element, name, nx::xml::ValueText(value));
}

// The type of v selects the conversion in ReadTyped. The templates are defined only in this source
// file, so the overloads that use them have to stay here to link.
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, double& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, float& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlThirdInt32& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlSecondInt32& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, short& v) {
  return ReadTyped(p, x, n, r, v);
}
// Reads a character, not a number: the text "7" gives '7', whose code is 55.
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, char& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlFirstInt32& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, unsigned short& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, unsigned char& v) {
  return ReadTyped(p, x, n, r, v);
}
void* CXmlFile::ReadElement(void* p, const WCHAR* x, const WCHAR* n, bool r, bool& v) {
  return ReadTyped(p, x, n, r, v);
}

void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, double v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, float v) {
  return WriteTyped(p, x, n, r, v);
}
// char32_t counts as an integer here: U'A' is written as "65".
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlThirdInt32 v) {
  return WriteTyped(p, x, n, r, v);
}
// 4294967295 is written as "-1"; reading it into the same type cuts it to 32 bits and gives
// 4294967295 again.
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlSecondInt32 v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, short v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, char v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, XmlFirstInt32 v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, unsigned short v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, unsigned char v) {
  return WriteTyped(p, x, n, r, v);
}
void* CXmlFile::WriteElement(void* p, const WCHAR* x, const WCHAR* n, bool r, bool v) {
  return WriteTyped(p, x, n, r, v);
}

// Numbers written as attributes have no typed read; they come back through the CString overload of
// ReadAttribute, and the caller converts them.
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, double v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, float v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, XmlThirdInt32 v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, XmlSecondInt32 v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, short v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, char v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, XmlFirstInt32 v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, unsigned short v) { return WriteAttributeTyped(e, n, v); }
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, unsigned char v) { return WriteAttributeTyped(e, n, v); }
// Writes "true" or "false", the spelling that the bool overload of ReadAttribute expects.
bool CXmlFile::WriteAttribute(void* e, const WCHAR* n, bool v) { return WriteAttributeTyped(e, n, v); }
