// The data logger's host-callback object: one for the plug-in's runtime half, one for its
// applet half. Each carries the plug-in object attached to it and a tag tree of its own; the
// runtime callback's tree is the one clients reach.
#pragma once

#include <atomic>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"
#include "server/runtime/plugin_hosts/plugin_tag_tree.h"
#include "server/runtime/plugin_hosts/plugin_tag_values.h"

namespace nx::plugins {

class PlugInServer;

class CLoggerHostCallback final : public PlugInTagSetters<ILoggerHostCallback> {
 public:
  CLoggerHostCallback(PlugInServer& server, const WCHAR* helpPath);

  // The object the plug-in attached (no reference is taken); null before.
  void* GetAttached() const { return m_attached.load(); }
  PlugInTagTree& GetTagTree() { return m_tree; }

  void* Attach(void* object) override;
  void LogEvent(const WCHAR* source, const WCHAR* text, int type) override;
  BOOL ShowHelp(HWND window, UINT command, DWORD data) override;
  BOOL CreateGroupPath(const WCHAR* path) override;
  BOOL DeleteGroup(const WCHAR* path) override;
  CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                  IPlugInTagWriteHandler* writeHandler) override;
  BOOL DeleteTag(CTag* tag) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate) override;
  BOOL RemoveItem(CItem* item) override;
  BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;
  // An internal tag delivers its value again; a device or computed tag is read or
  // refreshed by the project.
  BOOL RefreshItem(CItem* item) override;

 private:
  PlugInServer& m_server;
  const CString m_helpPath;
  std::atomic<void*> m_attached{nullptr};
  PlugInTagTree m_tree;
};

}  // namespace nx::plugins
