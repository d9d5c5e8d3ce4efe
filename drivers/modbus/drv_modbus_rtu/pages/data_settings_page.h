// The data access and data encoding settings. The property sheet shows both on one page
// (5101); the wizard shows them on two (5100 data access, 5106 data encoding).
#pragma once

#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace modbus_rtu::pages {

class CDataSettingsPage : public CModbusDevicePage {
 public:
  enum Parts : unsigned { kAccess = 1, kEncoding = 2, kBoth = kAccess | kEncoding };

  // The wizard's data access page, the wizard's data encoding page, or the property page.
  static CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry);
  static CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ModbusDeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts);

  bool Has(Parts part) const { return (parts_ & part) != 0; }
  // "Use Modicon bit ordering ( bit 0 is MSB )" with zero-based bits, "bit 1" without.
  void ShowModiconCaption(bool zeroBasedBits);

  unsigned parts_;
};

}  // namespace modbus_rtu::pages
