// The device pages of the driver, by page index. The new-device wizard has five: an entry
// placeholder that passes straight on, Protocol Settings, Function File Options (MicroLogix),
// Slot Configuration (SLC 5/01 to 5/05) and an exit placeholder that passes straight back to
// the model's last page; the property sheet has the three setting pages, of which the two
// that do not apply to the model refuse to be shown. Each page edits copies of its settings and
// writes them in OnApply (in the wizard as soon as the page is left); a setting that keeps its
// value while the driver holds the device is refused with a message and shown again.
#pragma once

#include "drivers/ab_pccc/common/pages/slc_slot_editor.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::serlink::pages {

class CDf1DevicePage : public CDriverPropertyPage {
 public:
  CDf1DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

  // In the wizard, enables its Back and Next buttons.
  BOOL OnSetActive() override;

 protected:
  CDf1DeviceProp& Prop() const { return m_prop; }
  int Model() const;
  bool InUse() const { return m_prop.IsInUse(); }
  void EnableControl(UINT id, bool enable);
  // The stored settings with `change` made to them, stored (the record keeps the fields that do
  // not change in use while the device is in use).
  template <class Change>
  void StoreChange(Change&& change) {
    Df1DeviceSettings s = m_prop.Get();
    change(s);
    m_prop.Set(s);
  }
  // The page the wizard shows after Protocol Settings for the model (and after Function File
  // Options), or the server's next page.
  LRESULT NextAfter(UINT page) const;

 private:
  CDf1DeviceProp& m_prop;
};

class CProtocolSettingsPage final : public CDf1DevicePage {
 public:
  explicit CProtocolSettingsPage(CDriverPageEntry* entry);
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();

  int m_check = 0;
  int m_swap = 0;
  int m_requestSize = 0;
};

class CFunctionFilePage final : public CDf1DevicePage {
 public:
  explicit CFunctionFilePage(CDriverPageEntry* entry);
  // The property sheet refuses the page for models without function files.
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();

  bool m_functionFileWrites = false;
};

class CSlotConfigPage final : public CDf1DevicePage {
 public:
  explicit CSlotConfigPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  // The property sheet refuses the page for models without slots.
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  void OnAdd();
  void OnRemove();

  ab_pccc::pages::SlcSlotEditor m_editor;
};

// The wizard's entry (index 0) and exit (index 4) placeholders: each presses Next or Back as
// soon as it is shown.
class CPlaceholderPage final : public CDf1DevicePage {
 public:
  CPlaceholderPage(CDriverPageEntry* entry, bool entryPage);
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  const bool m_entryPage;
};

// Makes the device page of the entry's index (it stores itself in the entry); 0 for an index
// beyond the pages.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::serlink::pages
