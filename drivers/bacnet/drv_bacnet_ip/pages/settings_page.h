// The base of the driver's pages: a page of the settings object `Prop` that, shown in a property
// sheet while its owner is in use, also forgets that it was changed, since it shows the stored
// settings again.
#pragma once

#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::bacnet::pages {

template <class Prop, class Settings>
class CBacnetSettingsPage : public CSettingsObjectPage<Prop, Settings> {
  using Base = CSettingsObjectPage<Prop, Settings>;

 public:
  using Base::Base;

  BOOL OnSetActive() override {
    const BOOL shown = Base::OnSetActive();
    if (!this->IsWizardPage() && this->IsInUse()) this->SetModifiedFlag(FALSE);
    return shown;
  }
};

}  // namespace nx::bacnet::pages
