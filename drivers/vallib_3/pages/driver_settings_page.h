// CDriverSettingsPage: a driver page that edits a device's or channel's settings object.
// The page keeps a working copy of the settings that its controls show (DoDataExchange);
// the derived page says how to reload that copy from the settings object and how to store
// it back, whether the object is in use, and which controls its model rules disable.
//
//   property sheet  values are stored on OK or Apply. While the object is in use (the
//                   driver is processing its tags) every control is disabled and the copy
//                   reloaded when the page is shown; an Apply of a change made anyway
//                   shows message 2011 and returns the page to the stored values.
//   wizard          Back and Next are enabled when the page is shown, the copy is
//                   reloaded then (earlier pages may have changed what it depends on) and
//                   stored when the page is left.
#pragma once

#include <initializer_list>
#include <span>

#include "drivers/vallib_3/pages/driver_property_page.h"

class CDriverSettingsPage : public CDriverPropertyPage {
 public:
  using CDriverPropertyPage::CDriverPropertyPage;

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 protected:
  virtual bool IsInUse() const = 0;
  virtual void ReloadSettings() = 0;
  virtual void StoreSettings() = 0;
  // Enables and disables controls by the rules of the page (model, port, other controls).
  virtual void ApplyControlRules() {}

  // Shows the working copy again with the rules applied.
  void ShowSettings();

  // Marks the page modified when any of the controls is clicked, edited or chosen.
  void TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits = {},
                    std::initializer_list<UINT> lists = {});
  void EnableControl(UINT id, bool enable);

  // For OnWizardNext and OnWizardBack: the template of the page `step` away from this one
  // in the driver's wizard `order`; past either end, the server's page the entry names
  // (0, the sheet's own neighbour, when it names none).
  LRESULT WizardStep(std::span<const UINT> order, int step) const;

 private:
  void DisableAllControls();
};
