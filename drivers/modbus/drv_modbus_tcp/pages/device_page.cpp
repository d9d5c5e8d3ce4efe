#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

#include <optional>

#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"

namespace nx::modbus_tcp::pages {

std::vector<UINT> WizardOrder(bool localSlave) {
  std::vector<UINT> order = {kEthernetWizard, kDataAccessWizard, kEncodingWizard, kBlocksWizard};
  if (localSlave) order.push_back(kUnsolicitedWizard);
  order.insert(order.end(), {kImportWizard, kErrorHandlingWizard});
  return order;
}

CEthernetDevicePage::CEthernetDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                         DWORD helpContext)
    : CSettingsObjectPage(entry, wizardTemplateId, propertyTemplateId, helpContext) {}

bool CEthernetDevicePage::IsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

Model CEthernetDevicePage::DeviceModel() const { return ModelOf(Entry().device); }

bool CEthernetDevicePage::IsLocalSlave() const {
  CDevice* device = Entry().device;
  if (device == nullptr || device->GetStringId() == nullptr) return false;
  const std::optional<DeviceId> id = ParseDeviceId(device->GetStringId());
  return id && KindOfDevice(DeviceModel(), *id, ThisComputer()) == DeviceKind::LocalSlave;
}

}  // namespace nx::modbus_tcp::pages
