// Tag groups: tags, tag blocks and sub-groups, nested at most three levels below the device.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txn {

class CTxnTagGroup;

class CTxnTagGroupTable : public CTable {
 public:
  CTxnTagGroupTable();
  CTableObj* CreateRecord() override;
  CTxnTagGroup* GetAt(int index) const;
};

class CTxnTagGroup : public CTxnRecord {
 public:
  CTxnTagGroup();
  CTxnTagGroup(const CTxnTagGroup&) = delete;
  CTxnTagGroup& operator=(const CTxnTagGroup&) = delete;

  bool AddTag(CTxnTag* tag) { return AddWithUniqueName(m_tags, tag); }
  bool AddTagBlock(CTxnTagBlock* block) { return AddWithUniqueName(m_blocks, block); }
  bool AddSubGroup(CTxnTagGroup* group) { return AddWithUniqueName(m_groups, group); }
  CTxnTagTable& GetTags() { return m_tags; }
  CTxnTagBlockTable& GetTagBlocks() { return m_blocks; }
  CTxnTagGroupTable& GetSubGroups() { return m_groups; }

  // The number of periods in the qualified name after its first character: a group of the
  // device is at level 1.
  int GetLevel();
  // True while the group's level is below 3.
  bool CanAddSubGroup() { return GetLevel() < kMaxGroupLevel; }
  // The largest of the group's level and its sub-groups' depths; a group without sub-groups
  // that holds a tag block counts one more.
  int GetNestingDepth();
  // True while this group's level plus the tree's nesting depth stays below 3.
  bool CanAddGroupTree(CTxnTagGroup* tree) { return GetLevel() + tree->GetNestingDepth() < kMaxGroupLevel; }

 private:
  // u16 version 0, the sub-groups', tag blocks' and tags' table blocks. A stored tree nested
  // deeper than groups may nest is damage.
  void TransferRecord(CFile* file, bool reading) override;

  CTxnTagTable m_tags;
  CTxnTagBlockTable m_blocks;
  CTxnTagGroupTable m_groups;
};

}  // namespace nx::txn
