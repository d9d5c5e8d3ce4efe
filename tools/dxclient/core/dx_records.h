// The client's copies of a connected OPC DX server's source servers and DX connections, as
// the server's configuration interface returns them, with the texts the property view shows
// and, in monitor mode, the latest status read from each one's status item.
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/com/owned_variant.h"
#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_types.h"
#include "platform/sync/ordered_mutex.h"
#include "tools/dxclient/core/record_types.h"
#include "tools/dxclient/core/status_documents.h"

namespace nx::dxclient {

// A record's status item in the monitor group: its ID, its server handle there (0 for none)
// and the texts of its latest value, kept under their own lock.
template <std::size_t N>
class RecordStatus {
 public:
  using Texts = std::array<CString, N>;
  using Reader = void (*)(const VARIANT& value, WORD quality, Texts& texts);

  explicit RecordStatus(Reader reader) : m_reader(reader) {}

  const CString& GetItemId() const { return m_itemId; }
  void SetItemId(const CString& itemId) { m_itemId = itemId; }
  OPCHANDLE GetHandle() const { return m_handle; }
  void SetHandle(OPCHANDLE handle) { m_handle = handle; }
  CString GetText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return CString();
    std::lock_guard lock(m_lock);
    return m_texts[static_cast<std::size_t>(index)];
  }
  void Update(const VARIANT& value, WORD quality) {
    std::lock_guard lock(m_lock);
    m_reader(value, quality, m_texts);
  }

 private:
  Reader m_reader;
  CString m_itemId;
  OPCHANDLE m_handle = 0;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
  Texts m_texts;
};

// A source server as the source server dialog hands it over.
struct SourceServerAttributes {
  CString name;
  CString serverType;
  CString serverUrl;
  bool defaultConnected = true;
};

// A DX connection as the DX connection dialog hands it over.
struct DxConnectionAttributes {
  CString name;
  std::vector<CString> browsePaths;
  CString sourceServerName;
  CString sourceItemName;
  CString sourceItemPath;
  DWORD updateRate = 1000;
  float deadband = 0;
  bool defaultSourceItemConnected = true;
  CString targetItemName;
  CString targetItemPath;
  bool enableSubstituteValue = false;
  nx::com::OwnedVariant substituteValue;
  bool defaultOverridden = false;
  nx::com::OwnedVariant overrideValue;
  bool defaultTargetItemConnected = true;
};

class CSourceServer final : public CTableObj {
 public:
  static constexpr int kPropertyCount = 5;
  static constexpr int kStatusCount = 9;

  explicit CSourceServer(const OpcDxSourceServer& server);

  // Copies item name, server type, server URL, version and default connection, and sets the
  // status item ID.
  void Assign(const OpcDxSourceServer& server);

  // The configuration view's rows: name, item name, server URL, server type, default
  // connected.
  CString GetPropertyCaption(int index) const;
  CString GetPropertyText(int index);
  // The monitor view's rows, read under the record's lock.
  CString GetStatusCaption(int index) const;
  CString GetStatusText(int index) const { return m_status.GetText(index); }
  // A new value of the status item.
  void OnStatusUpdate(const VARIANT& value, WORD quality) { m_status.Update(value, quality); }
  RecordStatus<kStatusCount>& Status() { return m_status; }

  const CString& GetItemName() const { return m_itemName; }
  const CString& GetServerType() const { return m_serverType; }
  const CString& GetServerUrl() const { return m_serverUrl; }
  const CString& GetDxVersion() const { return m_version; }
  bool IsDefaultConnected() const { return m_defaultConnected; }

 private:
  CString m_itemName;
  CString m_serverType;
  CString m_serverUrl;
  CString m_version;
  bool m_defaultConnected = false;
  RecordStatus<kStatusCount> m_status{ReadSourceServerStatus};
};

class CDxConnection final : public CTableObj {
 public:
  static constexpr int kPropertyCount = 16;
  static constexpr int kStatusCount = 16;

  explicit CDxConnection(const OpcDxConnection& connection);

  // Copies every field the client shows and sets the status item path.
  void Assign(const OpcDxConnection& connection);

  CString GetPropertyCaption(int index) const;
  CString GetPropertyText(int index);
  CString GetStatusCaption(int index) const;
  // Read under the record's lock; the source and write values on one line.
  CString GetStatusText(int index) const;
  void OnStatusUpdate(const VARIANT& value, WORD quality) { m_status.Update(value, quality); }
  RecordStatus<kStatusCount>& Status() { return m_status; }

  const CString& GetItemName() const { return m_itemName; }
  const CString& GetDxVersion() const { return m_version; }
  const std::vector<CString>& GetBrowsePaths() const { return m_browsePaths; }
  // The record as the DX connection dialog edits it.
  DxConnectionAttributes GetAttributes() const;

 private:
  CString m_itemName;
  std::vector<CString> m_browsePaths;
  CString m_version;
  CString m_sourceServerName;
  CString m_sourceItemName;
  CString m_sourceItemPath;
  bool m_defaultSourceItemConnected = false;
  DWORD m_updateRate = 0;
  float m_deadband = 0;
  CString m_targetItemName;
  CString m_targetItemPath;
  bool m_defaultTargetItemConnected = false;
  bool m_defaultOverridden = false;
  nx::com::OwnedVariant m_defaultOverrideValue;
  bool m_enableSubstituteValue = false;
  nx::com::OwnedVariant m_substituteValue;
  RecordStatus<kStatusCount> m_status{ReadConnectionStatus};
};

// A DX server's source servers, sorted by name ignoring case.
class CSourceServerList final : public CTable {
 public:
  static constexpr int kGrowthStep = 64;
  CSourceServerList() : CTable(kRecordSourceServer, false, kGrowthStep) {}
  CTableObj* CreateRecord() override { return nullptr; }
  CSourceServer* GetServer(int index) const { return static_cast<CSourceServer*>(GetAt(index)); }
};

// A DX server's DX connections, sorted by name ignoring case.
class CDxConnectionList final : public CTable {
 public:
  static constexpr int kGrowthStep = 64;
  CDxConnectionList() : CTable(kRecordDxConnection, false, kGrowthStep) {}
  CTableObj* CreateRecord() override { return nullptr; }
  CDxConnection* GetConnection(int index) const { return static_cast<CDxConnection*>(GetAt(index)); }
  // Adds a record made from `connection` unless one of that name exists (which stays as it
  // was); true when added.
  bool AddFromStruct(const OpcDxConnection& connection);
};

// A value's text and type name, "text (type)", or empty when it has no text.
CString ValueWithTypeText(const VARIANT& value);

}  // namespace nx::dxclient
