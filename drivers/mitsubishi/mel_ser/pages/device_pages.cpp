/*
 * Shows and stores the two groups of device settings, in the property sheet and in the wizard.
 * AssignDevicePage makes the page for an index; each page then exchanges its controls with the
 * working copy shown_, and CopyFields writes just that page's fields to the stored settings, so
 * neither page overwrites the other's. In the wizard, Next moves on only after the exchange
 * succeeds, while Back skips it.
 */
#include "drivers/mitsubishi/mel_ser/pages/device_pages.h"

#include "common/contract/device.h"
#include "drivers/mitsubishi/mel_ser/models.h"
#include "drivers/mitsubishi/mel_ser/pages/page_ids.h"
#include "drivers/mitsubishi/mel_ser/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/data_exchange.h"

namespace nx::mitsubishi::pages {
namespace {

// The driver's pages of the new-device wizard, between the server's pages.
constexpr UINT kWizardOrder[] = {kBridgingWizard, kFirstWordLowWizard};
// Enough for 255, the highest PC number.
constexpr int kNumberCharacters = 3;

// A missing device or model name counts as not A series, which leaves the network number enabled.
bool IsASeriesDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr && SerialModelIndex(device->GetModel()) == kSerialASeries;
}

}  // namespace

CBridgingPage::CBridgingPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kBridgingWizard, kBridgingProperty, kBridgingHelp), m_device(entry->device) {
  // The edits go in the second list; the check box of the other page goes in the first.
  TrackChanges({}, {kNetworkNumber, kPcNumber});
}

BOOL CBridgingPage::OnInitDialog() {
  m_network.SubclassDlgItem(kNetworkNumber, this);
  m_network.LimitText(kNumberCharacters);
  m_pc.SubclassDlgItem(kPcNumber, this);
  m_pc.LimitText(kNumberCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

LRESULT CBridgingPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CBridgingPage::OnWizardNext() {
  // UpdateData runs DoDataExchange with its checks. On a failure, such as a PC number of 65, -1
  // keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CBridgingPage::ApplyControlRules() { EnableControl(kNetworkNumber, !IsASeriesDevice(m_device)); }

void CBridgingPage::DoDataExchange(CDataExchange* dx) {
  // The numbers pass through locals and are put in shown_ after the checks. When the page is being
  // filled they carry the shown values out and back unchanged.
  int network = shown_.networkNumber;
  DDX_Text(dx, kNetworkNumber, network);
  DDV_MinMaxInt(dx, network, 0, kHighestNetworkNumber);
  int pc = shown_.pcNumber;
  DDX_Text(dx, kPcNumber, pc);
  // The valid PC numbers have a gap (0 to 64, then 255), which a minimum and maximum check cannot
  // express. The test applies only when saving.
  if (dx->m_bSaveAndValidate && !IsValidPcNumber(pc)) {
    FwMessageBox(strings::kPcNumberRange);
    dx->Fail();
  }
  shown_.networkNumber = network;
  shown_.pcNumber = pc;
}

void CBridgingPage::CopyFields(MelSerialDeviceSettings& stored) const {
  stored.networkNumber = shown_.networkNumber;
  stored.pcNumber = shown_.pcNumber;
}

CFirstWordLowPage::CFirstWordLowPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kFirstWordLowWizard, kFirstWordLowProperty, kFirstWordLowHelp) {
  TrackChanges({kFirstWordLow});
}

LRESULT CFirstWordLowPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CFirstWordLowPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CFirstWordLowPage::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, kFirstWordLow, shown_.firstWordLow); }

int AssignDevicePage(CDriverPageEntry* entry) {
  // The cast also gives null for an entry without a custom property or with one of another type,
  // so no page is made for it.
  if (entry == nullptr || dynamic_cast<CMelSerialDeviceProp*>(entry->customProp) == nullptr) return 0;
  // The page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CBridgingPage(entry);
      return 1;
    case 1:
      new CFirstWordLowPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::mitsubishi::pages
