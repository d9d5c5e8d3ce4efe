// The binary and XML forms of the derived tag.
#include <cstdint>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/derived_tag.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kDataTypeElement = u"DataType";

}  // namespace

// Nothing in the file marks where a field begins, so the reads must follow the order and widths
// that the binary Save writes: shared fields, 32-bit data type, expression, 16-bit zero, trigger.
// One changed width shifts everything after it.
int CAdvancedDerivedTag::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Load(file, settingsOnly);
  m_dataType = static_cast<DATATYPE>(nx::tables::records::Read<std::int32_t>(file));
  m_expression->Load(file);
  // Read only to move the file position on to the trigger; the value is dropped.
  nx::tables::records::Read<std::uint16_t>(file);
  m_trigger.Load(file);
  return 1;
}

int CAdvancedDerivedTag::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Save(file, settingsOnly);
  nx::tables::records::Write<std::int32_t>(file, m_dataType);
  m_expression->Save(file);
  nx::tables::records::Write<std::uint16_t>(file, 0);
  m_trigger.Save(file);
  return 1;
}

int CAdvancedDerivedTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  // The first part that fails ends the load with 0, and what was read before it stays in the tag.
  if (!CAdvancedTag::Load(xml, element, prefix)) return 0;
  if (!m_expression->Load(xml, element, prefix) || !m_trigger.Load(xml, element, prefix)) return 0;
  CString dataType;
  // A null return means the element is absent, which is accepted here, unlike a missing expression
  // or trigger.
  m_dataType = xml->ReadElement(element, prefix, kDataTypeElement, true, dataType) != nullptr ? TextToDataType(dataType)
                                                                                              : DATATYPE_DOUBLE;
  return 1;
}

int CAdvancedDerivedTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Save(xml, element, prefix)) return 0;
  const bool written = m_expression->Save(xml, element, prefix) && m_trigger.Save(xml, element, prefix) &&
                       xml->WriteElement(element, prefix, kDataTypeElement, true, DataTypeToText(m_dataType));
  return written ? 1 : 0;
}
