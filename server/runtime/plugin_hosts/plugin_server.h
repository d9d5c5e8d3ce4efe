// What the plug-in hosts and their callbacks need of the rest of the server: the project's
// item operations and browsing, the alias table, the client counts of the other client
// interfaces, the main window and the event listeners. The application object implements
// it over the project root; tests implement it over a small project of their own.
//
// Item operations are called on the plug-ins' threads and take the project's lock
// themselves.
#pragma once

#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/types.h"

class CItem;
class CTag;
class CTable;

namespace nx::plugins {

// One item resolution: the request going in, what the project found coming out.
struct ItemRequest {
  DATATYPE dataType = DATATYPE_DEFAULT;  // in: requested (Default: the tag's own); out: the item's
  int writable = -1;                     // in: preset; out: 1 read/write, 0 read only
  DWORD scanRate = 0;                    // the rate asked for (0: the tag's or alias's own)
  BOOL rejected = FALSE;                 // out: the project refused the item
  CTag* configuredTag = nullptr;         // out: the configured tag named, when it is one
  bool computed = false;                 // out: the ID named a computed tag
};

// What the project tells of a computed tag.
struct ComputedTagInfo {
  DATATYPE dataType = DATATYPE_DEFAULT;
  bool valid = false;
  CString description;
  // Element names when it is a complex computed tag.
  bool complex = false;
  CStringArray elementNames;
};

// Receives every event the server logs, on the logging thread.
class CEventLogListener {
 public:
  virtual void OnLogEvent(int type, const WCHAR* text, const WCHAR* source) = 0;

 protected:
  ~CEventLogListener() = default;
};

class PlugInServer {
 public:
  virtual ~PlugInServer() = default;

  // ---- items (the project's ResolveItem, AddItemReference, ReleaseItem, ActivateItem,
  // WriteItem) ----
  // Attaches the item to the tag the ID names; false when nothing is found.
  virtual BOOL ResolveItem(const WCHAR* itemId, ItemRequest& request, CItem* item) = 0;
  // Resolves without attaching.
  virtual BOOL AddItemReference(const WCHAR* itemId, ItemRequest& request) = 0;
  virtual BOOL ReleaseItem(CItem* item) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL WriteItem(CItem* item, const VARIANT& value, DWORD transaction, bool trusted) = 0;
  // Under the project lock: a device tag of an enabled device read at once, or a computed
  // tag refreshed; false for anything else.
  virtual BOOL RefreshDeviceOrComputedItem(CItem* item) = 0;
  // The computed tag the item is attached to; false when it is not attached to one.
  virtual bool GetItemComputedTag(CItem* item, ComputedTagInfo& info) = 0;

  // ---- browsing ----
  virtual CTag* FindConfiguredTag(const WCHAR* path) = 0;
  virtual bool FindComputedTag(const WCHAR* path, ComputedTagInfo& info) = 0;
  virtual BOOL IsValidBranch(const WCHAR* path) = 0;
  virtual void GetBranches(const WCHAR* path, CStringArray& names) = 0;
  // The tags of a branch: a device's or tag group's tags, or an advanced tag group's.
  virtual CTable* GetLeaves(const WCHAR* path) = 0;

  // ---- aliases and the project file ----
  // Logs event 1870 with the name when the alias is unknown.
  virtual bool IsAliasDefined(const WCHAR* name) = 0;
  // The alias's mapped path and scan rate; false when unknown (nothing logged).
  virtual bool FindAlias(const WCHAR* name, CString& path, DWORD& scanRate) = 0;
  // Empty while the project is untitled.
  virtual CString GetProjectPath() = 0;

  // ---- application ----
  virtual HWND GetMainWindow() = 0;
  // The resource file's edition code.
  virtual int GetEditionCode() = 0;
  // DDE conversations plus connected OPC clients.
  virtual int GetOtherClientCount() = 0;
  // Posts window message 1335 with the parameter to the main window.
  virtual void PostLastClientGone(WPARAM parameter) = 0;
  virtual void AddLogListener(CEventLogListener* listener) = 0;
  virtual void RemoveLogListener(CEventLogListener* listener) = 0;
  // Joins the category to the server's settings and loads it.
  virtual void RegisterSettingsCategory(void* category) = 0;
  // The tag browse dialog over the parent; false when cancelled.
  virtual bool BrowseTag(HWND parent, CString& itemPath) = 0;

  // ---- users ----
  // With a name: whether the user may log in with the password, and then its rights bits;
  // without one (null): the rights of nobody logged in. False when there is no such user.
  virtual bool CheckUser(const WCHAR* name, const CString& password, DWORD& rights) = 0;
};

}  // namespace nx::plugins
