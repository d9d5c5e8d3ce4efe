#include "server/ui/device_sheets/device_page.h"

#include "platform/ui/help.h"
#include "platform/ui/window_messages.h"
#include "server/model/dialogs/dialog_services.h"

namespace nx::ui::devices {
namespace {

constexpr UINT kHelpDefaultPage = 3;

}  // namespace

CDevicePropertyPage::CDevicePropertyPage(CDriverPropertySheet& sheet, UINT templateId, DWORD helpTopic)
    : CPropertyPage(templateId), m_sheet(sheet), m_helpTopic(helpTopic) {
  m_psp.dwFlags |= PSP_HASHELP;
  HandleCommand(IDHELP, [this] { ShowPageHelp(); });
}

BOOL CDevicePropertyPage::OnInitDialog() {
  m_modified = false;
  return CPropertyPage::OnInitDialog();
}

LRESULT CDevicePropertyPage::OnWizardNext() {
  m_forward = true;
  return m_sheet.PageAfter(GetTemplateId());
}

LRESULT CDevicePropertyPage::OnWizardBack() {
  m_forward = false;
  return m_sheet.PageBefore(GetTemplateId());
}

void CDevicePropertyPage::MarkModified() {
  if (m_modified) return;
  m_modified = true;
  SetModified(TRUE);
}

void CDevicePropertyPage::ClearModified() {
  if (!m_modified) return;
  m_modified = false;
  SetModified(FALSE);
}

void CDevicePropertyPage::ShowPageHelp() {
  if (m_helpTopic == 0) {
    model::Dialogs().WinHelp(0, kHelpDefaultPage);
  } else {
    model::Dialogs().WinHelp(m_helpTopic, HELP_CONTEXT);
  }
}

void CDevicePropertyPage::TrackChanges(int code, std::initializer_list<UINT> ids) {
  for (UINT id : ids) HandleNotification(code, id, [this] { MarkModified(); });
}

void CDevicePropertyPage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

void CDevicePropertyPage::ShowBackAndNext() { m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT); }

}  // namespace nx::ui::devices
