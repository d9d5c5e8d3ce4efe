/*
 * Runs the client's frame window: it creates the bars, nested splitters and four panes, restores
 * and saves their placement, switches between configuration and monitor view, and routes commands
 * and notices among the panes. The constructor builds everything in order and m_panes owns the
 * views. Panes reach each other through messages to this window, which Relay or a direct call
 * passes on synchronously. m_busy silences Relay and keeps the placement from being saved twice;
 * m_viewMode decides the layout and which commands are enabled. Settings go to the application's
 * profile and are written on WM_CLOSE, while the child windows still exist.
 */
#include "tools/dxclient/app/main_wnd.h"

#include <iterator>

#include "platform/sync/message_queue.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_functions.h"
#include "tools/dxclient/app/about_dialogs.h"
#include "tools/dxclient/app/browse_view.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_menu.h"
#include "tools/dxclient/app/property_view.h"
#include "tools/dxclient/app/small_dialogs.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

// These three values are stored in the profile as "State", so changing them would misread
// placements saved earlier.
constexpr int kStateMinimized = -1;
constexpr int kStateNormal = 0;
constexpr int kStateMaximized = 1;
constexpr int kOffDesktopPosition = 10;
constexpr UINT kFirstUpdatedCommand = 1027;
constexpr UINT kLastUpdatedCommand = 65535;
constexpr UINT kStatusIndicators[] = {ID_SEPARATOR};
constexpr UINT kToolBarBitmap = 214;
constexpr UINT kExit = 57665;
constexpr UINT kToolBarButtons[] = {kCmdAddMachine,        kCmdRemove,      kCmdProperties, ID_SEPARATOR,
                                    kCmdConfigurationView, kCmdMonitorView, ID_SEPARATOR,   kCmdAbout};

// The selection kinds of the DX server tree and the browse trees that the commands look at.
constexpr int kKindSourceServersFolder = 8;
// The DX tree's numbers here must match DxNodeKind in dx_server_view.h.
constexpr int kKindConnectionsFolder = 10;
constexpr int kKindSourceServer = 9;
constexpr int kKindConnection = 11;
// The browse trees number their nodes separately: 11 is a network here but a connection in the DX
// server tree. A kind therefore means something only together with the pane it came from.
constexpr int kKindBrowseNetwork = 11;
constexpr int kKindBrowseCustomMachine = 12;
constexpr int kKindDxNetwork = 13;
constexpr int kKindDxCustomMachine = 14;

bool KindIn(int kind, std::initializer_list<int> kinds) {
  for (const int k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

// The default reaction of a pane that does not override this; codes other than these four are
// ignored.
void CClientPane::OnPaneNotify(WPARAM code, LPARAM) {
  if (code == kNotifyDisable) PaneView().EnableWindow(FALSE);
  if (code == kNotifyRepaint || code == kNotifyRepaintToo || code == kNotifyRecordsChanged) PaneView().Invalidate();
}

// A constructor cannot return failure, so a failed step leaves early and the object is left
// without a window. Handlers are registered first, before the window can receive a command.
CMainWnd::CMainWnd(CClientApp& app, const CString& className, const CString& title)
    : m_app(app), m_className(className), m_title(title) {
  HandleCommands();
  CString caption;
  caption.Format(u"%s [%s]", static_cast<const WCHAR*>(m_title),
                 static_cast<const WCHAR*>(m_app.LoadText(kTextConfigurationView)));
  // The window starts hidden, and its 100 by 100 size is a placeholder: RestorePlacement sizes it
  // and then shows it.
  const DWORD style = WS_OVERLAPPEDWINDOW & ~WS_VISIBLE;
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, u"FrameWnd", caption, style, CRect(0, 0, 100, 100), nullptr, 0)) {
    return;
  }
  ::SetMenu(m_hWnd, BuildMainMenu());
  if (!CreateClient()) {
    DestroyWindow();
    return;
  }
  RestorePlacement();
  // Must come before ShowMonitorView, whose notice to the panes goes through Relay and would be
  // dropped while m_busy is set.
  m_busy = false;
  const int mode = ReadSetting(u"ViewMode", kConfigurationView);
  if (mode == kMonitorView) ShowMonitorView();
}

// The window is destroyed here and not left to the base class, because by then virtual calls would
// no longer reach this class's OnDestroy. Placement is not saved on this path.
CMainWnd::~CMainWnd() {
  m_busy = true;
  if (m_hWnd != nullptr) DestroyWindow();
}

// Builds from the outside in, since each splitter or view needs its parent's window. On false the
// constructor destroys the half-built window.
bool CMainWnd::CreateClient() {
  if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE) ||
      !m_toolBar.SetButtons(kToolBarButtons, static_cast<int>(std::size(kToolBarButtons)))) {
    return false;
  }
  {
    // The toolbar bitmap comes from the text module; the scope limits that switch of resource
    // module to this one load.
    nx::ui::ScopedResourceModule texts(reinterpret_cast<HINSTANCE>(m_app.GetTextModule()));
    m_toolBar.LoadBitmap(kToolBarBitmap);
  }
  if (!m_statusBar.Create(this) ||
      !m_statusBar.SetIndicators(kStatusIndicators, static_cast<int>(std::size(kStatusIndicators)))) {
    return false;
  }
  // The outer splitter stacks two rows, and each row holds a splitter with two columns: DX servers
  // and properties above, source and target below.
  if (!m_outer.CreateStatic(this, 2, 1)) return false;
  if (!m_top.CreateStatic(&m_outer, 1, 2, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 0))) return false;
  if (!m_bottom.CreateStatic(&m_outer, 1, 2, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(1, 0))) return false;
  CRect client;
  GetClientRect(&client);
  // Starting sizes only, which RestorePlacement soon replaces. A client area of 800 by 600 gives
  // 800 by 150 above and 400 by 450 below.
  const CSize upper(client.Width(), client.Height() / 4);
  const CSize lower(client.Width() / 2, client.Height() * 3 / 4);
  auto dxServers = std::make_unique<CDxServerView>(m_app);
  // m_panes takes ownership as the base type, so plain pointers are kept for the calls that only
  // the concrete views have.
  CDxServerView* dxServerView = dxServers.get();
  m_panes[kDxServerPane] = std::move(dxServers);
  m_panes[kPropertyPane] = std::make_unique<CPropertyView>(m_app);
  auto source = std::make_unique<CBrowseServerItemView>(m_app);
  auto target = std::make_unique<CBrowseServerItemView>(m_app);
  CBrowseServerItemView* sourceView = source.get();
  CBrowseServerItemView* targetView = target.get();
  m_panes[kSourcePane] = std::move(source);
  m_panes[kTargetPane] = std::move(target);
  if (!m_top.CreateView(0, 0, &m_panes[kDxServerPane]->PaneView(), upper) ||
      !m_top.CreateView(0, 1, &m_panes[kPropertyPane]->PaneView(), upper) ||
      !m_bottom.CreateView(0, 0, sourceView, lower) || !m_bottom.CreateView(0, 1, targetView, lower)) {
    return false;
  }
  // The tree can be filled only now that CreateView has given it a window.
  dxServerView->FillRoots();
  sourceView->SetPaneIndex(0);
  targetView->SetPaneIndex(1);
  SetActiveView(&m_panes[kDxServerPane]->PaneView());
  return true;
}

int CMainWnd::ReadSetting(const WCHAR* entry, int defaultValue) const {
  return m_app.Profile().GetInt(kSection, entry, defaultValue);
}

void CMainWnd::WriteSetting(const WCHAR* entry, int value) const { m_app.Profile().WriteInt(kSection, entry, value); }

// On a 1920 by 1080 screen with nothing stored, the window is 1680 by 810, the top row 486 high,
// and the left columns 420 (top) and 840 (bottom) wide.
void CMainWnd::RestorePlacement() {
  const CSize screen = nx::ui::ScreenArea().Size();
  const int x = ReadSetting(u"x", 10);
  const int y = ReadSetting(u"y", 10);
  const int cx = ReadSetting(u"cx", screen.cx * 7 / 8);
  const int cy = ReadSetting(u"cy", screen.cy * 3 / 4);
  const int state = ReadSetting(u"State", kStateNormal);
  m_outer.SetRowInfo(0, ReadSetting(u"Row", cy * 3 / 5), kLeastPane);
  // "Bottom Column" is the top splitter's and "Top Column" the bottom one's.
  m_top.SetColumnInfo(0, ReadSetting(u"Bottom Column", cx / 4), kLeastPane);
  m_bottom.SetColumnInfo(0, ReadSetting(u"Top Column", cx / 2), kLeastPane);
  m_toolBar.ShowWindow(ReadSetting(u"Toolbar", 1) != 0 ? SW_SHOW : SW_HIDE);
  m_statusBar.ShowWindow(ReadSetting(u"Status Bar", 1) != 0 ? SW_SHOW : SW_HIDE);
  MoveWindow(x, y, cx, cy);
  CRect window;
  GetWindowRect(&window);
  CRect visible;
  // A stored position can lie wholly off the screen area, for instance after the display setup
  // changed. The window then moves to the corner at 10, 10 and keeps its size; a partly visible
  // one stays put.
  if (!visible.IntersectRect(window, nx::ui::ScreenArea())) {
    MoveWindow(kOffDesktopPosition, kOffDesktopPosition, cx, cy);
  }
  // The frame goes first because it sizes the outer splitter, which in turn sizes the two inner
  // ones.
  RecalcLayout();
  m_outer.RecalcLayout();
  m_top.RecalcLayout();
  m_bottom.RecalcLayout();
  // Shown last, so MoveWindow has already set the normal rectangle, to which a minimized or
  // maximized window later returns.
  ShowWindow(state == kStateMinimized ? SW_SHOWMINIMIZED : state == kStateMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

// Needs the live window and its children, hence the call from WM_CLOSE. Position and size are
// written in the normal state alone, so a minimized or maximized rectangle never replaces the last
// normal one.
void CMainWnd::SavePlacement() {
  if (IsIconic()) {
    WriteSetting(u"State", kStateMinimized);
  } else if (IsZoomed()) {
    WriteSetting(u"State", kStateMaximized);
  } else {
    CRect window;
    GetWindowRect(&window);
    WriteSetting(u"x", window.left);
    WriteSetting(u"y", window.top);
    WriteSetting(u"cx", window.Width());
    WriteSetting(u"cy", window.Height());
    WriteSetting(u"State", kStateNormal);
  }
  int current = 0;
  int least = 0;
  // In monitor view the top row fills the whole client area, and saving that height would lose the
  // user's split. ShowMonitorView has already stored the real one.
  if (m_viewMode == kConfigurationView) {
    m_outer.GetRowInfo(0, current, least);
    WriteSetting(u"Row", current);
  }
  m_top.GetColumnInfo(0, current, least);
  WriteSetting(u"Bottom Column", current);
  m_bottom.GetColumnInfo(0, current, least);
  WriteSetting(u"Top Column", current);
  WriteSetting(u"ViewMode", m_viewMode);
  WriteSetting(u"Toolbar", m_toolBar.IsWindowVisible() ? 1 : 0);
  WriteSetting(u"Status Bar", m_statusBar.IsWindowVisible() ? 1 : 0);
}

void CMainWnd::SetCaption(UINT viewText) {
  CString caption;
  caption.Format(u"%s [%s]", static_cast<const WCHAR*>(m_title), static_cast<const WCHAR*>(m_app.LoadText(viewText)));
  SetWindowText(caption);
}

// Setting the row height alone would leave the splitter bar and the bottom row their space, so the
// top splitter is also moved over the whole client area and the bottom one hidden. Any new layout
// of the outer splitter undoes this, which is why WM_SIZE calls it again.
void CMainWnd::FillWithTopRow() {
  CRect client;
  m_outer.GetClientRect(&client);
  m_outer.SetRowInfo(0, client.Height(), kLeastPane);
  m_outer.RecalcLayout();
  m_top.MoveWindow(client.left, client.top, client.Width(), client.Height());
  m_bottom.ShowWindow(SW_HIDE);
}

void CMainWnd::ShowMonitorView() {
  if (m_viewMode == kMonitorView) return;
  CWaitCursor wait;
  m_viewMode = kMonitorView;
  // The arguments 1 and 0 equal kMonitorMode and kConfigurationMode of CDxServerView.
  Relay(kNotifyViewMode, 1);
  int current = 0;
  int least = 0;
  // The height must be read and stored before FillWithTopRow overwrites it; ShowConfigurationView
  // reads it back.
  m_outer.GetRowInfo(0, current, least);
  WriteSetting(u"Row", current);
  FillWithTopRow();
  SetCaption(kTextMonitorView);
  Invalidate();
}

void CMainWnd::ShowConfigurationView() {
  if (m_viewMode == kConfigurationView) return;
  CWaitCursor wait;
  m_viewMode = kConfigurationView;
  Relay(kNotifyViewMode, 0);
  // ShowMonitorView has stored this value on the way in, so the default of 10 matters only if the
  // profile has no readable entry.
  m_outer.SetRowInfo(0, ReadSetting(u"Row", 10), kLeastPane);
  m_outer.RecalcLayout();
  m_bottom.ShowWindow(SW_SHOW);
  SetCaption(kTextConfigurationView);
  Invalidate();
}

// Calls the panes directly, one after another, so an argument may point to a caller's local
// variable. Panes without a window are skipped, and while m_busy is set the notice is dropped, not
// queued.
void CMainWnd::Relay(WPARAM code, LPARAM argument) {
  if (m_busy) return;
  for (const std::unique_ptr<CClientPane>& pane : m_panes) {
    if (pane != nullptr && pane->PaneView().m_hWnd != nullptr) pane->OnPaneNotify(code, argument);
  }
}

// Compares addresses, so null or a view that is not one of the four panes gives null.
CClientPane* CMainWnd::PaneOf(const CWnd* view) const {
  for (const std::unique_ptr<CClientPane>& pane : m_panes) {
    if (pane != nullptr && view != nullptr && &pane->PaneView() == view) return pane.get();
  }
  return nullptr;
}

bool CMainWnd::IsPane(const CWnd* view, Pane pane) const {
  return view != nullptr && m_panes[pane] != nullptr && &m_panes[pane]->PaneView() == view;
}

// The cycle runs from DX servers to source to target and back. The property pane is not part of
// it, so a call from there changes nothing.
void CMainWnd::ActivateNextPane(CWnd* sender) {
  CClientPane* next = nullptr;
  if (IsPane(sender, kDxServerPane)) next = m_panes[kSourcePane].get();
  if (IsPane(sender, kSourcePane)) next = m_panes[kTargetPane].get();
  if (IsPane(sender, kTargetPane)) next = m_panes[kDxServerPane].get();
  if (next != nullptr) {
    SetActiveView(&next->PaneView());
    next->PaneView().SetFocus();
  }
}

void CMainWnd::HandleCommands() {
  HandleCommand(kCmdAddMachine, [this] {
    CMachineNameDialog dialog(m_app, this);
    if (dialog.DoModal() != IDOK) return;
    const CString name = dialog.GetName();
    // The panes are told only when the application accepted the name.
    if (m_app.AddCustomMachine(name)) Relay(kNotifyMachineAdded, reinterpret_cast<LPARAM>(&name));
  });
  HandleCommand(kCmdRemove, [this] {
    CView* active = GetActiveView();
    CClientPane* pane = PaneOf(active);
    CString name;
    // A selected custom machine takes precedence. Without one, the DX server pane gets the command
    // to delete its selected record, while in a browse pane nothing happens.
    if (IsPane(active, kDxServerPane) && pane->GetSelectionKind() == kKindDxCustomMachine) {
      name = pane->GetSelectedCustomMachine();
    } else if ((IsPane(active, kSourcePane) || IsPane(active, kTargetPane)) &&
               pane->GetSelectionKind() == kKindBrowseCustomMachine) {
      name = pane->GetSelectedCustomMachine();
    }
    if (!name.IsEmpty()) {
      if (m_app.RemoveCustomMachine(name)) Relay(kNotifyMachineRemoved, reinterpret_cast<LPARAM>(&name));
    } else if (IsPane(active, kDxServerPane)) {
      active->SendMessage(WM_COMMAND, kCmdDeleteRecord, 0);
    }
  });
  // Goes to the DX server pane whichever pane is active, which is why the enabling below looks at
  // dxKind and not activeKind.
  HandleCommand(kCmdProperties,
                [this] { m_panes[kDxServerPane]->PaneView().SendMessage(WM_COMMAND, kCmdEditRecord, 0); });
  HandleCommand(kCmdTechnicalSupport, [this] {
    CTechSupportDialog support(m_app, this);
    support.DoModal();
  });
  // Exit takes the same path as the close button, so the placement is saved there too.
  HandleCommand(kExit, [this] { PostMessage(WM_CLOSE); });
  HandleCommand(kCmdConfigurationView, [this] { ShowConfigurationView(); });
  HandleCommand(kCmdMonitorView, [this] { ShowMonitorView(); });
  HandleCommand(AFX_IDW_TOOLBAR, [this] {
    m_toolBar.ShowWindow(m_toolBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
  });
  HandleCommand(AFX_IDW_STATUS_BAR, [this] {
    m_statusBar.ShowWindow(m_statusBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
  });
  // Decides the state of menu entries and toolbar buttons by number. A new command needs its own
  // case, because the default greys it.
  HandleUpdateCommandUIRange(kFirstUpdatedCommand, kLastUpdatedCommand, [this](CCmdUI* ui) {
    const bool configuring = m_viewMode == kConfigurationView;
    CView* active = GetActiveView();
    const bool dxActive = IsPane(active, kDxServerPane);
    const bool browseActive = IsPane(active, kSourcePane) || IsPane(active, kTargetPane);
    // PaneOf cannot return null here, since one of the two flags is already true. With the
    // property pane active the kind is -1, which matches no case below.
    const int activeKind = dxActive || browseActive ? PaneOf(active)->GetSelectionKind() : -1;
    const int dxKind = m_panes[kDxServerPane] != nullptr ? m_panes[kDxServerPane]->GetSelectionKind() : -1;
    COpcServerEntry* dxServer =
        m_panes[kDxServerPane] != nullptr ? m_panes[kDxServerPane]->GetSelectedServer() : nullptr;
    switch (ui->m_nID) {
      case kCmdAddMachine:
        ui->Enable(configuring &&
                   ((dxActive && activeKind == kKindDxNetwork) || (browseActive && activeKind == kKindBrowseNetwork)));
        return;
      case 40004:
        // The two lists differ because the trees number their nodes differently: 12 is a path
        // folder in the DX tree, where refresh is off, but a custom machine in a browse tree,
        // where it is on.
        ui->Enable((dxActive && KindIn(activeKind, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14})) ||
                   (browseActive && KindIn(activeKind, {0, 1, 2, 3, 4, 5, 6, 12})));
        return;
      case kCmdHelpContents:
      case kCmdHelpFinder:
      case kCmdAbout:
      case kCmdTechnicalSupport:
      case 40021:
      case kExit:
        ui->Enable(TRUE);
        return;
      case kCmdProperties:
        ui->Enable(configuring && KindIn(dxKind, {kKindSourceServer, kKindConnection}));
        return;
      case kCmdRemove:
        ui->Enable(configuring &&
                   ((dxActive && KindIn(activeKind, {kKindDxCustomMachine, kKindSourceServer, kKindConnection})) ||
                    (browseActive && activeKind == kKindBrowseCustomMachine)));
        return;
      case kCmdConfigurationView:
        ui->Enable(TRUE);
        ui->SetCheck(configuring ? 1 : 0);
        return;
      case kCmdMonitorView:
        ui->Enable(TRUE);
        ui->SetCheck(configuring ? 0 : 1);
        return;
      case AFX_IDW_TOOLBAR:
        ui->Enable(TRUE);
        ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0);
        return;
      case AFX_IDW_STATUS_BAR:
        ui->Enable(TRUE);
        ui->SetCheck(m_statusBar.IsWindowVisible() ? 1 : 0);
        return;
      case 40002:
      case 40003: {
        const int folderKind = ui->m_nID == 40002 ? kKindSourceServersFolder : kKindConnectionsFolder;
        // With a server at hand its connection decides; without one the matching folder must be
        // selected, so 40002 then needs kind 8 and 40003 kind 10.
        ui->Enable(configuring && (dxServer != nullptr ? dxServer->IsConnected() : dxKind == folderKind));
        return;
      }
      case 40005:
      case 40006: {
        COpcServerEntry* server = dxActive || browseActive ? PaneOf(active)->GetSelectedServer() : nullptr;
        // One comparison serves both commands: for a connected server 40005 gives true == true and
        // is enabled, while 40006 gives true == false and is greyed.
        ui->Enable(server != nullptr && server->IsConnected() == (ui->m_nID == 40005));
        return;
      }
      case 40011:
        ui->Enable(configuring && dxServer != nullptr && dxServer->IsConnected());
        return;
      default:
        ui->Enable(FALSE);
        return;
    }
  });
}

// The order is the active pane, this frame, the other panes, then the application, and the first
// to handle the command ends the search. The active pane can thus override a handler of the frame.
BOOL CMainWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  CView* active = GetActiveView();
  if (active != nullptr && active->m_hWnd != nullptr && active->OnCmdMsg(id, code, extra, info)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  if (active != nullptr) {
    for (const std::unique_ptr<CClientPane>& pane : m_panes) {
      if (pane == nullptr || &pane->PaneView() == active || pane->PaneView().m_hWnd == nullptr) continue;
      if (pane->PaneView().OnCmdMsg(id, code, extra, info)) return TRUE;
    }
  }
  // The client's own application object, never the host program's.
  return m_app.OnCmdMsg(id, code, extra, info);
}

LRESULT CMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The flag makes a repeated WM_CLOSE skip the saving and stops notices to panes that are
      // about to go.
      if (!m_busy) {
        SavePlacement();
        m_busy = true;
      }
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case WM_SIZE: {
      const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
      // Must follow the base handling, which lays the splitters out again and would bring back the
      // split. The handle check covers size messages that arrive before the splitter exists.
      if (m_viewMode == kMonitorView && m_outer.m_hWnd != nullptr) FillWithTopRow();
      return result;
    }
    case kNotifyPanesMessage:
      Relay(wParam, lParam);
      return 0;
    case kDropPairMessage:
      // Drops go straight to the DX server pane, which creates the connection, and bypass Relay
      // and its m_busy check. The pair is read through the sender's pointer, so it must stay valid
      // during the call.
      if (lParam != 0 && m_panes[kDxServerPane] != nullptr) {
        m_panes[kDxServerPane]->OnDropPair(*reinterpret_cast<const DropPair*>(lParam));
      }
      return 0;
    case kActivateNextPaneMessage:
      ActivateNextPane(reinterpret_cast<CWnd*>(lParam));
      return 0;
    case kRetryServerMessage:
    case kServerLostMessage: {
      LRESULT result = 0;
      m_app.Reconnection().HandleMessage(message, lParam, result);
      return result;
    }
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

void CMainWnd::OnDestroy() {
  // Set here as well because the window can be destroyed without a WM_CLOSE, as when CreateClient
  // fails.
  m_busy = true;
  CFrameWnd::OnDestroy();
  // Told last, once the frame's own handling is finished, because the application may react by
  // ending the client.
  m_app.OnMainWindowGone();
}

}  // namespace nx::dxclient
