// The base of the driver's device pages: each edits some fields of the device's
// CModbusEthernetDeviceProp through a working copy of its settings, and walks the wizard in
// the driver's order, which passes the Unsolicited page only for a local slave device.
#pragma once

#include <initializer_list>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::modbus_tcp::pages {

// The wizard's pages in the order the user walks them.
std::vector<UINT> WizardOrder(bool localSlave);

class CEthernetDevicePage : public CDriverSettingsPage {
 public:
  CEthernetDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override { return WizardStep(WizardOrder(IsLocalSlave()), 1); }
  LRESULT OnWizardBack() override { return WizardStep(WizardOrder(IsLocalSlave()), -1); }

 protected:
  bool IsInUse() const override;
  void ReloadSettings() override { shown_ = prop_.Get(); }
  void StoreSettings() override;
  // Copies the page's own fields from the working copy into `stored`.
  virtual void CopyFields(DeviceSettings& stored) const = 0;

  // Marks the page modified when any of the controls is clicked, edited or chosen.
  void TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits = {},
                    std::initializer_list<UINT> lists = {});
  void EnableControl(UINT id, bool enable);

  Model DeviceModel() const;
  // Whether the device, by its model and ID now, is served from the driver's memory map.
  bool IsLocalSlave() const;

  CModbusEthernetDeviceProp& prop_;
  DeviceSettings shown_;
};

}  // namespace nx::modbus_tcp::pages
