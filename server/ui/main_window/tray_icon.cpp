/*
 * Keeps one icon in the notification area in step with the host's name and counts, and turns
 * clicks on it into commands for the main frame. The icon object owns a child window, whose timer
 * calls back into UpdateTip and whose window procedure receives the icon's mouse messages. Menu
 * choices and left clicks both end up as WM_COMMAND in that window, so showing and closing the
 * frame are handled in one place. The m_added flag decides whether tip updates and removal do
 * anything.
 */
#include "server/ui/main_window/tray_icon.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/menu.h"
#include "platform/ui/notify_icon.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

constexpr UINT kTextTip = 5292;
constexpr UINT kTextShow = 5293;
constexpr UINT kTextEnd = 5294;
// Window and id together identify the icon, so adding, changing and deleting must all use this
// same value.
constexpr UINT kIconId = 0;

// The structure starts zeroed and at most size minus one characters are copied, so the tip stays
// terminated: with 128 places, a text of 200 characters is cut to 127.
NOTIFYICONDATAW IconData(HWND window, UINT flags, const CString& tip) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = NexhostTrayWnd::kTrayNotifyMessage;
  const int length = std::min(tip.GetLength(), static_cast<int>(std::size(data.szTip)) - 1);
  std::copy_n(static_cast<const WCHAR*>(tip), length, data.szTip);
  return data;
}

}  // namespace

NexhostTrayWnd::NexhostTrayWnd(CAppMainFrame& frame, MainFrameHost& host, NexhostTrayIcon& icon)
    : m_frame(frame), m_host(host), m_icon(icon) {
  if (!CreateEx(0, u"AfxWnd", u"NexhostSystemTrayWnd", WS_CHILD, CRect(), &frame, 0)) {
    throw std::runtime_error("the notification-area window cannot be made");
  }
  SetTimer(kTimerTip, kTimerTipMs);
}

NexhostTrayWnd::~NexhostTrayWnd() {
  // A child window is destroyed along with its parent, so the handle can already be null when the
  // frame's window went first.
  if (m_hWnd != nullptr) {
    KillTimer(kTimerTip);
    DestroyWindow();
  }
}

bool NexhostTrayWnd::EnableInput(bool on) {
  m_inputEnabled = on;
  return true;
}

void NexhostTrayWnd::OnTimer(UINT_PTR id) {
  // Switching input off also pauses the tip, not just the clicks; the timer itself keeps running.
  if (m_inputEnabled && id == kTimerTip) m_icon.UpdateTip();
}

void NexhostTrayWnd::ShowMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kCommandShow, nx::model::host::ServerText(kTextShow));
  // With no clients connected anyone may end the program; with one or more, the user needs the
  // right to stop it. The edition is checked separately, so the tray edition lacks the item even
  // when that right is present.
  const bool mayEnd = m_host.GetConnectedClientCount() == 0 || (m_host.GetUserRights() & kRightStopWithClients) != 0;
  if (m_host.GetEditionCode() != kEditionTrayOnly && mayEnd) {
    CString end;
    end.Format(nx::model::host::ServerText(kTextEnd), static_cast<const WCHAR*>(m_host.GetDisplayName()));
    menu.AppendMenu(MF_STRING, kCommandEnd, end);
  }
  // The page has no cursor position to offer: the menu opens at the screen's corner.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, this);
}

LRESULT NexhostTrayWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTrayNotifyMessage:
      // Only the messages from WM_MOUSEMOVE to WM_RBUTTONUP go further, and of those just the two
      // button releases act.
      if (!m_inputEnabled || lParam < WM_MOUSEMOVE || lParam > WM_RBUTTONUP) return 0;
      if (lParam == WM_LBUTTONUP) {
        SendMessage(WM_COMMAND, kCommandShow);
      } else if (lParam == WM_RBUTTONUP) {
        ShowMenu();
      }
      return 0;
    case WM_COMMAND:
      // Once the frame's window is gone, both commands fall through to the base class.
      if (LOWORD(wParam) == kCommandShow && m_frame.m_hWnd != nullptr) {
        m_frame.ShowWindow(SW_SHOWNORMAL);
        return 0;
      }
      if (LOWORD(wParam) == kCommandEnd && m_frame.m_hWnd != nullptr) {
        m_frame.RequestClose();
        return 0;
      }
      return CWnd::WindowProc(message, wParam, lParam);
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

NexhostTrayIcon::NexhostTrayIcon(CAppMainFrame& frame, MainFrameHost& host)
    : m_host(host), m_window(std::make_unique<NexhostTrayWnd>(frame, host, *this)) {}

// The body runs before the members are destroyed, so the window that identifies the icon still
// exists for Remove.
NexhostTrayIcon::~NexhostTrayIcon() { Remove(); }

CString NexhostTrayIcon::FormatTip() const {
  CString tip;
  // The argument order must match the placeholders of the text: name, clients, active tags, client
  // tags.
  tip.Format(nx::model::host::ServerText(kTextTip), static_cast<const WCHAR*>(m_host.GetDisplayName()),
             m_host.GetConnectedClientCount(), m_host.GetActiveTagCount(), m_host.GetClientTagCount());
  return tip;
}

bool NexhostTrayIcon::Add(bool force) {
  if (!m_window) return false;
  if (m_added && !force) return true;
  m_tip = FormatTip();
  NOTIFYICONDATAW data = IconData(m_window->m_hWnd, NIF_MESSAGE | NIF_ICON | NIF_TIP, m_tip);
  // Set whatever the shell answers, so after a failed add the next timer tick finds the flag,
  // fails to modify and tries to add again.
  m_added = true;
  return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

bool NexhostTrayIcon::Remove() {
  if (!m_added || !m_window) return true;
  NOTIFYICONDATAW data = IconData(m_window->m_hWnd, 0, CString());
  m_added = false;
  return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

void NexhostTrayIcon::UpdateTip() {
  if (!m_added || !m_window) return;
  m_tip = FormatTip();
  NOTIFYICONDATAW data = IconData(m_window->m_hWnd, NIF_TIP, m_tip);
  if (Shell_NotifyIconW(NIM_MODIFY, &data)) return;
  // The notification area lost the icon: show it anew.
  Remove();
  Add(true);
}

bool NexhostTrayIcon::EnableInput(bool on) { return m_window && m_window->EnableInput(on); }

}  // namespace nx::ui::main_window
