// The tree of tag groups in which a plug-in publishes tags of its own (status and control
// values) that clients browse, read and write like any other tag. Paths are group names
// joined with periods, compared without regard to case.
//
// Tags the plug-in replaces or deletes while clients still hold them leave the tree but stay
// alive with the tree, so that neither the plug-in nor a client is left with a freed tag.
// The tables' own locks guard the tree; the plug-in's threads and the clients' use it at
// once.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "common/values/datatype.h"
#include "platform/mfc/cstring_array.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"
#include "server/model/tags/tag_group_table.h"

class CTag;
class CTagGroup;
class CTagTable;
class IPlugInTagWriteHandler;

namespace nx::plugins {

class PlugInTagTree {
 public:
  PlugInTagTree();
  ~PlugInTagTree();
  PlugInTagTree(const PlugInTagTree&) = delete;
  PlugInTagTree& operator=(const PlugInTagTree&) = delete;

  CTagGroup* FindGroup(const WCHAR* path);
  // Makes every missing group of the path; those above the last one are marked
  // auto-generated. Null when a table refuses a group.
  CTagGroup* CreateGroupPath(const WCHAR* path);
  // A new internal tag in the group (made when missing, its last group then marked
  // auto-generated too), replacing a tag of the same name. Null when the group cannot be
  // made or the tag not added.
  CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, bool writable,
                  IPlugInTagWriteHandler* writeHandler);
  // Takes the group out with its sub-groups and tags; tags that clients still hold are
  // invalidated and kept alive with the tree.
  bool DeleteGroup(const WCHAR* path);
  // Invalidates the tag and takes it out of its group; then every auto-generated group left
  // empty above it goes too, up to the first that is not auto-generated or not empty.
  bool DeleteTag(CTag* tag);
  // An item ID ("/" counts as "."): the group path before the last period, the tag name
  // after it. Null without a period or when nothing matches.
  CTag* FindTag(const WCHAR* itemId);
  void GetBranches(const WCHAR* path, CStringArray& names);
  CTagTable* GetTagTable(const WCHAR* path);

 private:
  // Takes the tags that clients hold out of the group and its sub-groups.
  void RetireUsedTags(CTagGroup* group);
  // Keeps a tag that has left the tree alive with it.
  void Retire(CTag* tag);

  CTagGroupTable m_groups;
  nx::sync::OrderedMutex m_retiredLock{nx::sync::LockLevel::kServerState};
  std::vector<std::unique_ptr<CTag>> m_retired;  // out of the tree, still referenced
};

}  // namespace nx::plugins
