#include "drivers/clients/ddelink/pages/device_page.h"

#include <array>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace nx::ddelink::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<UINT, 1> kWizardOrder{kWizardPage};
constexpr DWORD kHelpContext = 5105;
constexpr WORD kLabel = 0xFFFF;
constexpr SIZE kPageSize{340, 240};
// The check interval's spin steps by 1, and by 10 once held for a second.
UDACCEL kCheckIntervalSteps[] = {{0, 1}, {1, 10}};

#define DDELINK_INTERVAL_CONTROLS(top)                                                                          \
  ControlTemplate{WC_STATIC, kLabel, u"&Check DDE servers every", 0, {10, top, 190, top + 18}},                 \
      ControlTemplate{                                                                                          \
          WC_EDIT, kCheckIntervalEdit, u"", ES_NUMBER | WS_TABSTOP | WS_BORDER, {190, top, 240, top + 22}},     \
      ControlTemplate{UPDOWN_CLASS,                                                                             \
                      kCheckIntervalSpin,                                                                       \
                      u"",                                                                                      \
                      UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,                                        \
                      {240, top, 256, top + 22}},                                                               \
      ControlTemplate{WC_STATIC, kLabel, u"seconds.", 0, {262, top, 330, top + 18}},                            \
      ControlTemplate{WC_STATIC, kLabel, u"&Request initial update after", 0, {10, top + 34, 190, top + 52}},   \
      ControlTemplate{                                                                                          \
          WC_EDIT, kInitialDelayEdit, u"", ES_NUMBER | WS_TABSTOP | WS_BORDER, {190, top + 34, 240, top + 56}}, \
      ControlTemplate{UPDOWN_CLASS,                                                                             \
                      kInitialDelaySpin,                                                                        \
                      u"",                                                                                      \
                      UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,                                        \
                      {240, top + 34, 256, top + 56}},                                                          \
      ControlTemplate {                                                                                         \
    WC_STATIC, kLabel, u"seconds.", 0, { 262, top + 34, 330, top + 52 }                                         \
  }

constexpr ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"The driver checks that its DDE servers still answer once a value is older than the check interval (0 "
     u"switches the check off), and requests the first value of an item whose server sent none once the initial "
     u"update delay has passed.",
     0,
     {10, 10, 330, 90}},
    DDELINK_INTERVAL_CONTROLS(110)};

constexpr ControlTemplate kSheetControls[] = {DDELINK_INTERVAL_CONTROLS(10)};

#undef DDELINK_INTERVAL_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kWizardPage, u"New Device - DDE Server Communications", kPageSize, kWizardControls},
    {kSheetPage, u"DDE Server Communications", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

void SetUpSpin(CWnd& page, UINT id, UINT low, UINT high, UINT position, UDACCEL* steps, int stepCount) {
  auto* spin = dynamic_cast<CSpinButtonCtrl*>(page.GetDlgItem(static_cast<int>(id)));
  if (spin == nullptr) return;
  spin->SetRange32(static_cast<int>(low), static_cast<int>(high));
  spin->SetPos32(static_cast<int>(position));
  if (steps != nullptr) spin->SetAccel(stepCount, steps);
}

}  // namespace

CServerCommunicationsPage::CServerCommunicationsPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kWizardPage, kSheetPage, kHelpContext),
      m_prop(*static_cast<CDdeDeviceProp*>(entry->customProp)) {
  ReloadSettings();
  TrackChanges({}, {kCheckIntervalEdit, kInitialDelayEdit});
}

BOOL CServerCommunicationsPage::OnInitDialog() {
  SetUpSpin(*this, kCheckIntervalSpin, 0, kMaxCheckIntervalS, m_checkInterval, kCheckIntervalSteps, 2);
  SetUpSpin(*this, kInitialDelaySpin, kMinInitialUpdateDelayS, kMaxInitialUpdateDelayS, m_initialDelay, nullptr, 0);
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT CServerCommunicationsPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CServerCommunicationsPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CServerCommunicationsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kCheckIntervalEdit), m_checkInterval);
  DDV_MinMaxUInt(dx, m_checkInterval, 0, kMaxCheckIntervalS);
  DDX_Text(dx, static_cast<int>(kInitialDelayEdit), m_initialDelay);
  DDV_MinMaxUInt(dx, m_initialDelay, kMinInitialUpdateDelayS, kMaxInitialUpdateDelayS);
}

void CServerCommunicationsPage::ReloadSettings() {
  m_checkInterval = m_prop.GetCheckInterval();
  m_initialDelay = m_prop.GetInitialUpdateDelay();
}

void CServerCommunicationsPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetCheckInterval(m_checkInterval);
  m_prop.SetInitialUpdateDelay(m_initialDelay);
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CDdeDeviceProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CServerCommunicationsPage(entry);
  return true;
}

}  // namespace nx::ddelink::pages
