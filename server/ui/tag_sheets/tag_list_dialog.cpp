/*
 * Lists the tags of one table and returns the name of the tag chosen. The list control supplies
 * texts, titles and sorting to its base class by way of the main window's tag column helpers, so
 * both show a tag alike. The dialog attaches the list, fills it, and then lets the selection
 * govern OK.
 */
#include "server/ui/tag_sheets/tag_list_dialog.h"

#include "common/contract/tag.h"
#include "platform/ui//list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/tag_table.h"
#include "server/ui/main_window/tag_columns.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"

namespace nx::ui::tags {

using main_window::kTagColumnCount;
using main_window::kTagColumns;

void CTagListCtrl::GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) {
  // The cast holds because the dialog fills this list from a CTagTable only.
  const CString text = main_window::TagCellText(*static_cast<CTag*>(record), column);
  CopyItemText(std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())), buffer,
               length);
}

int CTagListCtrl::GetItemImage(CTableObj*) { return 0; }

void CTagListCtrl::GetColumnTitle(int column, CString& title) {
  // A column outside 0 to kTagColumnCount - 1 gets an empty title instead of reading past the
  // array.
  title = column >= 0 && column < kTagColumnCount ? model::host::ServerText(kTagColumns[column].title) : CString();
}

int CTagListCtrl::GetColumnCount() { return kTagColumnCount; }

void CTagListCtrl::GetProfileSection(CString& section) { section = u"Tag List"; }

int CTagListCtrl::CompareItems(CTableObj* first, CTableObj* second) {
  return main_window::CompareTags(*static_cast<CTag*>(first), *static_cast<CTag*>(second), GetSortColumn());
}

CTagListDialog::CTagListDialog(CTagTable* table, CWnd* parent) : CDialog(kTagListTemplate, parent), m_table(table) {
  HandleNotify(LVN_ITEMCHANGED, kTagList, [this](NMHDR*, LRESULT*) { EnableOk(); });
  HandleNotify(NM_DBLCLK, kTagList, [this](NMHDR*, LRESULT*) {
    // A double click on empty space leaves no record selected and must not close the dialog.
    if (m_list.GetSelectedRecord() != nullptr) OnOK();
  });
}

BOOL CTagListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.Attach(kTagList, this);
  m_list.Fill(m_table);
  EnableOk();
  return TRUE;
}

void CTagListDialog::EnableOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_list.GetSelectedRecord() != nullptr ? TRUE : FALSE);
}

void CTagListDialog::OnOK() {
  CTableObj* chosen = m_list.GetSelectedRecord();
  if (chosen == nullptr) return;
  // Keeps the name, not the record; the caller looks the tag up again.
  m_chosen = chosen->GetName();
  CDialog::OnOK();
}

}  // namespace nx::ui::tags
