// The control of the running server: stopping and restarting the client interfaces while the
// main thread keeps pumping, closing the project with its save question, the project and
// user commands, the interface factory and the requests of other threads.
#include <algorithm>
#include <chrono>

#include "common/contract/channel.h"
#include "platform/paths/paths.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/win/types.h"
#include "server/project/external/external_config_interface.h"
#include "server/project/files/project_control.h"
#include "server/project/project_properties_dialog.h"
#include "server/runtime/app/app_external_config_host.h"
#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/app_services.h"
#include "server/runtime/app/app_texts.h"
#include "server/runtime/app/pumped_worker.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_list_dialog.h"
#include "server/ui/dialogs/login_dialog.h"
#include "server/ui/shell/shortcut_manager.h"

namespace nx::app {
namespace {

constexpr HRESULT kPending = static_cast<HRESULT>(0x8000000A);
// The profile value that remembers the folder of the last project dialog.
constexpr const char16_t* kPathsSection = u"Paths";
constexpr const char16_t* kProjectsEntry = u"Projects";
// The editions that hand out the external configuration interface.
constexpr int kExternalConfigurationEditions[] = {12, 21};

bool IsRunning(CProject& project) { return (project.GetFlags() & CProject::kFlagStarted) != 0; }

}  // namespace

DWORD CServerApp::GetClientCount() {
  AppParts& parts = *m_parts;
  DWORD count = 0;
  if (parts.dde) count += parts.dde->GetConversationCount();
  if (parts.ioServer && parts.clientCounts.ioServerItems.load() > 0) count += 1;
  count += static_cast<DWORD>(std::max(0, parts.clientCounts.nioClients.load()));
  count += static_cast<DWORD>(std::max(0, parts.clientCounts.uaClients.load()));
  if (parts.opc) count += static_cast<DWORD>(std::max<LONG>(0, parts.opc->RuntimeServices().ClientCount()));
  return count;
}

bool CServerApp::IsAutoTagCreatePending() {
  CChannelTable& channels = m_parts->project.GetChannelTable();
  channels.Lock();
  bool pending = false;
  for (int index = 0; index < channels.GetCount() && !pending; ++index) {
    auto* channel = static_cast<CChannel*>(channels.GetAt(index));
    pending = channel != nullptr && channel->GetAutoTagCreatePending();
  }
  channels.Unlock();
  return pending;
}

void CServerApp::StartServingModules() {
  AppParts& parts = *m_parts;
  if (parts.opc) parts.opc->Start();
  if (parts.dde) parts.dde->Start();
  if (parts.ioServer) parts.ioServer->Start();
  if (parts.nio) parts.nio->Start();
  if (parts.dx) parts.dx->Start();
}

void CServerApp::StopServingModules(bool final) {
  AppParts& parts = *m_parts;
  if (parts.opc) parts.opc->Stop(final);
  if (parts.dde) parts.dde->Stop(final);
  if (parts.ioServer) parts.ioServer->Stop(final);
  if (parts.nio) parts.nio->Stop(final);
  if (parts.dx) parts.dx->Stop(final);
  if (parts.tablogger) parts.tablogger->Stop(final);
  if (parts.oracle) parts.oracle->Stop(final);
  if (parts.ua_host) parts.ua_host->Stop(final);
}

void CServerApp::RestartServingModules() {
  AppParts& parts = *m_parts;
  auto restart = [](auto& module) {
    if (!module) return;
    module->Stop(false);
    module->Start();
  };
  if (parts.opc) parts.opc->Restart();
  restart(parts.dde);
  restart(parts.ioServer);
  restart(parts.nio);
  restart(parts.dx);
  restart(parts.ua_host);
}

bool CServerApp::RunWhilePumping(std::function<void()> work, DWORD limitMs) {
  // The main window is busy meanwhile: it takes no commands and refuses to close.
  auto* frame =
      m_parts->mainFrame != nullptr && IsWindow(m_parts->mainFrame->m_hWnd) ? m_parts->mainFrame.get() : nullptr;
  if (frame != nullptr) {
    frame->SetBusy(true);
    frame->EnableWindow(FALSE);
  }
  const bool ended = RunInWorkerWhilePumping(
      std::move(work), limitMs == INFINITE ? std::chrono::milliseconds::max() : std::chrono::milliseconds(limitMs));
  if (frame != nullptr && IsWindow(frame->m_hWnd)) {
    frame->EnableWindow(TRUE);
    frame->SetBusy(false);
  }
  return ended;
}

void CServerApp::StopRuntime(bool final) {
  CWaitCursor wait;
  if (GetClientCount() == 0) {
    StopServingModules(final);
  } else {
    RunWhilePumping([this, final] { StopServingModules(final); });
  }
}

bool CServerApp::ConfirmDisconnect() {
  const DWORD clients = GetClientCount();
  if (!m_parts->general->confirmDisconnect || m_serviceMode || clients == 0) return true;
  const bool fastDde = m_parts->ioServer && m_parts->clientCounts.ioServerItems.load() > 0;
  CString text;
  text.Format(LoadText(fastDde ? kMsgDisconnectFastDdeClients : kMsgDisconnectClients), static_cast<int>(clients));
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CServerApp::RestartRuntime() {
  if (!ConfirmDisconnect()) return;
  CWaitCursor wait;
  if (GetClientCount() == 0) {
    RestartServingModules();
  } else {
    RunWhilePumping([this] { RestartServingModules(); });
  }
}

void CServerApp::CloseProject() {
  CWaitCursor wait;
  AppParts& parts = *m_parts;
  // The main window lets go of the project's objects before they are destroyed.
  m_services->CloseProjectViews();
  StopRuntime(false);
  parts.project.Stop();
  if ((parts.project.GetFlags() & CProject::kFlagHasFile) != 0) {
    const CString shown = ShownProjectPath();
    LogEventById(kInformation, kEvtProjectClosing, shown);
    parts.service.defaultProject = shown;
  }
  parts.project.Reset();
  parts.files->SetQuiet(false);
  if (parts.mainFrame) parts.mainFrame->UpdateTitle();
}

CString CServerApp::ShownProjectPath() const {
  const CString path = m_parts->project.GetPath();
  return path.IsEmpty() ? LoadText(kTextUntitled) : path;
}

void CServerApp::SaveModifiedProject() {
  m_closeCancelled = false;
  AppParts& parts = *m_parts;
  const bool automatic = parts.opc && parts.opc->IsCloseWhenIdle() && parts.opc->RuntimeServices().ClientCount() == 0;
  if (!automatic && !ConfirmDisconnect()) return;
  if (parts.general->promptSaveChanges && parts.project.IsModified()) {
    const bool untitled = (parts.project.GetFlags() & CProject::kFlagNew) != 0;
    const int option = automatic ? parts.general->exitOption : -1;
    if (option == 1 && !parts.files->GetLastProjectFolder().IsEmpty() && !untitled) {
      if (!parts.files->SaveProject(nullptr)) {
        // The save logged its failure; closing now would lose the edits, so the server
        // goes on as with option 3.
        LogEventById(kWarning, kEvtCloseAfterFailedSave);
        m_closeCancelled = true;
        parts.opc->SetCloseWhenIdle(false);
        return;
      }
      CloseProject();
      return;
    }
    if (option == 3) {
      parts.opc->SetCloseWhenIdle(false);
      return;
    }
    if (option != 2) {
      // Unattended (a service, or no page to answer in) the box gets its default answer.
      if (option == 0) StartPromptTimeout();
      const int answer = AfxMessageBox(LoadText(kMsgSaveChanges), MB_YESNOCANCEL | MB_ICONQUESTION);
      StopPromptTimeout();
      if (answer == IDCANCEL) {
        m_closeCancelled = true;
        return;
      }
      if (answer == IDYES) {
        OnFileSave();
        if (parts.project.IsModified()) {
          m_closeCancelled = true;
          return;
        }
      }
    }
  }
  CloseProject();
}

void CServerApp::SetCloseWhenIdle(bool on) {
  if (m_parts->opc) m_parts->opc->SetCloseWhenIdle(on);
}

void CServerApp::StartPromptTimeout() {
  StopPromptTimeout();
  const auto limit = std::chrono::seconds(m_parts->general->exitTimeoutSeconds);
  {
    std::lock_guard lock(m_promptLock);
    m_answered = false;
  }
  m_promptTimeout = std::thread([this, limit] {
    {
      std::unique_lock lock(m_promptLock);
      if (m_promptAnswered.wait_for(lock, limit, [this] { return m_answered; })) return;
    }
    // The question box is the main window's last pop-up with a No button: it closes with No.
    ui::PostToUiThread([this] {
      HWND main = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
      if (main == nullptr) return;
      for (HWND window : ui::TopLevelWindows()) {  // topmost first
        if (GetWindow(window, GW_OWNER) == main && GetDlgItem(window, IDNO) != nullptr) {
          PostMessageW(window, WM_COMMAND, IDNO, 0);
          return;
        }
      }
    });
  });
}

void CServerApp::StopPromptTimeout() {
  {
    std::lock_guard lock(m_promptLock);
    m_answered = true;
  }
  m_promptAnswered.notify_all();
  if (m_promptTimeout.joinable()) m_promptTimeout.join();
}

void CServerApp::OnFileNew() {
  AppParts& parts = *m_parts;
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->EnableWindow(FALSE);
  try {
    SaveModifiedProject();
    if (!IsRunning(parts.project)) {
      parts.project.Start();
      StartServingModules();
    }
    if (parts.tablogger) parts.tablogger->Start();
    if (parts.oracle) parts.oracle->Start(1);
    if (parts.ua_host) parts.ua_host->Start();
  } catch (...) {
  }
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->EnableWindow(TRUE);
}

bool CServerApp::OnOpenRecentFile(int index) {
  AppParts& parts = *m_parts;
  SaveModifiedProject();
  if (IsRunning(parts.project) || index < 0 || index >= static_cast<int>(parts.recentFiles.size())) return true;
  const CString path = parts.recentFiles[static_cast<std::size_t>(index)];
  if (!OpenProject(path)) {
    std::erase_if(parts.recentFiles, [&path](const CString& entry) { return entry == path; });
  }
  return true;
}

void CServerApp::ApplyMruCount(DWORD count) {
  std::vector<CString>& recent = m_parts->recentFiles;
  if (recent.size() > count) recent.resize(count);
}

void CServerApp::OnFileOpen() {
  AppParts& parts = *m_parts;
  const std::u16string folder = ui::GetAppProfileString(kPathsSection, kProjectsEntry, m_projectsFolder);
  CFileDialog dialog(TRUE, LoadText(kTextProjectExtension), nullptr,
                     OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(kTextOpenFilter), m_pMainWnd);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  ui::WriteAppProfileString(kPathsSection, kProjectsEntry, static_cast<const WCHAR*>(dialog.GetFolderPath()));
  SaveModifiedProject();
  if (!IsRunning(parts.project)) OpenProject(dialog.GetPathName());
}

void CServerApp::OnFileSave() {
  AppParts& parts = *m_parts;
  if (parts.files->GetLastProjectFolder().IsEmpty() || (parts.project.GetFlags() & CProject::kFlagNew) != 0) {
    OnFileSaveAs();
    return;
  }
  parts.files->SaveProject(nullptr);
}

void CServerApp::OnFileSaveAs() {
  AppParts& parts = *m_parts;
  // The proposed name: the project's path without its ".opf" or ".xml".
  CString proposed = parts.project.GetPath();
  const std::u16string_view extension = paths::Extension(static_cast<const WCHAR*>(proposed));
  if (paths::SameFileName(extension, u".opf", paths::Case::Insensitive) ||
      paths::SameFileName(extension, u".xml", paths::Case::Insensitive)) {
    proposed = proposed.Left(proposed.GetLength() - static_cast<int>(extension.size()));
  }
  const std::u16string folder = ui::GetAppProfileString(kPathsSection, kProjectsEntry, m_projectsFolder);
  CString path;
  for (;;) {
    CFileDialog dialog(FALSE, LoadText(kTextProjectExtension), proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextSaveFilter), m_pMainWnd);
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
    ui::WriteAppProfileString(kPathsSection, kProjectsEntry, static_cast<const WCHAR*>(dialog.GetFolderPath()));
    // The older ".kdp" form keeps less: asked first.
    if (!paths::SameFileName(paths::Extension(static_cast<const WCHAR*>(path)), u".kdp", paths::Case::Insensitive) ||
        AfxMessageBox(LoadText(kMsgSaveAsLegacy), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      break;
    }
  }
  parts.files->SaveProject(path);
  if (parts.dx) parts.dx->OnProjectRenamed(path);
  if (parts.tablogger) parts.tablogger->Rehome(path);
}

void CServerApp::OnProjectProperties() {
  CProjectPropertiesDlg dialog(m_parts->project, m_pMainWnd);
  dialog.DoModal();
}

void CServerApp::OnRestartDde() {
  AppParts& parts = *m_parts;
  if (!parts.dde) return;
  if (parts.dde->GetConversationCount() > 0) {
    AfxMessageBox(LoadText(kMsgDdeClientsConnected), MB_OK | MB_ICONINFORMATION);
    return;
  }
  parts.dde->Stop(false);
  parts.dde->Start();
}

void CServerApp::OnClearEventLog() {
  if (AfxMessageBox(LoadText(kMsgClearEventLog), MB_YESNO | MB_ICONQUESTION) == IDYES) m_parts->eventLog->Clear();
}

void CServerApp::OnCreateShortcut() {
  const CString path = m_parts->project.GetPath();
  const std::u16string_view project(static_cast<const WCHAR*>(path));
  const std::u16string fileName(paths::FileName(project));
  const std::u16string folder(paths::Folder(project));
  bool created = false;
  try {
    shell::CShortcutManager shortcuts;
    created = shortcuts.CreateShortcut(LoadText(kTextShortcutName), m_programPath.c_str(), fileName.c_str(),
                                       folder.c_str(), u"");
  } catch (const shell::ShortcutFolderError&) {
    created = false;
  }
  const CString text = FormatText(created ? kMsgShortcutCreated : kMsgShortcutNotCreated, path);
  AfxMessageBox(text, MB_OK | (created ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void CServerApp::OnUserLogin() {
  AppParts& parts = *m_parts;
  configui::CLoginDlg dialog(m_pMainWnd);
  dialog.SetUserTable(&parts.users);
  if (dialog.DoModal() != IDOK || dialog.GetUser() == nullptr) return;
  parts.currentUser = dialog.GetUser();
  LogEventById(kInformation, kEvtUserLoggedIn, parts.currentUser->GetName());
}

void CServerApp::OnUserLogout() {
  AppParts& parts = *m_parts;
  if (parts.currentUser != nullptr) LogEventById(kInformation, kEvtUserLoggedOut, parts.currentUser->GetName());
  parts.currentUser = parts.users.GetTemplateUser();
}

void CServerApp::SaveUserTable() {
  AppParts& parts = *m_parts;
  users::CUserListDialog dialog(parts.users, m_pMainWnd);
  // The logged-in user stays: every event names them.
  dialog.SetLoggedInUser(parts.currentUser);
  dialog.DoModal();
  if (parts.users.IsModified()) parts.users.SaveFile(m_programFolder.c_str());
  // The user logged in may have gone: the template user's rights apply then.
  if (parts.currentUser != nullptr && parts.users.FindUser(parts.currentUser->GetName()) != parts.currentUser) {
    parts.currentUser = parts.users.GetTemplateUser();
  }
}

HRESULT CServerApp::CreateServerInterface(IUnknown* owner, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!WaitForReady(m_readyWaitMs.load())) return kPending;
  AppParts& parts = *m_parts;
  if (IsEqualIID(iid, IID_IPersistFile)) {
    auto* control =
        new (std::nothrow) project::files::CProjectControl(owner, parts.project, *parts.files, m_mainThreadId);
    if (control == nullptr) return E_OUTOFMEMORY;
    control->AddRef();
    *out = static_cast<IPersistFile*>(control);
    return S_OK;
  }
  if (IsEqualIID(iid, IID_IExternalConfiguration) &&
      std::ranges::find(kExternalConfigurationEditions, GetEditionCode()) != std::end(kExternalConfigurationEditions)) {
    auto* configuration = new (std::nothrow) project::external::CExternalConfigInterface(owner, *m_externalConfig);
    if (configuration == nullptr) return E_OUTOFMEMORY;
    configuration->AddRef();
    *out = static_cast<IExternalConfiguration*>(configuration);
    return S_OK;
  }
  if (parts.dx && parts.dx->QueryInterface(iid, out) == S_OK) return S_OK;
  return E_NOINTERFACE;
}

bool CServerApp::ReplaceProjectFromThread(const WCHAR* path) {
  project::files::ReplaceProjectRequest request;
  request.path = path;
  if (!PostThreadMessageW(m_mainThreadId, project::files::kReplaceProjectMessage, 0,
                          reinterpret_cast<LPARAM>(&request))) {
    return false;
  }
  while (!request.done.load()) std::this_thread::sleep_for(kPumpInterval);
  return request.result.load();
}

}  // namespace nx::app
