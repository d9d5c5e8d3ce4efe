/*
 * Gives the plug-in hosts their view of the server by turning their calls into calls on the
 * project, the user table, the services and the other client interfaces. The item calls go to the
 * one project object, so an item resolved through it is activated, written and released there too.
 * Alias and user records are read under their tables' locks, and their values are handed out
 * rather than the records.
 */
#include "server/runtime/app/app_plugin_server.h"

#include "platform/ui/window.h"
#include "server/computed/alias.h"
#include "server/model/tags/tag_table.h"
#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/app_services.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_table.h"
#include "server/ui/tag_sheets/tag_sheet_services.h"

namespace nx::app {

// The rejected flag is the opposite of the result. configuredTag is set on success alone and
// otherwise keeps what the caller had in it, so it has a meaning only after a found item.
BOOL AppPlugInServer::ResolveItem(const WCHAR* itemId, plugins::ItemRequest& request, CItem* item) {
  int complex = 0;
  const BOOL found =
      m_app.m_parts->project.ResolveItem(itemId, request.dataType, request.writable, request.scanRate, complex, item);
  request.rejected = found ? FALSE : TRUE;
  if (found) request.configuredTag = m_app.m_parts->project.FindTag(itemId);
  return found;
}

BOOL AppPlugInServer::AddItemReference(const WCHAR* itemId, plugins::ItemRequest& request) {
  int complex = 0;
  return m_app.m_parts->project.AddItemReference(itemId, request.dataType, request.writable, request.scanRate, complex);
}

BOOL AppPlugInServer::WriteItem(CItem* item, const VARIANT& value, DWORD transaction, bool trusted) {
  return m_app.m_parts->project.WriteItem(item, value, transaction, trusted ? 1 : 0, nullptr);
}

BOOL AppPlugInServer::RefreshDeviceOrComputedItem(CItem* item) { return m_app.m_parts->project.RefreshItem(item); }

BOOL AppPlugInServer::IsValidBranch(const WCHAR* path) {
  return m_app.m_parts->project.IsValidBranch(path) ? TRUE : FALSE;
}

void AppPlugInServer::GetBranches(const WCHAR* path, CStringArray& names) {
  m_app.m_parts->project.GetBranches(path, names);
}

CTable* AppPlugInServer::GetLeaves(const WCHAR* path) { return m_app.m_parts->project.GetLeaves(path); }

bool AppPlugInServer::IsAliasDefined(const WCHAR* name) { return m_app.m_parts->project.IsAliasDefined(name); }

// Takes the first alias whose name matches without regard to case. path and scanRate are written
// on a match and left alone otherwise.
bool AppPlugInServer::FindAlias(const WCHAR* name, CString& path, DWORD& scanRate) {
  CAliasTable& aliases = m_app.m_parts->project.GetAliasTable();
  aliases.Lock();
  bool found = false;
  for (int index = 0; index < aliases.GetCount() && !found; ++index) {
    CTableObj* record = aliases.GetAt(index);
    if (record == nullptr || CString(record->GetName()).CompareNoCase(name) != 0) continue;
    auto* alias = static_cast<CAlias*>(record);
    // The values are copied out before Unlock, because the record is protected only while the
    // table is locked.
    path = alias->GetMappedTo();
    scanRate = alias->GetScanRate();
    found = true;
  }
  aliases.Unlock();
  return found;
}

CString AppPlugInServer::GetProjectPath() { return m_app.m_parts->project.GetPath(); }

// Clients of the plug-ins are not counted: 2 DDE conversations and 3 OPC clients give 5, and a
// part that does not exist adds 0.
int AppPlugInServer::GetOtherClientCount() {
  AppParts& parts = *m_app.m_parts;
  int count = parts.dde ? static_cast<int>(parts.dde->GetConversationCount()) : 0;
  if (parts.opc) count += static_cast<int>(parts.opc->RuntimeServices().ClientCount());
  return count;
}

HWND AppPlugInServer::GetMainWindow() { return m_app.m_services->GetMainWindow(); }

int AppPlugInServer::GetEditionCode() { return m_app.GetEditionCode(); }

BOOL AppPlugInServer::ReleaseItem(CItem* item) { return m_app.m_parts->project.ReleaseItem(item); }

BOOL AppPlugInServer::ActivateItem(CItem* item, BOOL active) {
  return m_app.m_parts->project.ActivateItem(item, active);
}

CTag* AppPlugInServer::FindConfiguredTag(const WCHAR* path) { return m_app.m_parts->project.FindTag(path); }

void AppPlugInServer::AddLogListener(plugins::CEventLogListener* listener) {
  m_app.m_services->AddLogListener(listener);
}

void AppPlugInServer::RemoveLogListener(plugins::CEventLogListener* listener) {
  m_app.m_services->RemoveLogListener(listener);
}

bool AppPlugInServer::BrowseTag(HWND parent, CString& itemPath) {
  return ui::tags::BrowseTag(m_app.m_parts->project, CWnd::FromHandle(parent), itemPath);
}

// A null name skips the login check and yields the template user's rights. A given name must pass
// CheckLogin first and is then looked up under the lock; if that look-up finds nobody, the result
// is still false. rights is written only when the result is true.
bool AppPlugInServer::CheckUser(const WCHAR* name, const CString& password, DWORD& rights) {
  users::CUserTable& table = m_app.m_parts->users;
  if (name != nullptr && !table.CheckLogin(name, password)) return false;
  table.Lock();
  const users::CUser* user = name != nullptr ? table.FindUser(name) : table.GetTemplateUser();
  if (user != nullptr) rights = user->GetRights();
  table.Unlock();
  return user != nullptr;
}

}  // namespace nx::app
