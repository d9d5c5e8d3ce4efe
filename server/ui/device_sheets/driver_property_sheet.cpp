#include "server/ui/device_sheets/driver_property_sheet.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"

namespace nx::ui::devices {

CDriverPropertySheet::CDriverPropertySheet(CDeviceTable* table, LPCWSTR caption, CWnd* parent)
    : CPropertySheet(caption, parent), m_table(table), m_channel(static_cast<CChannel*>(table->GetOwner())) {}

CDriverPropertySheet::~CDriverPropertySheet() = default;

CDriver* CDriverPropertySheet::GetDriver() const { return m_channel != nullptr ? m_channel->GetDriver() : nullptr; }

DWORD CDriverPropertySheet::DriverFlags() const {
  const CDriver* driver = GetDriver();
  return driver != nullptr ? driver->GetFlags() : 0;
}

CModelInfo* CDriverPropertySheet::GetModel() {
  CDriver* driver = GetDriver();
  return driver != nullptr ? driver->FindModel(GetModelName()) : nullptr;
}

bool CDriverPropertySheet::UsesEncapsulationPort() const {
  bool encapsulation = false;
  if (m_channel != nullptr) m_channel->IsSerial(&encapsulation);
  return encapsulation;
}

bool CDriverPropertySheet::OffersEncapsulation() const {
  if (!HasDriverFlag(kDriverFlagEncapsulation)) return false;
  if (!HasDriverFlag(kDriverFlagUnsolicitedListener) || m_channel == nullptr) return true;
  _tagCOMPARAMS params;
  m_channel->GetCommParams(params);
  return params.nPort != kPortUnsolicitedEncapsulation;
}

LRESULT CDriverPropertySheet::PageAfter(UINT) { return 0; }
LRESULT CDriverPropertySheet::PageBefore(UINT) { return 0; }

void CDriverPropertySheet::AddDriverPages(bool wizard, UINT previousTemplate, UINT nextTemplate) {
  CDriver* driver = GetDriver();
  if (driver == nullptr || !HasDriverFlag(kDriverFlagDeviceProperties)) return;
  const int count = driver->GetDriverInfo().wNumDeviceWizardPages;
  for (int index = 0; index < count; ++index) {
    auto entry = std::make_unique<CDriverPageEntry>();
    entry->driver = driver;
    entry->index = index;
    entry->channel = m_channel;
    entry->device = m_device;
    entry->customProp = m_device->GetCustomProp();
    entry->wizard = wizard ? 1 : 0;
    entry->propertySheet = wizard ? 0 : 1;
    if (wizard) {
      entry->previousTemplate = previousTemplate;
      entry->nextTemplate = nextTemplate;
    }
    driver->AssignDevicePropSheet(entry.get());
    if (entry->page != nullptr) AddPage(entry->page);
    m_entries.push_back(std::move(entry));
  }
}

std::vector<CDriverPageEntry*> CDriverPropertySheet::DriverPages() const {
  std::vector<CDriverPageEntry*> pages;
  for (const auto& entry : m_entries) {
    if (entry->page != nullptr) pages.push_back(entry.get());
  }
  return pages;
}

}  // namespace nx::ui::devices
