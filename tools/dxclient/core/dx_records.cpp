#include "tools/dxclient/core/dx_records.h"

#include <array>
#include <mutex>

#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/value_names.h"

namespace nx::dxclient {
namespace {

constexpr std::array<unsigned, CSourceServer::kPropertyCount> kSourceServerCaptions{
    kTextName, kTextItemName, kTextServerUrl, kTextServerType, kTextDefaultServerConnected};

constexpr std::array<unsigned, CSourceServer::kStatusCount> kSourceServerStatusCaptions{
    kTextConnectFailCount, kTextConnectStatus,   kTextErrorDiagnostic,
    kTextErrorId,          kTextLastConnectFail, kTextLastConnect,
    kTextLastDataChange,   kTextPingTime,        kTextSourceServerConnected};

constexpr std::array<unsigned, CDxConnection::kPropertyCount> kConnectionCaptions{
    kTextName,
    kTextItemName,
    kTextBrowsePaths,
    kTextSourceServerName,
    kTextSourceItemName,
    kTextSourceItemPath,
    kTextDefaultSourceItemConnected,
    kTextTargetItemName,
    kTextTargetItemPath,
    kTextDefaultTargetItemConnected,
    kTextUpdateRate,
    kTextDeadband,
    kTextEnableSubstituteValue,
    kTextSubstituteValue,
    kTextDefaultOverridden,
    kTextDefaultOverrideValue,
};

constexpr std::array<unsigned, CDxConnection::kStatusCount> kConnectionStatusCaptions{
    kTextActualUpdateRate,      kTextConnectionState, kTextOverridden,          kTextOverrideValue,
    kTextSourceErrorDiagnostic, kTextSourceErrorId,   kTextSourceItemConnected, kTextSourceQuality,
    kTextSourceTimestamp,       kTextSourceValue,     kTextTargetItemConnected, kTextWriteErrorDiagnostic,
    kTextWriteErrorId,          kTextWriteQuality,    kTextWriteTimestamp,      kTextWriteValue,
};

// The connection status rows that show a value, put on one line.
constexpr int kSourceValueRow = 9;
constexpr int kWriteValueRow = 15;

template <std::size_t N>
CString Caption(const std::array<unsigned, N>& captions, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? ClientText(captions[static_cast<std::size_t>(index)])
                                                           : CString();
}

CString YesNo(bool value) { return ClientText(value ? kTextYes : kTextNo); }

CString Text(LPCWSTR text) { return text != nullptr ? CString(text) : CString(); }

}  // namespace

CString ValueWithTypeText(const VARIANT& value) {
  VARIANT converted;
  VariantInit(&converted);
  CString shown;
  if (SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_BSTR)) && converted.vt == VT_BSTR &&
      converted.bstrVal != nullptr && converted.bstrVal[0] != 0) {
    shown.Format(u"%s (%s)", static_cast<const WCHAR*>(converted.bstrVal), GetVariantTypeName(value.vt));
  }
  VariantClear(&converted);
  return shown;
}

CSourceServer::CSourceServer(const OpcDxSourceServer& server) : CTableObj(kRecordSourceServer, false, 0) {
  SetName(Text(server.szName));
  Assign(server);
}

void CSourceServer::Assign(const OpcDxSourceServer& server) {
  m_itemName = Text(server.szItemName);
  m_serverType = Text(server.szServerType);
  m_serverUrl = Text(server.szServerURL);
  m_version = Text(server.szVersion);
  m_defaultConnected = server.bDefaultSourceServerConnected != FALSE;
  CString statusItemId;
  statusItemId.Format(u"%s/Status", static_cast<const WCHAR*>(m_itemName));
  m_status.SetItemId(statusItemId);
}

CString CSourceServer::GetPropertyCaption(int index) const { return Caption(kSourceServerCaptions, index); }

CString CSourceServer::GetPropertyText(int index) {
  switch (index) {
    case 0:
      return CString(GetName());
    case 1:
      return m_itemName;
    case 2:
      return m_serverUrl;
    case 3:
      return m_serverType;
    case 4:
      return YesNo(m_defaultConnected);
    default:
      return CString();
  }
}

CString CSourceServer::GetStatusCaption(int index) const { return Caption(kSourceServerStatusCaptions, index); }

CDxConnection::CDxConnection(const OpcDxConnection& connection) : CTableObj(kRecordDxConnection, false, 0) {
  SetName(Text(connection.szName));
  Assign(connection);
}

DxConnectionAttributes CDxConnection::GetAttributes() const {
  DxConnectionAttributes attributes;
  attributes.name = const_cast<CDxConnection*>(this)->GetName();
  attributes.browsePaths = m_browsePaths;
  attributes.sourceServerName = m_sourceServerName;
  attributes.sourceItemName = m_sourceItemName;
  attributes.sourceItemPath = m_sourceItemPath;
  attributes.updateRate = m_updateRate;
  attributes.deadband = m_deadband;
  attributes.defaultSourceItemConnected = m_defaultSourceItemConnected;
  attributes.targetItemName = m_targetItemName;
  attributes.targetItemPath = m_targetItemPath;
  attributes.enableSubstituteValue = m_enableSubstituteValue;
  attributes.substituteValue = m_substituteValue;
  attributes.defaultOverridden = m_defaultOverridden;
  attributes.overrideValue = m_defaultOverrideValue;
  attributes.defaultTargetItemConnected = m_defaultTargetItemConnected;
  return attributes;
}

void CDxConnection::Assign(const OpcDxConnection& connection) {
  m_itemName = Text(connection.szItemName);
  m_browsePaths.clear();
  for (DWORD i = 0; connection.pszBrowsePaths != nullptr && i < connection.dwBrowsePathCount; ++i) {
    m_browsePaths.push_back(Text(connection.pszBrowsePaths[i]));
  }
  m_version = Text(connection.szVersion);
  m_sourceServerName = Text(connection.szSourceServerName);
  m_sourceItemName = Text(connection.szSourceItemName);
  m_sourceItemPath = Text(connection.szSourceItemPath);
  m_defaultSourceItemConnected = connection.bDefaultSourceItemConnected != FALSE;
  m_updateRate = connection.dwUpdateRate;
  m_deadband = connection.fltDeadBand;
  m_targetItemName = Text(connection.szTargetItemName);
  m_targetItemPath = Text(connection.szTargetItemPath);
  m_defaultTargetItemConnected = connection.bDefaultTargetItemConnected != FALSE;
  m_defaultOverridden = connection.bDefaultOverridden != FALSE;
  m_defaultOverrideValue.Assign(connection.vDefaultOverrideValue);
  m_enableSubstituteValue = connection.bEnableSubstituteValue != FALSE;
  m_substituteValue.Assign(connection.vSubstituteValue);
  CString statusItemId;
  statusItemId.Format(u"%s/Status", static_cast<const WCHAR*>(m_itemName));
  m_status.SetItemId(statusItemId);
}

CString CDxConnection::GetPropertyCaption(int index) const { return Caption(kConnectionCaptions, index); }

CString CDxConnection::GetPropertyText(int index) {
  CString text;
  switch (index) {
    case 0:
      return CString(GetName());
    case 1:
      return m_itemName;
    case 2:
      for (std::size_t i = 0; i < m_browsePaths.size(); ++i) {
        if (i > 0) text += u", ";
        text += m_browsePaths[i];
      }
      return text;
    case 3:
      return m_sourceServerName;
    case 4:
      return m_sourceItemName;
    case 5:
      return m_sourceItemPath;
    case 6:
      return YesNo(m_defaultSourceItemConnected);
    case 7:
      return m_targetItemName;
    case 8:
      return m_targetItemPath;
    case 9:
      return YesNo(m_defaultTargetItemConnected);
    case 10:
      text.Format(u"%d", static_cast<int>(m_updateRate));
      return text;
    case 11:
      text.Format(u"%f", static_cast<double>(m_deadband));
      return text;
    case 12:
      return YesNo(m_enableSubstituteValue);
    case 13:
      return ValueWithTypeText(m_substituteValue.Get());
    case 14:
      return YesNo(m_defaultOverridden);
    case 15:
      return ValueWithTypeText(m_defaultOverrideValue.Get());
    default:
      return text;
  }
}

CString CDxConnection::GetStatusCaption(int index) const { return Caption(kConnectionStatusCaptions, index); }

CString CDxConnection::GetStatusText(int index) const {
  const CString text = m_status.GetText(index);
  return index == kSourceValueRow || index == kWriteValueRow ? StatusTextOnOneLine(text) : text;
}

bool CDxConnectionList::AddFromStruct(const OpcDxConnection& connection) {
  if (Find(Text(connection.szName)) != nullptr) return false;
  auto* record = new CDxConnection(connection);
  if (Add(record) < 0) {
    delete record;
    return false;
  }
  return true;
}

}  // namespace nx::dxclient
