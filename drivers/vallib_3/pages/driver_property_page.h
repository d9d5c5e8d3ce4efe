// CDriverPropertyPage: the base of every page a driver adds to the server's channel and
// device property sheets and wizards. It takes its template from the driver module (the
// wizard form when its page entry asks for a wizard page, else the normal form), stores
// itself in the entry, shows a Help button that asks the server's help for the page's
// context, and tracks whether the user changed something.
//
// A driver page attaches OnControlChanged to the change notifications of its controls:
//
//   HandleNotification(BN_CLICKED, kZeroBased, [this] { OnControlChanged(); });
#pragma once

#include "common/contract/driver_page_entry.h"
#include "platform/ui/property_page.h"

class CDriverPropertyPage : public CPropertyPage {
 public:
  // The entry records the page (and owns it from then on).
  CDriverPropertyPage(CDriverPageEntry* owner, UINT wizardTemplateId, UINT normalTemplateId, DWORD helpContext);

  BOOL OnInitDialog() override;

  // When the flag changes, stores it and tells the sheet (which enables or disables Apply).
  void SetModifiedFlag(BOOL modified);
  BOOL IsModified() const { return m_modified; }
  bool IsInitialized() const { return m_initialized; }
  bool IsWizardPage() const { return m_owner->wizard != 0; }
  CDriverPageEntry& Entry() const { return *m_owner; }

 protected:
  // Marks the page modified once it is initialised; earlier changes (the controls being
  // loaded) do not count.
  void OnControlChanged();
  void OnHelp();

 private:
  CDriverPageEntry* m_owner;
  bool m_initialized = false;
  BOOL m_modified = FALSE;
  DWORD m_helpContext;
};
