// The project's alias table. Besides the aliases users make, it keeps one internal alias per
// channel, device and tag group, named after the object's path with every period replaced
// by an underscore, and keeps them in step when objects are renamed or deleted.
//
// Names made from paths can collide ("A_B.C" and "A.B_C" both give "A_B_C"): the alias of
// the second object then gets a numbered name and the collision is logged, so that no
// object takes over another's alias.
#pragma once

#include <vector>

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"

class CAlias;

class CAliasTable final : public CTable {
 public:
  CAliasTable();

  // A new, empty alias.
  CTableObj* CreateRecord() override;

  // Makes or updates the internal alias of a channel, device or tag group, and of the tag
  // groups below a device or tag group.
  void CreateInternalAliases(CTableObj* object);
  // After an object's path changed: renames the object's own aliases (mapped to the object
  // or below it and named after the old path) and remaps every alias of the object.
  void RenameAliases(CTableObj* object, const WCHAR* oldPath, const WCHAR* newPath);
  // Deletes every alias mapped to the path or below it.
  void RemoveAliasesFor(const WCHAR* path);

 private:
  // A name given in place of the one made from a path, to be logged.
  struct Collision {
    CString wanted;
    CString path;
    CString holderPath;
    CString given;
  };

  // RenameAliases under the table's lock.
  void RenameAliasesLocked(const WCHAR* oldPath, const WCHAR* newPath);
  // CreateInternalAliases under the table's lock.
  void CreateAliasesOf(CTableObj* object);
  // Logs the collisions noted under the table's lock, once it is released.
  void LogCollisions();
  // The internal alias of one object.
  void AssignInternalAlias(const CString& path);
  // The alias of the path that a collision gave a numbered form of `wanted`, or null.
  CAlias* FindNumberedAlias(const CString& wanted, const CString& path);
  // A name for an alias of `path` that no alias of another path holds: `wanted`, or a
  // numbered form of it (noted for the log). An alias of the same path that holds `wanted` is deleted,
  // except `keep`.
  CString ClaimName(const CString& wanted, const CString& path, CAlias* keep);

  std::vector<Collision> m_collisions;  // under the table's lock
};
