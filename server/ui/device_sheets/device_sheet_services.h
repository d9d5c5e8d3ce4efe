// The device table's user interface of the configuration window: the new-device wizard and
// the device property sheet, run modally for the device table. The application makes one
// and installs it with the server's other parts.
#pragma once

#include "server/model/devices/device_table_ui.h"

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::devices {

using nx::project::editing::CProjectEditor;

class DeviceSheetServices final : public model::DeviceTableUi {
 public:
  // `editor` keeps the undo records of the property sheet's Apply.
  explicit DeviceSheetServices(CProjectEditor& editor) : m_editor(editor) {}

  // A driver that cannot make the new device throws out of here; the device table logs
  // that and adds nothing.
  int RunNewDeviceWizard(CDeviceTable* table, CWnd* parent, CDevice*& device) override;
  int RunDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent) override;

 private:
  CProjectEditor& m_editor;
};

}  // namespace nx::ui::devices
