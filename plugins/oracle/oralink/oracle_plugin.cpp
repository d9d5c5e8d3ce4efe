#include "plugins/oracle/oralink/oracle_plugin.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "common/contract/plugin_host_callbacks.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "plugins/oracle/oraiface/vext.h"
#include "plugins/oracle/oralink/config/window_notice.h"
#include "plugins/oracle/oralink/layer.h"
#include "plugins/oracle/oralink/messages.h"

namespace nx::oralink {
namespace {

std::atomic<COraclePlugin*> g_plugin{nullptr};

constexpr DWORD kMaxModulePath = 1024;
constexpr const WCHAR* kConnectionList = u"ConnectionList";
constexpr const WCHAR* kConnection = u"Connection";
constexpr int kErrorEventType = 2;

// The interface layer's own lines are errors of the connector too (a purged group is lost
// data).
void LayerLine(const WCHAR* line) {
  if (COraclePlugin* plugin = COraclePlugin::Instance(); plugin != nullptr && line != nullptr) plugin->LogError(line);
}

// The host loads the configuration under the project's lock, which ranks after the table's:
// the runtime's tick calls the host's item operations while it holds the table's lock. So a
// load never waits for the table's lock; they try it again and again
// for a bounded time and give up when a tick holds it all that time (it may be waiting for
// the project's lock that the caller holds).
constexpr auto kProjectCallWait = std::chrono::seconds(2);

class ProjectCallHold {
 public:
  explicit ProjectCallHold(BasicOrderedMutexTimed& guard) : m_guard(guard) {
    const auto until = std::chrono::steady_clock::now() + kProjectCallWait;
    while (!(m_held = m_guard.try_lock()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ProjectCallHold() {
    if (m_held) m_guard.unlock();
  }
  ProjectCallHold(const ProjectCallHold&) = delete;
  ProjectCallHold& operator=(const ProjectCallHold&) = delete;
  bool Held() const { return m_held; }

 private:
  BasicOrderedMutexTimed& m_guard;
  bool m_held = false;
};

}  // namespace

COraclePlugin::COraclePlugin(HINSTANCE module) : m_module(module) {
  COraclePlugin* expected = nullptr;
  if (!g_plugin.compare_exchange_strong(expected, this))
    throw std::logic_error("the Oracle connector object exists already");
  SetServices(this);
}

COraclePlugin::~COraclePlugin() {
  Stop();
  m_abandoned.clear();
  SetServices(nullptr);
  g_plugin.store(nullptr);
  EmptyConfiguration();
}

COraclePlugin* COraclePlugin::Instance() { return g_plugin.load(); }

std::u16string COraclePlugin::ModulePath() const {
  if (!m_modulePath.empty()) return m_modulePath;
  WCHAR buffer[kMaxModulePath + 1] = {};
  const DWORD length = GetModuleFileName(m_module, buffer, kMaxModulePath + 1);
  if (length == 0 || length > kMaxModulePath) return {};
  return std::u16string(buffer, length);
}

int COraclePlugin::Initialize(IOracleHostCallback* callback, const WCHAR* itemPrefix) {
  m_host.store(callback);
  vextconfig config(&LayerLine);
  config.setDbIsDisabled(false);
  config.setItemPrependIdentifier(itemPrefix != nullptr ? itemPrefix : u"");
  const std::u16string path = ModulePath();
  if (path.empty()) return 0;
  const auto separator = path.find_last_of(u"\\/");
  if (separator == std::u16string::npos) return 0;
  m_storageFolder = path.substr(0, separator + 1) + u"oralink";
  std::error_code ignored;
  std::filesystem::create_directories(nx::paths::ToOs(m_storageFolder), ignored);
  {
    std::lock_guard lock(m_passwordLock);
    m_passwords = std::make_unique<nx::odbc::PasswordProtection>(m_storageFolder + u"\\oralink.key");
  }
  config.setStoragePath(m_storageFolder.c_str());
  try {
    Layer().Initialize(config);
    return 1;
  } catch (vextexception& error) {
    LogError(MessageText(kMsgInitializeFailed, CString(), CString(), error.getMessage()));
  } catch (...) {
    LogError(MessageText(kMsgInitializeFailed, CString(), CString(), kUnexpectedException));
  }
  return 0;
}

void COraclePlugin::Uninitialize() {
  try {
    Layer().Deinitialize();
  } catch (vextexception& error) {
    LogError(MessageText(kMsgUninitializeFailed, CString(), CString(), error.getMessage()));
  } catch (...) {
    LogError(MessageText(kMsgUninitializeFailed, CString(), CString(), kUnexpectedException));
  }
  m_host.store(nullptr);
}

int COraclePlugin::IsConfigured(int* modified) {
  if (modified != nullptr) *modified = 0;
  if (m_connections.GetCount() == 0) return 0;
  if (modified != nullptr) *modified = m_connections.IsModified() ? 1 : 0;
  return 1;
}

void COraclePlugin::EmptyConfiguration() {
  std::lock_guard lock(m_connections.Guard());
  m_connections.DeleteAll();
}

int COraclePlugin::LoadBinary(CFile* file) {
  if (file == nullptr) return 0;
  const ProjectCallHold hold(m_connections.Guard());
  if (!hold.Held()) return Busy();
  try {
    nx::tables::records::Read<std::uint16_t>(file);  // the stream word
  } catch (...) {
    m_connections.DeleteAll();
    return 0;
  }
  m_connections.DeleteAll();
  return m_connections.Load(file) != 0 ? 1 : 0;
}

// The saves take none of the connector's locks: the server saves under its project's lock,
// which a tick takes inside them. They run on the user-interface thread, the only one that
// changes the tables; what a tick changes (registration state) is not saved.
int COraclePlugin::SaveBinary(CFile* file) {
  if (file == nullptr) return 0;
  try {
    nx::tables::records::Write<std::uint16_t>(file, 0);
    return m_connections.Save(file) != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int COraclePlugin::LoadXml(IXmlFile* xml, void* parent, const WCHAR* prefix) {
  auto* file = dynamic_cast<CXmlFile*>(xml);
  const ProjectCallHold hold(m_connections.Guard());
  if (!hold.Held()) return Busy();
  m_connections.DeleteAll();
  if (file == nullptr) return 0;
  return m_connections.Load(file, parent, prefix, kConnectionList, kConnection) != 0 ? 1 : 0;
}

int COraclePlugin::SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix) {
  auto* file = dynamic_cast<CXmlFile*>(xml);
  if (file == nullptr) return 0;
  try {
    return m_connections.Save(file, parent, prefix, kConnectionList, kConnection) != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int COraclePlugin::Busy() {
  LogError(u"The Oracle connector's configuration was not loaded: its runtime held the configuration too long.");
  return 0;
}

int COraclePlugin::Start(int emptyConfiguration) {
  Stop();
  if (emptyConfiguration != 0) EmptyConfiguration();
  auto runtime = std::make_unique<nx::sync::PacedThread>(kTickMs, m_stopBoundMs);
  if (!runtime->Start([this] {
        m_connections.Tick(false);
        ++m_ticks;
      }))
    return 0;
  auto heldValues = std::make_unique<nx::sync::PacedThread>(kHeldValuesMs, m_stopBoundMs);
  if (!heldValues->Start([this] { m_connections.SendHeldValues(); })) {
    runtime->Stop();
    return 0;
  }
  m_runtime = std::move(runtime);
  m_heldValues = std::move(heldValues);
  return 1;
}

// The final tick runs here once the thread has ended: it deregisters every item and
// connection. A tick that does not end within the bound (a database that does not answer
// within its time-outs) is left to end on its own, and so is the final tick.
void COraclePlugin::Stop() {
  if (m_runtime == nullptr) return;
  if (m_heldValues != nullptr && !m_heldValues->Stop()) m_abandoned.push_back(std::move(m_heldValues));
  m_heldValues.reset();
  const bool ended = m_runtime->Stop();
  if (!ended) {
    LogError(u"The Oracle connector's runtime did not end its tick in time; its connections stay registered.");
    m_abandoned.push_back(std::move(m_runtime));
    return;
  }
  m_runtime.reset();
  if (!m_connections.Tick(true, m_stopBoundMs))
    LogError(u"The Oracle connector could not deregister its connections in time.");
}

int COraclePlugin::AddObject(COracleConnection* connection, CTableObj* record, bool deleteIfRefused) {
  if (record == nullptr) return 0;
  try {
    if (record->GetType() == kRecordConnection) {
      CString name = record->GetName();
      // A pasted name is held to the rules the dialogs and the XML load apply.
      if (!IsValidConnectionName(name)) throw 0;
      {
        std::lock_guard lock(m_connections.Guard());
        if (m_connections.Find(name) != nullptr && !m_connections.MakeUniqueName(name)) throw 0;
        record->SetName(name);
        if (m_connections.Add(record) < 0) throw 0;
      }
      config::NotifyWindow(config::kRecordAdded, record);
      return 1;
    }
    auto* item = static_cast<COracleItem*>(record);
    if (connection == nullptr || item->GetKind() != connection->GetKind()) throw 0;
    COracleItemTable& items = connection->Items();
    COracleItem* replaced = nullptr;
    {
      std::lock_guard lock(items.Guard());
      replaced = static_cast<COracleItem*>(items.Find(item->GetName()));
    }
    if (replaced != nullptr) {
      config::NotifyWindow(config::kRecordRemoved, replaced);
      connection->QueueItemDeletion(replaced);
    }
    {
      std::lock_guard lock(items.Guard());
      if (items.Add(item) < 0) throw 0;
    }
    config::NotifyWindow(config::kRecordAdded, item);
    return 1;
  } catch (...) {
    if (deleteIfRefused) delete record;
    return 0;
  }
}

void COraclePlugin::DeleteObject(CTableObj* record) {
  if (record == nullptr) return;
  config::NotifyWindow(config::kRecordRemoved, record);
  if (record->GetType() == kRecordConnection) {
    m_connections.QueueDeletion(static_cast<COracleConnection*>(record));
    return;
  }
  auto* item = static_cast<COracleItem*>(record);
  if (COracleConnection* connection = item->GetConnection()) connection->QueueItemDeletion(item);
}

void COraclePlugin::ShowHelp(UINT command, DWORD data) {
  if (IOracleHostCallback* host = Host()) host->ShowHelp(nullptr, command, data);
}

void COraclePlugin::LogError(const CString& text) {
  IOracleHostCallback* host = Host();
  if (host == nullptr) return;
  CString line;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'\r' && text[i] != u'\n') line += text[i];
  host->LogEvent(kErrorEventType, line);
}

bool COraclePlugin::SealPassword(const CString& clear, CString& sealed) {
  std::lock_guard lock(m_passwordLock);
  if (m_passwords == nullptr) return false;
  const auto result = m_passwords->Protect(clear);
  if (!result) return false;
  sealed = *result;
  return true;
}

CString COraclePlugin::UnsealPassword(const CString& stored) {
  std::lock_guard lock(m_passwordLock);
  return m_passwords != nullptr ? m_passwords->Unprotect(stored) : stored;
}

}  // namespace nx::oralink
