// CSettingsObjectPage: a driver page that edits some fields of the settings object `Prop` its
// page entry carries, through a working copy `Settings` of all of them. The copy comes from
// Prop::Get(); storing takes the object's settings as they are now, copies the page's own
// fields over them (CopyFields) and hands the result to Prop::Set(), so that pages sharing
// one object never undo each other's changes.
#pragma once

#include "drivers/vallib_3/pages/driver_settings_page.h"

template <class Prop, class Settings>
class CSettingsObjectPage : public CDriverSettingsPage {
 public:
  CSettingsObjectPage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext)
      : CDriverSettingsPage(entry, wizardTemplateId, propertyTemplateId, helpContext),
        prop_(*static_cast<Prop*>(entry->customProp)),
        shown_(prop_.Get()) {}

 protected:
  void ReloadSettings() override { shown_ = prop_.Get(); }
  void StoreSettings() override {
    Settings stored = prop_.Get();
    CopyFields(stored);
    prop_.Set(stored);
  }
  // Copies the page's own fields from the working copy into `stored`.
  virtual void CopyFields(Settings& stored) const = 0;

  Prop& prop_;
  Settings shown_;
};
