#include "server/ui/diagnostics/colour_controls.h"

#include "platform/ui/dc.h"

namespace nx::diagnostics {

BOOL CColorComboBox::Bind(int id, CWnd* parent) {
  if (!SubclassDlgItem(static_cast<UINT>(id), parent)) return FALSE;
  if (GetCount() == 0) {
    for (COLORREF colour : kColourTable) SetItemData(AddString(u""), colour);
  }
  SetCurSel(0);
  return TRUE;
}

void CColorComboBox::SelectColour(COLORREF colour) {
  for (std::size_t index = 0; index < kColourTable.size(); ++index) {
    if (kColourTable[index] == colour) {
      SetCurSel(static_cast<int>(index));
      return;
    }
  }
  SetCurSel(0);
}

COLORREF CColorComboBox::GetColour() const {
  const int selected = GetCurSel();
  return selected < 0 ? kColourTable[0] : static_cast<COLORREF>(GetItemData(selected));
}

void CColorComboBox::DrawItem(CDC& dc, int index, const CRect& rect, bool selected, bool focused) const {
  dc.FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (focused) dc.DrawFocusRect(&rect);
  if (index == -1) return;
  CRect swatch = rect;
  swatch.DeflateRect(2, 2);
  CBrush fill(static_cast<COLORREF>(GetItemData(index)));
  dc.FillRect(&swatch, &fill);
  dc.FrameRect(&swatch, CBrush::FromHandle(reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
}

CColorSwatch::CColorSwatch(COLORREF colour) : m_colour(colour) { m_brush.CreateSolidBrush(colour); }

void CColorSwatch::SetColour(COLORREF colour) {
  m_colour = colour;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(colour);
  if (m_hWnd) Invalidate(TRUE);
}

LRESULT CColorSwatch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillRect(&client, &m_brush);
  return 0;
}

}  // namespace nx::diagnostics
