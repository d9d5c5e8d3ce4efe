// A source server: an OPC DA server that DX connections read their source items from. Its
// configuration and status are internal tags under "DX.SourceServers".
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/guid.h"
#include "platform/mfc/cstring.h"
#include "platform/opc/opc_types.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/dx/archive.h"
#include "plugins/dx/item.h"

struct OpcDxSourceServer;

namespace nx::dx {

class CDXConnectionNode;

// A first-in first-out queue of DX connections handed to a source server's worker.
class CConnectionQueue {
 public:
  using Pointer = std::shared_ptr<CDXConnectionNode>;
  explicit CConnectionQueue(nx::sync::LockLevel level) : m_lock(level) {}
  // False when the queue cannot grow.
  bool Push(Pointer connection);
  // Everything queued so far, oldest first.
  std::deque<Pointer> TakeAll();
  bool Empty() const;

 private:
  mutable nx::sync::OrderedMutex m_lock;
  std::deque<Pointer> m_entries;
};

struct SourceClient;

class CSourceServerNode final : public IPlugInTagWriteHandler, public std::enable_shared_from_this<CSourceServerNode> {
 public:
  // The items of a source server, in the order they are created.
  enum Item {
    kSelf,
    kVersion,
    kDescription,
    kServerType,
    kServerUrl,
    kDefaultConnected,
    kStatus,
    kConnectStatus,
    kErrorId,
    kErrorDiagnostic,
    kLastConnectTime,
    kLastConnectFailTime,
    kConnectFailCount,
    kPingTime,
    kLastDataChangeTime,
    kConnected,
    kItemCount
  };

  // An empty record, for loading.
  CSourceServerNode();
  ~CSourceServerNode();
  CSourceServerNode(const CSourceServerNode&) = delete;
  CSourceServerNode& operator=(const CSourceServerNode&) = delete;

  // A new server named `name` with its items; null when the host refuses one.
  static std::unique_ptr<CSourceServerNode> Create(const CString& name);

  // The stored record: false for a short or malformed one (the items made so far stay).
  bool Load(ArchiveReader& in);
  bool Save(ArchiveWriter& out) const;

  const CString& GetName() const { return m_name; }
  CString GetItemName() const;
  CString GetVersion() const { return m_items[kVersion].Text(); }
  const DxItem& GetItem(Item item) const { return m_items[item]; }

  // Checks and applies the fields whose bits are set: the type must be supported and the URL
  // valid; a new name moves the items. The server gets a new version.
  HRESULT Apply(const OpcDxSourceServer& definition);
  // The definition, strings in task memory owned by the caller.
  void GetDefinition(OpcDxSourceServer& definition) const;

  // Config to status: "SourceServerConnected" takes the default. Status to config: the
  // default takes "SourceServerConnected" and the configuration gets a new version.
  HRESULT CopyDefaults(bool configToStatus);
  // A client's write: "SourceServerConnected" is stored and accepted; any other is refused.
  int WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) override;
  // A value arrived from the server: the last data change is now.
  void OnDataChange();

  // Hand-overs to the worker, processed on its next pass. Attach counts the connection as
  // attached at once (false when the queue cannot grow).
  bool AttachConnection(const std::shared_ptr<CDXConnectionNode>& connection);
  void DetachConnection(const std::shared_ptr<CDXConnectionNode>& connection);
  void SubscribeConnection(const std::shared_ptr<CDXConnectionNode>& connection);
  void UnsubscribeConnection(const std::shared_ptr<CDXConnectionNode>& connection);
  // Starts the worker that connects to the OPC DA server of the URL (`ownClsid`: the class
  // of this server's own OPC server) and subscribes the attached connections; false when
  // it cannot be started.
  bool Start(const CLSID& ownClsid);
  // Ends the worker, which disconnects; waits for a pass in progress, even one that waits on
  // a server that does not answer.
  void StopWorker();
  // The OPC server asked its clients to let go.
  void OnShutdownRequest() { m_shutdownRequested = true; }
  // A value for the connection of client handle `client` from one of this server's groups;
  // nothing when the handle names none.
  void Deliver(OPCHANDLE client, const VARIANT& value, const FILETIME& time, WORD quality);
  // The connections attached or waiting to be attached.
  DWORD AttachedCount() const { return m_attachedCount.load(); }

  void UpdateConfigurationXml();
  void UpdateStatusXml();

 private:
  friend struct SourceClient;
  bool CreateItems();
  // One pass of the worker.
  void WorkerPass();

  CString m_name;
  CString m_itemPath;
  CString m_itemName;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxRecord};
  std::array<DxItem, kItemCount> m_items = MakeItems<kItemCount>(m_lock);
  std::optional<FILETIME> m_lastConnectTime;
  std::optional<FILETIME> m_lastConnectFailTime;
  std::optional<FILETIME> m_lastDataChangeTime;
  // The master lock guards the hand-over of the queues between configuration calls and
  // the worker; each queue has its own lock under it.
  mutable nx::sync::OrderedMutex m_masterLock{nx::sync::LockLevel::kDxSourceMaster};
  CConnectionQueue m_attachQueue{nx::sync::LockLevel::kDxSourceQueue};
  CConnectionQueue m_detachQueue{nx::sync::LockLevel::kDxSourceQueue};
  CConnectionQueue m_subscribeQueue{nx::sync::LockLevel::kDxSourceQueue};
  CConnectionQueue m_unsubscribeQueue{nx::sync::LockLevel::kDxSourceQueue};
  std::atomic<DWORD> m_attachedCount{0};
  // Set by the worker while it holds a connection to the OPC server.
  std::atomic<bool> m_opcConnected{false};
  std::atomic<bool> m_reconnectRequested{false};
  std::atomic<bool> m_shutdownRequested{false};
  // The worker's own state: the OPC server, its groups and the attached connections.
  std::unique_ptr<SourceClient> m_client;
};

}  // namespace nx::dx
