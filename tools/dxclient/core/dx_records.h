// The client's copies of a connected OPC DX server's source servers and DX connections, as
// the server's configuration interface returns them, with the texts the property view shows
// and, in monitor mode, the latest status read from each one's status item.
#pragma once

#include <vector>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/com/owned_variant.h"
#include "platform/opc/opc_dx.h"
#include "platform/sync/ordered_mutex.h"
#include "tools/dxclient/core/server_entry.h"
#include "tools/dxclient/core/status_documents.h"

namespace nx::dxclient {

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
  CString GetStatusText(int index) const;
  // A new value of the status item.
  void OnStatusUpdate(const VARIANT& value, WORD quality);

  const CString& GetItemName() const { return m_itemName; }
  const CString& GetServerType() const { return m_serverType; }
  const CString& GetServerUrl() const { return m_serverUrl; }
  const CString& GetVersion() const { return m_version; }
  bool IsDefaultConnected() const { return m_defaultConnected; }
  const CString& GetStatusItemId() const { return m_statusItemId; }
  OPCHANDLE GetStatusHandle() const { return m_statusHandle; }
  void SetStatusHandle(OPCHANDLE handle) { m_statusHandle = handle; }

 private:
  CString m_itemName;
  CString m_serverType;
  CString m_serverUrl;
  CString m_version;
  bool m_defaultConnected = false;
  CString m_statusItemId;
  OPCHANDLE m_statusHandle = 0;
  mutable nx::sync::OrderedMutex m_statusLock{nx::sync::LockLevel::kTool};
  SourceServerStatusTexts m_status;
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
  void OnStatusUpdate(const VARIANT& value, WORD quality);

  const CString& GetItemName() const { return m_itemName; }
  const CString& GetVersion() const { return m_version; }
  const std::vector<CString>& GetBrowsePaths() const { return m_browsePaths; }
  const CString& GetStatusItemId() const { return m_statusItemId; }
  OPCHANDLE GetStatusHandle() const { return m_statusHandle; }
  void SetStatusHandle(OPCHANDLE handle) { m_statusHandle = handle; }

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
  CString m_statusItemId;
  OPCHANDLE m_statusHandle = 0;
  mutable nx::sync::OrderedMutex m_statusLock{nx::sync::LockLevel::kTool};
  ConnectionStatusTexts m_status;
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
