#include "platform/ui/property_page.h"

#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_psp{PSP_DEFAULT, templateId, nullptr} {
  if (captionId && title_.LoadString(AfxGetResourceHandle(), captionId)) {
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = title_;
  }
}

BOOL CPropertyPage::OnSetActive() {
  if (firstSetActive_) {
    firstSetActive_ = false;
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

BOOL CPropertyPage::CreatePage(CPropertySheet& sheet) {
  firstSetActive_ = true;
  return CreateFromTemplate(&sheet, true);
}
