// The OPC DX runtime's host-callback object: the data logger's tag and item operations
// without log, help, group deletion, activation and refresh, and with items resolved at
// their tag's own rate.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/plugin_tag_tree.h"
#include "server/runtime/plugin_hosts/plugin_tag_values.h"

namespace nx::plugins {

class PlugInServer;

class CDXHostCallback final : public PlugInTagSetters<IDXHostCallback> {
 public:
  explicit CDXHostCallback(PlugInServer& server) : m_server(server) {}

  PlugInTagTree& GetTagTree() { return m_tree; }

  BOOL CreateGroupPath(const WCHAR* path) override;
  CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                  IPlugInTagWriteHandler* writeHandler) override;
  BOOL DeleteTag(CTag* tag) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type) override;
  BOOL RemoveItem(CItem* item) override;
  BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;

 private:
  PlugInServer& m_server;
  PlugInTagTree m_tree;
};

}  // namespace nx::plugins
