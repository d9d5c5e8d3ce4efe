// The server as the plug-in hosts see it: the project's items, browsing and aliases, the
// other client interfaces' counts and the application's event listeners.
#pragma once

#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::app {

class CServerApp;

class AppPlugInServer final : public plugins::PlugInServer {
 public:
  explicit AppPlugInServer(CServerApp& app) : m_app(app) {}

  BOOL ResolveItem(const WCHAR* itemId, plugins::ItemRequest& request, CItem* item) override;
  BOOL AddItemReference(const WCHAR* itemId, plugins::ItemRequest& request) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, const VARIANT& value, DWORD transaction, bool trusted) override;
  BOOL RefreshDeviceOrComputedItem(CItem* item) override;
  bool GetItemComputedTag(CItem*, plugins::ComputedTagInfo&) override { return false; }
  CTag* FindConfiguredTag(const WCHAR* path) override;
  bool FindComputedTag(const WCHAR*, plugins::ComputedTagInfo&) override { return false; }
  BOOL IsValidBranch(const WCHAR* path) override;
  void GetBranches(const WCHAR* path, CStringArray& names) override;
  CTable* GetLeaves(const WCHAR* path) override;
  bool IsAliasDefined(const WCHAR* name) override;
  bool FindAlias(const WCHAR* name, CString& path, DWORD& scanRate) override;
  CString GetProjectPath() override;
  HWND GetMainWindow() override;
  int GetEditionCode() override;
  int GetOtherClientCount() override;
  void PostLastClientGone(WPARAM) override {}
  void AddLogListener(plugins::CEventLogListener* listener) override;
  void RemoveLogListener(plugins::CEventLogListener* listener) override;
  // A plug-in's own category is not the server's to load: it keeps its defaults.
  void RegisterSettingsCategory(void*) override {}
  bool BrowseTag(HWND parent, CString& itemPath) override;
  bool CheckUser(const WCHAR* name, const CString& password, DWORD& rights) override;

 private:
  CServerApp& m_app;
};

}  // namespace nx::app
