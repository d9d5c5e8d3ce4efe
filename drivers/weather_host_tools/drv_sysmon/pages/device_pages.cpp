/*
 * Builds the device's Import and Settings pages from a page entry; both work directly on the
 * property object that the entry carries. The picks of the browse dialog reach that object as soon
 * as the dialog ends with OK. The query size instead passes through a page member, filled by
 * ReloadSettings, exchanged with the edit by DoDataExchange and written back by StoreSettings. In
 * the wizard the two pages name each other's templates, and the entry supplies the template before
 * Import and the one after Settings.
 */
#include "drivers/weather_host_tools/drv_sysmon/pages/device_pages.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_sysmon/batch.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/counter_browse.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"

namespace nx::sysmon::pages {
namespace {

// Enough for the largest size, 100. Values up to 999 can still be typed, and the range check in
// DoDataExchange refuses them.
constexpr int kQuerySizeDigits = 3;

// The cast is unchecked: it relies on the dynamic_cast in AssignDevicePage, which must pass before
// a page is constructed.
CSysMonDeviceProp& PropOf(CDriverPageEntry* entry) { return *static_cast<CSysMonDeviceProp*>(entry->customProp); }

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry) {
  // dynamic_cast gives null for a missing property as well as for one of another class, so this
  // one test covers both.
  if (entry == nullptr || dynamic_cast<CSysMonDeviceProp*>(entry->customProp) == nullptr) return false;
  switch (entry->index) {
    case 0:
      new CImportPage(entry);
      return true;
    case 1:
      new CQuerySizePage(entry);
      return true;
    default:
      return false;
  }
}

CImportPage::CImportPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kImportWizard, kImportSheet, kImportHelp), m_prop(PropOf(entry)) {
  HandleCommand(kSelectItemsButton, [this] { OnSelectItems(); });
}

BOOL CImportPage::OnSetActive() {
  if (CWnd* button = GetDlgItem(static_cast<int>(kSelectItemsButton))) button->EnableWindow(TRUE);
  if (IsWizardPage()) {
    // Next is enabled even when no counters are picked, so the import can be skipped.
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverPropertyPage::OnSetActive();
}

BOOL CImportPage::OnApply() {
  SetModifiedFlag(FALSE);
  return CDriverPropertyPage::OnApply();
}

LRESULT CImportPage::OnWizardNext() { return static_cast<LRESULT>(kSettingsWizard); }
LRESULT CImportPage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }

void CImportPage::OnSelectItems() {
  const CString machineName = CSysMonDeviceProp::GetMachineName();
  const CString machinePath = BuildMachinePath(machineName);
  // The credentials of the user running the server: none are stored.
  if (!ConnectMachine(machinePath, nullptr, nullptr)) {
    FwMessageBox(strings::kConnectFailed, static_cast<const WCHAR*>(machineName));
  } else {
    // The dialog takes its template from the driver module.
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CCounterBrowseDlg dialog(machinePath, machineName, this);
    // Cancel leaves the picks already held by the property as they were.
    if (dialog.DoModal() == IDOK) m_prop.ReplaceImportItems(dialog.Selection());
  }
  // Reached after a failed connect as well as after OK or Cancel. It must stay behind the dialog,
  // which reads the counters while its branches are being opened.
  DisconnectMachine(machinePath);
}

CQuerySizePage::CQuerySizePage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kSettingsWizard, kSettingsSheet, kSettingsHelp), m_prop(PropOf(entry)) {
  // Replaces the member's initial 50 with the device's own size before any data exchange can show
  // it.
  ReloadSettings();
  TrackChanges({}, {kQuerySizeEdit});
}

BOOL CQuerySizePage::OnInitDialog() {
  // Comes first because LimitText goes through m_edit, which has no window until it is subclassed.
  m_edit.SubclassDlgItem(static_cast<int>(kQuerySizeEdit), this);
  m_edit.LimitText(kQuerySizeDigits);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kQuerySizeSpin))) spin->SetRange32(1, kMaxQuerySize);
  return CDriverSettingsPage::OnInitDialog();
}

void CQuerySizePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kQuerySizeEdit), m_querySize);
  // Must directly follow the DDX_Text of the same control, so that a refused value puts the focus
  // back on the edit.
  DDV_MinMaxUInt(dx, m_querySize, 1, kMaxQuerySize);
}

void CQuerySizePage::ReloadSettings() { m_querySize = static_cast<UINT>(m_prop.QuerySize()); }
void CQuerySizePage::StoreSettings() { m_prop.SetQuerySize(static_cast<int>(m_querySize)); }

LRESULT CQuerySizePage::OnWizardNext() {
  // -1 keeps the wizard on this page until the size is in range.
  if (!UpdateData(TRUE)) return -1;
  StoreSettings();
  return static_cast<LRESULT>(Entry().nextTemplate);
}

LRESULT CQuerySizePage::OnWizardBack() {
  // Unlike Next, Back is not held up by a bad value: with 250 in the edit the page still changes
  // and the property keeps its earlier size.
  if (UpdateData(TRUE)) StoreSettings();
  return static_cast<LRESULT>(kImportWizard);
}

}  // namespace nx::sysmon::pages
