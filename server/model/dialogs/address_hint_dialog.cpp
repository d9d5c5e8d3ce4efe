#include "server/model/dialogs/address_hint_dialog.h"

#include "common/contract/device.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/tag_table.h"

namespace {

using nx::model::kAddressHintList;

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_LISTBOX, kAddressHintList, u"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, {10, 10, 250, 170}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 10, 330, 32}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {260, 40, 330, 62}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {260, 70, 330, 92}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {nx::model::kAddressHintDialog, u"Address Hints", {340, 180}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CAddressHintDialog::CAddressHintDialog(CDevice* device, CWnd* parent)
    : CDialog(nx::model::kAddressHintDialog, parent), m_device(device) {
  HandleNotification(LBN_SELCHANGE, kAddressHintList, [this] { EnableOk(); });
  HandleCommand(IDHELP, [this] { ShowModelHelp(); });
}

// The list is filled here rather than loaded by the data exchange, which only reads the
// choice back on OK.
BOOL CAddressHintDialog::OnInitDialog() {
  auto* list = GetDlgItemAs<CListBox>(kAddressHintList);
  if (CTagTable* hints = m_device->GetHints()) {
    for (int index = 0; index < hints->GetCount(); ++index) list->AddString(hints->GetAt(index)->GetName());
  }
  list->SetCurSel(0);
  EnableOk();
  return TRUE;
}

void CAddressHintDialog::DoDataExchange(CDataExchange* dx) { DDX_LBString(dx, kAddressHintList, m_hint); }

void CAddressHintDialog::EnableOk() {
  GetDlgItem(IDOK)->EnableWindow(GetDlgItemAs<CListBox>(kAddressHintList)->GetCurSel() != LB_ERR);
}

void CAddressHintDialog::ShowModelHelp() {
  if (CDriver* driver = m_device->GetDriver()) driver->ShowModelHelp(m_device->GetModel());
}
