#include "server/ui/main_window/tag_view.h"

#include <span>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/wait_cursor.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_table.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/drag/drag_data_source.h"
#include "server/ui/main_window/cell_tips.h"
#include "server/ui/main_window/context_menu.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_message_handlers.h"
#include "server/ui/main_window/parent_frame.h"
#include "server/ui/main_window/tag_columns.h"

namespace nx::ui::main_window {
namespace {

constexpr char16_t kTagSection[] = u"Tag View";
constexpr char16_t kAdvancedSection[] = u"Advanced Tag View";
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 3;
constexpr WCHAR kTab = u'\t';
constexpr WCHAR kEnter = u'\r';

std::u16string ColumnKey(int column) {
  CString key;
  key.Format(u"%d", column);
  return std::u16string(key);
}

bool MayChangeProject() { return (nx::model::Records().GetCurrentUserRights() & kRightModifyProject) != 0; }

struct ModeColumns {
  const char16_t* section;
  std::span<const TagColumn> columns;
};

CString CellText(CTableObj* object, int column) {
  if (object->GetType() == kTypeAdvancedTag) return AdvancedTagCellText(*static_cast<CAdvancedTag*>(object), column);
  return TagCellText(*static_cast<CTag*>(object), column);
}

ModeColumns ColumnsOf(bool advanced) {
  return advanced ? ModeColumns{kAdvancedSection, kAdvancedTagColumns} : ModeColumns{kTagSection, kTagColumns};
}

}  // namespace

CTagView::CTagView(nx::project::editing::CProjectEditor& editor) : m_editor(editor) {
  HandleProjectMessages();
  HandleEditCommands();
}

CTagView::~CTagView() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CTagView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CListView::Create(className, text, style | WS_BORDER | LVS_REPORT | LVS_OWNERDATA, rect, parent, id)) {
    return FALSE;
  }
  CListCtrl& list = GetListCtrl();
  m_images.Create(kImages, kImageWidth, kImageGrowth, kMaskColour);
  list.SetImageList(&m_images, LVSIL_SMALL);
  BuildColumns();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

void CTagView::OnDestroy() {
  SaveColumns();
  CListView::OnDestroy();
}

void CTagView::BuildColumns() {
  CListCtrl& list = GetListCtrl();
  while (list.DeleteColumn(0)) {
  }
  const ModeColumns mode = ColumnsOf(m_advanced);
  const int count = static_cast<int>(mode.columns.size());
  for (int column = 0; column < count; ++column) {
    const TagColumn& spec = mode.columns[static_cast<std::size_t>(column)];
    int width = GetAppProfileInt(mode.section, ColumnKey(column), spec.defaultWidth);
    if (width < 0) width = spec.defaultWidth;
    list.InsertColumn(column, nx::model::host::ServerText(spec.title), LVCFMT_LEFT, width, column);
  }
  m_sortColumn = GetAppProfileInt(mode.section, u"Sort Column", m_sortColumn);
  if (m_sortColumn < 0 || m_sortColumn >= count) m_sortColumn = 0;
  m_descending = GetAppProfileInt(mode.section, u"Sort Order", m_descending ? 1 : 0) != 0;
}

void CTagView::SaveColumns() {
  CListCtrl& list = GetListCtrl();
  const ModeColumns mode = ColumnsOf(m_advanced);
  for (int column = 0; column < static_cast<int>(mode.columns.size()); ++column) {
    WriteAppProfileInt(mode.section, ColumnKey(column), list.GetColumnWidth(column));
  }
  WriteAppProfileInt(mode.section, u"Sort Column", m_sortColumn);
  WriteAppProfileInt(mode.section, u"Sort Order", m_descending ? 1 : 0);
}

void CTagView::SetAdvancedMode(bool advanced) {
  if (advanced == m_advanced) return;
  SaveColumns();
  m_advanced = advanced;
  BuildColumns();
  Invalidate();
}

void CTagView::SetRowCount() { GetListCtrl().SetItemCount(m_placeholder ? 1 : m_rows.GetCount()); }

void CTagView::SetPlaceholder(bool on) {
  on = on && m_table != nullptr && m_rows.GetCount() == 0;
  if (on == m_placeholder) return;
  m_placeholder = on;
  SetRowCount();
}

void CTagView::ShowContents(CTableObj* object) {
  if (m_bulk) return;
  SelectRow(-1);
  SetRedraw(FALSE);
  m_placeholder = false;
  m_rows.Clear();
  m_table = nullptr;
  m_advancedTable = nullptr;
  const short type = object != nullptr ? object->GetType() : short{-1};
  if (type == kTypeDevice) m_table = static_cast<CDevice*>(object)->GetTagTable();
  if (type == kTypeTagGroup) m_table = static_cast<CTagGroup*>(object)->GetTagTable();
  if (type == kTypeAdvancedGroup) m_advancedTable = &static_cast<CAdvancedTagGroup*>(object)->GetTags();
  CTable* table = ShownTable();
  if (table != nullptr && table->GetCount() > 0) {
    CWaitCursor wait;
    m_rows.Fill(static_cast<std::uint32_t>(table->GetCount()), m_sortColumn, m_descending, CompareRecords());
  }
  SetRowCount();
  if (m_rows.GetCount() > 0) SelectRow(0);
  SetPlaceholder(m_table != nullptr);
  SetRedraw(TRUE);
  Invalidate();
}

UINT CTagView::ClipboardFormat() const { return m_advancedTable != nullptr ? g_cfAdvancedTag : g_cfTag; }

CTable* CTagView::ShownTable() const {
  if (m_table != nullptr) return m_table;
  return m_advancedTable;
}

TagRowMap::Compare CTagView::CompareRecords() const {
  if (m_advancedTable != nullptr) {
    return [this](std::uint32_t a, std::uint32_t b) {
      return CompareAdvancedTags(*static_cast<CAdvancedTag*>(m_advancedTable->GetAt(static_cast<int>(a))),
                                 *static_cast<CAdvancedTag*>(m_advancedTable->GetAt(static_cast<int>(b))),
                                 m_sortColumn);
    };
  }
  return [this](std::uint32_t a, std::uint32_t b) {
    return CompareTags(*static_cast<CTag*>(m_table->GetAt(static_cast<int>(a))),
                       *static_cast<CTag*>(m_table->GetAt(static_cast<int>(b))), m_sortColumn);
  };
}

void CTagView::SortMap() { m_rows.Sort(m_sortColumn, m_descending, CompareRecords()); }

void CTagView::SortRows() {
  if (ShownTable() == nullptr) return;
  CListCtrl& list = GetListCtrl();
  std::vector<std::uint32_t> selected;
  int focused = -1;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    selected.push_back(static_cast<std::uint32_t>(m_rows.RecordAt(row)));
    if ((list.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0) focused = m_rows.RecordAt(row);
  }
  SelectRow(-1);
  SetRedraw(FALSE);
  SortMap();
  for (std::uint32_t record : selected) {
    if (static_cast<int>(record) != focused) list.SetItemState(m_rows.RowOf(record), LVIS_SELECTED, LVIS_SELECTED);
  }
  if (focused >= 0) SelectRow(m_rows.RowOf(static_cast<std::uint32_t>(focused)));
  SetRedraw(TRUE);
  Invalidate();
}

void CTagView::OnColumnClick(int column) {
  if (column == m_sortColumn) {
    m_descending = !m_descending;
  } else {
    m_sortColumn = column;
  }
  SortRows();
}

void CTagView::SetBulkUpdate(bool on) {
  if (on) {
    SelectRow(-1);
    GetListCtrl().SetItemCount(0);
    SetRedraw(FALSE);
    m_bulk = true;
    return;
  }
  m_bulk = false;
  SetRowCount();
  SortRows();
  SetRedraw(TRUE);
  Invalidate();
}

void CTagView::SelectRow(int row) {
  CListCtrl& list = GetListCtrl();
  if (row < 0) {
    for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) {
      list.SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return;
  }
  if (list.GetSelectedCount() > 0) {
    const int focus = list.GetNextItem(-1, LVNI_FOCUSED);
    if (focus >= 0) list.SetItemState(focus, 0, LVIS_FOCUSED);
  }
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(row, FALSE);
}

bool CTagView::IsShownTag(CTableObj* object) const {
  if (object == nullptr) return false;
  if (m_table != nullptr) return object->GetType() == kTypeTag && object->GetTable() == m_table;
  return m_advancedTable != nullptr && object->GetType() == kTypeAdvancedTag && object->GetTable() == m_advancedTable;
}

int CTagView::FindObjectRow(CTableObj* object) const {
  if (!IsShownTag(object)) return -1;
  for (int row = 0; row < m_rows.GetCount(); ++row) {
    if (ShownTable()->GetAt(m_rows.RecordAt(row)) == object) return row;
  }
  return -1;
}

CTableObj* CTagView::GetObjectAt(int row) const {
  const int record = m_rows.RecordAt(row);
  CTable* table = ShownTable();
  return table != nullptr && record >= 0 ? table->GetAt(record) : nullptr;
}

CTableObj* CTagView::GetFirstSelectedObject(int* rowOut) const {
  if (ShownTable() == nullptr || m_placeholder) return nullptr;
  CListCtrl& list = GetListCtrl();
  int row = list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return nullptr;
  if (list.GetSelectedCount() > 1) {
    const int focus = list.GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED);
    if (focus >= 0) row = focus;
  }
  if (rowOut != nullptr) *rowOut = row;
  return GetObjectAt(row);
}

void CTagView::NewTag() {
  if (m_table != nullptr) m_table->AddTag(nullptr, true, this);
}

void CTagView::OnObjectAdded(CTableObj* object) {
  if (!IsShownTag(object)) return;
  int index = -1;
  if (ShownTable()->Find(object->GetName(), &index) != object || index < 0) return;
  SetPlaceholder(false);
  // The table keeps its records in name order: the new one may stand anywhere in it.
  m_rows.Insert(static_cast<std::uint32_t>(index));
  if (m_bulk) return;
  if (!m_pasting) SelectRow(-1);
  SetRowCount();
  if (!m_pasting) SortMap();
  SelectRow(FindObjectRow(object));
}

void CTagView::OnObjectRemoved(CTableObj* object) {
  if (!IsShownTag(object)) return;
  int index = -1;
  if (ShownTable()->Find(object->GetName(), &index) != object || index < 0) return;
  SelectRow(-1);
  m_rows.Remove(static_cast<std::uint32_t>(index));
  if (!m_bulk) SetRowCount();
  if (m_rows.GetCount() == 0) SetPlaceholder(true);
}

void CTagView::OnObjectChanged(CTableObj* object) {
  if (ShownTable() == nullptr || m_bulk) return;
  SelectRow(-1);
  SortRows();
  const int row = FindObjectRow(object);
  if (row >= 0) SelectRow(row);
}

void CTagView::SupplyCell(LVITEMW& item) const {
  CTableObj* object = GetObjectAt(item.iItem);
  const bool placeholder = object == nullptr && m_placeholder && item.iItem == 0;
  if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    // The placeholder's hint stands in its first cell, where the list draws it.
    const CString text = object != nullptr                   ? CellText(object, item.iSubItem)
                         : placeholder && item.iSubItem == 0 ? nx::model::host::ServerText(kTextAddTag)
                                                             : CString();
    const int length = std::min(text.GetLength(), item.cchTextMax - 1);
    std::copy_n(static_cast<const WCHAR*>(text), length, item.pszText);
    item.pszText[length] = 0;
  }
  if ((item.mask & LVIF_IMAGE) == 0) return;
  if (object == nullptr) {
    if (placeholder) item.iImage = MayChangeProject() ? kImageAddTag : kImageInvalid;
    return;
  }
  if (object->GetType() == kTypeAdvancedTag) {
    item.iImage = kImageFirstAdvancedKind + static_cast<CAdvancedTag*>(object)->GetKind();
    return;
  }
  auto* tag = static_cast<CTag*>(object);
  item.iImage = !tag->IsValid() ? kImageInvalid : tag->GetReadWrite() == 0 ? kImageReadOnly : kImageReadWrite;
}

void CTagView::BuildContextMenu(CMenu& popup, HMENU mainMenu) const {
  if (ShownTable() == nullptr) return;
  if (m_advancedTable != nullptr) {
    // New average, complex, derived, maximum, minimum and cumulative tag.
    AppendCommands(popup, mainMenu, {40083, 40077, 40078, 40082, 40081, 40080});
  } else {
    AppendCommands(popup, mainMenu, {kCommandNewTag});
  }
  const bool tagsOnClipboard = IsClipboardFormatAvailable(ClipboardFormat()) != FALSE;
  if (GetFirstSelectedObject() == nullptr) {
    if (tagsOnClipboard) AppendCommands(popup, mainMenu, {0, kCommandPaste});
    return;
  }
  AppendCommands(popup, mainMenu, {0, kCommandCut, kCommandCopy});
  if (tagsOnClipboard) AppendCommands(popup, mainMenu, {kCommandPaste});
  AppendCommands(popup, mainMenu, {kCommandDelete, 0, kCommandProperties});
}

std::u16string CTagView::GetCellTipText(UINT_PTR id) const {
  if (id == 0) return {};
  CTableObj* object = GetObjectAt(CellTipRow(id));
  return object != nullptr ? TipText(std::u16string(CellText(object, CellTipColumn(id)))) : std::u16string();
}

void CTagView::OnClick() {
  if (!m_placeholder) return;
  if (MayChangeProject()) {
    NewTag();
  } else {
    MessageBeep(0xFFFFFFFF);
  }
}

void CTagView::OnDoubleClick() {
  if (GetFirstSelectedObject() != nullptr) {
    if (CWnd* frame = ParentFrameOf(*this)) frame->SendMessage(WM_COMMAND, kCommandProperties, 0);
  } else if (m_table != nullptr && MayChangeProject()) {
    NewTag();
  }
}

bool CTagView::OnChar(WPARAM key) {
  CWnd* frame = ParentFrameOf(*this);
  if (key == kTab) {
    if (frame != nullptr) frame->PostMessage(kActivateNextPaneMessage, 0, reinterpret_cast<LPARAM>(this));
    return true;
  }
  if (key != kEnter) return false;
  if (GetFirstSelectedObject() != nullptr) {
    if (frame != nullptr) frame->PostMessage(WM_COMMAND, kCommandProperties, 0);
  } else if (m_placeholder) {
    OnClick();
  }
  return true;
}

void CTagView::OnBeginDrag(const NMLISTVIEW& notice) {
  CListCtrl& list = GetListCtrl();
  const int selected = static_cast<int>(list.GetSelectedCount());
  if (selected == 0 || m_placeholder || !MayChangeProject() || notice.ptAction.x > list.GetColumnWidth(0)) return;
  nx::drag::CDragDataSource source(selected);
  if (selected == 1) {
    source.Add(GetObjectAt(notice.iItem));
  } else {
    CWaitCursor wait;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
      source.Add(GetObjectAt(row));
    }
  }
  source.DoDragDrop();
}

BOOL CTagView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW:
      SupplyCell(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
      return TRUE;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return TRUE;
    case NM_CLICK:
      OnClick();
      return FALSE;
    case NM_DBLCLK:
      OnDoubleClick();
      return TRUE;
    case LVN_BEGINDRAG:
      OnBeginDrag(*reinterpret_cast<NMLISTVIEW*>(header));
      return TRUE;
    default:
      return CListView::OnChildNotify(message, wParam, lParam, result);
  }
}

// The placeholder row stands aside while a column divider is dragged, and comes back after
// when the list is still empty.
void CTagView::OnHeaderNotice(const NMHDR& notice) {
  if (notice.hwndFrom != m_hWnd || notice.idFrom != 0) return;
  if (notice.code == HDN_BEGINTRACKW) SetPlaceholder(false);
  if (notice.code == HDN_ENDTRACKW) SetPlaceholder(true);
}

LRESULT CTagView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && OnChar(wParam)) return 0;
  if (message == WM_NOTIFY && lParam != 0) OnHeaderNotice(*reinterpret_cast<const NMHDR*>(lParam));
  return CListView::WindowProc(message, wParam, lParam);
}

void CTagView::HandleProjectMessages() {
  HandleObjectMessages(*this, {.added = [this](CTableObj* object) { OnObjectAdded(object); },
                               .changed = [this](CTableObj* object) { OnObjectChanged(object); },
                               .removed = [this](CTableObj* object) { OnObjectRemoved(object); },
                               .select =
                                   [this](CTableObj* object) {
                                     const int row = FindObjectRow(object);
                                     if (row >= 0) SelectRow(row);
                                   },
                               .bulk = [this](bool on) { SetBulkUpdate(on); }});
}

}  // namespace nx::ui::main_window
