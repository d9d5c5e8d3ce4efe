// The device pages of the OPC DA client driver, each a wizard page and a property page: the
// OPC group (name, update mode and rate, deadband, language), its request sizes and time-outs,
// the watchdog of a group updated by exception, and the import of items. The wizard passes the
// watchdog by unless the device's stored update mode is Exception.
#pragma once

#include "drivers/clients/opclink/pages/channel_pages.h"
#include "platform/ui/filter_edit.h"

namespace nx::opclink::pages {

// The base of the device pages: their copy of the device's settings and the wizard's order.
class COpcDevicePage : public COpcSettingsPage {
 public:
  COpcDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext);

 protected:
  LRESULT WizardTarget(int step) const override;
  void ReloadSettings() override { m_copy = m_prop.Get(); }
  // The device's stored update mode is Exception.
  bool StoredException() const { return m_prop.Get().updateMode == kModeException; }

  COpcDeviceProp& m_prop;
  DeviceSettings m_copy;
};

class COpcGroupPage final : public COpcDevicePage {
 public:
  explicit COpcGroupPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void StoreSettings() override;
  // The deadband only matters for a group updated by exception (the mode shown).
  void ApplyControlRules() override;

 private:
  CNumericEdit m_edits[2];
  CCharSetEdit m_deadbandEdit;
  int m_modeIndex = 0;
};

class COpcRequestsPage final : public COpcDevicePage {
 public:
  explicit COpcRequestsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void StoreSettings() override;
  // Read sizes and time-outs only matter for a polled group (the stored mode).
  void ApplyControlRules() override;

 private:
  CNumericEdit m_edits[4];
};

class COpcWatchdogPage final : public COpcDevicePage {
 public:
  explicit COpcWatchdogPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void StoreSettings() override;
  // The watchdog is chosen for a group updated by exception (the stored mode), its item and
  // periods once it is ticked.
  void ApplyControlRules() override;

 private:
  // "...": the item chosen in the server's address space.
  void SelectItem();

  CNumericEdit m_edits[1];
  int m_enabled = 0;
};

class COpcImportPage final : public COpcDevicePage {
 public:
  explicit COpcImportPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange*) override {}
  // Marks the device's import list pending when items were chosen on the page.
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  // "Select import items...": the items chosen in the server's address space become the
  // device's import list at once.
  void SelectItems();

  bool m_itemsChosen = false;
};

// For drv_AssignDevicePropSheet: makes the entry's page (which the entry then owns); false for
// an index past the last page.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::opclink::pages
