/*
 * Creates tag groups under the kGroup default name, measures how deep they sit and nest, and
 * transfers their records. GetLevel reads the level from the qualified name, GetNestingDepth
 * recurses through the sub-groups from there, and TransferRecord recurses through the sub-group
 * table while a per-thread counter tracks the depth.
 */
#include "tools/txnedit/model/tag_group.h"

#include <algorithm>
#include <limits>

#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

constexpr unsigned kGroupVersion = 0;

thread_local int t_groupNesting = 0;

}  // namespace

CTxnTagGroupTable::CTxnTagGroupTable() : CTable(kTypeTagGroup, true, 64) {}

CTableObj* CTxnTagGroupTable::CreateRecord() { return new CTxnTagGroup; }

CTxnTagGroup* CTxnTagGroupTable::GetAt(int index) const { return static_cast<CTxnTagGroup*>(CTable::GetAt(index)); }

CTxnTagGroup::CTxnTagGroup() : CTxnRecord(kTypeTagGroup) {
  m_tags.SetOwner(this);
  m_blocks.SetOwner(this);
  m_groups.SetOwner(this);
  SetName(GetDefaultName(DefaultName::kGroup));
  SetModified(false);
}

int CTxnTagGroup::GetLevel() {
  CString qualified;
  GetQualifiedName(qualified);
  int level = 0;
  for (int i = 1; i < qualified.GetLength(); ++i)
    if (qualified[i] == u'.') ++level;
  return level;
}

int CTxnTagGroup::GetNestingDepth() {
  int depth = GetLevel();
  for (CTableObj* group : m_groups.GetRecords())
    depth = std::max(depth, static_cast<CTxnTagGroup*>(group)->GetNestingDepth());
  if (m_groups.GetCount() == 0 && m_blocks.GetCount() != 0) ++depth;
  return depth;
}

void CTxnTagGroup::TransferRecord(CFile* file, bool reading) {
  // Only reading is held to kMaxGroupLevel; writing gets the largest int, so saving is not limited
  // by depth.
  NestingGuard nesting(t_groupNesting, reading ? kMaxGroupLevel : std::numeric_limits<int>::max());
  OpenRecord(file, reading, kGroupVersion, kGroupVersion);
  // Both directions share this order, so changing it changes the stored format.
  TransferTable(m_groups, file, reading);
  TransferTable(m_blocks, file, reading);
  TransferTable(m_tags, file, reading);
}

}  // namespace nx::txn
