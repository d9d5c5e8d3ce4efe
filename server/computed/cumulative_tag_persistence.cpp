// The binary and XML forms of the cumulative tag.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/cumulative_tag.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kCounterElement = u"CumulativeTag";
constexpr const WCHAR* kDataTypeElement = u"DataType";
constexpr const WCHAR* kMaximumElement = u"MaximumValue";

}  // namespace

// Reads in Save's order, shared fields first. settingsOnly matters to the base only: this tag's
// own fields are read either way.
int CAdvancedOracleCumulativeTag::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Load(file, settingsOnly);
  m_dataType = static_cast<DATATYPE>(nx::tables::records::Read<std::int32_t>(file));
  ReadArchiveString(file, m_counterItemId);
  m_maximumValue = nx::tables::records::Read<std::uint32_t>(file);
  return 1;
}

int CAdvancedOracleCumulativeTag::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Save(file, settingsOnly);
  nx::tables::records::Write<std::int32_t>(file, m_dataType);
  WriteArchiveString(file, m_counterItemId);
  nx::tables::records::Write<std::uint32_t>(file, m_maximumValue);
  return 1;
}

int CAdvancedOracleCumulativeTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Load(xml, element, prefix)) return 0;
  // Fails the load when the counter item cannot be read; the shared fields have been replaced by
  // then, so a refused load does not leave the tag as it was.
  if (!xml->ReadElement(element, prefix, kCounterElement, true, m_counterItemId)) return 0;
  CString dataType;
  // Text is turned into a type only when the element was read; otherwise Word replaces whatever
  // type the tag had.
  m_dataType =
      xml->ReadElement(element, prefix, kDataTypeElement, true, dataType) ? TextToDataType(dataType) : DATATYPE_WORD;
  // Starts at the default, and the read's result is not tested: without the element the maximum
  // becomes 65535, not the tag's former value.
  XmlSecondInt32 maximum = kDefaultMaximumValue;
  xml->ReadElement(element, prefix, kMaximumElement, true, maximum);
  m_maximumValue = maximum;
  return 1;
}

int CAdvancedOracleCumulativeTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Save(xml, element, prefix)) return 0;
  // Stops at the first element that cannot be written; those before it stay in the document.
  const bool written =
      xml->WriteElement(element, prefix, kCounterElement, true, m_counterItemId) &&
      xml->WriteElement(element, prefix, kDataTypeElement, true, DataTypeToText(m_dataType)) &&
      xml->WriteElement(element, prefix, kMaximumElement, true, static_cast<XmlFirstInt32>(m_maximumValue));
  return written ? 1 : 0;
}
