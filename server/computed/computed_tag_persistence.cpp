// The binary and XML forms of the fields every computed tag shares.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/computed_tag.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kDescriptionElement = u"Description";

}  // namespace

// The binary form has no field names, so the reads must follow the order and widths that Save
// writes: base fields, description, reserved byte, option byte.
int CAdvancedTag::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CTableObj::Load(file, settingsOnly);
  ReadArchiveString(file, m_description);
  // Read and dropped; without this the option flag would take the reserved byte, which Save writes
  // as 0, and would load as false.
  nx::tables::records::Read<std::uint8_t>(file);  // reserved
  m_optionFlag = nx::tables::records::Read<std::uint8_t>(file) != 0;
  SetVersion(kRecordVersion);
  return 1;
}

int CAdvancedTag::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CTableObj::Save(file, settingsOnly);
  WriteArchiveString(file, m_description);
  nx::tables::records::Write<std::uint8_t>(file, 0);
  nx::tables::records::Write<std::uint8_t>(file, m_optionFlag ? 1 : 0);
  return 1;
}

int CAdvancedTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CTableObj::Load(xml, element, prefix)) return 0;
  // Emptied first because the result of the read is not tested: a read that stores nothing then
  // leaves an empty description, not the former one.
  m_description.Empty();
  xml->ReadElement(element, prefix, kDescriptionElement, true, m_description);
  m_optionFlag = false;  // the option flag has no XML form
  SetVersion(kRecordVersion);
  return 1;
}

int CAdvancedTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CTableObj::Save(xml, element, prefix)) return 0;
  return xml->WriteElement(element, prefix, kDescriptionElement, true, m_description) != nullptr ? 1 : 0;
}
