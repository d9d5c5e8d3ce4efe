/*
 * Edits how strings are passed to clients, and also creates either device page for the framework.
 * The constructor loads the two values from the settings, the exchange moves them to and from the
 * controls, and StoreSettings merges them back. AssignDevicePage is the gate for both pages: it
 * checks the settings object's type, on which the pages' common base relies.
 */
#include "drivers/siemens/drv_s5_3964r/pages/string_page.h"

#include "drivers/siemens/drv_s5_3964r/pages/page_ids.h"
#include "drivers/siemens/drv_s5_3964r/pages/protocol_page.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace nx::s5_3964r::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;
constexpr SIZE kPageSize{340, 240};

// The label ends in 0x because the field holds bare digits. Neither template has an explanation
// above the controls, so both start them at 10.
#define S5_STRING_CONTROLS(top)                                                                                  \
  ControlTemplate{WC_BUTTON,                                                                                     \
                  kFullLengthCheck,                                                                              \
                  u"Pass full length strings to clients",                                                        \
                  BS_AUTOCHECKBOX | WS_TABSTOP,                                                                  \
                  {10, top, 300, top + 18}},                                                                     \
      ControlTemplate{WC_STATIC, kLabel, u"Replace null characters with: 0x", 0, {30, top + 28, 230, top + 46}}, \
      ControlTemplate {                                                                                          \
    WC_EDIT, kReplacementEdit, u"", WS_TABSTOP | WS_BORDER, { 230, top + 28, 270, top + 48 }                     \
  }

constexpr ControlTemplate kWizardControls[] = {S5_STRING_CONTROLS(10)};
constexpr ControlTemplate kSheetControls[] = {S5_STRING_CONTROLS(10)};

#undef S5_STRING_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kStringWizard, u"New Device - String Options", kPageSize, kWizardControls},
    {kStringSheet, u"String Options", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; b and B both give 11.
int HexDigit(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// One or two hexadecimal digits; anything else keeps the character as it was.
void ExchangeHexByte(CDataExchange* dx, int id, std::uint8_t& value) {
  CString text;
  // Two digits with a leading zero: 5 is shown as 05.
  if (!dx->m_bSaveAndValidate) text.Format(u"%02X", value);
  DDX_Text(dx, id, text);
  // An empty field is not an error and raises no message; the earlier value stays.
  if (!dx->m_bSaveAndValidate || text.GetLength() < 1 || text.GetLength() > 2) return;
  int parsed = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const int digit = HexDigit(static_cast<const WCHAR*>(text)[i]);
    // Leaves before value is touched, so 2G changes nothing, not even the first digit.
    if (digit < 0) return;
    // For 2A: 2 after the first digit, then 2 * 16 + 10 = 42.
    parsed = parsed * 16 + digit;
  }
  value = static_cast<std::uint8_t>(parsed);
}

}  // namespace

CStringOptionsPage::CStringOptionsPage(CDriverPageEntry* entry)
    : CS5DevicePage(entry, kStringWizard, kStringSheet, kStringHelp) {
  // Replaces the members' initial values with the device's own before the controls are filled.
  ReloadSettings();
  // The box has its own handler because it also opens the replacement field.
  HandleNotification(BN_CLICKED, kFullLengthCheck, [this] { OnFullLengthClicked(); });
  TrackChanges({}, {kReplacementEdit});
}

BOOL CStringOptionsPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kReplacementEdit)) edit->LimitText(2);
  return CDriverSettingsPage::OnInitDialog();
}

void CStringOptionsPage::DoDataExchange(CDataExchange* dx) {
  // The settings hold this flag as a number; the page keeps a bool and converts it on loading and
  // storing.
  DDX_Check(dx, static_cast<int>(kFullLengthCheck), m_fullLength);
  ExchangeHexByte(dx, static_cast<int>(kReplacementEdit), m_replacement);
}

void CStringOptionsPage::ReloadSettings() {
  const S5DeviceSettings s = m_prop.Get();
  m_fullLength = s.passFullLengthStrings != 0;
  m_replacement = s.nullReplacement;
}

// The Protocol Options page's fields stay as the settings hold them.
void CStringOptionsPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  // Reads the settings afresh, so values the other page stored in the meantime survive the Set
  // below.
  S5DeviceSettings s = m_prop.Get();
  s.passFullLengthStrings = m_fullLength ? 1 : 0;
  s.nullReplacement = m_replacement;
  m_prop.Set(s);
}

// With full length off, strings end at the first zero byte and there is nothing to replace.
void CStringOptionsPage::ApplyControlRules() { EnableControl(kReplacementEdit, m_fullLength); }

void CStringOptionsPage::OnFullLengthClicked() {
  OnControlChanged();
  // Must come before ApplyControlRules, which looks at the member and not at the box. If the box
  // is missing the member keeps its value.
  if (auto* box = GetDlgItemAs<CButton>(kFullLengthCheck)) m_fullLength = box->GetCheck() == BST_CHECKED;
  ApplyControlRules();
}

// A null settings object fails the cast too and gives false, so no page is built without one.
bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<C3964DeviceProp*>(entry->customProp) == nullptr) return false;
  if (entry->index == 0) {
    // The pointer is not kept here: the constructor passes the entry down to the page's base, and
    // the entry owns the page from then on.
    new CProtocolOptionsPage(entry);
    return true;
  }
  if (entry->index == 1) {
    new CStringOptionsPage(entry);
    return true;
  }
  return false;
}

}  // namespace nx::s5_3964r::pages
