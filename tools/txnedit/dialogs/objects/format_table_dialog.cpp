/*
 * Lets the user edit the dynamic ASCII format table: a list of format characters with their
 * multipliers, the number of data characters and the side the format character stands on. The
 * table dialog works on its own copy, m_copy, and assigns it to the caller's table in OnOK, so
 * Cancel drops the edits. New, Edit and a double click open the character dialog on that copy,
 * which adds or changes one item; afterwards the list is filled anew. Ownership of an item passes
 * between the character dialog and the table, tracked by m_owned.
 */
#include "tools/txnedit/dialogs/objects/format_table_dialog.h"

#include <array>

#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/model/model_texts.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using TableDialog = CTxnFormatTableDlg;
using CharacterDialog = CTxnFormatCharacterDlg;
using txn::CTxnFormatItem;

// Both dialogs open the table's topic.
constexpr UINT kHelpContext = 5305;
constexpr int kListWidth = 300;
constexpr std::array kTableControls{
    nx::ui::ControlTemplate{WC_LISTVIEW,
                            TableDialog::kItems,
                            u"",
                            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                            {10, 10, 10 + kListWidth, 200}},
    Button(TableDialog::kNew, u"New", {320, 10, 400, 34}),
    Button(TableDialog::kEdit, u"Edit", {320, 40, 400, 64}),
    Button(TableDialog::kDelete, u"Delete", {320, 70, 400, 94}),
    Label(u"&Number of data characters:", {10, 214, 200, 232}),
    Edit(TableDialog::kDataCharacters, {210, 210, 260, 232}),
    nx::ui::ControlTemplate{WC_BUTTON, 0xFFFF, u"Format character position", BS_GROUPBOX, {10, 244, 310, 310}},
    Radio(TableDialog::kPrecedes, u"&Precedes data characters", {20, 262, 300, 280}, true),
    Radio(TableDialog::kFollows, u"&Follows data characters", {20, 284, 300, 302}),
    Ok(230, 322),
    Cancel(320, 322),
    Help(10, 322),
};
constexpr std::array kCharacterControls{
    Label(u"Format &character:", {10, 14, 130, 32}),
    DropList(CharacterDialog::kCharacter, {140, 10, 330, 300}),
    Label(u"&Multiplier:", {10, 46, 130, 64}),
    DropList(CharacterDialog::kMultiplier, {140, 42, 330, 300}),
    Ok(160, 80),
    Cancel(250, 80),
    Help(10, 80),
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {TableDialog::kTemplate, u"Dynamic ASCII Format Table", {410, 356}, kTableControls},
    {CharacterDialog::kTemplate, u"Dynamic ASCII Format Character", {340, 114}, kCharacterControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Thirteen exponents, -6 to 6, for each of the two signs; MultiplierOf splits the range at 13.
constexpr int kMultiplierEntries = 26;

CListCtrl& ListOf(CWnd& dialog) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(TableDialog::kItems)); }
CComboBox& Box(CWnd& dialog, UINT id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

CString MultiplierText(const CTxnFormatItem& item) {
  return GetPowerOfTenText(item.GetMultiplierSign() != 0, item.GetMultiplierExponent());
}

}  // namespace

CTxnFormatTableDlg::CTxnFormatTableDlg(txn::CTxnFormatTable& table, CWnd* parent)
    : CEditorDialog(kTemplate, kHelpContext, parent), m_table(table), m_copy(table) {
  HandleCommand(kNew, [this] { EditItem(nullptr); });
  HandleCommand(kEdit, [this] {
    if (const int row = SelectedRow(); row >= 0) EditItem(static_cast<CTxnFormatItem*>(m_copy.GetAt(row)));
  });
  HandleCommand(kDelete, [this] { DeleteItem(); });
  HandleNotify(LVN_ITEMCHANGED, kItems, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
  HandleNotify(NM_DBLCLK, kItems, [this](NMHDR*, LRESULT*) {
    if (const int row = SelectedRow(); row >= 0) EditItem(static_cast<CTxnFormatItem*>(m_copy.GetAt(row)));
  });
}

BOOL CTxnFormatTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl& list = ListOf(*this);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, u"Format Character", LVCFMT_LEFT, kListWidth / 2);
  list.InsertColumn(1, u"Multiplier", LVCFMT_LEFT, kListWidth / 2);
  m_count.SubclassDlgItem(kDataCharacters, this);
  m_count.LimitText(2);
  SetDlgItemInt(kDataCharacters, m_copy.GetDataCharacterCount(), FALSE);
  CheckRadioButton(kPrecedes, kFollows, m_copy.GetFormatCharacterPosition() == 1 ? kPrecedes : kFollows);
  ShowItems();
  return TRUE;
}

// Row i shows item i of m_copy, which is why the result of SelectedRow can be passed to GetAt.
// Emptying the list drops the selection, so the buttons are updated at the end.
void CTxnFormatTableDlg::ShowItems() {
  CListCtrl& list = ListOf(*this);
  list.DeleteAllItems();
  for (int i = 0; i < m_copy.GetCount(); ++i) {
    const auto* item = static_cast<CTxnFormatItem*>(m_copy.GetAt(i));
    list.InsertItem(i, GetCharacterText(item->GetFormatCharacter()));
    list.SetItemText(i, 1, MultiplierText(*item));
  }
  UpdateButtons();
}

int CTxnFormatTableDlg::SelectedRow() const {
  // The search from -1 starts at the top; without a selection it returns -1, which callers test
  // before GetAt.
  return static_cast<CListCtrl*>(GetDlgItem(kItems))->GetNextItem(-1, LVNI_SELECTED);
}

void CTxnFormatTableDlg::UpdateButtons() {
  const BOOL selected = SelectedRow() >= 0 ? TRUE : FALSE;
  GetDlgItem(kEdit)->EnableWindow(selected);
  GetDlgItem(kDelete)->EnableWindow(selected);
}

// A null item makes the character dialog create a new one. The dialog's result is not looked at:
// the list is refilled either way.
void CTxnFormatTableDlg::EditItem(CTxnFormatItem* item) {
  CTxnFormatCharacterDlg(m_copy, item, this).DoModal();
  ShowItems();
}

void CTxnFormatTableDlg::DeleteItem() {
  const int row = SelectedRow();
  if (row < 0) return;
  CTableObj* item = m_copy.GetAt(row);
  // Taken out first, as the table must not keep a pointer to a freed item; after Remove the item
  // is this method's to delete.
  m_copy.Remove(item);
  delete item;
  ShowItems();
}

void CTxnFormatTableDlg::OnOK() {
  BOOL number = FALSE;
  const UINT count = GetDlgItemInt(kDataCharacters, &number, FALSE);
  // An empty edit leaves number false, so empty and 0 are refused alike. LimitText(2) holds the
  // count to two digits, which fit the BYTE below.
  if (!number || count == 0) {
    AfxMessageBox(strings::kDataLengthZero, MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(&m_count);
    return;
  }
  // Just a notice about the changed count; saving goes on after it.
  if (count != m_table.GetDataCharacterCount()) AfxMessageBox(strings::kCharacterCount, MB_OK | MB_ICONEXCLAMATION);
  m_copy.SetDataCharacterCount(static_cast<BYTE>(count));
  m_copy.SetFormatCharacterPosition(IsDlgButtonChecked(kPrecedes) != 0 ? 1 : 0);
  m_table = m_copy;
  EndDialog(IDOK);
}

CTxnFormatCharacterDlg::CTxnFormatCharacterDlg(txn::CTxnFormatTable& table, CTxnFormatItem* item, CWnd* parent)
    : CEditorDialog(kTemplate, kHelpContext, parent), m_table(table), m_item(item), m_owned(item == nullptr) {
  // Without an item the dialog makes one and owns it until AddItem accepts it; on Cancel the
  // destructor frees it.
  if (m_owned) {
    m_item = new CTxnFormatItem;
    CString name = u"Format_1";
    m_table.MakeUniqueName(name);
    m_item->SetName(name);
  }
}

CTxnFormatCharacterDlg::~CTxnFormatCharacterDlg() {
  if (m_owned) delete m_item;
}

// Entries 0 to 12 carry sign 1 and 13 to 25 sign 0, each half running from exponent -6 to 6: entry
// 6 gives sign 1 and exponent 0, entry 25 gives sign 0 and 25 - 19 = 6. OnInitDialog fills the
// list in this order, because OnOK turns the index back into sign and exponent.
void CTxnFormatCharacterDlg::MultiplierOf(int entry, LONG& sign, LONG& exponent) {
  if (entry >= 13) {
    sign = 0;
    exponent = entry - 19;
  } else {
    sign = 1;
    exponent = entry - 6;
  }
}

BOOL CTxnFormatCharacterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_character.Attach(*this, kCharacter);
  m_character.SetValue(static_cast<int>(m_item->GetFormatCharacter()));
  CComboBox& multipliers = Box(*this, kMultiplier);
  for (int entry = 0; entry < kMultiplierEntries; ++entry) {
    LONG sign = 0;
    LONG exponent = 0;
    MultiplierOf(entry, sign, exponent);
    multipliers.AddString(GetPowerOfTenText(sign != 0, exponent));
  }
  // Looked up by text, which comes from the same GetPowerOfTenText as the entries, so no inverse
  // of MultiplierOf is needed.
  multipliers.SetCurSel(multipliers.FindStringExact(-1, MultiplierText(*m_item)));
  return TRUE;
}

void CTxnFormatCharacterDlg::OnOK() {
  const int character = m_character.GetValue();
  LONG sign = 0;
  LONG exponent = 0;
  MultiplierOf(Box(*this, kMultiplier).GetCurSel(), sign, exponent);
  // Checked before the item is touched, so a refusal here leaves item and table unchanged.
  if (character < 0 || !m_table.IsItemUnique(m_item, static_cast<BYTE>(character), sign, exponent)) {
    AfxMessageBox(strings::kDuplicateFormatItem, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_item->SetFormatCharacter(static_cast<BYTE>(character));
  m_item->SetMultiplier(sign, exponent);
  // Taken out and added again, so that it is renamed after its character and kept in order.
  if (!m_owned) m_table.Remove(m_item);
  if (!m_table.AddItem(m_item)) {
    AfxMessageBox(strings::kDuplicateFormatItem, MB_OK | MB_ICONEXCLAMATION);
    if (!m_owned) m_owned = true;  // out of the table now: this dialog frees it
    return;
  }
  // The table holds the item now; without this the destructor would delete it underneath the
  // table.
  m_owned = false;
  EndDialog(IDOK);
}

}  // namespace nx::txnedit
