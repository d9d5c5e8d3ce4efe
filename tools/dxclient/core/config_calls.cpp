// A DX server's configuration calls and the address-space browse of an OPC server.
#include <string>

#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;

constexpr WCHAR kPositionSeparator = u'\u0007';

// Every string of an enumerator, freed as taken.
void EnumStringsToArray(IEnumString* strings, std::vector<CString>& array) {
  if (strings == nullptr) return;
  strings->Reset();
  LPOLESTR text = nullptr;
  ULONG fetched = 0;
  while (strings->Next(1, &text, &fetched) == S_OK && fetched == 1) {
    array.emplace_back(text != nullptr ? text : u"");
    CoTaskMemFree(text);
    text = nullptr;
  }
}

// Frees what a general response holds.
void FreeResponse(OpcDxGeneralResponse& response) {
  CoTaskMemFree(response.szConfigurationVersion);
  for (DWORD i = 0; response.pIdentifiedResults != nullptr && i < response.dwCount; ++i) {
    CoTaskMemFree(response.pIdentifiedResults[i].szItemPath);
    CoTaskMemFree(response.pIdentifiedResults[i].szItemName);
    CoTaskMemFree(response.pIdentifiedResults[i].szVersion);
  }
  CoTaskMemFree(response.pIdentifiedResults);
  response = OpcDxGeneralResponse{};
}

void FreeSourceServer(OpcDxSourceServer& server) {
  for (LPWSTR text : {server.szItemPath, server.szItemName, server.szVersion, server.szName, server.szDescription,
                      server.szServerType, server.szServerURL}) {
    CoTaskMemFree(text);
  }
}

// The entry's result of a call that returned a general response: its first identified
// result when the call succeeded and there is one, else the call's own.
HRESULT EntryResultOf(HRESULT call, const OpcDxGeneralResponse& response) {
  if (SUCCEEDED(call) && response.dwCount > 0 && response.pIdentifiedResults != nullptr) {
    return response.pIdentifiedResults[0].hResultCode;
  }
  return call;
}

CString Formatted(unsigned textId, const CString& argument) {
  CString text;
  text.Format(static_cast<const WCHAR*>(ClientText(textId)), static_cast<const WCHAR*>(argument));
  return text;
}

CString CodeText(HRESULT code) {
  CString text;
  text.Format(u"0x%08X", static_cast<unsigned>(code));
  return text;
}

// The text of an attributes field for a request (the server only reads it).
LPWSTR Chars(std::u16string& text) { return text.data(); }

// What a source server change sends: the attributes, and the record's item name and version.
struct SourceServerRequest {
  std::u16string itemName, version, name, serverType, serverUrl;
  OpcDxSourceServer server{};

  SourceServerRequest(DWORD mask, const SourceServerAttributes& attributes)
      : name(static_cast<const WCHAR*>(attributes.name)),
        serverType(static_cast<const WCHAR*>(attributes.serverType)),
        serverUrl(static_cast<const WCHAR*>(attributes.serverUrl)) {
    server.dwMask = mask;
    server.szName = Chars(name);
    server.szServerType = Chars(serverType);
    server.szServerURL = Chars(serverUrl);
    server.bDefaultSourceServerConnected = attributes.defaultConnected ? TRUE : FALSE;
  }
  void Identify(const CString& item, const CString* recordVersion) {
    itemName = static_cast<const WCHAR*>(item);
    server.szItemName = Chars(itemName);
    if (recordVersion != nullptr) {
      version = static_cast<const WCHAR*>(*recordVersion);
      server.szVersion = Chars(version);
      server.dwMask |= OpcDxMask_Version;
    }
  }
  // The item name and version the server gave the entry.
  void Accept(const OpcDxGeneralResponse& response) {
    if (response.dwCount == 0 || response.pIdentifiedResults == nullptr) return;
    const OpcDxIdentifiedResult& result = response.pIdentifiedResults[0];
    if (result.szItemName != nullptr) itemName = result.szItemName;
    if (result.szVersion != nullptr) version = result.szVersion;
    server.szItemName = Chars(itemName);
    server.szVersion = Chars(version);
  }
};

// The messages of one operation: an entry error with the server's text, with the code only,
// no configuration interface, and any other failure.
struct OperationTexts {
  unsigned known;
  unsigned codeOnly;
  unsigned noInterface;
  unsigned other;
};

constexpr OperationTexts kAddServerTexts{kTextAddServerRejected, kTextAddServerRejectedCode, kTextAddServerNoInterface,
                                         kTextAddServerFailed};
constexpr OperationTexts kModifyServerTexts{kTextModifyServerRejected, kTextModifyServerRejectedCode,
                                            kTextModifyServerNoInterface, kTextModifyServerFailed};
constexpr OperationTexts kDeleteServerTexts{kTextDeleteServerRejected, kTextDeleteServerRejectedCode,
                                            kTextDeleteServerNoInterface, kTextDeleteServerFailed};
constexpr OperationTexts kAddConnectionTexts{kTextAddConnectionRejected, kTextAddConnectionRejectedCode,
                                             kTextAddConnectionNoInterface, kTextAddConnectionFailed};
constexpr OperationTexts kModifyConnectionTexts{kTextModifyConnectionRejected, kTextModifyConnectionRejectedCode,
                                                kTextModifyConnectionNoInterface, kTextModifyConnectionFailed};
constexpr OperationTexts kDeleteConnectionTexts{kTextDeleteConnectionRejected, kTextDeleteConnectionRejectedCode,
                                                kTextDeleteConnectionNoInterface, kTextDeleteConnectionFailed};
constexpr OperationTexts kResetTexts{kTextResetRejected, kTextResetRejectedCode, kTextResetNoInterface,
                                     kTextResetFailed};

// What an operation returns: the failure (with the fallback text when none was set), or 0.
HRESULT Finished(HRESULT result, const OperationTexts& texts, CString& error) {
  if (SUCCEEDED(result)) return S_OK;
  if (error.IsEmpty()) error = ClientText(texts.other);
  return result;
}

// What a DX connection change sends, from the dialog's attributes.
struct ConnectionRequest {
  std::u16string itemName, version, name, sourceServerName, sourceItemName, sourceItemPath, targetItemName,
      targetItemPath;
  std::vector<std::u16string> paths;
  std::vector<LPWSTR> pathPointers;
  OpcDxConnection connection{};

  ConnectionRequest(DWORD mask, const DxConnectionAttributes& attributes)
      : name(static_cast<const WCHAR*>(attributes.name)),
        sourceServerName(static_cast<const WCHAR*>(attributes.sourceServerName)),
        sourceItemName(static_cast<const WCHAR*>(attributes.sourceItemName)),
        sourceItemPath(static_cast<const WCHAR*>(attributes.sourceItemPath)),
        targetItemName(static_cast<const WCHAR*>(attributes.targetItemName)),
        targetItemPath(static_cast<const WCHAR*>(attributes.targetItemPath)) {
    for (const CString& path : attributes.browsePaths) paths.emplace_back(static_cast<const WCHAR*>(path));
    for (std::u16string& path : paths) pathPointers.push_back(path.data());
    connection.dwMask = mask;
    connection.dwBrowsePathCount = static_cast<DWORD>(pathPointers.size());
    connection.pszBrowsePaths = pathPointers.empty() ? nullptr : pathPointers.data();
    connection.szName = Chars(name);
    connection.bDefaultSourceItemConnected = attributes.defaultSourceItemConnected ? TRUE : FALSE;
    connection.bDefaultTargetItemConnected = attributes.defaultTargetItemConnected ? TRUE : FALSE;
    connection.bDefaultOverridden = attributes.defaultOverridden ? TRUE : FALSE;
    // The server only reads the values; they stay owned by the attributes.
    connection.vDefaultOverrideValue = attributes.overrideValue.Get();
    connection.vSubstituteValue = attributes.substituteValue.Get();
    connection.bEnableSubstituteValue = attributes.enableSubstituteValue ? TRUE : FALSE;
    connection.szTargetItemPath = Chars(targetItemPath);
    connection.szTargetItemName = Chars(targetItemName);
    connection.szSourceServerName = Chars(sourceServerName);
    connection.szSourceItemPath = Chars(sourceItemPath);
    connection.szSourceItemName = Chars(sourceItemName);
    connection.dwUpdateRate = attributes.updateRate;
    connection.fltDeadBand = attributes.deadband;
  }
  void Identify(const CString& item, const CString* recordVersion) {
    itemName = static_cast<const WCHAR*>(item);
    connection.szItemName = Chars(itemName);
    if (recordVersion != nullptr) {
      version = static_cast<const WCHAR*>(*recordVersion);
      connection.szVersion = Chars(version);
      connection.dwMask |= OpcDxMask_Version;
    }
  }
  void Accept(const OpcDxGeneralResponse& response) {
    if (response.dwCount == 0 || response.pIdentifiedResults == nullptr) return;
    const OpcDxIdentifiedResult& result = response.pIdentifiedResults[0];
    if (result.szItemName != nullptr) itemName = result.szItemName;
    if (result.szVersion != nullptr) version = result.szVersion;
    connection.szItemName = Chars(itemName);
    connection.szVersion = Chars(version);
  }
};

void FreeConnection(OpcDxConnection& connection) {
  for (LPWSTR text :
       {connection.szItemPath, connection.szItemName, connection.szVersion, connection.szName, connection.szDescription,
        connection.szKeyword, connection.szTargetItemPath, connection.szTargetItemName, connection.szSourceServerName,
        connection.szSourceItemPath, connection.szSourceItemName, connection.szVendorData}) {
    CoTaskMemFree(text);
  }
  for (DWORD i = 0; connection.pszBrowsePaths != nullptr && i < connection.dwBrowsePathCount; ++i) {
    CoTaskMemFree(connection.pszBrowsePaths[i]);
  }
  CoTaskMemFree(connection.pszBrowsePaths);
  VariantClear(&connection.vDefaultOverrideValue);
  VariantClear(&connection.vSubstituteValue);
}

// Mask bits of a DX connection's every attribute the dialog sets.
constexpr DWORD kAddConnectionMask = 0x1BFF98;
constexpr DWORD kModifyConnectionMask = kAddConnectionMask | OpcDxMask_ItemName;  // 0x1BFF9A
constexpr WCHAR kRootBrowsePath[] = u"/";

constexpr DWORD kAddSourceServerMask =
    OpcDxMask_Name | OpcDxMask_ServerType | OpcDxMask_ServerURL | OpcDxMask_DefaultSourceServerConnected;  // 0x1C00010
constexpr DWORD kModifySourceServerMask = kAddSourceServerMask | OpcDxMask_ItemName;                       // 0x1C00012

}  // namespace

CString COpcServerEntry::EntryError(HRESULT entryResult, HRESULT callResult, unsigned knownText,
                                    unsigned codeText) const {
  LPWSTR text = nullptr;
  if (m_server && SUCCEEDED(m_server->GetErrorString(entryResult, 0, &text)) && text != nullptr) {
    const CString known = Formatted(knownText, CString(text));
    CoTaskMemFree(text);
    return known;
  }
  return Formatted(codeText, CodeText(callResult));
}

bool COpcServerEntry::BrowseAddressSpace(const CString& position, std::vector<CString>& branches,
                                         std::vector<CString>& leaves, std::vector<CString>& itemIds) {
  if (!m_connected.load() && !Connect(false, false)) return false;
  if (!m_browse) return false;
  while (SUCCEEDED(m_browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) {
  }
  int start = 0;
  for (int end = position.Find(kPositionSeparator); end >= 0; end = position.Find(kPositionSeparator, start)) {
    std::u16string name(static_cast<const WCHAR*>(position.Mid(start, end - start)));
    if (FAILED(m_browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, name.c_str()))) break;
    start = end + 1;
  }
  ComPtr<IEnumString> found;
  if (m_hierarchical && SUCCEEDED(m_browse->BrowseOPCItemIDs(OPC_BRANCH, u"", VT_EMPTY, 0, found.Receive()))) {
    EnumStringsToArray(found.Get(), branches);
  }
  const std::size_t firstLeaf = leaves.size();
  if (SUCCEEDED(m_browse->BrowseOPCItemIDs(OPC_LEAF, u"", VT_EMPTY, 0, found.Receive()))) {
    EnumStringsToArray(found.Get(), leaves);
  }
  for (std::size_t i = firstLeaf; i < leaves.size(); ++i) {
    std::u16string leaf(static_cast<const WCHAR*>(leaves[i]));
    LPWSTR itemId = nullptr;
    if (SUCCEEDED(m_browse->GetItemID(leaf.data(), &itemId)) && itemId != nullptr) itemIds.emplace_back(itemId);
    CoTaskMemFree(itemId);
  }
  return true;
}

CSourceServerList* COpcServerEntry::QuerySourceServers() {
  m_sourceServers.DeleteAll();
  if (!m_connected.load() && !Connect(false, false)) return nullptr;
  if (!m_configuration) return nullptr;
  DWORD count = 0;
  OpcDxSourceServer* servers = nullptr;
  const HRESULT result = m_configuration->GetServers(&count, &servers);
  for (DWORD i = 0; SUCCEEDED(result) && servers != nullptr && i < count; ++i) {
    if (m_sourceServers.Find(servers[i].szName != nullptr ? servers[i].szName : u"") == nullptr) {
      auto* record = new CSourceServer(servers[i]);
      if (m_sourceServers.Add(record) < 0) delete record;
    }
  }
  for (DWORD i = 0; servers != nullptr && i < count; ++i) FreeSourceServer(servers[i]);
  CoTaskMemFree(servers);
  return SUCCEEDED(result) && servers != nullptr && count > 0 ? &m_sourceServers : nullptr;
}

CSourceServer* COpcServerEntry::FindSourceServerByUrl(const CString& serverUrl) {
  QuerySourceServers();
  for (int i = 0; i < m_sourceServers.GetCount(); ++i) {
    CSourceServer* server = m_sourceServers.GetServer(i);
    if (server->GetServerUrl().CompareNoCase(serverUrl) == 0) return server;
  }
  return nullptr;
}

void COpcServerEntry::RefreshSourceServer(const WCHAR* name) {
  auto* record = static_cast<CSourceServer*>(m_sourceServers.Find(name));
  if (record == nullptr || !m_configuration) return;
  DWORD count = 0;
  OpcDxSourceServer* servers = nullptr;
  const HRESULT result = m_configuration->GetServers(&count, &servers);
  bool refreshed = false;
  for (DWORD i = 0; servers != nullptr && i < count; ++i) {
    if (SUCCEEDED(result) && !refreshed && servers[i].szName != nullptr &&
        CString(servers[i].szName).CompareNoCase(name) == 0) {
      record->Assign(servers[i]);
      refreshed = true;
    }
    FreeSourceServer(servers[i]);
  }
  CoTaskMemFree(servers);
}

void COpcServerEntry::RefreshDXConnection(const WCHAR* name) {
  auto* record = static_cast<CDxConnection*>(m_dxConnections.Find(name));
  if (record == nullptr || !m_configuration) return;
  std::u16string root(kRootBrowsePath);
  std::u16string itemName(static_cast<const WCHAR*>(record->GetItemName()));
  OpcDxConnection mask{};
  mask.dwMask = OpcDxMask_ItemName;
  mask.szItemName = Chars(itemName);
  HRESULT* errors = nullptr;
  DWORD count = 0;
  OpcDxConnection* connections = nullptr;
  const HRESULT result =
      m_configuration->QueryDXConnections(root.data(), 1, &mask, TRUE, &errors, &count, &connections);
  for (DWORD i = 0; connections != nullptr && i < count; ++i) {
    if (SUCCEEDED(result) && i == 0) {
      record->Assign(connections[i]);
      for (DWORD p = 0; connections[i].pszBrowsePaths != nullptr && p < connections[i].dwBrowsePathCount; ++p) {
        if (connections[i].pszBrowsePaths[p] != nullptr) m_browsePaths.insert(connections[i].pszBrowsePaths[p]);
      }
    }
    FreeConnection(connections[i]);
  }
  CoTaskMemFree(connections);
  CoTaskMemFree(errors);
}

HRESULT COpcServerEntry::AddSourceServer(const SourceServerAttributes& attributes, CString& error) {
  if (!m_configuration) {
    error = ClientText(kAddServerTexts.noInterface);
    return E_NOINTERFACE;
  }
  SourceServerRequest request(kAddSourceServerMask, attributes);
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->AddServers(1, &request.server, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) error = EntryError(result, call, kAddServerTexts.known, kAddServerTexts.codeOnly);
  } else {
    request.Accept(response);
    auto* record = new CSourceServer(request.server);
    if (m_sourceServers.Add(record) < 0) delete record;
  }
  FreeResponse(response);
  return Finished(result, kAddServerTexts, error);
}

HRESULT COpcServerEntry::ModifySourceServer(const WCHAR* oldName, const SourceServerAttributes& attributes,
                                            CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kModifyServerTexts.noInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CSourceServer*>(m_sourceServers.Find(oldName));
  SourceServerRequest request(kModifySourceServerMask, attributes);
  if (record != nullptr) request.Identify(record->GetItemName(), ignoreVersion ? nullptr : &record->GetDxVersion());
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->ModifyServers(1, &request.server, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (result == OPCDX_E_CONNECTIONS_EXIST) {
      error = Formatted(kTextServerInUse, CodeText(call));
    } else if (SUCCEEDED(call)) {
      error = EntryError(result, call, kModifyServerTexts.known, kModifyServerTexts.codeOnly);
    }
  } else if (record != nullptr) {
    request.Accept(response);
    record->Assign(request.server);
    if (attributes.name.CompareNoCase(oldName) != 0) {
      m_sourceServers.Remove(record);
      record->SetName(attributes.name);
      m_sourceServers.Add(record);
    }
  }
  FreeResponse(response);
  return Finished(result, kModifyServerTexts, error);
}

HRESULT COpcServerEntry::DeleteSourceServer(const WCHAR* name, CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kDeleteServerTexts.noInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CSourceServer*>(m_sourceServers.Find(name));
  std::u16string itemName = record != nullptr ? std::u16string(static_cast<const WCHAR*>(record->GetItemName())) : u"";
  std::u16string version =
      record != nullptr && !ignoreVersion ? std::u16string(static_cast<const WCHAR*>(record->GetDxVersion())) : u"";
  OpcDxItemIdentifier identifier{nullptr, Chars(itemName), ignoreVersion ? nullptr : Chars(version), 0};
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->DeleteServers(1, &identifier, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) error = EntryError(result, call, kDeleteServerTexts.known, kDeleteServerTexts.codeOnly);
  } else if (record != nullptr) {
    m_sourceServers.Delete(record);
  }
  FreeResponse(response);
  return Finished(result, kDeleteServerTexts, error);
}

CDxConnectionList* COpcServerEntry::QueryDXConnections() {
  m_dxConnections.DeleteAll();
  if (!m_connected.load() && !Connect(false, false)) return nullptr;
  if (!m_configuration) return nullptr;
  std::u16string root(kRootBrowsePath);
  HRESULT* errors = nullptr;
  DWORD count = 0;
  OpcDxConnection* connections = nullptr;
  const HRESULT result =
      m_configuration->QueryDXConnections(root.data(), 0, nullptr, TRUE, &errors, &count, &connections);
  for (DWORD i = 0; connections != nullptr && i < count; ++i) {
    if (SUCCEEDED(result)) {
      m_dxConnections.AddFromStruct(connections[i]);
      for (DWORD p = 0; connections[i].pszBrowsePaths != nullptr && p < connections[i].dwBrowsePathCount; ++p) {
        if (connections[i].pszBrowsePaths[p] != nullptr) m_browsePaths.insert(connections[i].pszBrowsePaths[p]);
      }
    }
    FreeConnection(connections[i]);
  }
  CoTaskMemFree(connections);
  CoTaskMemFree(errors);
  return SUCCEEDED(result) && count > 0 ? &m_dxConnections : nullptr;
}

HRESULT COpcServerEntry::AddDXConnection(const DxConnectionAttributes& attributes, CString& error) {
  if (!m_configuration) {
    error = ClientText(kAddConnectionTexts.noInterface);
    return E_NOINTERFACE;
  }
  ConnectionRequest request(kAddConnectionMask, attributes);
  for (const std::u16string& path : request.paths) m_browsePaths.insert(path);
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->AddDXConnections(1, &request.connection, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) error = EntryError(result, call, kAddConnectionTexts.known, kAddConnectionTexts.codeOnly);
  } else {
    request.Accept(response);
    m_dxConnections.AddFromStruct(request.connection);
  }
  FreeResponse(response);
  return Finished(result, kAddConnectionTexts, error);
}

HRESULT COpcServerEntry::ModifyDXConnection(const WCHAR* oldName, const DxConnectionAttributes& attributes,
                                            CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kModifyConnectionTexts.noInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CDxConnection*>(m_dxConnections.Find(oldName));
  ConnectionRequest request(kModifyConnectionMask, attributes);
  if (record != nullptr) request.Identify(record->GetItemName(), ignoreVersion ? nullptr : &record->GetDxVersion());
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->ModifyDXConnections(1, &request.connection, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) {
      error = EntryError(result, call, kModifyConnectionTexts.known, kModifyConnectionTexts.codeOnly);
    }
  } else if (record != nullptr) {
    request.Accept(response);
    record->Assign(request.connection);
    if (attributes.name.CompareNoCase(oldName) != 0) {
      m_dxConnections.Remove(record);
      record->SetName(attributes.name);
      m_dxConnections.Add(record);
    }
  }
  FreeResponse(response);
  return Finished(result, kModifyConnectionTexts, error);
}

HRESULT COpcServerEntry::DeleteDXConnection(const WCHAR* name, CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kDeleteConnectionTexts.noInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CDxConnection*>(m_dxConnections.Find(name));
  std::u16string root(kRootBrowsePath);
  std::u16string maskName(name != nullptr ? name : u"");
  std::u16string version =
      record != nullptr ? std::u16string(static_cast<const WCHAR*>(record->GetDxVersion())) : std::u16string();
  OpcDxConnection mask{};
  mask.dwMask = OpcDxMask_Name;
  mask.szName = Chars(maskName);
  if (!ignoreVersion) {
    mask.dwMask |= OpcDxMask_Version;
    mask.szVersion = Chars(version);
  }
  HRESULT* errors = nullptr;
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->DeleteDXConnections(root.data(), 1, &mask, TRUE, &errors, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) {
      error = EntryError(result, call, kDeleteConnectionTexts.known, kDeleteConnectionTexts.codeOnly);
    }
  } else if (record != nullptr) {
    m_dxConnections.Delete(record);
  }
  CoTaskMemFree(errors);
  FreeResponse(response);
  return Finished(result, kDeleteConnectionTexts, error);
}

HRESULT COpcServerEntry::ResetConfiguration(CString& error) {
  if (!m_configuration) {
    error = ClientText(kResetTexts.noInterface);
    return E_NOINTERFACE;
  }
  std::u16string noVersion;
  LPWSTR newVersion = nullptr;
  const HRESULT result = m_configuration->ResetConfiguration(noVersion.data(), &newVersion);
  CoTaskMemFree(newVersion);
  if (FAILED(result) && error.IsEmpty()) error = EntryError(result, result, kResetTexts.known, kResetTexts.codeOnly);
  return Finished(result, kResetTexts, error);
}

}  // namespace nx::dxclient
