// The XML form of a record's base part: one `Name` child element holding the name.
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"

namespace {

constexpr const WCHAR* kNameElement = u"Name";

// Records of these names are internal (their names begin with "_") or would break the
// dotted paths by which clients address them.
bool RejectName(CXmlFile* xml, const CString& name) {
  CString message;
  if (name[0] == u'_') {
    message.Format(
        u"An element with the 'Name' attribute '%s' starts with an underscore character which is not "
        u"allowed.",
        name);
  } else if (name.FindOneOf(u".\"") >= 0) {
    message.Format(
        u"An element with the 'Name' attribute '%s' contains one or more invalid characters (period "
        u"and/or double-quote characters) which is not allowed.",
        name);
  } else {
    return false;
  }
  xml->SetErrorText(message);
  return true;
}

}  // namespace

int CTableObj::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CString name;
  if (xml->ReadElement(element, prefix, kNameElement, true, name) == nullptr) return 0;
  if (name.IsEmpty()) name = u" ";
  if (RejectName(xml, name)) return 0;
  m_name = name;
  SetModified(false);
  return 1;
}

int CTableObj::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (xml->WriteElement(element, prefix, kNameElement, true, m_name) == nullptr) return 0;
  SetModified(false);
  return 1;
}
