// The device pages of the card driver: the request size, the slot configuration of a modular
// SLC (with the generic module's word counts asked in a dialog of their own) and the end page
// of the new-device wizard.
#pragma once

#include "drivers/ab_pccc/cardnet/device_prop.h"
#include "drivers/ab_pccc/common/pages/slc_slot_editor.h"
#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::cardnet::pages {

class CDevicePage : public CDriverPropertyPage {
 public:
  CDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

 protected:
  CCardDeviceProp& Prop() const { return m_prop; }
  bool InUse() const;
  bool Modular() const;
  void EnableWizardButtons();

 private:
  CCardDeviceProp& m_prop;
};

class CRequestSizePage final : public CDevicePage {
 public:
  explicit CRequestSizePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  UINT m_size;
};

class CSlotConfigPage final : public CDevicePage {
 public:
  explicit CSlotConfigPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  void OnAdd();
  void OnRemove();
  void Store();

  ab_pccc::pages::SlcSlotEditor m_editor;
};

class CDeviceWizardEndPage final : public CDevicePage {
 public:
  explicit CDeviceWizardEndPage(CDriverPageEntry* entry);

  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
};

// Makes the channel's Interface Card page for index 0 of a property sheet (it stores itself in
// the entry).
void AssignChannelPage(CDriverPageEntry* entry);

// Makes the device page of the entry's index (it stores itself in the entry); 0 for none.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::cardnet::pages
