#include "server/runtime/dialogs/confirm_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/dialogs/dialog_texts.h"

namespace nx::dialogs {
namespace {

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, CConfirmDlg::kIcon, u"", 0, {10, 10, 42, 42}},
    {WC_STATIC, CConfirmDlg::kText, u"", 0, {55, 10, 330, 60}},
    {WC_BUTTON, IDYES, u"&Yes", BS_DEFPUSHBUTTON | WS_TABSTOP, {40, 75, 110, 97}},
    {WC_BUTTON, CConfirmDlg::kYesToAll, u"Yes to &All", BS_PUSHBUTTON | WS_TABSTOP, {120, 75, 190, 97}},
    {WC_BUTTON, IDNO, u"&No", BS_PUSHBUTTON | WS_TABSTOP, {200, 75, 270, 97}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CConfirmDlg::kTemplate, u"", {340, 107}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CConfirmDlg::CConfirmDlg(const CString& text, CWnd* parent) : CDialog(kTemplate, parent), m_text(text) {
  for (const int answer : {IDYES, IDNO, kYesToAll}) {
    HandleCommand(static_cast<UINT>(answer), [this, answer] { EndDialog(answer); });
  }
}

BOOL CConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kText, m_text);
  SetWindowText(nx::model::host::ServerText(kTextApplicationName));
  return TRUE;
}

}  // namespace nx::dialogs
