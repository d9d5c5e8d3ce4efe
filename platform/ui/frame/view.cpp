#include "platform/ui/frame/view.h"

#include "platform/ui/dc.h"
#include "platform/ui/frame/document.h"
#include "platform/ui/frame/frame_wnd.h"

CView::~CView() {
  LeaveFrame();
  if (m_pDocument) m_pDocument->RemoveView(this);
}

namespace {

// The frame the view is in: its nearest frame ancestor (a view may sit in a splitter).
CFrameWnd* FrameOf(const CView& view) {
  for (CWnd* parent = view.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  }
  return nullptr;
}

}  // namespace

void CView::LeaveFrame() {
  CFrameWnd* frame = FrameOf(*this);
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
}

void CView::OnDestroy() {
  LeaveFrame();
  CWnd::OnDestroy();
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, info) ? TRUE : FALSE;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*) {}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    return 0;
  }
  if (message == WM_SETFOCUS) {
    // A view the user clicks or tabs into becomes its frame's active view, which takes the
    // commands first.
    if (CFrameWnd* frame = FrameOf(*this); frame && frame->GetActiveView() != this) frame->SetActiveView(this);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
