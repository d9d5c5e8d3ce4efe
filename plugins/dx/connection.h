// A DX connection: copies one item of a source server into one tag of this server, its
// target. Its attributes and status are internal tags under "DX.DXConnectionsRoot", at the
// location its first browse path gives.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "common/contract/item.h"
#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/dx/archive.h"
#include "plugins/dx/connection_writer.h"
#include "plugins/dx/item.h"

struct OpcDxConnection;

namespace nx::dx {

class CDXConnectionNode;
class CSourceServerNode;
class TargetRegistry;

// The client item that binds a connection's target tag.
class CTargetItem final : public CItem {
 public:
  explicit CTargetItem(CDXConnectionNode& owner) : m_owner(owner) {}
  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int result, DWORD transaction) override;

  VARTYPE type = VT_EMPTY;

 private:
  CDXConnectionNode& m_owner;
};

class CDXConnectionNode final : public std::enable_shared_from_this<CDXConnectionNode> {
 public:
  // The items of a connection, in the order they are created.
  enum Item {
    kSelf,
    kVersion,
    kDescription,
    kKeyword,
    kDefaultSourceItemConnected,
    kDefaultTargetItemConnected,
    kDefaultOverridden,
    kDefaultOverrideValue,
    kSubstituteValue,
    kEnableSubstituteValue,
    kTargetItemPath,
    kTargetItemName,
    kSourceServerName,
    kSourceItemPath,
    kSourceItemName,
    kQueueSize,
    kUpdateRate,
    kDeadband,
    kVendorData,
    kStatus,
    kState,
    kWriteValue,
    kWriteTimestamp,
    kWriteQuality,
    kWriteErrorId,
    kWriteErrorDiagnostic,
    kSourceValue,
    kSourceTimestamp,
    kSourceQuality,
    kSourceErrorId,
    kSourceErrorDiagnostic,
    kActualUpdateRate,
    kQueueHighWaterMark,
    kQueueFlushCount,
    kSourceItemConnected,
    kTargetItemConnected,
    kOverridden,
    kOverrideValue,
    kItemCount
  };

  explicit CDXConnectionNode(TargetRegistry& targets);
  // A new connection named `name`, without items until its definition is applied.
  CDXConnectionNode(TargetRegistry& targets, const CString& name);
  ~CDXConnectionNode();
  CDXConnectionNode(const CDXConnectionNode&) = delete;
  CDXConnectionNode& operator=(const CDXConnectionNode&) = delete;

  // The stored record: false for a short or malformed one (E_INVALID_CONFIG_FILE for the
  // engine) or when the items cannot be made.
  bool Load(ArchiveReader& in);
  bool Save(ArchiveWriter& out) const;

  const CString& GetName() const { return m_name; }
  CString GetItemName() const;
  std::vector<CString> GetBrowsePaths() const;
  const DxItem& GetItem(Item item) const { return m_items[item]; }
  CString GetVersion() const { return m_items[kVersion].Text(); }
  CString GetSourceServerName() const { return m_items[kSourceServerName].Text(); }
  // "TargetItemPath.TargetItemName", or the name alone without a path.
  CString GetTargetItemId() const;
  bool IsTargetAttached() const;

  // Creates the items at the location of the first browse path.
  bool CreateItems();
  void RemoveItems();
  // Moves the items to the location of the (new) first browse path, keeping every value;
  // false when they cannot be made again.
  bool Relocate(const std::vector<CString>* browsePaths);
  // The status takes the configured defaults.
  void ResetStatusToDefaults();

  // The checks of a definition before it is applied, first failing one wins: target,
  // browse paths, override and substitute types, queue size, source server (`serverKnown`:
  // a source server of the definition's name is configured).
  HRESULT Validate(const OpcDxConnection& definition, DWORD maxQueueSize, bool serverKnown) const;
  // Applies the fields whose bits are set; `sourceChanged` tells whether the source server,
  // source item, update rate or deadband changed, so that the connection resubscribes. A
  // connection without items gets them here, at its first browse path or at the root.
  HRESULT Apply(OpcDxConnection& definition, bool& sourceChanged);
  // The whole definition, strings and values in task memory owned by the caller.
  void GetDefinition(OpcDxConnection& definition) const;
  // Whether every field whose bit is set in `mask` equals this connection's.
  bool Matches(const OpcDxConnection& mask) const;
  // Config to status (`changed`: the source item or override flag moved, so the connection
  // resubscribes) or status to config (a new version).
  HRESULT CopyDefaults(bool configToStatus, bool& changed);
  // A success code reports the special value written last; "WriteErrorID" := the code.
  void SetWriteError(HRESULT code);
  // "SourceErrorID" := `code`; an error writes the override or the substitute value to a
  // connected target.
  void SetSourceError(HRESULT code);
  // "DXConnectionState" := the text of state `state` (1 initializing to 6 targetItemNotFound).
  void SetState(int state);
  void SetActualUpdateRate(DWORD rate);
  // One value of the source item; called on the source server's callback threads.
  void OnSourceValue(const VARIANT& value, const FILETIME& time, WORD quality);
  // The source server the connection is attached to, for resubscribing on client writes.
  void SetSourceServer(const std::shared_ptr<CSourceServerNode>& server);
  // A client's write into one of the four writable status items.
  int OnItemWrite(CTag* tag, const VARIANT& value, DWORD transaction);
  // Hands the name, tags, times and browse paths to `next`, which answers the tags' writes
  // from now on and attaches its own target item when the target is connected. This record
  // then leaves the tags and the target's registration alone when it goes.
  void TransferTo(CDXConnectionNode& next);

  void UpdateConfigurationXml();
  void UpdateStatusXml();

 private:
  void SetLocation();
  // Writes `value` to the target with quality `quality`; true when the host accepted it.
  bool WriteTarget(const VARIANT& value, WORD quality);
  void Resubscribe();
  bool AttachTarget();
  bool AttachTarget(const CString& id);
  void DetachTarget();

  TargetRegistry& m_targets;
  CString m_name;
  CString m_itemPath;
  CString m_itemName;
  CString m_location;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxRecord};
  std::array<DxItem, kItemCount> m_items = MakeItems<kItemCount>(m_lock);
  std::vector<CString> m_browsePaths;
  std::unique_ptr<CTargetItem> m_target;
  bool m_attached = false;
  bool m_registered = false;
  std::optional<FILETIME> m_sourceTime;
  std::optional<FILETIME> m_writeTime;
  bool m_overrideWritten = false;
  bool m_substituteWritten = false;
  bool m_moved = false;
  std::weak_ptr<CSourceServerNode> m_server;
  std::shared_ptr<ConnectionWriter> m_writer = std::make_shared<ConnectionWriter>(this);
};

}  // namespace nx::dx
