// The OPC DX configuration interface of the engine. Each call takes the engine lock, so calls
// run one at a time; the calls that change the configuration try the persistence mutex and
// fail with E_PERSISTING while the worker saves the file, and mark the configuration
// modified when they succeed. Results and definitions go back in task memory.
#include <mutex>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "plugins/dx/engine.h"
#include "plugins/dx/task_text.h"

namespace nx::dx {
namespace {

// "DX/SourceServers/" and "DX.SourceServers." are as long: the item names of source
// servers begin with one of them.
constexpr int kServerItemPrefix = 17;

struct Entry {
  CString itemName{};
  CString version{};
  HRESULT code = S_OK;
};

using Entries = std::vector<Entry>;

Entry Failed(HRESULT code) { return {.code = code}; }

template <typename Record>
Entry Succeeded(const Record& record) {
  return {.itemName = record.GetItemName(), .version = record.GetVersion(), .code = S_OK};
}

bool ContainsDot(const WCHAR* name) { return TextOf(name).Find(u'.') >= 0; }

// The name part of a source server's item name; empty when it is too short to have one.
CString ServerNameOf(const WCHAR* itemName) {
  const CString text = TextOf(itemName);
  return text.GetLength() < kServerItemPrefix ? CString() : text.Mid(kServerItemPrefix);
}

// The name part of a DX connection's item name: what follows its last ".".
CString ConnectionNameOf(const WCHAR* itemName) {
  const CString text = TextOf(itemName);
  return text.Mid(text.ReverseFind(u'.') + 1);
}

bool VersionDiffers(const CString& current, const WCHAR* given) {
  return !current.IsEmpty() && current.CompareNoCase(TextOf(given)) != 0;
}

HRESULT Respond(const Entries& entries, const CString& configurationVersion, OpcDxGeneralResponse* response) {
  *response = {};
  response->szConfigurationVersion = TaskString(configurationVersion);
  response->dwCount = static_cast<DWORD>(entries.size());
  if (entries.empty()) return S_OK;
  auto* results = static_cast<OpcDxIdentifiedResult*>(CoTaskMemAlloc(entries.size() * sizeof(OpcDxIdentifiedResult)));
  if (results == nullptr) {
    response->dwCount = 0;
    return E_OUTOFMEMORY;
  }
  bool anyFailed = false;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const Entry& entry = entries[index];
    const bool ok = SUCCEEDED(entry.code);
    results[index] = {
        .szItemPath = nullptr,
        .szItemName = ok ? TaskString(entry.itemName) : nullptr,
        .szVersion = ok ? TaskString(entry.version) : nullptr,
        .hResultCode = entry.code,
    };
    anyFailed = anyFailed || !ok;
  }
  response->pIdentifiedResults = results;
  return anyFailed ? S_FALSE : S_OK;
}

}  // namespace

template <typename Work>
HRESULT CDXEngine::ChangeConfiguration(OpcDxGeneralResponse* response, bool marks, Work work) {
  std::unique_lock persisting(m_persistence, std::try_to_lock);
  if (!persisting.owns_lock()) return OPCDX_E_PERSISTING;
  Entries entries;
  work(entries);
  if (marks) MarkModified();
  return Respond(entries, m_status[kConfigurationVersion].Text(), response);
}

std::set<CString, CDXEngine::NoCaseLess> CDXEngine::ServersInUse() const {
  std::set<CString, NoCaseLess> names;
  const std::scoped_lock lock(m_connections.Lock());
  for (const auto& connection : m_connections.RecordsLocked()) names.insert(connection->GetSourceServerName());
  return names;
}

bool CDXEngine::ServerExists(const CString& name) const {
  const std::scoped_lock lock(m_servers.Lock());
  return m_servers.FindLocked(name) != nullptr;
}

CDXEngine::ServerPointer CDXEngine::FindServer(const CString& name) const {
  const std::scoped_lock lock(m_servers.Lock());
  return m_servers.FindLocked(name);
}

void CDXEngine::AttachToServer(const ConnectionPointer& connection) {
  if (const ServerPointer server = FindServer(connection->GetSourceServerName())) server->AttachConnection(connection);
}

void CDXEngine::DetachFromServer(const CString& serverName, const ConnectionPointer& connection) {
  if (const ServerPointer server = FindServer(serverName)) server->DetachConnection(connection);
}

void CDXEngine::Resubscribe(CSourceServerNode& server, const ConnectionPointer& connection) {
  server.UnsubscribeConnection(connection);
  server.SubscribeConnection(connection);
}

HRESULT CDXEngine::GetServers(DWORD* count, OpcDxSourceServer** servers) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == nullptr || servers == nullptr) return E_INVALIDARG;
  *count = 0;
  *servers = nullptr;
  const std::scoped_lock lock(m_servers.Lock());
  const auto& records = m_servers.RecordsLocked();
  if (records.empty()) return S_OK;
  auto* definitions = static_cast<OpcDxSourceServer*>(CoTaskMemAlloc(records.size() * sizeof(OpcDxSourceServer)));
  if (definitions == nullptr) return E_OUTOFMEMORY;
  for (std::size_t index = 0; index < records.size(); ++index) records[index]->GetDefinition(definitions[index]);
  *count = static_cast<DWORD>(records.size());
  *servers = definitions;
  return S_OK;
}

HRESULT CDXEngine::AddServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || servers == nullptr || response == nullptr) return E_INVALIDARG;
  return ChangeConfiguration(response, true, [&](Entries& entries) {
    const std::scoped_lock lock(m_servers.Lock());
    for (DWORD index = 0; index < count; ++index) {
      const OpcDxSourceServer& definition = servers[index];
      const CString name = TextOf(definition.szName);
      if (!TextOf(definition.szItemPath).IsEmpty()) {
        entries.push_back(Failed(OPCDX_E_INVALID_ITEM_PATH));
      } else if (ContainsDot(definition.szName)) {
        entries.push_back(Failed(OPCDX_E_INVALID_NAME));
      } else if (m_servers.FindLocked(name) != nullptr) {
        entries.push_back(Failed(OPC_E_DUPLICATENAME));
      } else {
        std::shared_ptr<CSourceServerNode> server = CSourceServerNode::Create(name);
        const HRESULT applied = server == nullptr ? E_OUTOFMEMORY : server->Apply(definition);
        if (FAILED(applied)) {
          entries.push_back(Failed(applied));
          continue;
        }
        entries.push_back(Succeeded(*server));
        m_servers.AddLocked(server);
        StartServer(*server);
      }
    }
  });
}

HRESULT CDXEngine::ModifyServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || servers == nullptr || response == nullptr) return E_INVALIDARG;
  return ChangeConfiguration(response, true, [&](Entries& entries) {
    const std::set<CString, NoCaseLess> inUse = ServersInUse();
    const std::scoped_lock lock(m_servers.Lock());
    for (DWORD index = 0; index < count; ++index) {
      const OpcDxSourceServer& definition = servers[index];
      if (!TextOf(definition.szItemPath).IsEmpty()) {
        entries.push_back(Failed(OPCDX_E_INVALID_ITEM_PATH));
        continue;
      }
      const CString name = ServerNameOf(definition.szItemName);
      const ServerPointer server = name.IsEmpty() ? nullptr : m_servers.FindLocked(name);
      if (server == nullptr) {
        entries.push_back(Failed(OPCDX_E_UNKNOWN_ITEM_NAME));
        continue;
      }
      const CString newName = TextOf(definition.szName);
      const bool renames = (definition.dwMask & OpcDxMask_Name) != 0 && newName.CompareNoCase(server->GetName()) != 0;
      HRESULT code = S_OK;
      if ((definition.dwMask & OpcDxMask_Name) != 0 && ContainsDot(definition.szName)) {
        code = OPCDX_E_INVALID_NAME;
      } else if (renames && m_servers.FindLocked(newName) != nullptr) {
        code = OPC_E_DUPLICATENAME;
      } else if (renames && inUse.contains(server->GetName())) {
        code = OPCDX_E_CONNECTIONS_EXIST;
      } else if ((definition.dwMask & OpcDxMask_Version) != 0 &&
                 VersionDiffers(server->GetVersion(), definition.szVersion)) {
        code = OPCDX_E_VERSION_MISMATCH;
      } else {
        if (renames) m_servers.RemoveLocked(server.get());
        code = server->Apply(definition);
        if (renames) m_servers.AddLocked(server);
      }
      entries.push_back(SUCCEEDED(code) ? Succeeded(*server) : Failed(code));
    }
  });
}

HRESULT CDXEngine::DeleteServers(DWORD count, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) {
  // Each deleted server goes with its worker and items outside the table and after the engine
  // lock: it ends its OPC group with the server, whose groups lock comes first.
  std::vector<ServerPointer> deleted;
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || servers == nullptr || response == nullptr) return E_INVALIDARG;
  const HRESULT result = ChangeConfiguration(response, true, [&](Entries& entries) {
    const std::set<CString, NoCaseLess> inUse = ServersInUse();
    const std::scoped_lock lock(m_servers.Lock());
    for (DWORD index = 0; index < count; ++index) {
      const OpcDxItemIdentifier& identifier = servers[index];
      const CString name = ServerNameOf(identifier.szItemName);
      const ServerPointer server =
          !TextOf(identifier.szItemPath).IsEmpty() || name.IsEmpty() ? nullptr : m_servers.FindLocked(name);
      if (!TextOf(identifier.szItemPath).IsEmpty()) {
        entries.push_back(Failed(OPCDX_E_INVALID_ITEM_PATH));
      } else if (server == nullptr) {
        entries.push_back(Failed(OPCDX_E_UNKNOWN_ITEM_NAME));
      } else if (!TextOf(identifier.szVersion).IsEmpty() &&
                 VersionDiffers(server->GetVersion(), identifier.szVersion)) {
        entries.push_back(Failed(OPCDX_E_VERSION_MISMATCH));
      } else if (inUse.contains(server->GetName())) {
        entries.push_back(Failed(OPCDX_E_CONNECTIONS_EXIST));
      } else {
        entries.push_back(Succeeded(*server));
        m_servers.RemoveLocked(server.get());
        deleted.push_back(server);
      }
    }
  });
  return result;
}

HRESULT CDXEngine::CopyDefaultServerAttributes(BOOL configToStatus, DWORD count, OpcDxItemIdentifier* servers,
                                               OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || servers == nullptr || response == nullptr) return E_INVALIDARG;
  return ChangeConfiguration(response, configToStatus == FALSE, [&](Entries& entries) {
    const std::scoped_lock lock(m_servers.Lock());
    for (DWORD index = 0; index < count; ++index) {
      const OpcDxItemIdentifier& identifier = servers[index];
      const CString name = ServerNameOf(identifier.szItemName);
      const ServerPointer server = name.IsEmpty() ? nullptr : m_servers.FindLocked(name);
      if (server == nullptr) {
        entries.push_back(Failed(OPCDX_E_UNKNOWN_ITEM_NAME));
      } else if (!TextOf(identifier.szVersion).IsEmpty() &&
                 VersionDiffers(server->GetVersion(), identifier.szVersion)) {
        entries.push_back(Failed(OPCDX_E_VERSION_MISMATCH));
      } else {
        server->CopyDefaults(configToStatus != FALSE);
        entries.push_back(Succeeded(*server));
      }
    }
  });
}

std::vector<CDXEngine::ConnectionPointer> CDXEngine::SelectLocked(const WCHAR* browsePath, DWORD maskCount,
                                                                  const OpcDxConnection* masks, BOOL recursive) const {
  CString path = TextOf(browsePath);
  const bool everything = recursive == FALSE && (path.IsEmpty() || path == u"/");
  if (path.Left(1) != u"/") path = CString(u"/") + path;
  if (path.GetLength() > 1 && path.Right(1) == u"/") path = path.Left(path.GetLength() - 1);
  // A recursive selection takes the path and the paths below it: /Area1 selects /Area1 and
  // /Area1/Pumps, not /Area10.
  const CString below = path == u"/" ? path : path + u"/";
  const auto onPath = [&](const CString& candidate) {
    if (recursive == FALSE) return candidate.CompareNoCase(path) == 0;
    return candidate == path || candidate.Left(below.GetLength()) == below;
  };
  std::vector<ConnectionPointer> selected;
  for (const ConnectionPointer& connection : m_connections.RecordsLocked()) {
    if (!everything) {
      const std::vector<CString> paths = connection->GetBrowsePaths();
      if (std::ranges::none_of(paths, onPath)) continue;
    }
    bool matches = maskCount == 0 || masks == nullptr;
    for (DWORD index = 0; !matches && index < maskCount; ++index) matches = connection->Matches(masks[index]);
    if (matches) selected.push_back(connection);
  }
  return selected;
}

HRESULT CDXEngine::QueryDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                      HRESULT** errors, DWORD* count, OpcDxConnection** connections) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (errors == nullptr || count == nullptr || connections == nullptr) return E_INVALIDARG;
  *errors = nullptr;
  *count = 0;
  *connections = nullptr;
  const std::scoped_lock lock(m_connections.Lock());
  const std::vector<ConnectionPointer> selected = SelectLocked(browsePath, maskCount, masks, recursive);
  if (selected.empty()) return S_OK;
  auto* definitions = static_cast<OpcDxConnection*>(CoTaskMemAlloc(selected.size() * sizeof(OpcDxConnection)));
  if (definitions == nullptr) return E_OUTOFMEMORY;
  for (std::size_t index = 0; index < selected.size(); ++index) selected[index]->GetDefinition(definitions[index]);
  *count = static_cast<DWORD>(selected.size());
  *connections = definitions;
  return S_OK;
}

HRESULT CDXEngine::AddDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || connections == nullptr || response == nullptr) return E_INVALIDARG;
  const DWORD maximum = m_status[kMaxConnections].DWord();
  const DWORD queueSize = m_status[kMaxQueueSize].DWord();
  return ChangeConfiguration(response, true, [&](Entries& entries) {
    for (DWORD index = 0; index < count; ++index) {
      OpcDxConnection& definition = connections[index];
      const CString name = TextOf(definition.szName);
      const bool serverKnown = ServerExists(TextOf(definition.szSourceServerName));
      const std::scoped_lock lock(m_connections.Lock());
      if (m_connections.RecordsLocked().size() >= maximum) {
        entries.push_back(Failed(OPCDX_E_TOO_MANY_CONNECTIONS));
        continue;
      }
      if (!TextOf(definition.szItemPath).IsEmpty()) {
        entries.push_back(Failed(OPCDX_E_INVALID_ITEM_PATH));
        continue;
      }
      if (ContainsDot(definition.szName)) {
        entries.push_back(Failed(OPCDX_E_INVALID_NAME));
        continue;
      }
      if (m_connections.FindLocked(name) != nullptr) {
        entries.push_back(Failed(OPC_E_DUPLICATENAME));
        continue;
      }
      auto connection = std::make_shared<CDXConnectionNode>(m_targets, name);
      bool sourceChanged = false;
      HRESULT code = connection->Validate(definition, queueSize, serverKnown);
      if (SUCCEEDED(code)) code = connection->Apply(definition, sourceChanged);
      if (FAILED(code)) {
        entries.push_back(Failed(code));
        continue;
      }
      entries.push_back(Succeeded(*connection));
      m_connections.AddLocked(connection);
      connection->ResetStatusToDefaults();
      AttachToServer(connection);
    }
    m_status[kConnectionCount].SetDWord(static_cast<DWORD>(m_connections.Count()));
  });
}

HRESULT CDXEngine::ApplyToConnection(ConnectionPointer& connection, OpcDxConnection& definition) {
  const CString before = connection->GetSourceServerName();
  const CString oldName = connection->GetName();
  HRESULT code = connection->Validate(definition, m_status[kMaxQueueSize].DWord(),
                                      ServerExists(TextOf(definition.szSourceServerName)));
  if (FAILED(code)) return code;
  bool sourceChanged = false;
  {
    const std::scoped_lock lock(m_connections.Lock());
    m_connections.RemoveLocked(connection.get());
    code = connection->Apply(definition, sourceChanged);
    m_connections.AddLocked(connection);
  }
  if (FAILED(code) || !sourceChanged) return code;
  const CString after = connection->GetSourceServerName();
  if (after.CompareNoCase(before) == 0) {
    if (const ServerPointer server = FindServer(after)) Resubscribe(*server, connection);
    return code;
  }
  // Another source server: a new record takes the tags over and attaches there.
  auto next = std::make_shared<CDXConnectionNode>(m_targets, oldName);
  connection->TransferTo(*next);
  {
    const std::scoped_lock lock(m_connections.Lock());
    m_connections.RemoveLocked(connection.get());
    m_connections.AddLocked(next);
  }
  DetachFromServer(before, connection);
  AttachToServer(next);
  connection = next;
  return code;
}

HRESULT CDXEngine::UpdateDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                       OpcDxConnection* definition, HRESULT** errors, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (definition == nullptr || errors == nullptr || response == nullptr) return E_INVALIDARG;
  *errors = nullptr;
  return ChangeConfiguration(response, true, [&](Entries& entries) {
    std::vector<ConnectionPointer> selected;
    {
      const std::scoped_lock lock(m_connections.Lock());
      selected = SelectLocked(browsePath, maskCount, masks, recursive);
    }
    for (ConnectionPointer& connection : selected) {
      OpcDxConnection copy = *definition;
      const HRESULT code = ApplyToConnection(connection, copy);
      entries.push_back(SUCCEEDED(code) ? Succeeded(*connection) : Failed(code));
    }
  });
}

HRESULT CDXEngine::ModifyDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (count == 0 || connections == nullptr || response == nullptr) return E_INVALIDARG;
  return ChangeConfiguration(response, true, [&](Entries& entries) {
    for (DWORD index = 0; index < count; ++index) {
      OpcDxConnection& definition = connections[index];
      if (!TextOf(definition.szItemPath).IsEmpty()) {
        entries.push_back(Failed(OPCDX_E_INVALID_ITEM_PATH));
        continue;
      }
      const CString name = ConnectionNameOf(definition.szItemName);
      ConnectionPointer connection;
      ConnectionPointer other;
      {
        const std::scoped_lock lock(m_connections.Lock());
        if (!name.IsEmpty()) connection = m_connections.FindLocked(name);
        if ((definition.dwMask & OpcDxMask_Name) != 0) other = m_connections.FindLocked(TextOf(definition.szName));
      }
      if (connection == nullptr) {
        entries.push_back(Failed(OPCDX_E_UNKNOWN_ITEM_NAME));
      } else if (other != nullptr && other != connection) {
        entries.push_back(Failed(OPC_E_DUPLICATENAME));
      } else if ((definition.dwMask & OpcDxMask_Version) != 0 &&
                 VersionDiffers(connection->GetVersion(), definition.szVersion)) {
        entries.push_back(Failed(OPCDX_E_VERSION_MISMATCH));
      } else {
        const HRESULT code = ApplyToConnection(connection, definition);
        entries.push_back(SUCCEEDED(code) ? Succeeded(*connection) : Failed(code));
      }
    }
  });
}

HRESULT CDXEngine::DeleteDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                       HRESULT** errors, OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (errors == nullptr || response == nullptr) return E_INVALIDARG;
  *errors = nullptr;
  std::vector<ConnectionPointer> deleted;
  const HRESULT result = ChangeConfiguration(response, true, [&](Entries& entries) {
    {
      const std::scoped_lock lock(m_connections.Lock());
      deleted = SelectLocked(browsePath, maskCount, masks, recursive);
      for (const ConnectionPointer& connection : deleted) {
        entries.push_back(Succeeded(*connection));
        m_connections.RemoveLocked(connection.get());
      }
    }
    for (const ConnectionPointer& connection : deleted) {
      DetachFromServer(connection->GetSourceServerName(), connection);
    }
    m_status[kConnectionCount].SetDWord(static_cast<DWORD>(m_connections.Count()));
  });
  deleted.clear();
  return result;
}

HRESULT CDXEngine::CopyDXConnectionDefaultAttributes(BOOL configToStatus, LPWSTR browsePath, DWORD maskCount,
                                                     OpcDxConnection* masks, BOOL recursive, HRESULT** errors,
                                                     OpcDxGeneralResponse* response) {
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (errors == nullptr || response == nullptr) return E_INVALIDARG;
  *errors = nullptr;
  return ChangeConfiguration(response, configToStatus == FALSE, [&](Entries& entries) {
    std::vector<ConnectionPointer> selected;
    {
      const std::scoped_lock lock(m_connections.Lock());
      selected = SelectLocked(browsePath, maskCount, masks, recursive);
    }
    for (const ConnectionPointer& connection : selected) {
      bool changed = false;
      connection->CopyDefaults(configToStatus != FALSE, changed);
      entries.push_back(Succeeded(*connection));
      if (!changed) continue;
      if (const ServerPointer server = FindServer(connection->GetSourceServerName())) Resubscribe(*server, connection);
    }
  });
}

HRESULT CDXEngine::ResetConfiguration(LPWSTR configurationVersion, LPWSTR* newConfigurationVersion) {
  TakenRecords removed;  // goes after the locks below
  const auto engine = LockForCall();
  if (!m_started) return E_NOINTERFACE;
  if (newConfigurationVersion == nullptr) return E_INVALIDARG;
  *newConfigurationVersion = nullptr;
  std::unique_lock persisting(m_persistence, std::try_to_lock);
  if (!persisting.owns_lock()) return OPCDX_E_PERSISTING;
  const CString current = m_status[kConfigurationVersion].Text();
  if (!TextOf(configurationVersion).IsEmpty() && !current.IsEmpty() &&
      current.CompareNoCase(TextOf(configurationVersion)) != 0) {
    return OPCDX_E_VERSION_MISMATCH;
  }
  removed = TakeAll();
  m_status[kServerState].SetText(u"noConfig");
  m_status[kConnectionCount].SetDWord(0);
  MarkModified();
  *newConfigurationVersion = TaskString(m_status[kConfigurationVersion].Text());
  return S_OK;
}

}  // namespace nx::dx
