/*
 * Runs the engine around one worker thread. Create makes the status items and starts the worker,
 * which loads the configuration file, lets the calls waiting in LockForCall go on and then loops:
 * it wakes every 5 s, or sooner on a signal, refreshes the status and saves when due. Other
 * threads reach it through the path and two flags under m_signalLock, and through the dirty flag
 * that MarkModified sets. The methods here touch m_file and m_fileOpen on the worker only. Stop
 * must join the worker before the records go, since the last save reads them.
 */
#include "plugins/dx/engine.h"

#include <mutex>

#include "platform/files/file_exception.h"
#include "platform/opc/opc_errors.h"
#include "platform/sync/tick_wait.h"
#include "plugins/dx/documents.h"
#include "plugins/dx/host.h"
#include "plugins/dx/version_text.h"

namespace nx::dx {
namespace {

constexpr DWORD kStateIntervalMs = 5000;
constexpr DWORD kSaveIntervalMs = 60000;
constexpr DWORD kSourceQueueSize = 1;
// modeCreate with modeNoTruncate opens an existing file with its content and makes a missing one;
// shareDenyWrite lets others read but not write while it is open.
constexpr UINT kOpenMode = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyWrite;

constexpr std::array<const WCHAR*, 3> kServerTypes{u"COM-DA1.0", u"COM-DA2.04", u"COM-DA2.05"};

// The values index the `groups` array in CreateStatusItems: kDx is 0 for u"DX", kDxServerStatus is
// 1 for u"DX.ServerStatus".
enum Group { kDx, kDxServerStatus };

// Row order must match StatusItem, since m_status is indexed by that enum: row 2 is u"ServerState"
// and kServerState is 2. With a row missing this would still compile and leave a zeroed last
// entry.
constexpr std::array<ItemSpec, CDXEngine::kStatusItemCount> kStatusItems{{
    {kDx, u"ServerStatus", DATATYPE_STRING, false},
    {kDxServerStatus, u"ConfigurationVersion", DATATYPE_STRING, false},
    {kDxServerStatus, u"ServerState", DATATYPE_STRING, false},
    {kDxServerStatus, u"DXConnectionCount", DATATYPE_DWORD, false},
    {kDxServerStatus, u"MaxDXConnections", DATATYPE_DWORD, false},
    {kDxServerStatus, u"DirtyFlag", DATATYPE_BOOLEAN, false},
    {kDxServerStatus, u"ErrorID", DATATYPE_LONG, false},
    {kDxServerStatus, u"ErrorDiagnostic", DATATYPE_STRING, false},
    {kDxServerStatus, u"SourceServerTypes", DATATYPE_STRING_ARRAY, false},
    {kDxServerStatus, u"MaxQueueSize", DATATYPE_DWORD, false},
}};

std::atomic<CDXEngine*> g_engine{nullptr};

std::vector<CString> ServerTypes() { return {kServerTypes.begin(), kServerTypes.end()}; }

}  // namespace

CDXEngine* Engine() { return g_engine.load(); }

// Leaves the reference count alone, so the pointer must be cleared here before the engine is
// deleted, or Engine() returns a dangling one.
void SetEngine(CDXEngine* engine) { g_engine.store(engine); }

CDXEngine::CDXEngine(const CLSID& serverClsid, const CString& configurationPath, DWORD maxConnections)
    : m_serverClsid(serverClsid), m_maxConnections(maxConnections), m_configurationPath(configurationPath) {}

CDXEngine::~CDXEngine() { Stop(); }

CDXEngine* CDXEngine::Create(const CLSID& serverClsid, const CString& configurationPath, DWORD maxConnections) {
  auto* engine = new CDXEngine(serverClsid, configurationPath, maxConnections);
  if (!engine->CreateStatusItems() || !engine->m_worker.Start([engine] { engine->WorkerThread(); })) {
    // Stop does nothing before m_started is set, so the destructor would not remove the items; it
    // has to happen here.
    engine->RemoveStatusItems();
    delete engine;
    return nullptr;
  }
  engine->m_started = true;
  return engine;
}

bool CDXEngine::CreateStatusItems() {
  for (const WCHAR* group : {u"DX", u"DX.ServerStatus", u"DX.SourceServers", u"DX.DXConnectionsRoot"}) {
    if (Host()->CreateGroupPath(group) == FALSE) return false;
  }
  const std::array<CString, 2> groups{CString(u"DX"), CString(u"DX.ServerStatus")};
  if (!CreateItemSet(m_status, kStatusItems, groups, CString(), nullptr)) return false;
  m_status[kSourceServerTypes].SetTexts(ServerTypes());
  return true;
}

void CDXEngine::RemoveStatusItems() { RemoveItemSet(m_status); }

HRESULT CDXEngine::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IOPCConfiguration) {
    *object = static_cast<IOPCConfiguration*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CDXEngine::AddRef() { return ++m_references; }

ULONG CDXEngine::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

void CDXEngine::Stop() {
  if (!m_started) return;
  m_started = false;
  {
    const std::scoped_lock lock(m_signalLock);
    m_stopping = true;
  }
  m_signal.notify_all();
  // Joined before RemoveAll, or the worker's last save could write tables that are already
  // emptied.
  m_worker.Join(INFINITE);
  RemoveAll();
  RemoveStatusItems();
}

// Holds one table lock at a time and only moves the records out; their destructors run when the
// caller drops the result, after both table locks are released.
CDXEngine::TakenRecords CDXEngine::TakeAll() {
  TakenRecords taken;
  {
    const std::scoped_lock lock(m_connections.Lock());
    taken.connections = m_connections.TakeAllLocked();
  }
  {
    const std::scoped_lock lock(m_servers.Lock());
    taken.servers = m_servers.TakeAllLocked();
  }
  return taken;
}

std::unique_lock<nx::sync::OrderedMutex> CDXEngine::LockForCall() {
  // Configuration calls wait until the stored records are in the tables, so that none of them
  // adds a record the file is about to load as well.
  m_loadedSeen.wait();
  return std::unique_lock(m_engineLock);
}

void CDXEngine::StartServer(CSourceServerNode& server) { server.Start(m_serverClsid); }

void CDXEngine::SetConfigurationFile(const CString& path) {
  {
    // Path and flag change together under the lock, so the worker never sees the flag with the old
    // path.
    const std::scoped_lock lock(m_signalLock);
    m_configurationPath = path;
    m_fileChanged = true;
  }
  m_signal.notify_all();
}

void CDXEngine::MarkModified() {
  m_status[kConfigurationVersion].SetText(NewVersionText());
  m_status[kDirtyFlag].SetBool(true);
  UpdateServerStatus();
}

void CDXEngine::UpdateServerStatus() {
  CString document;
  {
    const std::scoped_lock lock(m_statusLock);
    document = ServerStatusDocument({
        .configurationVersion = m_status[kConfigurationVersion].TextLocked(),
        .serverState = m_status[kServerState].TextLocked(),
        .connectionCount = m_status[kConnectionCount].DWordLocked(),
        .maxConnections = m_status[kMaxConnections].DWordLocked(),
        .dirty = m_status[kDirtyFlag].BoolLocked(),
        .errorId = m_status[kErrorId].LongLocked(),
        .errorDiagnostic = m_status[kErrorDiagnostic].TextLocked(),
        .serverTypes = ServerTypes(),
        .maxQueueSize = m_status[kMaxQueueSize].DWordLocked(),
    });
  }
  // Set after the lock is released, because the status items were made with m_statusLock and only
  // the Locked readers are meant for use under it.
  m_status[kServerStatus].SetText(document);
}

bool CDXEngine::IsSupportedServerType(const CString& type) {
  for (const WCHAR* supported : kServerTypes) {
    // Case is ignored but the whole text must match: u"com-da2.05" is supported, u"COM-DA2.0" is
    // not.
    if (type.CompareNoCase(supported) == 0) return true;
  }
  return false;
}

bool CDXEngine::OpenFile() {
  CString path;
  {
    const std::scoped_lock lock(m_signalLock);
    path = m_configurationPath;
  }
  m_fileOpen = m_file.Open(path, kOpenMode) != FALSE;
  return m_fileOpen;
}

void CDXEngine::LoadFile() {
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(m_file.GetLength());
    m_file.SeekToBegin();
    // Read may return fewer bytes than asked for; the second resize cuts the rest, so the reader
    // sees no zero padding.
    bytes.resize(m_file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  } catch (const CFileException&) {
    bytes.clear();
  }
  // A file that OpenFile has just created is empty and ends here, with the null version, no
  // records and no error.
  if (bytes.empty()) {
    m_status[kConfigurationVersion].SetText(NullVersionText());
    return;
  }
  ArchiveReader in(bytes);
  CString version;
  in.Number(m_formatTag);
  in.Number(m_formatVersion);
  in.String(version);
  if (in.Ok()) m_status[kConfigurationVersion].SetText(version);
  HRESULT loaded = in.Ok() ? S_OK : E_FAIL;
  if (SUCCEEDED(loaded)) {
    // Servers load first, because AttachToServer does nothing for a connection whose server is not
    // yet in the table. SaveCheck writes in the same order, and the two must stay in step.
    loaded = m_servers.Load(
        in, [] { return std::make_shared<CSourceServerNode>(); },
        [this](const std::shared_ptr<CSourceServerNode>& server) { StartServer(*server); });
  }
  if (SUCCEEDED(loaded)) {
    loaded = m_connections.Load(
        in, [this] { return std::make_shared<CDXConnectionNode>(m_targets); },
        [this](const std::shared_ptr<CDXConnectionNode>& connection) {
          connection->ResetStatusToDefaults();
          AttachToServer(connection);
        });
  }
  if (FAILED(loaded)) m_status[kErrorId].SetLong(OPCDX_E_INVALID_CONFIG_FILE);
}

void CDXEngine::UpdateServerState() {
  bool fault = false;
  std::size_t count = 0;
  {
    const std::scoped_lock lock(m_connections.Lock());
    count = m_connections.RecordsLocked().size();
    for (const auto& connection : m_connections.RecordsLocked()) {
      fault = fault || connection->GetItem(CDXConnectionNode::kSourceErrorId).Long() < 0 ||
              connection->GetItem(CDXConnectionNode::kWriteErrorId).Long() < 0;
    }
  }
  m_status[kServerState].SetText(count == 0 ? u"noConfig" : fault ? u"commFault" : u"running");
}

void CDXEngine::WorkerThread() {
  m_status[kMaxConnections].SetDWord(m_maxConnections);
  m_status[kMaxQueueSize].SetDWord(kSourceQueueSize);
  m_status[kDirtyFlag].SetBool(false);
  m_status[kErrorId].SetLong(0);
  m_status[kErrorDiagnostic].SetText(CString());
  if (OpenFile()) LoadFile();
  // Releases the configuration calls waiting in LockForCall, also when no file could be opened. A
  // promise can be set only once, so this must stay outside the loop.
  m_loaded.set_value();
  const std::size_t count = m_connections.Count();
  m_status[kServerState].SetText(count > 0 ? u"running" : u"noConfig");
  m_status[kConnectionCount].SetDWord(static_cast<DWORD>(count));
  UpdateServerStatus();

  bool forceSave = false;
  DWORD elapsed = 0;
  for (;;) {
    bool fileChanged = false;
    bool stopping = false;
    {
      std::unique_lock lock(m_signalLock);
      nx::sync::WaitOnTick(m_signal, lock, kStateIntervalMs, [&] { return m_fileChanged || m_stopping; });
      // Cleared under the lock that guards setting it, so a path change after this point raises it
      // again and is handled in the next pass.
      fileChanged = std::exchange(m_fileChanged, false);
      stopping = m_stopping;
    }
    if (stopping) {
      SaveCheck(forceSave);
      break;
    }
    if (fileChanged) {
      if (m_fileOpen) m_file.Abort();
      m_fileOpen = false;
      if (!OpenFile()) continue;
      // The new file lacks the configuration even when nothing is marked unsaved, so the dirty
      // check has to be bypassed.
      forceSave = true;
      SaveCheck(forceSave);
      continue;
    }
    UpdateServerState();
    UpdateServerStatus();
    // Counts only passes that refreshed the status: 12 of them at 5000 ms make 60000, so every
    // twelfth goes on to SaveCheck.
    elapsed += kStateIntervalMs;
    if (elapsed < kSaveIntervalMs) continue;
    elapsed = 0;
    SaveCheck(forceSave);
  }
  if (m_fileOpen) m_file.Abort();
  m_fileOpen = false;
}

void CDXEngine::SaveCheck(bool& forceSave) {
  if (!forceSave && !m_status[kDirtyFlag].Bool()) return;
  const std::scoped_lock persisting(m_persistence);
  if (!m_fileOpen && !OpenFile()) return;
  ArchiveWriter out;
  out.Number(m_formatTag);
  out.Number(m_formatVersion);
  const bool versionWritten = out.String(m_status[kConfigurationVersion].Text());
  const bool tablesWritten = SUCCEEDED(m_servers.Save(out)) && SUCCEEDED(m_connections.Save(out));
  // Everything is serialised in memory first; if a table fails, WriteFile, which truncates, is not
  // called and the file keeps its old content.
  const bool saved = versionWritten && tablesWritten && WriteFile(out.Bytes());
  m_status[kErrorId].SetLong(saved ? 0 : OPCDX_E_PERSIST_FAILED);
  forceSave = false;
  m_status[kDirtyFlag].SetBool(false);
  UpdateServerStatus();
  if (!saved) return;
  // A copy of what was saved beside the file, then the file again for the next save.
  m_file.Abort();
  m_fileOpen = false;
  WriteBackup(out.Bytes());
  OpenFile();
}

void CDXEngine::WriteBackup(const std::vector<std::uint8_t>& bytes) {
  CString path;
  {
    const std::scoped_lock lock(m_signalLock);
    path = m_configurationPath + u".bak";
  }
  CFile backup;
  if (backup.Open(path, CFile::modeWrite | CFile::modeCreate) == FALSE) return;
  try {
    if (!bytes.empty()) backup.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    backup.Close();
  } catch (const CFileException&) {
    backup.Abort();
  }
}

bool CDXEngine::WriteFile(const std::vector<std::uint8_t>& bytes) {
  try {
    // Emptied first so that a shorter configuration leaves no tail: 600 bytes written over 900
    // would otherwise keep 300 old ones.
    m_file.SetLength(0);
    m_file.SeekToBegin();
    if (!bytes.empty()) m_file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    m_file.Flush();
    return true;
  } catch (const CFileException&) {
    m_file.Abort();
    // Marks the file as closed, so that the next save opens it again.
    m_fileOpen = false;
    return false;
  }
}

}  // namespace nx::dx
