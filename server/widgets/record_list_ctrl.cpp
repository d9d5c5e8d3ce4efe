/*
 * Shows a table's records in a report list whose items hold only the record pointer; text and
 * images are fetched when the control asks for them through OnChildNotify. Attach comes first,
 * because it creates the columns that SetRecord fills. The methods that select or delete do not
 * write m_selectedItem themselves: they change the control, and the notifications it sends back
 * update the index. The list does not own the records, so each must outlive its item.
 */
#include "server/widgets/record_list_ctrl.h"

#include <algorithm>
#include <optional>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

// The list being sorted: the compare callback knows only the two records. Sorting runs on
// the user-interface thread and does not nest.
thread_local CRecordListCtrl* t_sortTarget = nullptr;

std::u16string_view View(const CString& text) { return static_cast<const WCHAR*>(text); }

// A column's width is kept under its number.
CString ColumnEntry(int column) {
  CString entry;
  entry.Format(u"%d", column);
  return entry;
}

}  // namespace

CRecordListCtrl::CRecordListCtrl() = default;

void CRecordListCtrl::CopyItemText(std::u16string_view text, LPWSTR buffer, int length) {
  if (buffer == nullptr || length <= 0) return;
  // Keeps one place for the terminator: a buffer of 4 takes at most three characters and the zero.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(length - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
}

CRecordListCtrl::~CRecordListCtrl() = default;

bool CRecordListCtrl::Attach(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return false;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  LoadSaveColumns(true);
  OnAttached();
  return true;
}

bool CRecordListCtrl::Fill(CTable* table) {
  // While this is set, SetRecord skips its search for an earlier item, its sort, its selection and
  // the focus, so filling sorts once at the end and not once per record.
  m_filling = true;
  SelectItem(-1);
  SetRedraw(FALSE);
  if (GetItemCount() > 0) DeleteAllItems();
  std::optional<CWaitCursor> wait;
  if (table != nullptr) {
    const int count = table->GetCount();
    if (count > kQuickFillRecords) wait.emplace();
    SetItemCount(count);
    for (int index = 0; index < count; ++index) SetRecord(table->GetAt(index));
    Sort();
    const CTableObj* selected = table->GetSelectedRecord();
    // With no selected record in the table the first item is chosen; a record that is not found
    // gives -1, which selects nothing.
    SelectItem(selected != nullptr ? FindItemByData(selected) : 0);
  }
  SetRedraw(TRUE);
  m_filling = false;
  return true;
}

// A record already shown is taken out and inserted again, so outside Fill it never appears twice.
// An index of -1 appends, but the sort that follows decides the final place.
bool CRecordListCtrl::SetRecord(CTableObj* record, int index) {
  if (!m_filling) {
    if (const int shown = FindItemByData(record); shown != -1) DeleteItem(shown);
  }
  if (index == -1) index = GetItemCount();
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = index;
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = m_usesImages ? I_IMAGECALLBACK : 0;
  item.lParam = reinterpret_cast<LPARAM>(record);
  index = InsertItem(&item);
  if (index == -1) return false;
  for (int column = 1; column < GetColumnCount(); ++column) SetItemText(index, column, LPSTR_TEXTCALLBACKW);
  if (!m_filling) {
    Sort();
    // The sort may have moved the new item, so its index is looked up again.
    SelectItem(FindItemByData(record));
    SetFocus();
  }
  return true;
}

bool CRecordListCtrl::DeleteSelected() {
  // Copied first, because SelectItem(-1) resets the member through the notification. Of five
  // items, deleting index 1 selects the one that moves up to 1; deleting index 4 selects 3.
  const int index = m_selectedItem;
  if (index == -1) return false;
  SelectItem(-1);
  DeleteItem(index);
  const int count = GetItemCount();
  if (count > 0) SelectItem(std::min(index, count - 1));
  return true;
}

void CRecordListCtrl::SelectItem(int index) {
  if (m_selectedItem != -1) SetItemState(m_selectedItem, 0, kSelectedAndFocused);
  if (index == -1) return;
  SetItemState(index, kSelectedAndFocused, kSelectedAndFocused);
  EnsureVisible(index, FALSE);
}

int CRecordListCtrl::FindItemByData(const CTableObj* record) const {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(record);
  return FindItem(&find, -1);
}

// The selection is remembered as a record, since sorting moves items and the old index would then
// name another one. It is cleared before the sort and found again after it.
void CRecordListCtrl::Sort() {
  CTableObj* remembered = GetSelectedRecord();
  SelectItem(-1);
  t_sortTarget = this;
  SortItems(CompareRecords, static_cast<DWORD_PTR>(m_sortColumn));
  t_sortTarget = nullptr;
  if (remembered != nullptr) SelectItem(FindItemByData(remembered));
}

CTableObj* CRecordListCtrl::GetSelectedRecord() const {
  return m_selectedItem == -1 ? nullptr : RecordAt(m_selectedItem);
}

CTableObj* CRecordListCtrl::RecordAt(int index) const { return reinterpret_cast<CTableObj*>(GetItemData(index)); }

int CRecordListCtrl::CompareRecords(LPARAM first, LPARAM second, LPARAM) {
  CRecordListCtrl* list = t_sortTarget;
  const int order = list->CompareItems(reinterpret_cast<CTableObj*>(first), reinterpret_cast<CTableObj*>(second));
  return list->m_sortDescending ? -order : order;
}

int CRecordListCtrl::GetDefaultColumnWidth(int) {
  CRect client;
  GetClientRect(&client);
  const int columns = GetColumnCount();
  return columns > 0 ? client.Width() / columns : client.Width();
}

// Loading also creates the columns, so it must run once, before any item is inserted. A width
// missing from the profile reads as -1 and gets the default: a client 400 wide with four columns
// gives 100 each.
void CRecordListCtrl::LoadSaveColumns(bool load) {
  CString section;
  GetProfileSection(section);
  const int columns = GetColumnCount();
  if (!load) {
    nx::ui::WriteAppProfileInt(View(section), u"Sort Order", m_sortDescending ? 1 : 0);
    nx::ui::WriteAppProfileInt(View(section), u"Sort Column", m_sortColumn);
    for (int column = 0; column < columns; ++column) {
      nx::ui::WriteAppProfileInt(View(section), View(ColumnEntry(column)), GetColumnWidth(column));
    }
    return;
  }
  m_sortDescending = nx::ui::GetAppProfileInt(View(section), u"Sort Order", 0) != 0;
  m_sortColumn = nx::ui::GetAppProfileInt(View(section), u"Sort Column", 0);
  if (m_sortColumn < 0 || m_sortColumn >= columns) m_sortColumn = 0;  // a profile of another layout
  for (int column = 0; column < columns; ++column) {
    int width = nx::ui::GetAppProfileInt(View(section), View(ColumnEntry(column)), -1);
    if (width < 0) width = GetDefaultColumnWidth(column);
    CString title;
    GetColumnTitle(column, title);
    InsertColumn(column, title, LVCFMT_LEFT, width, column);
  }
}

void CRecordListCtrl::OnDestroy() {
  // Saved before the base class runs, while the window still has its column widths.
  LoadSaveColumns(false);
  CListCtrl::OnDestroy();
}

BOOL CRecordListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW:
      AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
      return TRUE;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return TRUE;
    case LVN_ITEMCHANGED:
      return KeepItemChange(*reinterpret_cast<NMLISTVIEW*>(header)) ? TRUE : FALSE;
    case LVN_DELETEITEM:
      // The item is still the one leaving here, so the index can be adjusted; FALSE leaves the
      // notification open to others.
      OnItemDeleted(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
      return FALSE;
    default:
      return FALSE;
  }
}

void CRecordListCtrl::AnswerDisplayInfo(NMLVDISPINFOW& info) {
  auto* record = reinterpret_cast<CTableObj*>(info.item.lParam);
  if ((info.item.mask & LVIF_TEXT) && info.item.pszText != nullptr && info.item.cchTextMax > 0) {
    GetItemText(info.item.iSubItem, record, info.item.pszText, info.item.cchTextMax);
  }
  if ((info.item.mask & LVIF_IMAGE) && m_usesImages) info.item.iImage = GetItemImage(record);
}

void CRecordListCtrl::OnColumnClick(int column) {
  if (column == m_sortColumn) {
    m_sortDescending = !m_sortDescending;
  } else {
    m_sortColumn = column;
  }
  Sort();
}

bool CRecordListCtrl::KeepItemChange(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return true;
  if ((change.uOldState ^ change.uNewState) & m_selectionMask) {
    if (change.uNewState & m_selectionMask) {
      // Moving from item 2 to 5 may report either change first. If 5 is already recorded, the
      // later loss of 2 does not match m_selectedItem and leaves it alone.
      m_selectedItem = change.iItem;
    } else if (change.iItem == m_selectedItem) {
      m_selectedItem = -1;
    }
    return false;
  }
  return !m_passOtherChanges;
}

// The selected item's index follows the items that go before it.
void CRecordListCtrl::OnItemDeleted(int index) {
  // With item 5 selected, deleting item 2 makes it 4; deleting item 7 changes nothing. With
  // nothing selected the index is -1, which no deleted item is below.
  if (index == m_selectedItem) {
    m_selectedItem = -1;
  } else if (index < m_selectedItem) {
    --m_selectedItem;
  }
}
