#include "drivers/siemens/drv_s7_listen/pages/cpu_pages.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/siemens/drv_s7_listen/pages/page_ids.h"
#include "drivers/siemens/drv_s7_listen/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::s7listen::pages {
namespace {

constexpr UINT kHighestPort = 65535;
constexpr UINT kPortOrder[] = {kPortWizard};
constexpr UINT kCpuOrder[] = {kCpuWizard};

}  // namespace

CPortPage::CPortPage(CDriverPageEntry* entry) : CSettingsObjectPage(entry, kPortWizard, kPortProperty, kNoHelp) {
  TrackChanges({}, {kPort});
}

BOOL CPortPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(kPort))) edit->LimitText(kPortDigits);
  return CSettingsObjectPage::OnInitDialog();
}

BOOL CPortPage::OnSetActive() {
  const BOOL shown = CSettingsObjectPage::OnSetActive();
  if (!IsWizardPage() && Entry().channel != nullptr && Entry().channel->GetRefCount() != 0) SetModifiedFlag(FALSE);
  return shown;
}

void CPortPage::DoDataExchange(CDataExchange* dx) {
  UINT port = shown_.port;
  DDX_Text(dx, kPort, port);
  DDV_MinMaxUInt(dx, port, 0, kHighestPort);
  shown_.port = static_cast<std::uint16_t>(port);
}

void CPortPage::CopyFields(ChannelSettings& stored) const { stored.port = shown_.port; }

LRESULT CPortPage::OnWizardNext() { return WizardStep(kPortOrder, 1); }
LRESULT CPortPage::OnWizardBack() { return WizardStep(kPortOrder, -1); }

CCpuPage::CCpuPage(CDriverPageEntry* entry) : CSettingsObjectPage(entry, kCpuWizard, kCpuProperty, kNoHelp) {
  TrackChanges({}, {kRack, kSlot});
}

BOOL CCpuPage::OnInitDialog() {
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kRackSpin))) spin->SetRange32(0, kHighestRack);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kSlotSpin))) spin->SetRange32(0, kHighestSlot);
  return CSettingsObjectPage::OnInitDialog();
}

void CCpuPage::DoDataExchange(CDataExchange* dx) {
  int rack = shown_.rack;
  DDX_Text(dx, kRack, rack);
  DDV_MinMaxInt(dx, rack, 0, kHighestRack);
  int slot = shown_.slot;
  DDX_Text(dx, kSlot, slot);
  DDV_MinMaxInt(dx, slot, 0, kHighestSlot);
  shown_.rack = static_cast<std::uint8_t>(rack);
  shown_.slot = static_cast<std::uint8_t>(slot);
}

void CCpuPage::CopyFields(CpuSettings& stored) const { stored = shown_; }

bool CCpuPage::RackAndSlotFree() {
  CChannel* channel = Entry().channel;
  CDevice* other = channel != nullptr ? FirstDeviceAt(*channel, shown_) : nullptr;
  if (other == nullptr || other == Entry().device) return true;
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetActivePage(this);
  FwMessageBox(strings::kRackSlotTaken, other->GetName());
  return false;
}

// The wizard stores the page as it is left: the same check as OK.
BOOL CCpuPage::OnKillActive() {
  if (!IsWizardPage()) return CSettingsObjectPage::OnKillActive();
  if (!UpdateData(TRUE) || !RackAndSlotFree()) return FALSE;
  StoreSettings();
  return TRUE;
}

BOOL CCpuPage::OnApply() {
  if (IsInUse()) return CSettingsObjectPage::OnApply();
  if (!RackAndSlotFree()) return FALSE;
  return CSettingsObjectPage::OnApply();
}

LRESULT CCpuPage::OnWizardNext() { return WizardStep(kCpuOrder, 1); }
LRESULT CCpuPage::OnWizardBack() { return WizardStep(kCpuOrder, -1); }

bool AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CVirtualS7ChannelProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CPortPage(entry);  // the page stores itself in the entry
  return true;
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CVirtualS7DeviceProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CCpuPage(entry);  // the page stores itself in the entry
  return true;
}

}  // namespace nx::s7listen::pages
