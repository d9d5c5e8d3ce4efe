#include "platform/ui/frame/frame_wnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/sync/current_thread.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/menu.h"

namespace {

constexpr LONG kToolBarHeight = 28;
constexpr LONG kStatusBarHeight = 22;

void SendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, message, wParam, lParam);
    if (IsWindow(child)) SendToDescendants(child, message, wParam, lParam);
  }
}

// Every frame object alive, with the thread that made it, in the order they were made, for
// the idle work of each thread's top-level frames. Another thread's frames are never looked
// at: that thread may be destroying them.
struct FrameRegistry {
  struct Entry {
    CFrameWnd* frame;
    DWORD thread;
  };
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::vector<Entry> frames;

  bool Contains(CFrameWnd* frame) {
    std::lock_guard lock(mutex);
    return std::any_of(frames.begin(), frames.end(), [frame](const Entry& entry) { return entry.frame == frame; });
  }
};

FrameRegistry& Frames() {
  static auto* registry = new FrameRegistry();
  return *registry;
}

// A frame of its own window, not inside another window, made by the calling thread.
bool IsThreadTopLevelFrame(const CFrameWnd& frame) {
  const HWND window = frame.GetSafeHwnd();
  return window != nullptr && IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0 &&
         GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

CFrameWnd::CFrameWnd() {
  SetAutoMenuEnable(true);
  FrameRegistry& registry = Frames();
  std::lock_guard lock(registry.mutex);
  registry.frames.push_back({this, GetCurrentThreadId()});
}

CFrameWnd::~CFrameWnd() {
  FrameRegistry& registry = Frames();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.frames, [this](const FrameRegistry::Entry& entry) { return entry.frame == this; });
}

void CFrameWnd::IdleUpdateThreadFrames(CWnd* first) {
  FrameRegistry& registry = Frames();
  std::vector<CFrameWnd*> frames;
  if (auto* main = dynamic_cast<CFrameWnd*>(first)) frames.push_back(main);
  {
    const DWORD thread = GetCurrentThreadId();
    std::lock_guard lock(registry.mutex);
    for (const FrameRegistry::Entry& entry : registry.frames) {
      if (entry.frame != first && entry.thread == thread) frames.push_back(entry.frame);
    }
  }
  for (CFrameWnd* frame : frames) {
    // A frame's idle work may close another frame: each is looked up again before its turn.
    // A hidden frame other than the main window waits until it shows.
    if (!registry.Contains(frame) || !IsThreadTopLevelFrame(*frame)) continue;
    if (frame == first || ::IsWindowVisible(frame->m_hWnd)) frame->OnIdleUpdateCmdUI();
  }
}

BOOL CFrameWnd::Create(LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent, HMENU menu) {
  if (!CreateEx(0, u"FrameWnd", title, style & ~WS_CHILD, rect, parent, 0)) return FALSE;
  if (menu) ::SetMenu(m_hWnd, menu);
  return TRUE;
}

void CFrameWnd::SetActiveView(CView* view) { m_activeView = view; }

CDocument* CFrameWnd::GetActiveDocument() const { return m_activeView ? m_activeView->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (m_activeView && m_activeView->m_hWnd && m_activeView->OnCmdMsg(id, code, extra, info)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra, info) ? TRUE : FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* message) {
  return m_hAccelTable && TranslateAcceleratorW(m_hWnd, m_hAccelTable, message) ? TRUE : FALSE;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  if (!m_hWnd) return;
  // The frame first (its own idle work, such as its title), then everything inside it.
  SendMessageW(m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
  if (!IsWindow(m_hWnd)) return;
  SendToDescendants(m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
  // The menu bar too: a display that shows it without asking before each opening (the page)
  // shows the states of now.
  nx::ui::UpdateMenuBar(m_hWnd);
}

void CFrameWnd::RecalcLayout() {
  CRect room;
  GetClientRect(&room);
  // A bar counts by its own visible style: the frame itself may not be shown yet.
  if (CWnd* tools = GetDlgItem(AFX_IDW_TOOLBAR); tools && (tools->GetStyle() & WS_VISIBLE)) {
    tools->MoveWindow(room.left, room.top, room.Width(), kToolBarHeight);
    room.top += kToolBarHeight;
  }
  if (CWnd* status = GetDlgItem(AFX_IDW_STATUS_BAR); status && (status->GetStyle() & WS_VISIBLE)) {
    status->MoveWindow(room.left, room.bottom - kStatusBarHeight, room.Width(), kStatusBarHeight);
    room.bottom -= kStatusBarHeight;
  }
  if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) pane->MoveWindow(&room);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_hWnd) RecalcLayout();
  return result;
}

void CFrameWnd::OnDestroy() {
  m_activeView = nullptr;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  CWnd::OnDestroy();
}
