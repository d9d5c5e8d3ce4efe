/*
 * Translates the notices a sheet sends its page into virtual calls, and their results into the
 * answers the sheet expects. The constructor and CreatePage prepare title and window, OnNotify
 * dispatches, and SetModified and CancelToClose report back through the page's parent window.
 * Those reports are dropped while the page has no window.
 */
#include "platform/ui/property_page.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_psp{PSP_DEFAULT, templateId, nullptr} {
  if (captionId && m_title.LoadString(AfxGetResourceHandle(), captionId)) {
    m_psp.dwFlags |= PSP_USETITLE;
    // Points into m_title's own text, so m_title must not change while the sheet may read the
    // title.
    m_psp.pszTitle = m_title;
  }
}

BOOL CPropertyPage::OnSetActive() {
  if (m_firstSetActive) {
    m_firstSetActive = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed) {
  if (!m_hWnd) return;
  SendMessageW(::GetParent(m_hWnd), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() {
  if (m_hWnd) SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only the parent sheet's notices are page operations; those of the page's own controls take the
  // dialog's usual route.
  if (!header || !m_hWnd || header->hwndFrom != ::GetParent(m_hWnd)) return CDialog::OnNotify(wParam, lParam, result);
  switch (header->code) {
    case PSN_SETACTIVE:
      *result = OnSetActive() ? 0 : -1;
      return TRUE;
    // TRUE means refusal in this answer, so the page's TRUE (it may be left) goes back as FALSE.
    case PSN_KILLACTIVE:
      *result = OnKillActive() ? FALSE : TRUE;
      return TRUE;
    case PSN_APPLY:
      *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      *result = 0;
      return TRUE;
    case PSN_QUERYCANCEL:
      *result = OnQueryCancel() ? FALSE : TRUE;
      return TRUE;
    case PSN_WIZBACK:
      *result = OnWizardBack();
      return TRUE;
    case PSN_WIZNEXT:
      *result = OnWizardNext();
      return TRUE;
    case PSN_WIZFINISH:
      *result = OnWizardFinish() ? FALSE : TRUE;
      return TRUE;
    case PSN_HELP:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
      *result = 0;
      return TRUE;
    default:
      return CDialog::OnNotify(wParam, lParam, result);
  }
}

BOOL CPropertyPage::CreatePage(CPropertySheet& sheet) {
  // Set again for each new window, so its first activation does not repeat the loading done by
  // OnInitDialog.
  m_firstSetActive = true;
  return CreateFromTemplate(&sheet, true);
}
