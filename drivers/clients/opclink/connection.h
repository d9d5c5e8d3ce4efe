// The connection of one channel to its OPC server: a worker thread of its own creates the
// server object (on this computer or a remote one), keeps its interfaces, adds and removes a
// group per device, watches the server (shutdown notice, group watchdogs, status query) and
// reconnects after failures. Every call to the server runs on the worker; the timer thread
// and the server's threads only queue work and read cached values.
//
// Locks: the connection's lock guards the device map and the tag count (attach and detach
// come from the server's threads, under the scan tag table); the queues have their own. No
// lock of the connection is held across a call to the server or a framework service.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "drivers/clients/opclink/group.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/sinks.h"
#include "drivers/kit/queues/locked_queue.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::opclink {

enum class ConnectionState { Connect, WaitToRetry, Connected, Idle };

// What the driver keeps in a scan tag.
struct TagLink {
  class ConnectionCore* connection;
  OpcGroup* group;
  OpcItem* item;
};

// The connection's state, shared by its owner and its worker, so that a worker left running
// after its bound keeps what it uses.
class ConnectionCore {
 public:
  ConnectionCore(CChannel* channel, std::u16string channelName);
  ~ConnectionCore();
  ConnectionCore(const ConnectionCore&) = delete;
  ConnectionCore& operator=(const ConnectionCore&) = delete;

  // Server threads. The device's settings and full name are read by the caller, outside
  // every lock of the connection.
  void AttachTag(CScanTag& record, CDevice* device, const ChannelSettings& channel, const DeviceSettings& settings,
                 const std::u16string& deviceFullName, const std::u16string& address);
  void DetachTag(CScanTag& record);
  int AttachedTags();

  // The timer thread.
  bool IsConnected() const { return m_connected.load(); }
  void CompleteWrites();

  // The worker (and a browser's own connection, which runs no worker).
  bool Connect();
  void ReleaseInterfaces();
  std::u16string ServerErrorText(HRESULT error);
  IOPCBrowseServerAddressSpace* BrowseInterface() const { return m_browse.Get(); }
  IOPCServer* Server() const { return m_server.Get(); }
  void PostWriteCompletion(CScanTag* record, bool success);

  // The worker's routine: runs until Stop.
  void Run();
  void Stop();
  ConnectionState State() const { return m_state.load(); }
  const std::u16string& ChannelName() const { return m_channelName; }

  // The settings a connection of its own uses (a browser's).
  void UseSettings(const ChannelSettings& settings);

 private:
  struct GroupOp {
    bool remove = false;
    std::shared_ptr<OpcGroup> group;
  };

  bool WaitForStop(DWORD ms);
  void Step();
  void CheckHealth();
  void Reconnect();
  void TearDownGroups();
  void ProcessGroupOps();
  void RunGroupOp(GroupOp& op);
  void FailAllPendingRequests();
  std::vector<std::shared_ptr<OpcGroup>> Groups();
  bool ResolveClass(CLSID& clsid);
  bool QueryServerStatus();

  CChannel* const m_channel;
  const std::u16string m_channelName;

  // Guarded by m_lock.
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::map<CDevice*, std::shared_ptr<OpcGroup>> m_devices;
  int m_attached = 0;
  ChannelSettings m_settings;

  nx::kit::LockedQueue<GroupOp> m_groupOps;
  nx::kit::LockedQueue<std::pair<CScanTag*, bool>> m_writeCompletions;

  // The worker's.
  std::atomic<bool> m_connected{false};
  std::atomic<ConnectionState> m_state{ConnectionState::Connect};
  DWORD m_retryTimer = 0;
  DWORD m_statusTimer = 0;
  bool m_reportConnectFailure = true;
  ShutdownFlag m_shutdownRequested = std::make_shared<std::atomic<bool>>(false);
  com::ComPtr<IOPCServer> m_server;
  com::ComPtr<IOPCCommon> m_common;
  com::ComPtr<IConnectionPointContainer> m_points;
  com::ComPtr<IOPCItemProperties> m_properties;
  com::ComPtr<IOPCBrowseServerAddressSpace> m_browse;
  com::ComPtr<IUnknown> m_otherInterfaces[4];
  com::ComPtr<IOPCShutdown> m_shutdownSink;
  DWORD m_shutdownCookie = 0;

  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopSignal;
  bool m_stop = false;
};

// The owner of a connection and its worker.
class ServerConnection {
 public:
  // How long stopping waits for the worker before it is left to end on its own.
  static constexpr DWORD kStopBoundMs = 2500;

  ServerConnection(CChannel* channel, std::u16string channelName);
  // Stops the worker within the bound; a worker hung in a server call is left to end on its
  // own (logged), keeping the connection's state alive until it does.
  ~ServerConnection();

  ConnectionCore& Core() { return *m_core; }
  bool StartWorker();

 private:
  std::shared_ptr<ConnectionCore> m_core;
  nx::sync::OwnedThread m_worker;
};

// Every connection of the driver, one per channel, made when the channel's first tag comes.
class ClientRegistry {
 public:
  void AttachTag(CScanTag& record);
  void DetachTag(CScanTag& record);
  void CompleteWrites(CChannel* channel);
  ConnectionCore* Find(CChannel* channel);
  void DeleteAll();

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::map<CChannel*, std::unique_ptr<ServerConnection>> m_connections;
};

ClientRegistry& TheClientRegistry();

// The group's device's dotted name, channel first.
std::u16string DeviceFullName(CDevice* device);

}  // namespace nx::opclink
