/*
 * Stores tags of several classes in one table by keeping each record's kind beside its data.
 * Loading finds the kind first, from the leading number or the XML element present, and puts it in
 * m_loadingKind; the base class's load then gets a tag of the right class through CreateRecord.
 * Saving writes the kind before the tag's own form.
 */
#include "server/computed/computed_tag_table.h"

#include <cstdint>

#include "common/tables/record_fields.h"
#include "common/tables/table_lock.h"
#include "common/xml/xml_file.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/model/records/object_messages.h"

namespace {

constexpr int kTagTableGrowStep = 64;

// Sets the kind that CreateRecord makes for the duration of one record's load.
class LoadingKind {
 public:
  LoadingKind(int& slot, int kind) : m_slot(slot) { m_slot = kind; }
  // Goes back to -1 rather than to the earlier kind, whichever way the load ends, so a slot serves
  // one load at a time.
  ~LoadingKind() { m_slot = -1; }
  LoadingKind(const LoadingKind&) = delete;
  LoadingKind& operator=(const LoadingKind&) = delete;

 private:
  int& m_slot;
};

}  // namespace

CAdvancedTagTable::CAdvancedTagTable() : CTable(kRecordComputedTag, true, kTagTableGrowStep) {}

CTableObj* CAdvancedTagTable::CreateRecord() { return CreateAdvancedTag(m_loadingKind); }

int CAdvancedTagTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  for (const int kind : nx::computed::kKindProbeOrder) {
    // The probe order decides, not the order in the document. Only the element found is released,
    // after the load has finished with it.
    void* kindElement = xml->GetElement(element, prefix, nx::computed::KindElementName(kind), false);
    if (kindElement == nullptr) continue;
    LoadingKind loading(m_loadingKind, kind);
    const int loaded = CTable::LoadRecord(xml, kindElement, prefix, index);
    xml->ReleaseElement(kindElement);
    return loaded;
  }
  return 0;
}

int CAdvancedTagTable::LoadRecord(CFile* file, int index) {
  const auto kind = nx::tables::records::Read<std::int32_t>(file);
  LoadingKind loading(m_loadingKind, kind);
  return CTable::LoadRecord(file, index);
}

int CAdvancedTagTable::SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) {
  auto* tag = static_cast<CAdvancedTag*>(GetAt(index));
  if (tag == nullptr) return 0;
  const WCHAR* kindName = nx::computed::KindElementName(tag->GetKind());
  if (kindName == nullptr) return 0;
  void* kindElement = xml->WriteElement(element, prefix, kindName, false, CString());
  if (kindElement == nullptr) return 0;
  const int saved = tag->Save(xml, kindElement, prefix);
  xml->ReleaseElement(kindElement);
  return saved;
}

int CAdvancedTagTable::SaveRecord(CFile* file, int index) {
  auto* tag = static_cast<CAdvancedTag*>(GetAt(index));
  // Tested before the kind is written, so a refused tag leaves no stray number in the file.
  if (tag == nullptr || nx::computed::KindElementName(tag->GetKind()) == nullptr) return 0;
  nx::tables::records::Write<std::int32_t>(file, tag->GetKind());
  return tag->Save(file, false);
}

CTableObj* CAdvancedTagTable::CopyRecord(int index) const {
  auto* tag = static_cast<CAdvancedTag*>(GetAt(index));
  return tag != nullptr ? CopyAdvancedTag(*tag) : nullptr;
}

bool CAdvancedTagTable::AddTag(CAdvancedTag* tag, bool notify) {
  if (tag == nullptr) return false;
  int index = -1;
  {
    // Held from choosing the name to adding the tag, so that no other holder of this lock can take
    // the name in between.
    nx::tables::TableLock lock(*this);
    CString name(tag->GetName());
    if (MakeUniqueName(name)) {
      tag->SetName(name);
      index = Add(tag);
    }
    // Covers both failures: the index is still -1 when no unique name was found.
    if (index < 0) {
      delete tag;
      return false;
    }
    SetSelectedRecord(index);
    SetModified(true);
  }
  if (notify) nx::model::NotifyObjectAdded(static_cast<WPARAM>(index), tag);
  return true;
}
