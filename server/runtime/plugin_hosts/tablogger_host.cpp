#include "server/runtime/plugin_hosts/tablogger_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/xml/xml_file.h"
#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/paths/paths.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/listener_guard.h"
#include "server/runtime/plugin_hosts/logger_host_callback.h"
#include "server/runtime/plugin_hosts/logger_side_passwords.h"
#include "server/runtime/plugin_hosts/plugin_namespace.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

constexpr UINT kCopyChunk = 1024;
constexpr const WCHAR* kConfigurationElement = u"Configuration";

std::filesystem::path OsPath(const WCHAR* path) { return std::filesystem::path(nx::paths::ToOs(path)); }

// The side file holds the data sources' logins: it is readable by the server's account only.
// Made so before it is written (created empty when missing, so that no other user can open
// it meanwhile) and again after, for a writer that replaced the file.
void KeepOwnerOnly(const CString& path) {
  const std::filesystem::path file = OsPath(path);
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor >= 0) ::close(descriptor);
  std::error_code error;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
}

// Writes the side file whole, its plain passwords sealed as the data logger seals them on
// saving it: no copy of it on disk, not even the staging one, holds them in the clear.
bool WriteSideFile(const CString& path, const std::string& configuration) {
  const std::u16string sidePath(static_cast<const WCHAR*>(path));
  const std::string sealed =
      SealPlainPasswords(configuration, nx::paths::Join(nx::paths::Folder(sidePath), kLoggerPasswordKeyFileName));
  return nx::files::WriteWhole(sidePath, sealed, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
}

void WriteWord(CFile* file, WORD value) {
  const BYTE bytes[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
  file->Write(bytes, 2);
}

void WriteDWord(CFile* file, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  file->Write(bytes, 4);
}

bool ReadBytes(CFile* file, BYTE* bytes, UINT count) { return file->Read(bytes, count) == count; }

// Copies up to `count` bytes in chunks; stops early at the end of the source.
void CopyBytes(CFile* from, CFile* to, DWORD count) {
  BYTE chunk[kCopyChunk];
  while (count > 0) {
    const UINT read = from->Read(chunk, std::min<DWORD>(count, kCopyChunk));
    if (read == 0) return;
    to->Write(chunk, read);
    count -= read;
  }
}

// Reads up to `count` bytes in chunks; fewer at the end of the source.
std::string ReadUpTo(CFile* from, DWORD count) {
  std::string bytes;
  BYTE chunk[kCopyChunk];
  while (count > 0) {
    const UINT read = from->Read(chunk, std::min<DWORD>(count, kCopyChunk));
    if (read == 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk), read);
    count -= read;
  }
  return bytes;
}

}  // namespace

CTabloggerHost::CTabloggerHost(PlugInServer& server, const CLSID& serverClsid)
    : m_server(server),
      m_serverClsid(serverClsid),
      m_displayName(PlugInText(kTextLoggerDisplayName)),
      m_modulePath(ProgramFilePath(u"plugins\\tablogger.dll")),
      m_helpPath(ProgramFilePath(u"help\\tablogger.chm")),
      m_schemaPath(ProgramFilePath(u"schemas\\tablogger.xsd")),
      m_module(m_displayName),
      m_runtimeCallback(std::make_shared<CLoggerHostCallback>(server, m_helpPath)),
      m_appletCallback(std::make_shared<CLoggerHostCallback>(server, m_helpPath)),
      m_callbacks(
          std::make_shared<std::pair<std::shared_ptr<CLoggerHostCallback>, std::shared_ptr<CLoggerHostCallback>>>(
              m_runtimeCallback, m_appletCallback)) {
  if (!m_module.Load(m_modulePath) || !m_module.Bind("fn_ConnectRuntime", m_connectRuntime) ||
      !m_module.Bind("fn_ConnectApplet", m_connectApplet))
    throw PlugInAbsent{};
  m_server.AddLogListener(this);
}

CTabloggerHost::~CTabloggerHost() { m_server.RemoveLogListener(this); }

ITabloggerObject* CTabloggerHost::Runtime() const {
  return static_cast<ITabloggerObject*>(m_runtimeCallback->GetAttached());
}

ITabloggerObject* CTabloggerHost::Applet() const {
  return static_cast<ITabloggerObject*>(m_appletCallback->GetAttached());
}

template <typename Call>
int CTabloggerHost::CallBounded(const char* what, Call call) {
  return m_module.InvokeBounded(what, std::move(call), m_callbacks).value_or(0);
}

CString CTabloggerHost::SidePathFor(const WCHAR* projectPath) const {
  const CString path(projectPath);
  CString name;
  if (path.IsEmpty()) {
    name = PlugInText(kTextUntitledProject);
  } else {
    const std::u16string_view fileName = nx::paths::FileName(static_cast<const WCHAR*>(path));
    if (fileName.size() == static_cast<size_t>(path.GetLength())) return CString();
    name = CString(std::u16string(fileName).c_str());
  }
  return ProgramFilePath(u"Project Backups\\") + name + u".tablogger";
}

void CTabloggerHost::EnsureSidePath() {
  if (m_sidePath.IsEmpty()) m_sidePath = SidePathFor(m_server.GetProjectPath());
}

void CTabloggerHost::EnsureSideFolder() {
  std::error_code error;
  std::filesystem::create_directories(OsPath(ProgramFilePath(u"Project Backups")), error);
  EnsureSidePath();
}

std::optional<std::filesystem::file_time_type> CTabloggerHost::SideWriteTime() const {
  if (m_sidePath.IsEmpty()) return std::nullopt;
  std::error_code error;
  const auto time = std::filesystem::last_write_time(OsPath(m_sidePath), error);
  if (error) return std::nullopt;
  return time;
}

void CTabloggerHost::RecordWriteTime() { m_recordedWriteTime = SideWriteTime(); }

void CTabloggerHost::Start() {
  std::lock_guard lock(m_lock);
  EnsureSideFolder();
  RecordWriteTime();
  if (!m_settings.IsEnabled() || !m_module.IsLoaded() || m_state.stoppedForGood.load() || IsConnected()) return;
  LogEventById(kMsgPlugInStarting, static_cast<const WCHAR*>(m_displayName));
  const int runtimeConnected = CallBounded(
      "fn_ConnectRuntime", [entry = m_connectRuntime, callback = m_runtimeCallback.get()] { return entry(callback); });
  const int appletConnected =
      runtimeConnected != 0
          ? CallBounded("fn_ConnectApplet",
                        [entry = m_connectApplet, callback = m_appletCallback.get()] { return entry(callback); })
          : 0;
  int connected = 0;
  if (runtimeConnected != 0 && appletConnected != 0) {
    const CString side = m_sidePath;
    const CString schema = m_schemaPath;
    ITabloggerObject* runtime = Runtime();
    if (runtime != nullptr)
      connected = CallBounded("Initialize", [runtime, side, schema] { return runtime->Initialize(side, schema, -1); });
    ITabloggerObject* applet = Applet();
    if (applet != nullptr)
      connected = CallBounded("Initialize", [applet, side, schema] { return applet->Initialize(side, schema, -1); });
    // A plug-in that did not come up as a whole is not left running: its threads would go on
    // calling a host that counts the plug-in as stopped.
    if (connected == 0) {
      if (runtime != nullptr) CallBounded("Stop", [runtime] { runtime->Stop(); });
      if (applet != nullptr) CallBounded("Stop", [applet] { applet->Stop(); });
    }
  }
  m_connected.store(connected);
  if (connected == 0) LogEventById(kMsgPlugInStartFailed, static_cast<const WCHAR*>(m_displayName));
}

void CTabloggerHost::Stop(bool final) {
  std::lock_guard lock(m_lock);
  m_state.AddFinal(final);
  if (!IsConnected()) return;
  LogEventById(kMsgPlugInStopping, static_cast<const WCHAR*>(m_displayName));
  if (ITabloggerObject* runtime = Runtime()) CallBounded("Stop", [runtime] { runtime->Stop(); });
  if (ITabloggerObject* applet = Applet()) CallBounded("Stop", [applet] { applet->Stop(); });
  if (!m_sidePath.IsEmpty()) {
    std::error_code error;
    std::filesystem::remove(OsPath(m_sidePath), error);
  }
  m_connected.store(0);
}

void CTabloggerHost::Configure(HWND parent) {
  std::lock_guard lock(m_lock);
  ITabloggerObject* applet = Applet();
  if (!m_settings.IsEnabled() || m_state.stoppedForGood.load() || !IsConnected() || applet == nullptr) return;
  std::deque<QueuedEvent> queued;
  {
    std::lock_guard queueLock(m_queueLock);
    queued.swap(m_queue);
  }
  for (const QueuedEvent& event : queued) {
    m_module.Invoke("AddEvent", [&] { applet->AddEvent(event.source, event.text, event.type); });
  }
  const CString progId = PlugInText(kTextOpcProgId);
  m_module.Invoke("OpenWindow", [&] { return applet->OpenWindow(&parent, progId, &m_serverClsid); });
}

void CTabloggerHost::Rehome(const WCHAR* newProjectPath) {
  std::lock_guard lock(m_lock);
  if (!IsConnected()) {
    Start();
    return;
  }
  const CString newSide = SidePathFor(newProjectPath);
  if (!m_sidePath.IsEmpty() && m_sidePath != newSide) {
    std::error_code error;
    KeepOwnerOnly(newSide);
    std::filesystem::copy_file(OsPath(m_sidePath), OsPath(newSide), std::filesystem::copy_options::overwrite_existing,
                               error);
    KeepOwnerOnly(newSide);
    std::filesystem::remove(OsPath(m_sidePath), error);
  }
  m_sidePath = newSide;
  if (ITabloggerObject* runtime = Runtime())
    CallBounded("OnConfigFileChange", [runtime, newSide] { runtime->OnConfigFileChange(newSide, 1); });
  if (ITabloggerObject* applet = Applet())
    CallBounded("OnConfigFileChange", [applet, newSide] { applet->OnConfigFileChange(newSide, 1); });
  RecordWriteTime();
}

void CTabloggerHost::ApplyEnabled(bool enabled) {
  if (!enabled && m_settings.IsEnabled()) {
    Stop(false);
    m_settings.SetEnabled(false);
  } else if (enabled && !m_settings.IsEnabled()) {
    m_settings.SetEnabled(true);
    Start();
  }
}

void CTabloggerHost::OnLogEvent(int type, const WCHAR* text, const WCHAR* source) {
  if (source == nullptr) return;
  const ListenerReentryGuard guard;
  if (!guard.Entered()) return;
  ITabloggerObject* applet = Applet();
  if (IsConnected() && applet != nullptr) {
    m_module.Invoke("AddEvent", [&] { applet->AddEvent(source, text, type); });
    return;
  }
  std::lock_guard lock(m_queueLock);
  if (m_queue.size() >= kMaxQueuedEvents) m_queue.pop_front();
  m_queue.push_back(QueuedEvent{type, CString(text), CString(source)});
}

size_t CTabloggerHost::GetQueuedEventCount() {
  std::lock_guard lock(m_queueLock);
  return m_queue.size();
}

PlugInTagTree* CTabloggerHost::GetRunningTagTree() {
  return IsConnected() ? &m_runtimeCallback->GetTagTree() : nullptr;
}

BOOL CTabloggerHost::HasData(int* modified) {
  std::lock_guard lock(m_lock);
  int ownModified = 0;
  ITabloggerObject* applet = Applet();
  const BOOL hasData = applet != nullptr &&
                       m_module.Invoke("HasContent", [&] { return applet->HasContent(&ownModified); }).value_or(0) != 0;
  if (modified != nullptr) {
    const auto current = SideWriteTime();
    *modified = current.has_value() && current != m_recordedWriteTime ? 1 : 0;
  }
  return hasData;
}

void CTabloggerHost::DiscardData(int) {
  std::lock_guard lock(m_lock);
  EnsureSidePath();
  RecordWriteTime();
}

BOOL CTabloggerHost::LoadBinary(CFile* file, int) {
  std::lock_guard lock(m_lock);
  EnsureSideFolder();
  RecordWriteTime();
  if (m_sidePath.IsEmpty()) return FALSE;
  KeepOwnerOnly(m_sidePath);
  // The side file is emptied whatever is read; it holds the configuration only when it was
  // read whole.
  std::string configuration;
  const bool read = [&] {
    if (!m_settings.IsEnabled() || !m_module.IsLoaded()) return false;
    BYTE header[6];
    if (!ReadBytes(file, header, sizeof(header))) return false;
    m_formatWord = static_cast<WORD>(header[0] | header[1] << 8);
    const DWORD count = static_cast<DWORD>(header[2]) | static_cast<DWORD>(header[3]) << 8 |
                        static_cast<DWORD>(header[4]) << 16 | static_cast<DWORD>(header[5]) << 24;
    if (count > kMaxConfigurationBytes) return false;
    configuration = ReadUpTo(file, count);
    return true;
  }();
  if (!WriteSideFile(m_sidePath, configuration) || !read) return FALSE;
  KeepOwnerOnly(m_sidePath);
  RecordWriteTime();
  return TRUE;
}

BOOL CTabloggerHost::SaveBinary(CFile* file, int) {
  std::lock_guard lock(m_lock);
  EnsureSidePath();
  ITabloggerObject* applet = Applet();
  if (applet == nullptr || m_sidePath.IsEmpty()) return FALSE;
  const std::u16string projectName(nx::paths::FileName(file->GetFilePath()));
  const bool sameProject = !projectName.empty() && m_sidePath.Find(projectName.c_str()) >= 0;
  const auto timeBefore = sameProject ? SideWriteTime() : std::nullopt;
  const CString side = m_sidePath;
  if (m_module.Invoke("Save", [&] { return applet->Save(side); }).value_or(0) == 0) return FALSE;
  CFile source(m_sidePath, CFile::modeRead | CFile::shareDenyWrite);  // throws when it cannot be read
  const DWORD length = source.GetLength();
  if (length > kMaxConfigurationBytes) return FALSE;
  WriteWord(file, m_formatWord);
  WriteDWord(file, length);
  CopyBytes(&source, file, length);
  source.Close();
  if (timeBefore) {
    std::error_code error;
    std::filesystem::last_write_time(OsPath(m_sidePath), *timeBefore, error);
  }
  RecordWriteTime();
  return TRUE;
}

BOOL CTabloggerHost::LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  std::lock_guard lock(m_lock);
  EnsureSideFolder();
  RecordWriteTime();
  if (m_sidePath.IsEmpty()) return FALSE;
  KeepOwnerOnly(m_sidePath);
  CXmlFile side;
  if (!side.Open(m_sidePath, IXmlFile::modeWrite, nullptr)) return FALSE;
  if (void* configuration = xml->GetElement(element, prefix, kConfigurationElement, false))
    side.AppendCopy(nullptr, *xml, configuration);
  const std::optional<std::string> text = side.Text();
  side.Abandon();
  if (!text.has_value() || !WriteSideFile(m_sidePath, *text)) return FALSE;
  KeepOwnerOnly(m_sidePath);
  RecordWriteTime();
  return TRUE;
}

BOOL CTabloggerHost::SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  std::lock_guard lock(m_lock);
  EnsureSidePath();
  const CString namespaceUri = PlugInNamespace(prefix);
  CXmlFile side;
  if (!side.AddNamespace(CString(u"xmlns:") + prefix + u"='" + namespaceUri + u"'")) return FALSE;
  // The schema validates the side file when it is installed.
  std::error_code error;
  if (std::filesystem::is_regular_file(OsPath(m_schemaPath), error) && !side.AddSchema(namespaceUri, m_schemaPath))
    return FALSE;
  if (ITabloggerObject* applet = Applet()) {
    const CString sidePath = m_sidePath;
    CallBounded("OnConfigFileChange", [applet, sidePath] { applet->OnConfigFileChange(sidePath, 0); });
  }
  if (!side.Open(m_sidePath, IXmlFile::modeRead, nullptr)) throw -1;
  void* root = side.GetElement(nullptr, prefix, kConfigurationElement, false);
  const BOOL copied = root != nullptr && xml->AppendCopy(element, side, root) != nullptr;
  RecordWriteTime();
  return copied;
}

}  // namespace nx::plugins
