// The connector object: one per process, created when the module is loaded. It keeps the
// host's callback, the connection table and the runtime thread, and is what the ten entry
// points act on. Every message of the connector reaches the server's event log through
// LogError, as an error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/odbc/password_protection.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/paced_thread.h"
#include "plugins/oracle/oralink/model.h"

class CFile;
class IXmlFile;
class IOracleHostCallback;

namespace nx::oralink {

class COraclePlugin final : public ConnectorServices {
 public:
  static constexpr DWORD kTickMs = 5000;
  // How often values held back by the items' spacing are looked at.
  static constexpr DWORD kHeldValuesMs = 100;
  // How long a stop waits for a tick under way, and then for the final tick's lock.
  static constexpr DWORD kStopBoundMs = 20000;

  // Throws std::logic_error when a connector object exists already (that one stays).
  explicit COraclePlugin(HINSTANCE module);
  // Stops a running runtime and deletes the configuration.
  ~COraclePlugin() override;
  COraclePlugin(const COraclePlugin&) = delete;
  COraclePlugin& operator=(const COraclePlugin&) = delete;

  // The connector object, or null.
  static COraclePlugin* Instance();

  int Initialize(IOracleHostCallback* callback, const WCHAR* itemPrefix);
  void Uninitialize();
  int IsConfigured(int* modified);
  int LoadBinary(CFile* file);
  int SaveBinary(CFile* file);
  int LoadXml(IXmlFile* xml, void* parent, const WCHAR* prefix);
  int SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix);
  int Start(int emptyConfiguration);
  void Stop();

  // Adds a pasted connection (renamed until its name is free) or an item of the
  // connection's kind (replacing one of the same reference); 0 when refused, and the
  // record is destroyed when `deleteIfRefused`.
  int AddObject(COracleConnection* connection, CTableObj* record, bool deleteIfRefused);
  // Takes the record out of its table; the runtime deregisters and destroys it.
  void DeleteObject(CTableObj* record);

  void ShowHelp(UINT command, DWORD data);

  // The configuration window's operations (config/operations.cpp), on the user-interface
  // thread: the dialog of the kind, then the change applied and announced to the window.
  void NewConnection(Kind kind);
  void NewItem(COracleConnection* connection, Kind kind);
  void EditObject(CTableObj* record);
  HINSTANCE Module() const { return m_module; }

  IOracleHostCallback* Host() override { return m_host.load(); }
  void LogError(const CString& text) override;
  bool SealPassword(const CString& clear, CString& sealed) override;
  CString UnsealPassword(const CString& stored) override;

  COracleConnectionTable& Connections() { return m_connections; }
  // The folder beside the module where the interface layer keeps its files and the
  // password key lives; empty before Initialize.
  const std::u16string& StorageFolder() const { return m_storageFolder; }
  // For tests that run the connector without a module of its own.
  void SetModulePath(std::u16string path) { m_modulePath = std::move(path); }
  void SetStopBoundMs(DWORD ms) { m_stopBoundMs = ms; }
  bool IsRunning() const { return m_runtime != nullptr; }
  // Ticks the runtime has ended since the connector was created.
  unsigned TickCount() const { return m_ticks.load(); }

 private:
  std::u16string ModulePath() const;
  void EmptyConfiguration();
  // Reports a load given up because a tick held the table; 0.
  int Busy();

  HINSTANCE m_module;
  std::u16string m_modulePath;
  std::atomic<IOracleHostCallback*> m_host{nullptr};
  std::u16string m_storageFolder;
  std::unique_ptr<nx::odbc::PasswordProtection> m_passwords;
  nx::sync::OrderedMutex m_passwordLock{nx::sync::LockLevel::kOralinkQueue};
  COracleConnectionTable m_connections;
  std::unique_ptr<nx::sync::PacedThread> m_runtime;
  // Sends the values the items held back once their spacing ends; runs beside the runtime.
  std::unique_ptr<nx::sync::PacedThread> m_heldValues;
  // Runtimes (and senders of held values) whose step did not end within the stop's bound; their threads use this object
  // until they end, and the destructor waits for them once more.
  std::vector<std::unique_ptr<nx::sync::PacedThread>> m_abandoned;
  std::atomic<unsigned> m_ticks{0};
  DWORD m_stopBoundMs = kStopBoundMs;
};

}  // namespace nx::oralink
