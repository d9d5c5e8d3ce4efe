/*
 * Lets the user edit a device's scaling switch, scaling factor and input type on a wizard page or
 * a property sheet page that share controls and code. Values travel from the device's settings
 * into the members (ReloadSettings), between members and controls (DoDataExchange), and back to
 * the settings (StoreSettings). AssignDevicePage tests the type of the entry's property object
 * first, because the constructor casts it without a test.
 */
#include "drivers/ab_pccc/tempctl/pages/value_scaling_page.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/ab_pccc/tempctl/models.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace nx::tempctl::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<UINT, 1> kWizardOrder{kWizardPage};
constexpr DWORD kHelpContext = 3000;
constexpr WORD kLabel = 0xFFFF;
constexpr SIZE kPageSize{340, 240};
constexpr int kMaxFactorCharacters = 10;
// The position in this list is the value of m_inputType, 0 or 1; the combo box has no sorting
// style, so the order holds.
constexpr const WCHAR* kInputTypes[] = {u"TC/Pt Multi Input", u"Analog Input"};

// The offset top moves the whole group: 110 under the wizard's text, 10 on the sheet. The control
// IDs are the same on both, so one set of handlers serves either page.
#define TEMPCTL_SCALING_CONTROLS(top)                                                                               \
  ControlTemplate{                                                                                                  \
      WC_BUTTON, kScalingCheck, u"Process Value Scaling", BS_AUTOCHECKBOX | WS_TABSTOP, {10, top, 250, top + 18}},  \
      ControlTemplate{WC_STATIC, kLabel, u"Process Value Scaling Factor:", 0, {10, top + 30, 190, top + 48}},       \
      ControlTemplate{WC_EDIT, kScalingFactorEdit, u"", WS_TABSTOP | WS_BORDER, {190, top + 30, 290, top + 52}},    \
      ControlTemplate{WC_STATIC, kLabel, u"Input Type:", 0, {10, top + 64, 190, top + 82}}, ControlTemplate {       \
    WC_COMBOBOX, kInputTypeList, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, { 190, top + 64, 330, top + 140 } \
  }

constexpr ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"Select whether to enable Process Value Scaling and Input Type for Enhanced Models only.\n\nIf the Box is "
     u"Checked, then Process Value Scaling will be Enabled and the Process Value Scaling Factor used for all "
     u"Applicable Tags.\n\nNote: Range = 0.1 to 1,000",
     0,
     {10, 10, 330, 100}},
    TEMPCTL_SCALING_CONTROLS(110)};

constexpr ControlTemplate kSheetControls[] = {TEMPCTL_SCALING_CONTROLS(10)};

#undef TEMPCTL_SCALING_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kWizardPage, u"New Device - Process Value Scaling", kPageSize, kWizardControls},
    {kSheetPage, u"Value Scaling", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CValueScalingPage::CValueScalingPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kWizardPage, kSheetPage, kHelpContext),
      m_prop(*static_cast<CBulletin900DeviceProp*>(entry->customProp)) {
  ReloadSettings();
  HandleNotification(BN_CLICKED, kScalingCheck, [this] { OnScalingClicked(); });
  TrackChanges({}, {kScalingFactorEdit}, {kInputTypeList});
}

BOOL CValueScalingPage::OnInitDialog() {
  // The entries go in before the base class runs, since an index can only be selected in a list
  // that already has them.
  if (auto* list = GetDlgItemAs<CComboBox>(kInputTypeList)) {
    for (const WCHAR* type : kInputTypes) list->AddString(type);
  }
  if (auto* edit = GetDlgItemAs<CEdit>(kScalingFactorEdit)) edit->LimitText(kMaxFactorCharacters);
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT CValueScalingPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CValueScalingPage::OnWizardNext() {
  // Input that fails the exchange returns -1, which keeps the wizard on this page. Going back
  // makes no such check.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// The factor is checked only while scaling is on: off, its field is disabled and kept as it is.
void CValueScalingPage::DoDataExchange(CDataExchange* dx) {
  // The check box is exchanged first because its state decides whether the factor is checked, and
  // a DDV call has to follow the DDX call of its own control.
  DDX_Check(dx, static_cast<int>(kScalingCheck), m_scaling);
  DDX_Text(dx, static_cast<int>(kScalingFactorEdit), m_factor);
  if (m_scaling) DDV_MinMaxDouble(dx, m_factor, kMinScalingFactor, kMaxScalingFactor);
  DDX_CBIndex(dx, static_cast<int>(kInputTypeList), m_inputType);
}

void CValueScalingPage::ReloadSettings() {
  const Bulletin900DeviceSettings s = m_prop.Get();
  m_scaling = s.processValueScaling != 0;
  m_factor = s.scalingFactor;
  // Any stored value other than kInputAnalog is shown as TC/Pt.
  m_inputType = s.inputType == kInputAnalog ? 1 : 0;
}

void CValueScalingPage::StoreSettings() {
  // The wizard stores even untouched values, so a new device gets what the page shows; the sheet
  // writes only after a change.
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.Set({.scalingFactor = static_cast<float>(m_factor),
              .processValueScaling = m_scaling ? 1u : 0u,
              .inputType = m_inputType == 1 ? kInputAnalog : kInputTcPt});
}

void CValueScalingPage::ApplyControlRules() {
  EnableControl(kScalingFactorEdit, m_scaling);
  EnableControl(kInputTypeList, Enhanced());
}

bool CValueScalingPage::Enhanced() const {
  CDevice* device = Entry().device;
  // A name that is not in the model table gives -1, which counts as not enhanced.
  return device != nullptr && device->GetModel() != nullptr && IsEnhanced(ModelIndex(device->GetModel()));
}

void CValueScalingPage::OnScalingClicked() {
  OnControlChanged();
  // Read straight from the box: a full UpdateData would also validate the factor, so a click could
  // raise a message about a half-typed number.
  if (auto* box = GetDlgItemAs<CButton>(kScalingCheck)) m_scaling = box->GetCheck() == BST_CHECKED;
  if (!IsWizardPage() && IsInUse()) return;
  EnableControl(kScalingFactorEdit, m_scaling);
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CBulletin900DeviceProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CValueScalingPage(entry);
  return true;
}

}  // namespace nx::tempctl::pages
