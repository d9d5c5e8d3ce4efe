// A source server: an OPC DA server that DX connections read their source items from. Its
// configuration and status are internal tags under "DX.SourceServers".
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/dx/archive.h"
#include "plugins/dx/item.h"

namespace nx::dx {

class CSourceServerNode final : public IPlugInTagWriteHandler {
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

  // Config to status: "SourceServerConnected" takes the default. Status to config: the
  // default takes "SourceServerConnected" and the configuration gets a new version.
  HRESULT CopyDefaults(bool configToStatus);
  // A client's write: "SourceServerConnected" is stored and accepted; any other is refused.
  int WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) override;
  // A value arrived from the server: the last data change is now.
  void OnDataChange();

  void UpdateConfigurationXml();
  void UpdateStatusXml();

 private:
  bool CreateItems();

  CString m_name;
  CString m_itemPath;
  CString m_itemName;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxRecord};
  std::array<DxItem, kItemCount> m_items = MakeItems<kItemCount>(m_lock);
  std::optional<FILETIME> m_lastConnectTime;
  std::optional<FILETIME> m_lastConnectFailTime;
  std::optional<FILETIME> m_lastDataChangeTime;
};

}  // namespace nx::dx
