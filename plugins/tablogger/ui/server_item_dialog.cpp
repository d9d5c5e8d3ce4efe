/*
 * Builds the dialog from a template registered at load and moves the item's three values between
 * members and controls. The caller fills the members before the dialog opens, and OnInitDialog
 * remembers the starting item ID. DoDataExchange then serves both directions, and when reading
 * back it compares a changed ID with the group's items.
 */
#include "plugins/tablogger/ui/server_item_dialog.h"

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextTitle = 52260;
constexpr UINT kTextAdd = 52167;
constexpr UINT kTextModify = 52168;
constexpr UINT kTextDuplicate = 52261;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextTitle, u"%s Server Item"},
    {kTextAdd, u"Add"},
    {kTextModify, u"Modify"},
    {kTextDuplicate, u"Item already exists. Please select an unique item ID."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr UINT kLabel = 0xFFFF;
// Rectangles are left, top, right, bottom. Each label stands just before its field, since its
// mnemonic moves the focus to the next control that can take it. The combo box reaches down to 200
// in a dialog 132 high because its height includes the dropped list.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, kLabel, u"&Item ID:", 0, {10, 12, 90, 26}},
    {WC_EDIT, CServerItemDlg::kItemId, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {96, 10, 380, 28}},
    {WC_STATIC, kLabel, u"Access &Path:", 0, {10, 40, 90, 54}},
    {WC_EDIT, CServerItemDlg::kAccessPath, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {96, 38, 380, 56}},
    {WC_STATIC, kLabel, u"&Data Type:", 0, {10, 68, 90, 82}},
    {WC_COMBOBOX, CServerItemDlg::kDataType, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {96, 66, 240, 200}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {230, 100, 300, 122}},
    {WC_BUTTON, IDCANCEL, u"Cancel", WS_TABSTOP, {310, 100, 380, 122}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CServerItemDlg::kTemplate, u"Add/Edit Server Item", {390, 132}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CServerItemDlg::CServerItemDlg(CLogGroupObj& group, CWnd* parent) : CDialog(kTemplate, parent), m_group(group) {}

BOOL CServerItemDlg::OnInitDialog() {
  m_initialId = m_itemId;
  CString title;
  title.Format(PlugInText(kTextTitle).c_str(), PlugInText(m_itemId.IsEmpty() ? kTextAdd : kTextModify).c_str());
  SetWindowText(title);
  // Attached before the base call below, which loads the controls through DoDataExchange and so
  // selects a type in this combo box.
  m_types.Attach(kDataType, this);
  for (UINT id : {kItemId, kAccessPath}) SendDlgItemMessage(static_cast<int>(id), EM_LIMITTEXT, kMaxText);
  return CDialog::OnInitDialog();
}

void CServerItemDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kItemId), m_itemId);
  DDV_MaxChars(dx, m_itemId, kMaxText);
  DDX_Text(dx, static_cast<int>(kAccessPath), m_accessPath);
  DDV_MaxChars(dx, m_accessPath, kMaxText);
  if (!dx->m_bSaveAndValidate) {
    m_types.SelectDataType(m_dataType);
    return;
  }
  m_dataType = m_types.SelectedDataType();
  // An unchanged ID must pass here, or the item would collide with its own entry in the group:
  // opened on "Tag1", "TAG1" is accepted, while "Tag2" is looked up below.
  if (m_itemId.CompareNoCase(static_cast<const WCHAR*>(m_initialId)) == 0) return;
  for (int i = 0; i < m_group.Items().GetCount(); ++i) {
    if (m_group.Items().At(i)->Get().ItemID.CompareNoCase(static_cast<const WCHAR*>(m_itemId)) != 0) continue;
    AfxMessageBox(PlugInText(kTextDuplicate).c_str(), MB_OK | MB_ICONEXCLAMATION);
    dx->PrepareEditCtrl(static_cast<int>(kItemId));
    // Fail leaves by an exception, so the loop ends at the first match. The members already hold
    // the rejected input by then; m_initialId still holds the opening ID for the next try.
    dx->Fail();
  }
}

}  // namespace nx::tablogger
