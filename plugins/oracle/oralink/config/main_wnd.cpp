/*
 * Shows the configuration window: a frame with a toolbar and a splitter, connections in a tree on
 * the left and the items of one connection in a list on the right. Commands go to the plugin,
 * which changes the records. Its notifications come back through NotifyWindow, and the window
 * procedure passes them to the view concerned. While the window is open the server's window is
 * disabled, so it behaves like a modal dialog without a loop of its own. A single global pointer
 * holds the window object, which outlives its window handle, so users of the pointer test the
 * handle too.
 */
#include "plugins/oracle/oralink/config/main_wnd.h"

#include <iterator>

#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/help.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_icon.h"
#include "platform/ui/window_messages.h"
#include "plugins/oracle/oralink/config/clipboard.h"
#include "plugins/oracle/oralink/config/resources.h"
#include "plugins/oracle/oralink/config/views.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink::config {
namespace {

// Buttons take their pictures from the toolbar bitmap in this order, and separators use none up.
// Cut, at array index 8 behind three separators, therefore shows picture 5; inserting a button
// shifts the pictures of those after it.
constexpr UINT kToolBarButtons[] = {kCmdNewMesConnection,
                                    kCmdNewMesItem,
                                    ID_SEPARATOR,
                                    kCmdNewMocConnection,
                                    kCmdNewMocItem,
                                    ID_SEPARATOR,
                                    kCmdProperties,
                                    ID_SEPARATOR,
                                    kCmdCut,
                                    kCmdCopy,
                                    kCmdPaste,
                                    kCmdDelete};

// Closing destroys the window but not this object. It stays until the next opening replaces it or
// the module goes.
std::unique_ptr<CMainWnd> g_window;

COraclePlugin* Plugin() { return COraclePlugin::Instance(); }

// Both work on the window's own profile section; the fallback applies while an entry has not been
// stored yet.
int Read(const char16_t* entry, int fallback) { return nx::ui::GetAppProfileInt(kWindowSection, entry, fallback); }
void Write(const char16_t* entry, int value) { nx::ui::WriteAppProfileInt(kWindowSection, entry, value); }

// Shows the window's icon, which the window keeps while the box is open.
class CAboutDlg final : public CDialog {
 public:
  CAboutDlg(CWnd* parent, HICON icon) : CDialog(kAboutDialog, parent), m_icon(icon) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SendDlgItemMessage(static_cast<int>(kAboutIconControl), STM_SETICON, reinterpret_cast<WPARAM>(m_icon));
    const auto version = nx::resources::GetModuleVersion(ResourceInstance());
    CString text;
    if (version) {
      const auto& parts = version->fileVersion;
      text.Format(u"V%d.%d.%d.%d - U", parts[0], parts[1], parts[2], parts[3]);
      if ((version->fileFlags & nx::resources::VS_FF_DEBUG) != 0) text += u" (Debug)";
    }
    SetDlgItemText(static_cast<int>(kAboutVersionControl), text);
    return TRUE;
  }

 private:
  HICON m_icon;
};

}  // namespace

// A constructor cannot report failure, so each failed step leaves the object without a window, and
// the opener tests for that. The frame is created hidden with a provisional size, which
// RestorePlacement replaces at the end.
CMainWnd::CMainWnd(HWND server) : m_server(server) {
  HandleCommands();
  m_contextMenu.CreatePopupMenu();
  // Makes the plugin's own module the source of resources for the rest of the constructor, since
  // the process around it is the server's.
  const nx::ui::ScopedResourceModule resources(ResourceInstance());
  HMENU menu = BuildMainMenu();
  // A menu belongs to the window only once creation has succeeded; after a failure it has to be
  // destroyed by hand.
  if (!Create(ResourceText(kTextTitle), WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), CWnd::FromHandle(server), menu)) {
    ::DestroyMenu(menu);
    return;
  }
  m_icon = ::LoadIconW(ResourceInstance(), MAKEINTRESOURCEW(kIcon));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
  m_accelerators = BuildAccelerators();
  SetAccelerators(m_accelerators);
  if (!CreateClient()) {
    DestroyWindow();
    return;
  }
  RestorePlacement();
}

CMainWnd::~CMainWnd() {
  // The window goes first, while the view objects, the accelerator table and the icon it uses
  // still exist.
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
  if (m_icon != nullptr) ::DestroyIcon(m_icon);
}

bool CMainWnd::CreateClient() {
  // Created without WS_VISIBLE; RestorePlacement shows the toolbar unless the stored setting says
  // otherwise.
  if (!m_toolBar.Create(this, WS_CHILD) ||
      !m_toolBar.SetButtons(kToolBarButtons, static_cast<int>(std::size(kToolBarButtons))) ||
      !m_toolBar.LoadBitmap(kMainResource, kToolBarImageSize.cx)) {
    return false;
  }
  if (!m_splitter.CreateStatic(this, 1, 2)) return false;
  CRect client;
  GetClientRect(&client);
  // The tree exists before the list, and both are missing while the frame itself is created.
  // Messages can arrive in between, hence the null tests in the handlers.
  m_tree = std::make_unique<COracleConnectionView>(*this);
  if (!m_splitter.CreateView(0, 0, m_tree.get(), CSize(client.Width() / 4, client.Height()))) return false;
  m_list = std::make_unique<COracleItemView>(*this);
  return m_splitter.CreateView(0, 1, m_list.get(), CSize(client.Width() * 3 / 4, client.Height())) != FALSE;
}

void CMainWnd::RestorePlacement() {
  const CSize screen = nx::ui::ScreenArea().Size();
  // Defaults to four fifths of the screen: 1920 by 1080 gives 1536 by 864, and a tree 1536 / 4 =
  // 384 wide unless kLeastTreeWidth is greater.
  const int cx = Read(u"cx", screen.cx * 4 / 5);
  const int cy = Read(u"cy", screen.cy * 4 / 5);
  m_splitter.SetColumnInfo(0, std::max(Read(u"Tree", cx / 4), kLeastTreeWidth), kLeastTreeWidth);
  if (Read(u"Toolbar", 1) != 0) m_toolBar.ShowWindow(SW_SHOW);
  MoveWindow(Read(u"x", kOffDesktopPosition), Read(u"y", kOffDesktopPosition), cx, cy);
  CRect window;
  GetWindowRect(&window);
  CRect visible;
  // A stored position may lie on a monitor that is no longer there. If the window shares no area
  // with the screen, it goes to the default position and keeps its size.
  if (!visible.IntersectRect(window, nx::ui::ScreenArea()))
    MoveWindow(kOffDesktopPosition, kOffDesktopPosition, cx, cy);
  // The frame is laid out first, as the toolbar takes part of its area; the splitter then applies
  // the column width set above.
  RecalcLayout();
  m_splitter.RecalcLayout();
  // Edit commands act on the active view, so there has to be one from the start.
  SetActiveView(m_tree.get());
}

void CMainWnd::SavePlacement() {
  // In these states the rectangle is not that of the normal window; the values stored earlier are
  // kept instead.
  if (!IsWindowVisible() || IsIconic() || IsZoomed()) return;
  CRect window;
  GetWindowRect(&window);
  Write(u"x", window.left);
  Write(u"y", window.top);
  Write(u"cx", window.Width());
  Write(u"cy", window.Height());
  Write(u"Toolbar", m_toolBar.IsWindowVisible() ? 1 : 0);
  int current = 0;
  int least = 0;
  m_splitter.GetColumnInfo(0, current, least);
  Write(u"Tree", current);
}

void CMainWnd::Open() {
  ShowWindow(SW_SHOW);
  // Disabling the server's window keeps the user from working in it meanwhile. OnClose has to
  // enable it again.
  if (m_server != nullptr) ::EnableWindow(m_server, FALSE);
  SetTimer(kUpdateTimer, kUpdateTimerMs);
  // Sets the buttons at once instead of waiting for the first timer tick.
  OnIdleUpdateCmdUI();
}

void CMainWnd::OnTimer(UINT_PTR id) {
  if (id == kUpdateTimer) OnIdleUpdateCmdUI();
}

CString CMainWnd::MenuText(UINT command) const {
  CString text;
  CMenu::FromHandle(::GetMenu(m_hWnd))->GetMenuString(command, text, MF_BYCOMMAND);
  return text;
}

// Runs before the window is created. Handlers ask for the plugin at each call and do nothing when
// there is none.
void CMainWnd::HandleCommands() {
  // Posted, so the command handler has returned before the window is destroyed, and leaving by the
  // menu takes the same path as the close box.
  HandleCommand(kCmdExit, [this] { PostMessage(WM_CLOSE); });
  HandleCommand(kCmdNewMocConnection, [] {
    if (COraclePlugin* plugin = Plugin()) plugin->NewConnection(kKindMoc);
  });
  HandleCommand(kCmdNewMesConnection, [] {
    if (COraclePlugin* plugin = Plugin()) plugin->NewConnection(kKindMes);
  });
  HandleCommand(kCmdNewMocItem, [this] { OnNewItem(kKindMoc); });
  HandleCommand(kCmdNewMesItem, [this] { OnNewItem(kKindMes); });
  HandleCommand(kCmdProperties, [this] { OnProperties(); });
  HandleCommand(kCmdHelpContents, [] {
    if (COraclePlugin* plugin = Plugin()) plugin->ShowHelp(HELP_INDEX, 0);
  });
  HandleCommand(kCmdHelpSearch, [] {
    if (COraclePlugin* plugin = Plugin()) plugin->ShowHelp(HELP_FINDER, 0);
  });
  HandleCommand(kCmdAbout, [this] { OnAbout(); });
  HandleCommand(kCmdToolBar, [this] {
    m_toolBar.ShowWindow(m_toolBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
  });
  // One handler serves the whole identifier range from kCmdExit to kCmdPaste. A new command inside
  // it stays disabled until OnUpdateCommand has a case for it.
  HandleUpdateCommandUIRange(kCmdExit, kCmdPaste, [this](CCmdUI* ui) { OnUpdateCommand(ui); });
  HandleUpdateCommandUI(kCmdToolBar, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0); });
}

void CMainWnd::OnUpdateCommand(CCmdUI* ui) {
  // Updates can arrive before the views exist, so no tree counts as no selection.
  COracleConnection* selected = m_tree != nullptr ? m_tree->GetSelectedConnection() : nullptr;
  const CView* active = GetActiveView();
  const bool treeActive = active != nullptr && active == m_tree.get();
  const bool listActive = active != nullptr && active == m_list.get();
  const UINT rows = listActive ? m_list->GetListCtrl().GetSelectedCount() : 0;
  const auto holdsItemsOf = [](const COracleConnection* connection) {
    return connection != nullptr && HoldsItems(connection->GetKind());
  };
  bool enabled = false;
  switch (ui->m_nID) {
    case kCmdExit:
    case kCmdNewMocConnection:
    case kCmdNewMesConnection:
    case kCmdHelpContents:
    case kCmdHelpSearch:
    case kCmdAbout:
      enabled = true;
      break;
    case kCmdNewMocItem:
      enabled = selected != nullptr && selected->GetKind() == kKindMoc;
      break;
    case kCmdNewMesItem:
      enabled = selected != nullptr && selected->GetKind() == kKindMes;
      break;
    case kCmdDelete:
    case kCmdCut:
    case kCmdCopy:
      // The tree offers these for its selected connection, the list for one or more selected rows.
      // Properties below needs exactly one row, since it edits a single record.
      enabled = treeActive ? selected != nullptr : listActive && rows > 0;
      break;
    case kCmdProperties:
      enabled = treeActive ? selected != nullptr : listActive && rows == 1;
      break;
    case kCmdPaste:
      if (treeActive) {
        // Follows what PasteOnTree accepts: a connection of either kind at any time, items only
        // when they match the selected connection.
        enabled = HoldsConnection(kKindMoc) || HoldsConnection(kKindMes) || holdsItemsOf(selected);
      } else if (listActive) {
        enabled = holdsItemsOf(m_list->GetShownConnection());
      }
      break;
    default:
      break;
  }
  ui->Enable(enabled ? TRUE : FALSE);
}

void CMainWnd::OnProperties() {
  COraclePlugin* plugin = Plugin();
  if (plugin == nullptr) return;
  CTableObj* record = nullptr;
  if (GetActiveView() == m_tree.get()) {
    record = m_tree->GetSelectedConnection();
  } else if (GetActiveView() == m_list.get()) {
    const std::vector<COracleItem*> items = m_list->SelectedItems();
    if (!items.empty()) record = items.front();
  }
  if (record != nullptr) plugin->EditObject(record);
}

void CMainWnd::OnNewItem(Kind kind) {
  // The new item goes into the connection shown in the list; while none is shown, nothing happens.
  COracleConnection* shown = m_list->GetShownConnection();
  if (COraclePlugin* plugin = Plugin(); plugin != nullptr && shown != nullptr) plugin->NewItem(shown, kind);
}

void CMainWnd::OnAbout() {
  // Has to last until the box is closed, so that its template is looked up in the plugin's module.
  const nx::ui::ScopedResourceModule resources(ResourceInstance());
  CAboutDlg about(this, m_icon);
  about.DoModal();
}

void CMainWnd::OnClose() {
  KillTimer(kUpdateTimer);
  // Needs the window still visible, so it comes before the destruction. The server is enabled
  // before that too: with its owner disabled, Windows would activate some other window when this
  // one disappears.
  SavePlacement();
  if (m_server != nullptr) {
    ::EnableWindow(m_server, TRUE);
    ::SetFocus(m_server);
  }
  DestroyWindow();
}

bool CMainWnd::OnContextMenu(HWND from, POINT point) {
  CView* view = nullptr;
  if (m_tree != nullptr && from == m_tree->m_hWnd) view = m_tree.get();
  if (m_list != nullptr && from == m_list->m_hWnd) view = m_list.get();
  // A click on the splitter is accepted as well and gets the menu of the view active at the time.
  // Other sources are left to the frame.
  if (view == nullptr && from != m_splitter.m_hWnd) return false;
  while (m_contextMenu.GetMenuItemCount() > 0) m_contextMenu.DeleteMenu(0, MF_BYPOSITION);
  // The chosen command will act on the active view, so the clicked one has to become active before
  // its menu is filled.
  if (view != nullptr) SetActiveView(view);
  if (GetActiveView() == m_tree.get()) {
    m_tree->FillContextMenu(m_contextMenu, point);
  } else if (GetActiveView() == m_list.get()) {
    m_list->FillContextMenu(m_contextMenu);
  }
  if (m_contextMenu.GetMenuItemCount() > 0)
    m_contextMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  return true;
}

void CMainWnd::OnSysCommand(WPARAM command) {
  if (m_server == nullptr) return;
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF022 becomes
  // 0xF020, which is SC_MINIMIZE.
  if ((command & 0xFFF0) == SC_MINIMIZE) {
    ::ShowWindow(m_server, SW_SHOWMINIMIZED);
    ::EnableWindow(m_server, TRUE);
    // 0 records that the server was minimized together with this window. The next restore brings
    // the server back, disables it again and leaves 2, so a later restore from the maximized state
    // does not touch it.
    m_minimizedState = 0;
  } else if ((command & 0xFFF0) == SC_RESTORE) {
    if (m_minimizedState == 0) {
      ::ShowWindow(m_server, SW_RESTORE);
      ::EnableWindow(m_server, FALSE);
    }
    m_minimizedState = 2;
  }
}

LRESULT CMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Not passed on to the frame, as OnClose destroys the window itself.
      OnClose();
      return 0;
    case kRecordAdded:
    case kRecordChanged:
    case kRecordRemoved: {
      auto* record = reinterpret_cast<CTableObj*>(lParam);
      if (record == nullptr) return 0;
      // Connections belong to the tree; other records go to the list.
      CWnd* view = record->GetType() == kRecordConnection ? static_cast<CWnd*>(m_tree.get()) : m_list.get();
      if (view != nullptr) view->SendMessage(message, wParam, lParam);
      return 0;
    }
    case kConnectionSelected:
      if (m_list != nullptr) m_list->SendMessage(message, wParam, lParam);
      return 0;
    case WM_CONTEXTMENU:
      // Screen coordinates are signed 16-bit halves: left of the main monitor 0xFFF6 means -10,
      // and without the cast it would read as 65526.
      if (OnContextMenu(reinterpret_cast<HWND>(wParam),
                        POINT{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)}))
        return 0;
      break;
    case WM_SYSCOMMAND: {
      // The frame acts first, so the window has already changed state when the server follows.
      // After a close command the handle is gone by then, and OnSysCommand touches only the server
      // and a member.
      const LRESULT answer = CFrameWnd::WindowProc(message, wParam, lParam);
      OnSysCommand(wParam);
      return answer;
    }
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

void OpenConfigurationWindow(HWND server) {
  if (g_window != nullptr && ::IsWindow(g_window->m_hWnd)) {
    g_window->ShowWindow(SW_SHOW);
    return;
  }
  // Drops the object left over from a window closed earlier.
  g_window.reset();
  auto window = std::make_unique<CMainWnd>(server);
  if (!::IsWindow(window->m_hWnd)) return;
  // Stored before Open, so that ConfigurationWindow already finds the window while it is being
  // shown.
  g_window = std::move(window);
  g_window->Open();
}

CMainWnd* ConfigurationWindow() {
  return g_window != nullptr && ::IsWindow(g_window->m_hWnd) ? g_window.get() : nullptr;
}

// Sent, not posted: the views have dealt with the record before this returns, which matters when
// it is being removed. Without an open window the message is dropped.
void NotifyWindow(UINT message, CTableObj* record) {
  if (CMainWnd* window = ConfigurationWindow()) window->SendMessage(message, 0, reinterpret_cast<LPARAM>(record));
}

}  // namespace nx::oralink::config
