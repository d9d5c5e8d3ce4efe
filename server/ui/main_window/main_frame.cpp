/*
 * Builds the main window in its constructor and then serves as the hub of its messages. Window
 * messages arrive in WindowProc, which handles size, state and title itself and passes closing,
 * object routing and context menus to other methods of the class. The placement is saved on sizing
 * only while it is not frozen, and the title follows the project's modified flag through idle
 * messages. The project callbacks reach into the tab view, so they need a window whose panes were
 * created.
 */
#include "server/ui/main_window/main_frame.h"

#include "platform/sync/message_queue.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/help.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/project.h"
#include "server/runtime/event_log/event_view.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_menu.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tab_view.h"
#include "server/ui/main_window/tag_view.h"
#include "server/ui/main_window/tray_icon.h"

namespace nx::ui::main_window {
namespace {

// The order here is the order on the bar. CreateClient takes the count with std::size, so no
// separate number has to be kept in step.
constexpr UINT kToolBarButtons[] = {57600,
                                    57601,
                                    57603,
                                    ID_SEPARATOR,
                                    kCommandNewChannel,
                                    kCommandNewDevice,
                                    kCommandNewTagGroup,
                                    kCommandNewTag,
                                    ID_SEPARATOR,
                                    57643,
                                    kCommandCut,
                                    kCommandCopy,
                                    kCommandPaste,
                                    kCommandDelete,
                                    ID_SEPARATOR,
                                    kCommandProperties};

}  // namespace

CAppMainFrame::CAppMainFrame(CProject& project, nx::project::editing::CProjectEditor& editor, MainFrameHost& host)
    : m_project(project), m_editor(editor), m_host(host), m_closeRequested(host.IsInteractiveStart()) {
  HandleCommands();
  m_contextMenu.CreatePopupMenu();
  // Until SetMenu attaches it, the menu belongs to this constructor, which is why the failure path
  // destroys it; afterwards it goes with the window. It is attached before CreateClient, which
  // fetches it again through GetMenu to adjust it.
  HMENU menu = BuildMainMenu();
  const bool topmost = GetAppProfileInt(u"Main Window", u"Always on top", 0) != 0;
  if (!CreateEx(topmost ? WS_EX_TOPMOST : 0, u"FrameWnd", u"", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr,
                0)) {
    DestroyMenu(menu);
    return;
  }
  ::SetMenu(m_hWnd, menu);
  m_accelerators = CreateMainAccelerators();
  SetAccelerators(m_accelerators);
  if (!CreateClient()) {
    DestroyWindow();
    return;
  }
  // The placement starts out frozen, so the WM_SIZE messages sent during creation do not save the
  // provisional 100 by 100 window over the stored placement. Saving is allowed only after the
  // restore.
  RestorePlacement();
  m_placementFrozen = false;
  try {
    m_trayIcon = std::make_unique<NexhostTrayIcon>(*this, m_host);
  } catch (const std::exception&) {
    return;  // the window runs without an icon
  }
  // In other cases the icon object exists but is not added at this point.
  if (m_host.GetEditionCode() == kEditionTrayOnly || !m_host.IsInteractiveStart()) m_trayIcon->Add(false);
}

CAppMainFrame::~CAppMainFrame() {
  // Destroyed in the destructor's body, while the members are alive and the overrides of this
  // class, such as OnDestroy, still run.
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

bool CAppMainFrame::CreateClient() {
  if (!m_toolBar.Create(this, WS_CHILD) || !m_toolBar.SetButtons(kToolBarButtons, std::size(kToolBarButtons)) ||
      !m_toolBar.LoadBitmap(kToolBar)) {
    return false;
  }
  if (!m_statusBar.CreateInFrame(this)) return false;
  // The outer splitter has two rows; the inner one, with two columns, fills its top row.
  if (!m_outer.CreateStatic(this, 2, 1)) return false;
  if (!m_inner.CreateStatic(&m_outer, 1, 2, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 0))) return false;
  CRect client;
  GetClientRect(&client);
  // A client area of 800 by 600 gives 400 by 450 for each upper pane and 800 by 150 for the lower
  // one.
  const CSize upper(client.Width() / 2, client.Height() * 3 / 4);
  // The tab view takes a reference to the tag view, so the tag view is made first. The member
  // order in the class also destroys it after the tab view.
  m_tagView = std::make_unique<CTagView>(m_editor);
  m_tabView = std::make_unique<CTabView>(m_project, m_editor, *m_tagView, m_host.GetEditionCode());
  if (!m_inner.CreateView(0, 1, m_tagView.get(), upper) || !m_inner.CreateView(0, 0, m_tabView.get(), upper)) {
    return false;
  }
  const CSize lower(client.Width(), client.Height() / 4);
  if (nx::eventlog::CEventLog* log = m_host.GetEventLog()) {
    auto events = std::make_unique<nx::eventlog::CEventView>(*log, m_host.GetEditionCode());
    events->CreateInParent(&m_outer, CRect(CPoint(0, 0), lower), static_cast<UINT>(m_outer.IdFromRowCol(1, 0)));
    m_eventView = std::move(events);
  } else {
    // Without an event log a plain view fills the bottom row, so the splitter still has a pane
    // there.
    m_eventView = std::make_unique<CView>();
    m_outer.CreateView(1, 0, m_eventView.get(), lower);
  }
  SetTimer(kTimerStatus, kTimerStatusMs);
  AdjustMainMenu(::GetMenu(m_hWnd), m_host.GetEditionCode(), m_host.IsInteractiveStart());
  return true;
}

// For a display name N and a modified project C:\p the title reads "N - [C:\p *]".
void CAppMainFrame::UpdateTitle() {
  CString path = m_project.GetPath();
  if (path.IsEmpty()) path = nx::model::host::ServerText(kTextUntitled);
  CString title = m_host.GetDisplayName() + u" - [" + path;
  if (m_project.IsModified()) title += u" *";
  title += u"]";
  SetWindowText(title);
}

void CAppMainFrame::SetBusy(bool busy) {
  m_busy = busy;
  m_statusBar.SetPaneText(0, nx::model::host::ServerText(busy ? kTextBusy : kTextIdle));
}

void CAppMainFrame::MinimizeAndDisable(bool minimize) {
  if (minimize) {
    // Sent as a system command so that WindowProc records the minimised state and runs OnMinimize,
    // all before the window is disabled. Enabling it again does not restore its size.
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EnableWindow(FALSE);
  } else {
    EnableWindow(TRUE);
  }
  if (m_trayIcon) m_trayIcon->EnableInput(!minimize);
}

void CAppMainFrame::RequestClose() {
  // The flag is set before the message is posted, so it is in place when WM_CLOSE is handled.
  // Posting lets the caller return before the closing starts.
  m_closeRequested = true;
  PostMessage(WM_CLOSE);
}

CView* CAppMainFrame::GetTreeView() const { return GetDeviceView(); }

// Null until CreateClient has made the tab view.
CDeviceView* CAppMainFrame::GetDeviceView() const { return m_tabView ? &m_tabView->GetDeviceView() : nullptr; }

CView* CAppMainFrame::GetTagView() const { return m_tagView.get(); }

void CAppMainFrame::OnProjectOpened() {
  GetDeviceView()->Refresh();
  m_tabView->GetAdvancedView().Refresh();
  // UpdateTitle reads the project's flag itself. Should the project already be modified, the next
  // idle message finds the difference and draws the title again.
  m_lastModified = false;
  UpdateTitle();
}

void CAppMainFrame::OnProjectClosing() {
  // The device tree's items carry pointers to the project's objects, so they are dropped when the
  // project closes.
  GetDeviceView()->Clear();
  m_tabView->GetAdvancedView().GetTreeCtrl().DeleteAllItems();
  m_lastModified = false;
}

void CAppMainFrame::OnProjectSaved() {
  m_lastModified = false;
  UpdateTitle();
}

LRESULT CAppMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // Windows sends a zero wParam when the session does not end after all; the window then
      // stays.
      if (wParam != 0) OnClose();
      return 0;
    case WM_SYSCOMMAND: {
      // The base class carries out the command first, so OnMinimize runs after the window has been
      // minimised.
      const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
      // The system uses the low four bits of the command itself. A double click on the title bar
      // can arrive as 0xF032, which the mask turns into 0xF030, SC_MAXIMIZE.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          m_showState = kStateMinimized;
          OnMinimize();
          break;
        case SC_MAXIMIZE:
          m_showState = kStateMaximized;
          break;
        case SC_RESTORE:
          m_showState = kStateNormal;
          break;
        default:
          break;
      }
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
      if (!m_placementFrozen) SavePlacement();
      return result;
    }
    case WM_IDLEUPDATECMDUI: {
      const bool modified = m_project.IsModified();
      // Idle messages come often, so the title is set only when the flag has changed since the
      // last look.
      if (modified != m_lastModified) {
        m_lastModified = modified;
        UpdateTitle();
      }
      return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    case WM_CONTEXTMENU:
      // The macros keep the sign: points on a monitor left of or above the main one are negative,
      // and a menu asked for from the keyboard arrives as -1, -1.
      if (OnContextMenu(reinterpret_cast<HWND>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return 0;
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case kObjectAddedMessage:
    case kObjectChangedMessage:
    case kObjectRemovedMessage:
      return RouteObjectMessage(message, wParam, lParam);
    case kSelectObjectMessage:
      SelectObject(reinterpret_cast<CTableObj*>(lParam));
      return 0;
    case kActivateNextPaneMessage:
      ActivateNextPane(lParam);
      return 0;
    case kAddGeneratedTagsMessage:
      return AddGeneratedTags(lParam);
    case kClientsReleasedMessage:
      OnClientsReleased(wParam);
      return 0;
    case kBulkUpdateMessage:
      SetBulkUpdate(wParam != 0);
      return 0;
    case kShowHelpTopicMessage:
      m_host.WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
      return 0;
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

void CAppMainFrame::OnTimer(UINT_PTR id) {
  if (id == kTimerStatus) {
    m_statusBar.RefreshStatusPanes();
  } else {
    CFrameWnd::OnTimer(id);
  }
}

void CAppMainFrame::OnDestroy() {
  // The icon was made with a reference to this frame, so it goes first. The quit message ends the
  // thread's message loop, so destroying this window also ends that loop.
  m_trayIcon.reset();
  KillTimer(kTimerStatus);
  PostQuitMessage(0);
  CFrameWnd::OnDestroy();
}

}  // namespace nx::ui::main_window
