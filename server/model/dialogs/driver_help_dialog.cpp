/*
 * Fills a list box from the driver table and hands the chosen driver the help command. Each row
 * carries its driver's pointer as item data, so the selection leads straight to the driver without
 * a lookup by name. OK and a double click share OnOK, which asks for the help before it ends the
 * dialog.
 */
#include "server/model/dialogs/driver_help_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"

namespace {

using nx::model::kDriverHelpList;

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Drivers:", 0, {10, 10, 250, 26}},
    {WC_LISTBOX, kDriverHelpList, u"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, {10, 30, 250, 190}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 30, 330, 52}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {260, 60, 330, 82}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{nx::model::kDriverHelpDialog, u"Driver Help", {340, 200}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CDriverHelpDlg::CDriverHelpDlg(CWnd* parent) : CDialog(nx::model::kDriverHelpDialog, parent) {
  HandleNotification(LBN_DBLCLK, kDriverHelpList, [this] { OnOK(); });
}

BOOL CDriverHelpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ListDrivers();
  return TRUE;
}

void CDriverHelpDlg::ListDrivers() {
  auto* list = GetDlgItemAs<CListBox>(kDriverHelpList);
  // Without a driver table the list stays empty and the dialog still opens.
  if (const CDriverTable* drivers = nx::model::host::App().GetDriverTable()) {
    for (int index = drivers->GetCount() - 1; index >= 0; --index) {
      CDriver* driver = drivers->GetAt(index);
      const int entry = list->AddString(driver->GetDriverName());
      // The data goes to the index AddString returned, so text and pointer stay paired wherever
      // the row lands.
      list->SetItemData(entry, reinterpret_cast<DWORD_PTR>(driver));
    }
  }
  // On an empty list this selects nothing, and GetCurSel later returns LB_ERR.
  list->SetCurSel(0);
}

void CDriverHelpDlg::OnOK() {
  ShowSelectedDriverHelp();
  EndDialog(IDOK);
}

void CDriverHelpDlg::ShowSelectedDriverHelp() {
  const auto* list = GetDlgItemAs<CListBox>(kDriverHelpList);
  const int selected = list->GetCurSel();
  if (selected == LB_ERR) return;
  auto* driver = reinterpret_cast<CDriver*>(list->GetItemData(selected));
  driver->ShowHelp(nx::model::kDriverHelpContentsCommand, 0);
}
