// The table of the sub-groups of a computed tag group.
#pragma once

#include "common/tables/table.h"

class CAdvancedTagGroup;

class CAdvancedTagGroupTable final : public CTable {
 public:
  CAdvancedTagGroupTable();

  // A new, empty group.
  CTableObj* CreateRecord() override;
  // A deep copy of the group at the index.
  CTableObj* CopyRecord(int index) const override;

  // Adds a prepared group under a name made unique in the table and tells the main window.
  // The table owns the group in every case: one that cannot be added is deleted (false).
  // Without a group nothing is added (false): creating one by dialog is the user
  // interface's.
  bool AddGroup(CAdvancedTagGroup* group);
};
