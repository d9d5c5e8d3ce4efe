// The advanced tag view: the tree of groups, its commands, the drop rules and drops, and
// pastes of clipboard blocks.
#include "server/computed/ui/advanced_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/drag_start.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "server/computed/computed_clipboard.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/derived_tag.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"
#include "server/computed/ui/tests/recording_host.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/records/object_messages.h"
#include "server/widgets/confirm_deletions.h"
#include "tests/support/resource_application.h"

namespace nx::computed::views {
namespace {

// The result is a bare heap pointer. The fixture passes each one to AddTagGroup and deletes none
// itself, so the parent group takes it over.
CAdvancedTagGroup* NewGroup(const WCHAR* name) {
  auto* group = new CAdvancedTagGroup();
  group->SetName(name);
  return group;
}

// The constant expression refers to no other tag, so these tags need nothing else in the project.
// A tag that is put in no group stays the caller's to delete, as the paste test does at its end.
CAdvancedTag* NewTag(const WCHAR* name) {
  auto* tag = new CAdvancedDerivedTag();
  tag->SetName(name);
  tag->SetExpression(u"1");
  return tag;
}

// Goes through the same record writer as the tables, so the bytes have the layout of a stored
// integer and can be laid over part of a clipboard block.
std::vector<BYTE> Int32(std::int32_t value) {
  CMemFile file;
  nx::tables::records::Write(&file, value);
  return file.Detach();
}

// Starts at false, so a delete raises no message box unless the test sets the flag first.
class Confirm final : public nx::widgets::ConfirmDeletionsSource {
 public:
  bool ConfirmDeletions() override { return confirm; }
  bool confirm = false;
};

class AdvancedViewTest : public ::testing::Test {
 protected:
  // Builds the tree that the tests count on: Plant and Other under the root, Line under Plant, and
  // the tag Sum in Plant. Plant is added before Other, although the tree control lists Other
  // first.
  AdvancedViewTest() {
    // The source is global, so the earlier one is kept for the destructor to put back.
    previousConfirm = nx::widgets::InstallConfirmDeletionsSource(&confirm);
    root.SetName(u"_AdvancedTags");
    plant = NewGroup(u"Plant");
    line = NewGroup(u"Line");
    other = NewGroup(u"Other");
    root.AddTagGroup(plant);
    plant->AddTagGroup(line);
    root.AddTagGroup(other);
    plant->AddTag(NewTag(u"Sum"), false);
    sum = static_cast<CAdvancedTag*>(plant->GetTags().Find(u"Sum"));
  }
  // This body runs before the members are destroyed, so the window goes while the groups and the
  // host it was built on still exist. Tests that never call Show leave m_hWnd null and skip the
  // call.
  ~AdvancedViewTest() override {
    if (view.m_hWnd != nullptr) view.DestroyWindow();
    // The installed source points at a member of this fixture and would dangle after the test.
    nx::widgets::InstallConfirmDeletionsSource(previousConfirm);
  }
  // Called by the tests that need real windows; the drop and paste functions work without one. The
  // frame must exist first because it is the parent of the view. ASSERT_TRUE returns from the
  // function it stands in, which is why this one returns void.
  void Show() {
    ASSERT_TRUE(frame.CreateEx(0, u"Static", u"", WS_OVERLAPPED, CRect(0, 0, 400, 400), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame, 100));
    view.SetFrame(&frame);
    view.Refresh();
  }
  // Lists the item texts from the top down, each parent before its children. It follows the item
  // links rather than the visible rows, so collapsed branches are listed too.
  std::vector<std::u16string> Shown() {
    std::vector<std::u16string> texts;
    CTreeCtrl& tree = view.GetTreeCtrl();
    std::vector<HTREEITEM> open{tree.GetRootItem()};
    while (!open.empty()) {
      HTREEITEM item = open.back();
      open.pop_back();
      // A missing sibling or child is pushed as null, and so is the root of an empty tree; all are
      // dropped here.
      if (item == nullptr) continue;
      texts.emplace_back(std::u16string_view(tree.GetItemText(item)));
      // The sibling goes on the stack before the child, so the child is popped first and a whole
      // branch is finished before the next one. After Plant, this gives Line before any later
      // sibling of Plant.
      open.push_back(tree.GetNextSiblingItem(item));
      open.push_back(tree.GetChildItem(item));
    }
    return texts;
  }

  nx::computed::test::FakeProject project;
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
  Confirm confirm;
  nx::widgets::ConfirmDeletionsSource* previousConfirm = nullptr;
  // The view is constructed from root and host, so both have to stay above it. Members are
  // destroyed in reverse order, which takes the view down first.
  CAdvancedTagGroup root;
  // These pointers are borrowed from the tree below root. The fixture must not delete them.
  CAdvancedTagGroup* plant = nullptr;
  CAdvancedTagGroup* line = nullptr;
  CAdvancedTagGroup* other = nullptr;
  CAdvancedTag* sum = nullptr;
  test::RecordingHost host;
  CWnd frame;
  CAdvancedView view{root, host};
};

// The rule is a plain function of target, dragged object and key state, so no window is shown
// here.
TEST_F(AdvancedViewTest, TheDropRules) {
  struct Case {
    const char* what;
    CTableObj* target;
    CTableObj* dragged;
    DWORD keys;
    DROPEFFECT effect;
  };
  // Other and Line form the permitted pair, and the first four rows vary just the keys: Ctrl turns
  // the move into a copy, Shift alone changes nothing, and both together refuse the drop. The
  // remaining rows vary the objects. Ctrl does not help a tag dropped on the group it is already
  // in.
  const Case cases[] = {
      {"a group onto another group", other, line, 0, DROPEFFECT_MOVE},
      {"with Ctrl", other, line, MK_CONTROL, DROPEFFECT_COPY},
      {"with Ctrl and Shift", other, line, MK_CONTROL | MK_SHIFT, DROPEFFECT_NONE},
      {"with Shift", other, line, MK_SHIFT, DROPEFFECT_MOVE},
      {"onto itself", line, line, 0, DROPEFFECT_NONE},
      {"onto its own parent", plant, line, 0, DROPEFFECT_NONE},
      {"onto its own descendant", line, plant, 0, DROPEFFECT_NONE},
      {"onto the root's descendant from the root", line, &root, 0, DROPEFFECT_NONE},
      {"a tag onto another group", other, sum, 0, DROPEFFECT_MOVE},
      {"a tag onto its own group", plant, sum, MK_CONTROL, DROPEFFECT_NONE},
      {"onto nothing", nullptr, line, 0, DROPEFFECT_NONE},
      {"onto a tag", sum, line, 0, DROPEFFECT_NONE},
  };
  // EXPECT_EQ lets the loop go on after a failure, and the text names the row that failed.
  for (const Case& c : cases) EXPECT_EQ(AdvancedDropEffect(c.target, c.dragged, c.keys), c.effect) << c.what;
}

// The host's log gives the exact sequence of project calls, so each step compares the whole log
// and clears it before the next.
TEST_F(AdvancedViewTest, DropsMoveOrCopyThroughTheProjectInOneRecord) {
  CTableObj* tags[] = {sum};
  ASSERT_TRUE(DropOnGroup(host, *other, tags, DROPEFFECT_COPY));
  EXPECT_NE(plant->GetTags().Find(u"Sum"), nullptr);
  EXPECT_NE(other->GetTags().Find(u"Sum"), nullptr);
  // A copy takes nothing away, so its record holds an add with no record or delete entry before
  // it.
  EXPECT_EQ(host.log, (std::vector<std::string>{"drop", "add Sum to Other", "commit"}));
  host.log.clear();
  // The extra reference is what counts as being in use. The refusal comes before a record is
  // opened, which is why the log stays empty.
  sum->AddRef();  // in use: a move leaves it
  EXPECT_FALSE(DropOnGroup(host, *line, tags, DROPEFFECT_MOVE));
  // Has to come before the next move, which would otherwise be refused for the same reason.
  sum->Release();
  EXPECT_TRUE(host.log.empty());
  ASSERT_TRUE(DropOnGroup(host, *line, tags, DROPEFFECT_MOVE));
  EXPECT_EQ(plant->GetTags().Find(u"Sum"), nullptr);
  EXPECT_NE(line->GetTags().Find(u"Sum"), nullptr);
  // The object is recorded while it is still in its old group, then taken out, then added to the
  // new one.
  EXPECT_EQ(host.log, (std::vector<std::string>{"move", "record Sum", "delete Sum", "add Sum to Line", "commit"}));
  // A group the project refuses to take goes back where it was, and the record is dropped.
  host.log.clear();
  // One refusal is enough: the add to Other uses it up, so the add that returns Line to Plant
  // succeeds.
  host.refuseAdds = 1;
  CTableObj* groups[] = {line};
  EXPECT_FALSE(DropOnGroup(host, *other, groups, DROPEFFECT_MOVE));
  EXPECT_NE(plant->GetGroups().Find(u"Line"), nullptr);
  // The refused add is logged as well. The return to Plant follows the cancel and so lies outside
  // the record.
  EXPECT_EQ(host.log, (std::vector<std::string>{"move", "record Line", "delete Line", "add Line to Other", "cancel",
                                                "add Line to Plant"}));
}

TEST_F(AdvancedViewTest, APasteStopsAtAKindThatIsNoKindAndADamagedOneAddsNothing) {
  // These two are written into blocks and never put in a group, so the test deletes them itself.
  CAdvancedTag* first = NewTag(u"First");
  CAdvancedTag* second = NewTag(u"Second");
  std::vector<BYTE> two = WriteTagsBlock({first, second});
  // The second tag's kind replaced by one that is no kind.
  const std::vector<BYTE> one = WriteTagsBlock({first});
  std::vector<BYTE> bad = two;
  const std::vector<BYTE> seven = Int32(7);
  std::copy(seven.begin(), seven.end(), bad.begin() + static_cast<long>(one.size()));
  // An unknown kind ends the reading without failing it: the tags before it are kept and the paste
  // is committed.
  ASSERT_TRUE(PasteTagsBlock(host, *other, bad));
  EXPECT_NE(other->GetTags().Find(u"First"), nullptr);
  EXPECT_EQ(other->GetTags().Find(u"Second"), nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"paste", "add First to Other", "commit"}));
  // A block cut short adds nothing; a refused add takes back what the paste added.
  host.log.clear();
  // Two bytes are missing from the end of Second. First is complete, yet it is not added either,
  // and no record is opened: a block that cannot be read fails before the project is touched.
  EXPECT_FALSE(PasteTagsBlock(host, *line, std::vector<BYTE>(two.begin(), two.end() - 2)));
  EXPECT_TRUE(host.log.empty());
  // Removes the First left by the earlier paste, so that the count at the end measures the next
  // paste alone.
  other->GetTags().DeleteAll();
  // A project that takes the first tag and refuses the second.
  test::RecordingHost refusing;
  int adds = 0;
  // Passes the calls of a paste on to the recording host but answers the second add itself. The
  // undo calls with empty bodies would leave no trace in the log if a paste made them.
  struct Counting final : AdvancedTagHost {
    explicit Counting(test::RecordingHost& inner, int& adds) : inner(inner), adds(adds) {}
    void BeginUndoAdd() override {}
    void BeginUndoEdit() override {}
    void BeginUndoDelete() override {}
    void BeginUndoCut() override {}
    void BeginUndoPaste() override { inner.BeginUndoPaste(); }
    void BeginUndoDrop() override {}
    void BeginUndoMove() override {}
    void RecordUndoObject(CTableObj*) override {}
    void CommitUndo() override { inner.CommitUndo(); }
    void CancelUndo() override { inner.CancelUndo(); }
    int AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure) override {
      if (++adds == 2) {
        // With deleteOnFailure set, the host has to free an object it refuses, since the caller
        // gives it up.
        if (deleteOnFailure) delete object;
        // Zero is the answer for a refused add.
        return 0;
      }
      return inner.AddObject(parent, object, deleteOnFailure);
    }
    void DeleteObject(CTableObj* object, bool destroy) override { inner.DeleteObject(object, destroy); }
    int AddAdvancedTagGroup(CAdvancedTagGroup*, CWnd*) override { return 0; }
    bool CanModify() override { return true; }
    bool BrowseTag(CWnd*, CString&) override { return false; }
    test::RecordingHost& inner;
    int& adds;
  } counting(refusing, adds);
  EXPECT_FALSE(PasteTagsBlock(counting, *other, two));
  EXPECT_EQ(other->GetTags().GetCount(), 0);
  // The add of Second never reaches the inner host, so it is absent here. First is deleted before
  // the record is cancelled.
  EXPECT_EQ(refusing.log, (std::vector<std::string>{"paste", "add First to Other", "delete First", "cancel"}));
  delete first;
  delete second;
}

TEST_F(AdvancedViewTest, TheTreeShowsTheGroupsAndFollowsTheProject) {
  Show();
  // The root is shown without the leading underscore of its name, and sibling groups come in name
  // order, not in the order they were added.
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"AdvancedTags", u"Other", u"Plant", u"Line"}));
  auto* added = NewGroup(u"Added");
  // Added straight to the collection, past the host, so the view learns of it from the message
  // that follows.
  root.GetGroups().Add(added);
  view.SendMessage(nx::model::kObjectAddedMessage, 0, reinterpret_cast<LPARAM>(added));
  // The view selects a group it has just been told about.
  EXPECT_EQ(view.GetSelectedGroup(), added);
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"AdvancedTags", u"Added", u"Other", u"Plant", u"Line"}));
  // The message carries the pointer itself, so it has to go out before Delete removes the group.
  view.SendMessage(0x0400 + 303, 0, reinterpret_cast<LPARAM>(added));
  root.GetGroups().Delete(added);
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"AdvancedTags", u"Other", u"Plant", u"Line"}));
}

TEST_F(AdvancedViewTest, DeleteAsksOnlyWhenDeletionsAreConfirmedAndNeverTakesTheRoot) {
  Show();
  // One answer is scripted, because one box is expected in the whole test.
  nx::ui::ScriptedMessageBoxes boxes{IDNO};
  view.SelectObject(&root);
  view.DeleteSelected();
  EXPECT_TRUE(host.log.empty());
  confirm.confirm = true;
  view.SelectObject(other);
  view.DeleteSelected();  // answered No
  EXPECT_TRUE(host.log.empty());
  // One box in total shows that the attempt on the root did not ask. It was made with confirmation
  // off.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  confirm.confirm = false;
  // Other is still selected after the answer No, so it needs no second selection.
  view.DeleteSelected();
  EXPECT_EQ(host.log, (std::vector<std::string>{"delete", "delete Other", "commit"}));
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(AdvancedViewTest, CopyAndPasteAGroupAndTheContextMenu) {
  Show();
  view.SelectObject(line);
  // The clipboard is shared by the whole system. Emptying it first means the format found below
  // was put there by Copy.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  view.Copy();
  EXPECT_TRUE(IsClipboardFormatAvailable(g_cfAdvancedTagGroup));
  view.SelectObject(other);
  // Paste puts the block into the selected group, so the selection has to move from Line to Other
  // before it.
  view.Paste();
  EXPECT_NE(other->GetGroups().Find(u"Line"), nullptr);
  EXPECT_NE(plant->GetGroups().Find(u"Line"), nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"paste", "add Line to Other", "commit"}));

  // The root's menu: the new commands and, with a block on the clipboard, Paste.
  view.SelectObject(&root);
  CRect label;
  // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not on
  // empty row space.
  view.GetTreeCtrl().GetItemRect(view.GetTreeCtrl().GetSelectedItem(), &label, TRUE);
  CPoint point = label.CenterPoint();
  // GetItemRect answers in client coordinates, while the menu handler is given a screen point.
  view.GetTreeCtrl().ClientToScreen(&point);
  CMenu popup;
  popup.CreatePopupMenu();
  view.OnContextMenu(popup, nullptr, point);
  EXPECT_EQ(popup.GetMenuItemCount(), 10);  // seven new commands, a separator, then a separator and Paste
  // A fresh menu, so the count starts from zero again.
  CMenu groupMenu;
  groupMenu.CreatePopupMenu();
  view.SelectObject(other);
  view.GetTreeCtrl().GetItemRect(view.GetTreeCtrl().GetSelectedItem(), &label, TRUE);
  point = label.CenterPoint();
  view.GetTreeCtrl().ClientToScreen(&point);
  view.OnContextMenu(groupMenu, nullptr, point);
  EXPECT_EQ(groupMenu.GetMenuItemCount(), 8 + 7);  // the new commands, then cut to properties
}

TEST_F(AdvancedViewTest, AGroupDraggedInTheTreeMovesAndTheRootCannotBeDragged) {
  Show();
  frame.ShowWindow(SW_SHOW);
  CTreeCtrl& tree = view.GetTreeCtrl();
  // GetItemRect gives no rectangle for an item under a collapsed parent.
  tree.Expand(tree.GetRootItem(), TVE_EXPAND);
  const auto label = [&](CTableObj* object) {
    CRect rect;
    // The view keeps each object's tree item in the object's param, which leads from a group to
    // its row.
    tree.GetItemRect(reinterpret_cast<HTREEITEM>(object->GetParam()), &rect, TRUE);
    return rect.CenterPoint();
  };
  const auto drag = [&](CTableObj* from, CTableObj* to) {
    // The script must be in place before the mouse moves, because it supplies the steps of the
    // drag once one begins. Its target is in client coordinates of the tree, while the mouse start
    // below is in screen coordinates.
    nx::ui::ScriptedDrags drags{{nx::ui::DragStep::Move(tree.m_hWnd, label(to)), nx::ui::DragStep::Drop()}};
    CPoint start = label(from);
    tree.ClientToScreen(&start);
    // Twice the drag distance is safely past the threshold at which a press becomes a drag.
    nx::ui::user::DragMouse(start, CPoint(start.x, start.y + 2 * nx::ui::kDragDistance));
    return drags.Count();
  };
  EXPECT_EQ(drag(other, plant), 1);
  EXPECT_EQ(root.GetGroups().Find(u"Other"), nullptr);
  EXPECT_NE(plant->GetGroups().Find(u"Other"), nullptr);
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"move", "record Other", "delete Other", "add Other to Plant", "commit"}));
  host.log.clear();
  // A count of zero means that no drag began at all, not that one began and was refused on drop.
  EXPECT_EQ(drag(&root, plant), 0);  // the root is not dragged
  EXPECT_TRUE(host.log.empty());
}

}  // namespace
}  // namespace nx::computed::views
