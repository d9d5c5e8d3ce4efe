#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

#include <optional>

#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/control_messages.h"

namespace nx::modbus_tcp::pages {

std::vector<UINT> WizardOrder(bool localSlave) {
  std::vector<UINT> order = {kEthernetWizard, kDataAccessWizard, kEncodingWizard, kBlocksWizard};
  if (localSlave) order.push_back(kUnsolicitedWizard);
  order.insert(order.end(), {kImportWizard, kErrorHandlingWizard});
  return order;
}

CEthernetDevicePage::CEthernetDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                         DWORD helpContext)
    : CDriverSettingsPage(entry, wizardTemplateId, propertyTemplateId, helpContext),
      prop_(*static_cast<CModbusEthernetDeviceProp*>(entry->customProp)),
      shown_(prop_.Get()) {}

bool CEthernetDevicePage::IsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

void CEthernetDevicePage::StoreSettings() {
  DeviceSettings stored = prop_.Get();
  CopyFields(stored);
  prop_.Set(stored);
}

void CEthernetDevicePage::TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits,
                                       std::initializer_list<UINT> lists) {
  for (UINT id : checkBoxes) HandleNotification(BN_CLICKED, id, [this] { OnControlChanged(); });
  for (UINT id : edits) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
  for (UINT id : lists) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
}

void CEthernetDevicePage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

Model CEthernetDevicePage::DeviceModel() const { return ModelOf(Entry().device); }

bool CEthernetDevicePage::IsLocalSlave() const {
  CDevice* device = Entry().device;
  if (device == nullptr || device->GetStringId() == nullptr) return false;
  const std::optional<DeviceId> id = ParseDeviceId(device->GetStringId());
  return id && KindOfDevice(DeviceModel(), *id, ThisComputer()) == DeviceKind::LocalSlave;
}

}  // namespace nx::modbus_tcp::pages
