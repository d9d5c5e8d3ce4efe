/*
 * Shows the tree of computed tag groups and carries out edits on it by menu, key, clipboard and
 * drag and drop. Edits go through the host inside an undo record, and the tree is not touched by
 * the edit itself: the host's added, changed and removed messages come back to the view, whose
 * handlers insert or delete the items. Tree item and object point at each other, the item's data
 * holding the object and the object's param holding the item, and lookups rely on both. The drop
 * and paste functions are free of the view and take the host and target group as arguments.
 */
#include "server/computed/ui/advanced_view.h"

#include <memory>

#include "platform/ui/clipboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "server/computed/computed_clipboard.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/ui/advanced_tag_host.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/object_messages.h"
#include "server/ui/drag/drag_data_source.h"
#include "server/ui/drag/tree_drop_target.h"
#include "server/widgets/confirm_deletions.h"
#include "server/widgets/object_tree_item.h"

namespace nx::computed::views {
namespace {

constexpr UINT kMsgConfirmGroupDelete = 5132;
// Lies in the private message range that starts at WM_USER: 0x0400 is 1024, so the value is 1327.
// It must equal the number the sender uses, or removed groups stay in the tree.
constexpr UINT kObjectRemovedMessage = 0x0400 + 303;

// Goes up one level, from an object to its table and on to the table's owner. Null means the
// object is null, is in no table, or is in a table without an owner; the view takes a group
// without an owner as the root.
CTableObj* OwnerOf(CTableObj* object) {
  CTable* table = object != nullptr ? object->GetTable() : nullptr;
  return table != nullptr ? table->GetOwner() : nullptr;
}

bool IsGroup(CTableObj* object) { return object != nullptr && object->GetType() == kRecordComputedTagGroup; }
bool IsTag(CTableObj* object) { return object != nullptr && object->GetType() == kRecordComputedTag; }

// A tags block or a group block is on the clipboard.
bool ClipboardOffersPaste() {
  return IsClipboardFormatAvailable(g_cfAdvancedTagGroup) != FALSE ||
         IsClipboardFormatAvailable(g_cfAdvancedTag) != FALSE;
}

}  // namespace

// ---- drop ----

DROPEFFECT AdvancedDropEffect(CTableObj* target, CTableObj* dragged, DWORD keyState) {
  // Called with a possible target and one dragged object. Only a group takes a drop, and not one
  // of itself.
  if (target == nullptr || dragged == nullptr || target == dragged || !IsGroup(target)) return DROPEFFECT_NONE;
  // An object already directly in the target is refused for copy as well as for move.
  if (OwnerOf(dragged) == target) return DROPEFFECT_NONE;
  // A group must not land inside itself, which would cut the branch off in a loop. With A holding
  // B and B holding C, dragging A onto C walks from B up to A, meets the dragged group and
  // refuses.
  for (CTableObj* above = OwnerOf(target); above != nullptr; above = OwnerOf(above)) {
    if (above == dragged) return DROPEFFECT_NONE;
  }
  if (!IsTag(dragged) && !IsGroup(dragged)) return DROPEFFECT_NONE;
  const bool control = (keyState & MK_CONTROL) != 0;
  const bool shift = (keyState & MK_SHIFT) != 0;
  // Control and shift together is the usual key combination for a link, which has no meaning here.
  // Control alone copies; shift alone or no key moves.
  if (control && shift) return DROPEFFECT_NONE;
  return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Copies or moves the dragged objects into the target, all under one undo record. Returns true
// when at least one object was added. Leaving the loop by break still commits what was done before
// it; a group that the target refuses cancels the record instead.
bool DropOnGroup(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<CTableObj* const> dragged,
                 DROPEFFECT effect) {
  // An effect with both bits set counts as a copy.
  const bool copy = (effect & DROPEFFECT_COPY) != 0;
  bool open = false;
  bool changed = false;
  // Opens the undo record at the first object that is really copied or moved, so a drop of nothing
  // but tags in use leaves no empty record behind.
  const auto begin = [&] {
    if (open) return;
    if (copy)
      host.BeginUndoDrop();
    else
      host.BeginUndoMove();
    open = true;
  };
  for (CTableObj* object : dragged) {
    if (IsTag(object)) {
      auto* tag = static_cast<CAdvancedTag*>(object);
      if (copy) {
        CAdvancedTag* made = CopyAdvancedTag(*tag);
        if (made == nullptr) break;  // a kind that cannot be made ends the drop
        begin();
        // The add stands before the old value on purpose: with the operands swapped, || would skip
        // the add as soon as one object had succeeded.
        changed = host.AddObject(&target, made, true) != 0 || changed;
        continue;
      }
      if (tag->GetRefCount() != 0) continue;  // in use: stays where it is
      begin();
      // The tag is recorded while it is still in its old place, then taken out, then added to the
      // target.
      host.RecordUndoObject(tag);
      // False here because the same object is added again on the next line; the calls that give
      // the object up for good pass true.
      host.DeleteObject(tag, false);
      changed = host.AddObject(&target, tag, true) != 0 || changed;
      continue;
    }
    if (!IsGroup(object)) break;
    auto* group = static_cast<CAdvancedTagGroup*>(object);
    if (copy) {
      begin();
      // The copy is built from the dragged group itself, so the original stays untouched and its
      // use count does not matter.
      changed = host.AddObject(&target, new CAdvancedTagGroup(*group), true) != 0 || changed;
      continue;
    }
    // A group in use ends the whole drop, while a tag in use is merely skipped and the loop goes
    // on.
    if (group->GetRefCount() != 0) break;
    begin();
    host.RecordUndoObject(group);
    // Has to be read before the delete takes the group out of its table, since it is the way back
    // if the target refuses the group.
    CTableObj* previous = OwnerOf(group);
    host.DeleteObject(group, false);
    if (host.AddObject(&target, group, false) == 0) {
      host.CancelUndo();
      open = false;
      if (previous != nullptr) host.AddObject(previous, group, true);  // back where it was
      return changed;
    }
    changed = true;
  }
  if (open) host.CommitUndo();
  return changed;
}

// ---- paste ----

bool PasteGroupBlock(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<const BYTE> block) {
  // The block is decoded before an undo record is opened, so an unreadable one returns without
  // leaving a record.
  std::unique_ptr<CAdvancedTagGroup> group = ReadGroupBlock(block);
  if (group == nullptr) return false;
  host.BeginUndoPaste();
  if (host.AddObject(&target, group.release(), true) == 0) {
    host.CancelUndo();
    return false;
  }
  host.CommitUndo();
  return true;
}

// Adds all tags of the block or none. An empty list, which is also what a block without readable
// tags gives, returns false before an undo record is opened.
bool PasteTagsBlock(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<const BYTE> block) {
  TagsBlock read = ReadTagsBlock(block);
  if (read.tags.empty()) return false;
  host.BeginUndoPaste();
  std::vector<CAdvancedTag*> added;
  for (auto& tag : read.tags) {
    CAdvancedTag* adding = tag.release();
    if (host.AddObject(&target, adding, true) == 0) {
      // Part way: what this paste added goes again, so that the project is as it was.
      for (CAdvancedTag* undo : added) host.DeleteObject(undo, true);
      host.CancelUndo();
      return false;
    }
    // Ownership has left the unique_ptr by now, so these plain pointers are what the rollback
    // above uses to find the tags again.
    added.push_back(adding);
  }
  host.CommitUndo();
  return true;
}

// ---- the view ----

CAdvancedView::CAdvancedView(CAdvancedTagGroup& root, AdvancedTagHost& host) : m_root(root), m_host(host) {
  // Tags pass through here too, but the tree shows groups alone, so other objects are ignored. The
  // new group becomes the selected item.
  HandleMessage(nx::model::kObjectAddedMessage, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* object = reinterpret_cast<CTableObj*>(lParam);
    if (!IsGroup(object)) return 0;
    SetRedraw(FALSE);
    InsertSubtree(object, true);
    SetRedraw(TRUE);
    return 0;
  });
  HandleMessage(nx::model::kObjectChangedMessage, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* object = reinterpret_cast<CTableObj*>(lParam);
    HTREEITEM item = IsGroup(object) ? ItemOf(object) : nullptr;
    if (item == nullptr) return 0;
    SetRedraw(FALSE);
    // The item is deleted and inserted anew instead of updated, because a new name can change its
    // place in the sort order. The subgroups go with it and are rebuilt by InsertSubtree, which
    // also gives each its new item handle.
    GetTreeCtrl().DeleteItem(item);
    InsertSubtree(object, true);
    SetRedraw(TRUE);
    return 0;
  });
  // The handler reads the object's type and writes its param, so the message must arrive while the
  // object still exists.
  HandleMessage(kObjectRemovedMessage, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* object = reinterpret_cast<CTableObj*>(lParam);
    HTREEITEM item = IsGroup(object) ? ItemOf(object) : nullptr;
    if (item == nullptr) return 0;
    CTreeCtrl& tree = GetTreeCtrl();
    SetRedraw(FALSE);
    HTREEITEM parent = tree.GetParentItem(item);
    tree.DeleteItem(item);
    // Forgets the deleted item, so that ItemOf does not look up a stale handle if the same group
    // is added again, as a move does.
    object->SetParam(0);
    // When the last child has gone, the expanded state is cleared, as the tree control does not
    // drop it by itself.
    if (parent != nullptr && tree.GetChildItem(parent) == nullptr) tree.SetItemState(parent, 0, TVIS_EXPANDED);
    SetRedraw(TRUE);
    return 0;
  });
  HandleCommand(kCommandNewAdvancedGroup, [this] { NewGroup(); });
  HandleCommand(kCommandDelete, [this] { DeleteSelected(); });
  HandleCommand(kCommandCopy, [this] { Copy(); });
  HandleCommand(kCommandCut, [this] { Cut(); });
  HandleCommand(kCommandPaste, [this] { Paste(); });
}

CAdvancedView::~CAdvancedView() = default;

BOOL CAdvancedView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CTreeView::Create(className, text, style | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rect,
                         parent, id)) {
    return FALSE;
  }
  // The drop target needs the tree's window, so it is made and registered after the base class has
  // created it. The cast of the target to a group holds because AdvancedDropEffect gives no effect
  // for anything else.
  m_dropTarget = std::make_unique<nx::drag::CObjectTreeDropTarget>(
      GetTreeCtrl(), AdvancedDropEffect,
      [this](CTableObj* target, std::span<CTableObj* const> dragged, DROPEFFECT effect) {
        CWaitCursor wait;
        if (!DropOnGroup(m_host, *static_cast<CAdvancedTagGroup*>(target), dragged, effect)) return false;
        SelectObject(target);
        return true;
      });
  m_dropTarget->Register(this);
  return TRUE;
}

// Falls back to the parent window while no frame is set, and can be null when there is neither.
CWnd* CAdvancedView::Frame() const { return m_frame != nullptr ? m_frame : GetParent(); }

// Finds the item of an object through its param, then checks that the item's data points back to
// the same object. Null for a null object, one that was never shown, or a handle that now belongs
// to another object.
HTREEITEM CAdvancedView::ItemOf(CTableObj* object) const {
  auto* item = reinterpret_cast<HTREEITEM>(object != nullptr ? object->GetParam() : 0);
  return item != nullptr && GetTreeCtrl().GetItemData(item) == reinterpret_cast<DWORD_PTR>(object) ? item : nullptr;
}

void CAdvancedView::Refresh() {
  CTreeCtrl& tree = GetTreeCtrl();
  SetRedraw(FALSE);
  // Dropping the selection first keeps it from wandering from item to item during the delete, with
  // a call of the selection listener at each step.
  tree.SelectItem(nullptr);
  tree.DeleteAllItems();
  InsertSubtree(&m_root, false);
  SetRedraw(TRUE);
  Invalidate();
}

void CAdvancedView::CollapseToRoots() {
  CTreeCtrl& tree = GetTreeCtrl();
  if (tree.GetRootItem() == nullptr) return;
  tree.SelectItem(nullptr);
  // Deleting an item makes its handle invalid, so the inner loop asks for the first child again
  // each time. The root items themselves remain.
  for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
    while (HTREEITEM child = tree.GetChildItem(root)) tree.DeleteItem(child);
  }
}

// Null, or an object without an item, clears the selection.
void CAdvancedView::SelectObject(CTableObj* object) {
  GetTreeCtrl().SelectItem(object != nullptr ? ItemOf(object) : nullptr);
}

HTREEITEM CAdvancedView::InsertObject(HTREEITEM parent, CTableObj* object) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (parent == nullptr) parent = TVI_ROOT;
  // Sorted by name among its siblings (the texts are supplied on demand, so the tree cannot
  // sort them itself).
  HTREEITEM after = TVI_FIRST;
  // The place is after the last sibling whose name is smaller, ignoring case. With Alpha and Delta
  // present, Beta goes after Alpha; Aardvark finds no smaller name and stays at TVI_FIRST. A name
  // equal to an existing one goes in front of it.
  const CString name(object->GetName());
  for (HTREEITEM sibling = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); sibling != nullptr;
       sibling = tree.GetNextSiblingItem(sibling)) {
    auto* other = reinterpret_cast<CTableObj*>(tree.GetItemData(sibling));
    if (other != nullptr && CString(other->GetName()).CompareNoCase(name) < 0) after = sibling;
  }
  TVINSERTSTRUCTW insert = nx::widgets::ObjectTreeItem(parent, after, object);
  HTREEITEM item = tree.InsertItem(&insert);
  // This is the half of the link that ItemOf starts from; without it the group could not be found
  // again for a change, a removal or a subgroup.
  if (item != nullptr) object->SetParam(reinterpret_cast<ULONG_PTR>(item));
  return item;
}

// Inserts the object and, for a group, all groups below it. A parent must be inserted before its
// children, because each child finds its parent item through ItemOf.
HTREEITEM CAdvancedView::InsertSubtree(CTableObj* object, bool select) {
  CTableObj* owner = OwnerOf(object);
  HTREEITEM parent = owner != nullptr ? ItemOf(owner) : TVI_ROOT;
  if (parent == nullptr) return nullptr;  // its owner is not shown
  HTREEITEM item = InsertObject(parent, object);
  if (item == nullptr) return nullptr;
  if (select) GetTreeCtrl().SelectItem(item);
  if (IsGroup(object)) {
    for (CTableObj* child : static_cast<CAdvancedTagGroup*>(object)->GetGroups().GetRecords())
      InsertSubtree(child, false);
  }
  return item;
}

// Null when nothing is selected or the selected object is not a group; the commands below then do
// nothing.
CAdvancedTagGroup* CAdvancedView::GetSelectedGroup() const {
  const CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  auto* object = item != nullptr ? reinterpret_cast<CTableObj*>(tree.GetItemData(item)) : nullptr;
  return IsGroup(object) ? static_cast<CAdvancedTagGroup*>(object) : nullptr;
}

void CAdvancedView::NewGroup() {
  CAdvancedTagGroup* parent = GetSelectedGroup();
  if (parent == nullptr) return;
  m_host.BeginUndoAdd();
  // A zero result means no group was added, and the open record is cancelled so that no empty undo
  // step remains.
  if (m_host.AddAdvancedTagGroup(parent, this) != 0)
    m_host.CommitUndo();
  else
    m_host.CancelUndo();
}

void CAdvancedView::DeleteSelected() {
  CAdvancedTagGroup* group = GetSelectedGroup();
  if (group == nullptr || OwnerOf(group) == nullptr) return;  // the root stays
  // The question depends on a setting; when it is off the group is deleted at once. Any answer but
  // Yes leaves before the undo record is opened.
  if (nx::widgets::ConfirmDeletions()) {
    CString question;
    question.Format(nx::model::host::ServerText(kMsgConfirmGroupDelete), static_cast<const WCHAR*>(group->GetName()));
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  CWaitCursor wait;
  m_host.BeginUndoDelete();
  m_host.DeleteObject(group, true);
  m_host.CommitUndo();
}

void CAdvancedView::Copy() {
  CAdvancedTagGroup* group = GetSelectedGroup();
  if (group == nullptr || OwnerOf(group) == nullptr) return;
  // The block is built before the clipboard is opened, which keeps the clipboard locked for other
  // programs as briefly as possible.
  std::vector<BYTE> block = WriteGroupBlock(*group);
  if (!OpenClipboard(m_hWnd)) return;
  EmptyClipboard();
  nx::ui::SetClipboardBytes(g_cfAdvancedTagGroup, std::move(block));
  CloseClipboard();
}

void CAdvancedView::Cut() {
  CAdvancedTagGroup* group = GetSelectedGroup();
  if (group == nullptr || OwnerOf(group) == nullptr) return;
  // Must come before the delete, as the group's contents are read from the live object.
  std::vector<BYTE> block = WriteGroupBlock(*group);
  m_host.BeginUndoCut();
  m_host.DeleteObject(group, true);
  m_host.CommitUndo();
  if (!OpenClipboard(m_hWnd)) return;
  EmptyClipboard();
  nx::ui::SetClipboardBytes(g_cfAdvancedTagGroup, std::move(block));
  CloseClipboard();
}

void CAdvancedView::Paste() {
  CAdvancedTagGroup* target = GetSelectedGroup();
  if (target == nullptr || !OpenClipboard(m_hWnd)) return;
  CWaitCursor wait;
  std::optional<std::vector<BYTE>> group;
  std::optional<std::vector<BYTE>> tags;
  // One format is taken per paste. When both are present the group block wins and the tags are
  // left alone.
  if (IsClipboardFormatAvailable(g_cfAdvancedTagGroup))
    group = nx::ui::GetClipboardBytes(g_cfAdvancedTagGroup);
  else if (IsClipboardFormatAvailable(g_cfAdvancedTag))
    tags = nx::ui::GetClipboardBytes(g_cfAdvancedTag);
  // The bytes are held in the vectors by now, so the clipboard is released before the slower work
  // on the project starts. An optional that stayed empty skips its paste below.
  CloseClipboard();
  if (group) PasteGroupBlock(m_host, *target, *group);
  if (tags) PasteTagsBlock(m_host, *target, *tags);
}

void CAdvancedView::OnContextMenu(CMenu& popup, CMenu* mainMenu, CPoint screenPoint) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM selected = tree.GetSelectedItem();
  if (selected == nullptr) return;
  CPoint point = screenPoint;
  tree.ScreenToClient(&point);
  UINT flags = 0;
  // The menu is filled only if the point lies on the selected item; a click elsewhere in the tree
  // leaves it empty.
  if (tree.HitTest(point, &flags) != selected) return;
  auto* object = reinterpret_cast<CTableObj*>(tree.GetItemData(selected));
  const auto add = [&](UINT command) {
    CString text;
    // Texts come from the main menu, so both menus read the same. Without a main menu the text
    // stays empty.
    if (mainMenu != nullptr) mainMenu->GetMenuString(command, text, MF_BYCOMMAND);
    popup.AppendMenu(MF_STRING, command, text);
  };
  if (IsGroup(object)) {
    for (const UINT command : {kCommandNewAdvancedGroup, kCommandNewAverage, kCommandNewComplex, kCommandNewDerived,
                               kCommandNewMaximum, kCommandNewMinimum}) {
      add(command);
    }
    popup.AppendMenu(MF_SEPARATOR);
    add(kCommandNewCumulative);
  }
  // An object with an owner gets the full set of edit commands. The root has none and is offered
  // at most Paste, matching the owner checks in Copy, Cut and DeleteSelected.
  if (OwnerOf(object) != nullptr) {
    popup.AppendMenu(MF_SEPARATOR);
    add(kCommandCut);
    add(kCommandCopy);
    if (ClipboardOffersPaste()) add(kCommandPaste);
    add(kCommandDelete);
    popup.AppendMenu(MF_SEPARATOR);
    add(kCommandProperties);
  } else if (ClipboardOffersPaste()) {
    popup.AppendMenu(MF_SEPARATOR);
    add(kCommandPaste);
  }
}

// Returns true when the key was used, which makes WindowProc keep it from the tree control and its
// search by typed letters.
bool CAdvancedView::OnChar(WPARAM key) {
  CWnd* frame = Frame();
  if (frame == nullptr) return false;
  CTreeCtrl& tree = GetTreeCtrl();
  switch (key) {
    case u'\t':
      frame->PostMessage(kNextPaneMessage, 0, reinterpret_cast<LPARAM>(this));
      return true;
    case u' ': {
      HTREEITEM selected = tree.GetSelectedItem();
      if (selected == nullptr) return true;
      CRect label;
      tree.GetItemRect(selected, &label, TRUE);
      CPoint centre = label.CenterPoint();
      tree.ClientToScreen(&centre);
      // Opens the menu from the keyboard by posting the message a right click would cause. The
      // point is the middle of the selected label in screen coordinates, so the hit test in
      // OnContextMenu finds the selected item.
      frame->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd),
                         MAKELPARAM(static_cast<WORD>(centre.x), static_cast<WORD>(centre.y)));
      return true;
    }
    case u'\r':
      if (tree.GetSelectedItem() != nullptr) frame->PostMessage(WM_COMMAND, kCommandProperties, 0);
      return true;
    default:
      return false;
  }
}

BOOL CAdvancedView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    // The tree stores no texts or images and asks for them when it draws; the mask says which of
    // them it wants.
    case TVN_GETDISPINFOW: {
      TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
      auto* object = reinterpret_cast<CTableObj*>(item.lParam);
      if (object == nullptr) return TRUE;
      const bool owned = OwnerOf(object) != nullptr;
      if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        CString name(object->GetName());
        if (!name.IsEmpty() && name[0] == u'_') name = name.Mid(1);
        // One place is kept for the closing zero. With room for 4 characters, "_Line1" first loses
        // its underscore and is then cut to "Lin" plus the zero.
        const int count = std::min(name.GetLength(), item.cchTextMax - 1);
        for (int i = 0; i < count; ++i) item.pszText[i] = name[i];
        item.pszText[count] = 0;
      }
      // The root has its own image, 0; other groups use 1, or 2 while selected.
      if ((item.mask & TVIF_IMAGE) != 0) item.iImage = owned ? 1 : 0;
      if ((item.mask & TVIF_SELECTEDIMAGE) != 0) item.iSelectedImage = owned ? 2 : 0;
      return TRUE;
    }
    case TVN_BEGINDRAGW: {
      const auto& notice = *reinterpret_cast<NMTREEVIEWW*>(header);
      auto* object = reinterpret_cast<CTableObj*>(notice.itemNew.lParam);
      // The root cannot be dragged.
      if (!m_host.CanModify() || object == nullptr || GetTreeCtrl().GetParentItem(notice.itemNew.hItem) == nullptr)
        return TRUE;
      nx::drag::CDragDataSource source(object);
      source.DoDragDrop();
      // Takes away the drop highlight that the drag may have left on an item.
      GetTreeCtrl().SelectDropTarget(nullptr);
      return TRUE;
    }
    case TVN_SELCHANGEDW:
      // The listener gets null when the selection was cleared, as Refresh and CollapseToRoots do.
      if (m_selectionListener) m_selectionListener(GetSelectedGroup());
      return FALSE;
    case NM_DBLCLK:
      // The click before it selected the item under the pointer.
      if (GetTreeCtrl().GetSelectedItem() != nullptr) {
        if (CWnd* frame = Frame()) frame->SendMessage(WM_COMMAND, kCommandProperties, 0);
      }
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT CAdvancedView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && OnChar(wParam)) return 0;
  // The drop target is revoked while the window handle is still valid. The pointer is null if
  // Create failed before making it.
  if (message == WM_DESTROY && m_dropTarget) m_dropTarget->Revoke();
  return CTreeView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::computed::views
