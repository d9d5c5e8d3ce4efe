/*
 * Shows the global and the device profile as two trees and turns commands, clicks and document
 * hints into changes of the model. Each tree item carries its object as item data, and the object
 * carries its item handle as its parameter, so either leads to the other. New objects are handed
 * to the document, whose hint comes back to OnHint and inserts the item. SyncTransactions then
 * brings the transactions below a tag or block in line with its access and the document's mode.
 * Before an object is deleted, the step view must let go of its transaction and the tree of its
 * item.
 */
#include "tools/txnedit/views/item_view.h"

#include "platform/ui/bitmap_table.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/objects/format_table_dialog.h"
#include "tools/txnedit/dialogs/objects/function_block_dialog.h"
#include "tools/txnedit/dialogs/objects/group_block_dialogs.h"
#include "tools/txnedit/dialogs/objects/tag_dialog.h"
#include "tools/txnedit/dialogs/objects/unsolicited_key_dialog.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/memory_records.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/tag_group.h"
#include "tools/txnedit/views/pane_pictures.h"
#include "tools/txnedit/views/transaction_view.h"
#include "tools/txnedit/views/view_strings.h"

namespace nx::txnedit {
namespace {

using namespace nx::txn;
using namespace commands;

constexpr UINT kTreeImages = 200;
constexpr int kImageSize = 16;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The strip holds ten pictures side by side, 160 by 16 pixels. ImagesOf returns indices 0 to 9
// into it, so another picture needs a wider strip as well as a new index.
const nx::ui::BitmapDeclaration kBitmaps[] = {{kTreeImages, {10 * kImageSize, kImageSize}, TreePictures()}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};
constexpr DWORD kTreeStyles = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

struct Images {
  int normal;
  int selected;
};

// Groups and blocks change their picture when selected, the other types do not. A tag's picture
// depends on its client access, 5 for access 0 and 6 otherwise, so it has to be set again after an
// edit; SyncTransactions does that. The device profile falls to the default, picture 0.
Images ImagesOf(CTableObj* object) {
  switch (object->GetType()) {
    case kTypeTagGroup:
      return {1, 2};
    case kTypeTagBlock:
      return {3, 4};
    case kTypeTag:
      return static_cast<CTxnTag*>(object)->GetClientAccess() == 0 ? Images{5, 5} : Images{6, 6};
    case kTypeTransaction:
      return {7, 7};
    case kTypeGlobalProfile:
      return {8, 8};
    case kTypeFunctionBlock:
      return {9, 9};
    default:
      return {0, 0};
  }
}

// What each object shows below it, in this order.
std::vector<CTable*> ChildTables(CTableObj* object) {
  // The pointers lead to the object's own tables and are good only as long as the object lives.
  // Types without children, transactions among them, give an empty list, which is what ends the
  // recursion in InsertSubtree.
  switch (object->GetType()) {
    case kTypeDeviceProfile: {
      auto* profile = static_cast<CTxnDeviceProfile*>(object);
      return {&profile->GetTagGroups(), &profile->GetTagBlocks(), &profile->GetTags()};
    }
    case kTypeTagGroup: {
      auto* group = static_cast<CTxnTagGroup*>(object);
      return {&group->GetSubGroups(), &group->GetTagBlocks(), &group->GetTags()};
    }
    case kTypeTagBlock: {
      auto* block = static_cast<CTxnTagBlock*>(object);
      return {&block->GetTags(), &block->GetTransactions()};
    }
    case kTypeTag:
      return {&static_cast<CTxnTag*>(object)->GetTransactions()};
    case kTypeGlobalProfile:
      return {&static_cast<CTxnGlobalProfile*>(object)->GetFunctionBlocks()};
    case kTypeFunctionBlock:
      return {&static_cast<CTxnFunctionBlock*>(object)->GetTransactions()};
    default:
      return {};
  }
}

// Null means that the type has no transactions of its own; SyncTransactions takes that as nothing
// to do.
CTxnTransactionTable* TransactionsOf(CTableObj* object) {
  switch (object->GetType()) {
    case kTypeTag:
      return &static_cast<CTxnTag*>(object)->GetTransactions();
    case kTypeTagBlock:
      return &static_cast<CTxnTagBlock*>(object)->GetTransactions();
    case kTypeFunctionBlock:
      return &static_cast<CTxnFunctionBlock*>(object)->GetTransactions();
    default:
      return nullptr;
  }
}

// The profiles and the transactions stay where they are: says so for them.
bool RefusedFixedObject(short type, UINT profileText, UINT transactionText) {
  // True means that the user has been told and the caller must stop.
  if (type == kTypeDeviceProfile || type == kTypeGlobalProfile) {
    AfxMessageBox(profileText, MB_ICONINFORMATION);
    return true;
  }
  if (type == kTypeTransaction) {
    AfxMessageBox(transactionText, MB_ICONINFORMATION);
    return true;
  }
  return false;
}

// The groups and blocks of one level: of the device profile or of a group; none for others.
struct LevelTables {
  // Both pointers are set or both are null, so testing one of them is enough, as NewGroupOrBlock
  // does.
  CTable* groups = nullptr;
  CTable* blocks = nullptr;
};
LevelTables TablesOfLevel(CTableObj* owner) {
  if (owner == nullptr) return {};
  if (owner->GetType() == kTypeDeviceProfile) {
    auto* profile = static_cast<CTxnDeviceProfile*>(owner);
    return {&profile->GetTagGroups(), &profile->GetTagBlocks()};
  }
  if (owner->GetType() == kTypeTagGroup) {
    auto* group = static_cast<CTxnTagGroup*>(owner);
    return {&group->GetSubGroups(), &group->GetTagBlocks()};
  }
  return {};
}

bool HoldsKind(ClipboardKind kind, std::initializer_list<ClipboardKind> kinds) {
  for (const ClipboardKind k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

CItemView::CItemView(CGADocument& document) : m_document(document) { HandleCommands(); }

BOOL CItemView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // TVS_SHOWSELALWAYS keeps the selected item visible while the focus is in another pane.
  return CTreeView::Create(className, text, style | kTreeStyles, rect, parent, id);
}

void CItemView::HandleCommands() {
  HandleCommand(kNewTagGroup, [this] { NewGroupOrBlock(true); });
  HandleCommand(kNewTagBlock, [this] { NewGroupOrBlock(false); });
  HandleCommand(kNewTag, [this] { NewTag(); });
  HandleCommand(kNewFunctionBlock, [this] { NewFunctionBlock(); });
  HandleCommand(kEditFormatTable, [this] { EditFormatTable(); });
  HandleCommand(kCut, [this] { CutSelected(); });
  HandleCommand(kCopy, [this] { CopySelected(); });
  HandleCommand(kPaste, [this] { Paste(); });
}

void CItemView::OnInitialUpdate() {
  CTreeCtrl& tree = GetTreeCtrl();
  if (m_images.Create(kTreeImages, kImageSize, 0, kMagenta)) tree.SetImageList(&m_images, TVSIL_NORMAL);
  InsertItem(&m_document.Globals().Profile());
  // Only the two roots are inserted here, without their children; the branches follow when the
  // profile hints reach OnHint.
  const HTREEITEM device = InsertItem(&m_document.GetDeviceProfile());
  tree.SelectItem(device);
}

// A parameter of 0 means that the object has no item. InsertItem stores the handle and
// DeleteItemOf clears it.
HTREEITEM CItemView::ItemOf(CTableObj* object) const {
  return object != nullptr ? reinterpret_cast<HTREEITEM>(object->GetParam()) : nullptr;
}

HTREEITEM CItemView::InsertItem(CTableObj* object) {
  CTableObj* owner = object->GetParent();
  HTREEITEM parent = owner != nullptr ? ItemOf(owner) : TVI_ROOT;
  // An owner without an item means that its branch is not in the tree, so the object is left out
  // too and no root is made for it by mistake.
  if (parent == nullptr) return nullptr;
  const Images images = ImagesOf(object);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // The tree stores no text and asks for it through TVN_GETDISPINFOW whenever it needs it. A
  // renamed object therefore shows its new name after a repaint, which OnHint requests at its end.
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = images.normal;
  insert.item.iSelectedImage = images.selected;
  insert.item.lParam = reinterpret_cast<LPARAM>(object);
  const HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
  object->SetParam(reinterpret_cast<ULONG_PTR>(item));
  return item;
}

HTREEITEM CItemView::InsertSubtree(CTableObj* object) {
  // The parent goes in before its children because InsertItem looks up the owner's handle. If the
  // parent gets no item, the whole branch is skipped.
  const HTREEITEM item = InsertItem(object);
  if (item == nullptr) return nullptr;
  for (CTable* table : ChildTables(object)) {
    for (int i = 0; i < table->GetCount(); ++i) InsertSubtree(table->GetAt(i));
  }
  return item;
}

void CItemView::DeleteItemOf(CTableObj* object) {
  const HTREEITEM item = ItemOf(object);
  if (item == nullptr) return;
  // Only this object's handle is cleared, although the tree drops the items below it as well. The
  // objects below keep handles that are no longer valid, so the callers here delete the object
  // right afterwards.
  object->SetParam(0);
  GetTreeCtrl().DeleteItem(item);
}

void CItemView::DeleteRootsNamed(const CString& name) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetRootItem();
  while (item != nullptr) {
    // The next sibling is read first because a deleted item can no longer be asked for it. The
    // loop goes on after a match, so several roots of the same name all go, and case does not
    // matter.
    const HTREEITEM next = tree.GetNextSiblingItem(item);
    if (tree.GetItemText(item).CompareNoCase(name) == 0) tree.DeleteItem(item);
    item = next;
  }
}

// Works in two passes: the first makes the step view drop its transaction when objects are about
// to go, the second changes the tree. For kTagRemoved the steps are cleared, the item is deleted
// and then the tag itself. Reversing this would leave the step view with a pointer to a deleted
// transaction.
void CItemView::OnHint(ViewHint hint, CTableObj* object) {
  CTreeCtrl& tree = GetTreeCtrl();
  // A profile read anew or an object going takes the shown steps with it.
  switch (hint) {
    case ViewHint::kDeviceProfile:
    case ViewHint::kGlobalProfile:
    case ViewHint::kGroupRemoved:
    case ViewHint::kBlockRemoved:
    case ViewHint::kTagRemoved:
    case ViewHint::kFunctionBlockRemoved:
      if (m_transactionView != nullptr) m_transactionView->SetTransaction(nullptr);
      break;
    default:
      break;
  }
  switch (hint) {
    case ViewHint::kDeviceProfile:
      DeleteRootsNamed(m_document.GetDeviceProfile().GetName());
      tree.SelectItem(InsertSubtree(&m_document.GetDeviceProfile()));
      break;
    case ViewHint::kGroupAdded:
      tree.SelectItem(InsertSubtree(object));
      break;
    case ViewHint::kBlockAdded:
    case ViewHint::kTagAdded:
    case ViewHint::kFunctionBlockAdded:
      // The item must be in the tree before SyncTransactions runs, because a transaction added
      // there needs its owner's handle to get an item of its own.
      tree.SelectItem(InsertSubtree(object));
      SyncTransactions(object);
      break;
    case ViewHint::kBlockEdited:
    case ViewHint::kTagEdited:
    case ViewHint::kFunctionBlockEdited:
      SyncTransactions(object);
      break;
    case ViewHint::kTransactionAdded:
    case ViewHint::kFunctionTransactionAdded:
      InsertSubtree(object);
      break;
    case ViewHint::kGlobalProfile: {
      CString global = GetDefaultName(DefaultName::kGlobal);
      DeleteRootsNamed(global);
      InsertSubtree(&m_document.Globals().Profile());
      break;
    }
    case ViewHint::kGroupRemoved:
    case ViewHint::kBlockRemoved:
    case ViewHint::kTagRemoved:
    case ViewHint::kFunctionBlockRemoved:
      DeleteItemOf(object);
      // The view itself deletes the object, after its item is gone; whoever sends a removal hint
      // must not use the object afterwards.
      object->Delete();
      break;
    default:
      break;
  }
  Invalidate();
}

CTableObj* CItemView::GetSelectedObject() const {
  const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  return item != nullptr ? reinterpret_cast<CTableObj*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

short CItemView::GetSelectedType() const {
  CTableObj* object = GetSelectedObject();
  // 0 stands for no selection and leads ContextEntries to an empty list, for which no menu is
  // shown.
  return object != nullptr ? object->GetType() : 0;
}

void CItemView::EnsureTransaction(CTableObj* owner, CTable& transactions, unsigned kind) {
  // A kind that is already there is left alone, so repeated syncing makes no duplicates and keeps
  // the existing steps. The table must be a transaction table, as the cast is unchecked. A new
  // transaction belongs to the document once it is passed to AddObject.
  if (static_cast<CTxnTransactionTable&>(transactions).FindKind(kind) != nullptr) return;
  m_document.AddObject(owner, new CTxnTransaction(kind), 0, true);
}

void CItemView::RemoveTransaction(CTxnTransaction* transaction) {
  if (transaction == nullptr) return;
  // The step view is cleared only if it shows this very transaction; steps of another one stay on
  // display.
  if (m_transactionView != nullptr && m_transactionView->GetTransaction() == transaction)
    m_transactionView->SetTransaction(nullptr);
  DeleteItemOf(transaction);
  transaction->Delete();
}

// Adds what is lacking and removes what no longer fits, so it can run again after each edit. A tag
// has a write transaction exactly when its client access is not 0, and outside a block also a read
// or an unsolicited one, depending on the mode. For example, a writable tag in unsolicited mode
// ends with kTxnWrite and kTxnUnsolicited at group level, but with kTxnWrite alone inside a block.
void CItemView::SyncTransactions(CTableObj* object) {
  if (object == nullptr) return;
  CTxnTransactionTable* transactions = TransactionsOf(object);
  if (transactions == nullptr) return;
  const bool unsolicited = m_document.IsUnsolicitedMode();
  switch (object->GetType()) {
    case kTypeTag: {
      auto* tag = static_cast<CTxnTag*>(object);
      if (tag->GetClientAccess() != 0) {
        EnsureTransaction(tag, *transactions, kTxnWrite);
      } else {
        RemoveTransaction(transactions->FindKind(kTxnWrite));
      }
      CTableObj* owner = tag->GetParent();
      if (owner != nullptr && owner->GetType() == kTypeTagBlock) {
        // The block's own transaction serves its tags.
        for (int i = transactions->GetCount() - 1; i >= 0; --i) {
          // Counting down keeps the indices still to be visited valid when a removal shortens the
          // table.
          CTxnTransaction* transaction = transactions->GetAt(i);
          if (transaction->GetKind() == kTxnRead || transaction->GetKind() == kTxnUnsolicited)
            RemoveTransaction(transaction);
        }
      } else {
        EnsureTransaction(tag, *transactions, unsolicited ? kTxnUnsolicited : kTxnRead);
        RemoveTransaction(transactions->FindKind(unsolicited ? kTxnRead : kTxnUnsolicited));
      }
      // Read only and read/write show different icons.
      const Images images = ImagesOf(tag);
      TVITEMW change{};
      // Only the two pictures are in the mask, so the item keeps its text callback and its object
      // pointer.
      change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      change.hItem = ItemOf(tag);
      change.iImage = images.normal;
      change.iSelectedImage = images.selected;
      if (change.hItem != nullptr) GetTreeCtrl().SetItem(&change);
      break;
    }
    case kTypeTagBlock: {
      const unsigned kind = unsolicited ? kTxnUnsolicited : kTxnRead;
      // A block ends with the one kind that fits the mode. After a switch to unsolicited mode,
      // kTxnUnsolicited is added first and the loop then removes kTxnRead with its steps.
      EnsureTransaction(object, *transactions, kind);
      for (int i = transactions->GetCount() - 1; i >= 0; --i) {
        if (transactions->GetAt(i)->GetKind() != kind) RemoveTransaction(transactions->GetAt(i));
      }
      break;
    }
    case kTypeFunctionBlock:
      EnsureTransaction(object, *transactions, kTxnFunctionBlock);
      RemoveTransaction(transactions->FindKind(kTxnUnsolicited));
      break;
    default:
      break;
  }
}

bool CItemView::CanAddGroupLevel() {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return false;
  CString name;
  selected->GetQualifiedName(name);
  int dots = 0;
  // Starts at 1, so a leading dot does not count. A name like "A.B.C" has two dots and still takes
  // another level; "A.B.C.D" has three and does not. The limit holds for new blocks as well as
  // groups, since NewGroupOrBlock asks before it looks at which one is wanted.
  for (int i = 1; i < name.GetLength(); ++i) {
    if (name[i] == u'.') ++dots;
  }
  return dots < 3;
}

void CItemView::NewGroupOrBlock(bool group) {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return;
  if (!CanAddGroupLevel()) {
    AfxMessageBox(strings::kNoMoreGroupLevels, MB_ICONINFORMATION);
    return;
  }
  const LevelTables level = TablesOfLevel(selected);
  if (level.groups == nullptr) return;
  if (group) {
    // A null object asks the dialog for a new entry; OpenProperties passes the selected one to
    // edit it. The table of the object's own kind comes first, the other table of the same level
    // second.
    CTxnTagGroupDlg(m_document, nullptr, *level.groups, *level.blocks, this).DoModal();
  } else {
    CTxnTagBlockDlg(m_document, nullptr, *level.blocks, *level.groups, this).DoModal();
  }
}

void CItemView::NewTag() {
  CTableObj* selected = GetSelectedObject();
  CTxnTagTable* tags = nullptr;
  // Without a selection the value is 0, which ends in the default and opens nothing.
  switch (selected != nullptr ? selected->GetType() : 0) {
    case kTypeDeviceProfile:
      tags = &m_document.GetDeviceProfile().GetTags();
      break;
    case kTypeTagGroup:
      tags = &static_cast<CTxnTagGroup*>(selected)->GetTags();
      break;
    case kTypeTagBlock:
      tags = &static_cast<CTxnTagBlock*>(selected)->GetTags();
      break;
    default:
      return;
  }
  CTxnTagDlg(m_document, nullptr, *tags, this).DoModal();
}

void CItemView::NewFunctionBlock() {
  // Needs no selection, since function blocks live only in the global profile.
  CTxnFunctionBlockDlg(m_document, nullptr, m_document.Globals().Profile().GetFunctionBlocks(), this).DoModal();
}

void CItemView::EditFormatTable() {
  if (CTxnFormatTableDlg(m_document.GetDeviceProfile().GetFormatTable(), this).DoModal() == IDOK)
    m_document.SetModified(true);
}

void CItemView::OpenProperties() {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return;
  // The dialog gets the table that holds the object, not one of the tables below it.
  CTable* table = selected->GetTable();
  switch (selected->GetType()) {
    case kTypeTagGroup:
      // The level's tables are dereferenced without a test, which relies on the parent of a group
      // or block being the device profile or a group; TablesOfLevel gives null pointers for other
      // owners.
      CTxnTagGroupDlg(m_document, selected, *table, *TablesOfLevel(selected->GetParent()).blocks, this).DoModal();
      break;
    case kTypeTagBlock:
      CTxnTagBlockDlg(m_document, selected, *table, *TablesOfLevel(selected->GetParent()).groups, this).DoModal();
      break;
    case kTypeTag:
      CTxnTagDlg(m_document, static_cast<CTxnTag*>(selected), *static_cast<CTxnTagTable*>(table), this).DoModal();
      break;
    case kTypeFunctionBlock:
      CTxnFunctionBlockDlg(m_document, static_cast<CTxnFunctionBlock*>(selected),
                           *static_cast<CTxnFunctionBlockTable*>(table), this)
          .DoModal();
      break;
    case kTypeTransaction:
      // Of the transactions, only an unsolicited one has something to edit here, its key; for the
      // other kinds nothing opens.
      if (static_cast<CTxnTransaction*>(selected)->GetKind() == kTxnUnsolicited)
        CTxnUnsolicitedKeyDlg(m_document, *static_cast<CTxnTransaction*>(selected), this).DoModal();
      break;
    default:
      break;
  }
}

void CItemView::DeleteSelected(bool confirm) {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return;
  if (RefusedFixedObject(selected->GetType(), strings::kDeviceNotRemovable, strings::kTransactionsNotRemovable)) return;
  if (confirm) {
    CString word;
    word.LoadString(strings::kDeleteWord);
    CString question;
    question.Format(u"%s \"%s \"?", word, selected->GetName());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // The step list lets go of any transaction that goes with the object.
  if (m_transactionView != nullptr) m_transactionView->SetTransaction(nullptr);
  // The handle is read from the object, so the item has to go before the object does.
  DeleteItemOf(selected);
  selected->Delete();
  m_document.SetModified(true);
}

void CItemView::CopySelected() {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return;
  if (RefusedFixedObject(selected->GetType(), strings::kNoCopyOfDevice, strings::kNoCopyOfTransactions)) return;
  ClipboardKind kind = ClipboardKind::kEmpty;
  switch (selected->GetType()) {
    case kTypeTagGroup:
      kind = ClipboardKind::kTagGroup;
      break;
    case kTypeTagBlock:
      kind = ClipboardKind::kTagBlock;
      break;
    case kTypeTag:
      kind = ClipboardKind::kTag;
      break;
    case kTypeFunctionBlock:
      kind = ClipboardKind::kFunctionBlock;
      break;
    default:
      return;
  }
  try {
    // The kind is stored with the object, and Paste checks it against the selected type before it
    // reads anything back.
    WriteClipboardObject(&m_document.Clipboard(), kind, *selected);
  } catch (...) {
    // What could not be written is not read back: a paste then adds nothing.
  }
}

// Deleting marks the document modified; the refusals of both halves are said one after the
// other.
void CItemView::CutSelected() {
  CopySelected();
  // No question is asked when cutting; the refusal for profiles and transactions still applies.
  DeleteSelected(false);
}

void CItemView::Paste() {
  CTableObj* selected = GetSelectedObject();
  if (selected == nullptr) return;
  const short type = selected->GetType();
  const ClipboardKind kind = m_document.ClipboardKind();
  // The selected object becomes the owner, so the kind must be one it can hold. A tag goes under
  // the device profile, a group or a block; a copied block with another block selected is ignored,
  // since blocks do not nest.
  const bool accepted =
      ((kind == ClipboardKind::kTagGroup || kind == ClipboardKind::kTagBlock) &&
       (type == kTypeDeviceProfile || type == kTypeTagGroup)) ||
      (kind == ClipboardKind::kTag && (type == kTypeDeviceProfile || type == kTypeTagGroup || type == kTypeTagBlock)) ||
      (kind == ClipboardKind::kFunctionBlock && type == kTypeGlobalProfile);
  if (!accepted) return;
  ClipboardContent content;
  if (!ReadClipboard(&m_document.Clipboard(), content) || content.object == nullptr) return;
  CTableObj* object = content.object.release();
  // The document adds it (and the tree its item, through the hint) or deletes it.
  if (!m_document.AddObject(selected, object, 0, true)) return;
  if (kind == ClipboardKind::kTag || kind == ClipboardKind::kFunctionBlock) SyncTransactions(object);
}

std::vector<MenuEntry> CItemView::ContextEntries(short type) {
  const ClipboardKind kind = m_document.ClipboardKind();
  // Paste is offered under the same pairs of kind and type that Paste accepts, so a change to one
  // must be made in the other too.
  const bool pasteObjects = HoldsKind(kind, {ClipboardKind::kTagGroup, ClipboardKind::kTagBlock, ClipboardKind::kTag});
  std::vector<MenuEntry> entries;
  auto add = [&entries](std::initializer_list<UINT> commands) {
    // A 0 in a list becomes a separator. The entries have no title, because the menu takes each
    // text from the main window's menu by command ID.
    for (const UINT command : commands) entries.push_back({command});
  };
  switch (type) {
    case kTypeDeviceProfile:
      add({kNewTagGroup, kNewTagBlock, kNewTag, 0, kInitializeBuffers, 0, kEditFormatTable});
      if (pasteObjects) add({0, kPaste});
      break;
    case kTypeTagGroup:
      add({kNewTagGroup, kNewTagBlock, kNewTag, 0, kCut, kCopy});
      if (pasteObjects) add({kPaste});
      add({kDelete, 0, kProperties});
      break;
    case kTypeTagBlock:
      add({kNewTag, 0, kCut, kCopy});
      if (kind == ClipboardKind::kTag) add({kPaste});
      add({kDelete, 0, kProperties});
      break;
    case kTypeTag:
      add({kCut, kCopy, kDelete, 0, kProperties});
      break;
    case kTypeGlobalProfile:
      add({kNewFunctionBlock});
      if (kind == ClipboardKind::kFunctionBlock) add({0, kPaste});
      break;
    case kTypeFunctionBlock:
      add({kCut, kCopy, kDelete});
      break;
    default:
      break;
  }
  return entries;
}

void CItemView::ShowContextMenu(CPoint point) {
  TrackCommandMenu(m_commandWindow, ContextEntries(GetSelectedType()), point);
}

void CItemView::SupplyDisplay(TVITEMW& item) {
  if ((item.mask & TVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  auto* object = reinterpret_cast<CTableObj*>(item.lParam);
  // A request may come without the object, so the item's own data is asked as a second source. If
  // neither gives an object, the text is empty.
  if (object == nullptr) object = reinterpret_cast<CTableObj*>(GetTreeCtrl().GetItemData(item.hItem));
  m_text = object != nullptr ? CString(object->GetName()) : CString();
  HandOutText(m_text, item.pszText, item.cchTextMax);
}

void CItemView::OnSelectionChanged(HTREEITEM before, HTREEITEM after) {
  CTreeCtrl& tree = GetTreeCtrl();
  // Bold marks the selected item and is moved even when there is no step view. Either handle can
  // be null, for instance before the first selection.
  if (before != nullptr) tree.SetItemState(before, 0, TVIS_BOLD);
  if (after != nullptr) tree.SetItemState(after, TVIS_BOLD, TVIS_BOLD);
  if (m_transactionView == nullptr) return;
  CTableObj* object = after != nullptr ? reinterpret_cast<CTableObj*>(tree.GetItemData(after)) : nullptr;
  // Anything but a transaction clears the step view, so it never shows steps that do not belong to
  // the selection.
  m_transactionView->SetTransaction(
      object != nullptr && object->GetType() == kTypeTransaction ? static_cast<CTxnTransaction*>(object) : nullptr);
}

BOOL CItemView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_GETDISPINFOW:
      SupplyDisplay(reinterpret_cast<NMTVDISPINFOW*>(header)->item);
      return TRUE;
    case TVN_SELCHANGEDW: {
      const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
      OnSelectionChanged(change->itemOld.hItem, change->itemNew.hItem);
      return TRUE;
    }
    case NM_RCLICK: {
      // The item under the pointer is selected first; the tree then asks for the menu, which
      // a click beside the items does not get.
      const HTREEITEM item = GetTreeCtrl().GetDropHilightItem();
      // While the right button is down the tree marks the item under the pointer as its drop
      // target, not as its selection. Selecting it first makes the menu's entries and commands
      // apply to the item that was clicked.
      if (item != nullptr) GetTreeCtrl().SelectItem(item);
      *result = item != nullptr ? 0 : 1;
      return TRUE;
    }
    case NM_DBLCLK:
      // The nonzero result keeps the tree from also expanding or collapsing the item on the double
      // click.
      OpenProperties();
      *result = 1;
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT CItemView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    // The message carries screen coordinates, which is what the menu tracking expects, so nothing
    // is converted. The macros keep the sign, which matters on a monitor to the left of or above
    // the main one.
    ShowContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
  }
  return CTreeView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::txnedit
