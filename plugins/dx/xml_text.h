// The pieces the status and configuration documents are made of: how each kind of value
// prints, and a writer of one-line documents in the OPC DX namespace.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"

namespace nx::dx {

inline constexpr const WCHAR* kDxNamespace = u"http://opcfoundation.org/webservices/OPCDX/10";

// "True" or "False".
const WCHAR* BoolText(bool value);
// "%d" of the 32 bits, so that an unlimited 0xFFFFFFFF prints as -1.
CString NumberText(DWORD value);
// "%f": six decimals.
CString DeadbandText(float value);
// "YYYY-MM-DDThh:mm:ss.mmm" of a UTC file time; empty for none or a time without a date.
CString TimeText(const std::optional<FILETIME>& time);
// The OPC quality's name ("good"); a quality the table does not name prints its number.
CString QualityText(WORD quality);
// The XML Schema type of a value's type ("xsd:long", "xsd:ArrayOfLong"); empty for others.
const WCHAR* SchemaTypeName(VARTYPE type);
// The value's text as the documents hold it; empty for VT_EMPTY.
CString ValueText(const VARIANT& value);

struct XmlAttribute {
  const WCHAR* name;
  CString value;
};

// Writes one document: the declaration and the root element with the three namespaces, then
// whatever is added, without whitespace between elements. Texts are escaped, so that a "<" or
// "&" in a description keeps the document well-formed.
class XmlText {
 public:
  XmlText(const WCHAR* root, std::initializer_list<XmlAttribute> attributes = {});

  // <name attributes...>text</name>
  void Element(const WCHAR* name, const CString& text, std::initializer_list<XmlAttribute> attributes = {});
  // <name xmlns:qname=".." ID="qname:NAME"><Text></Text></name>
  void ErrorElement(const WCHAR* name, HRESULT code);
  // <name xsi:type="ArrayOfString"><string>..</string>...</name>
  void StringListElement(const WCHAR* name, const std::vector<CString>& texts);
  // <name xsi:type="xsd:..">value</name>
  void ValueElement(const WCHAR* name, const VARIANT& value);
  // <name Quality=".." LimitBits="none" VendorBits="0"></name>
  void QualityElement(const WCHAR* name, WORD quality);

  // Closes the root element and hands the document over.
  CString Finish();

 private:
  void Attributes(std::initializer_list<XmlAttribute> attributes);
  void Open(const WCHAR* name, std::initializer_list<XmlAttribute> attributes);
  void Close(const WCHAR* name);
  void Escaped(const CString& text);

  CString m_root;
  CString m_text;
};

}  // namespace nx::dx
