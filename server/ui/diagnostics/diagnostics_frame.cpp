#include "server/ui/diagnostics/diagnostics_frame.h"

#include "common/contract/channel.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/scoped_lock.h"
#include "platform/ui/display_metrics.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/channel_link.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/status_view.h"

namespace nx::diagnostics {

CChannelDiagnosticsFrame::CChannelDiagnosticsFrame(CChannel* channel)
    : m_placement(LoadWindowPlacement(nx::ui::ScreenArea())), m_link(std::make_shared<ChannelLink>(channel)) {
  SetAutoMenuEnable(false);
  HandleCommand(kCommandAlwaysOnTop, [this] { OnToggleAlwaysOnTop(); });
}

CChannelDiagnosticsFrame::~CChannelDiagnosticsFrame() = default;

bool CChannelDiagnosticsFrame::Create() {
  CChannel* channel = m_link->Channel();
  CString title;
  title.Format(nx::model::host::ServerText(kTextWindowTitle), channel != nullptr ? channel->GetName() : u"");
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_THICKFRAME | MFS_SYNCACTIVE;
  const DWORD exStyle =
      WS_EX_APPWINDOW | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | (m_placement.alwaysOnTop ? WS_EX_TOPMOST : 0);
  if (!CreateEx(exStyle, u"FrameWnd", title, style, m_placement.rect, nullptr, 0)) return false;
  m_created = true;
  SetTimer(kRefreshTimer, kRefreshMs);
  int show = SW_SHOWNORMAL;
  if (m_placement.showState == kShowMaximised) show = SW_SHOWMAXIMIZED;
  if (m_placement.showState == kShowMinimised) show = SW_SHOWMINIMIZED;
  ShowWindow(show);
  return true;
}

LRESULT CChannelDiagnosticsFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (CFrameWnd::WindowProc(message, wParam, lParam) == -1 || !OnCreateClient()) return -1;
      RecalcLayout();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

bool CChannelDiagnosticsFrame::OnCreateClient() {
  if (!m_splitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return false;
  CRect client;
  GetClientRect(&client);
  auto form = std::make_unique<CStatusView>();
  auto terminal = std::make_unique<CBufferView>();
  // Unlike a bare splitter, a window without either pane is no window: frames would have no
  // terminal to go to.
  if (!m_splitter.CreateView(1, 0, form.get(), CSize(client.Width(), client.Height() / 4)) ||
      !m_splitter.CreateView(0, 0, terminal.get(), CSize(client.Width(), client.Height() * 3 / 4))) {
    return false;
  }
  m_splitter.SetRowInfo(0, m_placement.split, kLeastTerminalHeight);
  m_splitter.SetStatusView(form.get());
  terminal->SetChannel(m_link);
  form->SetChannel(m_link);
  form->SetBufferView(terminal.get());
  terminal->OnInitialUpdate();
  form->OnInitialUpdate();
  SetActiveView(terminal.get());
  m_bufferView = std::move(terminal);
  m_statusView = std::move(form);
  nx::sync::ScopedLock lock(*m_link);
  m_frameSink = m_bufferView.get();
  return true;
}

void CChannelDiagnosticsFrame::OnTxFrame(const BYTE* bytes, DWORD length) {
  nx::sync::ScopedLock lock(*m_link);
  if (m_frameSink != nullptr) m_frameSink->AddTx(bytes, length);
}

void CChannelDiagnosticsFrame::OnRxFrame(const BYTE* bytes, DWORD length) {
  nx::sync::ScopedLock lock(*m_link);
  if (m_frameSink != nullptr) m_frameSink->AddRx(bytes, length);
}

void CChannelDiagnosticsFrame::Destroy() {
  // Read before the link is cut: until then the window cannot go (its destruction lets the
  // channel go first, which waits for the channel's lock that the caller holds); after it,
  // the window's thread may delete this object at any moment.
  const HWND window = m_hWnd;
  const bool going = m_destroying.load();
  const std::shared_ptr<ChannelLink> link = m_link;
  link->Cut();
  if (going) return;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    ::DestroyWindow(window);
  else
    ::PostMessageW(window, WM_CLOSE, 0, 0);
}

void CChannelDiagnosticsFrame::OnClose() {
  // The channel destroys its window (Destroy); once it has let it go, the window goes alone.
  if (CChannel* channel = m_link->Channel())
    channel->HideDiagnostics();
  else
    DestroyWindow();
}

void CChannelDiagnosticsFrame::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer || !m_bufferView || !m_statusView) return;
  int status = kStatusIdle;
  if (m_bufferView->IsPaused()) {
    status = kStatusPaused;
  } else if (const std::optional<ChannelCounters> counters = m_link->ReadCounters();
             counters && (counters->sentBytes != 0 || counters->receivedBytes != 0)) {
    status = kStatusActive;
  }
  m_statusView->PostMessage(WM_DIAGNOSTICSSTATUS, static_cast<WPARAM>(status), 0);
  m_bufferView->RepaintIfNeeded();
}

void CChannelDiagnosticsFrame::OnToggleAlwaysOnTop() {
  m_placement.alwaysOnTop = !m_placement.alwaysOnTop;
  ::SetWindowPos(m_hWnd, m_placement.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void CChannelDiagnosticsFrame::SavePlacement() {
  m_placement.showState = IsIconic() ? kShowMinimised : IsZoomed() ? kShowMaximised : kShowNormal;
  if (m_placement.showState == kShowNormal) GetWindowRect(&m_placement.rect);
  int least = 0;
  m_splitter.GetRowInfo(0, m_placement.split, least);
  SaveWindowPlacement(m_placement);
}

void CChannelDiagnosticsFrame::OnDestroy() {
  m_destroying = true;
  {
    nx::sync::ScopedLock lock(*m_link);
    m_frameSink = nullptr;
  }
  if (m_created) {
    KillTimer(kRefreshTimer);
    SavePlacement();
    // Destroyed other than through the channel: the channel lets it go first (and calls
    // Destroy, which finds it going).
    if (CChannel* channel = m_link->Channel()) channel->HideDiagnostics();
  }
  CFrameWnd::OnDestroy();
}

void CChannelDiagnosticsFrame::PostNcDestroy() {
  if (m_created) delete this;
}

nx::model::ChannelDiagnosticsWindow* CreateChannelDiagnosticsWindow(CChannel* channel) {
  auto frame = std::make_unique<CChannelDiagnosticsFrame>(channel);
  if (!frame->Create()) return nullptr;
  return frame.release();
}

}  // namespace nx::diagnostics
