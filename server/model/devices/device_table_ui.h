// What the device table needs of the configuration user interface: the new-device wizard
// and the device property sheet, run modally. The user interface installs its object here;
// until it does (and in tests that install none) a neutral stand-in cancels both.
#pragma once

#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CDevice;
class CDeviceTable;
class CWnd;

namespace nx::model {

class DeviceTableUi {
 public:
  virtual ~DeviceTableUi() = default;
  // Runs the new-device wizard for the table. It ends with ID_WIZFINISH when the user
  // finished; the device it made is then in the table and comes back through `device`.
  virtual int RunNewDeviceWizard(CDeviceTable* table, CWnd* parent, CDevice*& device) = 0;
  // Runs the device property sheet on the device (a device about to be added when
  // `newDevice`); IDCANCEL when the user cancelled. The sheet applies the changes itself.
  virtual int RunDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent) = 0;
};

// Installs the user interface (null: the neutral stand-in) and returns the previous one.
DeviceTableUi* InstallDeviceTableUi(DeviceTableUi* ui);
DeviceTableUi& DeviceUi();

// Installs for the lifetime of the object.
using ScopedDeviceTableUi = host::ScopedInstall<DeviceTableUi*, InstallDeviceTableUi>;

}  // namespace nx::model
