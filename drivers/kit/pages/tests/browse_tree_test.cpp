// The multi-selection browse tree driven as the user drives it: clicks at the items' places
// with Ctrl or Shift held, and Up and Down with Shift. Every case runs twice: with the mouse's
// clicks, and with the tree told to choose the item while the keys are held, as the web page's
// clicks reach it.
#include "drivers/kit/pages/browse_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/keyboard.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace nx::kit::pages {
namespace {

namespace user = nx::ui::user;
constexpr UINT kTreeId = 1012;
using Kind = CBrowseTreeCtrl::ItemKind;

// The owner: each item's object is its name, which it gives as the item's text.
class BrowseParent : public nx::ui::testing::RecordingWindow {
 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == TVN_GETDISPINFOW && header->idFrom == kTreeId) {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      if ((info->item.mask & TVIF_TEXT) != 0 && info->item.pszText != nullptr && tree != nullptr) {
        const auto* text = static_cast<const char16_t*>(tree->GetItemObject(info->item.hItem));
        std::u16string copy = text != nullptr ? text : u"";
        copy.resize(std::min<std::size_t>(copy.size(), static_cast<std::size_t>(info->item.cchTextMax - 1)));
        std::copy(copy.begin(), copy.end(), info->item.pszText);
        info->item.pszText[copy.size()] = 0;
      }
      return TRUE;
    }
    return RecordingWindow::OnNotify(wParam, lParam, result);
  }

 public:
  CBrowseTreeCtrl* tree = nullptr;
};

// A: a1 a2 a3 a4, B: b1 b2 (both expanded), C: c1 (collapsed).
class BrowseTreeTest : public ::testing::TestWithParam<bool> {
 protected:
  BrowseTreeTest() {
    parent.tree = &tree;
    EXPECT_TRUE(tree.SubclassWindow(parent.Add(WC_TREEVIEW, WS_TABSTOP | TVS_HASBUTTONS, kTreeId)));
    tree.MoveWindow(0, 0, 300, 400);
    a = tree.InsertItemWithData(TVI_ROOT, const_cast<char16_t*>(u"A"), Kind::kBranch);
    a1 = Leaf(a, u"a1");
    a2 = Leaf(a, u"a2");
    a3 = Leaf(a, u"a3");
    a4 = Leaf(a, u"a4");
    b = tree.InsertItemWithData(TVI_ROOT, const_cast<char16_t*>(u"B"), Kind::kBranch);
    b1 = Leaf(b, u"b1");
    b2 = Leaf(b, u"b2");
    c = tree.InsertItemWithData(TVI_ROOT, const_cast<char16_t*>(u"C"), Kind::kBranch);
    c1 = Leaf(c, u"c1");
    tree.Expand(a, TVE_EXPAND);
    tree.Expand(b, TVE_EXPAND);
  }
  ~BrowseTreeTest() override {
    nx::ui::SetKeyDown(static_cast<int>(VK_CONTROL), false);
    nx::ui::SetKeyDown(static_cast<int>(VK_SHIFT), false);
  }

  HTREEITEM Leaf(HTREEITEM under, const char16_t* name) {
    return tree.InsertItemWithData(under, const_cast<char16_t*>(name), Kind::kLeaf);
  }

  // A click on the item's label, with the modifier held (0: none).
  void Click(HTREEITEM item, WPARAM modifier = 0) {
    RECT rect{};
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    tree.ClientToScreen(&point);
    if (modifier != 0) nx::ui::SetKeyDown(static_cast<int>(modifier), true);
    EXPECT_TRUE(GetParam() ? user::ClickTreeItem(tree.m_hWnd, item) : user::ClickAt(point));
    if (modifier != 0) nx::ui::SetKeyDown(static_cast<int>(modifier), false);
  }

  std::vector<HTREEITEM> Selected() const {
    std::vector<HTREEITEM> leaves;
    for (HTREEITEM item = tree.GetFirstSelectedLeaf(); item != nullptr; item = tree.GetNextSelectedLeaf(item)) {
      leaves.push_back(item);
    }
    EXPECT_EQ(static_cast<int>(leaves.size()), tree.CountSelectedLeaves());
    return leaves;
  }

  BrowseParent parent;
  CBrowseTreeCtrl tree;
  HTREEITEM a, a1, a2, a3, a4, b, b1, b2, c, c1;
};

using Items = std::vector<HTREEITEM>;

TEST_P(BrowseTreeTest, ItemsCarryTheirObjectAndKind) {
  EXPECT_EQ(tree.GetCount(), 10u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(tree.GetItemObject(a2))), u"a2");
  EXPECT_TRUE(tree.IsLeafItem(a2));
  EXPECT_FALSE(tree.IsLeafItem(a));
  EXPECT_FALSE(tree.IsLeafItem(nullptr));
  EXPECT_EQ(tree.GetItemObject(nullptr), nullptr);
  EXPECT_EQ(tree.GetNextVisibleItem(a), a1) << "in sorted position under its parent";
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.GetCount(), 5u);
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_P(BrowseTreeTest, CtrlClicksToggleLeavesButTheCurrentOneStaysSelected) {
  Click(a1);
  Click(a3, VK_CONTROL);
  Click(b2, VK_CONTROL);
  EXPECT_EQ(Selected(), (Items{a1, a3, b2}));
  Click(a3, VK_CONTROL);
  EXPECT_EQ(Selected(), (Items{a1, b2}));
  const HTREEITEM current = tree.GetSelectedItem();
  Click(current, VK_CONTROL);
  EXPECT_EQ(tree.GetSelectedItem(), current);
  EXPECT_EQ(Selected(), (Items{a1, b2})) << "the current item stays selected";

  Click(b, VK_CONTROL);  // a branch: a plain selection of it alone
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(tree.GetSelectedItem(), b);
}

TEST_P(BrowseTreeTest, ShiftClickSelectsTheLeavesBetweenAcrossBranches) {
  Click(a2);
  Click(b1, VK_SHIFT);
  EXPECT_EQ(Selected(), (Items{a2, a3, a4, b1}));
  EXPECT_FALSE(tree.GetItemState(b, TVIS_SELECTED) & TVIS_SELECTED) << "no branch";
  EXPECT_EQ(tree.GetSelectedItem(), b1);
  Click(a1, VK_SHIFT);  // from the same anchor, the other way
  EXPECT_EQ(Selected(), (Items{a1, a2}));
}

TEST_P(BrowseTreeTest, APlainClickKeepsAMultiSelectionOnceThenSelectsTheLeafAlone) {
  Click(a1);
  Click(b1, VK_SHIFT);
  ASSERT_EQ(Selected(), (Items{a1, a2, a3, a4, b1}));
  Click(a2);
  EXPECT_EQ(Selected(), (Items{a1, a2, a3, a4, b1})) << "a click into the selection keeps it";
  Click(a2);
  EXPECT_EQ(Selected(), (Items{a2}));
  EXPECT_EQ(tree.GetSelectedItem(), a2);
}

TEST_P(BrowseTreeTest, ShiftArrowsExtendAndShrinkAndALetterClearsTheSelection) {
  Click(a1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(user::PressKey(tree.m_hWnd, VK_DOWN, {VK_SHIFT}));
  EXPECT_EQ(Selected(), (Items{a1, a2, a3, a4}));
  EXPECT_EQ(tree.GetSelectedItem(), a4);
  EXPECT_TRUE(user::PressKey(tree.m_hWnd, VK_DOWN, {VK_SHIFT}));
  EXPECT_EQ(tree.GetSelectedItem(), a4) << "a branch never becomes the current item this way";
  EXPECT_TRUE(user::PressKey(tree.m_hWnd, VK_UP, {VK_SHIFT}));
  EXPECT_EQ(Selected(), (Items{a1, a2, a3}));
  EXPECT_EQ(tree.GetSelectedItem(), a3);
  EXPECT_TRUE(user::PressKey(tree.m_hWnd, 'X'));
  EXPECT_TRUE(Selected().empty()) << "the whole multi-selection";
}

TEST_P(BrowseTreeTest, LeavesOfACollapsedBranchAreNeitherCountedNorReturned) {
  tree.Expand(c, TVE_EXPAND);
  Click(b2);
  Click(c1, VK_CONTROL);
  ASSERT_EQ(Selected(), (Items{b2, c1}));
  tree.Expand(c, TVE_COLLAPSE);
  EXPECT_EQ(Selected(), (Items{b2}));
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndByChoice, BrowseTreeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Chosen" : "Clicked"; });

}  // namespace
}  // namespace nx::kit::pages
