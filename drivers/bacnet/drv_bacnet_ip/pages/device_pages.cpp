#include "drivers/bacnet/drv_bacnet_ip/pages/device_pages.h"

#include "common/contract/device.h"
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/page_ids.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/tag_import_page.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/driver_module.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace nx::bacnet::pages {

using kit::pages::FillList;
using kit::pages::LimitEdit;

namespace {

constexpr UINT kWizardOrder[] = {kApduWizard, kCommandWizard, kCovWizard, kImportWizard, kDiscoveryWizard};

// A list index or a setting kept as an unsigned number, exchanged as a selection.
void DDX_Index(CDataExchange* dx, UINT id, std::uint32_t& value, std::uint32_t offset = 0) {
  int index = static_cast<int>(value - offset);
  DDX_CBIndex(dx, static_cast<int>(id), index);
  if (dx->m_bSaveAndValidate && index >= 0) value = static_cast<std::uint32_t>(index) + offset;
}

void DDX_Number(CDataExchange* dx, UINT id, std::uint32_t& value, UINT low, UINT high) {
  UINT number = value;
  DDX_Text(dx, static_cast<int>(id), number);
  DDV_MinMaxUInt(dx, number, low, high);
  value = number;
}

}  // namespace

LRESULT CBacnetDevicePage::OnWizardNext() { return WizardStep(kWizardOrder, 1); }
LRESULT CBacnetDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

CApduPage::CApduPage(CDriverPageEntry* entry) : CBacnetDevicePage(entry, kApduWizard, kApduProperty, kApduHelp) {
  TrackChanges({}, {kMaxWindow, kMaxItems}, {kMaxSegments, kMaxApdu});
}

BOOL CApduPage::OnInitDialog() {
  FillList(*this, kMaxSegments, strings::kMaxSegmentsFirst, 8);
  FillList(*this, kMaxApdu, strings::kMaxApduFirst, 6);
  LimitEdit(*this, kMaxWindow, 3);
  LimitEdit(*this, kMaxItems, 2);
  return CBacnetDevicePage::OnInitDialog();
}

void CApduPage::DoDataExchange(CDataExchange* dx) {
  DDX_Index(dx, kMaxSegments, shown_.maxSegmentsCode);
  DDX_Number(dx, kMaxWindow, shown_.maxWindowSize, 1, 127);
  DDX_Index(dx, kMaxApdu, shown_.maxApduCode);
  DDX_Number(dx, kMaxItems, shown_.maxItemsPerRequest, 1, 16);
}

void CApduPage::CopyFields(BacnetDeviceSettings& stored) const {
  stored.maxSegmentsCode = shown_.maxSegmentsCode;
  stored.maxWindowSize = shown_.maxWindowSize;
  stored.maxApduCode = shown_.maxApduCode;
  stored.maxItemsPerRequest = shown_.maxItemsPerRequest;
}

CCommandPage::CCommandPage(CDriverPageEntry* entry)
    : CBacnetDevicePage(entry, kCommandWizard, kCommandProperty, kCommandHelp) {
  TrackChanges({}, {}, {kCommandPriority});
}

BOOL CCommandPage::OnInitDialog() {
  FillList(*this, kCommandPriority, strings::kPriorityFirst, 16);
  return CBacnetDevicePage::OnInitDialog();
}

void CCommandPage::DoDataExchange(CDataExchange* dx) { DDX_Index(dx, kCommandPriority, shown_.commandPriority, 1); }

void CCommandPage::CopyFields(BacnetDeviceSettings& stored) const { stored.commandPriority = shown_.commandPriority; }

CCovPage::CCovPage(CDriverPageEntry* entry) : CBacnetDevicePage(entry, kCovWizard, kCovProperty, kCovHelp) {
  for (const UINT id : {kUnconfirmedCov, kConfirmedCov, kNoCov}) {
    HandleNotification(BN_CLICKED, id, [this, id] {
      OnControlChanged();
      shown_.covMode = static_cast<CovMode>(id - kUnconfirmedCov);
      ApplyControlRules();
    });
  }
  TrackChanges({kCancelOnShutdown}, {kResubscription});
}

BOOL CCovPage::OnInitDialog() {
  LimitEdit(*this, kResubscription, 4);
  return CBacnetDevicePage::OnInitDialog();
}

void CCovPage::DoDataExchange(CDataExchange* dx) {
  int mode = static_cast<int>(shown_.covMode);
  DDX_Radio(dx, static_cast<int>(kUnconfirmedCov), mode);
  if (mode >= 0) shown_.covMode = static_cast<CovMode>(mode);
  DDX_Check(dx, static_cast<int>(kCancelOnShutdown), shown_.cancelCovOnShutdown);
  DDX_Number(dx, kResubscription, shown_.covResubscriptionInterval, 0, 3600);
}

void CCovPage::CopyFields(BacnetDeviceSettings& stored) const {
  stored.covMode = shown_.covMode;
  stored.cancelCovOnShutdown = shown_.cancelCovOnShutdown;
  stored.covResubscriptionInterval = shown_.covResubscriptionInterval;
}

void CCovPage::ApplyControlRules() {
  const bool subscribes = !IsInUse() && shown_.covMode != CovMode::None;
  EnableControl(kCancelOnShutdown, subscribes);
  EnableControl(kResubscription, subscribes);
}

CDiscoveryPage::CDiscoveryPage(CDriverPageEntry* entry)
    : CBacnetDevicePage(entry, kDiscoveryWizard, kDiscoveryProperty, kDiscoveryHelp) {
  HandleNotification(BN_CLICKED, kDiscover, [this] {
    OnControlChanged();
    shown_.discover = IsDlgButtonChecked(static_cast<int>(kDiscover)) == BST_CHECKED;
    ApplyControlRules();
  });
  TrackChanges({}, {kDeviceAddress}, {kDiscoveryScope});
}

BOOL CDiscoveryPage::OnInitDialog() {
  FillList(*this, kDiscoveryScope, strings::kScopeFirst, 3);
  return CBacnetDevicePage::OnInitDialog();
}

void CDiscoveryPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kDiscover), shown_.discover);
  auto scope = static_cast<std::uint32_t>(shown_.discoveryScope);
  DDX_Index(dx, kDiscoveryScope, scope);
  shown_.discoveryScope = static_cast<DiscoveryScope>(scope);
  DWORD address = shown_.deviceAddress;
  DDX_IPAddress(dx, static_cast<int>(kDeviceAddress), address);
  shown_.deviceAddress = address;
}

void CDiscoveryPage::CopyFields(BacnetDeviceSettings& stored) const {
  stored.discover = shown_.discover;
  stored.discoveryScope = shown_.discoveryScope;
  stored.deviceAddress = shown_.deviceAddress;
}

void CDiscoveryPage::ApplyControlRules() {
  const bool editable = !IsInUse();
  EnableControl(kDiscoveryScope, editable && shown_.discover);
  EnableControl(kDeviceAddress, editable && !shown_.discover);
}

bool CDiscoveryPage::DeviceIdIsUnique() {
  CDevice* device = Entry().device;
  CDevice* other = device != nullptr ? FindDuplicateDeviceId(*device, Entry().channel) : nullptr;
  if (other == nullptr) return true;
  if (CDriverModule* module = GetDriverModule()) {
    module->MessageBox(DuplicateDeviceIdMessage(*device, *other, Entry().channel), nullptr, MB_OK | MB_ICONWARNING);
  }
  return false;
}

// The settings are stored before the check, as the wizard's Next does.
BOOL CDiscoveryPage::OnApply() {
  if (IsInUse()) return CBacnetDevicePage::OnApply();
  CBacnetDevicePage::OnApply();
  return DeviceIdIsUnique() ? TRUE : FALSE;
}

LRESULT CDiscoveryPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  StoreSettings();
  if (!DeviceIdIsUnique()) return -1;
  return CBacnetDevicePage::OnWizardNext();
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CBacnetDeviceProp*>(entry->customProp) == nullptr) return false;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CApduPage(entry);
      return true;
    case 1:
      new CCommandPage(entry);
      return true;
    case 2:
      new CCovPage(entry);
      return true;
    case 3:
      new CTagImportPage(entry);
      return true;
    case 4:
      new CDiscoveryPage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::bacnet::pages
