// The slave driver's pages: "Timeout" for a channel (communications and request time-out) and
// "Memory" for a device (addressing, word orders, addresses per area, bad until written). Each
// is a one-page wizard in the new-channel and new-device wizards too.
#pragma once

#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::modbus_listen::pages {

class CTimeoutPage : public CSettingsObjectPage<ModbusUnsolSer_Channel_Prop, ChannelSettings> {
 public:
  explicit CTimeoutPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ChannelSettings& stored) const override;
  // The time-outs may change while the channel runs.
  bool IsInUse() const override { return false; }
};

class CMemoryPage : public CSettingsObjectPage<CModbusSlaveDeviceProp, SlaveDeviceSettings> {
 public:
  explicit CMemoryPage(CDriverPageEntry* entry);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(SlaveDeviceSettings& stored) const override;
  bool IsInUse() const override { return prop_.IsInUse(); }
};

// Makes the page the entry asks for (it stores itself in the entry); false for none.
bool AssignChannelPage(CDriverPageEntry* entry);
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::modbus_listen::pages
