/*
 * Starts the server, runs its menu commands and takes it down again. InitInstance builds the parts
 * in dependency order: resources, instance lock, identity, paths, settings, editors, event log,
 * users, OPC module, plug-in hosts, client interfaces and main window; then it opens a project and
 * signals readiness. The objects built on the way are held in m_parts, which nearly every method
 * here reads, so a step may use just what an earlier step has filled in. ExitInstance stops the
 * runtime on a worker thread under a time limit and then releases the rest on its own thread.
 * Messages from any step go through LogEvent or MessageBoxById, which also cope with a run that
 * has no desktop.
 */
#include "server/runtime/app/server_app.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/com/apartment.h"
#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/resources/string_table.h"
#include "platform/resources/version.h"
#include "platform/service/process_priority.h"
#include "platform/sync/current_thread.h"
#include "platform/text/utf.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/web_settings.h"
#include "server/dde/dde_settings.h"
#include "server/model/dialogs/phone_book_dialog.h"
#include "server/project/files/project_control.h"
#include "server/runtime/app/app_commands.h"
#include "server/runtime/app/app_external_config_host.h"
#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/app_plugin_server.h"
#include "server/runtime/app/app_services.h"
#include "server/runtime/app/app_texts.h"
#include "server/runtime/app/driver_info.h"
#include "server/runtime/app/heap_tuning.h"
#include "server/runtime/dialogs/about_dialog.h"
#include "server/runtime/settings/settings_category.h"
#include "server/runtime/users/user.h"
#include "server/ui/controls/local_time.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/opc_diagnostics/capture_settings.h"
#include "server/ui/tag_sheets/tag_sheet_services.h"

namespace nx::app {
namespace {

// Set by the constructor and cleared by the destructor, so GetServerApp returns null outside the
// application's lifetime. It is atomic because threads other than the main one may read it.
std::atomic<CServerApp*> g_app{nullptr};

// The recent-file list of the profile.
constexpr const WCHAR* kRecentSection = u"Recent File List";

}  // namespace

CServerApp* GetServerApp() { return g_app.load(); }

// The handlers capture this and look into m_parts when a command arrives, not now, so they can be
// registered long before InitInstance has created the objects they use.
CServerApp::CServerApp()
    : m_parts(std::make_unique<AppParts>()),
      m_services(std::make_unique<AppServices>(*this)),
      m_plugInServer(std::make_unique<AppPlugInServer>(*this)),
      m_externalConfig(std::make_unique<AppExternalConfigHost>(*this)) {
  g_app = this;
  HandleCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  HandleCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  HandleCommand(ID_FILE_CLOSE, [this] { SaveModifiedProject(); });
  HandleCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  HandleCommand(kCmdFileSaveAs, [this] { OnFileSaveAs(); });
  HandleCommand(kCmdProjectProperties, [this] { OnProjectProperties(); });
  // The menu id becomes a zero-based index into recentFiles: ID_FILE_MRU_FILE3 gives 2, the entry
  // that SaveSettings writes under the key "File3".
  HandleCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16,
                     [this](UINT id) { OnOpenRecentFile(static_cast<int>(id - ID_FILE_MRU_FILE1)); });
  // The range is enabled as a whole: one remembered file is enough to enable all sixteen ids.
  HandleUpdateCommandUIRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16,
                             [this](CCmdUI* ui) { ui->Enable(!m_parts->recentFiles.empty()); });
  HandleCommand(ID_HELP, [this] { m_services->WinHelp(0, HELP_CONTENTS); });
  HandleCommand(kCmdRestartDde, [this] { OnRestartDde(); });
  HandleCommand(kCmdRestartRuntime, [this] { RestartRuntime(); });
  HandleCommand(kCmdClearEventLog, [this] { OnClearEventLog(); });
  HandleCommand(kCmdUserLogin, [this] { OnUserLogin(); });
  HandleCommand(kCmdUserLogout, [this] { OnUserLogout(); });
  HandleCommand(kCmdCreateShortcut, [this] { OnCreateShortcut(); });
  HandleCommand(kCmdUserManager, [this] { SaveUserTable(); });
}

CServerApp::~CServerApp() {
  StopPromptTimeout();
  // The parts go while g_app still points here, so a destructor among them that calls GetServerApp
  // gets this object and not null.
  m_parts.reset();
  CServerApp* self = this;
  // Clears the pointer just when it still names this object; if another instance has registered
  // itself since, that registration stays.
  g_app.compare_exchange_strong(self, nullptr);
}

CProject& CServerApp::GetProject() { return m_parts->project; }
CDriverTable& CServerApp::GetDriverTable() { return m_parts->drivers; }
users::CUser* CServerApp::GetCurrentUser() const { return m_parts->currentUser; }

// Gives an empty string while no user is set, which the event log can meet because it takes this
// method as its name source before LoadUsers has run.
CString CServerApp::GetCurrentUserName() const {
  users::CUser* user = GetCurrentUser();
  return user != nullptr ? CString(user->GetName()) : CString();
}
int CServerApp::GetEditionCode() const { return m_parts->resources.GetEditionCode(); }

CString CServerApp::LoadText(UINT id) const {
  return CString(resources::LoadStringOrPlaceholder(m_parts->resources.GetModule(), id).c_str());
}

// FALSE does not always mean failure: the driver-info, register and unregister runs also end that
// way once their work is done. ExitInstance tells an early end from a later one by whether
// m_parts->hooks has been filled.
BOOL CServerApp::InitInstance() {
  // Kept for SignalServiceStop, which posts WM_QUIT to this thread when the UI thread's queue
  // takes no work.
  m_mainThreadId = GetCurrentThreadId();
  MergeSmallBlocksWhenFreed();
  // "service" runs the same start-up under the service manager: no desktop, events also on
  // the standard error stream (the journal).
  m_serviceMode = m_commandLine.service;
  ui::RegisterUiThread();
  // Step 3: the resource file; without it there is no text to tell anything with.
  if (!m_parts->resources.Load()) return FALSE;
  AfxSetResourceHandle(m_parts->resources.GetModule());
  // Taken before the paths, settings and log exist, so a second process leaves without having
  // opened any of them.
  if (!TakeInstanceLock()) return FALSE;
  if (!LoadIdentity()) return FALSE;
  // Must precede RegisterSettings and LoadUsers, which use the ini path and the program folder
  // worked out here.
  DerivePaths();
  m_parts->helpwrap = std::make_unique<CHelpwrapBinding>();
  RegisterSettings();
  // From here on the parts below reach the application, its log and its settings.
  m_parts->computedProject = std::make_unique<project::adapters::ComputedProject>(m_parts->project);
  m_parts->computedServices.emplace(m_parts->computedProject.get());
  m_parts->editor = std::make_unique<project::editing::CProjectEditor>(m_parts->project);
  m_parts->editor->SetTagBrowser(
      [this](CWnd* parent, CString& path) { return ui::tags::BrowseTag(m_parts->project, parent, path); });
  m_parts->undo = std::make_unique<project::editing::CUndoDialogServices>(
      *m_parts->editor, [this](DWORD data, UINT command) { m_services->WinHelp(data, command); });
  m_parts->channelSheets = std::make_unique<ui::channels::ChannelSheetServices>(
      *m_parts->editor, [this](DWORD milliseconds) { m_services->Pause(milliseconds); });
  m_parts->deviceSheets = std::make_unique<ui::devices::DeviceSheetServices>(*m_parts->editor);
  // Filling the hooks is also the mark that ExitInstance checks: a return before this point takes
  // its short way out, a return after it the full shutdown. The struct holds plain pointers to the
  // services and sheets made above, so those have to outlive it.
  m_parts->hooks.emplace(
      composition::ServerHooks{.runtime = {m_services.get(), m_services.get(), m_parts->general.get()},
                               .channelDirectory = &m_parts->project.GetChannelTable(),
                               .records = m_services.get(),
                               .channels = m_parts->channelSheets.get(),
                               .deviceTableUi = m_parts->deviceSheets.get(),
                               .tags = m_services.get(),
                               .dialogs = m_parts->undo.get(),
                               .phoneBookEditor = &model::RunPhoneBookDialog});
  // The international settings are read through the application's profile.
  controls::CreateTimeChangeWindow();
  m_parts->project.Reset();
  m_parts->eventLog = std::make_unique<eventlog::CEventLog>(m_parts->categories, GetEditionCode());
  if (!m_parts->eventLog->Open()) return FALSE;
  // A callback and not a name, since the current user is set by LoadUsers in the next step.
  m_parts->eventLog->SetUserNameSource([this] { return GetCurrentUserName(); });
  if (!LoadUsers()) return FALSE;
  // The start event is left out in one case: startAsService is set but this process was not
  // launched with the service option.
  if (m_commandLine.service || !m_parts->service.startAsService) {
    LogEventById(kInformation, kEvtServerStarting, dialogs::FormatModuleVersion(nullptr));
  }
  // Registration runs skip telephony, the adapter list and COM initialisation. m_oleInitialized is
  // then not set here, and ExitInstance makes no CoUninitialize call for them.
  const bool registration = m_commandLine.registerServer || m_commandLine.unregisterServer;
  if (!registration) {
    m_parts->telephony.Initialize();
    CTapiManager::Install(&m_parts->telephony);
    m_parts->project.SetTelephony(&m_parts->telephony);
    m_parts->adapters = BuildNetworkAdapterList(
        {LoadText(kTextDefaultAdapter), LoadText(kTextAdapterWithDescription), LoadText(kTextAdapterAddress)});
    // S_FALSE (COM already initialised on this thread) counts as success too, and it also needs a
    // matching CoUninitialize; the flag records that one is owed.
    m_oleInitialized = SUCCEEDED(CoInitialize(nullptr));
  }
  if (m_commandLine.driverinfo) {
    RunDriverInfo();
    return FALSE;
  }
  // Comes before the two registration branches because they work through the OPC module and, where
  // its plug-in is present, the dx host.
  CreateOpcModule();
  CreatePlugInHosts();
  if (m_commandLine.registerServer) {
    m_parts->opc->RegisterServer();
    if (m_parts->dx) m_parts->dx->RegisterServer();
    return FALSE;
  }
  if (m_commandLine.unregisterServer) {
    // Undoes the registration in reverse order: dx first, then the OPC module.
    if (m_parts->dx) m_parts->dx->UnregisterServer();
    m_parts->opc->UnregisterServer();
    return FALSE;
  }
  // Keys count from 1 and empty entries are skipped, so the list has no gaps: with mruCount 3 and
  // "File2" empty, "File1" and "File3" land at indexes 0 and 1. A count of 0 loads nothing.
  for (int index = 1; index <= static_cast<int>(m_parts->general->mruCount); ++index) {
    const std::u16string entry =
        ui::GetAppProfileString(kRecentSection, u"File" + text::Utf8ToUtf16(std::to_string(index)), u"");
    if (!entry.empty()) m_parts->recentFiles.emplace_back(entry.c_str());
  }
  CreateClientInterfaces();
  CreateMainFrame();
  // Finding no drivers is logged but does not end the start; the project is still opened.
  if (!m_parts->drivers.EnumerateDrivers(m_driversFolder.c_str())) LogEventById(kError, kEvtNoDrivers);
  OpenStartupProject();
  ApplyProcessSettings();
  if (m_firstStart) WriteDefaultSettings();
  // Comes after the start-up project and the process settings, so a thread released from
  // WaitForReady finds both steps finished.
  SetReady();
  // A stop asked for before the main thread could take it ends the loop at once.
  if (m_serviceStopping.load()) PostQuitMessage(0);
  return TRUE;
}

bool CServerApp::TakeInstanceLock() {
  // The mutex text names the lock; "Global\" makes it one for every session of the computer.
  const CString name = CString(u"Global\\") + LoadText(kTextMutexName);
  m_parts->instanceLock = std::make_unique<service::InstanceLock>(text::Utf16ToUtf8(static_cast<const WCHAR*>(name)));
  // Another process holds the lock: it is told what to do with its window, and returning false
  // makes InitInstance end this process.
  if (!m_parts->instanceLock->IsOwner()) {
    m_anotherInstance = true;
    m_parts->instanceLock->SendToOwner(IsInteractive() ? kShowRequest : kForegroundRequest);
    return false;
  }
  // The window is touched on the UI thread alone, hence the post. m_pMainWnd is tested there, when
  // the work runs, because a request can arrive before CreateMainFrame or after the window has
  // gone. Requests other than kShowRequest, and any request under edition code 21, change nothing.
  m_parts->instanceLock->Listen([this](std::string_view request) {
    const bool restore = request == kShowRequest && GetEditionCode() != 21;
    // The browser display has no minimised state and no foreground: showing the window
    // brings it into the page.
    ui::PostToUiThread([this, restore] {
      if (restore && m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    });
  });
  return true;
}

// Needs the resource module loaded. The result depends on the class id alone: text that
// CLSIDFromString cannot parse stops the start, as the OPC module and the hosts are created with
// that id.
bool CServerApp::LoadIdentity() {
  m_appName = LoadText(kTextApplicationName);
  m_programBaseName = LoadText(kTextProgramBaseName);
  m_oracleProgId = LoadText(kTextOracleProgId);
  m_pszAppName = m_appName;
  return SUCCEEDED(CLSIDFromString(static_cast<const WCHAR*>(LoadText(kTextClsid)), &m_clsid));
}

// The parts of a path are joined without adding a separator, so ProgramFolder has to return its
// folder with one at the end.
void CServerApp::DerivePaths() {
  m_programPath = paths::ProgramPath();
  m_programFolder = paths::ProgramFolder();
  // The ini file is named after the program: its name up to the last "." + ".ini".
  const std::u16string_view name = paths::FileName(m_programPath);
  // A program file "server.v2.exe" gives "server.v2.ini"; a name with no dot simply gets ".ini"
  // added.
  const std::size_t dot = name.rfind(u'.');
  m_iniPath = m_programFolder + std::u16string(dot == name.npos ? name : name.substr(0, dot)) + u".ini";
  std::error_code error;
  // Must be read before anything can create the ini file. If the check itself fails, the run does
  // not count as a first start, so WriteDefaultSettings cannot overwrite a file that may be there.
  m_firstStart = !std::filesystem::exists(paths::ToOs(m_iniPath), error) && !error;
  m_driversFolder = m_programFolder + u"drivers/";
  m_pluginsFolder = m_programFolder + u"plugins/";
  m_projectsFolder = m_programFolder + u"projects/";
}

// The ini path is handed over before the first category registers, and the service category gets
// its folder before it registers too. The recent-file listener is attached after the general
// category has registered, so ApplyMruCount is not called during that registration.
void CServerApp::RegisterSettings() {
  m_parts->categories.SetIniPath(m_iniPath.c_str());
  m_parts->general = std::make_unique<settings::CGeneralSettings>(GetEditionCode());
  m_parts->categories.Register(m_parts->general.get());
  m_parts->general->SetMruCountListener([this](DWORD count) { ApplyMruCount(count); });
  m_parts->categories.Register(&m_parts->view);
  m_parts->service.SetProgramFolder(m_programFolder.c_str());
  m_parts->categories.Register(&m_parts->service);
}

// A table file that is not there is created with one user, whereas one that is there but cannot be
// loaded ends the start. Either way that succeeds, the current user is a pointer into the table,
// so the table must outlive it.
bool CServerApp::LoadUsers() {
  users::CUserTable& table = m_parts->users;
  std::error_code error;
  const bool exists = std::filesystem::exists(paths::ToOs(m_programFolder + users::CUserTable::kFileName), error);
  if (!exists) {
    // A first start: the table holds the template user, whose rights apply while nobody is
    // logged in.
    auto* user = new users::CUser();
    user->SetName(u"Default User");
    // Each right is a bit number, so the word is built by shifting 1 to that place: a right
    // numbered 3 contributes 8. Shifts bind tighter than the "|" between them.
    user->SetRightsWord(1u << users::kRightFixed | 1u << users::kRightTemplate | 1u << users::kRightProject |
                        1u << users::kRightStatusBar);
    table.Add(user);
    table.SaveFile(m_programFolder.c_str());
  } else if (!table.LoadFile(m_programFolder.c_str())) {
    MessageBoxById(kMsgUserTableNotLoaded, MB_OK | MB_ICONERROR);
    return false;
  }
  m_parts->currentUser = table.GetTemplateUser();
  return true;
}

// Writes nothing when no driver is found. InitInstance calls this before the OPC module and the
// plug-in hosts exist, so it must not rely on them.
bool CServerApp::RunDriverInfo() {
  if (!m_parts->drivers.EnumerateDrivers(m_driversFolder.c_str())) return false;
  return WriteDriverInfo(m_parts->drivers, m_programFolder);
}

void CServerApp::CreateOpcModule() {
  // Made before the module that receives it as a plain pointer. At exit DeleteModules drops the
  // module first and ExitInstance releases the capture later, so the pointer stays valid
  // throughout.
  m_parts->opcCapture =
      std::make_unique<opc::COpcDiagnostics>([this](UINT message) { LogEventById(kInformation, message); });
  m_parts->opcCapture->Initialize(opcdiagui::ReadCaptureOptions(), opcdiagui::ReadCaptureFilter());
  m_parts->opcTags = std::make_unique<project::adapters::OpcProjectTagDatabase>(m_parts->project);
  // Stays at its default values when the program has no version resource.
  opc::ProgramVersion version;
  if (const auto module = resources::GetModuleVersion(nullptr)) {
    version = {module->fileVersion[0], module->fileVersion[1], module->fileVersion[2]};
  }
  m_parts->opc = std::make_unique<opc::CRuntimeOpcModule>(m_clsid, m_commandLine.opcrun, *m_parts->opcTags, *m_services,
                                                          m_programPath, version);
  m_parts->opc->RuntimeServices().InstallDiagnostics(m_parts->opcCapture.get());
  m_parts->opc->InitializeSecurity();
}

void CServerApp::CreatePlugInHosts() {
  AppParts& parts = *m_parts;
  // A host whose plug-in is missing stays absent; the others go on.
  auto make = [&parts](auto& member, auto&&... arguments) {
    try {
      // The type to build is taken from the member's own unique_ptr, so one lambda serves every
      // host. The manager gets a plain pointer, which is why DeleteModules detaches it from the
      // project before the hosts are destroyed.
      member = std::make_unique<typename std::remove_reference_t<decltype(member)>::element_type>(arguments...);
      parts.plugIns.Add(member.get());
    } catch (...) {
      member.reset();
    }
  };
  plugins::PlugInServer& server = *m_plugInServer;
  make(parts.dx, server, m_clsid);
  make(parts.tablogger, server, m_clsid);
  make(parts.oracle, server, static_cast<const WCHAR*>(m_oracleProgId));
  // Created ahead of ua_host, which receives it by reference, and therefore must live longer than
  // that host.
  parts.ua = std::make_unique<settings::CUaSettings>(parts.categories);
  make(parts.ua_host, server, parts.clientCounts, *parts.ua);
  parts.project.SetPlugInManager(&parts.plugIns);
  // The host is looked up on each call and not captured, so an absent or already deleted host
  // yields a null tree instead of a dangling pointer. The same holds for the logger branches.
  parts.dxBranches = std::make_unique<PlugInBranches>(
      [&parts]() -> plugins::PlugInTagTree* { return parts.dx ? parts.dx->GetRunningTagTree() : nullptr; });
  parts.loggerBranches = std::make_unique<PlugInBranches>([&parts]() -> plugins::PlugInTagTree* {
    return parts.tablogger ? parts.tablogger->GetRunningTagTree() : nullptr;
  });
  parts.projectHosts = project::ProjectHosts{
      .dataExchange = parts.dxBranches.get(), .dataLogger = parts.loggerBranches.get(), .clients = m_services.get()};
  parts.project.SetHosts(&parts.projectHosts);
  try {
    // Optional like the hosts: if construction throws, the server carries on with a null resolver.
    parts.resolver = std::make_unique<CHostResolver>();
  } catch (...) {
    parts.resolver.reset();
  }
}

// The I/O server, DDE and NIO interfaces are each optional: one whose constructor throws stays
// null and the start goes on. Code that uses them has to test for null.
void CServerApp::CreateClientInterfaces() {
  AppParts& parts = *m_parts;
  plugins::PlugInServer& server = *m_plugInServer;
  try {
    parts.ioServer = std::make_unique<plugins::CIoServerHost>(server, parts.clientCounts);
  } catch (...) {
    parts.ioServer.reset();
  }
  // The DDE thread works on this object by reference, so it is created first and is still there
  // when DeleteModules ends the thread.
  parts.ddeProject = std::make_unique<project::adapters::DdeProject>(
      parts.project,
      project::adapters::DdeApplicationHooks{
          .registerSettings = [&parts](dde::CDdeSettings& settings) { parts.categories.Register(&settings); },
          .clientsReleased = [this] { PostClientsReleased(kLastDdeClient); }});
  try {
    parts.dde = std::make_unique<dde::CDdeServerThread>(*parts.ddeProject);
  } catch (...) {
    parts.dde.reset();
  }
  try {
    parts.nio = std::make_unique<plugins::CNioHost>(server, parts.clientCounts);
  } catch (...) {
    parts.nio.reset();
  }
  parts.files = std::make_unique<project::files::CProjectFileOperations>(parts.project, *m_services);
  parts.files->SetProgramFolder(m_programFolder);
  parts.files->SetBackupEnabled(parts.general->backupProjectOnSave);
  // The project-control object's replace requests arrive as thread messages.
  ui::SetThreadMessageHandler([this](const MSG& message) {
    // False leaves the message unhandled here. For a replace request lParam is a pointer to the
    // sender's structure; it is used in place and not freed, so the sender must keep it alive
    // until the request has run.
    if (message.message != project::files::kReplaceProjectMessage || message.lParam == 0) return false;
    project::files::RunReplaceRequest(*m_parts->files,
                                      *reinterpret_cast<project::files::ReplaceProjectRequest*>(message.lParam));
    return true;
  });
}

void CServerApp::CreateMainFrame() {
  m_parts->frameHost = std::make_unique<AppMainFrameHost>(*this, *m_services, *m_parts);
  auto frame =
      std::make_unique<ui::main_window::CAppMainFrame>(m_parts->project, *m_parts->editor, *m_parts->frameHost);
  // The frame is kept just when its window was really created. Otherwise m_pMainWnd is null and
  // the server runs without a main window, which is why later code tests for it.
  if (IsWindow(frame->m_hWnd)) m_parts->mainFrame = std::move(frame);
  m_pMainWnd = m_parts->mainFrame.get();
  if (m_parts->mainFrame) m_mainFrameWindow = m_parts->mainFrame->m_hWnd;
  auto display = std::make_unique<ui::web::PageDisplay>(ui::web::ReadWebSettings(m_iniPath), &m_parts->users,
                                                        [this](std::string_view line) {
                                                          const std::u16string text = text::Utf8ToUtf16(line);
                                                          LogEvent(kWarning, text.c_str());
                                                        });
  // An empty string means the display started. A problem is logged and the display dropped; the
  // server then runs without its page, and GetPageAddress returns an empty string.
  if (const std::string problem = display->Start(); !problem.empty()) {
    const std::u16string text = text::Utf8ToUtf16(problem);
    LogEvent(kError, text.c_str());
    return;
  }
  m_parts->display = std::move(display);
  m_parts->offThreadBoxes.emplace();
}

void CServerApp::PostClientsReleased(WPARAM kind) {
  // The handle is read once from an atomic, so this may be called off the main thread, and posting
  // does not wait for the window. Without a window the notice is dropped.
  if (HWND frame = m_mainFrameWindow.load()) PostMessageW(frame, ui::main_window::kClientsReleasedMessage, kind, 0);
}

std::string CServerApp::GetPageAddress() const {
  return m_parts->display != nullptr ? m_parts->display->server().Address() : std::string();
}

// Returns false for a null or empty path before touching the open project, so such a call closes
// nothing.
bool CServerApp::OpenProject(const WCHAR* path) {
  if (path == nullptr || *path == u'\0') return false;
  AppParts& parts = *m_parts;
  // A project still open is closed first, as File > Open does: its channels are destroyed
  // by the close, outside the locks the load takes over the tables, and the main window
  // lets go of them before.
  if ((parts.project.GetFlags() & CProject::kFlagStarted) != 0 || parts.project.GetChannelTable().GetCount() != 0) {
    // The quiet setting is carried across the close, so that a start-up that must not ask
    // questions stays quiet whatever the close does to it.
    const bool quiet = parts.files->IsQuiet();
    CloseProject();
    parts.files->SetQuiet(quiet);
  }
  return parts.files->OpenProject(path);
}

// Tries sources in turn until a project runs: the command line, the default project, then the
// service's project in service mode or the recent files otherwise, then the demo, and finally an
// empty project. Something is therefore started even if every file fails.
void CServerApp::OpenStartupProject() {
  AppParts& parts = *m_parts;
  parts.files->SetQuiet(true);
  auto running = [&parts] { return (parts.project.GetFlags() & CProject::kFlagStarted) != 0; };
  if (!m_commandLine.m_strFileName.IsEmpty()) OpenProject(m_commandLine.m_strFileName);
  // The fallback branch is entered when nothing runs yet and the default project is unset or fails
  // to open. If it opens, the branch is skipped.
  if (!running() && !(!parts.general->defaultProject.IsEmpty() && OpenProject(parts.general->defaultProject))) {
    if (m_serviceMode) {
      OpenProject(parts.service.defaultProject);
    } else {
      for (const CString& recent : parts.recentFiles) {
        if (OpenProject(recent)) break;
      }
    }
  }
  if (!running()) {
    const std::u16string demo = m_projectsFolder + u"simdemo.opf";
    // Opened merely to see whether the demo can be read, so that an installation without it goes
    // straight on to the empty project.
    if (std::FILE* file = std::fopen(paths::ToOs(demo).c_str(), "rb")) {
      std::fclose(file);
      OpenProject(demo.c_str());
    }
  }
  if (!running()) StartEmptyProject();
}

// Starts the runtime with no project file behind it, followed by the serving modules and whichever
// of the three hosts were created.
void CServerApp::StartEmptyProject() {
  m_parts->project.Start();
  StartServingModules();
  if (m_parts->tablogger) m_parts->tablogger->Start();
  if (m_parts->oracle) m_parts->oracle->Start(0);
  if (m_parts->ua_host) m_parts->ua_host->Start();
}

void CServerApp::ApplyProcessSettings() {
  // Either may be refused (no right to raise the priority): the server runs as before then.
  if (m_parts->general->processHighPriority) service::RaiseProcessPriority();
  // A mask of 0 means that no affinity was chosen, and the process keeps what it has.
  if (const DWORD mask = m_parts->general->processAffinityMask; mask != 0) service::SetProcessAffinity(mask);
}

// Meant for a first start alone: the web settings are written from a default-constructed object
// and would replace values the user had set.
void CServerApp::WriteDefaultSettings() {
  // Every category has registered by now: the plug-in hosts' with the start-up project.
  for (UINT index = 0; index < m_parts->categories.GetCount(); ++index) m_parts->categories.GetAt(index)->Save();
  ui::web::WriteWebSettings(m_iniPath, ui::web::WebSettings{});
}

void CServerApp::SetReady() {
  {
    // The flag changes under the lock that the waiters hold while testing it, so none can miss the
    // notification between its test and its wait.
    std::lock_guard lock(m_readyLock);
    m_ready = true;
  }
  m_readyChanged.notify_all();
  const std::string address = GetPageAddress();
  if (!address.empty()) {
    LogEventById(kInformation, kEvtReady, text::Utf8ToUtf16(address).c_str());
    std::printf("nexhost: the configuration page is at %s\n", address.c_str());
    // Standard output may be a pipe and fully buffered; without the flush a program waiting for
    // this line might not see it until much later.
    std::fflush(stdout);
  }
}

bool CServerApp::IsReady() const {
  std::lock_guard lock(m_readyLock);
  return m_ready;
}

// Returns true at once when the server is already ready and false when the time runs out. Do not
// wait on the main thread during start-up: that thread is the one that calls SetReady, so the wait
// could just time out.
bool CServerApp::WaitForReady(DWORD timeoutMs) const {
  std::unique_lock lock(m_readyLock);
  return m_readyChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ready; });
}

// May be called repeatedly; the first call does the work. The flag also covers a stop during
// start-up, as InitInstance checks it just before returning.
void CServerApp::SignalServiceStop() {
  if (m_serviceStopping.exchange(true)) return;
  // The main window closes and the main thread leaves its loop.
  if (!ui::PostToUiThread([this] {
        if (m_parts->mainFrame != nullptr && m_parts->mainFrame->m_hWnd != nullptr) m_parts->mainFrame->DestroyWindow();
        PostQuitMessage(0);
      })) {
    PostThreadMessageW(m_mainThreadId, WM_QUIT, 0, 0);
  }
}

int CServerApp::ExitInstance() {
  AppParts& parts = *m_parts;
  if (!parts.hooks) {
    // The run ended before the settings and the log were made: nothing of it to undo or keep.
    if (parts.instanceLock != nullptr) parts.instanceLock->Release();
    ui::UnregisterUiThread();
    return 0;
  }
  // A stop that comes without a close of the project (the service manager's, a signal) leaves
  // no one to ask about unsaved edits: the log says that they are lost.
  if (parts.project.IsModified()) LogEventById(kWarning, kEvtUnsavedChangesLost, ShownProjectPath());
  // The runtime stops and the modules go in a worker with a bound, while this thread keeps
  // its windows served. A module that does not let go in time is left running with
  // everything it may use: the process then ends without releasing it.
  const bool stopped = RunWhilePumping(
      [this] {
        // Runs on the worker. The runtime is stopped before the modules are deleted, so no running
        // project still uses them.
        if ((m_parts->project.GetFlags() & CProject::kFlagStarted) != 0) {
          StopServingModules(true);
          m_parts->project.Stop();
        }
        DeleteModules();
      },
      m_stopLimitMs);
  // Cleared after the worker has ended, since messages are still handled while it runs, and before
  // the parts that the handler uses go away.
  ui::SetThreadMessageHandler(nullptr);
  if (!stopped) {
    // Whole seconds, rounded down: a limit of 2500 ms is reported as "2".
    LogEventById(kError, kEvtStopTimedOut, CString(std::to_string(m_stopLimitMs / 1000).c_str()));
    if (parts.eventLog != nullptr) parts.eventLog->Close();
    std::fflush(nullptr);
    // Leaves without running destructors, because the worker may still be using the parts they
    // would free. That is why the log is closed and the streams are flushed by hand just before.
    std::_Exit(kExitStopTimedOut);
  }
  if (m_oleInitialized) {
    CoUninitialize();
    m_oleInitialized = false;
  }
  if (!m_anotherInstance) SaveSettings();
  parts.offThreadBoxes.reset();
  parts.display.reset();
  // Cleared before the window is destroyed, so PostClientsReleased stops posting to a handle that
  // is about to become invalid.
  m_mainFrameWindow = nullptr;
  parts.opcWindow.reset();
  if (parts.mainFrame != nullptr && parts.mainFrame->m_hWnd != nullptr) parts.mainFrame->DestroyWindow();
  m_pMainWnd = nullptr;
  parts.mainFrame.reset();
  // A capture still running ends here, while the log that records its end and the resources
  // of its message are there.
  parts.opcCapture.reset();
  parts.project.Reset();
  parts.project.SetTelephony(nullptr);
  // The manager is global, so it is cleared just when it still points to this application's
  // telephony; a registration run did not install it.
  if (CTapiManager::Instance() == &parts.telephony) CTapiManager::Install(nullptr);
  parts.hooks.reset();
  parts.computedServices.reset();
  if (parts.eventLog != nullptr) parts.eventLog->Close();
  // Released after the settings are saved and the log is closed, because another process may take
  // the lock and open the same files as soon as it is free.
  if (parts.instanceLock != nullptr) parts.instanceLock->Release();
  // The quit that ended the main loop has done its work: the thread's queue starts clean for
  // whatever the thread runs next.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  ui::UnregisterUiThread();
  return 0;
}

// Called on the worker by ExitInstance. The project is detached from the branches and the plug-in
// manager before the hosts are destroyed, so it holds no pointer to a deleted host. Resetting a
// module that was not created does nothing.
void CServerApp::DeleteModules() {
  AppParts& parts = *m_parts;
  // The client interfaces first: then nothing browses the hosts' branches any more.
  parts.opc.reset();
  parts.dde.reset();
  parts.ioServer.reset();
  parts.nio.reset();
  parts.project.SetHosts(nullptr);
  parts.project.SetPlugInManager(nullptr);
  parts.dx.reset();
  parts.tablogger.reset();
  parts.oracle.reset();
  parts.ua_host.reset();
  parts.resolver.reset();
}

void CServerApp::SaveSettings() {
  AppParts& parts = *m_parts;
  // Nothing is written when the start ended before the paths or the general settings were set up.
  if (m_iniPath.empty() || parts.general == nullptr) return;
  parts.general->Save();
  parts.view.Save();
  parts.service.Save();
  for (std::size_t index = 0; index < parts.recentFiles.size(); ++index) {
    // Index 0 is written as "File1", matching the numbering with which InitInstance reads the list
    // back.
    ui::WriteAppProfileString(kRecentSection, u"File" + text::Utf8ToUtf16(std::to_string(index + 1)),
                              static_cast<const WCHAR*>(parts.recentFiles[index]));
  }
}

// Works before the event log exists: the text then goes to standard error instead. A null source
// stands for the application's name, and the listeners are told in either case.
void CServerApp::LogEvent(int type, const WCHAR* text, const WCHAR* source) {
  const CString from = source != nullptr ? CString(source) : m_appName;
  if (m_parts->eventLog != nullptr) m_parts->eventLog->AddEvent(type, text, from);
  // A service's events also go to the journal.
  if (m_serviceMode || m_parts->eventLog == nullptr) {
    std::fprintf(stderr, "%s: %s\n", text::Utf16ToUtf8(static_cast<const WCHAR*>(from)).c_str(),
                 text::Utf16ToUtf8(text != nullptr ? text : u"").c_str());
  }
  m_services->TellListeners(type, text, from);
}

CString CServerApp::FormatText(UINT id, const WCHAR* argument) const {
  // Without an argument the text is returned as it is, so a "%" in it is not taken for a
  // placeholder. With one, the text must have a single string placeholder to match.
  if (argument == nullptr) return LoadText(id);
  CString text;
  text.Format(LoadText(id), argument);
  return text;
}

void CServerApp::LogEventById(int type, UINT id, const WCHAR* argument) { LogEvent(type, FormatText(id, argument)); }

// When nobody can answer, no box is shown: the text is logged and the default answer for the style
// is returned, so callers must be content with that default. MB_OK | MB_ICONERROR is logged as an
// error, while any other icon, a warning included, is logged as information.
int CServerApp::MessageBoxById(UINT id, UINT style, const WCHAR* argument) {
  const CString text = FormatText(id, argument);
  if (!IsInteractive()) {
    LogEvent((style & MB_ICONMASK) == MB_ICONERROR ? kError : kInformation, text);
    return ui::DefaultMessageBoxAnswer(style);
  }
  return AfxMessageBox(text, style);
}

}  // namespace nx::app
