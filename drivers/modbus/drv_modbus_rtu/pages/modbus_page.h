// The base of the driver's device pages: each edits some fields of the device's
// CModbusDeviceProp through a working copy of its settings, and walks the wizard in the
// driver's own order (WizardOrder), leaving the driver's pages through the server's
// neighbouring pages named by the page entry.
#pragma once

#include <span>

#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace modbus_rtu::pages {

// The wizard's pages in the order the user walks them.
std::span<const UINT> WizardOrder();

class CModbusDevicePage : public CDriverSettingsPage {
 public:
  CModbusDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override { return prop_.IsDeviceInUse(); }
  void ReloadSettings() override { shown_ = prop_.Get(); }
  void StoreSettings() override;
  // Copies the page's own fields from the working copy into `stored`.
  virtual void CopyFields(ModbusDeviceSettings& stored) const = 0;

  // Marks the page modified when any of the controls is clicked or edited.
  void TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits = {});
  void EnableControl(UINT id, bool enable);

  Model DeviceModel() const { return model_; }

  CModbusDeviceProp& prop_;
  ModbusDeviceSettings shown_;

 private:
  Model model_;
};

}  // namespace modbus_rtu::pages
