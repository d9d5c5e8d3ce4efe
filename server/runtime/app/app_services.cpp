/*
 * Opens the application's state and parts to the rest of the server: the main window, settings,
 * project items, dialogs, help, module starts and the recent files. The log listeners follow a
 * protocol of their own. TellListeners copies the list and raises m_telling under m_listenerLock,
 * calls the listeners without that lock, then lowers the count and wakes RemoveLogListener, which
 * waits on it. A thread-local flag marks a thread that is telling, which stops nested events and
 * lets a listener remove itself from inside its own call.
 */
#include "server/runtime/app/app_services.h"

#include <algorithm>
#include <thread>

#include "platform/text/utf.h"
#include "platform/ui/help.h"
#include "platform/ui/window.h"
#include "server/model/dialogs/tag_group_name_dialog.h"
#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/users/user.h"
#include "server/ui/tag_sheets/tag_sheet_services.h"

namespace nx::app {
namespace {

// Set while this thread tells the listeners of an event.
thread_local bool t_tellingListeners = false;

}  // namespace

void AppServices::AddEvent(int eventType, const WCHAR* text, const WCHAR* source) {
  m_app.LogEvent(eventType, text, source);
}

// While a client's dialogs are shown, BeginClientDialogs has put the client's window in
// m_pMainWnd, so the help opens over that window.
HWND AppServices::GetMainWindow() { return m_app.m_pMainWnd != nullptr ? m_app.m_pMainWnd->m_hWnd : nullptr; }
HMODULE AppServices::GetResourceModule() { return m_app.m_parts->resources.GetModule(); }
CString AppServices::GetProfilePath() { return CString(m_app.m_iniPath.c_str()); }
CDriverTable* AppServices::GetDriverTable() { return &m_app.m_parts->drivers; }
CTable* AppServices::GetChannelTable() { return &m_app.m_parts->project.GetChannelTable(); }

// Null also when the wrapper exists but is not bound, so callers need a single test.
CHelpwrapBinding* AppServices::GetHelpwrap() {
  CHelpwrapBinding* helpwrap = m_app.m_parts->helpwrap.get();
  return helpwrap != nullptr && helpwrap->IsBound() ? helpwrap : nullptr;
}

CHostResolver* AppServices::GetHostResolver() { return m_app.m_parts->resolver.get(); }

DWORD AppServices::GetCurrentUserRights() {
  const users::CUser* user = m_app.m_parts->currentUser;
  return user != nullptr ? user->GetRights() : 0;
}

// An empty adapter list comes back as nullopt, not as an empty vector.
std::optional<std::vector<CString>> AppServices::GetNetworkAdapterNames() {
  const std::vector<CNetworkAdapterEntry>& adapters = m_app.m_parts->adapters;
  if (adapters.empty()) return std::nullopt;
  std::vector<CString> names;
  for (const CNetworkAdapterEntry& entry : adapters) names.push_back(entry.name);
  return names;
}

DWORD AppServices::FindNetworkAdapter(CString& name) {
  return nx::app::FindNetworkAdapter(m_app.m_parts->adapters, name);
}

// The type, access and complexity stay in locals and are dropped; the caller learns just whether
// the item was resolved.
bool AppServices::ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) {
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1;
  int complex = 0;
  return m_app.m_parts->project.ResolveItem(itemId, type, writable, scanRate, complex, item) != FALSE;
}

bool AppServices::ActivateItem(CItem* item, bool active) {
  return m_app.m_parts->project.ActivateItem(item, active ? TRUE : FALSE) != FALSE;
}

bool AppServices::ReleaseItem(CItem* item) { return m_app.m_parts->project.ReleaseItem(item) != FALSE; }
CTag* AppServices::FindTag(const WCHAR* path) { return m_app.m_parts->project.FindTag(path); }

void AppServices::CreateInternalAliases(CTableObj* object) {
  m_app.m_parts->project.GetAliasTable().CreateInternalAliases(object);
}

void AppServices::RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name) {
  ui::tags::RunTagPropertySheet(table, parent, name, *m_app.m_parts->editor);
}

CTagGroup* AppServices::RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent) {
  CTagGroupNameDialog dialog(table, group, parent);
  return dialog.DoModal() == IDOK ? dialog.GetGroup() : nullptr;
}

void AppServices::Pause(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void AppServices::WinHelp(DWORD data, UINT command) {
  // No separator is added after the folder, so m_programFolder has to end in one: "C:/app/" and
  // base name "server" give "C:/app/help/server.chm".
  const std::u16string helpFile =
      m_app.m_programFolder + u"help/" + static_cast<const WCHAR*>(m_app.m_programBaseName) + u".chm";
  WinHelpW(GetMainWindow(), helpFile.c_str(), command, data);
}

int AppServices::RegisterSettingsCategory(opc::OpcSettingsCategory& category) {
  // The path must be set before Load, which has no other word from here on where the settings are.
  category.SetIniPath(m_app.m_iniPath);
  category.Load();
  return 1;
}

std::u16string AppServices::LoadString(UINT id) { return static_cast<const WCHAR*>(m_app.LoadText(id)); }

HRESULT AppServices::CreateServerInterface(IUnknown* server, REFIID iid, void** object) {
  return m_app.CreateServerInterface(server, iid, object);
}

int AppServices::GetEditionCode() { return m_app.GetEditionCode(); }

void AppServices::OnLastClientGone() {
  // A main window hidden by a close while clients were connected closes now; while clients
  // of other kinds are left, it closes when the last of them goes.
  AppParts& parts = *m_app.m_parts;
  if (parts.opc && parts.opc->IsCloseWhenIdle()) m_app.PostClientsReleased(CServerApp::kCloseWhenIdle);
}

void AppServices::StopServingModules() { m_app.StopServingModules(false); }
void AppServices::StartServingModules() {
  // The application's own modules start first, then those plug-in hosts that exist.
  m_app.StartServingModules();
  AppParts& parts = *m_app.m_parts;
  if (parts.tablogger) parts.tablogger->Start();
  // Not a new project: that is the new-project command's own start.
  if (parts.oracle) parts.oracle->Start(0);
  if (parts.ua_host) parts.ua_host->Start();
}

void AppServices::RepaintMainWindow() {
  if (HWND window = GetMainWindow()) InvalidateRect(window, nullptr, TRUE);
}

// Moves the path to the front without leaving a duplicate, then trims the list. With a limit of 4
// and A, B, C, D, adding C gives C, A, B, D, and adding E to the first list gives E, A, B, C. A
// limit of 0 empties the list.
void AppServices::AddToRecentFiles(const WCHAR* path) {
  std::vector<CString>& recent = m_app.m_parts->recentFiles;
  const CString entry(path);
  recent.erase(std::remove_if(recent.begin(), recent.end(), [&](const CString& old) { return old == entry; }),
               recent.end());
  recent.insert(recent.begin(), entry);
  const std::size_t limit = m_app.m_parts->general->mruCount;
  if (recent.size() > limit) recent.resize(limit);
}

void AppServices::SetServiceDefaultProject(const WCHAR* path) { m_app.m_parts->service.defaultProject = path; }

DWORD AppServices::GetClientCount() { return m_app.GetClientCount(); }

// The newest listener goes first. Duplicates are not checked: one added twice is called twice for
// an event, and a single removal takes out both entries.
void AppServices::AddLogListener(plugins::CEventLogListener* listener) {
  std::lock_guard lock(m_listenerLock);
  m_listeners.insert(m_listeners.begin(), listener);
}

// Once this returns, no other thread is still calling the listener, so its owner may destroy it.
// The caller must not hold a lock that a running OnLogEvent needs, or the wait cannot end.
void AppServices::RemoveLogListener(plugins::CEventLogListener* listener) {
  std::unique_lock lock(m_listenerLock);
  std::erase(m_listeners, listener);
  // Other threads may be calling it from their copies of the list: it goes when they are done.
  const int own = t_tellingListeners ? 1 : 0;
  // A listener that removes itself during its own call is counted in m_telling, and waiting for 0
  // would block forever. With two threads telling, it waits until the count falls from 2 to 1.
  m_listenersIdle.wait(lock, [this, own] { return m_telling <= own; });
}

void AppServices::TellListeners(int type, const WCHAR* text, const WCHAR* source) {
  // An event raised by a listener on this thread is not told again, which would otherwise recurse
  // without end.
  if (t_tellingListeners) return;
  std::vector<plugins::CEventLogListener*> listeners;
  {
    // Copying and counting share one lock, so a removal either takes effect before the copy or
    // sees the raised count and waits.
    std::lock_guard lock(m_listenerLock);
    listeners = m_listeners;
    ++m_telling;
  }
  t_tellingListeners = true;
  struct Done {
    AppServices& services;
    // Being a destructor, this also runs when a listener throws; otherwise the count would stay
    // raised and removals would wait forever.
    ~Done() {
      t_tellingListeners = false;
      {
        std::lock_guard lock(services.m_listenerLock);
        --services.m_telling;
      }
      services.m_listenersIdle.notify_all();
    }
  } done{*this};
  for (plugins::CEventLogListener* listener : listeners) {
    {
      // One that an earlier listener's call removed is not called.
      std::lock_guard lock(m_listenerLock);
      if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) continue;
    }
    listener->OnLogEvent(type, text, source);
  }
}

void AppServices::CloseProjectViews() {
  if (m_app.m_parts->mainFrame) m_app.m_parts->mainFrame->OnProjectClosing();
}

void AppServices::ReloadProjectViews() {
  if (m_app.m_parts->mainFrame) m_app.m_parts->mainFrame->OnProjectOpened();
}

void AppServices::OnProjectSaved() {
  if (m_app.m_parts->mainFrame) m_app.m_parts->mainFrame->OnProjectSaved();
}

}  // namespace nx::app
