// The data access and data encoding settings. The property sheet shows both on one page
// (5106); the wizard shows them on two (5206 data access, 5207 data encoding).
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CDataSettingsPage : public CEthernetDevicePage {
 public:
  enum Parts : unsigned { kAccess = 1, kEncoding = 2, kBoth = kAccess | kEncoding };

  static CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry);
  static CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts);

  bool Has(Parts part) const { return (parts_ & part) != 0; }
  // "Use Modicon bit ordering ( bit 0 is MSB )" with zero-based bits, "bit 1" without.
  void ShowModiconCaption(bool zeroBasedBits);

  unsigned parts_;
};

}  // namespace nx::modbus_tcp::pages
