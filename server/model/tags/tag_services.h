// What tags, tag tables, tag groups and tag value holders need of the parts of the server
// built around them: the project's item service, the alias map, the tag property sheet and
// the tag group name dialog, and the pause between two attempts to hand a tag back to its
// driver. The project, the alias map and the user interface install their object here;
// until they do (and in tests that install none) a neutral stand-in answers: no items, no
// aliases, dialogs cancelled, a real pause.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CItem;
class CTableObj;
class CTag;
class CTagGroup;
class CTagGroupTable;
class CTagTable;
class CWnd;

namespace nx::model {

class TagServices {
 public:
  virtual ~TagServices() = default;
  // The project's item service: resolves a client item ID (finding or making the tag it
  // names) and attaches the item; activates or deactivates an attached item; detaches it.
  // Each returns false when it cannot.
  virtual bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) = 0;
  virtual bool ActivateItem(CItem* item, bool active) = 0;
  virtual bool ReleaseItem(CItem* item) = 0;
  // The configured tag at a dotted path, or null.
  virtual CTag* FindTag(const WCHAR* path) = 0;
  // The alias map's internal alias of a newly added object.
  virtual void CreateInternalAliases(CTableObj* object) = 0;
  // Runs the tag property sheet modally on the table (its edit index says which tag;
  // -1 makes a new one and adds it). `name`, when given, receives the tag's name.
  virtual void RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name) = 0;
  // Runs the tag group name dialog on the table: for a null group a new group, which the
  // dialog adds to the table and returns; for a group of the table its new name. Null when
  // cancelled.
  virtual CTagGroup* RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent) = 0;
  // Waits before the next attempt to hand a tag back to a driver that was not ready.
  virtual void Pause(DWORD milliseconds) = 0;
};

// Installs the services (null: the neutral stand-in) and returns the previous ones.
TagServices* InstallTagServices(TagServices* services);
TagServices& Tags();

// Installs for the lifetime of the object.
using ScopedTagServices = host::ScopedInstall<TagServices*, InstallTagServices>;

}  // namespace nx::model
