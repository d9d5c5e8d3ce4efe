/*
 * Lets the user choose the serial channel's protocol with two radio buttons, and makes the page
 * for a matching entry. DoDataExchange moves the choice between the buttons and the working copy,
 * and CopyFields carries that one field into the stored settings. Next runs the exchange first and
 * returns -1, which keeps the wizard on the page, if it fails.
 */
#include "drivers/plc_protocols/common/virel/pages/channel_page.h"

#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::virel::pages {
namespace {

using C = VirelChannelSettings;

class CProtocolPage final : public CSettingsObjectPage<CVirelChannelProp, C> {
 public:
  CProtocolPage(CDriverPageEntry* entry, const PageIds& ids)
      : CSettingsObjectPage(entry, ids.wizard, ids.property, ids.help), m_wizard(ids.wizard) {
    TrackChanges({kAsciiRadio, kRtuRadio});
  }

  LRESULT OnWizardNext() override {
    if (!UpdateData(TRUE)) return -1;
    return WizardStep({&m_wizard, 1}, 1);
  }
  LRESULT OnWizardBack() override { return WizardStep({&m_wizard, 1}, -1); }

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  void DoDataExchange(CDataExchange* dx) override {
    int choice = shown_.protocol == SerialProtocol::Rtu ? 1 : 0;
    // DDX_Radio counts from the first button of the group: 0 is ASCII, 1 is RTU. With neither
    // button checked it gives -1, which is saved as ASCII.
    DDX_Radio(dx, kAsciiRadio, choice);
    if (dx->m_bSaveAndValidate) shown_.protocol = choice == 1 ? SerialProtocol::Rtu : SerialProtocol::Ascii;
  }
  void CopyFields(C& stored) const override { stored.protocol = shown_.protocol; }

 private:
  const UINT m_wizard;
};

}  // namespace

int AssignProtocolPage(CDriverPageEntry* entry, const PageIds& ids) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CVirelChannelProp*>(entry->customProp) == nullptr) {
    return 0;
  }
  new CProtocolPage(entry, ids);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::virel::pages
