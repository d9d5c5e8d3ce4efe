// The device pages of the ASCII driver: data access and data encoding ("Settings", two pages
// in the wizard), block sizes with block reads of strings, and the variable import. Each edits
// some fields of the device's CModbusAsciiDeviceProp through a working copy of its settings.
#pragma once

#include "drivers/modbus/common/pages/block_sizes_page.h"
#include "drivers/modbus/common/pages/data_settings_page.h"
#include "drivers/modbus/common/pages/import_page.h"
#include "drivers/modbus/drv_modbus_ascii/models.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::modbus_ascii::pages {

class CAsciiDevicePage : public CSettingsObjectPage<CModbusAsciiDeviceProp, AsciiDeviceSettings> {
 public:
  CAsciiDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  Model DeviceModel() const { return m_model; }

 private:
  Model m_model;
};

class CDataSettingsPage : public nx::modbus_pages::CDataSettingsPage<CAsciiDevicePage, AsciiDeviceSettings> {
 public:
  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts);
};

class CBlockSizesPage : public nx::modbus_pages::CBlockSizesPage<CAsciiDevicePage, AsciiDeviceSettings> {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(AsciiDeviceSettings& stored) const override;
  // Strings are read in blocks only by "Modbus Ascii" devices.
  void ApplyControlRules() override;
};

class CImportPage : public nx::modbus_pages::CImportPage<CAsciiDevicePage, AsciiDeviceSettings, CString> {
 public:
  explicit CImportPage(CDriverPageEntry* entry);
};

// Makes the page the entry asks for (it stores itself in the entry): 1, or 0 for none.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::modbus_ascii::pages
