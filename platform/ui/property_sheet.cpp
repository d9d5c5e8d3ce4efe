/*
 * Runs a set of dialog pages in one window, as a tabbed sheet or a wizard. MakeWindow builds the
 * frame, lays it out and activates a first page; after that, button commands, tab clicks and PSM_
 * messages arrive in DefWindowProc. A change of page goes through ChangePage, which asks the old
 * page to let go, and then Activate, which creates the new page if needed and asks it before
 * showing it. m_active names the shown page, m_modifiedPages decides whether Apply is enabled, and
 * setting m_result is what ends a modal run.
 */
#include "platform/ui/property_sheet.h"

#include <algorithm>
#include <span>

#include "platform/ui/control_messages.h"
#include "platform/ui/gdi.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/sheet_metrics.h"
#include "platform/ui/strings.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/window_class.h"

namespace {

constexpr const WCHAR* kSheetClass = u"#32770";
constexpr CSize kSheetSize(400, 340);  // until the sheet is laid out for its pages
constexpr CSize kButtonSize = nx::ui::kSheetButtonSize;
constexpr LONG kButtonGap = nx::ui::kSheetGap;

struct SheetButton {
  int id;
  UINT textId;
};

// The buttons in their row, from left to right; which of them a sheet has depends on its
// flags.
constexpr SheetButton kPropertyButtons[] = {{IDOK, nx::ui::kTextOk},
                                            {IDCANCEL, nx::ui::kTextCancel},
                                            {ID_APPLY_NOW, nx::ui::kTextApply},
                                            {IDHELP, nx::ui::kTextHelp}};
constexpr SheetButton kWizardButtons[] = {{ID_WIZBACK, nx::ui::kTextBack},
                                          {ID_WIZNEXT, nx::ui::kTextNext},
                                          {ID_WIZFINISH, nx::ui::kTextFinish},
                                          {IDCANCEL, nx::ui::kTextCancel},
                                          {IDHELP, nx::ui::kTextHelp}};

// Indexed by the PSBTN_ values, so the order must match them: PSBTN_OK is 3 and entry 3 is IDOK.
constexpr int kButtonOfPress[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(nullptr, parent, selectPage) {
  m_caption.LoadString(AfxGetResourceHandle(), captionId);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_psh{PSH_DEFAULT, selectPage}, m_pParentWnd(parent), m_caption(caption) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  m_pages.push_back(page);
  // The page is already in the list, so its index is the count less one. Before the window exists
  // there is no tab control, and MakeTabs adds the tab later.
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL)) tabs->InsertItem(GetPageCount() - 1, PageTitle(*page));
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  if (page->m_hWnd) {
    // Must come before the window is destroyed: the modified set is keyed by window handle, and a
    // handle left behind would keep Apply enabled.
    SetModifiedPage(page->m_hWnd, false);
    page->DestroyWindow();
  }
  m_pages.erase(m_pages.begin() + index);
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL)) tabs->DeleteItem(index);
  if (index < m_active) --m_active;
  if (index != m_active) return;
  m_active = -1;
  // If the last page was shown and removed, the one before it takes over: of three pages, removing
  // index 2 leaves two, and min(2, 1) shows index 1.
  if (m_hWnd && !m_pages.empty()) Activate(std::min(index, GetPageCount() - 1), 0);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto found = std::find(m_pages.begin(), m_pages.end(), page);
  return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  // Choosing the page already shown succeeds without sending it any notice.
  return index == m_active || ChangePage(index, 0) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

// Finish and Next exclude each other. For example, PSWIZB_BACK | PSWIZB_DISABLEDFINISH (0x9)
// enables Back, hides and disables Next, and shows Finish disabled.
void CPropertySheet::SetWizardButtons(DWORD flags) {
  const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  EnableButton(ID_WIZBACK, (flags & PSWIZB_BACK) != 0);
  ShowButton(ID_WIZNEXT, !finish);
  EnableButton(ID_WIZNEXT, !finish && (flags & PSWIZB_NEXT));
  ShowButton(ID_WIZFINISH, finish);
  EnableButton(ID_WIZFINISH, (flags & PSWIZB_FINISH) != 0);
}

void CPropertySheet::SetTitle(LPCWSTR title, UINT) {
  // Kept even without a window, since MakeWindow creates the window with it. In a wizard, the next
  // page activated with a title of its own replaces it in the title bar.
  m_caption = title;
  if (m_hWnd) SetWindowText(m_caption);
}

BOOL CPropertySheet::PressButton(int button) {
  if (button < 0 || button >= static_cast<int>(std::size(kButtonOfPress))) return FALSE;
  CWnd* control = GetDlgItem(kButtonOfPress[button]);
  if (!control || !control->IsWindowEnabled() || !control->IsWindowVisible()) return FALSE;
  control->SendMessage(BM_CLICK);
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  const HWND owner = nx::ui::SafeOwner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
  nx::ui::ModalSession session(*this, owner);
  if (!MakeWindow(CWnd::FromHandle(owner))) return -1;
  nx::ui::RunModal(*this, [this] { return m_result.has_value(); });
  // A loop that ends without a result counts as Cancel.
  return m_result.value_or(IDCANCEL);
}

BOOL CPropertySheet::Create(CWnd* parent) {
  m_pParentWnd = parent;
  return MakeWindow(parent) ? TRUE : FALSE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  m_pParentWnd = parent;
  return MakeWindow(parent, style, exStyle) ? TRUE : FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* message) { return IsDialogMessageW(m_hWnd, message); }

// Only records the result and hides the sheet; the window is not destroyed here. DoModal's loop
// stops once the result is set, and the owner of a modeless sheet can read it from EndResult.
void CPropertySheet::EndDialog(int result) {
  m_result = result;
  ShowWindow(SW_HIDE);
}

bool CPropertySheet::MakeWindow(CWnd* parent, DWORD style, DWORD exStyle) {
  ResetState();
  if (m_hWnd || m_pages.empty()) return false;
  const bool child = (style & WS_CHILD) != 0 && parent != nullptr;
  // A sheet that is not a child ignores the caller's styles. WS_CHILD without a parent counts as
  // not a child.
  if (!child) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  if (!CreateEx(child ? exStyle : 0, kSheetClass, m_caption, style, CRect(CPoint(0, 0), kSheetSize), parent, 0))
    return false;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
  MakeTabs();
  if (!child) MakeButtons();
  // The tabs and buttons must exist before they are laid out, the sheet needs its final size
  // before it is centred, and Activate places new pages by m_pageArea.
  LayOut();
  if (!child) CenterWindow();
  // A start page past the end becomes the last one: 5 in a sheet of three pages gives 2.
  const int start = std::min(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
  // In a wizard, a first page that refuses passes on to the next; in a property sheet, its refusal
  // makes the creation fail.
  if (!Activate(start, IsWizard() ? 1 : 0)) {
    DestroyWindow();
    return false;
  }
  OnInitDialog();
  // OnInitDialog may have destroyed the window, so the handle is checked again; its return value
  // is not used.
  return m_hWnd != nullptr;
}

void CPropertySheet::MakeButtons() {
  const bool wizard = IsWizard();
  LONG left = kButtonGap;
  const LONG top = kSheetSize.cy - kButtonSize.cy - kButtonGap;
  for (const SheetButton& button :
       wizard ? std::span<const SheetButton>(kWizardButtons) : std::span<const SheetButton>(kPropertyButtons)) {
    if (button.id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW)) continue;
    if (button.id == IDHELP && !(m_psh.dwFlags & PSH_HASHELP)) continue;
    const bool hidden = button.id == ID_WIZFINISH;
    const bool disabled = button.id == ID_APPLY_NOW;
    const DWORD style = WS_CHILD | WS_TABSTOP | (hidden ? 0 : WS_VISIBLE) | (disabled ? WS_DISABLED : 0) |
                        (button.id == IDOK || button.id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const std::u16string text = nx::ui::LibraryText(button.textId);
    HWND made = CreateWindowExW(0, WC_BUTTON, text.c_str(), style, left, top, kButtonSize.cx, kButtonSize.cy, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(button.id)), nullptr, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    left += kButtonSize.cx + kButtonGap;
  }
  // Runs before the first page is activated, so buttons that page asks for in OnSetActive replace
  // these.
  if (wizard) SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

// Lets the same object be shown again: a result left from the last run would end DoModal's loop at
// once.
void CPropertySheet::ResetState() {
  m_active = -1;
  m_modifiedPages.clear();
  m_result.reset();
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage& page, UINT code) {
  // The sender must be the sheet's own handle, because the page recognises sheet notices by it.
  // The notice can live on the stack since SendMessage returns only after the page has answered.
  PSHNOTIFY notice{{m_hWnd, 0, code}, 0};
  return page.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// Tries pages until one accepts, and changes m_active only then. With pages 0 to 2 and direction
// 1, a refusal by page 1 leads to 2; if that refuses too, index 3 has no page and the result is
// false.
bool CPropertySheet::Activate(int index, int direction) {
  for (; CPropertyPage* page = GetPage(index); index = WizardTarget(index, direction, 0)) {
    if (!page->m_hWnd) {
      if (!page->CreatePage(*this)) return false;
      page->SetWindowPos(nullptr, m_pageArea.left, m_pageArea.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Asked before it is shown; a wizard page may name another page to go to instead.
    const LRESULT answer = NotifyPage(*page, PSN_SETACTIVE);
    // Any answer but 0 and -1 is a template ID. The named page is tried with direction 0, so it
    // cannot pass the step on and two pages naming each other cannot loop.
    if (answer != 0 && answer != -1 && IsWizard() && direction != 0) {
      const int target = WizardTarget(index, direction, answer);
      if (target >= 0 && target != index) return Activate(target, 0);
    }
    // An unknown template ID, or the page's own, also ends up here and counts as a plain refusal.
    if (answer != 0) {
      if (direction == 0) return false;
      continue;
    }
    // The old page is hidden only once the new one has accepted, so a refusal leaves it visible.
    if (CPropertyPage* current = GetActivePage(); current && current != page) current->ShowWindow(SW_HIDE);
    m_active = index;
    SelectTab(index);
    // A wizard's title bar names the step it is on: the page's title, else the sheet's.
    if (IsWizard()) {
      const CString title = PageTitle(*page);
      SetWindowText(title.IsEmpty() ? m_caption : title);
    }
    page->ShowWindow(SW_SHOW);
    EnableButton(IDHELP, (page->m_psp.dwFlags & PSP_HASHELP) != 0);
    return true;
  }
  return false;
}

bool CPropertySheet::ChangePage(int index, int direction) {
  CPropertyPage* current = GetActivePage();
  if (current && NotifyPage(*current, PSN_KILLACTIVE)) return false;
  const int previous = m_active;
  if (Activate(index, direction)) return true;
  // The old page has already been told it is being left, so it is activated again when no other
  // page accepts.
  if (previous >= 0) Activate(previous, 0);
  return false;
}

// The result is not range-checked: Back from index 0 gives -1 and Next from the last page gives
// the page count. Callers rely on GetPage returning null for both.
int CPropertySheet::WizardTarget(int from, int direction, LRESULT templateId) const {
  return templateId == 0 ? from + direction : IndexOfTemplate(templateId);
}

int CPropertySheet::IndexOfTemplate(LRESULT templateId) const {
  auto found = std::find_if(m_pages.begin(), m_pages.end(), [&](const CPropertyPage* page) {
    return static_cast<LRESULT>(page->GetTemplateId()) == templateId;
  });
  return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (DefaultButton(LOWORD(static_cast<DWORD>(wParam)))) return 0;
      break;
    case PSM_SETWIZBUTTONS:
      SetWizardButtons(static_cast<DWORD>(lParam));
      return 0;
    case PSM_PRESSBUTTON:
      PressButton(static_cast<int>(wParam));
      return 0;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      SetModifiedPage(reinterpret_cast<HWND>(wParam), message == PSM_CHANGED);
      return 0;
    case PSM_CANCELTOCLOSE:
      EnableButton(IDCANCEL, false);
      SetDlgItemText(IDOK, nx::ui::LibraryText(nx::ui::kTextClose).c_str());
      return 0;
    case PSM_SETCURSEL: {
      // A page handle in lParam takes precedence over the index in wParam. A window that is not a
      // page becomes null, which has no index, so the answer is FALSE.
      const int index = lParam ? GetPageIndex(dynamic_cast<CPropertyPage*>(FromHandle(reinterpret_cast<HWND>(lParam))))
                               : static_cast<int>(wParam);
      return SetActivePage(index);
    }
    case WM_NOTIFY:
      if (auto answer = OnTabNotify(*reinterpret_cast<const NMHDR*>(lParam))) return *answer;
      break;
    case PSM_SETTITLEW:
      SetTitle(reinterpret_cast<LPCWSTR>(lParam));
      return 0;
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// True means the button was dealt with, even when a page refused; only an unknown id goes on to
// the window's default handling.
bool CPropertySheet::DefaultButton(int id) {
  switch (id) {
    case IDOK:
      if (Apply()) EndDialog(IDOK);
      return true;
    case ID_APPLY_NOW:
      Apply();
      return true;
    case IDCANCEL:
      Cancel();
      return true;
    case IDHELP:
      if (CPropertyPage* page = GetActivePage()) NotifyPage(*page, PSN_HELP);
      return true;
    case ID_WIZNEXT:
      WizardStep(1);
      return true;
    case ID_WIZBACK:
      WizardStep(-1);
      return true;
    case ID_WIZFINISH:
      // Finish sends neither PSN_KILLACTIVE nor PSN_APPLY, so the pages' default saving does not
      // run; a page can save its data in OnWizardFinish.
      if (CPropertyPage* page = GetActivePage(); page && !NotifyPage(*page, PSN_WIZFINISH)) EndDialog(ID_WIZFINISH);
      return true;
    default:
      return false;
  }
}

bool CPropertySheet::Apply() {
  CPropertyPage* current = GetActivePage();
  if (current && NotifyPage(*current, PSN_KILLACTIVE)) return false;
  // Loops over a copy, since a page may add or remove pages while it handles the notice.
  for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) {
    // Pages never shown have no window and are skipped. The first refusal stops the loop: pages
    // before it stay applied, and the modified set is left as it was.
    if (page->m_hWnd && NotifyPage(*page, PSN_APPLY) != PSNRET_NOERROR) return false;
  }
  m_modifiedPages.clear();
  EnableButton(ID_APPLY_NOW, false);
  return true;
}

void CPropertySheet::Cancel() {
  CPropertyPage* current = GetActivePage();
  // Only the active page can veto Cancel; the reset that follows cannot be refused.
  if (current && NotifyPage(*current, PSN_QUERYCANCEL)) return;
  for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) {
    if (page->m_hWnd) NotifyPage(*page, PSN_RESET);
  }
  EndDialog(IDCANCEL);
}

void CPropertySheet::WizardStep(int direction) {
  CPropertyPage* page = GetActivePage();
  if (!page) return;
  const LRESULT answer = NotifyPage(*page, direction > 0 ? PSN_WIZNEXT : PSN_WIZBACK);
  if (answer == -1) return;
  const int target = WizardTarget(m_active, direction, answer);
  // Without a target the step does nothing, and the active page is not even asked to let go.
  // Otherwise ChangePage sends PSN_KILLACTIVE, after the PSN_WIZNEXT or PSN_WIZBACK above.
  if (GetPage(target)) ChangePage(target, direction);
}

void CPropertySheet::SetModifiedPage(HWND page, bool modified) {
  if (modified) {
    m_modifiedPages.insert(page);
  } else {
    m_modifiedPages.erase(page);
  }
  // Apply stays enabled until the last modified page is cleared: with two pages changed, clearing
  // one leaves it on.
  EnableButton(ID_APPLY_NOW, !m_modifiedPages.empty());
}

void CPropertySheet::EnableButton(int id, bool enable) {
  // A missing button is passed over, so callers need not check whether this kind of sheet has it.
  if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void CPropertySheet::ShowButton(int id, bool show) {
  if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
