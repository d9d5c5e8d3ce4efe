// The plug-in's one engine: owns the source servers, the DX connections, the registry of
// target item IDs and the server status, publishes them as internal tags under "DX", and
// keeps the ".dxconfig" file. Its worker loads the file at start, keeps the server state
// current every 5 s and saves the file at most once a minute after changes, and once more
// when it stops.
#pragma once

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/com/guid.h"
#include "platform/files/file.h"
#include "platform/mfc/cstring.h"
#include "platform/opc/opc_dx.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "plugins/dx/connection.h"
#include "plugins/dx/item.h"
#include "plugins/dx/record_table.h"
#include "plugins/dx/source_server.h"
#include "plugins/dx/target_registry.h"

namespace nx::dx {

class CDXEngine final : public IOPCConfiguration {
 public:
  // The status items of the engine, in the order they are created.
  enum StatusItem {
    kServerStatus,
    kConfigurationVersion,
    kServerState,
    kConnectionCount,
    kMaxConnections,
    kDirtyFlag,
    kErrorId,
    kErrorDiagnostic,
    kSourceServerTypes,
    kMaxQueueSize,
    kStatusItemCount
  };

  static constexpr DWORD kFormatTag = 0x03032003;
  static constexpr DWORD kFormatVersion = 1;

  // A started engine with its status items and worker; null when a group, an item or the
  // worker cannot be made (nothing of it stays). Its reference count starts at 0.
  static CDXEngine* Create(const CLSID& serverClsid, const CString& configurationPath, DWORD maxConnections);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // The configuration interface's methods come with the engine's configuration calls.
  HRESULT GetServers(DWORD* count, OpcDxSourceServer** servers) override;
  HRESULT AddServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override;
  HRESULT ModifyServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override;
  HRESULT DeleteServers(DWORD count, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) override;
  HRESULT CopyDefaultServerAttributes(BOOL configToStatus, DWORD count, OpcDxItemIdentifier* servers,
                                      OpcDxGeneralResponse* response) override;
  HRESULT QueryDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                             HRESULT** errors, DWORD* count, OpcDxConnection** connections) override;
  HRESULT AddDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) override;
  HRESULT UpdateDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                              OpcDxConnection* definition, HRESULT** errors, OpcDxGeneralResponse* response) override;
  HRESULT ModifyDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) override;
  HRESULT DeleteDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                              HRESULT** errors, OpcDxGeneralResponse* response) override;
  HRESULT CopyDXConnectionDefaultAttributes(BOOL configToStatus, LPWSTR browsePath, DWORD maskCount,
                                            OpcDxConnection* masks, BOOL recursive, HRESULT** errors,
                                            OpcDxGeneralResponse* response) override;
  HRESULT ResetConfiguration(LPWSTR configurationVersion, LPWSTR* newConfigurationVersion) override;

  // Ends the worker (after its last save), removes every connection, source server and
  // status item. The tag groups stay.
  void Stop();
  // The configuration moves to `path`: the worker opens it and saves there.
  void SetConfigurationFile(const CString& path);
  // A new configuration version, marked unsaved.
  void MarkModified();
  void UpdateServerStatus();
  static bool IsSupportedServerType(const CString& type);

  RecordTable<CSourceServerNode>& SourceServers() { return m_servers; }
  RecordTable<CDXConnectionNode>& Connections() { return m_connections; }
  TargetRegistry& Targets() { return m_targets; }

 private:
  using ServerPointer = std::shared_ptr<CSourceServerNode>;
  using ConnectionPointer = std::shared_ptr<CDXConnectionNode>;
  struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
  };

  // The persistence mutex tried, `work` filling the entries, the configuration marked
  // modified when `marks`, and the response.
  template <typename Work>
  HRESULT ChangeConfiguration(OpcDxGeneralResponse* response, bool marks, Work work);
  // The names of the source servers that DX connections read from.
  std::set<CString, NoCaseLess> ServersInUse() const;
  bool ServerExists(const CString& name) const;
  ServerPointer FindServer(const CString& name) const;
  // The connections on the browse path that match a mask. Under the connection table's lock.
  std::vector<ConnectionPointer> SelectLocked(const WCHAR* browsePath, DWORD maskCount, const OpcDxConnection* masks,
                                              BOOL recursive) const;
  // Validates and applies a definition to an existing connection and resubscribes it when
  // its source changed; a connection that moves to another source server is replaced by a
  // new record, which `connection` then names.
  HRESULT ApplyToConnection(ConnectionPointer& connection, OpcDxConnection& definition);
  // The source server hand-overs of a connection; nothing when the server is not configured.
  void AttachToServer(const ConnectionPointer& connection);
  void DetachFromServer(const CString& serverName, const ConnectionPointer& connection);
  static void Resubscribe(CSourceServerNode& server, const ConnectionPointer& connection);
  void StartServer(CSourceServerNode& server);

  CDXEngine(const CLSID& serverClsid, const CString& configurationPath, DWORD maxConnections);
  ~CDXEngine();

  bool CreateStatusItems();
  void RemoveStatusItems();
  void WorkerThread();
  bool OpenFile();
  void LoadFile();
  void UpdateServerState();
  void SaveCheck(bool& forceSave);
  bool WriteFile(const std::vector<std::uint8_t>& bytes);
  void WriteBackup(const std::vector<std::uint8_t>& bytes);
  // The records taken out of both tables; they go, connections first, when this does. A call
  // that holds the engine lock keeps them past its locks: a source server ends its OPC group
  // with the server, whose groups lock comes before the engine's.
  struct TakenRecords {
    std::vector<std::shared_ptr<CDXConnectionNode>> connections;
    std::vector<std::shared_ptr<CSourceServerNode>> servers;
    TakenRecords() = default;
    TakenRecords(TakenRecords&&) = default;
    TakenRecords& operator=(TakenRecords&&) = default;
    ~TakenRecords() {
      connections.clear();
      servers.clear();
    }
  };
  TakenRecords TakeAll();
  void RemoveAll() { TakeAll(); }

  // Serialises the configuration calls, which begin once the worker has loaded the file.
  std::unique_lock<nx::sync::OrderedMutex> LockForCall();
  nx::sync::OrderedMutex m_engineLock{nx::sync::LockLevel::kDxEngine};
  std::promise<void> m_loaded;
  std::shared_future<void> m_loadedSeen = m_loaded.get_future().share();
  std::atomic<ULONG> m_references{0};
  bool m_started = false;
  CLSID m_serverClsid;
  DWORD m_maxConnections;

  // The worker's wake-ups: the file changed (cleared by the worker), stop (stays set).
  nx::sync::OrderedMutex m_signalLock{nx::sync::LockLevel::kDxRecord};
  std::condition_variable_any m_signal;
  CString m_configurationPath;
  bool m_fileChanged = false;
  bool m_stopping = false;

  // Held by the worker while it writes the file.
  nx::sync::OrderedMutex m_persistence{nx::sync::LockLevel::kDxPersistence};
  CFile m_file;
  bool m_fileOpen = false;
  DWORD m_formatTag = kFormatTag;
  DWORD m_formatVersion = kFormatVersion;

  RecordTable<CSourceServerNode> m_servers;
  RecordTable<CDXConnectionNode> m_connections;
  TargetRegistry m_targets;

  mutable nx::sync::OrderedMutex m_statusLock{nx::sync::LockLevel::kDxRecord};
  std::array<DxItem, kStatusItemCount> m_status = MakeItems<kStatusItemCount>(m_statusLock);
  nx::sync::OwnedThread m_worker;
};

// The process's engine from DXInitialize until DXUninitialize; null otherwise.
CDXEngine* Engine();
void SetEngine(CDXEngine* engine);

}  // namespace nx::dx
