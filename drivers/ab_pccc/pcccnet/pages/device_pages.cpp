#include "drivers/ab_pccc/pcccnet/pages/device_pages.h"

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::pcccnet::pages {
namespace {

constexpr std::array<UINT, 4> kSlcWizardOrder{kCommWizard, kProtocolWizard, kSlotWizard, kEndWizard};
constexpr std::array<UINT, 3> kPlc5WizardOrder{kCommWizard, kProtocolWizard, kEndWizard};
constexpr int kDstCharacters = 3;
constexpr int kMaxDst = 255;

bool SlcDevice(const CDriverPageEntry& entry) {
  CDevice* device = entry.device;
  return device != nullptr && device->GetModel() != nullptr && ModelIndex(device->GetModel()) == kModelSlc;
}

}  // namespace

CEthDevicePage::CEthDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, help) {}

bool CEthDevicePage::Slc() const { return SlcDevice(Entry()); }

std::span<const UINT> CEthDevicePage::WizardOrder() const {
  if (Slc()) return kSlcWizardOrder;
  return kPlc5WizardOrder;
}

LRESULT CEthDevicePage::OnWizardBack() { return WizardStep(WizardOrder(), -1); }

LRESULT CEthDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(WizardOrder(), 1);
}

// ---- Protocol Parameters ----

CProtocolParametersPage::CProtocolParametersPage(CDriverPageEntry* entry)
    : CEthDevicePage(entry, kProtocolWizard, kProtocolProperty, kProtocolHelp) {
  TrackChanges({}, {kDst});
}

BOOL CProtocolParametersPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kDst)) edit->LimitText(kDstCharacters);
  return CEthDevicePage::OnInitDialog();
}

void CProtocolParametersPage::DoDataExchange(CDataExchange* dx) {
  int dst = shown_.dst;
  DDX_Text(dx, static_cast<int>(kDst), dst);
  DDV_MinMaxInt(dx, dst, 0, kMaxDst);
  shown_.dst = static_cast<std::uint16_t>(dst);
}

// ---- the wizard's last page ----

CWizardEndPage::CWizardEndPage(CDriverPageEntry* entry) : CEthDevicePage(entry, kEndWizard, kEndProperty, kSetupHelp) {}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CAbEthDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CCommParametersPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CProtocolParametersPage(entry);
      return 1;
    case 2:
      if (SlcDevice(*entry)) new CSlotConfigurationPage(entry);  // a PLC-5 has no slots
      return 1;
    case 3:
      if (entry->wizard != 0) new CWizardEndPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::pcccnet::pages
