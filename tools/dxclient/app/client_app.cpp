/*
 * Starts the client step by step, keeps its shared state while it runs, and takes it apart again.
 * InitInstance claims the process-wide pointer, loads the texts, takes the instance lock, and then
 * builds the machine table, the worker, COM and the main window, each step using what the earlier
 * ones made. After a failure it leaves the finished steps standing; ExitInstance undoes whatever
 * is there and also runs from the destructor. The worker reaches the window through callbacks that
 * allow for its absence. The custom machine names are read from the ini file at the start and
 * written back at the end.
 */
#include "tools/dxclient/app/client_app.h"

#include <atomic>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"
#include "platform/service/instance_lock.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/message_window.h"
#include "platform/text/utf.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_functions.h"
#include "platform/win/computer_name.h"
#include "tools/dxclient/app/about_dialogs.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/core/client_texts.h"

namespace nx::dxclient {
namespace {

// Not an owner: InitInstance sets it if it is null, and ExitInstance clears it if it still points
// to the same client.
std::atomic<CClientApp*> g_current{nullptr};

constexpr std::string_view kShowRequest = "show";
// Counted in characters with the terminator, so a machine name read from the ini file can have up
// to 255.
constexpr DWORD kNameBuffer = 256;

}  // namespace

void CClientCommandLineInfo::ParseParam(const WCHAR* param, bool isFlag, bool) {
  if (param == nullptr) return;
  if (isFlag) {
    // Switches are compared without regard to case, and an unknown one is ignored.
    if (CString(param).CompareNoCase(u"nonetwork") == 0) m_networkBrowsing = false;
    return;
  }
  if (m_strFileName.IsEmpty()) m_strFileName = param;
}

void CClientCommandLineInfo::Parse(std::span<const std::u16string> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::u16string& argument = arguments[i];
    // The leading character is cut off before the call: "-NoNetwork" arrives as "NoNetwork" with
    // isFlag true. An empty argument is no switch and leaves the file name open for the next one.
    const bool isFlag = !argument.empty() && (argument[0] == u'-' || argument[0] == u'/');
    ParseParam(argument.c_str() + (isFlag ? 1 : 0), isFlag, i + 1 == arguments.size());
  }
}

CClientApp::CClientApp() {
  HandleCommand(kCmdHelpContents, [this] { WinHelp(0, HELP_INDEX); });
  HandleCommand(kCmdHelpFinder, [this] { WinHelp(0, HELP_FINDER); });
  HandleCommand(kCmdAbout, [this] {
    CAboutDialog about(*this, m_mainWnd.get());
    about.DoModal();
  });
}

CClientApp::~CClientApp() { ExitInstance(); }

CClientApp* CClientApp::Current() { return g_current.load(); }

CString CClientApp::LoadText(UINT id) const {
  // Before the text module is loaded and after it is freed, each text comes back empty, so callers
  // must cope with an empty string.
  if (m_textModule == nullptr) return CString();
  const std::optional<std::u16string> text = nx::resources::LoadString(m_textModule, id);
  return text ? CString(text->c_str()) : CString();
}

bool CClientApp::InitInstance(const std::u16string& programPath, std::span<const std::u16string> arguments,
                              bool ownsProcess, const WCHAR* textModule) {
  m_ownsProcess = ownsProcess;
  m_exited = false;
  CClientApp* none = nullptr;
  // From here on a failed start still holds the claim, and ExitInstance has to run to give it
  // back.
  if (!g_current.compare_exchange_strong(none, this)) return false;  // one client a process
  m_textModule = LoadLibrary(textModule);
  if (m_textModule == nullptr) return false;
  const CString className = LoadText(kTextWindowClass);
  // Taken before the worker, COM and the window exist, so a second start ends without having made
  // them. It needs the text module, which supplies the lock's name.
  if (!TakeInstanceLock()) return false;
  const CString title = LoadText(kTextAppTitle);
  m_profile = nx::ui::CAppProfile(std::u16string_view(LoadText(kTextRegistryKey)), std::u16string_view(title));
  if (programPath.empty()) return false;
  DerivePaths(programPath);
  m_machines = std::make_unique<CMachineList>(m_services);
  // The worker starts before there is a main window, so its callbacks test for one. The first
  // posts its message and does not wait for the window to handle it; without a window the message
  // is dropped.
  m_worker = std::make_unique<CReconnectionWorker>(
      [this](UINT message, ReconnectableServer* server) {
        if (HWND window = m_mainWnd ? m_mainWnd->m_hWnd : nullptr) {
          PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(server));
        }
      },
      [this] { return IsMainWindowAlive(); }, [this] { NotifyViews(kNotifyRecordsChanged, 0); });
  m_services.showMessage = [](const CString& message) { AfxMessageBox(message); };
  // Points into the worker, which is why ExitInstance sets it to null before it destroys the
  // worker.
  m_services.lostServers = &m_worker->LostServers();
  if (!m_worker->Start()) return false;
  LoadCustomMachines();
  m_commandLine.Parse(arguments);
  // S_FALSE, for a thread that had already entered COM, counts as success and also needs its
  // CoUninitialize. A refusal must not be balanced, so the outcome is remembered.
  m_comEntered = SUCCEEDED(CoInitialize(nullptr));
  // The computer's OPC server list: the client's own when nothing in the process serves it.
  IUnknown* list = nullptr;
  if (SUCCEEDED(CoGetClassObject(CLSID_OpcServerList, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown,
                                 reinterpret_cast<void**>(&list)))) {
    // The probe only asks whether the class can be reached, so its reference is given back at
    // once. The cookie then stays 0, and ExitInstance revokes nothing.
    list->Release();
  } else if (FAILED(nx::opc::RegisterServerList(&m_serverListCookie))) {
    m_serverListCookie = 0;
  }
  // The result is not looked at. COM accepts this call once per process; where the security is
  // already set, the call fails and the client runs under the settings in force.
  CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                       EOAC_NONE, nullptr);
  try {
    m_mainWnd = std::make_unique<CMainWnd>(*this, className, title);
  } catch (...) {
    m_mainWnd.reset();
  }
  // An exception in the constructor and a window object without a handle both end as the same
  // quiet failure.
  if (!m_mainWnd || m_mainWnd->m_hWnd == nullptr) {
    m_mainWnd.reset();
    return false;
  }
  return true;
}

bool CClientApp::TakeInstanceLock() {
  m_instanceLock = std::make_unique<nx::service::InstanceLock>(
      nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(LoadText(kTextInstanceName))));
  if (!m_instanceLock->IsOwner()) {
    // Lets the caller tell this outcome from the other reasons for which InitInstance returns
    // false.
    m_otherInstance = true;
    m_instanceLock->SendToOwner(kShowRequest);
    return false;
  }
  // A later start brings this window forward, on the user-interface thread.
  m_instanceLock->Listen([](std::string_view request) {
    if (request != kShowRequest) return;
    nx::ui::PostToUiThread([] {
      // The client may have ended between the request and this call, so it is looked up again on
      // the user-interface thread instead of being captured.
      if (CClientApp* app = Current()) app->BringForward();
    });
  });
  return true;
}

void CClientApp::DerivePaths(const std::u16string& programPath) {
  // The program file has no extension to replace: the ini file is the program's path + ".ini".
  m_iniPath = programPath + u".ini";
  m_programFolder = std::u16string(nx::paths::Folder(programPath));
  // Joined without a separator, so it relies on the folder ending with one. For "/opt/dx/dxclient"
  // the ini file is "/opt/dx/dxclient.ini" and the help file "/opt/dx/help/dxclient.chm".
  m_helpFilePath = m_programFolder + u"help/dxclient.chm";
}

void CClientApp::ExitInstance() {
  if (m_exited) return;
  // Set before the window is destroyed, because that can lead through OnMainWindowGone back to
  // this method; the second call then returns at once.
  m_exited = true;
  if (m_mainWnd && m_mainWnd->m_hWnd != nullptr) m_mainWnd->DestroyWindow();
  m_mainWnd.reset();
  // The worker is stopped before the machines go, so it no longer runs while they are destroyed,
  // but its list of lost servers stays in place until they are gone.
  if (m_worker) m_worker->Stop();
  m_machines.reset();
  m_services.lostServers = nullptr;
  m_worker.reset();
  // The class object has to be revoked while COM is still entered, hence before CoUninitialize.
  if (m_serverListCookie != 0) CoRevokeClassObject(m_serverListCookie);
  m_serverListCookie = 0;
  if (m_comEntered) CoUninitialize();
  m_comEntered = false;
  // An empty path means that the start never got as far as DerivePaths, so there is no file to
  // write. The instance lock is released afterwards, so a new start that takes it finds the
  // finished ini file.
  if (!m_iniPath.empty()) SaveCustomMachines();
  m_instanceLock.reset();
  if (m_textModule != nullptr) FreeLibrary(m_textModule);
  m_textModule = nullptr;
  CClientApp* self = this;
  // A client that was refused because another runs finds the other's pointer here and leaves it
  // alone.
  g_current.compare_exchange_strong(self, nullptr);
}

void CClientApp::WinHelp(DWORD_PTR data, UINT command) {
  nx::ui::HelpRequest request{m_helpFilePath, HH_DISPLAY_TOPIC, 0};
  // WinHelp(1002, HELP_CONTEXT) becomes a request for context 1002, while HELP_INDEX and
  // HELP_FINDER both keep the default topic and ignore `data`.
  if (command == HELP_CONTEXT) request = {m_helpFilePath, HH_HELP_CONTEXT, data};
  nx::ui::ShowHelp(request);
}

CMachine* CClientApp::FindOrCreateMachine(const WCHAR* name) {
  // Null before InitInstance has made the table and after ExitInstance has dropped it.
  return m_machines ? m_machines->FindOrCreate(name) : nullptr;
}

bool CClientApp::AddCustomMachine(const WCHAR* name) {
  for (const CString& present : m_customMachines) {
    if (present.CompareNoCase(name) == 0) return false;
  }
  // Changes the list in memory; the file follows at the next SaveCustomMachines.
  m_customMachines.emplace_back(name);
  return true;
}

bool CClientApp::RemoveCustomMachine(const WCHAR* name) {
  for (auto it = m_customMachines.begin(); it != m_customMachines.end(); ++it) {
    if (it->CompareNoCase(name) == 0) {
      m_customMachines.erase(it);
      return true;
    }
  }
  return false;
}

void CClientApp::LoadCustomMachines() {
  m_customMachines.clear();
  try {
    // Reads Name0 up to Name(Count-1) and skips empty entries. With Count=3 and no Name1 the list
    // gets two names, which the next save writes as Name0 and Name1 with Count=2. A negative count
    // reads nothing, and an exception leaves the list empty instead of half filled.
    const int count = static_cast<int>(GetPrivateProfileInt(kCustomMachinesSection, u"Count", 0, m_iniPath.c_str()));
    for (int i = 0; i < count; ++i) {
      CString key;
      key.Format(u"Name%d", i);
      WCHAR buffer[kNameBuffer];
      GetPrivateProfileString(kCustomMachinesSection, key, u"", buffer, kNameBuffer, m_iniPath.c_str());
      if (buffer[0] != u'\0') m_customMachines.emplace_back(buffer);
    }
  } catch (...) {
    m_customMachines.clear();
  }
}

void CClientApp::SaveCustomMachines() const {
  try {
    CString count;
    count.Format(u"%d", static_cast<int>(m_customMachines.size()));
    // Names of an earlier, longer list stay in the file above the new count; loading stops at
    // Count and does not see them.
    WritePrivateProfileString(kCustomMachinesSection, u"Count", count, m_iniPath.c_str());
    for (std::size_t i = 0; i < m_customMachines.size(); ++i) {
      CString key;
      key.Format(u"Name%d", static_cast<int>(i));
      WritePrivateProfileString(kCustomMachinesSection, key, m_customMachines[i], m_iniPath.c_str());
    }
  } catch (...) {
    // the list is kept for the next save
  }
}

bool CClientApp::IsMainWindowAlive() const {
  try {
    return m_mainWnd != nullptr && m_mainWnd->m_hWnd != nullptr && IsWindow(m_mainWnd->m_hWnd);
  } catch (...) {
    return false;
  }
}

void CClientApp::NotifyViews(WPARAM code, LPARAM parameter) {
  // Sent, not posted: the panes have handled the code when this returns, so a pointer in
  // `parameter` need only live that long. A caller on another thread waits for the window's
  // thread.
  if (m_mainWnd && m_mainWnd->m_hWnd != nullptr) m_mainWnd->SendMessage(kNotifyPanesMessage, code, parameter);
}

void CClientApp::BringForward() {
  if (!m_mainWnd || m_mainWnd->m_hWnd == nullptr) return;
  // The page has no foreground: showing the window brings it into the page.
  m_mainWnd->ShowWindow(m_mainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void CClientApp::OnMainWindowGone() {
  // When the client does not own the process, the message loop belongs to its host and must go on.
  // PostQuitMessage only queues the end, so the callback below still runs.
  if (m_ownsProcess) PostQuitMessage(0);
  if (m_onMainWindowGone) m_onMainWindowGone();
}

CString GetLocalMachineLabel() {
  static CString label;
  if (label.IsEmpty()) {
    const CClientApp* app = CClientApp::Current();
    label = app != nullptr ? app->LoadText(kTextLocalMachine) : CString();
    // Falls back to the client's built-in text when no client runs or its text module lacks the
    // label.
    if (label.IsEmpty()) label = ClientText(kTextLocalMachine);
  }
  return label;
}

CString GetLocalComputerName() {
  static CString name;
  if (name.IsEmpty()) name = nx::win::ComputerName().c_str();
  return name;
}

}  // namespace nx::dxclient
