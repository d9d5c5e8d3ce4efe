/*
 * Shows the log groups as a flat tree whose items carry a group pointer, while text and picture
 * are computed from the group whenever the control asks. Selecting an item makes the main window
 * show that group's pages, and the selection goes back if the window refuses. Add and copy post a
 * message to the view, and its handler creates the group and its item; remove and enable act at
 * once on the selected group. Once the window is being destroyed, a flag keeps text, picture and
 * selection callbacks away from the groups.
 */
#include "plugins/tablogger/ui/log_group_view.h"

#include <memory>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/string_table.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "plugins/tablogger/ui/main_wnd.h"
#include "plugins/tablogger/ui/tablogger_applet.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextModifiedMark = 52015;
constexpr UINT kTextDeleteQuestion = 52016;
constexpr UINT kTextAddHint = 52030;
constexpr UINT kTextApplyToUpdate = 52217;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextModifiedMark, u"*"},
    {kTextDeleteQuestion, u"Delete log group '%s' and all associated configuration data?"},
    {kTextAddHint, u"Click here to add a new Log Group"},
    {kTextApplyToUpdate, u"Click '%s' to update runtime log groups."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr int kImageWidth = 16;
constexpr int kImageGrowBy = 4;
constexpr COLORREF kImageTransparent = RGB(255, 0, 255);
constexpr UINT kHelpContext = 1003;

const WCHAR* Text(const CString& text) { return static_cast<const WCHAR*>(text); }

}  // namespace

CLogGroupView::CLogGroupView(CTabloggerApplet& applet, CMainWnd& window) : m_applet(applet), m_window(window) {
  HandleCommand(CMainWnd::kAddLogGroupCommand, [this] { OnAdd(); });
  HandleCommand(CMainWnd::kCopyLogGroupCommand, [this] { OnCopy(); });
  HandleCommand(CMainWnd::kRemoveLogGroupCommand, [this] { OnRemove(); });
  HandleCommand(CMainWnd::kEnableLogGroupCommand, [this] { OnEnable(); });
}

BOOL CLogGroupView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CTreeView::Create(className, text, style | WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) return FALSE;
  CTreeCtrl& tree = GetTreeCtrl();
  if (m_images.Create(kImages, kImageWidth, kImageGrowBy, kImageTransparent))
    tree.SetImageList(&m_images, TVSIL_NORMAL);
  CLogGroupTable& groups = m_applet.LogGroups();
  for (int i = 0; i < groups.GetCount(); ++i) InsertGroupItem(groups.At(i));
  return TRUE;
}

// Text and both images are callbacks, so a changed name or state needs a repaint and no update of
// the item. The group pointer in lParam is what GroupOf reads back.
HTREEITEM CLogGroupView::InsertGroupItem(CLogGroupObj* group) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(group);
  return GetTreeCtrl().InsertItem(&insert);
}

CLogGroupObj* CLogGroupView::GroupOf(const CTreeCtrl& tree, HTREEITEM item) {
  return item != nullptr ? reinterpret_cast<CLogGroupObj*>(tree.GetItemData(item)) : nullptr;
}

CLogGroupObj* CLogGroupView::GetSelectedLogGroup() const {
  return GroupOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
}

HTREEITEM CLogGroupView::FindItem(const CLogGroupObj* group) const {
  const CTreeCtrl& tree = GetTreeCtrl();
  // Items are inserted directly under the root, so walking the siblings of the first one reaches
  // the whole tree.
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (GroupOf(tree, item) == group) return item;
  }
  return nullptr;
}

// A null group, or one without an item, clears the selection.
void CLogGroupView::SelectLogGroup(CLogGroupObj* group) {
  GetTreeCtrl().SelectItem(group != nullptr ? FindItem(group) : nullptr);
}

CString CLogGroupView::ItemText(HTREEITEM item) {
  CLogGroupObj* group = GroupOf(GetTreeCtrl(), item);
  if (group == nullptr || m_closing) return {};
  CString text = group->Get().Name;
  if (group->IsModified()) text += PlugInText(kTextModifiedMark).c_str();
  return text;
}

// Compares what the items would show now with the last snapshot and repaints on a difference, so
// calling it repeatedly without changes causes no redraw. Building the snapshot also runs
// ItemImage, which updates the picture cache.
void CLogGroupView::RefreshShownGroups() {
  std::vector<std::pair<CString, int>> shown;
  const CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    shown.emplace_back(ItemText(item), ItemImage(item));
  }
  if (shown == m_shownGroups) return;
  m_shownGroups = std::move(shown);
  Invalidate();
}

int CLogGroupView::ItemImage(HTREEITEM item) {
  CLogGroupObj* group = GroupOf(GetTreeCtrl(), item);
  if (group == nullptr || m_closing) return 0;
  const short current = group->Get().EnabledAtRuntime ? kEnabledImage : kDisabledImage;
  // A modified group keeps the picture of its applied state until the session is applied.
  const auto cached = m_imageCache.find(group);
  // For example, an unmodified enabled group caches kEnabledImage; switched off but still
  // modified, it keeps that picture, and once IsModified is false the next request stores
  // kDisabledImage. A group first drawn while modified has no entry yet and takes its current
  // state.
  if (group->IsModified() && cached != m_imageCache.end()) return cached->second;
  m_imageCache[group] = current;
  return current;
}

BOOL CLogGroupView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_GETDISPINFOW: {
      TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
      if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const CString text = ItemText(item.hItem);
        // cchTextMax counts the terminator: a 10-character text in a buffer of 8 is cut to 7
        // characters, with the zero at index 7.
        const int length = std::min(text.GetLength(), item.cchTextMax - 1);
        for (int i = 0; i < length; ++i) item.pszText[i] = text[i];
        item.pszText[length] = 0;
      }
      if ((item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0) {
        item.iImage = item.iSelectedImage = ItemImage(item.hItem);
      }
      return TRUE;
    }
    case TVN_SELCHANGEDW: {
      const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
      OnSelectionChanged(change->itemOld.hItem, change->itemNew.hItem);
      return TRUE;
    }
    case NM_CLICK:
      OnClick();
      return TRUE;
    case NM_RCLICK: {
      CTreeCtrl& tree = GetTreeCtrl();
      // During a right click the tree marks the item under the pointer as the drop highlight. It
      // is selected first because the menu's commands work on the selected group. A click beside
      // the items leaves the rectangle empty, so the menu opens at the view's client origin.
      const HTREEITEM item = tree.GetDropHilightItem();
      if (item != nullptr) tree.SelectItem(item);
      CRect rect(0, 0, 0, 0);
      if (item != nullptr) tree.GetItemRect(item, &rect, TRUE);
      ShowContextMenu(rect.CenterPoint());
      *result = 1;
      return TRUE;
    }
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

void CLogGroupView::OnSelectionChanged(HTREEITEM previous, HTREEITEM current) {
  // The SelectItem call below sends this notification again; the flag makes the nested call return
  // at once, so the window is not asked a second time.
  if (m_changingSelection || m_closing) return;
  m_changingSelection = true;
  CTreeCtrl& tree = GetTreeCtrl();
  if (current != nullptr) tree.SetItemState(current, TVIS_BOLD, TVIS_BOLD);
  if (previous != nullptr && FindItem(GroupOf(tree, previous)) == previous) tree.SetItemState(previous, 0, TVIS_BOLD);
  // When the window does not accept the change, the selection returns to the previous item;
  // without a previous item it stays where it is.
  if (!m_window.ShowLogGroupPages(GroupOf(tree, current), true) && previous != nullptr) tree.SelectItem(previous);
  m_changingSelection = false;
}

void CLogGroupView::OnClick() {
  if (GetTreeCtrl().GetCount() == 0) {
    OnAdd();
    return;
  }
  m_window.ValidateActivePage();
}

// Takes a point in client coordinates. With an item both selected and highlighted the menu offers
// the group commands, otherwise adding alone. The main window owns the menu, so the chosen command
// is sent there.
void CLogGroupView::ShowContextMenu(POINT point) {
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  if (GetTreeCtrl().GetSelectedItem() != nullptr && GetTreeCtrl().GetDropHilightItem() != nullptr) {
    for (UINT command :
         {CMainWnd::kRemoveLogGroupCommand, CMainWnd::kCopyLogGroupCommand, CMainWnd::kEnableLogGroupCommand}) {
      popup.AppendMenu(MF_STRING, command, Text(m_window.MenuText(command)));
    }
  } else {
    popup.AppendMenu(MF_STRING, CMainWnd::kAddLogGroupCommand, Text(m_window.MenuText(CMainWnd::kAddLogGroupCommand)));
  }
  ClientToScreen(&point);
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &m_window);
}

// Takes ownership of the record, which may be null, and deletes it on return even when no group
// was created.
void CLogGroupView::AddLogGroup(bool select, CConfigLogGroup* record) {
  const std::unique_ptr<CConfigLogGroup> owned(record);
  CLogGroupObj* group = m_applet.AddConfigLogGroup(owned.get());
  if (group == nullptr) return;
  CTreeCtrl& tree = GetTreeCtrl();
  const HTREEITEM item = InsertGroupItem(group);
  SetFocus();
  if (select) tree.SelectItem(item);
  Invalidate();
}

// The active page must validate before a group is added, except in an empty tree. The posted 1
// selects the new item, and the 0 means there is no record to start from.
void CLogGroupView::OnAdd() {
  if (GetTreeCtrl().GetCount() > 0 && !m_window.ValidateActivePage()) return;
  PostMessage(kAddLogGroupMessage, 1, 0);
}

void CLogGroupView::OnCopy() {
  CLogGroupObj* group = GetSelectedLogGroup();
  if (group == nullptr) {
    m_window.ShowLogGroupPages(nullptr, false);
    return;
  }
  auto record = std::make_unique<CConfigLogGroup>(group->Get());
  const CString base = record->Name;
  // The suffix is always put on the original name, so numbers do not pile up: with "Pump" and
  // "Pump0" taken, the copy becomes "Pump1", not "Pump01".
  for (int counter = 0; m_applet.LogGroups().Find(Text(record->Name)) != nullptr; ++counter) {
    record->Name.Format(u"%s%d", Text(base), counter);
  }
  // The posted message carries ownership of the record to AddLogGroup. The 0 in wParam leaves the
  // copy unselected.
  PostMessage(kAddLogGroupMessage, 0, reinterpret_cast<LPARAM>(record.release()));
}

void CLogGroupView::OnRemove() {
  CTreeCtrl& tree = GetTreeCtrl();
  const HTREEITEM item = tree.GetSelectedItem();
  CLogGroupObj* group = GroupOf(tree, item);
  if (group == nullptr) return;
  CString question;
  question.Format(PlugInText(kTextDeleteQuestion).c_str(), Text(group->Get().Name));
  if (AfxMessageBox(Text(question), MB_YESNO) != IDYES) return;
  // The item goes before its group, because the tree may ask for text or change the selection
  // during the deletion and would read the group through the item.
  tree.DeleteItem(item);
  if (tree.GetSelectedItem() == nullptr) m_window.ShowLogGroupPages(nullptr, false);
  // The cache is keyed by address; a stale entry could give its picture to a later group allocated
  // at the same place.
  m_imageCache.erase(group);
  m_applet.RemoveConfigLogGroup(group);
}

void CLogGroupView::OnEnable() {
  CLogGroupObj* group = GetSelectedLogGroup();
  if (group == nullptr) return;
  CString text;
  text.Format(PlugInText(kTextApplyToUpdate).c_str(), Text(m_window.MenuText(CMainWnd::kApplyCommand)));
  CInfoPromptDlg prompt(Text(text), &m_window);
  // -1 means the dialog could not be shown, and the switch is dropped; any other way of closing it
  // continues.
  if (prompt.DoModal() == -1) return;
  if (!m_window.ValidateActivePage()) return;
  // Copied after the page validation, so a change made to the group by that call is not
  // overwritten by Assign.
  CConfigLogGroup value = group->Get();
  value.EnabledAtRuntime = !value.EnabledAtRuntime;
  group->Assign(value);
  m_window.ShowLogGroupPages(group, false);
  Invalidate();
}

LRESULT CLogGroupView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kAddLogGroupMessage:
      AddLogGroup(wParam != 0, reinterpret_cast<CConfigLogGroup*>(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      // In an empty tree a left press anywhere adds a group, and the control does not receive the
      // press.
      if (GetTreeCtrl().GetCount() == 0) {
        OnAdd();
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_DELETE && GetTreeCtrl().GetSelectedItem() != nullptr) {
        OnRemove();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(m_hWnd, 1, kHelpContext);
        return 0;
      }
      break;
    default:
      break;
  }
  return CTreeView::WindowProc(message, wParam, lParam);
}

void CLogGroupView::OnDestroy() {
  // Set before the base class runs, so notifications sent while the tree is torn down no longer
  // read the groups.
  m_closing = true;
  CTreeView::OnDestroy();
}

}  // namespace nx::tablogger
