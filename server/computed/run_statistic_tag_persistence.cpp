// The binary and XML forms of the average, maximum and minimum tags.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/run_statistic_tag.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kRunElement = u"RunTag";
constexpr const WCHAR* kDataTypeElement = u"DataType";

}  // namespace

// The average kind takes the default branch. Load and Save both ask here, so the element names of
// the two directions cannot drift apart.
const WCHAR* CAdvancedRunStatisticTag::ValueElementName() const {
  switch (GetKind()) {
    case kMaximum:
      return u"MaximumTag";
    case kMinimum:
      return u"MinimumTag";
    default:
      return u"AverageTag";
  }
}

// The fields carry no names in the file, so their order and widths must match the binary Save
// exactly; a change in one alone would misread everything after it.
int CAdvancedRunStatisticTag::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Load(file, settingsOnly);
  // The type is stored as 32 bits whatever the size of the enumeration.
  m_dataType = static_cast<DATATYPE>(nx::tables::records::Read<std::int32_t>(file));
  ReadArchiveString(file, m_valueItemId);
  ReadArchiveString(file, m_runItemId);
  return 1;
}

int CAdvancedRunStatisticTag::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Save(file, settingsOnly);
  nx::tables::records::Write<std::int32_t>(file, m_dataType);
  WriteArchiveString(file, m_valueItemId);
  WriteArchiveString(file, m_runItemId);
  return 1;
}

// A missing required element ends the load with 0, but fields read before it keep their new
// values: without the run element, the value item ID has already been replaced.
int CAdvancedRunStatisticTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Load(xml, element, prefix)) return 0;
  if (!xml->ReadElement(element, prefix, ValueElementName(), true, m_valueItemId)) return 0;
  if (!xml->ReadElement(element, prefix, kRunElement, true, m_runItemId)) return 0;
  CString dataType;
  // A missing data type is no failure; it resets the field to double, even if another type was set
  // before.
  m_dataType =
      xml->ReadElement(element, prefix, kDataTypeElement, true, dataType) ? TextToDataType(dataType) : DATATYPE_DOUBLE;
  return 1;
}

int CAdvancedRunStatisticTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Save(xml, element, prefix)) return 0;
  // The && chain stops at the first failed write, so later elements are not attempted.
  const bool written = xml->WriteElement(element, prefix, ValueElementName(), true, m_valueItemId) &&
                       xml->WriteElement(element, prefix, kRunElement, true, m_runItemId) &&
                       xml->WriteElement(element, prefix, kDataTypeElement, true, DataTypeToText(m_dataType));
  return written ? 1 : 0;
}
