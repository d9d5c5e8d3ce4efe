// The tree of check boxes and radio buttons, driven as the user drives it.
#include "server/ui/controls/tri_state_tree.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace nx::controls {
namespace {

namespace user = nx::ui::user;
constexpr UINT kTreeId = 77;

using Change = std::tuple<HTREEITEM, DWORD_PTR, int, int>;  // item, key, old, new

class TreeParent : public nx::ui::testing::RecordingWindow {
 public:
  std::vector<Change> changes;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == TSN_CHECKCHANGED && header->idFrom == kTreeId) {
      const auto* change = reinterpret_cast<const NMTRISTATECHANGE*>(lParam);
      changes.emplace_back(change->item, change->key, change->oldState, change->newState);
    }
    return RecordingWindow::OnNotify(wParam, lParam, result);
  }
};

class TriStateTreeTest : public ::testing::Test {
 protected:
  TriStateTreeTest() { EXPECT_TRUE(tree.SubclassWindow(parent.Add(WC_TREEVIEW, WS_TABSTOP, kTreeId))); }
  HTREEITEM Radio(LPCWSTR text, bool on, HTREEITEM under = TVI_ROOT) {
    const int image = on ? CTriStateTreeCtrl::kRadioOn : CTriStateTreeCtrl::kRadioOff;
    return tree.InsertItem(text, under, false, image, image);
  }
  TreeParent parent;
  CTriStateTreeCtrl tree;
};

TEST_F(TriStateTreeTest, SelectingARadioItemUnselectsOnlyItsRunOfSiblings) {
  const HTREEITEM a = Radio(u"a", true);
  const HTREEITEM b = Radio(u"b", false);
  const HTREEITEM plain = tree.InsertItem(u"plain", TVI_ROOT, false, 9, 9);
  const HTREEITEM c = Radio(u"c", true);
  const HTREEITEM d = Radio(u"d", false);
  const HTREEITEM child = Radio(u"child", true, d);

  tree.SetCheck(b, 1);
  EXPECT_EQ(tree.GetCheck(a), 0);
  EXPECT_EQ(tree.GetCheck(b), 1);
  EXPECT_EQ(tree.GetCheck(c), 1) << "beyond the plain item: another run";
  EXPECT_EQ(tree.GetCheck(child), 1) << "a child is no sibling";
  EXPECT_EQ(tree.GetCheck(plain), -1);
  EXPECT_EQ(parent.changes, (std::vector<Change>{{a, 0, 1, 0}, {b, 0, 0, 1}}));

  parent.changes.clear();
  tree.SetCheck(b, 1);  // already selected: nothing
  tree.SetCheck(plain, 1);
  EXPECT_TRUE(parent.changes.empty());
  tree.SetCheck(d, 1);
  EXPECT_EQ(tree.GetCheck(c), 0);
  EXPECT_EQ(tree.GetCheck(b), 1);
}

TEST_F(TriStateTreeTest, CheckItemsAreFoundByKeyAndToggledByClickAndSpaceUnlessReadOnly) {
  const HTREEITEM first = tree.InsertCheckItem(11, u"first", TVI_ROOT, false);
  const HTREEITEM locked = tree.InsertCheckItem(12, u"locked", TVI_ROOT, true, TVI_LAST, true);
  const HTREEITEM radio = Radio(u"radio", true);
  EXPECT_EQ(tree.InsertCheckItem(11, u"again", TVI_ROOT, false), nullptr);
  EXPECT_EQ(tree.InsertCheckItem(0, u"no key", TVI_ROOT, false), nullptr);
  EXPECT_EQ(tree.FindItem(12), locked);
  EXPECT_EQ(tree.GetCheckByKey(12), 1);
  EXPECT_EQ(tree.GetCheckByKey(99), -1);

  ASSERT_TRUE(user::ClickTreeItem(tree, first));
  EXPECT_EQ(tree.GetCheckByKey(11), 1);
  ASSERT_TRUE(user::PressKey(tree, VK_SPACE));
  EXPECT_EQ(tree.GetCheckByKey(11), 0);
  ASSERT_TRUE(user::ClickTreeItem(tree, locked));
  ASSERT_TRUE(user::PressKey(tree, VK_SPACE));
  EXPECT_EQ(tree.GetCheckByKey(12), 1);
  ASSERT_TRUE(user::ClickTreeItem(tree, radio));  // a selected radio item stays selected
  EXPECT_EQ(tree.GetCheck(radio), 1);
  EXPECT_EQ(parent.changes, (std::vector<Change>{{first, 11, 0, 1}, {first, 11, 1, 0}}));

  tree.SetCheck(first, 5);  // neither state: no image of its kind
  EXPECT_EQ(tree.GetCheck(first), -1);
  tree.DeleteItem(locked);
  EXPECT_EQ(tree.FindItem(12), nullptr);
}

TEST_F(TriStateTreeTest, ADarkBackgroundTakesTheDarkImages) {
  EXPECT_FALSE(tree.IsDarkBackground());  // the system's window colour is light
  tree.SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(100, 100, 99)));
  EXPECT_TRUE(tree.IsDarkBackground());
  tree.SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(100, 100, 100)));
  EXPECT_FALSE(tree.IsDarkBackground());
  EXPECT_EQ(tree.SendMessage(TVM_GETBKCOLOR), static_cast<LRESULT>(RGB(100, 100, 100)));
}

TEST_F(TriStateTreeTest, AnEditableLabelIsNotToggledByAClick) {
  CTriStateTreeCtrl editable;
  ASSERT_TRUE(editable.SubclassWindow(parent.Add(WC_TREEVIEW, WS_TABSTOP | TVS_EDITLABELS, kTreeId + 1)));
  const HTREEITEM item = editable.InsertCheckItem(1, u"item", TVI_ROOT, false);
  ASSERT_TRUE(user::ClickTreeItem(editable, item));
  EXPECT_EQ(editable.GetCheck(item), 0);
  ASSERT_TRUE(user::PressKey(editable, VK_SPACE));
  EXPECT_EQ(editable.GetCheck(item), 1);
}

}  // namespace
}  // namespace nx::controls
