/*
 * Edits the link and request header settings of a device, as a wizard step or as a property sheet
 * page. The constructor copies the settings into m_shown, DoDataExchange moves values between
 * m_shown and the controls, and StoreSettings merges them back into the settings object.
 * ApplyControlRules enables the number fields from m_shown, so whatever changes a check box must
 * update m_shown before calling it.
 */
#include "drivers/siemens/drv_s5_3964r/pages/protocol_page.h"

#include "drivers/siemens/drv_s5_3964r/pages/page_ids.h"
#include "drivers/siemens/drv_s5_3964r/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace nx::s5_3964r::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The labels share this ID because no code here looks one up.
constexpr WORD kLabel = 0xFFFF;
constexpr SIZE kPageSize{340, 240};

// Both templates take their controls from this list, so they cannot drift apart; top is the upper
// edge of the first row. With 70 the last row ends at 70 + 130 = 200, inside the page height of
// 240.
#define S5_PROTOCOL_CONTROLS(top)                                                                                     \
  ControlTemplate{WC_BUTTON, kBccCheck, u"Use &BCC (3964R)", BS_AUTOCHECKBOX | WS_TABSTOP, {10, top, 300, top + 18}}, \
      ControlTemplate{WC_BUTTON,                                                                                      \
                      kCpuNumberCheck,                                                                                \
                      u"Specify &CPU number in packet:",                                                              \
                      BS_AUTOCHECKBOX | WS_TABSTOP,                                                                   \
                      {10, top + 28, 250, top + 46}},                                                                 \
      ControlTemplate{WC_EDIT, kCpuNumberEdit, u"", WS_TABSTOP | WS_BORDER, {260, top + 28, 300, top + 48}},          \
      ControlTemplate{WC_BUTTON,                                                                                      \
                      kHandshakeCheck,                                                                                \
                      u"Specify &handshaking flag in packet:",                                                        \
                      BS_AUTOCHECKBOX | WS_TABSTOP,                                                                   \
                      {10, top + 56, 300, top + 74}},                                                                 \
      ControlTemplate{WC_STATIC, kLabel, u"Byte:", 0, {30, top + 82, 80, top + 100}},                                 \
      ControlTemplate{WC_EDIT, kHandshakeByteEdit, u"", WS_TABSTOP | WS_BORDER, {80, top + 82, 130, top + 102}},      \
      ControlTemplate{WC_STATIC, kLabel, u"Bit:", 0, {150, top + 82, 190, top + 100}},                                \
      ControlTemplate{WC_EDIT, kHandshakeBitEdit, u"", WS_TABSTOP | WS_BORDER, {190, top + 82, 230, top + 102}},      \
      ControlTemplate {                                                                                               \
    WC_BUTTON, kReverseCheck, u"&Reverse byte order (HI - LO)", BS_AUTOCHECKBOX | WS_TABSTOP, {                       \
      10, top + 112, 300, top + 130                                                                                   \
    }                                                                                                                 \
  }

// The explanation fills the page down to 60, so the controls start at 70.
constexpr ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"The byte check character (BCC) is used in 3964R but not in 3964.  Specify CPU number for multi-CPU "
     u"systems. Select optional handshaking options.",
     0,
     {10, 10, 330, 60}},
    S5_PROTOCOL_CONTROLS(70)};

// The sheet has no explanation, so its controls start at 10.
constexpr ControlTemplate kSheetControls[] = {S5_PROTOCOL_CONTROLS(10)};

#undef S5_PROTOCOL_CONTROLS

constexpr DialogTemplate kTemplates[] = {
    {kProtocolWizard, u"New Device - Protocol Options", kPageSize, kWizardControls},
    {kProtocolSheet, u"Protocol Options", kPageSize, kSheetControls},
};
// Its constructor gets the templates during static initialization; the page then names them by
// number alone.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// A number of the page out of its range: its message, and the page stays.
void CheckRange(CDataExchange* dx, int value, int low, int high, UINT message) {
  // Values on their way to the controls are not checked, so a stored number out of range can still
  // be shown and corrected. The two limits fill the placeholders of the message.
  if (!dx->m_bSaveAndValidate || (value >= low && value <= high)) return;
  FwMessageBox(message, low, high);
  dx->Fail();
}

}  // namespace

CProtocolOptionsPage::CProtocolOptionsPage(CDriverPageEntry* entry)
    : CS5DevicePage(entry, kProtocolWizard, kProtocolSheet, kProtocolHelp) {
  // Fills m_shown before any exchange can put its values into the controls.
  ReloadSettings();
  // The two boxes that open number fields need their own handler, as a click must also enable or
  // disable those fields. The remaining controls just mark the page as changed.
  HandleNotification(BN_CLICKED, kCpuNumberCheck, [this] { OnBoxClicked(); });
  HandleNotification(BN_CLICKED, kHandshakeCheck, [this] { OnBoxClicked(); });
  TrackChanges({kBccCheck, kReverseCheck}, {kCpuNumberEdit, kHandshakeByteEdit, kHandshakeBitEdit});
}

BOOL CProtocolOptionsPage::OnInitDialog() {
  // These limits cap the length, not the value: a CPU number of 9 or a flag byte of 999 can still
  // be typed and is caught by CheckRange.
  if (auto* edit = GetDlgItemAs<CEdit>(kCpuNumberEdit)) edit->LimitText(1);
  if (auto* edit = GetDlgItemAs<CEdit>(kHandshakeByteEdit)) edit->LimitText(3);
  if (auto* edit = GetDlgItemAs<CEdit>(kHandshakeBitEdit)) edit->LimitText(1);
  return CDriverSettingsPage::OnInitDialog();
}

// Runs in both directions: settings to controls when the page is shown, controls to settings when
// values are taken.
void CProtocolOptionsPage::DoDataExchange(CDataExchange* dx) {
  DDX_CheckFlag(dx, static_cast<int>(kBccCheck), m_shown.useBcc);
  DDX_CheckFlag(dx, static_cast<int>(kCpuNumberCheck), m_shown.cpuNumberGiven);
  // The numbers pass through int and are narrowed at the end, after the range checks. Narrowed
  // first, a typed 300 would become 300 - 256 = 44 and pass as a flag byte.
  int cpu = m_shown.cpuNumber;
  DDX_Text(dx, static_cast<int>(kCpuNumberEdit), cpu);
  CheckRange(dx, cpu, kMinCpuNumber, kMaxCpuNumber, strings::kCpuNumberRange);
  DDX_CheckFlag(dx, static_cast<int>(kHandshakeCheck), m_shown.handshakeGiven);
  int flagByte = m_shown.handshakeByte;
  DDX_Text(dx, static_cast<int>(kHandshakeByteEdit), flagByte);
  CheckRange(dx, flagByte, 0, kMaxHandshakeByte, strings::kHandshakeByteRange);
  int flagBit = m_shown.handshakeBit;
  DDX_Text(dx, static_cast<int>(kHandshakeBitEdit), flagBit);
  CheckRange(dx, flagBit, 0, kMaxHandshakeBit, strings::kHandshakeBitRange);
  DDX_CheckFlag(dx, static_cast<int>(kReverseCheck), m_shown.reverseByteOrder);
  m_shown.cpuNumber = static_cast<std::uint8_t>(cpu);
  m_shown.handshakeByte = static_cast<std::uint8_t>(flagByte);
  m_shown.handshakeBit = static_cast<std::uint8_t>(flagBit);
}

// Takes a copy; edits stay in it until StoreSettings runs.
void CProtocolOptionsPage::ReloadSettings() { m_shown = m_prop.Get(); }

// The String Options page's fields stay as the settings hold them.
void CProtocolOptionsPage::StoreSettings() {
  // An untouched sheet page stores nothing, while a wizard page stores even its defaults.
  if (!IsWizardPage() && !IsModified()) return;
  // Starts from the current settings instead of storing m_shown whole: its string fields date from
  // the last reload and would undo what the other page has stored since.
  S5DeviceSettings s = m_prop.Get();
  s.useBcc = m_shown.useBcc;
  s.cpuNumberGiven = m_shown.cpuNumberGiven;
  s.cpuNumber = m_shown.cpuNumber;
  s.handshakeGiven = m_shown.handshakeGiven;
  s.handshakeByte = m_shown.handshakeByte;
  s.handshakeBit = m_shown.handshakeBit;
  s.reverseByteOrder = m_shown.reverseByteOrder;
  m_prop.Set(s);
}

// Works from m_shown, not from the boxes. A disabled field keeps its number, which is stored along
// with the cleared box.
void CProtocolOptionsPage::ApplyControlRules() {
  EnableControl(kCpuNumberEdit, m_shown.cpuNumberGiven != 0);
  EnableControl(kHandshakeByteEdit, m_shown.handshakeGiven != 0);
  EnableControl(kHandshakeBitEdit, m_shown.handshakeGiven != 0);
}

void CProtocolOptionsPage::OnBoxClicked() {
  // Marks the page as changed, without which StoreSettings would skip it on the sheet.
  OnControlChanged();
  // Reads just the two boxes. A full exchange would also check the numbers and could raise a range
  // message while one is half typed. A box that is not there counts as cleared.
  const auto checked = [this](UINT id) {
    auto* box = GetDlgItemAs<CButton>(id);
    return box != nullptr && box->GetCheck() == BST_CHECKED ? 1u : 0u;
  };
  m_shown.cpuNumberGiven = checked(kCpuNumberCheck);
  m_shown.handshakeGiven = checked(kHandshakeCheck);
  ApplyControlRules();
}

}  // namespace nx::s5_3964r::pages
