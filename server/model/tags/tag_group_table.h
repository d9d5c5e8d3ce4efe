// The table of tag groups: a device's groups, every group's sub-groups and a channel's
// internal groups. An internal group table never becomes modified.
#pragma once

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"

class CTagGroup;
class CWnd;

class CTagGroupTable : public CTable {
 public:
  explicit CTagGroupTable(bool internal = false);
  ~CTagGroupTable() override;

  // A new group: not internal, included in qualified paths.
  CTableObj* CreateRecord() override;
  // A copy of the group at the index; null outside the table.
  CTableObj* CopyRecord(int index) const override;

  // The records (copied) and the internal flag.
  CTagGroupTable& operator=(const CTagGroupTable& source);

  // Adds a group under a name unique in the table (without a group, the tag group name
  // dialog makes one), makes its internal alias and tells the main window; `name` receives
  // its name. 1 added, 0 not (a given group then stays the caller's).
  int AddTagGroup(CTagGroup* group, CWnd* parent, CString* name);
  // Runs the tag group name dialog on a group of the table; 1 when it ended with OK.
  int EditTagGroup(CTagGroup* group, CWnd* parent);
  // The tags of all groups, sub-groups included.
  int GetTagCount();
  // For each group: its tags, then its sub-groups.
  void ValidateTags();
  bool IsInternal() const { return m_internal; }

 private:
  bool m_internal;
};
