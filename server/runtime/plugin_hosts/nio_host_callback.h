// The NIO bridge's host-callback object: item validation, attach, activation and writes,
// the count of the bridge's clients (part of the server's last-client-gone test) and the
// registration of the bridge's settings.
#pragma once

#include <mutex>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::plugins {

class PlugInServer;
struct PlugInClientCounts;

class CNioHostCallback final : public INioHostCallback {
 public:
  CNioHostCallback(PlugInServer& server, PlugInClientCounts& counts) : m_server(server), m_counts(counts) {}

  void RegisterSettingsCategory(void* category) override;
  void AddClient() override;
  // At zero, and with no client of any kind left, tells the main window.
  void RemoveClient() override;
  void ResetClients() override;
  BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) override;
  // Logs event 1872 when the project finds nothing for the ID.
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;
  const WCHAR* GetProjectPath() override;
  void* Reserved() override { return nullptr; }

 private:
  PlugInServer& m_server;
  PlugInClientCounts& m_counts;
  nx::sync::OrderedMutex m_pathLock{nx::sync::LockLevel::kServerState};
  CString m_projectPath;  // what GetProjectPath last returned
};

}  // namespace nx::plugins
