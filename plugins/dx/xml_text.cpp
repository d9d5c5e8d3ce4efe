#include "plugins/dx/xml_text.h"

#include <array>

#include "common/values/value_text.h"
#include "plugins/dx/result_names.h"

namespace nx::dx {
namespace {

constexpr const WCHAR* kInstanceNamespace = u"http://www.w3.org/2001/XMLSchema-instance";
constexpr const WCHAR* kSchemaNamespace = u"http://www.w3.org/2001/XMLSchema";

struct NamedQuality {
  WORD quality;
  const WCHAR* name;
};

constexpr std::array kQualities{
    NamedQuality{0, u"bad"},
    NamedQuality{4, u"badConfigurationError"},
    NamedQuality{8, u"badNotConnected"},
    NamedQuality{12, u"badDeviceFailure"},
    NamedQuality{16, u"badSensorFailure"},
    NamedQuality{20, u"badLastKnownValue"},
    NamedQuality{24, u"badCommFailure"},
    NamedQuality{28, u"badOutOfService"},
    NamedQuality{64, u"uncertain"},
    NamedQuality{68, u"uncertainLastUsableValue"},
    NamedQuality{80, u"uncertainSensorNotAccurate"},
    NamedQuality{84, u"uncertainEUExceeded"},
    NamedQuality{88, u"uncertainSubNormal"},
    NamedQuality{192, u"good"},
    NamedQuality{216, u"goodLocalOverride"},
};

struct SchemaType {
  VARTYPE type;
  const WCHAR* scalar;
  const WCHAR* array;
};

constexpr std::array kSchemaTypes{
    SchemaType{VT_I2, u"xsd:short", u"xsd:ArrayOfShort"},
    SchemaType{VT_I4, u"xsd:long", u"xsd:ArrayOfLong"},
    SchemaType{VT_R4, u"xsd:float", u"xsd:ArrayOfFloat"},
    SchemaType{VT_R8, u"xsd:double", u"xsd:ArrayOfDouble"},
    SchemaType{VT_BSTR, u"xsd:string", u"xsd:ArrayOfString"},
    SchemaType{VT_BOOL, u"xsd:boolean", u"xsd:ArrayOfBoolean"},
    SchemaType{VT_I1, u"xsd:byte", u"xsd:ArrayOfByte"},
    SchemaType{VT_UI1, u"xsd:unsignedByte", u"xsd:ArrayOfUnsignedByte"},
    SchemaType{VT_UI2, u"xsd:unsignedShort", u"xsd:ArrayOfUnsignedShort"},
    SchemaType{VT_UI4, u"xsd:unsignedLong", u"xsd:ArrayOfUnsignedLong"},
};

}  // namespace

const WCHAR* BoolText(bool value) { return value ? u"True" : u"False"; }

CString NumberText(DWORD value) {
  CString text;
  text.Format(u"%d", static_cast<int>(value));
  return text;
}

CString DeadbandText(float value) {
  CString text;
  text.Format(u"%f", static_cast<double>(value));
  return text;
}

CString TimeText(const std::optional<FILETIME>& time) {
  CString text;
  SYSTEMTIME fields{};
  if (!time.has_value() || (time->dwLowDateTime == 0 && time->dwHighDateTime == 0) ||
      FileTimeToSystemTime(&*time, &fields) == FALSE) {
    return text;
  }
  text.Format(u"%04d-%02d-%02dT%02d:%02d:%02d.%03d", fields.wYear, fields.wMonth, fields.wDay, fields.wHour,
              fields.wMinute, fields.wSecond, fields.wMilliseconds);
  return text;
}

CString QualityText(WORD quality) {
  for (const NamedQuality& named : kQualities) {
    if (named.quality == quality) return CString(named.name);
  }
  CString number;
  number.Format(u"%u", static_cast<unsigned>(quality));
  return number;
}

const WCHAR* SchemaTypeName(VARTYPE type) {
  const bool array = (type & VT_ARRAY) != 0;
  const VARTYPE element = static_cast<VARTYPE>(type & ~VT_ARRAY);
  for (const SchemaType& known : kSchemaTypes) {
    if (known.type == element) return array ? known.array : known.scalar;
  }
  return u"";
}

CString ValueText(const VARIANT& value) {
  CString text;
  if (value.vt != VT_EMPTY) nx::values::ValueToText(value, text);
  return text;
}

XmlText::XmlText(const WCHAR* root, std::initializer_list<XmlAttribute> attributes) : m_root(root) {
  m_text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><";
  m_text += root;
  Attributes({
      {u"xmlns", CString(kDxNamespace)},
      {u"xmlns:xsi", CString(kInstanceNamespace)},
      {u"xmlns:xsd", CString(kSchemaNamespace)},
  });
  Attributes(attributes);
  m_text += u">";
}

void XmlText::Attributes(std::initializer_list<XmlAttribute> attributes) {
  for (const XmlAttribute& attribute : attributes) {
    m_text += u" ";
    m_text += attribute.name;
    m_text += u"=\"";
    Escaped(attribute.value);
    m_text += u"\"";
  }
}

void XmlText::Open(const WCHAR* name, std::initializer_list<XmlAttribute> attributes) {
  m_text += u"<";
  m_text += name;
  Attributes(attributes);
  m_text += u">";
}

void XmlText::Close(const WCHAR* name) {
  m_text += u"</";
  m_text += name;
  m_text += u">";
}

void XmlText::Escaped(const CString& text) {
  for (int index = 0; index < text.GetLength(); ++index) {
    const WCHAR character = text[index];
    switch (character) {
      case u'<':
        m_text += u"&lt;";
        break;
      case u'>':
        m_text += u"&gt;";
        break;
      case u'&':
        m_text += u"&amp;";
        break;
      case u'"':
        m_text += u"&quot;";
        break;
      default:
        m_text += character;
    }
  }
}

void XmlText::Element(const WCHAR* name, const CString& text, std::initializer_list<XmlAttribute> attributes) {
  Open(name, attributes);
  Escaped(text);
  Close(name);
}

void XmlText::ErrorElement(const WCHAR* name, HRESULT code) {
  CString id(u"qname:");
  id += ResultName(code);
  Open(name, {{u"xmlns:qname", CString(kDxNamespace)}, {u"ID", id}});
  Element(u"Text", CString());
  Close(name);
}

void XmlText::StringListElement(const WCHAR* name, const std::vector<CString>& texts) {
  Open(name, {{u"xsi:type", CString(u"ArrayOfString")}});
  for (const CString& text : texts) Element(u"string", text);
  Close(name);
}

void XmlText::ValueElement(const WCHAR* name, const VARIANT& value) {
  Element(name, ValueText(value), {{u"xsi:type", CString(SchemaTypeName(value.vt))}});
}

void XmlText::QualityElement(const WCHAR* name, WORD quality) {
  Element(name, CString(),
          {{u"Quality", QualityText(quality)}, {u"LimitBits", CString(u"none")}, {u"VendorBits", CString(u"0")}});
}

CString XmlText::Finish() {
  Close(m_root);
  return m_text;
}

}  // namespace nx::dx
