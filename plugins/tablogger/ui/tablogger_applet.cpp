/*
 * Holds the session of log groups between a load and a save and drives the configuration window
 * that edits them. A load reads the file into a document of its own, copies the file to the
 * backup, and only then rebuilds the group table; a save builds a fresh document from that table
 * and hands it to the archive. Operations that swap the session first close the window, then end
 * the old session while the old path is still set, because the backup's name is derived from that
 * path. Removed groups are parked until the session ends, so pointers to them stay usable
 * meanwhile.
 */
#include "plugins/tablogger/ui/tablogger_applet.h"

#include <filesystem>
#include <system_error>

#include "platform/com/class_registry.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/sync/message_queue.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/ui/main_wnd.h"

namespace nx::tablogger {
namespace {

namespace fs = std::filesystem;

constexpr UINT kMsgBackupFailedWithReason = 50012;
constexpr UINT kMsgBackupFailed = 50013;
constexpr UINT kMsgDataSourceMissing = 50356;
constexpr UINT kTextGroupExists = 52014;
constexpr UINT kTextUntitled = 52195;

// Applied with the default replace mode of fs::permissions, so whatever access the group and
// others had is dropped.
constexpr auto kOwnerOnlyAccess = fs::perms::owner_read | fs::perms::owner_write;

fs::path OsPath(std::u16string_view path) { return fs::path(paths::ToOs(path)); }

// The pointer is into the string's own buffer: it is good only while `text` lives unchanged. The
// explicit conversion also matters for Format and LogMsg, where a CString would otherwise go
// through variable arguments.
const WCHAR* Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// Copies `from` over `to`, readable by the owner only; a failure is reported as the backup
// message for `backupPath`.
void CopyReporting(const std::u16string& from, const std::u16string& to, const std::u16string& backupPath) {
  CString reason;
  if (CopyOwnerOnly(from.c_str(), to.c_str(), reason)) return;
  // The outcome is not returned, so callers carry on: a load still succeeds when its backup could
  // not be written.
  if (reason.IsEmpty()) {
    LogMsg(kMsgBackupFailed, backupPath.c_str());
  } else {
    LogMsg(kMsgBackupFailedWithReason, backupPath.c_str(), static_cast<const WCHAR*>(reason));
  }
}

constexpr WCHAR kDefaultServerProgId[] = u"Valdora.Plexaro.V4";

}  // namespace

CTabloggerApplet::CTabloggerApplet(std::u16string plugInFolder) : m_plugInFolder(std::move(plugInFolder)) {}

CTabloggerApplet::~CTabloggerApplet() {
  Stop();
  m_logGroups.DeleteAll();
}

// Only computes the path. LoadConfiguration creates the folder, just before it copies the backup
// there.
std::u16string CTabloggerApplet::BackupFolder() const {
  std::u16string folder = m_plugInFolder;
  if (folder.empty()) {
    const HINSTANCE module = ResourceModule();
    folder = module != nullptr ? std::u16string(paths::Folder(nx::resources::ModuleFileName(module)))
                               : paths::ProgramFolder();
  }
  return paths::Join(folder, u"Project Backups");
}

// Only the file name enters the backup's name, so configurations with the same name in different
// folders share one backup path. The result changes with m_configPath.
std::u16string CTabloggerApplet::BackupPath() const {
  const std::u16string_view path = Text(m_configPath);
  return paths::Join(BackupFolder(), std::u16string(paths::FileName(path)) + u".dlp");
}

int CTabloggerApplet::HasContent(int* modified) {
  if (modified != nullptr) *modified = IsModified() ? 1 : 0;
  return m_logGroups.GetCount() > 0 || m_triggers.GetCount() > 0 ? 1 : 0;
}

int CTabloggerApplet::Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int) {
  if (!m_events.IsOpen()) {
    // The parent of the backup folder is the plug-in folder, so the log lies beside "Project
    // Backups". A store that is already open stays open when Initialize is called again.
    const std::u16string logPath = paths::Join(paths::Folder(BackupFolder()), u"tablogger.log");
    m_events.Open(CString(logPath.c_str()));
  }
  m_configPath = configPath != nullptr ? configPath : u"";
  m_schemaPath = schemaPath != nullptr ? schemaPath : u"";
  return LoadConfiguration() ? 1 : 0;
}

// The window object can outlive its window (see CloseMainWindow), so a non-null pointer is not
// enough: the handle decides whether the window is open.
CMainWnd* CTabloggerApplet::GetMainWindow() const {
  return m_mainWindow != nullptr && m_mainWindow->m_hWnd != nullptr ? m_mainWindow.get() : nullptr;
}

int CTabloggerApplet::OpenWindow(HWND* host, const WCHAR* progId, const CLSID* serverClsid) {
  m_hostWindow = host != nullptr ? *host : nullptr;
  if (progId != nullptr) {
    m_progId = progId;
    if (serverClsid != nullptr) m_serverClsid = *serverClsid;
  } else {
    m_progId = kDefaultServerProgId;
    CLSID resolved{};
    if (FAILED(CLSIDFromProgID(kDefaultServerProgId, &resolved))) return 0;
    // Without a ProgID the argument serves as output despite its const type; the caller must then
    // pass writable storage or null.
    if (serverClsid != nullptr) *const_cast<CLSID*>(serverClsid) = resolved;
  }
  // A second call while the window is open succeeds without making another, but the host window
  // and ProgID above have been taken over already.
  if (GetMainWindow() != nullptr) return 1;
  // This assignment also destroys the object of a window closed earlier.
  m_mainWindow = std::make_unique<CMainWnd>(*this, m_hostWindow);
  if (m_mainWindow->m_hWnd == nullptr) {
    m_mainWindow.reset();
    return 0;
  }
  // Kept apart from the object so that CloseMainWindow, perhaps on another thread, can address the
  // window without touching the object.
  m_mainWindowHandle = m_mainWindow->m_hWnd;
  m_mainWindow->Open();
  return 1;
}

// The window goes first, since it works on the groups and events that the later steps dispose of.
void CTabloggerApplet::Stop() {
  if (!CloseMainWindow()) return;
  CloseSession();
  m_events.Close();
}

bool CTabloggerApplet::CloseMainWindow() {
  if (m_mainWindow == nullptr) return true;
  if (::IsWindow(m_mainWindowHandle)) {
    // Handled at once on the window's own thread; from another thread, served by that thread
    // while it pumps or waits for this call.
    DWORD_PTR closed = 0;
    // Zero means that the send failed or timed out. The second IsWindow call tells the two
    // outcomes apart: a window that vanished during the send counts as closed, one still there
    // does not.
    if (SendMessageTimeoutW(m_mainWindowHandle, CMainWnd::kStopMessage, 0, 0, SMTO_NORMAL, kWindowCloseLimitMs,
                            &closed) == 0 &&
        ::IsWindow(m_mainWindowHandle)) {
      PostMessageW(m_mainWindowHandle, CMainWnd::kStopMessage, 0, 0);
      return false;
    }
  }
  // The window is gone. Its object stays until the next window replaces it or the applet
  // ends: the close may have been served inside a modal loop of one of the window's own
  // handlers, which goes on with the object once the loop returns.
  m_mainWindowHandle = nullptr;
  return true;
}

int CTabloggerApplet::Load(const WCHAR* configPath) {
  if (!CloseMainWindow()) return 0;
  // Must run before the path changes: it deletes the backup named after the old path.
  CloseSession();
  m_configPath = configPath != nullptr ? configPath : u"";
  return LoadConfiguration() ? 1 : 0;
}

int CTabloggerApplet::Save(const WCHAR* configPath) {
  m_configPath = configPath != nullptr ? configPath : u"";
  return SaveTo() ? 1 : 0;
}

void CTabloggerApplet::OnConfigFileChange(const WCHAR* configPath, int reload) {
  // Here `configPath` is ignored and the window stays open.
  if (reload == 0) {
    SaveTo();
    return;
  }
  if (!CloseMainWindow()) return;
  CloseSession();
  m_configPath = configPath != nullptr ? configPath : u"";
  // The session is written to the new path before it is read back, so edits not yet saved survive
  // the move. The load then makes a backup under the new name.
  SaveTo();
  LoadConfiguration();
}

void CTabloggerApplet::AddEvent(const WCHAR* source, const WCHAR* text, int level) {
  if (source == nullptr) return;
  const std::u16string_view name = source;
  if (name != GetTitle() && name != PlugInText(kTextRuntimeTitle)) return;
  m_events.AddEvent(source, text, level);
}

bool CTabloggerApplet::SaveConfiguration() { return SaveTo(); }

// Removing a group sets the session flag, while adding one sets the table's, so both are asked.
bool CTabloggerApplet::IsModified() { return m_sessionModified || m_logGroups.IsModified(); }

void CTabloggerApplet::SetModified(bool modified) {
  m_sessionModified = modified;
  m_logGroups.SetModified(modified);
}

bool CTabloggerApplet::LoadConfiguration() {
  CWaitCursor wait;
  CConfigDocument document;
  CString errorText;
  // Reading goes into a local document, so on failure the current groups, title and comments stay
  // as they were.
  if (FAILED(CCfgArchive().LoadFile(&document, Text(m_configPath), Text(m_schemaPath), errorText))) {
    SetAsideUnreadable();
    return false;
  }
  const fs::path config = OsPath(Text(m_configPath));
  std::error_code error;
  if (!m_configPath.IsEmpty() && fs::is_regular_file(config, error)) {
    const std::u16string backup = BackupPath();
    fs::create_directories(OsPath(BackupFolder()), error);
    // Copied only after the archive has read the file, so an unreadable file never replaces the
    // backup.
    CopyReporting(std::u16string(Text(m_configPath)), backup, backup);
  }
  m_documentTitle = document.Title;
  m_documentComments = document.Comments;
  m_logGroups.DeleteAll();
  std::vector<CString> names;
  // When the names cannot be listed, neither branch below runs: no group is given a data source
  // and none is reported missing.
  const bool listed = EnumDataSourceNames(names);
  for (const CConfigLogGroup& record : document.LogGroups) {
    auto* group = new CLogGroupObj(record);
    if (listed && !names.empty() && record.DataSource.IsEmpty()) {
      // A group that names no data source yet is given the machine's first.
      CConfigLogGroup settings = group->Get();
      settings.DataSource = names.front();
      group->Assign(settings);
      group->SetModified(true);
    } else if (listed) {
      bool present = false;
      for (const CString& name : names) present = present || name.CompareNoCase(record.DataSource) == 0;
      // Only reported: the group keeps its data source, so that a save does not send it to
      // another database, and logs once the data source is there.
      if (!present) LogMsg(kMsgDataSourceMissing, Text(record.DataSource), Text(record.Name));
    }
    m_logGroups.Add(group);
  }
  m_logGroups.SetModified(false);
  m_triggers.SetModified(false);
  m_sessionModified = false;
  return true;
}

void CTabloggerApplet::SetAsideUnreadable() {
  CString name;
  const fs::path config = OsPath(Text(m_configPath));
  std::error_code error;
  // Without the schema nothing was read: the file is not the fault.
  if (m_configPath.IsEmpty() || !CCfgArchive::GetSchemaNamespace(Text(m_schemaPath), name) ||
      !fs::is_regular_file(config, error)) {
    return;
  }
  // Takes the first free name: with ".unreadable" and ".unreadable1" present, the file gets
  // ".unreadable2". The rename is tried once; if it fails, or all thousand names are taken, the
  // file stays where it is and m_setAsidePath is unchanged.
  for (int number = 0; number < 1000; ++number) {
    CString suffix;
    suffix.Format(number == 0 ? u".unreadable" : u".unreadable%d", number);
    const std::u16string target = std::u16string(Text(m_configPath)) + Text(suffix);
    if (fs::exists(OsPath(target), error)) continue;
    fs::rename(config, OsPath(target), error);
    if (!error) {
      fs::permissions(OsPath(target), kOwnerOnlyAccess, error);
      m_setAsidePath = target;
    }
    return;
  }
}

bool CTabloggerApplet::SaveTo() {
  CWaitCursor wait;
  CConfigDocument document;
  // The document is built from nothing at each save, so the title and comments kept from the load
  // must be put back or the file would lose them.
  document.Title = m_documentTitle;
  document.Comments = m_documentComments;
  for (int i = 0; i < m_logGroups.GetCount(); ++i) {
    CLogGroupObj* group = m_logGroups.At(i);
    document.LogGroups.push_back(group->Get());
    group->ClearModified();
  }
  m_logGroups.SetModified(false);
  CString errorText;
  const std::u16string folder = BackupFolder();
  try {
    return SUCCEEDED(
        CCfgArchive().SaveFile(&document, Text(m_configPath), Text(m_schemaPath), folder.c_str(), errorText));
  } catch (...) {
    return false;
  }
}

void CTabloggerApplet::Restore() {
  CWaitCursor wait;
  const fs::path config = OsPath(Text(m_configPath));
  const std::u16string backup = BackupPath();
  std::error_code error;
  // Read before the copy below, which gives the file a new time.
  const fs::file_time_type written = fs::last_write_time(config, error);
  // Evaluated at once, because the next filesystem call overwrites `error`.
  const bool haveTimes = !m_configPath.IsEmpty() && !error;
  if (fs::is_regular_file(OsPath(backup), error)) CopyReporting(backup, std::u16string(Text(m_configPath)), backup);
  // The runtime reloads the file when its last-write time changes: the restored file is the
  // one it has loaded already.
  if (haveTimes) fs::last_write_time(config, written, error);
  // Has to follow the copy, as it deletes the backup; LoadConfiguration then makes a new one from
  // the restored file. Without a backup, the file is simply loaded again as it stands.
  CloseSession();
  LoadConfiguration();
}

void CTabloggerApplet::CloseSession() {
  std::error_code error;
  if (!m_configPath.IsEmpty()) fs::remove(OsPath(BackupPath()), error);
  for (CLogGroupObj* group : m_removed) delete group;
  m_removed.clear();
}

CLogGroupObj* CTabloggerApplet::AddConfigLogGroup(const CConfigLogGroup* record) {
  CLogGroupObj* group = nullptr;
  if (record != nullptr) {
    if (m_logGroups.Find(Text(record->Name)) != nullptr) {
      CString message;
      message.Format(PlugInText(kTextGroupExists).c_str(), Text(record->Name));
      AfxMessageBox(Text(message));
      return nullptr;
    }
    group = new CLogGroupObj(*record);
  } else {
    const CString base(PlugInText(kTextUntitled).c_str());
    CString name = base;
    // Each try appends the counter to `base`, not to the last name: with "Untitled" and
    // "Untitled0" taken, the loop forms "Untitled0", finds it, then stops at "Untitled1".
    for (int counter = 0; m_logGroups.Find(Text(name)) != nullptr; ++counter) name.Format(u"%s%d", Text(base), counter);
    CConfigLogGroup defaults;
    defaults.Name = name;
    group = new CLogGroupObj(defaults);
  }
  m_logGroups.Add(group);
  m_logGroups.SetModified(true);
  return group;
}

void CTabloggerApplet::RemoveConfigLogGroup(CLogGroupObj* group) {
  if (group == nullptr) return;
  m_logGroups.Remove(group);
  // From here m_removed owns the group, and CloseSession deletes it.
  m_removed.push_back(group);
  m_sessionModified = true;
}

}  // namespace nx::tablogger
