/*
 * Turns the XML status documents of a DX server into arrays of display texts. The three public
 * readers differ only in the root name and the element table they hand to ReadStatus, which checks
 * the value, parses it and walks the root's children. A table entry gives the slot for an
 * element's text and the way ElementText produces it. A value that cannot be used puts one failure
 * text into every slot, so the caller gets no mixture of old and new texts.
 */
#include "tools/dxclient/core/status_documents.h"

#include <libxml/tree.h>

#include <cstring>
#include <span>
#include <string_view>

#include "common/xml/xml_parse.h"
#include "platform/com/bstr.h"
#include "platform/text/utf.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/value_names.h"

namespace nx::dxclient {
namespace {

// How a child element of a status document becomes its text.
enum class Shown {
  kText,           // the element's text
  kTimestamp,      // the element's text as local time
  kQuality,        // the attribute "Quality"
  kErrorId,        // the attribute "ID", without a prefix before its last colon
  kValue,          // "text [type]", placeholders for either when empty
  kOptionalValue,  // as kValue, but left empty when both are empty
};

// The name is compared exactly, including case. The index is used on the caller's array without a
// range check, so it must be below that array's size.
struct StatusElement {
  const char* name;
  std::size_t index;
  Shown shown;
};

// The slot comes from the index and not from the position in the table, so rows may be reordered,
// but changing an index moves the text to another slot.
constexpr std::array kConnectionElements{
    StatusElement{"ActualUpdateRate", 0, Shown::kText},
    StatusElement{"DXConnectionState", 1, Shown::kText},
    StatusElement{"Overridden", 2, Shown::kText},
    StatusElement{"OverrideValue", 3, Shown::kOptionalValue},
    StatusElement{"SourceErrorDiagnostic", 4, Shown::kText},
    StatusElement{"SourceErrorID", 5, Shown::kErrorId},
    StatusElement{"SourceItemConnected", 6, Shown::kText},
    StatusElement{"SourceQuality", 7, Shown::kQuality},
    StatusElement{"SourceTimestamp", 8, Shown::kTimestamp},
    StatusElement{"SourceValue", 9, Shown::kValue},
    StatusElement{"TargetItemConnected", 10, Shown::kText},
    StatusElement{"WriteErrorDiagnostic", 11, Shown::kText},
    StatusElement{"WriteErrorID", 12, Shown::kErrorId},
    StatusElement{"WriteQuality", 13, Shown::kQuality},
    StatusElement{"WriteTimestamp", 14, Shown::kTimestamp},
    StatusElement{"WriteValue", 15, Shown::kValue},
};

constexpr std::array kServerElements{
    StatusElement{"DirtyFlag", 0, Shown::kText},        StatusElement{"DXConnectionCount", 1, Shown::kText},
    StatusElement{"ErrorDiagnostic", 2, Shown::kText},  StatusElement{"ErrorID", 3, Shown::kErrorId},
    StatusElement{"MaxDXConnections", 4, Shown::kText}, StatusElement{"ServerState", 5, Shown::kText},
};

constexpr std::array kSourceServerElements{
    StatusElement{"ConnectFailCount", 0, Shown::kText},
    StatusElement{"ConnectStatus", 1, Shown::kText},
    StatusElement{"ErrorDiagnostic", 2, Shown::kText},
    StatusElement{"ErrorID", 3, Shown::kErrorId},
    StatusElement{"LastConnectFailTimestamp", 4, Shown::kTimestamp},
    StatusElement{"LastConnectTimestamp", 5, Shown::kTimestamp},
    StatusElement{"LastDataChangeTimestamp", 6, Shown::kTimestamp},
    StatusElement{"PingTime", 7, Shown::kText},
    StatusElement{"SourceServerConnected", 8, Shown::kText},
};

CString FromUtf8(const xmlChar* text) {
  if (text == nullptr) return CString();
  const std::u16string wide = nx::text::Utf8ToUtf16(reinterpret_cast<const char*>(text));
  return CString(wide.c_str());
}

// "qname:E_FAIL" -> "E_FAIL"; a text whose only colon is its first character stays whole.
CString WithoutPrefix(const CString& id) {
  // Without a colon ReverseFind gives -1 and the text stays whole as well. With several, the last
  // one counts: "a:b:c" is cut at index 3 and leaves "c".
  const int colon = id.ReverseFind(u':');
  return colon > 0 ? id.Mid(colon + 1) : id;
}

CString ValueText(const _xmlNode* node, bool optional) {
  const CString text = GetNodeText(node);
  const CString type = GetAttributeText(node, "type");
  // Lets an absent value show as an empty text; without the optional flag the same input gives
  // both placeholders, in the form "text [type]".
  if (optional && text.IsEmpty() && type.IsEmpty()) return CString();
  CString shown;
  // The placeholder for a missing type takes the same way through GetXsdTypeName as a real type.
  const CString typeName = GetXsdTypeName(type.IsEmpty() ? ClientText(kTextNoValueType) : type);
  const CString valueText = text.IsEmpty() ? ClientText(kTextNoValue) : text;
  shown.Format(u"%s [%s]", static_cast<const WCHAR*>(valueText), static_cast<const WCHAR*>(typeName));
  return shown;
}

CString ElementText(const _xmlNode* node, Shown shown) {
  switch (shown) {
    case Shown::kText:
      return GetNodeText(node);
    case Shown::kTimestamp: {
      CString text = GetNodeText(node);
      // Rewrites the text in place.
      FormatXmlTimestamp(text);
      return text;
    }
    case Shown::kQuality:
      return GetAttributeText(node, "Quality");
    case Shown::kErrorId:
      return WithoutPrefix(GetAttributeText(node, "ID"));
    case Shown::kValue:
      return ValueText(node, false);
    case Shown::kOptionalValue:
      return ValueText(node, true);
  }
  return CString();
}

// The root element named `root` (without its prefix) of the document in `value`, or null.
const xmlNode* StatusRoot(const xmlDoc* doc, const char* root) {
  // A document that failed to parse arrives as null and ends like one with a foreign root. Only
  // the local name is compared, not the namespace.
  const xmlNode* element = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  if (element == nullptr || element->name == nullptr) return nullptr;
  return std::strcmp(reinterpret_cast<const char*>(element->name), root) == 0 ? element : nullptr;
}

void ReadStatus(const VARIANT& value, WORD quality, const char* root, std::span<const StatusElement> elements,
                std::span<CString> texts) {
  // The quality must equal kGoodStatusQuality exactly; any other value leads to the failure text
  // without a look at the document.
  if (value.vt == VT_BSTR && quality == kGoodStatusQuality && value.bstrVal != nullptr) {
    // The server writes its documents as UTF-16 text and says so in the declaration; the
    // value's own characters are handed over as such.
    const std::string_view bytes(reinterpret_cast<const char*>(value.bstrVal),
                                 static_cast<std::size_t>(SysStringLen(value.bstrVal)) * sizeof(WCHAR));
    // The length passed on is in bytes: a string of 100 characters gives a view of 200.
    nx::xml::XmlProblem problem;
    const nx::xml::DocPtr doc = nx::xml::ParseDocument(bytes, "UTF-16LE", problem);
    if (const xmlNode* status = StatusRoot(doc.get(), root)) {
      // Emptied only once the root is accepted, so that elements the document leaves out show as
      // empty and do not keep the text of an earlier document.
      for (CString& text : texts) text.Empty();
      for (const xmlNode* child = status->children; child != nullptr; child = child->next) {
        // Whitespace between elements shows up as text nodes among the children and is passed over
        // here, as are comments.
        if (child->type != XML_ELEMENT_NODE || child->name == nullptr) continue;
        for (const StatusElement& element : elements) {
          if (std::strcmp(reinterpret_cast<const char*>(child->name), element.name) == 0) {
            // If an element occurs twice, the later one overwrites the earlier; an element with no
            // table entry is ignored.
            texts[element.index] = ElementText(child, element.shown);
            break;
          }
        }
      }
      return;
    }
  }
  // Bad quality takes precedence: even a well-formed document that comes with it is reported as
  // bad quality, not as unreadable.
  const CString failure = ClientText(quality != kGoodStatusQuality ? kTextBadQuality : kTextUnreadableStatus);
  for (CString& text : texts) text = failure;
}

}  // namespace

// The highest index in the table is 15, so the array needs at least 16 slots.
void ReadConnectionStatus(const VARIANT& value, WORD quality, ConnectionStatusTexts& texts) {
  ReadStatus(value, quality, "DXConnectionStatus", kConnectionElements, texts);
}

// Indexes run from 0 to 5 here, which calls for six slots.
void ReadServerStatus(const VARIANT& value, WORD quality, ServerStatusTexts& texts) {
  ReadStatus(value, quality, "DXServerStatus", kServerElements, texts);
}

// Indexes run from 0 to 8 here, which calls for nine slots.
void ReadSourceServerStatus(const VARIANT& value, WORD quality, SourceServerStatusTexts& texts) {
  ReadStatus(value, quality, "DXSourceServerStatus", kSourceServerElements, texts);
}

// Works on a copy: "a\tb\nc" becomes "a b | c".
CString StatusTextOnOneLine(const CString& text) {
  CString line = text;
  line.Replace(u'\t', u' ');
  line.Replace(u"\n", u" | ");
  return line;
}

CString GetNodeText(const _xmlNode* node) {
  if (node == nullptr) return CString();
  // libxml2 returns a newly allocated string, which the smart pointer frees after the conversion.
  // It holds the text of nested elements too.
  nx::xml::XmlCharPtr content(xmlNodeGetContent(node));
  return FromUtf8(content.get());
}

// A missing attribute and an empty one both give an empty text. Names are compared without their
// prefix, so "type" also finds "xsi:type", and the first match wins.
CString GetAttributeText(const _xmlNode* node, const char* name) {
  if (node == nullptr) return CString();
  for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
    if (attribute->name == nullptr || std::strcmp(reinterpret_cast<const char*>(attribute->name), name) != 0) {
      continue;
    }
    // In libxml2 an attribute begins with the same fields as a node, which is what allows the
    // cast.
    nx::xml::XmlCharPtr content(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute)));
    return FromUtf8(content.get());
  }
  return CString();
}

}  // namespace nx::dxclient
