#include "drivers/modbus/drv_modbus_listen/pages/slave_pages.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/drv_modbus_listen/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_listen::pages {
namespace {

constexpr UINT kTimeoutOrder[] = {kTimeoutWizard};
constexpr UINT kMemoryOrder[] = {kMemoryWizard};

}  // namespace

CTimeoutPage::CTimeoutPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kTimeoutWizard, kTimeoutProperty, kTimeoutHelp) {
  TrackChanges({}, {kCommunicationsTimeout, kRequestTimeout});
}

BOOL CTimeoutPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kRequestTimeout)) edit->LimitText(kRequestTimeoutDigits);
  return CSettingsObjectPage::OnInitDialog();
}

void CTimeoutPage::DoDataExchange(CDataExchange* dx) {
  UINT communications = shown_.communicationsTimeoutS;
  UINT request = shown_.requestTimeoutMs;
  DDX_Text(dx, kCommunicationsTimeout, communications);
  DDV_MinMaxUInt(dx, communications, 0, ChannelSettings::kMaxCommunicationsTimeoutS);
  DDX_Text(dx, kRequestTimeout, request);
  DDV_MinMaxUInt(dx, request, 0, ChannelSettings::kMaxRequestTimeoutMs);
  shown_.communicationsTimeoutS = communications;
  shown_.requestTimeoutMs = request;
}

void CTimeoutPage::CopyFields(ChannelSettings& stored) const { stored = shown_; }

LRESULT CTimeoutPage::OnWizardNext() { return WizardStep(kTimeoutOrder, 1); }
LRESULT CTimeoutPage::OnWizardBack() { return WizardStep(kTimeoutOrder, -1); }

CMemoryPage::CMemoryPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kMemoryWizard, kMemoryProperty, kMemoryHelp) {
  TrackChanges({kZeroBased, kFirstWordLow, kFirstDwordLow, kBadUntilWrite}, {kAllowedAddresses});
}

void CMemoryPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kZeroBased, shown_.zeroBased);
  DDX_Check(dx, kFirstWordLow, shown_.firstWordLow);
  DDX_Check(dx, kFirstDwordLow, shown_.firstDwordLow);
  UINT addresses = shown_.allowedAddresses;
  DDX_Text(dx, kAllowedAddresses, addresses);
  DDV_MinMaxUInt(dx, addresses, SlaveDeviceSettings::kMinAddresses, SlaveDeviceSettings::kMaxAddresses);
  shown_.allowedAddresses = addresses;
  DDX_Check(dx, kBadUntilWrite, shown_.badUntilWrite);
}

void CMemoryPage::CopyFields(SlaveDeviceSettings& stored) const { stored = shown_; }

LRESULT CMemoryPage::OnWizardNext() { return WizardStep(kMemoryOrder, 1); }
LRESULT CMemoryPage::OnWizardBack() { return WizardStep(kMemoryOrder, -1); }

bool AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 ||
      dynamic_cast<ModbusUnsolSer_Channel_Prop*>(entry->customProp) == nullptr) {
    return false;
  }
  new CTimeoutPage(entry);  // the page stores itself in the entry
  return true;
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CModbusSlaveDeviceProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CMemoryPage(entry);  // the page stores itself in the entry
  return true;
}

}  // namespace nx::modbus_listen::pages
