// The channel pages of the OPC DA client driver: the OPC server to connect to (ProgID, remote
// machine, connection type) and the connection's retry and status intervals, each a wizard page
// and a property page; and the base of all its pages. Each edits a copy of the channel's
// settings; a page of a channel in use changes nothing.
#pragma once

#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"

namespace nx::opclink::pages {

// A page of the driver: in a wizard, Back skips the page's checks and leaves the settings as
// they are, Next checks and the page stores its copy as it is left.
class COpcSettingsPage : public CDriverSettingsPage {
 public:
  COpcSettingsPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext);

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  // The template `step` pages away in the wizard.
  virtual LRESULT WizardTarget(int step) const = 0;
  // True while saving with the checks on (not on the way back).
  bool Checking(const CDataExchange* dx) const;
  // The device of a device page, else the channel, is being processed by the driver.
  bool IsInUse() const override;

 private:
  bool m_goingBack = false;
};

class COpcServerPage final : public COpcSettingsPage {
 public:
  explicit COpcServerPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  LRESULT WizardTarget(int step) const override;
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  // The connection type only matters on this computer: it is chosen while no machine is named.
  void ApplyControlRules() override;

 private:
  // Opens "Select OPC Server" over the texts typed; OK puts the chosen server in their place.
  void SelectServer();

  COpcChannelProp& m_prop;
  CString m_progId;
  CString m_machine;
  int m_typeIndex = 2;  // in the list: InProc, Local, Any
};

class COpcConnectionPage final : public COpcSettingsPage {
 public:
  explicit COpcConnectionPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  LRESULT WizardTarget(int step) const override;
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  COpcChannelProp& m_prop;
  CNumericEdit m_edits[2];
  ChannelSettings m_copy;
};

// For drv_AssignChannelPropSheet: makes the entry's page (which the entry then owns).
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::opclink::pages
