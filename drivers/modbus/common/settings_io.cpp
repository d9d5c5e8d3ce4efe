/*
 * Moves single settings between a driver's settings object and its binary record or XML file.
 * Reads start from the caller's current value, which serves as the fallback, while writes collect
 * their failures in XmlWriter for one check at the end.
 */
#include "drivers/modbus/common/settings_io.h"

#include "common/tables/record_fields.h"

namespace nx::modbus_settings {

bool ReadFlag(CFile* file) { return tables::records::Read<BYTE>(file) != 0; }

void WriteFlag(CFile* file, bool value) { tables::records::Write<BYTE>(file, value ? 1 : 0); }

void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, bool& value) {
  if (group != nullptr) xml->ReadElement(group, prefix, name, true, value);
}

void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, DWORD& value) {
  // Preloaded with the current value, so that the copy back below changes nothing when the group
  // is null.
  XmlSecondInt32 number = value;
  if (group != nullptr) xml->ReadElement(group, prefix, name, true, number);
  value = number;
}

void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, CString& value) {
  if (group != nullptr) xml->ReadElement(group, prefix, name, true, value);
}

void ReadXmlBoolFlag(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, DWORD& flag) {
  bool set = flag != 0;
  ReadXml(xml, group, prefix, name, set);
  // This also normalizes: a flag of 5 whose group is null comes back as 1.
  flag = set ? 1 : 0;
}

void* XmlWriter::Group(void* parent, const WCHAR* name) {
  void* group = m_xml->WriteElement(parent, m_prefix, name, false, u"");
  // A failure sticks, and the null group returned here is accepted by Value, which then skips its
  // write. Callers can therefore write everything and ask Ok() once.
  m_ok = m_ok && group != nullptr;
  return group;
}

void XmlWriter::Value(void* group, const WCHAR* name, bool value) {
  m_ok = m_ok && group != nullptr && m_xml->WriteElement(group, m_prefix, name, true, value) != nullptr;
}

void XmlWriter::Value(void* group, const WCHAR* name, DWORD value) {
  m_ok = m_ok && group != nullptr &&
         m_xml->WriteElement(group, m_prefix, name, true, static_cast<XmlFirstInt32>(value)) != nullptr;
}

void XmlWriter::Value(void* group, const WCHAR* name, const WCHAR* value) {
  m_ok = m_ok && group != nullptr && m_xml->WriteElement(group, m_prefix, name, true, value) != nullptr;
}

}  // namespace nx::modbus_settings
