// A driver's one device page of a port: the port of the device's peer as an edit of at most
// `digits` digits, refused by the dialog outside [lowest, highest]; in the new-device wizard
// (Back and Next lead to the server's pages around it; the port is stored when the page is left)
// and on the property sheet (stored on OK or Apply; a port that changed marks the settings
// modified). With `inUseLocks`, a device whose tags the driver is processing shows the port
// disabled and refuses a change (message 2011). `Port` is the member of `Settings` it edits.
// Where the driver has more device pages, `wizardOrder` gives them all in the wizard's order.
#pragma once

#include <span>
#include <type_traits>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::kit::pages {

struct PortPageRules {
  PageTemplateIds ids;
  UINT edit;
  int digits = 5;
  int lowest = 0;
  int highest = 65535;
  bool inUseLocks = false;
  std::span<const UINT> wizardOrder = {};  // empty: this page alone
};

template <class Prop, class Settings, auto Port>
class CPortPage final : public CSettingsObjectPage<Prop, Settings> {
  using Base = CSettingsObjectPage<Prop, Settings>;
  using Value = std::remove_cvref_t<decltype(std::declval<Settings&>().*Port)>;

 public:
  CPortPage(CDriverPageEntry* entry, const PortPageRules& rules)
      : Base(entry, rules.ids.wizardTemplate, rules.ids.propertyTemplate, rules.ids.help), m_rules(rules) {
    this->TrackChanges({}, {rules.edit});
  }

  BOOL OnInitDialog() override {
    LimitEdit(*this, m_rules.edit, m_rules.digits);
    return Base::OnInitDialog();
  }
  LRESULT OnWizardBack() override { return this->WizardStep(Order(), -1); }
  LRESULT OnWizardNext() override {
    if (!this->UpdateData(TRUE)) return -1;
    return this->WizardStep(Order(), 1);
  }

 protected:
  bool IsInUse() const override { return m_rules.inUseLocks && this->prop_.IsInUse(); }
  void DoDataExchange(CDataExchange* dx) override {
    int port = static_cast<int>(this->shown_.*Port);
    DDX_Text(dx, static_cast<int>(m_rules.edit), port);
    DDV_MinMaxInt(dx, port, m_rules.lowest, m_rules.highest);
    if (dx->m_bSaveAndValidate) this->shown_.*Port = static_cast<Value>(port);
  }
  void CopyFields(Settings& stored) const override { stored.*Port = this->shown_.*Port; }

 private:
  // The driver's pages in the device wizard, between the server's pages.
  std::span<const UINT> Order() const {
    if (!m_rules.wizardOrder.empty()) return m_rules.wizardOrder;
    return {&m_rules.ids.wizardTemplate, 1};
  }

  const PortPageRules m_rules;
};

// Makes the page of the entry's index 0 when the entry carries a `Prop` (it stores itself in the
// entry): 1 when made, 0 otherwise.
template <class Prop, class Settings, auto Port>
int AssignPortPage(CDriverPageEntry* entry, const PortPageRules& rules) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<Prop*>(entry->customProp) == nullptr) return 0;
  new CPortPage<Prop, Settings, Port>(entry, rules);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::kit::pages
