/*
 * Names a channel, binds it to a driver and decides where the wizard goes from there. The name and
 * driver pages serve the wizard and write into its channel as the user moves on; the general page
 * serves the property sheet and holds its values until OnOK. The route functions read the
 * channel's driver anew at each step, so choosing another driver changes the pages that follow and
 * the way back.
 */
#include "server/ui/channel_sheets/identity_pages.h"

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"

namespace nx::ui::channels {
namespace {

constexpr int kMaxNameChars = 256;

// The name checks of the name and general pages; `self` is the channel whose name it may be.
void ValidateName(CDataExchange* dx, CChannelTable* table, const CString& name, const CTableObj* self) {
  // Fail throws, so each check relies on the ones before it: name[0] is read only for a name that
  // is not empty.
  if (name.IsEmpty()) {
    MessageBoxById(kMsgNameEmpty);
    dx->Fail();
  }
  if (name[0] == u'_') {
    MessageBoxById(kMsgNameLeadingUnderscore);
    dx->Fail();
  }
  if (table == nullptr) return;
  const CTableObj* other = table->Find(name);
  // An unchanged name can find the channel itself in the table, which is no clash.
  if (other != nullptr && other != self) {
    MessageBoxById(kMsgNameTaken, static_cast<const WCHAR*>(name));
    dx->Fail();
  }
}

// Message 2811 when the driver serves the most channels it allows.
bool DriverHasRoom(CChannelPropertySheet& sheet, CDriver* driver) {
  if (!sheet.IsDriverFull(driver)) return true;
  MessageBoxById(model::kMsgTooManyChannels, driver->GetDriverName());
  return false;
}

}  // namespace

void CChannelNameEdit::Attach(CWnd& page) {
  SubclassDlgItem(kNameEdit, &page);
  LimitText(kMaxNameChars);
}

// The interface type is tested before Ethernet: a framework-port driver gets the serial page even
// when its channel uses Ethernet. Others go to the adapter page or, without Ethernet, straight to
// write optimization.
UINT PageAfterDriverChoice(CChannelPropertySheet& sheet) {
  CChannel* channel = sheet.GetChannel();
  CDriver* driver = channel->GetDriver();
  if (driver != nullptr && driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort) return kSerialWizard;
  if (channel->IsUsingEthernet()) return kNetworkAdapterWizard;
  return kWriteOptimizationWizard;
}

// Mirrors CNamePage::NextPage, which skips the driver page when the driver is preset.
UINT PageBeforeSettings(const CChannelPropertySheet& sheet) {
  return sheet.HasPresetDriver() ? kNameWizard : kDriverWizard;
}

UINT SerialOrIdentityPage(CChannelPropertySheet& sheet) {
  CDriver* driver = sheet.GetChannel()->GetDriver();
  const bool serial = driver != nullptr && driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort;
  return serial ? kSerialWizard : PageBeforeSettings(sheet);
}

// The unsolicited page lies between the serial and adapter pages, so the listener flag counts only
// for a driver with a serial page; with another driver Back leads to the name or driver page.
UINT AdapterBackPage(CChannelPropertySheet& sheet) {
  CDriver* driver = sheet.GetChannel()->GetDriver();
  const bool listens = driver != nullptr && (driver->GetFlags() & kDriverFlagUnsolicitedListener) != 0;
  const UINT back = SerialOrIdentityPage(sheet);
  return back == kSerialWizard && listens ? kUnsolicitedWizard : back;
}

CNamePage::CNamePage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kNameWizard, 0) {}

BOOL CNamePage::OnInitDialog() {
  m_name = GetChannel()->GetName();
  m_nameEdit.Attach(*this);
  return CChannelPropertyPage::OnInitDialog();
}

void CNamePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kNameEdit, m_name);
  if (!dx->m_bSaveAndValidate) return;
  ValidateName(dx, GetChannelTable(), m_name, GetChannel());
  GetChannel()->SetName(m_name);
}

BOOL CNamePage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_NEXT);
  return CChannelPropertyPage::OnSetActive();
}

LRESULT CNamePage::NextPage() {
  // 0 leaves the step to the sheet's order; -1 below keeps the wizard on this page, as in MFC.
  if (!Sheet().HasPresetDriver()) return 0;
  if (!DriverHasRoom(Sheet(), Driver())) return -1;
  // The driver page, which would enable Back, is skipped on this route, and OnSetActive here
  // enabled Next alone.
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return PageAfterDriverChoice(Sheet());
}

void CNamePage::OnOK() {
  if (m_hWnd != nullptr) GetChannel()->SetName(m_name);
  CChannelPropertyPage::OnOK();
}

CDriverPage::CDriverPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kDriverWizard, 0) {}

BOOL CDriverPage::OnInitDialog() {
  CDriverTable* drivers = model::host::App().GetDriverTable();
  if (auto* list = GetDlgItemAs<CComboBox>(kDriverList); list != nullptr && drivers != nullptr) {
    for (int i = 0; i < drivers->GetCount(); ++i) {
      CDriver* driver = drivers->GetAt(i);
      // AddString returns the position where the name landed, so the driver pointer stays with its
      // name even in a sorted list.
      list->SetItemData(list->AddString(driver->GetDriverName()), reinterpret_cast<DWORD_PTR>(driver));
    }
  }
  m_driverName = GetChannel()->GetDriverName();
  m_diagnostics = GetChannel()->AreDiagnosticsEnabled();
  HandleNotification(CBN_SELCHANGE, kDriverList, [this] { OnDriverChosen(); });
  return CChannelPropertyPage::OnInitDialog();
}

void CDriverPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBString(dx, kDriverList, m_driverName);
  DDX_Check(dx, kDiagnostics, m_diagnostics);
  if (dx->m_bSaveAndValidate) GetChannel()->EnableDiagnostics(m_diagnostics);
}

void CDriverPage::OnDriverChosen() {
  auto* list = GetDlgItemAs<CComboBox>(kDriverList);
  const int index = list->GetCurSel();
  if (index < 0) return;
  auto* driver = reinterpret_cast<CDriver*>(list->GetItemData(index));
  m_driverName = driver->GetDriverName();
  // Binds at once, so that the room check and the route in NextPage see the chosen driver.
  Sheet().SelectDriver(driver);
}

BOOL CDriverPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CChannelPropertyPage::OnSetActive();
}

LRESULT CDriverPage::NextPage() {
  if (!DriverHasRoom(Sheet(), Driver())) return -1;
  return PageAfterDriverChoice(Sheet());
}

void CDriverPage::OnOK() {
  if (m_hWnd != nullptr) GetChannel()->EnableDiagnostics(m_diagnostics);
  CChannelPropertyPage::OnOK();
}

CGeneralPage::CGeneralPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, 0, kGeneralProperty) {}

BOOL CGeneralPage::OnInitDialog() {
  m_name = GetChannel()->GetName();
  m_diagnostics = GetChannel()->AreDiagnosticsEnabled();
  m_nameEdit.Attach(*this);
  if (auto* list = GetDlgItemAs<CComboBox>(kDriverList)) {
    // The driver is shown but cannot be changed here: its name is added and selected, then the
    // list is disabled.
    list->SetCurSel(list->AddString(GetChannel()->GetDriverName()));
    list->EnableWindow(FALSE);
  }
  TrackChanges(EN_CHANGE, {kNameEdit});
  TrackChanges(BN_CLICKED, {kDiagnostics});
  return CChannelPropertyPage::OnInitDialog();
}

void CGeneralPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kNameEdit, m_name);
  DDX_Check(dx, kDiagnostics, m_diagnostics);
  // Checks without storing, so a cancelled sheet leaves the channel's name as it was.
  if (dx->m_bSaveAndValidate) ValidateName(dx, GetChannelTable(), m_name, GetChannel());
}

void CGeneralPage::OnOK() {
  // Without a window m_name is still empty and would wipe the channel's name.
  if (m_hWnd != nullptr) {
    GetChannel()->SetName(m_name);
    GetChannel()->EnableDiagnostics(m_diagnostics);
  }
  CChannelPropertyPage::OnOK();
}

}  // namespace nx::ui::channels
