// The FastDDE/SuiteLink toolkit interface's host-callback object: topics are the project's
// aliases; the count of attached items is part of the server's last-client-gone test.
#pragma once

#include "common/contract/plugin_host_callbacks.h"

namespace nx::plugins {

class PlugInServer;
struct PlugInClientCounts;

class CIoServerHostCallback final : public IIoServerHostCallback {
 public:
  CIoServerHostCallback(PlugInServer& server, PlugInClientCounts& counts) : m_server(server), m_counts(counts) {}

  BOOL IsValidTopic(const WCHAR* topic, BOOL acceptAny) override;
  // With no item left, tells the main window (parameter 1).
  void OnClientDisconnected() override;
  // An item of a topic resolves below the alias's path at the alias's rate; without a topic
  // the name is the item ID, at the tag's own rate. Event 1869 when either fails.
  BOOL AddItem(CItem* item, const WCHAR* topic, const WCHAR* itemName, VARTYPE* type) override;
  BOOL RemoveItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;

 private:
  PlugInServer& m_server;
  PlugInClientCounts& m_counts;
};

}  // namespace nx::plugins
