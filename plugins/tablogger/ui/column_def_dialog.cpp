/*
 * Edits a copy of a column definition, which the caller reads back from m_column and m_typeName.
 * OnInitDialog fills the type list and picks the column's type before the base class loads the
 * fields; ShowLength then matches the visible controls to that type, and does so again on each
 * change of selection. On OK, DoDataExchange copies the controls back and checks the length only
 * for character types.
 */
#include "plugins/tablogger/ui/column_def_dialog.h"

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/sql_type_names.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextAddTitle = 52262;
constexpr UINT kTextModifyTitle = 52263;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextAddTitle, u"Add Column Definition"},
    {kTextModifyTitle, u"Modify Column Definition"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

// The SQL types a column may take, in the order the list offers them.
constexpr int16_t kOfferedTypes[] = {0, -7, -6, 1, -5, 2, 3, 9, 10, 11, 12, -1, -9, -10, -8, 4, 5, 7, 6, 8};

constexpr UINT kLabel = 0xFFFF;
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, kLabel, u"Column &Name:", 0, {10, 12, 100, 26}},
    {WC_EDIT, CColumnDefDlg::kName, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 10, 330, 28}},
    {WC_STATIC, kLabel, u"Data &Type:", 0, {10, 40, 100, 54}},
    {WC_COMBOBOX, CColumnDefDlg::kType, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {106, 38, 330, 200}},
    {WC_STATIC, CColumnDefDlg::kLengthLabel, u"&Length:", 0, {10, 68, 100, 82}},
    {WC_EDIT, CColumnDefDlg::kLength, u"", ES_NUMBER | WS_BORDER | WS_TABSTOP, {106, 66, 180, 84}},
    {UPDOWN_CLASS,
     CColumnDefDlg::kLengthSpin,
     u"",
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     {180, 66, 196, 84}},
    {WC_STATIC, CColumnDefDlg::kNote, u"This data type takes no length.", 0, {10, 68, 330, 82}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {180, 100, 250, 122}},
    {WC_BUTTON, IDCANCEL, u"Cancel", WS_TABSTOP, {260, 100, 330, 122}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CColumnDefDlg::kTemplate, u"Column Definition", {340, 132}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CColumnDefDlg::CColumnDefDlg(const CConfigColumnAlias& column, CWnd* parent)
    : CDialog(kTemplate, parent), m_column(column) {
  HandleNotification(CBN_SELCHANGE, kType, [this] { ShowLength(); });
}

BOOL CColumnDefDlg::OnInitDialog() {
  SetWindowText(PlugInText(m_column.ColumnHeader.IsEmpty() ? kTextAddTitle : kTextModifyTitle).c_str());
  m_types.SubclassDlgItem(kType, this);
  // Row 0 stays chosen when the column's type is not among those offered.
  int chosen = 0;
  for (int16_t type : kOfferedTypes) {
    const int row = m_types.AddString(SqlTypeName(type));
    // Types can be negative, so the 16-bit pattern is stored and cast back on reading: -7 is kept
    // as 65529 and becomes -7 again as int16_t.
    m_types.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint16_t>(type)));
    if (type == m_column.SqlDataType) chosen = row;
  }
  m_types.SetCurSel(chosen);
  SendDlgItemMessage(static_cast<int>(kName), EM_LIMITTEXT, kMaxName);
  SendDlgItemMessage(static_cast<int>(kLength), EM_LIMITTEXT, 256);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kLengthSpin))) {
    spin->SetBuddy(GetDlgItem(static_cast<int>(kLength)));
    spin->SetRange32(kMinLength, kMaxLength);
  }
  // Raised before the base call below, which loads the fields, so that the length field starts
  // within its range even for a column that had no length.
  if (m_column.Length < kMinLength) m_column.Length = kMinLength;
  const BOOL result = CDialog::OnInitDialog();
  ShowLength();
  return result;
}

// The note and the length controls overlap in the template, so exactly one of the two groups is
// shown at a time. No selection counts as type 0.
void CColumnDefDlg::ShowLength() {
  const int row = m_types.GetCurSel();
  const auto type = static_cast<int16_t>(row < 0 ? 0 : m_types.GetItemData(row));
  const bool character = IsCharacterColumnType(type);
  for (UINT id : {kLength, kLengthSpin, kLengthLabel}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(character ? SW_SHOW : SW_HIDE);
  }
  if (CWnd* note = GetDlgItem(static_cast<int>(kNote))) note->ShowWindow(character ? SW_HIDE : SW_SHOW);
}

void CColumnDefDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kName), m_column.ColumnHeader);
  DDV_MaxChars(dx, m_column.ColumnHeader, kMaxName);
  // Loading sets only the name and length; the type was already selected in OnInitDialog.
  if (!dx->m_bSaveAndValidate) {
    int length = m_column.Length;
    DDX_Text(dx, static_cast<int>(kLength), length);
    return;
  }
  const int row = m_types.GetCurSel();
  m_column.SqlDataType = static_cast<int16_t>(row < 0 ? 0 : m_types.GetItemData(row));
  m_typeName = SqlTypeName(m_column.SqlDataType);
  // Leaves before the hidden length field is read, so its content cannot block OK; m_column.Length
  // keeps its earlier value.
  if (!IsCharacterColumnType(m_column.SqlDataType)) return;
  int length = 0;
  DDX_Text(dx, static_cast<int>(kLength), length);
  // Checked on a local variable: a length outside 1 to 9999 aborts the exchange before
  // m_column.Length is changed.
  DDV_MinMaxInt(dx, length, kMinLength, kMaxLength);
  m_column.Length = length;
}

}  // namespace nx::tablogger
