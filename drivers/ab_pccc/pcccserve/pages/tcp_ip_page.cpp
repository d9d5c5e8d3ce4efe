/*
 * Builds the port page from two templates that share the port field, one for the wizard and one
 * for the property sheet. The port travels between the edit field and shown_ in DoDataExchange,
 * and the base class carries it on to the settings object through CopyFields. AssignDevicePage is
 * the entry point and makes the page only for this driver's own settings.
 */
#include "drivers/ab_pccc/pcccserve/pages/tcp_ip_page.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::pcccserve::pages {
namespace {

using nx::kit::pages::Join;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<UINT, 1> kWizardOrder{kWizardPage};
constexpr DWORD kHelpContext = 3001;
constexpr WORD kLabel = 0xFFFF;
// Enough for 65535, but also for 99999, so the range check is still needed.
constexpr int kPortCharacters = 5;
constexpr int kMaxPort = 65535;

constexpr ControlTemplate kSheetControls[] = {
    {WC_STATIC, kLabel, u"&Port:", 0, {10, 12, 100, 30}},
    {WC_EDIT, kPortEdit, u"", kNumberEdit, {110, 10, 180, 32}},
};
constexpr ControlTemplate kWizardText[] = {
    {WC_STATIC,
     kLabel,
     u"Specify the TCP/IP port this device will be using.  Valid ports for this device are 0 to 65535. The default "
     u"port is 2222.",
     0,
     {10, 50, 330, 110}},
};
// The wizard shows the sheet's controls followed by the hint text, so a change to the port field
// reaches both pages.
constexpr auto kWizardControls = Join(std::to_array(kSheetControls), std::to_array(kWizardText));

constexpr DialogTemplate kTemplates[] = {
    {kWizardPage, u"New Device - TCP/IP", kPageSize, kWizardControls},
    {kSheetPage, u"TCP/IP", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CTcpIpPage::CTcpIpPage(CDriverPageEntry* entry) : CSettingsObjectPage(entry, kWizardPage, kSheetPage, kHelpContext) {
  TrackChanges({}, {kPortEdit});
}

BOOL CTcpIpPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kPortEdit)) edit->LimitText(kPortCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

LRESULT CTcpIpPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTcpIpPage::OnWizardNext() {
  // A port that fails the exchange returns -1, which keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CTcpIpPage::DoDataExchange(CDataExchange* dx) {
  int port = static_cast<int>(shown_.port);
  DDX_Text(dx, static_cast<int>(kPortEdit), port);
  // When saving, a failed check leaves by exception, so shown_ keeps its former port.
  DDV_MinMaxInt(dx, port, 0, kMaxPort);
  shown_.port = static_cast<std::uint32_t>(port);
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CUnsolDeviceProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CTcpIpPage(entry);  // the page stores itself in the entry
  return true;
}

}  // namespace nx::pcccserve::pages
