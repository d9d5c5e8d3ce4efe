/*
 * Builds the configuration window and runs its commands. The constructor registers the handlers,
 * makes the menu, tool bar and nested splitters with their three views, and restores the saved
 * placement. A 250 ms timer started by Open then keeps the title, the tree and the command states
 * in step with the applet, which holds the session. Apply saves through the applet; Exit and the
 * close box may first ask about changes. They and the stop message leave through CloseNow, which
 * needs the window and its views to exist still.
 */
#include "plugins/tablogger/ui/main_wnd.h"

#include <iterator>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "platform/resources/string_table.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/ui/about_dialog.h"
#include "plugins/tablogger/ui/event_view.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "plugins/tablogger/ui/log_group_view.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/tab_view.h"
#include "plugins/tablogger/ui/tablogger_applet.h"
#include "plugins/tablogger/ui/tool_bar_pictures.h"

namespace nx::tablogger {
namespace {

constexpr int kLeastPane = 10;
constexpr int kOffDesktopPosition = 10;
constexpr int kMargin = 10;
constexpr char16_t kQuestionSection[] = u"Question Dialog";

constexpr nx::resources::StringEntry kStrings[] = {
    {1036, u"Apply changes to the current session.\nApply Session Changes"},
    {1042, u"Add log group configuration.\n&Add Log Group Configuration"},
    {1043, u"Remove the selected log group configuration.\nRemove Log Group Configuration"},
    {1047, u"Reset 'Do not show in the future' state for all prompt dialogs."},
    {1051, u"Copy the selected log group configuration.\nCopy Log Group Configuration"},
    {1055, u"Reset the contents of the event log view"},
    {59392, u"Show/hide the toolbar."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr UINT kToolBarButtons[] = {CMainWnd::kApplyCommand, ID_SEPARATOR, CMainWnd::kAddLogGroupCommand,
                                    CMainWnd::kCopyLogGroupCommand, CMainWnd::kRemoveLogGroupCommand};

constexpr char16_t kCloseQuestion[] =
    u"Apply configuration changes? The changes are not permanent until the OPC server configuration is saved. ";
constexpr char16_t kResetQuestion[] =
    u"This application provides information prompts based on certain user operations.  Each prompt can be turned "
    u"off by selecting 'In the future, do not display this dialog' by the user.  Once this option is selected, the "
    u"prompt will not be displayed again.\n\nWould you like to reset the state of all prompt dialogs, so they will "
    u"be redisplayed in the future?";

int Read(const char16_t* key, int fallback) { return nx::ui::GetAppProfileInt(CMainWnd::kSection, key, fallback); }
void Write(const char16_t* key, int value) { nx::ui::WriteAppProfileInt(CMainWnd::kSection, key, value); }

// The caller owns the returned popup until it is appended to a menu; from then on Windows destroys
// it together with that menu.
HMENU Popup(std::initializer_list<std::pair<UINT, const char16_t*>> items) {
  HMENU popup = ::CreatePopupMenu();
  for (const auto& [id, text] : items) ::AppendMenuW(popup, MF_STRING, id, text);
  return popup;
}

HMENU BuildMenu() {
  HMENU menu = ::CreateMenu();
  const auto add = [menu](HMENU popup, const char16_t* text) {
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
  };
  add(Popup({{CMainWnd::kApplyCommand, u"&Apply"}, {CMainWnd::kExitCommand, u"&Exit"}}), u"&File");
  add(Popup({{CMainWnd::kAddLogGroupCommand, u"&Add Log Group..."},
             {CMainWnd::kCopyLogGroupCommand, u"&Copy Log Group"},
             {CMainWnd::kRemoveLogGroupCommand, u"&Remove Log Group"},
             {CMainWnd::kEnableLogGroupCommand, u"&Enable Log Group"}}),
      u"&Edit");
  add(Popup({{CMainWnd::kToolBarCommand, u"&Toolbar"}}), u"&View");
  add(Popup({{CMainWnd::kResetPromptsCommand, u"Re&set Prompt Dialogs..."}}), u"&Tools");
  add(Popup({{CEventView::kAutoScrollCommand, u"&Autoscroll"}, {CEventView::kResetCommand, u"&Reset"}}), u"&Event Log");
  add(Popup({{CMainWnd::kHelpContentsCommand, u"&Contents"},
             {CMainWnd::kHelpSearchCommand, u"&Search"},
             {CMainWnd::kAboutCommand, u"&About..."}}),
      u"&Help");
  return menu;
}

void ShowHostHelp(UINT command) {
  if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(nullptr, command, 0);
}

}  // namespace

// Any failure leaves m_hWnd without a window, which is how the caller learns of it. The handlers
// are registered before Create; they capture only this and look the views up when they run, since
// none exists yet.
CMainWnd::CMainWnd(CTabloggerApplet& applet, HWND host) : m_applet(applet), m_host(host) {
  HandleCommands();
  m_contextMenu.CreatePopupMenu();
  HMENU menu = BuildMenu();
  // The 100 by 100 rectangle is only a start size that RestorePlacement replaces. A created window
  // owns the menu, so it is destroyed by hand only when Create fails, its popups with it.
  if (!Create(m_applet.GetTitle(), WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), CWnd::FromHandle(host), menu)) {
    ::DestroyMenu(menu);
    return;
  }
  if (!CreateClient()) {
    DestroyWindow();
    return;
  }
  RestorePlacement();
}

CMainWnd::~CMainWnd() {
  if (m_hWnd != nullptr) DestroyWindow();
}

// A splitter has to exist before its panes. The outer one has two rows: cell (0, 0) holds the
// inner splitter with the tree and the pages, cell (1, 0) the event view. On false the constructor
// destroys the window, children included.
bool CMainWnd::CreateClient() {
  if (!m_toolBar.Create(this, WS_CHILD) || !m_toolBar.SetButtons(kToolBarButtons, std::size(kToolBarButtons)) ||
      !WithPlugInResources([&] { return m_toolBar.LoadBitmap(kToolBarBitmap, kToolBarImageWidth); })) {
    return false;
  }
  if (!m_outer.CreateStatic(this, 2, 1)) return false;
  if (!m_inner.CreateStatic(&m_outer, 1, 2, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 0))) return false;
  CRect client;
  GetClientRect(&client);
  m_logGroupView = std::make_unique<CLogGroupView>(m_applet, *this);
  if (!m_inner.CreateView(0, 0, m_logGroupView.get(), CSize(client.Width() / 2, client.Height() * 3 / 4))) {
    return false;
  }
  m_tabView = std::make_unique<CTabView>(*this);
  if (!m_inner.CreateView(0, 1, m_tabView.get(), CSize(0, 0))) return false;
  m_eventView = std::make_unique<CEventView>(m_applet.Events());
  if (!m_eventView->CreateInParent(&m_outer, CRect(0, 0, client.Width(), client.Height() / 4),
                                   static_cast<UINT>(m_outer.IdFromRowCol(1, 0)), this)) {
    return false;
  }
  return true;
}

// Values missing from the profile are derived from the screen. With a screen area of 1920 by 1080
// the window goes to (10, 10) and measures 1900 by 1060, the tree gets 1900 / 4 = 475 and the
// upper row 1060 * 3 / 4 = 795.
void CMainWnd::RestorePlacement() {
  const CSize screen = nx::ui::ScreenArea().Size();
  // By default within the screen at its margin, the group's pages above a quarter left to the
  // event pane.
  const int x = Read(u"x", kMargin);
  const int y = Read(u"y", kMargin);
  const int cx = Read(u"cx", screen.cx - 2 * kMargin);
  const int cy = Read(u"cy", screen.cy - 2 * kMargin);
  m_inner.SetColumnInfo(0, Read(u"Data Logger Log Group View Width", cx / 4), kLeastPane);
  m_outer.SetRowInfo(0, Read(u"Data Logger Main View Height", cy * 3 / 4), kLeastPane);
  if (Read(u"Data Logger Toolbar", 1) != 0) m_toolBar.ShowWindow(SW_SHOW);
  MoveWindow(x, y, cx, cy);
  CRect window;
  GetWindowRect(&window);
  CRect visible;
  // A placement saved on a screen that is gone would leave the window out of reach: x = 3000 on a
  // desktop 1920 wide has no common area, so the window moves to (10, 10) and keeps its size. A
  // partly visible window stays where it is.
  if (!visible.IntersectRect(window, nx::ui::ScreenArea())) {
    MoveWindow(kOffDesktopPosition, kOffDesktopPosition, cx, cy);
  }
  RecalcLayout();
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
  SetActiveView(m_logGroupView.get());
}

void CMainWnd::SavePlacement() {
  // The rectangle of a minimized or maximized window is not its normal one; for these, and for a
  // hidden window, the previous profile values stay.
  if (!IsWindowVisible() || IsIconic() || IsZoomed()) return;
  CRect window;
  GetWindowRect(&window);
  Write(u"x", window.left);
  Write(u"y", window.top);
  Write(u"cx", window.Width());
  Write(u"cy", window.Height());
  int current = 0;
  int least = 0;
  m_outer.GetRowInfo(0, current, least);
  Write(u"Data Logger Main View Height", current);
  m_inner.GetColumnInfo(0, current, least);
  Write(u"Data Logger Log Group View Width", current);
  Write(u"Data Logger Toolbar", m_toolBar.IsWindowVisible() ? 1 : 0);
}

void CMainWnd::Open() {
  ShowWindow(SW_SHOW);
  if (m_titleTimer == 0) m_titleTimer = SetTimer(kTitleTimer, kTitleTimerMs);
  UpdateTitle();
  if (m_host != nullptr) ::EnableWindow(m_host, FALSE);
}

bool CMainWnd::ValidateActivePage() { return m_tabView == nullptr || m_tabView->ValidateActivePage(); }

// The page on display is validated before it is replaced; on refusal nothing has changed here, and
// the tree can put its selection back.
bool CMainWnd::ShowLogGroupPages(CLogGroupObj* group, bool validate) {
  if (validate && !ValidateActivePage()) return false;
  m_tabView->SetLogGroup(group, validate);
  return true;
}

CString CMainWnd::MenuText(UINT command) const {
  WCHAR text[256] = {};
  ::GetMenuStringW(::GetMenu(m_hWnd), command, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
  return text;
}

void CMainWnd::HandleCommands() {
  HandleCommand(kApplyCommand, [this] { OnApply(); });
  HandleCommand(kExitCommand, [this] { OnClose(); });
  HandleCommand(kResetPromptsCommand, [this] { OnResetPrompts(); });
  HandleCommand(CEventView::kAutoScrollCommand, [this] { m_eventView->ToggleAutoScroll(); });
  HandleCommand(CEventView::kResetCommand, [this] { m_applet.Events().ResetEvents(); });
  HandleCommand(kHelpContentsCommand, [] { ShowHostHelp(3); });
  HandleCommand(kHelpSearchCommand, [] { ShowHostHelp(11); });
  HandleCommand(kAboutCommand, [this] {
    CTabloggerAboutDlg about(this);
    about.DoModal();
  });
  HandleCommand(kToolBarCommand, [this] {
    m_toolBar.ShowWindow(m_toolBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
  });
  // The range 1036 to 1059 goes through one function whose default case disables what it does not
  // know, so a new command in the range stays grey until it gets a case there. The tool bar's
  // 59392 lies outside and needs its own handler.
  HandleUpdateCommandUIRange(kApplyCommand, kEnableLogGroupCommand, [this](CCmdUI* ui) { OnUpdateCommand(ui); });
  HandleUpdateCommandUI(kToolBarCommand, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0); });
}

void CMainWnd::OnUpdateCommand(CCmdUI* ui) {
  // Copy, Remove and Enable count on the tree being the active view: with the focus in the pages
  // or the event log they are disabled, even though a group is still selected.
  const auto selectedInTree = [this]() -> CLogGroupObj* {
    if (GetActiveView() != m_logGroupView.get()) return nullptr;
    return m_logGroupView->GetSelectedLogGroup();
  };
  switch (ui->m_nID) {
    case kApplyCommand:
      ui->Enable(m_applet.IsModified());
      break;
    case kExitCommand:
    case kHelpContentsCommand:
    case kHelpSearchCommand:
    case kAboutCommand:
    case 1041:
    case kAddLogGroupCommand:
    case kResetPromptsCommand:
    case 1050:
      ui->Enable(TRUE);
      break;
    case kCopyLogGroupCommand:
    case kRemoveLogGroupCommand:
      ui->Enable(selectedInTree() != nullptr);
      break;
    case kEnableLogGroupCommand: {
      CLogGroupObj* group = selectedInTree();
      ui->Enable(group != nullptr);
      ui->SetCheck(group != nullptr && group->Get().EnabledAtRuntime ? 1 : 0);
      break;
    }
    case CEventView::kAutoScrollCommand:
      ui->Enable(TRUE);
      ui->SetCheck(m_eventView->State().Settings().autoScroll ? 1 : 0);
      break;
    case CEventView::kResetCommand:
      ui->Enable(m_applet.Events().GetEventCount() > 0);
      break;
    default:
      ui->Enable(FALSE);
      break;
  }
}

// CFrameWnd tries the active view and the frame itself. The loop then offers the command to the
// tree and the pages, leaving out the active one, which has had its turn. The event view is not in
// the list; its Autoscroll and Reset are handled by the frame.
BOOL CMainWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (CFrameWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  CView* active = GetActiveView();
  if (active == nullptr) return FALSE;
  for (CView* view : {static_cast<CView*>(m_logGroupView.get()), static_cast<CView*>(m_tabView.get())}) {
    if (view != nullptr && view != active && view->OnCmdMsg(id, code, extra, info)) return TRUE;
  }
  return FALSE;
}

// Validation comes first because it makes the page on display hand over its data, and IsModified
// has to be asked after that. The selected group is noted before saving and selected again
// afterwards.
void CMainWnd::OnApply() {
  if (!ValidateActivePage() || !m_applet.IsModified()) return;
  CLogGroupObj* selected = m_logGroupView->GetSelectedLogGroup();
  m_applet.SaveConfiguration();
  m_applet.SetModified(false);
  m_logGroupView->Invalidate();
  m_logGroupView->SelectLogGroup(selected);
}

void CMainWnd::OnClose() {
  if (m_applet.IsModified() && IsWindowVisible()) {
    const int answer = AfxMessageBox(kCloseQuestion, MB_YESNOCANCEL, 2);
    // The session stopped while the question was up (its loop served the close): nothing of
    // the answer is applied to it.
    if (m_hWnd == nullptr) return;
    switch (answer) {
      case IDYES:
        OnApply();
        break;
      case IDNO:
        // The views let go of the groups the reload deletes.
        m_logGroupView->BeginClosing();
        m_tabView->SetLogGroup(nullptr);
        m_applet.Restore();
        break;
      default:
        return;
    }
  }
  CloseNow();
}

// The order matters: the tree stops following changes and the timer ends first, the placement is
// read while the window is still visible, and the host is enabled before DestroyWindow, since
// Windows would otherwise pass the activation to some other window. OnClose may have called
// BeginClosing already; a second call changes nothing.
void CMainWnd::CloseNow() {
  m_logGroupView->BeginClosing();
  if (m_titleTimer != 0) {
    KillTimer(m_titleTimer);
    m_titleTimer = 0;
  }
  SavePlacement();
  if (m_host != nullptr) {
    ::EnableWindow(m_host, TRUE);
    ::SetFocus(m_host);
  }
  DestroyWindow();
}

void CMainWnd::OnResetPrompts() {
  if (AfxMessageBox(kResetQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const std::optional<std::u16string> path = nx::resources::HostApplicationKeyPath();
  if (!path) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path->c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  // The results are ignored: a section that was never written has no key to delete, and that must
  // not keep the other one from going.
  RegDeleteKey(key, kInfoPromptSection);
  RegDeleteKey(key, kQuestionSection);
  RegCloseKey(key);
}

// The title says whether the session is modified, the tree which groups are; what has not
// changed is left as it is, so that an idle window is not drawn again.
void CMainWnd::UpdateTitle() {
  CString title;
  if (m_applet.IsModified()) {
    title.Format(u"%s [session is modified]", m_applet.GetTitle());
  } else {
    title = m_applet.GetTitle();
  }
  m_logGroupView->RefreshShownGroups();
  CString shown;
  GetWindowText(shown);
  if (shown != title) SetWindowText(title);
}

// The command states are refreshed on every tick, four times a second, and do not depend on the
// message loop becoming idle.
void CMainWnd::OnTimer(UINT_PTR id) {
  if (id == kTitleTimer) UpdateTitle();
  OnIdleUpdateCmdUI();
}

bool CMainWnd::OnContextMenu(POINT point) {
  // The popup is one member filled anew each time, so the entries of the last call are removed
  // first, from position 0 until none is left. False lets WindowProc pass the message on.
  if (GetActiveView() != m_eventView.get()) return false;
  while (m_contextMenu.GetMenuItemCount() > 0) m_contextMenu.DeleteMenu(0, MF_BYPOSITION);
  CMenu* main = CMenu::FromHandle(::GetMenu(m_hWnd));
  m_eventView->FillContextMenu(m_contextMenu, *main);
  if (m_contextMenu.GetMenuItemCount() == 0) return false;
  m_contextMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  return true;
}

LRESULT CMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      OnClose();
      return 0;
    case kFocusTreeMessage:
      m_logGroupView->SetFocus();
      return 0;
    case kStopMessage:
      CloseNow();
      return 1;
    case WM_CONTEXTMENU:
      // The coordinates are signed 16-bit halves: on a monitor left of the primary one a low word
      // of 0xFFF6 means x = -10, which an unsigned reading would turn into 65526.
      if (OnContextMenu(POINT{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)})) {
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        ShowHostHelp(3);
        return 0;
      }
      break;
    case WM_SYSCOMMAND: {
      const LRESULT answer = CFrameWnd::WindowProc(message, wParam, lParam);
      // Windows uses the low four bits of the command itself, hence the mask. The host follows
      // once the default handling is done. m_minimized limits the restoring to a window minimized
      // before, so that SC_RESTORE from the maximized state leaves the host alone.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        m_minimized = true;
        if (m_host != nullptr) ::ShowWindow(m_host, SW_SHOWMINIMIZED);
      } else if ((wParam & 0xFFF0) == SC_RESTORE && m_minimized) {
        m_minimized = false;
        if (m_host != nullptr) ::ShowWindow(m_host, SW_RESTORE);
      }
      return answer;
    }
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
