// The binary and XML forms of the complex tag and its elements.
#include <cstdint>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/complex_tag.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kElementListElement = u"ElementList";
constexpr const WCHAR* kElementElement = u"Element";

}  // namespace

// Reads in exactly the order the binary Save writes, as the data carries no field names to
// resynchronise on. Errors found here and in the trigger are thrown, so a return means 1.
int CAdvancedComplexTag::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Load(file, settingsOnly);
  m_elements.clear();
  const auto count = nx::tables::records::Read<std::int32_t>(file);
  // A negative count can't come from a real list and ends the load before any element is read.
  if (count < 0) throw -1;
  for (std::int32_t i = 0; i < count; ++i) {
    auto element = std::make_unique<CComplexTagElement>();
    element->Load(file);
    const CString itemId = element->GetItemId();
    // An item ID that occurs twice keeps its last element, so the map can end up smaller than the
    // count.
    m_elements[itemId] = std::move(element);
  }
  nx::tables::records::Read<std::uint16_t>(file);
  m_trigger.Load(file);
  return 1;
}

int CAdvancedComplexTag::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CAdvancedTag::Save(file, settingsOnly);
  // The count is taken under the same lock as the loop below, so it matches the number of elements
  // written.
  nx::tables::records::Write<std::int32_t>(file, static_cast<std::int32_t>(m_elements.size()));
  for (const auto& [itemId, element] : m_elements) element->Save(file);
  nx::tables::records::Write<std::uint16_t>(file, 0);
  m_trigger.Save(file);
  return 1;
}

// Reports failure as 0 instead of throwing. Elements read before a failure stay in the map, since
// nothing is rolled back.
int CAdvancedComplexTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Load(xml, element, prefix)) return 0;
  // Clearing comes before the list is looked for, so a missing list leaves the tag without
  // elements instead of with its former ones.
  m_elements.clear();
  // The writer leaves the list out when there are no elements.
  if (void* list = xml->GetElement(element, prefix, kElementListElement, false)) {
    for (void* item = xml->GetElement(list, prefix, kElementElement, false); item != nullptr;
         item = xml->GetNextElement(item, false)) {
      auto loaded = std::make_unique<CComplexTagElement>();
      if (!loaded->Load(xml, item, prefix)) return 0;
      const CString itemId = loaded->GetItemId();
      m_elements[itemId] = std::move(loaded);
    }
  }
  // Unlike the list, the trigger is required: without its element the load fails.
  return m_trigger.Load(xml, element, prefix) ? 1 : 0;
}

int CAdvancedComplexTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CAdvancedTag::Save(xml, element, prefix)) return 0;
  if (!m_elements.empty()) {
    void* list = xml->WriteElement(element, prefix, kElementListElement, false, CString());
    if (list == nullptr) return 0;
    // Each element gets its own node under the list, in the map's item ID order; the first failed
    // write ends the save with 0.
    for (const auto& [itemId, item] : m_elements) {
      void* written = xml->WriteElement(list, prefix, kElementElement, false, CString());
      if (written == nullptr || !item->Save(xml, written, prefix)) return 0;
    }
  }
  return m_trigger.Save(xml, element, prefix) ? 1 : 0;
}
