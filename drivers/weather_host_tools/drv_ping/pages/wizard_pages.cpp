/*
 * Carries the new-device wizard through the driver's two pages without any input from the user.
 * Each page, once active, posts a button press to the sheet, and the page's answer to that button
 * names the server's page on the far side, so the other driver page is skipped. The page of index
 * 0 also marks the device for tag generation on the way forward.
 */
#include "drivers/weather_host_tools/drv_ping/pages/wizard_pages.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/weather_host_tools/drv_ping/device_prop.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/property_sheet.h"

namespace nx::ping::pages {
namespace {

constexpr DWORD kHelpContext = 2002;

constexpr nx::ui::ControlTemplate kNoControls[] = {{WC_STATIC, 0xFFFF, u"", 0, {0, 0, 10, 10}}};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kMarkPageTemplate, u"New Device", {340, 240}, kNoControls},
    {kBackPageTemplate, u"New Device", {340, 240}, kNoControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Presses one of the wizard's buttons once the page has been shown.
class CPassingPage : public CDriverPropertyPage {
 public:
  CPassingPage(CDriverPageEntry* entry, UINT templateId, int button)
      : CDriverPropertyPage(entry, templateId, templateId, kHelpContext), m_button(button) {}

  BOOL OnSetActive() override {
    const BOOL shown = CDriverPropertyPage::OnSetActive();
    // Posted, not sent, so that this activation finishes before the sheet handles the button.
    if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(m_button), 0);
    return shown;
  }
  LRESULT OnWizardNext() override { return static_cast<LRESULT>(Entry().nextTemplate); }
  LRESULT OnWizardBack() override { return static_cast<LRESULT>(Entry().previousTemplate); }

 private:
  const int m_button;
};

class CMarkPage final : public CPassingPage {
 public:
  explicit CMarkPage(CDriverPageEntry* entry) : CPassingPage(entry, kMarkPageTemplate, PSBTN_NEXT) {}

  BOOL OnSetActive() override {
    // Marked before the base posts Next; with another settings type or none, the page still moves
    // on.
    if (auto* prop = dynamic_cast<CPingDeviceProp*>(Entry().customProp)) prop->SetGenerationPending(true);
    return CPassingPage::OnSetActive();
  }
};

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry) {
  // Outside the wizard no page is made, whatever the index.
  if (entry == nullptr || entry->wizard == 0) return false;
  switch (entry->index) {
    case 0:
      new CMarkPage(entry);
      return true;
    case 1:
      new CPassingPage(entry, kBackPageTemplate, PSBTN_BACK);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::ping::pages
