/*
 * Lets the user edit a device's inter-character delay in the property sheet or the wizard.
 * AssignDevicePage creates the page for matching device properties, and DoDataExchange moves the
 * delay between the control and shown_, from which CopyFields takes it for storing.
 */
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/delay_page.h"

#include "drivers/kit/pages/spin_range.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::omron::hostlink::pages {
namespace {

// The driver's one page of the new-device wizard, between the server's pages.
constexpr UINT kWizardOrder[] = {kDelayWizard};
constexpr UDACCEL kSteps[] = {{0, static_cast<UINT>(kCharacterDelayStepMs)}};

}  // namespace

CHostLinkDelayPage::CHostLinkDelayPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kDelayWizard, kDelayProperty, kDelayHelp) {
  TrackChanges({}, {kDelayEdit});
}

BOOL CHostLinkDelayPage::OnInitDialog() {
  kit::pages::SetSpinRange(*this, kDelaySpin, 0, static_cast<UINT>(kMaxCharacterDelayMs), kSteps);
  return CSettingsObjectPage::OnInitDialog();
}

LRESULT CHostLinkDelayPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CHostLinkDelayPage::OnWizardNext() {
  // Returning -1 keeps the wizard on this page when the text is refused.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CHostLinkDelayPage::DoDataExchange(CDataExchange* dx) {
  int delay = shown_.interCharacterDelay;
  DDX_Text(dx, static_cast<int>(kDelayEdit), delay);
  // Rounds down when reading the control, not when filling it: 129 - 129 % 10 gives 120.
  if (dx->m_bSaveAndValidate) delay -= delay % kCharacterDelayStepMs;
  DDV_MinMaxInt(dx, delay, 0, kMaxCharacterDelayMs);
  shown_.interCharacterDelay = delay;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  // An index other than 0 or properties of another type make no page, and the caller gets 0.
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CHostLinkDeviceProps*>(entry->customProp) == nullptr)
    return 0;
  // The page stores itself in the entry.
  new CHostLinkDelayPage(entry);
  return 1;
}

}  // namespace nx::omron::hostlink::pages
