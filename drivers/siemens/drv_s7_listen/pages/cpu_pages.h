// The driver's pages: "Communication Parameters" for a channel (the port it listens on) and
// "CPU Settings" for a device (the rack and slot of its virtual CPU), each also a one-page
// wizard. A rack and slot that another device of the channel already has are refused with
// its name, since a connecting controller would reach that device instead.
#pragma once

#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDevice;

namespace nx::s7listen::pages {

class CPortPage final : public CSettingsObjectPage<CVirtualS7ChannelProp, ChannelSettings> {
 public:
  explicit CPortPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ChannelSettings& stored) const override;
  // A new port restarts the listener: it may change while the channel runs.
  bool IsInUse() const override { return false; }
};

class CCpuPage final : public CSettingsObjectPage<CVirtualS7DeviceProp, CpuSettings> {
 public:
  explicit CCpuPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(CpuSettings& stored) const override;
  bool IsInUse() const override { return prop_.IsInUse(); }

 private:
  // False, with the other device named in a message, when the rack and slot shown are another
  // device's; this page is shown first.
  bool RackAndSlotFree();
};

// Makes the page the entry asks for (it stores itself in the entry); false for none.
bool AssignChannelPage(CDriverPageEntry* entry);
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::s7listen::pages
