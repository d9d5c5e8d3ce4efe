// The frame of a property sheet: its tab strip and the places of its tabs, pages and
// buttons, sized for the largest page.
#include <algorithm>

#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/sheet_metrics.h"
#include "platform/ui/tab_ctrl.h"

// A wizard gets no tab control, so the other methods look it up by ID and take null to mean there
// are no tabs. Tabs are inserted in page order, so a tab's index is also its page's index.
void CPropertySheet::MakeTabs() {
  if (IsWizard()) return;
  HWND made =
      CreateWindowExW(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
  // Needed before LayOut, because the tab control works out the height of its row from its font.
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL);
  for (int index = 0; index < GetPageCount(); ++index) tabs->InsertItem(index, PageTitle(*GetPage(index)));
}

void CPropertySheet::LayOut() {
  using nx::ui::kSheetButtonSize;
  using nx::ui::kSheetGap;
  m_pageArea = CRect(CPoint(kSheetGap, kSheetGap), LargestPageSize());
  CRect frame = m_pageArea;
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL)) {
    // Grows the page area outward to the frame that encloses it, which can push its corner past
    // the sheet's edge; the shift then brings both back. With a font 14 high, the page area at (6,
    // 6) gives a frame at (4, -16), the shift is (2, 22), and the frame ends at (6, 6) with the
    // pages at (8, 28).
    tabs->AdjustRect(TRUE, &frame);
    const CPoint shift(kSheetGap - frame.left, kSheetGap - frame.top);
    frame.OffsetRect(shift.x, shift.y);
    m_pageArea.OffsetRect(shift.x, shift.y);
    tabs->MoveWindow(&frame);
  }
  // The buttons keep their order along a row below the frame.
  const LONG buttonTop = frame.bottom + kSheetGap;
  LONG buttonsRight = 0;
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
    // Whatever is neither the tab control nor a page is treated as a button: it keeps its
    // horizontal place and size and moves to the button row.
    if (child->GetDlgCtrlID() == AFX_IDC_TAB_CONTROL || dynamic_cast<CPropertyPage*>(child)) continue;
    CRect place;
    child->GetWindowRect(&place);
    ScreenToClient(&place);
    child->SetWindowPos(nullptr, place.left, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    buttonsRight = std::max(buttonsRight, place.right);
  }
  // Example: a 200 by 100 page area without tabs ends at (206, 106), so the buttons start at 112
  // and, if none reaches past 206, the sheet becomes 212 by 141.
  const CSize size(std::max(frame.right, buttonsRight) + kSheetGap, buttonTop + kSheetButtonSize.cy + kSheetGap);
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Width and height are maximised separately: pages of 200 by 50 and 100 by 120 give 200 by 120.
// Pages whose template is not found don't count.
CSize CPropertySheet::LargestPageSize() const {
  CSize largest;
  for (const CPropertyPage* page : m_pages) {
    if (const nx::ui::DialogTemplate* form =
            nx::ui::FindDialogTemplate(page->ResourceModule(), page->GetTemplateId())) {
      largest = CSize(std::max(largest.cx, form->size.cx), std::max(largest.cy, form->size.cy));
    }
  }
  return largest;
}

// A title set on the page wins if its flag is set too; otherwise the template's caption is used,
// or an empty text.
CString CPropertySheet::PageTitle(const CPropertyPage& page) const {
  if ((page.m_psp.dwFlags & PSP_USETITLE) && page.m_psp.pszTitle) return CString(page.m_psp.pszTitle);
  const nx::ui::DialogTemplate* form = nx::ui::FindDialogTemplate(page.ResourceModule(), page.GetTemplateId());
  return CString(form && form->caption ? form->caption : u"");
}

// Setting the selection from here sends no TCN_ notices, so it does not lead back into
// OnTabNotify.
void CPropertySheet::SelectTab(int index) {
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL); tabs && tabs->GetCurSel() != index) {
    tabs->SetCurSel(index);
  }
}

std::optional<LRESULT> CPropertySheet::OnTabNotify(const NMHDR& notice) {
  auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL);
  if (!tabs || notice.hwndFrom != tabs->m_hWnd) return std::nullopt;
  CPropertyPage* current = GetActivePage();
  switch (notice.code) {
    case TCN_SELCHANGING:
      // TRUE refuses the change, and the tab control then keeps its selection.
      return current && NotifyPage(*current, PSN_KILLACTIVE) ? TRUE : FALSE;
    case TCN_SELCHANGE: {
      // The active page has agreed to be left; a page that refuses to be shown sends the
      // sheet back to it.
      const int previous = m_active;
      // The control has already moved its selection when this notice arrives, so GetCurSel names
      // the tab to be shown.
      if (!Activate(tabs->GetCurSel(), 0) && previous >= 0) Activate(previous, 0);
      return 0;
    }
    default:
      return std::nullopt;
  }
}
