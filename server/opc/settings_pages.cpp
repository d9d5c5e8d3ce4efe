/*
 * Shows the two OPC settings pages, each working on its own copy of the values. The constructor
 * takes the copy from the settings, OnInitDialog puts it into the controls, and clicks and edits
 * change only the copy or the controls and mark the page modified. Nothing reaches the settings
 * before OnApply. Both pages show their options as root items of a check box tree, and an item's
 * position is what ties it to its option.
 */
#include "server/opc/settings_pages.h"

#include <atomic>

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/tree_view_messages.h"
#include "server/model/dialogs/dialog_services.h"

namespace nx::opc {
namespace {

constexpr UINT kMsgDcomSecurityChange = 1863;
constexpr UINT kDaOptionStrings = 6450;  // 6450 to 6456
// The compliance options' labels: 6502 is not used.
constexpr UINT kComplianceOptionStrings[kComplianceOptionCount] = {6500, 6501, 6503, 6504, 6505, 6506, 6507};
// Two digits are enough for the upper limits of 30 and 60. A number such as 99 can still be typed;
// DaPageValues::Apply clamps it.
constexpr int kMaxSecondsChars = 2;

constexpr DWORD kTreeStyle = WS_TABSTOP | WS_BORDER | TVS_CHECKBOXES;

// Each spin control has to follow its edit directly: UDS_AUTOBUDDY takes the control before it as
// its buddy, and UDS_SETBUDDYINT writes the number there.
constexpr nx::ui::ControlTemplate kDaControls[] = {
    {WC_TREEVIEW, COpcDaSettingsPage::kOptionTree, u"", kTreeStyle, {10, 10, 300, 150}},
    {WC_STATIC, 0xFFFF, u"&Shutdown wait (s):", 0, {10, 162, 150, 178}},
    {WC_EDIT, COpcDaSettingsPage::kShutdownEdit, u"", WS_TABSTOP | ES_NUMBER, {160, 160, 200, 180}},
    {UPDOWN_CLASS,
     COpcDaSettingsPage::kShutdownSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {200, 160, 216, 180}},
    {WC_STATIC, 0xFFFF, u"S&ynchronous wait (s):", 0, {10, 190, 150, 206}},
    {WC_EDIT, COpcDaSettingsPage::kSynchronousEdit, u"", WS_TABSTOP | ES_NUMBER, {160, 188, 200, 208}},
    {UPDOWN_CLASS,
     COpcDaSettingsPage::kSynchronousSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {200, 188, 216, 208}},
};
constexpr nx::ui::ControlTemplate kComplianceControls[] = {
    {WC_BUTTON,
     COpcComplianceSettingsPage::kCompliantBox,
     u"&Compliant",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 10, 200, 26}},
    {WC_TREEVIEW, COpcComplianceSettingsPage::kOptionTree, u"", kTreeStyle, {10, 34, 300, 200}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {COpcDaSettingsPage::kTemplate, u"OPC DA", {320, 220}, kDaControls},
    {COpcComplianceSettingsPage::kTemplate, u"OPC Compliance", {320, 220}, kComplianceControls},
};
// Constructing this object at program start hands over the templates, which the pages then name by
// ID only.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Message 1863 is shown for the first change of the security option in a process only.
std::atomic<bool> g_explainDcomSecurity{true};

void OfferHelp(CPropertyPage& page, DWORD helpContext) {
  page.m_psp.dwFlags |= PSP_HASHELP;
  // The context is captured by value because the handler runs long after this function has
  // returned.
  page.HandleCommand(IDHELP, [helpContext] { nx::model::Dialogs().WinHelp(helpContext, HELP_CONTEXT); });
}

// Root items in order, each with its label, check and index.
template <std::size_t N>
void FillOptions(CTreeCtrl& tree, const UINT (&labels)[N], const std::array<bool, N>& checks) {
  // The tree is emptied first, since the compliance page fills it again on each click on its box.
  tree.DeleteAllItems();
  for (std::size_t i = 0; i < N; ++i) {
    CString label;
    label.LoadString(labels[i]);
    const HTREEITEM item = tree.InsertItem(label);
    tree.SetCheck(item, checks[i] ? TRUE : FALSE);
    tree.SetItemData(item, i);
  }
}

template <std::size_t N>
std::array<bool, N> ReadOptions(const CTreeCtrl& tree) {
  // Checks start as false, so an option without an item in the tree reads as off. Items are
  // matched by position, not by their stored index.
  std::array<bool, N> checks{};
  std::size_t i = 0;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr && i < N; item = tree.GetNextSiblingItem(item)) {
    checks[i++] = tree.GetCheck(item) != FALSE;
  }
  return checks;
}

// The labels stand in the order of DaPageValues::flags, so label i names flag i.
constexpr UINT kDaLabels[7] = {kDaOptionStrings,     kDaOptionStrings + 1, kDaOptionStrings + 2, kDaOptionStrings + 3,
                               kDaOptionStrings + 4, kDaOptionStrings + 5, kDaOptionStrings + 6};

}  // namespace

COpcDaSettingsPage::COpcDaSettingsPage(COpcDaSettings& settings)
    : CPropertyPage(kTemplate), m_settings(settings), m_values(DaPageValues::From(settings)) {
  HandleNotify(NM_CLICK, kOptionTree, [this](NMHDR*, LRESULT*) { OnTreeClicked(); });
  HandleNotification(EN_CHANGE, kShutdownEdit, [this] { SetModified(TRUE); });
  HandleNotification(EN_CHANGE, kSynchronousEdit, [this] { SetModified(TRUE); });
  OfferHelp(*this, kHelpContext);
}

CTreeCtrl& COpcDaSettingsPage::Tree() { return *static_cast<CTreeCtrl*>(GetDlgItem(kOptionTree)); }

BOOL COpcDaSettingsPage::OnInitDialog() {
  // The base class comes first; the code below needs the controls to exist.
  CPropertyPage::OnInitDialog();
  FillOptions(Tree(), kDaLabels, m_values.flags);
  GetDlgItem(kShutdownEdit)->SendMessage(EM_LIMITTEXT, kMaxSecondsChars);
  GetDlgItem(kSynchronousEdit)->SendMessage(EM_LIMITTEXT, kMaxSecondsChars);
  GetDlgItem(kShutdownSpin)->SendMessage(UDM_SETRANGE32, 1, 30);
  GetDlgItem(kSynchronousSpin)->SendMessage(UDM_SETRANGE32, 5, 60);
  // Comes last because filling the edits raises EN_CHANGE, whose handler marks the page modified
  // although the user has changed nothing.
  SetModified(FALSE);
  return TRUE;
}

// Carries only the two waits, in either direction; the flags move through FillOptions and
// ReadOptions.
void COpcDaSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kShutdownEdit, m_values.shutdownSeconds);
  DDX_Text(dx, kSynchronousEdit, m_values.synchronousSeconds);
}

void COpcDaSettingsPage::OnTreeClicked() {
  const auto checks = ReadOptions<7>(Tree());
  // A click need not change a check box, for example one on a label, and then the page stays as it
  // was.
  if (checks == m_values.flags) return;
  const bool securityChanged = checks[kDcomSecurityOption] != m_values.flags[kDcomSecurityOption];
  m_values.flags = checks;
  SetModified(TRUE);
  // The && order matters: the exchange runs only for a change of the security option, so other
  // clicks do not use up the single message.
  if (securityChanged && g_explainDcomSecurity.exchange(false)) AfxMessageBox(kMsgDcomSecurityChange, MB_OK);
}

BOOL COpcDaSettingsPage::OnApply() {
  // The tree is read again so that the flags written are those it shows now. The waits are taken
  // from m_values as the last data exchange left them, and Apply clamps them.
  m_values.flags = ReadOptions<7>(Tree());
  m_values.Apply(m_settings);
  SetModified(FALSE);
  return CPropertyPage::OnApply();
}

COpcComplianceSettingsPage::COpcComplianceSettingsPage(COpcComplianceSettings& settings)
    : CPropertyPage(kTemplate), m_settings(settings), m_values(CompliancePageValues::From(settings)) {
  HandleNotify(NM_CLICK, kOptionTree, [this](NMHDR*, LRESULT*) { OnTreeClicked(); });
  HandleNotification(BN_CLICKED, kCompliantBox, [this] { OnCompliantClicked(); });
  OfferHelp(*this, kHelpContext);
}

CTreeCtrl& COpcComplianceSettingsPage::Tree() { return *static_cast<CTreeCtrl*>(GetDlgItem(kOptionTree)); }

BOOL COpcComplianceSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CheckDlgButton(kCompliantBox, m_values.compliantBox ? BST_CHECKED : BST_UNCHECKED);
  FillTree();
  SetModified(FALSE);
  return TRUE;
}

// Shows the current options and greys the tree while "Compliant" is checked, so that single
// options can be changed only after the box is cleared.
void COpcComplianceSettingsPage::FillTree() {
  FillOptions(Tree(), kComplianceOptionStrings, m_values.options);
  Tree().EnableWindow(m_values.compliantBox ? FALSE : TRUE);
}

void COpcComplianceSettingsPage::OnTreeClicked() {
  const auto checks = ReadOptions<kComplianceOptionCount>(Tree());
  if (checks == m_values.options) return;
  m_values.options = checks;
  SetModified(TRUE);
}

void COpcComplianceSettingsPage::OnCompliantClicked() {
  // The values change before the tree is filled: checking the box replaces the options with the
  // compliant set, and the refill makes that visible. Clearing it leaves the same checks in place
  // and enables the tree.
  m_values.CheckCompliant(IsDlgButtonChecked(kCompliantBox) == BST_CHECKED);
  FillTree();
  SetModified(TRUE);
}

BOOL COpcComplianceSettingsPage::OnApply() {
  // Whether the settings become compliant follows from these checks, not from the box.
  m_values.options = ReadOptions<kComplianceOptionCount>(Tree());
  m_values.Apply(m_settings);
  SetModified(FALSE);
  return CPropertyPage::OnApply();
}

}  // namespace nx::opc
