#include "server/ui/device_sheets/device_sheet_services.h"

#include "server/ui/device_sheets/device_property_sheet.h"
#include "server/ui/device_sheets/new_device_wizard.h"

namespace nx::ui::devices {

int DeviceSheetServices::RunNewDeviceWizard(CDeviceTable* table, CWnd* parent, CDevice*& device) {
  CNewDeviceWizard wizard(table, parent);
  const auto result = static_cast<int>(wizard.DoModal());
  device = result == ID_WIZFINISH ? wizard.GetDevice() : nullptr;
  return result;
}

int DeviceSheetServices::RunDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent) {
  CDevicePropertySheet sheet(table, device, newDevice, parent, &m_editor);
  return static_cast<int>(sheet.DoModal());
}

}  // namespace nx::ui::devices
