// The profile tree and the step list as the user works them, headless through the main
// window: context menus, new, cut, copy, paste and delete, the transactions the tree keeps in
// line, the step list's insert position, selection, paste refusals and row texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/editor/step_dialog_registry.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag_group.h"
#include "tools/txnedit/program/tests/frame_fixture.h"
#include "tools/txnedit/views/step_rows.h"

namespace nx::txnedit {
namespace {

using namespace commands;
using namespace nx::txn;

// Gives back a bare pointer that nothing owns yet; the callers here hand it to an Add call and
// never delete it themselves.
template <typename T>
T* Named(const WCHAR* name) {
  auto* object = new T;
  object->SetName(name);
  return object;
}

// A read/write tag as the editor makes one: a read and a write transaction, or in a block only
// the write transaction.
CTxnTag* TagOf(const WCHAR* name, bool inBlock = false) {
  auto* tag = Named<CTxnTag>(name);
  if (!inBlock) {
    EXPECT_TRUE(tag->AddTransaction(new CTxnTransaction(kTxnRead)));
  }
  EXPECT_TRUE(tag->AddTransaction(new CTxnTransaction(kTxnWrite)));
  return tag;
}

// A separator has the id 0, which is where the zeros in the expected menus come from.
std::vector<UINT> Ids(const std::vector<nx::ui::ShownMenuItem>& items) {
  std::vector<UINT> ids;
  for (const auto& item : items) ids.push_back(item.id);
  return ids;
}

// Keeps the order in which the boxes came up, so comparing the whole list also checks that no
// further box appeared.
std::vector<std::u16string> Texts(const std::vector<nx::ui::MessageBoxRequest>& boxes) {
  std::vector<std::u16string> texts;
  for (const auto& box : boxes) texts.push_back(box.text);
  return texts;
}

// Builds a profile in memory and opens the frame on a saved copy of it. The document reads its own
// objects from the swap file, so pointers made in SetUp are not the ones in the tree; tests fetch
// theirs through Profile(), mostly by name.
class PanesTest : public EditorFrameTest {
 protected:
  // Device "Unit": group A with B with C, tags Tag_1 (read/write) and Level at the top, a
  // block Pumps with tag P1.
  void SetUp() override {
    profile_.SetName(u"Unit");
    auto* a = Named<CTxnTagGroup>(u"A");
    ASSERT_TRUE(profile_.AddTagGroup(a));
    auto* b = Named<CTxnTagGroup>(u"B");
    ASSERT_TRUE(a->AddSubGroup(b));
    ASSERT_TRUE(b->AddSubGroup(Named<CTxnTagGroup>(u"C")));
    ASSERT_TRUE(profile_.AddTag(TagOf(u"Tag_1")));
    ASSERT_TRUE(profile_.AddTag(TagOf(u"Level")));
    auto* block = Named<CTxnTagBlock>(u"Pumps");
    ASSERT_TRUE(profile_.AddTagBlock(block));
    // The block has the read transaction for its tags, so P1 is made with a write transaction
    // only.
    ASSERT_TRUE(block->AddTransaction(new CTxnTransaction(kTxnRead)));
    ASSERT_TRUE(block->AddTag(TagOf(u"P1", true)));
    // Must come last: the profile is written to the swap file here, and what is added to profile_
    // afterwards does not reach the document.
    frame_ = OpenOn(profile_);
    ASSERT_NE(frame_, nullptr);
  }

  CGADocument& Document() { return *document_; }
  CTxnDeviceProfile& Profile() { return document_->GetDeviceProfile(); }
  CItemView& Tree() { return frame_->ItemView(); }
  CTreeCtrl& TreeCtrl() { return frame_->ItemView().GetTreeCtrl(); }
  CTransactionView& Steps() { return frame_->TransactionView(); }
  // The object's param holds the handle of its tree item, so this works only for an object the
  // tree is showing. Ask again after a refresh, since a rebuilt subtree has new items.
  HTREEITEM ItemOf(CTableObj* object) { return reinterpret_cast<HTREEITEM>(object->GetParam()); }
  // A failed ASSERT leaves only this helper; the test that called it runs on and is marked as
  // failed.
  void Select(CTableObj* object) { ASSERT_TRUE(nx::ui::user::ClickTreeItem(TreeCtrl().m_hWnd, ItemOf(object))); }
  // Looks only among the device's own tags, so P1 in the block is not found; a missing name gives
  // null, which the delete test relies on.
  CTxnTag* TopTag(const WCHAR* name) { return static_cast<CTxnTag*>(Profile().GetTags().Find(name)); }
  // The command through the main window, as its menu or a key gives it.
  void Command(UINT command) { frame_->SendMessage(WM_COMMAND, command, 0); }
  // The children's texts of an item.
  std::vector<std::u16string> Children(HTREEITEM item) {
    std::vector<std::u16string> texts;
    for (HTREEITEM child = TreeCtrl().GetChildItem(item); child != nullptr;
         child = TreeCtrl().GetNextSiblingItem(child))
      texts.emplace_back(TreeCtrl().GetItemText(child));
    return texts;
  }
  // Shows the transaction in the step list, the list active.
  void ShowSteps(CTxnTransaction* transaction) {
    // The click comes first because it works in the tree; the list is made active afterwards so
    // that copy, paste and delete go to the steps and not to the tree.
    Select(transaction);
    frame_->SetActiveView(&Steps());
  }
  void SelectRows(std::initializer_list<int> rows, int focused = -1) {
    CListCtrl& list = Steps().GetListCtrl();
    // Clears selection and focus on every row first, so that nothing is left from an earlier call
    // or from an insertion.
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // Focus is set apart from selection: a focused row missing from `rows` gets the focus without
    // being selected, and -1 leaves no row focused.
    if (focused >= 0) list.SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  std::vector<unsigned> Kinds(CTxnTransaction& transaction) {
    std::vector<unsigned> kinds;
    for (int i = 0; i < transaction.GetCommandCount(); ++i) kinds.push_back(transaction.GetAt(i)->GetKind());
    return kinds;
  }

  CTxnDeviceProfile profile_;
  // As a member of the derived class the frame is destroyed before the base's document and link,
  // which it must not outlive.
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(PanesTest, TheTreeShowsTheProfileWithItsTransactions) {
  EXPECT_EQ(TreeCtrl().GetItemText(TreeCtrl().GetSelectedItem()), u"Unit") << "the device is selected";
  const HTREEITEM device = ItemOf(&Profile());
  // Groups come first, then blocks, then tags; Level stands before Tag_1 although it was added
  // after it.
  EXPECT_EQ(Children(device), (std::vector<std::u16string>{u"A", u"Pumps", u"Level", u"Tag_1"}));
  EXPECT_EQ(Children(ItemOf(TopTag(u"Level"))), (std::vector<std::u16string>{u"Read", u"Write"}));
  auto* block = static_cast<CTxnTagBlock*>(Profile().GetTagBlocks().Find(u"Pumps"));
  EXPECT_EQ(Children(ItemOf(block)), (std::vector<std::u16string>{u"P1", u"Read"}));
  EXPECT_EQ(Children(ItemOf(block->GetTags().GetAt(0))), (std::vector<std::u16string>{u"Write"}));
  // Filling the tree must not count as an edit.
  EXPECT_FALSE(Document().IsModified());
}

TEST_F(PanesTest, TheContextMenuOfAnUnselectedTagSelectsItFirst) {
  nx::ui::ScriptedPopupMenus menus;
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, ItemOf(TopTag(u"Level"))));
  // The menu's commands work on the selection, so the right click has to move it from the device
  // to Level first.
  EXPECT_EQ(Tree().GetSelectedObject(), TopTag(u"Level"));
  ASSERT_EQ(menus.Shown().size(), 1u);
  EXPECT_EQ(Ids(menus.Shown()[0]), (std::vector<UINT>{kCut, kCopy, kDelete, 0, kProperties}));
  EXPECT_EQ(menus.Shown()[0][0].text, u"C&ut\tCtrl+X") << "the main menu's text";
}

TEST_F(PanesTest, AClickBesideTheItemsShowsNoMenu) {
  nx::ui::ScriptedPopupMenus menus;
  // A null item stands for a click on the empty part of the tree.
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, nullptr));
  EXPECT_TRUE(menus.Shown().empty());
  Select(TopTag(u"Level")->GetTransactions().GetAt(0));
  ASSERT_TRUE(
      nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, ItemOf(TopTag(u"Level")->GetTransactions().GetAt(0))));
  EXPECT_TRUE(menus.Shown().empty()) << "a transaction has none";
}

TEST_F(PanesTest, AReloadedProfileReplacesTheDevicesSubtree) {
  // Selects a tag that the reload takes away, so the tree has to find another selection; the
  // device is expected to get it.
  Select(TopTag(u"Level"));
  Profile().RemoveAll();
  auto* tag = Named<CTxnTag>(u"Fresh");
  ASSERT_TRUE(Profile().AddTag(tag));
  // The model was changed behind the tree's back; this hint is what makes it drop the old items
  // and build the device's subtree anew.
  Document().UpdateAllViews(ViewHint::kDeviceProfile, &Profile());
  EXPECT_EQ(Tree().GetSelectedObject(), &Profile());
  EXPECT_EQ(Children(ItemOf(&Profile())), (std::vector<std::u16string>{u"Fresh"}));
  EXPECT_EQ(TreeCtrl().GetCount(), 3u) << "the device, its tag and the global profile";
}

TEST_F(PanesTest, PasteIsOfferedWhereTheClipboardsKindFits) {
  CTableObj* group = Profile().GetTagGroups().Find(u"A");
  CTableObj* block = Profile().GetTagBlocks().Find(u"Pumps");
  nx::ui::ScriptedPopupMenus menus;
  // Three right clicks follow: with a group copied, on the block and on the group, then with a tag
  // copied, on the block. Only the first of them offers no paste, as a block takes tags but no
  // groups.
  Select(group);
  Command(kCopy);
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, ItemOf(block)));
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, ItemOf(group)));
  Select(TopTag(u"Level"));
  Command(kCopy);
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(TreeCtrl().m_hWnd, ItemOf(block)));
  const auto shown = menus.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(Ids(shown[0]), (std::vector<UINT>{kNewTag, 0, kCut, kCopy, kDelete, 0, kProperties})) << "a group";
  EXPECT_EQ(Ids(shown[1]),
            (std::vector<UINT>{kNewTagGroup, kNewTagBlock, kNewTag, 0, kCut, kCopy, kPaste, kDelete, 0, kProperties}));
  EXPECT_EQ(Ids(shown[2]), (std::vector<UINT>{kNewTag, 0, kCut, kCopy, kPaste, kDelete, 0, kProperties})) << "a tag";

  // The tag pasted into the block: its name made free, no read transaction of its own.
  Select(block);
  Command(kPaste);
  auto* pasted = static_cast<CTxnTag*>(static_cast<CTxnTagBlock*>(block)->GetTags().Find(u"Level"));
  ASSERT_NE(pasted, nullptr);
  // The block reads for its tags, so the pasted copy loses Level's read transaction and keeps the
  // write one.
  EXPECT_EQ(pasted->GetTransactions().FindKind(kTxnRead), nullptr);
  EXPECT_NE(pasted->GetTransactions().FindKind(kTxnWrite), nullptr);
  EXPECT_TRUE(Document().IsModified());
}

TEST_F(PanesTest, GroupsAreMadeDownToTheThirdLevel) {
  auto* a = static_cast<CTxnTagGroup*>(Profile().GetTagGroups().Find(u"A"));
  // A is the first level, B the second and C the third. A new group under C would be a fourth
  // level and is refused with a box, while one under B is still a third level and gets its dialog.
  auto* b = a->GetSubGroups().GetAt(0);
  nx::ui::ScriptedMessageBoxes boxes;
  nx::ui::ScriptedDialogs dialogs;
  Select(b->GetSubGroups().GetAt(0));
  Command(kNewTagGroup);
  EXPECT_EQ(Texts(boxes.Boxes()), (std::vector<std::u16string>{u"Cannot add another level of groups."}));
  Select(b);
  Command(kNewTagGroup);
  EXPECT_EQ(dialogs.Shown(), (std::vector<std::u16string>{u"Tag Group properties"}));
}

TEST_F(PanesTest, DeleteAsksByNameAndTakesTheTagWithItsTransactions) {
  CTxnTag* tag = TopTag(u"Tag_1");
  Select(tag);
  {
    nx::ui::ScriptedMessageBoxes boxes{IDNO};
    Command(kDelete);
    EXPECT_EQ(Texts(boxes.Boxes()), (std::vector<std::u16string>{u"Delete \"Tag_1 \"?"}));
    // After No the very same object is still there, not a copy put back.
    EXPECT_EQ(TopTag(u"Tag_1"), tag);
  }
  // The first script ended with its block, so this answer cannot mix with the earlier one.
  nx::ui::ScriptedMessageBoxes boxes{IDYES};
  Command(kDelete);
  EXPECT_EQ(TopTag(u"Tag_1"), nullptr);
  EXPECT_EQ(Children(ItemOf(&Profile())), (std::vector<std::u16string>{u"A", u"Pumps", u"Level"}));
  EXPECT_TRUE(Document().IsModified());
}

TEST_F(PanesTest, TheProfilesAndTransactionsStayPut) {
  // The frame greys these commands; the tree refuses them all the same.
  nx::ui::ScriptedMessageBoxes boxes;
  Select(&Profile());
  // Three calls give four boxes: cutting the device is refused twice, once for the copy and once
  // for the removal, while copying and deleting the transaction are refused once each.
  Tree().CutSelected();
  Select(TopTag(u"Level")->GetTransactions().GetAt(0));
  Tree().CopySelected();
  Tree().DeleteSelected(true);
  EXPECT_EQ(Texts(boxes.Boxes()),
            (std::vector<std::u16string>{u"Cannot Cut/Copy/Paste Device", u"Device is not removable.",
                                         u"Cannot Cut/Copy/Paste Transactions.", u"Transactions are not removable."}));
  EXPECT_EQ(TopTag(u"Level")->GetTransactions().GetCount(), 2);
  EXPECT_FALSE(Document().IsModified());
}

TEST_F(PanesTest, ClientAccessAndUnsolicitedModeDecideATagsTransactions) {
  CTxnTag* tag = TopTag(u"Level");
  // The setter alone leaves the transactions as they are; the kTagEdited hint makes the tree bring
  // them in line. Access 0 takes the write transaction away, access 1 brings it back.
  tag->SetClientAccess(0);
  Document().UpdateAllViews(ViewHint::kTagEdited, tag);
  EXPECT_EQ(Children(ItemOf(tag)), (std::vector<std::u16string>{u"Read"}));
  tag->SetClientAccess(1);
  Document().UpdateAllViews(ViewHint::kTagEdited, tag);
  EXPECT_EQ(Children(ItemOf(tag)), (std::vector<std::u16string>{u"Read", u"Write"}));

  Profile().SetUnsolicitedMode(1);
  Document().UpdateAllViews(ViewHint::kTagEdited, tag);
  // In unsolicited mode the read transaction gives way to an unsolicited one, which is listed
  // after the write that stayed.
  EXPECT_EQ(Children(ItemOf(tag)), (std::vector<std::u16string>{u"Write", u"Unsolicited"}));
  auto* inBlock = static_cast<CTxnTagBlock*>(Profile().GetTagBlocks().Find(u"Pumps"))->GetTags().GetAt(0);
  Document().UpdateAllViews(ViewHint::kTagEdited, inBlock);
  // A tag in a block is edited under the same mode but gets neither an unsolicited nor a read
  // transaction.
  EXPECT_EQ(inBlock->GetTransactions().FindKind(kTxnUnsolicited), nullptr);
  EXPECT_EQ(inBlock->GetTransactions().FindKind(kTxnRead), nullptr);
}

TEST_F(PanesTest, AGlobalRefreshReplacesOnlyItsSubtree) {
  auto* block = Named<CTxnFunctionBlock>(u"Checksum");
  // Added straight to the global profile, so the tree knows nothing of the block until the hint
  // below.
  ASSERT_TRUE(globals_.Profile().AddFunctionBlock(block));
  Document().UpdateAllViews(ViewHint::kGlobalProfile, &globals_.Profile());
  std::vector<std::u16string> roots;
  for (HTREEITEM item = TreeCtrl().GetRootItem(); item != nullptr; item = TreeCtrl().GetNextSiblingItem(item))
    roots.emplace_back(TreeCtrl().GetItemText(item));
  // Walking the siblings from the root item shows that the rebuilt global item is neither doubled
  // nor nested below the device.
  EXPECT_EQ(roots, (std::vector<std::u16string>{u"Unit", u"_Global"})) << "the global profile stays at the root";
  EXPECT_EQ(Children(ItemOf(&globals_.Profile())), (std::vector<std::u16string>{u"Checksum"}));
  // The four are A, Pumps, Level and Tag_1, untouched by the global refresh.
  EXPECT_EQ(Children(ItemOf(&Profile())).size(), 4u) << "the device's subtree stays";
}

TEST_F(PanesTest, StepsGoInBeforeTheSelectedRowOrAtTheEnd) {
  CTxnTransaction* read = TopTag(u"Level")->GetTransactions().FindKind(kTxnRead);
  ShowSteps(read);
  for (int i = 0; i < 4; ++i) Command(32822);  // Clear RX Buffer
  Command(32812);                              // Transmit, no row selected: appended
  // Kind 1 is Clear RX Buffer and kind 13 is Transmit; the latter is last because no row was
  // selected.
  EXPECT_EQ(Kinds(*read), (std::vector<unsigned>{1, 1, 1, 1, 13}));
  // Rows count from 0, so this is the third row. The new step of kind 39 takes index 2 and moves
  // the two remaining 1s and the 13 down by one.
  SelectRows({2});
  Command(32872);  // Transmit Byte before row 3
  EXPECT_EQ(Kinds(*read), (std::vector<unsigned>{1, 1, 39, 1, 1, 13}));
  EXPECT_EQ(Steps().GetListCtrl().GetItemCount(), 6);

  // Properties opens the focused row, selected or not.
  std::vector<int> opened;
  RegisterStepDialog(kStepTransmit, [&opened](const StepDialogRequest& request) {
    opened.push_back(request.index);
    return static_cast<INT_PTR>(IDCANCEL);
  });
  SelectRows({1, 5}, 5);
  Command(kProperties);
  SelectRows({1, 4}, 3);
  // Rows 1 and 4 are selected, but the answer is the focused row 3: the focus goes before the
  // selection.
  EXPECT_EQ(Steps().GetFirstSelected(), 3);
  RegisterStepDialog(kStepTransmit, {});
  EXPECT_EQ(opened, (std::vector<int>{})) << "Transmit has no dialog: opening it only validates";

  // Deleting rows 1, 2 and 4 of the six leaves the former rows 3, 5 and 6.
  SelectRows({0, 1, 3});
  nx::ui::ScriptedMessageBoxes boxes{IDYES};
  Command(kDelete);
  // Only the first box is compared, as validation may show further ones after the deletion.
  EXPECT_EQ(Texts(boxes.Boxes()).front(), u"Delete selected command(s)?");
  EXPECT_EQ(Kinds(*read), (std::vector<unsigned>{39, 1, 13}));
}

TEST_F(PanesTest, AStepDialogIsFoundByKind) {
  CTxnTransaction* read = TopTag(u"Level")->GetTransactions().FindKind(kTxnRead);
  ShowSteps(read);
  Command(32831);  // Read Response: no dialog registered, nothing happens
  EXPECT_EQ(read->GetCommandCount(), 0);
  std::vector<int> indexes;
  // Serves new and existing steps alike. A null step means a new one, which the handler itself has
  // to insert at the given index; for Properties the step is there already and nothing is added.
  RegisterStepDialog(kStepReadResponse, [&indexes](const StepDialogRequest& request) {
    indexes.push_back(request.index);
    if (request.step == nullptr) request.transaction.InsertCommand(CTxnCommand::Create(request.kind), request.index);
    return static_cast<INT_PTR>(IDOK);
  });
  Command(32831);
  Command(32831);
  SelectRows({0, 1}, 1);
  Command(kProperties);
  // The handler refers to the local `indexes` and the registry outlives this test, so it has to be
  // cleared before the test returns.
  RegisterStepDialog(kStepReadResponse, {});
  // The first step goes into the empty list at 0, the second is appended at 1, and Properties then
  // opens the focused row 1, so two rows remain.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(Steps().GetListCtrl().GetItemCount(), 2);
}

TEST_F(PanesTest, PastedStepsThatDoNotBelongAreRefusedOnceEach) {
  CTxnTag* level = TopTag(u"Level");
  CTxnTransaction* write = level->GetTransactions().FindKind(kTxnWrite);
  // One step of each sort: a character fits any of the transactions used here, Write Data does not
  // fit a read transaction, and Update Tag names a tag and must be bound anew.
  ASSERT_TRUE(write->InsertCommand(CTxnCommand::Create(kStepWriteCharacter), 0));
  ASSERT_TRUE(write->InsertCommand(CTxnCommand::Create(kStepWriteData), 1));
  auto* update = static_cast<CTxnUpdateTagCmd*>(CTxnCommand::Create(kStepUpdateTag));
  update->tagName = u"Level";
  ASSERT_TRUE(write->InsertCommand(update, 2));
  ShowSteps(write);
  SelectRows({0, 1, 2});
  Command(kCopy);

  CTxnTransaction* read = TopTag(u"Tag_1")->GetTransactions().FindKind(kTxnRead);
  ASSERT_TRUE(read->InsertCommand(CTxnCommand::Create(kStepTransmit), 0));
  ShowSteps(read);
  // The selected Transmit fixes the insert position: the pasted steps go in front of it.
  SelectRows({0});
  nx::ui::ScriptedMessageBoxes boxes;
  // Keeps validation quiet, so that the boxes compared below are the refusals alone.
  frame_->TransactionView().SetVerbose(false);
  Command(kPaste);
  EXPECT_EQ(Texts(boxes.Boxes()),
            (std::vector<std::u16string>{u"Cannot paste Write Data command into this transaction."}));
  // Write Character (15) and Update Tag (14) keep their copied order before the Transmit (13); the
  // refused Write Data leaves no gap.
  EXPECT_EQ(Kinds(*read), (std::vector<unsigned>{15, 14, 13}));
  EXPECT_EQ(static_cast<CTxnUpdateTagCmd*>(read->GetAt(1))->tagName, CString(u"Tag_1")) << "bound to its new tag";

  // Into a block whose tags have other names: the Update Tag names none and shows so.
  auto* block = static_cast<CTxnTagBlock*>(Profile().GetTagBlocks().Find(u"Pumps"));
  CTxnTransaction* blockRead = block->GetTransactions().FindKind(kTxnRead);
  ShowSteps(blockRead);
  Command(kPaste);
  // The same clipboard is pasted a second time; again two of the three steps go in.
  ASSERT_EQ(blockRead->GetCommandCount(), 2);
  EXPECT_TRUE(static_cast<CTxnUpdateTagCmd*>(blockRead->GetAt(1))->tagName.IsEmpty());
  EXPECT_EQ(Steps().GetListCtrl().GetItemText(1, 2), u"Undefined");
}

TEST_F(PanesTest, VerboseValidationSaysWhatNewlyBroke) {
  CTxnTransaction* read = TopTag(u"Level")->GetTransactions().FindKind(kTxnRead);
  ShowSteps(read);
  nx::ui::ScriptedMessageBoxes boxes;
  Command(32812);  // Transmit with nothing written
  Command(32812);
  // The second Transmit reports step 2 only: step 1 was already invalid and is not announced
  // again.
  EXPECT_EQ(Texts(boxes.Boxes()),
            (std::vector<std::u16string>{u"Must write something to write buffer before transmit in step 1",
                                         u"Must write something to write buffer before transmit in step 2"}));
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 0;
  // The row's icon is read back through the item's image index, which shows the result of
  // validation even when no box does.
  ASSERT_TRUE(Steps().GetListCtrl().GetItem(&item));
  EXPECT_EQ(item.iImage, 2) << "the invalid step's icon";
  Steps().SetVerbose(false);
  Command(32812);
  // The third Transmit is just as invalid, but the count stays at the two earlier boxes.
  EXPECT_EQ(boxes.Boxes().size(), 2u) << "quiet, but the icons follow";
}

TEST(StepRowsTest, TheRowTextsOfTheSteps) {
  CTxnTransaction transaction(kTxnRead);
  // Each case makes its step when it is run, so the table holds no steps and the loop can own and
  // delete each one.
  struct Case {
    std::function<CTxnCommand*()> make;
    const char16_t* command;
    const char16_t* value;
  };
  const Case cases[] = {
      {[] {
         // The stop characters 13 and 10 are shown in hexadecimal, as 0x0D and 0x0A.
         auto* s = static_cast<CTxnReadResponseCmd*>(CTxnCommand::Create(kStepReadResponse));
         s->frameType = 1;
         s->stopCharacters = {13, 10};
         return s;
       },
       u"Read Response", u"Stop after: 0x0D 0x0A"},
      {[] {
         // The start is left at its default, shown as 1, so four bytes run from 1 to 4.
         auto* s = static_cast<CTxnCopyBufferCmd*>(CTxnCommand::Create(kStepCopyBuffer));
         s->byteCount = 4;
         return s;
       },
       u"Copy Buffer", u"1 - 4"},
      {[] {
         // With copyToEnd set, words take the place of the last byte's number.
         auto* s = static_cast<CTxnCopyBufferCmd*>(CTxnCommand::Create(kStepCopyBuffer));
         s->copyToEnd = 1;
         return s;
       },
       u"Copy Buffer", u"1 - end of data"},
      {[] { return CTxnCommand::Create(kStepComment); }, u"", u""},
      {[] {
         // The percent sign has to come through unchanged, so the text must not be used as a
         // format string. The case before it, a comment without text, leaves both columns empty.
         auto* s = static_cast<CTxnCommentCmd*>(CTxnCommand::Create(kStepComment));
         s->text = u"100% done";
         return s;
       },
       u"Comment", u"100% done"},
      {[] {
         // The characters 16 and 3 appear as 0x10 and 0x03; the spaces inside the quote and at the
         // end belong to the expected text.
         auto* s = static_cast<CTxnHandleEscapeCharactersCmd*>(CTxnCommand::Create(kStepHandleEscapeCharacters));
         s->escapeCharacters = {16, 3};
         return s;
       },
       u"Handle Escape Characters", u"Handle Control Characters (' 0x10, 0x03') from byte 1 to byte 1 from end.  "},
      {[] { return CTxnCommand::Create(kStepFunctionBlock); }, u"Function Block", u"Undefined"},
      {[] { return CTxnCommand::Create(kStepTransmit); }, u"Transmit", u"N/A"},
      {[] { return CTxnCommand::Create(kStepPause); }, u"Pause", u"10 ms"},
      {[] {
         // 'A' is 65: shown in decimal with three digits, then in hexadecimal, then as the
         // character itself.
         auto* s = static_cast<CTxnWriteCharacterCmd*>(CTxnCommand::Create(kStepWriteCharacter));
         s->character = 'A';
         return s;
       },
       u"Write Character", u"065   0x41   A"},
      {[] { return CTxnCommand::Create(kStepCompareBuffer); }, u"Compare Buffer", u"1 - 1, 1 - 1"},
      {[] { return CTxnCommand::Create(kStepControlSerialLine); }, u"Control Serial Line", u"Assert RTS"},
      {[] { return CTxnCommand::Create(kStepMoveBufferPointer); }, u"Move Buffer Pointer", u"1 bytes relative"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CTxnCommand> step(c.make());
    // The value is made first because the command text depends on it: a comment with an empty
    // value shows no command name either.
    const CString value = StepValueText(*step, transaction);
    EXPECT_EQ(std::u16string_view(value), std::u16string_view(c.value));
    EXPECT_EQ(std::u16string_view(StepCommandText(*step, value)), std::u16string_view(c.command));
  }
  // Takes the index from 0 and shows it from 1, padded on the left to six characters.
  EXPECT_EQ(StepNumberText(0), CString(u"     1"));
}

}  // namespace
}  // namespace nx::txnedit
