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

HRESULT COpcServerEntry::AddSourceServer(const SourceServerAttributes& attributes, CString& error) {
  if (!m_configuration) {
    error = ClientText(kTextAddServerNoInterface);
    return E_NOINTERFACE;
  }
  SourceServerRequest request(kAddSourceServerMask, attributes);
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->AddServers(1, &request.server, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) error = EntryError(result, call, kTextAddServerRejected, kTextAddServerRejectedCode);
  } else {
    request.Accept(response);
    auto* record = new CSourceServer(request.server);
    if (m_sourceServers.Add(record) < 0) delete record;
  }
  FreeResponse(response);
  if (FAILED(result) && error.IsEmpty()) error = ClientText(kTextAddServerFailed);
  return FAILED(result) ? result : S_OK;
}

HRESULT COpcServerEntry::ModifySourceServer(const WCHAR* oldName, const SourceServerAttributes& attributes,
                                            CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kTextModifyServerNoInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CSourceServer*>(m_sourceServers.Find(oldName));
  SourceServerRequest request(kModifySourceServerMask, attributes);
  if (record != nullptr) request.Identify(record->GetItemName(), ignoreVersion ? nullptr : &record->GetVersion());
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->ModifyServers(1, &request.server, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (result == OPCDX_E_CONNECTIONS_EXIST) {
      error = Formatted(kTextServerInUse, CodeText(call));
    } else if (SUCCEEDED(call)) {
      error = EntryError(result, call, kTextModifyServerRejected, kTextModifyServerRejectedCode);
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
  if (FAILED(result) && error.IsEmpty()) error = ClientText(kTextModifyServerFailed);
  return FAILED(result) ? result : S_OK;
}

HRESULT COpcServerEntry::DeleteSourceServer(const WCHAR* name, CString& error, bool ignoreVersion) {
  if (!m_configuration) {
    error = ClientText(kTextDeleteServerNoInterface);
    return E_NOINTERFACE;
  }
  auto* record = static_cast<CSourceServer*>(m_sourceServers.Find(name));
  std::u16string itemName = record != nullptr ? std::u16string(static_cast<const WCHAR*>(record->GetItemName())) : u"";
  std::u16string version =
      record != nullptr && !ignoreVersion ? std::u16string(static_cast<const WCHAR*>(record->GetVersion())) : u"";
  OpcDxItemIdentifier identifier{nullptr, Chars(itemName), ignoreVersion ? nullptr : Chars(version), 0};
  OpcDxGeneralResponse response{};
  const HRESULT call = m_configuration->DeleteServers(1, &identifier, &response);
  const HRESULT result = EntryResultOf(call, response);
  if (FAILED(result)) {
    if (SUCCEEDED(call)) error = EntryError(result, call, kTextDeleteServerRejected, kTextDeleteServerRejectedCode);
  } else if (record != nullptr) {
    m_sourceServers.Delete(record);
  }
  FreeResponse(response);
  if (FAILED(result) && error.IsEmpty()) error = ClientText(kTextDeleteServerFailed);
  return FAILED(result) ? result : S_OK;
}

}  // namespace nx::dxclient
