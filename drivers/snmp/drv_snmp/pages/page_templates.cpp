// The dialog templates of the driver's device pages, and the texts only they use.
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/snmp/drv_snmp/pages/page_ids.h"
#include "platform/resources/string_table.h"

namespace nx::snmp::pages {
namespace {

using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::kit::pages::kSpin;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The fixed lists come sorted from the template; the pages remove the style and keep the
// order they add.
constexpr DWORD kList = CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP | WS_VSCROLL;
// Typing is possible besides choosing from the list, as the community needs. There is no CBS_SORT,
// so entries stay as added.
constexpr DWORD kEditableList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// ES_PASSWORD masks what is typed; otherwise these fields behave like kEdit.
constexpr DWORD kPassphrase = ES_PASSWORD | kEdit;
constexpr LONG kLabelLeft = 10;
constexpr LONG kLabelRight = 170;
constexpr LONG kFieldLeft = 175;
// Distance between the tops of two rows. A field is 22 high unless told otherwise, which leaves 4
// between neighbours.
constexpr LONG kRow = 26;

// The label sits 2 below the row's top and is 18 high, which centres it on a 22 high field: top 36
// gives {10, 38, 170, 56}.
constexpr RECT LabelAt(LONG top) { return {kLabelLeft, top + 2, kLabelRight, top + 20}; }
// For a combo box the height includes the dropped list, so those callers pass 90 or 110 instead of
// the default 22. Top 36, width 60 gives {175, 36, 235, 58}.
constexpr RECT FieldAt(LONG top, LONG width, LONG height = 22) {
  return {kFieldLeft, top, kFieldLeft + width, top + height};
}

// The static text must come directly before its control: a mnemonic in a label moves the focus to
// the next control in the dialog's order. 0xFFFF marks a label that no code looks up by ID.
constexpr std::array<ControlTemplate, 2> Labelled(const WCHAR* label, const WCHAR* cls, UINT id, DWORD style, LONG top,
                                                  LONG width, LONG height = 22) {
  return {ControlTemplate{WC_STATIC, 0xFFFF, label, 0, LabelAt(top)},
          ControlTemplate{cls, id, u"", style, FieldAt(top, width, height)}};
}

// A numeric edit and its spin button, labelled.
constexpr std::array<ControlTemplate, 3> SpinRow(const WCHAR* label, UINT edit, UINT spin, LONG top) {
  // The spin is a strip 16 wide that touches the edit's right side: 175 to 235 for the edit, 235
  // to 251 for the spin.
  return {ControlTemplate{WC_STATIC, 0xFFFF, label, 0, LabelAt(top)},
          ControlTemplate{WC_EDIT, edit, u"", kNumberEdit, FieldAt(top, 60)},
          ControlTemplate{UPDOWN_CLASS, spin, u"", kSpin, {kFieldLeft + 60, top, kFieldLeft + 76, top + 22}}};
}

// The text belongs to the box itself, so no label is needed. It is an array of one so that Join
// can take it like the longer rows.
constexpr std::array<ControlTemplate, 1> Check(const WCHAR* text, UINT id, LONG top) {
  return {ControlTemplate{WC_BUTTON, id, text, kCheckBox, {kLabelLeft, top, 330, top + 20}}};
}

constexpr auto VersionRow(LONG top) { return Labelled(u"SNMP &version:", WC_COMBOBOX, kVersion, kList, top, 120, 90); }
// Takes two rows, so whatever follows must start at top + 2 * kRow. The trap page uses the same
// two IDs for its own port and protocol, hence an ID here means something only together with its
// page.
constexpr auto PortRows(LONG top) {
  return Join(Labelled(u"&Port:", WC_EDIT, kPort, kNumberEdit, top, 60),
              Labelled(u"P&rotocol:", WC_COMBOBOX, kProtocol, kList, top + kRow, 80, 90));
}
constexpr auto CommunityRow(const WCHAR* label, LONG top) {
  return Labelled(label, WC_COMBOBOX, kCommunity, kEditableList, top, 150, 110);
}
// Takes three rows. The lock shares the third with the floor's edit, which ends at 265, while the
// box starts at 275.
constexpr auto RequestRows(LONG top) {
  return Join(
      SpinRow(u"&Maximum items per request:", kItemsPerRequest, kItemsPerRequestSpin, top),
      Check(u"Post an &error message for non-existent tags", kLogNonExistingTags, top + kRow),
      Labelled(u"Scan rate &floor (milliseconds):", WC_EDIT, kScanRateFloor, kNumberEdit, top + 2 * kRow, 90),
      std::array<ControlTemplate, 1>{ControlTemplate{WC_BUTTON,
                                                     kScanRateFloorLock,
                                                     u"&Lock",
                                                     kCheckBox,
                                                     {kFieldLeft + 100, top + 2 * kRow, 330, top + 2 * kRow + 20}}});
}

constexpr auto kVersionControls = VersionRow(10);
constexpr auto kPortControls = PortRows(10);
constexpr auto kCommunityControls = Join(CommunityRow(u"&Community:", 10), RequestRows(10 + kRow));
// The property page holds in one page what the wizard spreads over its version, port and community
// pages. The tops are 10, 36 and 62 for the ports, 88, then 114, 140 and 166 for the requests. The
// mnemonics v, p, r, c, m, e, f and l must stay distinct, since they meet on this page.
constexpr auto kCommunicationsControls =
    Join(VersionRow(10), PortRows(10 + kRow), CommunityRow(u"&Community:", 10 + 3 * kRow), RequestRows(10 + 4 * kRow));

// PortRows fills the rows at 36 and 62, so the community comes at 10 + 3 * kRow = 88. The label
// texts differ from the communications page to keep e, p, r, c, v and l distinct here.
constexpr auto kTrapControls = Join(Check(u"&Enable SNMP Trap", kTrapEnabled, 10), PortRows(10 + kRow),
                                    CommunityRow(u"Trap &community:", 10 + 3 * kRow),
                                    SpinRow(u"Trap e&vents to collect:", kTrapEvents, kTrapEventsSpin, 10 + 4 * kRow),
                                    SpinRow(u"Fie&lds per event:", kTrapFields, kTrapFieldsSpin, 10 + 5 * kRow));

// The port list is a plain edit, not a numeric one, because it takes commas and dashes as well as
// digits.
constexpr auto kAnalystControls =
    Join(Check(u"&Enable (for network switches only)", kAnalystEnabled, 10),
         SpinRow(u"Number of &ports:", kAnalystPorts, kAnalystPortsSpin, 10 + kRow),
         SpinRow(u"Port status &0 limit (%):", kPortStatusLimit0, kPortStatusLimit0Spin, 10 + 2 * kRow),
         SpinRow(u"Port status &1 limit (%):", kPortStatusLimit1, kPortStatusLimit1Spin, 10 + 3 * kRow),
         SpinRow(u"Points in &moving average:", kMovingAveragePoints, kMovingAveragePointsSpin, 10 + 4 * kRow),
         Labelled(u"E&xclude ports:", WC_EDIT, kExcludePorts, kEdit, 10 + 5 * kRow, 150));

constexpr auto kAuthControls =
    Join(Check(u"&Authentication On", kAuthenticationOn, 10),
         Labelled(u"&User name:", WC_EDIT, kUserName, kEdit, 10 + kRow, 150),
         Labelled(u"&Passphrase:", WC_EDIT, kAuthenticationPassphrase, kPassphrase, 10 + 2 * kRow, 150),
         Labelled(u"&Retype passphrase:", WC_EDIT, kAuthenticationRetype, kPassphrase, 10 + 3 * kRow, 150),
         Labelled(u"Authentication &style:", WC_COMBOBOX, kAuthenticationStyle, kList, 10 + 4 * kRow, 80, 90));

// Without a user name row the passphrases stand one row higher than on the authentication page.
constexpr auto kPrivacyControls =
    Join(Check(u"Pri&vacy On", kPrivacyOn, 10),
         Labelled(u"&Passphrase:", WC_EDIT, kPrivacyPassphrase, kPassphrase, 10 + kRow, 150),
         Labelled(u"&Retype passphrase:", WC_EDIT, kPrivacyRetype, kPassphrase, 10 + 2 * kRow, 150),
         Labelled(u"Encryption &style:", WC_COMBOBOX, kEncryptionStyle, kList, 10 + 3 * kRow, 80, 90));

// The trap and analyst pages use one control array under two template IDs, so a change to either
// array shows in both the wizard and the property sheet. The end page has neither title nor
// controls.
constexpr DialogTemplate kTemplates[] = {
    {kVersionWizard, u"New Device - SNMP Communications", kPageSize, kVersionControls},
    {kPortWizard, u"New Device - SNMP Communications", kPageSize, kPortControls},
    {kCommunityWizard, u"New Device - SNMP Communications", kPageSize, kCommunityControls},
    {kTrapWizard, u"New Device - SNMP Trap", kPageSize, kTrapControls},
    {kAnalystWizard, u"New Device - Network Analyst", kPageSize, kAnalystControls},
    {kV3AuthWizard, u"New Device - SNMP v3 Security", kPageSize, kAuthControls},
    {kV3PrivacyWizard, u"New Device - SNMP v3 Security", kPageSize, kPrivacyControls},
    {kWizardEnd, u"", kPageSize, {}},
    {kCommunicationsProperty, u"SNMP Communications", kPageSize, kCommunicationsControls},
    {kTrapProperty, u"SNMP Trap", kPageSize, kTrapControls},
    {kAnalystProperty, u"Network Analyst", kPageSize, kAnalystControls},
};
// Registers the table when the namespace's static objects are constructed. kTemplates is a
// compile-time constant, so it is complete by then whatever the order of initialization.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The page tests compare the two mismatch texts, the port list text and the limit text literally,
// down to the double space between sentences. A change of wording has to be made there too.
constexpr nx::resources::StringEntry kPageStrings[] = {
    {kAuthenticationMismatch,
     u"The authentication passphrase fields do not match.  Please retype the passphrase identically in both fields."},
    {kPrivacyMismatch,
     u"The privacy passphrase fields do not match.  Please retype the passphrase identically in both fields."},
    {kReadCommunity, u"public"},
    {kWriteCommunity, u"private"},
    {kSha, u"SHA"},
    {kMd5, u"MD5"},
    {kDes, u"DES"},
    {kAes, u"AES"},
    {kExcludePortsCharacters, u"'Exclude Ports' list may only contain numbers, commas and dashes."},
    {kPortStatusLimitOrder, u"Port status 0 limit must be less than Port status 1 limit"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::snmp::pages
