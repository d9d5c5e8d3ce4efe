#include "server/ui/controls/tool_tip_edit.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi.h"

namespace nx::controls {
namespace {

constexpr int kMaxTipWidth = 32767;
constexpr int kTextMargin = 6;
// Where the tip goes, from the client area's top left corner on the screen.
constexpr int kTipLeft = -25;
constexpr int kTipDown = 35;

}  // namespace

CToolTipEdit::~CToolTipEdit() {
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CToolTipEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  m_tip.CreateEx(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CRect(), this,
                 0);
  TOOLINFOW info = ToolInfo(const_cast<LPWSTR>(u""));
  m_tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  m_tip.SetMaxTipWidth(kMaxTipWidth);
  m_tip.SendMessage(TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK));
  m_tip.SendMessage(TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT));
  RECT margins{0, -1, 0, -1};
  m_tip.SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  if (CFont* font = GetFont()) m_tip.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()));
  m_count = 0;
}

LRESULT CToolTipEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      break;
    case WM_TIMER:
      if (wParam == kTimerId) {
        OnTick();
        return 0;
      }
      break;
    case WM_CHAR:
      HideTip();
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

TOOLINFOW CToolTipEdit::ToolInfo(LPWSTR text) const {
  TOOLINFOW info{};
  info.cbSize = sizeof(TOOLINFOW);
  info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_TRANSPARENT;
  info.hwnd = m_hWnd;
  info.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  info.lpszText = text;
  return info;
}

bool CToolTipEdit::TextFits() {
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* previous = dc.SelectObject(GetFont());
  const CSize size = dc.GetTextExtent(text);
  dc.SelectObject(previous);
  CRect client;
  GetClientRect(&client);
  return size.cx <= client.Width() - kTextMargin;
}

void CToolTipEdit::ShowTip() {
  m_count = 1;
  m_tip.SendMessage(TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK));
  m_tip.SendMessage(TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT));
  CString text;
  GetWindowText(text);
  TOOLINFOW info = ToolInfo(const_cast<LPWSTR>(static_cast<const WCHAR*>(text)));
  m_tip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  CPoint corner(0, 0);
  ClientToScreen(&corner);
  m_tip.SendMessage(TTM_TRACKPOSITION, 0,
                    MAKELPARAM(static_cast<WORD>(corner.x + kTipLeft), static_cast<WORD>(corner.y + kTipDown)));
  m_tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
  m_shown = true;
  SetTimer(kTimerId, kTimerMs);
}

void CToolTipEdit::HideTip() {
  if (!m_shown) return;
  TOOLINFOW info = ToolInfo();
  m_tip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
  m_shown = false;
}

void CToolTipEdit::OnMouseMove(CPoint point) {
  CRect client;
  GetClientRect(&client);
  m_pointerInside = client.PtInRect(point);
  if (!m_pointerInside) {
    HideTip();
    m_count = 0;
  } else if (TextFits()) {
    HideTip();
    m_count = 0;
  } else if (m_count < 1) {
    ShowTip();
  }
}

void CToolTipEdit::OnTick() {
  if (!m_pointerInside) {
    KillTimer(kTimerId);
    HideTip();
    m_count = 0;
    return;
  }
  if (++m_count == kShowTicks) HideTip();
}

}  // namespace nx::controls
