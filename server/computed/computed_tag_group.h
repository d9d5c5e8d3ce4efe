// A computed tag group: a record holding a table of computed tags and a table of sub-groups.
// The project owns the root group, "_AdvancedTags"; groups nest at most nine levels below it.
//
// Lock order of the computed tags, outermost first:
//   1. group record locks, parent before child: the pass of the computed tag thread, and
//      every change that takes records out of a group's tables (CopyFrom, the loads, and
//      the project when it deletes a tag or sub-group: it takes the group's lock before its
//      own project lock);
//   2. a computed tag's record lock;
//   3. whatever a client item takes when a tag hands it a result (a value holder's lock, an
//      OPC group's lock, a plug-in's lock), and the locks those threads go on to take, the
//      project lock among them;
//   4. the tag and sub-group tables' locks, each held for one read or one change.
// The pass holds 1 and 2 while it delivers to the client items; the writes it makes through
// the project (to a complete item) wait until it has released them (DeferredWriteScope). So no thread that holds a
// lock of level 3 takes a group record lock: the path walks (GetBranches, FindTagTable)
// and the project's lookups, which run under the project lock, go through the tables'
// locks only, and adding a tag or sub-group takes only its table's lock (the pass reads
// each record under that lock and sees an added one on its next pass at the latest).
// Client threads take a tag's record lock (AddClientItem, RemoveClientItem,
// UpdateActiveRefCount) only while holding no lock that the tag's client items wait on in
// their notifications, as for device tags (see CItem).
#pragma once

#include "common/tables/table_obj.h"
#include "platform/mfc/cstring_array.h"
#include "server/computed/computed_tag_group_table.h"
#include "server/computed/computed_tag_table.h"

class CAdvancedTag;

class CAdvancedTagGroup final : public CTableObj {
 public:
  // Groups below the root, at most.
  static constexpr int kMaxDepth = 9;
  static constexpr unsigned short kRecordVersion = 0;

  CAdvancedTagGroup();
  // The same name, with deep copies of the tags and sub-groups.
  CAdvancedTagGroup(const CAdvancedTagGroup& other);
  ~CAdvancedTagGroup() override;

  // XML: "Name", then "AdvancedTagGroupList" (only with sub-groups) and "AdvancedTagList"
  // (only with tags). Binary: the record head and, unless `settingsOnly`, the tag table
  // and then the sub-group table. Loading binary data held in memory (clipboard, undo)
  // first empties the group. Loads refuse groups nested deeper than kMaxDepth.
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  // The two lists without the name: what the project file holds for the root group.
  int LoadLists(CXmlFile* xml, void* element, const WCHAR* prefix);
  int SaveLists(CXmlFile* xml, void* element, const WCHAR* prefix);

  // Adds a prepared sub-group unless it would lie more than kMaxDepth levels below the
  // root (a message says so). Ownership passes as for CAdvancedTagGroupTable::AddGroup.
  bool AddTagGroup(CAdvancedTagGroup* group);
  // CAdvancedTagTable::AddTag on this group's tags.
  bool AddTag(CAdvancedTag* tag, bool notify);
  // Appends the names of the sub-groups of the group at the dotted path (relative to this
  // group; empty: this group). Nothing when the path names no group.
  void GetBranches(const WCHAR* path, CStringArray& names);
  // The tag table of the group at the dotted path, or null.
  CAdvancedTagTable* FindTagTable(const WCHAR* path);
  // One pass over this group: its sub-groups first, then its tags.
  void Process(DWORD milliseconds);
  // Replaces the tags and sub-groups by copies of the other group's.
  void CopyFrom(CAdvancedTagGroup& other);

  CAdvancedTagTable& GetTags() { return m_tags; }
  CAdvancedTagGroupTable& GetGroups() { return m_groups; }

 private:
  // The group at the dotted path, or null.
  CAdvancedTagGroup* FindGroup(const WCHAR* path);
  // The largest number of periods among the qualified names of this group and all below.
  int DeepestLevel();

  CAdvancedTagTable m_tags;
  CAdvancedTagGroupTable m_groups;
};
