// The client's record of one OPC server on one machine, found by discovery. It owns the
// connection to the server: the server object is created on a thread of its own while the
// busy indicator shows, and a connected record listens for the server's shutdown notice and
// runs a watchdog that asks the server for its status; either queues a server that went away
// on the lost-server queue, whose handlers disconnect it and reconnect it later.
#pragma once

#include <atomic>
#include <condition_variable>
#include <set>
#include <string>
#include <vector>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/owned_variant.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_dx.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "tools/dxclient/core/background_call.h"
#include "tools/dxclient/core/client_services.h"
#include "tools/dxclient/core/dx_records.h"
#include "tools/dxclient/core/reconnection.h"

struct IConnectionPointContainer;

namespace nx::dxclient {

class CMachine;
class CMonitorCallback;
class CServerShutdownSink;

class COpcServerEntry final : public CTableObj, public ReconnectableServer {
 public:
  static constexpr DWORD kWatchdogIntervalMs = 1000;
  // Consecutive quiet intervals after which the watchdog asks the server for its status.
  static constexpr int kWatchdogIntervals = 5;

  COpcServerEntry();
  explicit COpcServerEntry(REFCLSID clsid);
  ~COpcServerEntry() override;

  // Where the record's connection shows its busy indicator and messages and queues a lost
  // server, and the machine it lives on (set by the machine that creates it).
  void SetContext(const ClientServices* services, CMachine* machine);

  // "opcda://host/ProgID/{CLSID}", host the computer's name for the local machine.
  CString GetItemUrl() const;

  // (false, true) for the user's connect command, (true, false) for the reconnection,
  // (false, false) for an operation that needs the server. True when connected.
  bool Connect(bool automaticRetry, bool userRequest) override;
  void Disconnect(bool userRequest) override;
  // The watchdog's test: does the server still answer?
  bool IsAlive(IOPCServer* server);

  bool IsConnected() const override { return m_connected.load(); }
  bool IsCancelled() const override { return m_cancelled.load(); }
  bool IsDxServer() const { return m_dxServer.load(); }
  void SetDxServer(bool dxServer) { m_dxServer.store(dxServer); }
  bool IsHierarchical() const { return m_hierarchical; }
  bool IsUserDisconnected() const { return m_userDisconnected.load(); }
  const CLSID& GetClsid() const { return m_clsid; }
  // The status monitor saw the server's status turn bad: the next operation reconnects.
  void SetReconnectPending() { m_reconnectPending.store(true); }
  bool IsReconnectPending() const { return m_reconnectPending.load(); }

  IOPCServer* GetServer() const { return m_server.Get(); }
  IOPCBrowseServerAddressSpace* GetBrowse() const { return m_browse.Get(); }
  IOPCConfiguration* GetConfiguration() const { return m_configuration.Get(); }

  // Called by the shutdown sink: the server is shutting down.
  void OnShutdownRequest();

  // The status monitor: one group of the server with the status items of the server, its
  // source servers and its DX connections, whose values the records keep as texts.
  void StartMonitor();
  void StopMonitor();
  bool IsMonitoring() const { return m_monitoring; }
  OPCHANDLE GetMonitorGroup() const { return m_monitorGroup; }
  static const WCHAR* GetStatusItemId() { return u"DX/ServerStatus"; }
  // A new value of the server's status item; a quality other than good marks the record for
  // reconnection.
  void OnServerStatus(const VARIANT& value, WORD quality);
  // The monitor view's rows (empty while not connected).
  CString GetStatusCaption(int index) const;
  CString GetStatusText(int index) const;

  // The server's address space at `position` (branch names, each followed by U+0007; text
  // after the last one is ignored): its branches (hierarchical spaces only), leaves and the
  // leaves' item IDs. Connects when needed; false without a browse interface.
  bool BrowseAddressSpace(const CString& position, std::vector<CString>& branches, std::vector<CString>& leaves,
                          std::vector<CString>& itemIds);

  // The source servers as the server lists them (connecting when needed), or null.
  CSourceServerList* QuerySourceServers();
  // Source server changes: 0 on success; otherwise the failure, with `error` saying what
  // happened. Without the ignore-version flag the record's version goes along, so that a
  // change made meanwhile by someone else is refused.
  // After querying the source servers, the first whose server URL is `serverUrl` (ignoring
  // case), or null.
  CSourceServer* FindSourceServerByUrl(const CString& serverUrl);
  // Reads the source server or DX connection of that name again from the server.
  void RefreshSourceServer(const WCHAR* name);
  void RefreshDXConnection(const WCHAR* name);
  HRESULT AddSourceServer(const SourceServerAttributes& attributes, CString& error);
  HRESULT ModifySourceServer(const WCHAR* oldName, const SourceServerAttributes& attributes, CString& error,
                             bool ignoreVersion);
  HRESULT DeleteSourceServer(const WCHAR* name, CString& error, bool ignoreVersion);

  // The DX connections as the server lists them (connecting when needed), or null; their
  // browse paths join the set of browse paths seen.
  CDxConnectionList* QueryDXConnections();
  HRESULT AddDXConnection(const DxConnectionAttributes& attributes, CString& error);
  HRESULT ModifyDXConnection(const WCHAR* oldName, const DxConnectionAttributes& attributes, CString& error,
                             bool ignoreVersion);
  HRESULT DeleteDXConnection(const WCHAR* name, CString& error, bool ignoreVersion);
  HRESULT ResetConfiguration(CString& error);
  const std::set<std::u16string>& BrowsePaths() const { return m_browsePaths; }

  CSourceServerList& SourceServers() { return m_sourceServers; }
  CDxConnectionList& DxConnections() { return m_dxConnections; }

 private:
  // Queues the record as lost (on the watchdog's thread or the shutdown notice's).
  void QueueLost();
  void Attach(IUnknown* object);
  bool StartWatchdog();
  void StopWatchdog();
  void WatchdogLoop(nx::com::ComPtr<IOPCServer> server);
  // The message for a rejected entry: `knownText` with the server's text for `entryResult`,
  // else `codeText` with the call's result code.
  CString EntryError(HRESULT entryResult, HRESULT callResult, unsigned knownText, unsigned codeText) const;

  const ClientServices* m_services = nullptr;
  CMachine* m_machine = nullptr;
  CLSID m_clsid{};
  BackgroundCall<nx::com::ComPtr<IUnknown>> m_connectCall;
  nx::sync::OwnedThread m_watchdog;
  nx::sync::OrderedMutex m_watchdogLock{nx::sync::LockLevel::kTool};
  std::condition_variable_any m_watchdogChanged;
  bool m_watchdogStopping = false;
  nx::com::ComPtr<IOPCServer> m_server;
  nx::com::ComPtr<IOPCBrowseServerAddressSpace> m_browse;
  nx::com::ComPtr<IOPCConfiguration> m_configuration;
  nx::com::ComPtr<IConnectionPointContainer> m_shutdownContainer;
  nx::com::ComPtr<CServerShutdownSink> m_shutdownSink;
  DWORD m_shutdownCookie = 0;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_shutdownRequested{false};
  bool m_hierarchical = false;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_userDisconnected{false};
  std::atomic<bool> m_dxServer{false};
  std::atomic<bool> m_reconnectPending{false};
  CSourceServerList m_sourceServers;
  CDxConnectionList m_dxConnections;
  std::set<std::u16string> m_browsePaths;
  RecordStatus<6> m_serverStatus{ReadServerStatus};
  OPCHANDLE m_monitorGroup = 0;
  nx::com::ComPtr<IOPCItemMgt> m_monitorItems;
  nx::com::ComPtr<IConnectionPointContainer> m_monitorContainer;
  nx::com::ComPtr<CMonitorCallback> m_monitorCallback;
  DWORD m_monitorCookie = 0;
  bool m_monitoring = false;
  // Serialises Connect.
  nx::sync::OrderedRecursiveMutex m_connectionLock{nx::sync::LockLevel::kDxClientConnection};
};

// A machine's servers, sorted by name ignoring case.
class COpcServerList final : public CTable {
 public:
  static constexpr int kGrowthStep = 64;
  COpcServerList() : CTable(kRecordOpcServer, false, kGrowthStep) {}
  CTableObj* CreateRecord() override { return new COpcServerEntry(); }
  COpcServerEntry* GetServer(int index) const { return static_cast<COpcServerEntry*>(GetAt(index)); }
};

}  // namespace nx::dxclient
