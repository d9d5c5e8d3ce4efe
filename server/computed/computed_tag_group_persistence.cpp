// The binary and XML forms of a computed tag group: its name, then its tags and sub-groups.
#include "common/xml/xml_file.h"
#include "platform/files/file.h"
#include "server/computed/computed_tag_group.h"
#include "server/model/records/record_lock.h"

namespace {

constexpr const WCHAR* kGroupListElement = u"AdvancedTagGroupList";
constexpr const WCHAR* kGroupElement = u"AdvancedTagGroup";
constexpr const WCHAR* kTagListElement = u"AdvancedTagList";
constexpr const WCHAR* kTagElement = u"AdvancedTag";

// A file on disk has a system handle; clipboard and undo data are memory files without one.
bool IsFileOnDisk(const CFile* file) { return file->m_hFile != CFile::hFileNull; }

// Counts the groups being loaded on this thread, one inside the other, so that a load
// refuses nesting deeper than groups can be (and a damaged file cannot recurse without end).
thread_local int t_loadDepth = 0;

class LoadDepth {
 public:
  LoadDepth() { ++t_loadDepth; }
  ~LoadDepth() { --t_loadDepth; }
  LoadDepth(const LoadDepth&) = delete;
  LoadDepth& operator=(const LoadDepth&) = delete;
  // The outermost group loaded is level 0.
  bool TooDeep() const { return t_loadDepth - 1 > CAdvancedTagGroup::kMaxDepth; }
};

}  // namespace

int CAdvancedTagGroup::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  LoadDepth depth;
  if (depth.TooDeep() || !CTableObj::Load(xml, element, prefix)) return 0;
  SetVersion(kRecordVersion);
  return LoadLists(xml, element, prefix);
}

int CAdvancedTagGroup::LoadLists(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!m_groups.Load(xml, element, prefix, kGroupListElement, kGroupElement)) return 0;
  if (!m_tags.Load(xml, element, prefix, kTagListElement, kTagElement)) return 0;
  SetModified(false);
  return 1;
}

int CAdvancedTagGroup::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (!CTableObj::Save(xml, element, prefix)) return 0;
  return SaveLists(xml, element, prefix);
}

int CAdvancedTagGroup::SaveLists(CXmlFile* xml, void* element, const WCHAR* prefix) {
  nx::model::RecordLock lock(*this);
  if (m_groups.GetCount() > 0 && !m_groups.Save(xml, element, prefix, kGroupListElement, kGroupElement)) return 0;
  if (m_tags.GetCount() > 0 && !m_tags.Save(xml, element, prefix, kTagListElement, kTagElement)) return 0;
  SetModified(false);
  return 1;
}

int CAdvancedTagGroup::Load(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  LoadDepth depth;
  if (depth.TooDeep()) return 0;
  if (!IsFileOnDisk(file)) {  // pasted or restored data replaces the group's contents
    m_tags.DeleteAll();
    m_groups.DeleteAll();
  }
  CTableObj::Load(file, settingsOnly);
  SetVersion(kRecordVersion);
  if (!settingsOnly && (!m_tags.Load(file) || !m_groups.Load(file))) return 0;
  SetModified(false);
  return 1;
}

int CAdvancedTagGroup::Save(CFile* file, bool settingsOnly) {
  nx::model::RecordLock lock(*this);
  CTableObj::Save(file, settingsOnly);
  if (!settingsOnly && (!m_tags.Save(file) || !m_groups.Save(file))) return 0;
  SetModified(false);
  return 1;
}
