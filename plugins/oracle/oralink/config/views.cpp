/*
 * Connects two panes to the connector's live records: a tree whose items carry connection
 * pointers, and a virtual list whose rows are looked up by index in the item table of one
 * connection. Selecting a tree item sends kConnectionSelected to the main window, and the list
 * switches its connection when that message reaches it. Messages about added, changed and removed
 * records make the tree rebuild single items and the list adjust its row count. The panes don't
 * own the records, so a removal has to be announced while the record can still be read.
 */
#include "plugins/oracle/oralink/config/views.h"

#include <algorithm>
#include <functional>

#include "platform/ui/app_profile.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_messages.h"
#include "plugins/oracle/oralink/config/clipboard.h"
#include "plugins/oracle/oralink/config/main_wnd.h"
#include "plugins/oracle/oralink/config/resources.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink::config {
namespace {

constexpr int kImageGrowBy = 4;
// Magenta pixels are masked out of the tree's and the list's bitmaps alike.
constexpr COLORREF kImageTransparent = RGB(255, 0, 255);
constexpr DWORD kNoSortHeader = 0x8000;
constexpr int kBranchImage = 0;
// Profile entry for the width of column 0, read when the list is created and written when it is
// destroyed.
constexpr char16_t kColumnEntry[] = u"0";

COraclePlugin* Plugin() { return COraclePlugin::Instance(); }

// The size counts characters, including the final zero, so a longer text is cut: with size 4,
// "Motor" becomes "Mot" and the zero goes to index 3. A null buffer or a size of zero or less is
// left untouched.
void CopyText(const CString& text, WCHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  const int length = std::min(text.GetLength(), size - 1);
  std::copy_n(static_cast<const WCHAR*>(text), length, buffer);
  buffer[length] = 0;
}

// An empty menu gets no separator, so that it can't begin with a line.
void AppendSeparator(CMenu& menu) {
  if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
}

// Suspends redrawing of a window for its lifetime and repaints it at the end.
class SuspendedRedraw {
 public:
  explicit SuspendedRedraw(CWnd& window) : m_window(window) { m_window.SetRedraw(FALSE); }
  ~SuspendedRedraw() {
    m_window.SetRedraw(TRUE);
    // What changed while drawing was off has not been painted, so the whole window is marked for
    // painting once drawing is on again.
    m_window.Invalidate();
  }
  SuspendedRedraw(const SuspendedRedraw&) = delete;
  SuspendedRedraw& operator=(const SuspendedRedraw&) = delete;

 private:
  CWnd& m_window;
};

// Delete, Copy, Cut (a copy, then a delete) and Paste of a view.
void HandleEditCommands(CCmdTarget& view, const std::function<void()>& copy, const std::function<void()>& paste,
                        const std::function<void()>& remove) {
  view.HandleCommand(kCmdDelete, remove);
  view.HandleCommand(kCmdCopy, copy);
  // The functions are captured by value because the parameters are references that are gone once
  // this call returns, long before Cut is chosen.
  view.HandleCommand(kCmdCut, [copy, remove] {
    copy();
    remove();
  });
  view.HandleCommand(kCmdPaste, paste);
}

}  // namespace

// The tree of connections.

COracleConnectionView::COracleConnectionView(CMainWnd& window) : m_window(window) {
  HandleEditCommands(
      *this, [this] { OnCopy(); }, [this] { OnPaste(); }, [this] { OnDelete(); });
}

BOOL COracleConnectionView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                                   UINT id) {
  const DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  if (!CTreeView::Create(className, text, style | treeStyle, rect, parent, id)) return FALSE;
  CTreeCtrl& tree = GetTreeCtrl();
  // The image list is a member because the tree keeps only its handle and needs it for as long as
  // it draws. If the bitmap can't be loaded, the tree is still usable, without images.
  if (m_images.Create(kTreeImages, kTreeImageSize.cx, kImageGrowBy, kImageTransparent))
    tree.SetImageList(&m_images, TVSIL_NORMAL);
  const UINT names[] = {kTextMocBranch, kTextMesBranch};
  for (Kind kind : {kKindMoc, kKindMes}) {
    m_branches[kind] = tree.InsertItem(ResourceText(names[kind]), kBranchImage, kBranchImage, TVI_ROOT, TVI_SORT);
    // A branch carries its kind here, a small number, where a connection's item carries a pointer.
    // ConnectionOf tells them apart by the parent before it casts.
    tree.SetItemData(m_branches[kind], kind);
  }
  if (COraclePlugin* plugin = Plugin()) {
    COracleConnectionTable& connections = plugin->Connections();
    // Held over the whole loop so that the count and the positions belong to the same state of the
    // table.
    std::lock_guard lock(connections.Guard());
    for (int i = 0; i < connections.GetCount(); ++i) Insert(static_cast<COracleConnection*>(connections.GetAt(i)));
  }
  // Expanding comes after the inserts, since a branch without children has nothing to expand.
  for (HTREEITEM branch : m_branches) tree.Expand(branch, TVE_EXPAND);
  return TRUE;
}

COracleConnection* COracleConnectionView::ConnectionOf(const CTreeCtrl& tree, HTREEITEM item) {
  // Only the two branches sit at the root, so an item without a parent has no connection behind it
  // and its data must not be read as a pointer.
  if (item == nullptr || tree.GetParentItem(item) == nullptr) return nullptr;
  return reinterpret_cast<COracleConnection*>(tree.GetItemData(item));
}

COracleConnection* COracleConnectionView::GetSelectedConnection() const {
  return ConnectionOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
}

HTREEITEM COracleConnectionView::ItemOf(COracleConnection* connection) const {
  // The connection's parameter is the way back to its tree item: Insert stores the handle and
  // Change sets it to zero, which reads as null here.
  return connection != nullptr ? reinterpret_cast<HTREEITEM>(connection->GetParam()) : nullptr;
}

CString COracleConnectionView::ItemText(HTREEITEM item) const {
  // The tree holds no text of its own for a connection, so the name comes from the record; a
  // branch has its text stored in the tree.
  if (COracleConnection* connection = ConnectionOf(GetTreeCtrl(), item)) return connection->GetName();
  return GetTreeCtrl().GetItemText(item);
}

// Connections are kept in alphabetical order (without regard to case) under their branch.
HTREEITEM COracleConnectionView::Insert(COracleConnection* connection) {
  CTreeCtrl& tree = GetTreeCtrl();
  const HTREEITEM branch = m_branches[connection->GetKind() == kKindMoc ? kKindMoc : kKindMes];
  // Stays TVI_FIRST when the branch is empty or the new name sorts before all others. With "Line1"
  // and "Line3" present, "line2" passes the first, stops at the second and is placed after
  // "Line1". A name equal to an existing one goes behind it.
  HTREEITEM after = TVI_FIRST;
  const CString name = connection->GetName();
  for (HTREEITEM child = tree.GetChildItem(branch); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    COracleConnection* other = ConnectionOf(tree, child);
    if (other != nullptr && name.CompareNoCase(other->GetName()) < 0) break;
    after = child;
  }
  TVINSERTSTRUCTW insert{};
  insert.hParent = branch;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // Text and images are left to callbacks: the tree asks through TVN_GETDISPINFOW, and the pointer
  // in lParam says which connection to read.
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(connection);
  const HTREEITEM item = tree.InsertItem(&insert);
  connection->SetParam(reinterpret_cast<ULONG_PTR>(item));
  return item;
}

// A changed connection is taken out and inserted again, so that a new name moves to its sorted
// place. An added one skips the first half and a removed one skips the second.
void COracleConnectionView::Change(UINT message, COracleConnection* connection) {
  if (connection == nullptr) return;
  CTreeCtrl& tree = GetTreeCtrl();
  SuspendedRedraw redraw(*this);
  if (message != kRecordAdded) {
    const HTREEITEM item = ItemOf(connection);
    // Cleared before the deletion, which can move the selection and send notifications, so that
    // ItemOf no longer returns the handle of an item on its way out.
    connection->SetParam(0);
    if (item != nullptr) tree.DeleteItem(item);
  }
  if (message == kRecordRemoved) return;
  const HTREEITEM item = Insert(connection);
  tree.EnsureVisible(item);
  // Selecting the item also raises TVN_SELCHANGEDW, through which the list is told to show this
  // connection.
  tree.SelectItem(item);
}

void COracleConnectionView::OnSelectionChanged(HTREEITEM previous, HTREEITEM current) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (previous != nullptr) tree.SetItemState(previous, 0, TVIS_BOLD);
  if (current != nullptr) tree.SetItemState(current, TVIS_BOLD, TVIS_BOLD);
  // For a branch, or with nothing selected, the connection sent is null, which empties the list.
  m_window.SendMessage(kConnectionSelected, 0, reinterpret_cast<LPARAM>(ConnectionOf(tree, current)));
}

void COracleConnectionView::OnRightClick() {
  CTreeCtrl& tree = GetTreeCtrl();
  // During a right click the tree only highlights the item under the pointer and leaves the
  // selection where it was. Selecting it here lets FillContextMenu find that item selected; a
  // click beside the items clears the selection.
  tree.SelectItem(tree.GetDropHilightItem());
}

void COracleConnectionView::OnDoubleClick() {
  CTreeCtrl& tree = GetTreeCtrl();
  // Makes TVN_ITEMEXPANDINGW refuse the toggling that goes with the double click.
  m_doubleClicked = true;
  // WM_NULL clears the flag when it is taken from the queue. This covers a double click that
  // causes no expansion, whose flag would otherwise block the next one the user asks for.
  PostMessage(WM_NULL);
  const HTREEITEM item = tree.GetSelectedItem();
  if (ConnectionOf(tree, item) == nullptr) return;
  tree.SelectItem(item);
  m_window.SendMessage(WM_COMMAND, kCmdProperties, 0);
}

BOOL COracleConnectionView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_GETDISPINFOW: {
      TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
      COracleConnection* connection = ConnectionOf(GetTreeCtrl(), item.hItem);
      // Branches were inserted with their own text and image, so there is nothing to supply.
      if (connection == nullptr) return TRUE;
      if ((item.mask & TVIF_TEXT) != 0) CopyText(connection->GetName(), item.pszText, item.cchTextMax);
      if ((item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0)
        item.iImage = item.iSelectedImage = connection->GetKind() == kKindMoc ? 1 : 2;
      return TRUE;
    }
    case TVN_SELCHANGEDW: {
      const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
      OnSelectionChanged(change->itemOld.hItem, change->itemNew.hItem);
      return TRUE;
    }
    // A nonzero result keeps the item from opening or closing. The flag is used up at once, so one
    // double click refuses one toggling.
    case TVN_ITEMEXPANDINGW:
      *result = m_doubleClicked ? 1 : 0;
      m_doubleClicked = false;
      return TRUE;
    case NM_RCLICK:
      OnRightClick();
      *result = 0;  // the tree goes on to ask for the context menu
      return TRUE;
    case NM_DBLCLK:
      OnDoubleClick();
      *result = 1;
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT COracleConnectionView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRecordAdded:
    case kRecordChanged:
    case kRecordRemoved:
      Change(message, reinterpret_cast<COracleConnection*>(lParam));
      return 0;
    case WM_NULL:
      m_doubleClicked = false;
      return 0;
    default:
      return CTreeView::WindowProc(message, wParam, lParam);
  }
}

void COracleConnectionView::FillContextMenu(CMenu& menu, POINT screen) {
  CTreeCtrl& tree = GetTreeCtrl();
  POINT client = screen;
  ScreenToClient(&client);
  const HTREEITEM item = tree.HitTest(client);
  // HitTest works in client coordinates, hence the converted copy of the point. The menu stays
  // empty when the point is on no item or on one that isn't selected.
  if (item == nullptr || item != tree.GetSelectedItem()) return;
  const auto add = [this, &menu](UINT command) { menu.AppendMenu(MF_STRING, command, m_window.MenuText(command)); };
  if (COracleConnection* connection = ConnectionOf(tree, item)) {
    const Kind kind = connection->GetKind();
    add(kind == kKindMoc ? kCmdNewMocItem : kCmdNewMesItem);
    menu.AppendMenu(MF_SEPARATOR);
    add(kCmdCut);
    add(kCmdCopy);
    // On a connection Paste means items and on a branch it means a connection, so each case asks
    // the clipboard for its own format, by kind.
    if (HoldsItems(kind)) add(kCmdPaste);
    add(kCmdDelete);
    menu.AppendMenu(MF_SEPARATOR);
    add(kCmdProperties);
    return;
  }
  const Kind kind = item == m_branches[kKindMoc] ? kKindMoc : kKindMes;
  add(kind == kKindMoc ? kCmdNewMocConnection : kCmdNewMesConnection);
  if (HoldsConnection(kind)) {
    menu.AppendMenu(MF_SEPARATOR);
    add(kCmdPaste);
  }
}

void COracleConnectionView::OnDelete() {
  COracleConnection* connection = GetSelectedConnection();
  // The tree item is left alone here; Change takes it out when kRecordRemoved arrives.
  if (connection != nullptr && Plugin() != nullptr) Plugin()->DeleteObject(connection);
}

void COracleConnectionView::OnCopy() {
  COracleConnection* connection = GetSelectedConnection();
  if (connection == nullptr) return;
  CWaitCursor wait;
  // The clipboard is only written when the connection could be turned into bytes, and the format
  // follows its kind.
  if (auto bytes = ConnectionBytes(*connection)) PutOnClipboard(ConnectionFormat(connection->GetKind()), *bytes);
}

void COracleConnectionView::OnPaste() {
  // With a branch selected, the connection passed on is null.
  if (COraclePlugin* plugin = Plugin()) PasteOnTree(*plugin, m_hWnd, GetSelectedConnection());
}

// The list of items.

COracleItemView::COracleItemView(CMainWnd& window) : m_window(window) {
  HandleEditCommands(
      *this, [this] { OnCopy(); }, [this] { OnPaste(); }, [this] { OnDelete(); });
}

BOOL COracleItemView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // With LVS_OWNERDATA the list stores only a row count and the selection, and asks for each row's
  // text and image by index.
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_OWNERDATA | LVS_SHOWSELALWAYS | kNoSortHeader;
  if (!CListView::Create(className, text, style | listStyle, rect, parent, id)) return FALSE;
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  if (m_images.Create(kItemImages, kItemImageSize.cx, kImageGrowBy, kImageTransparent))
    list.SetImageList(&m_images, LVSIL_SMALL);
  int width = nx::ui::GetAppProfileInt(kItemViewSection, kColumnEntry, kDefaultColumnWidth);
  // A negative stored width is replaced by the default of 250; zero is kept.
  if (width < 0) width = kDefaultColumnWidth;
  list.InsertColumn(0, ResourceText(kTextReferenceColumn), LVCFMT_LEFT, width);
  return TRUE;
}

void COracleItemView::OnDestroy() {
  // The control still exists at this point and can report its width.
  nx::ui::WriteAppProfileInt(kItemViewSection, kColumnEntry, GetListCtrl().GetColumnWidth(0));
  CListView::OnDestroy();
}

COracleItem* COracleItemView::ItemAt(int row) const {
  if (m_shown == nullptr || row < 0) return nullptr;
  COracleItemTable& items = m_shown->Items();
  // The guard covers the lookup only, not the later use of the item by the caller.
  std::lock_guard lock(items.Guard());
  return static_cast<COracleItem*>(items.GetAt(row));
}

CString COracleItemView::RowText(int row) const {
  COracleItem* item = ItemAt(row);
  return item != nullptr ? CString(item->GetReference()) : CString();
}

std::vector<COracleItem*> COracleItemView::SelectedItems() const {
  std::vector<COracleItem*> items;
  const CListCtrl& list = GetListCtrl();
  // Starting at -1 makes the search include row 0, and it returns -1 after the last selected row.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    if (COracleItem* item = ItemAt(row)) items.push_back(item);
  }
  return items;
}

void COracleItemView::Show(COracleConnection* connection) {
  SuspendedRedraw redraw(*this);
  CListCtrl& list = GetListCtrl();
  // The rows go before the pointer changes, so that no row counted for the old connection is
  // looked up in the new one's table.
  list.SetItemCount(0);
  m_shown = connection;
  if (m_shown == nullptr) return;
  COracleItemTable& items = m_shown->Items();
  std::lock_guard lock(items.Guard());
  list.SetItemCount(items.GetCount());
}

void COracleItemView::Change(UINT message, COracleItem* item) {
  if (item == nullptr) return;
  SuspendedRedraw redraw(*this);
  // Items of other connections don't affect the row count. A changed item keeps its row, and the
  // repaint at the end of the suspended redraw fetches its new reference.
  if (m_shown == nullptr || item->GetConnection() != m_shown || message == kRecordChanged) return;
  // An added item is already counted: a table of 5 gives 5 rows after an addition, but 4 when one
  // of the 5 is about to go.
  COracleItemTable& items = m_shown->Items();
  std::lock_guard lock(items.Guard());
  // An item about to be removed is still in its table.
  GetListCtrl().SetItemCount(items.GetCount() - (message == kRecordRemoved ? 1 : 0));
}

BOOL COracleItemView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& info = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
      COracleItem* item = ItemAt(info.iItem);
      if (item == nullptr) return TRUE;
      if ((info.mask & LVIF_TEXT) != 0 && info.iSubItem == 0)
        CopyText(item->GetReference(), info.pszText, info.cchTextMax);
      // The list's bitmap has no branch image, so the kinds start at 0 here and at 1 in the tree.
      if ((info.mask & LVIF_IMAGE) != 0) info.iImage = item->GetKind() == kKindMoc ? 0 : 1;
      return TRUE;
    }
    case NM_DBLCLK:
      // A double click on the empty area leaves no row selected, and then there is nothing to
      // open.
      if (GetListCtrl().GetSelectedCount() > 0) m_window.SendMessage(WM_COMMAND, kCmdProperties, 0);
      return TRUE;
    default:
      return CListView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT COracleItemView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRecordAdded:
    case kRecordChanged:
    case kRecordRemoved:
      Change(message, reinterpret_cast<COracleItem*>(lParam));
      return 0;
    case kConnectionSelected:
      Show(reinterpret_cast<COracleConnection*>(lParam));
      return 0;
    default:
      return CListView::WindowProc(message, wParam, lParam);
  }
}

void COracleItemView::FillContextMenu(CMenu& menu) {
  const auto add = [this, &menu](UINT command) { menu.AppendMenu(MF_STRING, command, m_window.MenuText(command)); };
  if (m_shown != nullptr) add(m_shown->GetKind() == kKindMoc ? kCmdNewMocItem : kCmdNewMesItem);
  const UINT selected = GetListCtrl().GetSelectedCount();
  if (selected > 0) {
    AppendSeparator(menu);
    add(kCmdCut);
    add(kCmdCopy);
    add(kCmdDelete);
    // Properties applies to a single item, so a multiple selection doesn't offer it.
    if (selected == 1) {
      menu.AppendMenu(MF_SEPARATOR);
      add(kCmdProperties);
    }
  } else if (m_shown != nullptr && HoldsItems(m_shown->GetKind())) {
    // A shown connection has already put its New command in the menu, so this separator can't come
    // first.
    menu.AppendMenu(MF_SEPARATOR);
    add(kCmdPaste);
  }
}

void COracleItemView::OnDelete() {
  COraclePlugin* plugin = Plugin();
  if (plugin == nullptr) return;
  SuspendedRedraw redraw(*this);
  CWaitCursor wait;
  std::vector<COracleItem*> items;
  CListCtrl& list = GetListCtrl();
  // All items are collected before the first is deleted, because a deletion moves later rows up:
  // with rows 2 and 5 selected, the second item would be at row 4 once the first is gone.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    if (COracleItem* item = ItemAt(row)) items.push_back(item);
    // Selection belongs to row numbers, so a row left selected would pass it to the item that
    // moves into its place. The search goes on after this row and isn't disturbed.
    list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  for (COracleItem* item : items) plugin->DeleteObject(item);
}

void COracleItemView::OnCopy() {
  if (m_shown == nullptr) return;
  const std::vector<COracleItem*> items = SelectedItems();
  if (items.empty()) return;
  // The rows all belong to the shown connection, so its kind decides the format for the whole set.
  if (auto bytes = ItemBytes(items)) PutOnClipboard(ItemFormat(m_shown->GetKind()), *bytes);
}

void COracleItemView::OnPaste() {
  if (COraclePlugin* plugin = Plugin()) {
    // Pasting can add many items, and the list is repainted once they are in.
    SuspendedRedraw redraw(*this);
    PasteInList(*plugin, m_hWnd, m_shown);
  }
}

}  // namespace nx::oralink::config
