// The tab view: its tab strip and trees, the bold selection and what the tag view lists as
// the selection and the tab change.
#include "server/ui/main_window/tab_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/modal.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/user_input.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tag_view.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// Drives the tab view inside an open main frame with clicks and checks what follows in its trees,
// in the tag view and in the commands offered. Tabs() opens the frame and announces the project on
// first use, so a test that needs objects calls BuildProject() before it. The selection in the
// tree of the active tab decides both the selected object and the table that the tag view lists.
class TabViewTest : public MainFrameTest {
 protected:
  CTabView& Tabs() {
    if (!frame) {
      Open();
      frame->OnProjectOpened();
    }
    return *frame->GetTabView();
  }
  CTreeCtrl& Tree() { return Tabs().GetDeviceView().GetTreeCtrl(); }
  bool Bold(HTREEITEM item) { return (Tree().GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }
  HTREEITEM ItemOf(const WCHAR* path, short type) { return Tabs().GetDeviceView().FindItem(Find(path, type)); }
  // Goes through screen coordinates into those of the tab view, so the result can be compared with
  // its client rectangle.
  CRect PlaceOf(CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    Tabs().ScreenToClient(&rect);
    return rect;
  }
};

TEST_F(TabViewTest, TheTabStripStaysAtTheBottomAndTheTreeFillsTheRest) {
  CTabView& tabs = Tabs();
  EXPECT_EQ(frame->GetInnerSplitter().GetPane(0, 0), &tabs);
  EXPECT_EQ(tabs.GetTabCtrl().GetItemCount(), 2);
  EXPECT_TRUE(tabs.IsDeviceTabActive());
  // The second size is smaller in both directions, so the layout has to follow a shrinking window
  // too.
  for (const CSize size : {CSize(300, 400), CSize(180, 250)}) {
    tabs.MoveWindow(0, 0, size.cx, size.cy);
    CRect client;
    tabs.GetClientRect(&client);
    const CRect strip = PlaceOf(tabs.GetTabCtrl());
    const int height = strip.Height();
    EXPECT_GT(height, 0);
    // With a client area of 300 by 400 and a strip 20 high, the strip is (1, 380, 299, 400) and
    // the tree (1, 1, 299, 379), which leaves one pixel between them.
    EXPECT_EQ(strip, CRect(1, client.bottom - height, client.right - 1, client.bottom)) << size.cx;
    EXPECT_EQ(PlaceOf(tabs.GetDeviceView()), CRect(1, 1, client.right - 1, client.bottom - height - 1)) << size.cx;
  }
}

TEST_F(TabViewTest, OnlyTheSelectedItemIsBoldAndTheTagViewListsItsObject) {
  BuildProject();
  CTabView& tabs = Tabs();
  HTREEITEM device = ItemOf(u"Channel1.Device1", kTypeDevice);
  HTREEITEM group = ItemOf(u"Channel1.Device1.G1", kTypeTagGroup);
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(Tree().m_hWnd, device));
  EXPECT_TRUE(Bold(device));
  EXPECT_EQ(tabs.GetTagView().GetShownTable()->GetCount(), 2);
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(Tree().m_hWnd, group));
  EXPECT_FALSE(Bold(device));
  EXPECT_TRUE(Bold(group));
  // The group's single tag is its own and was not part of the device's 2.
  EXPECT_EQ(tabs.GetTagView().GetShownTable()->GetCount(), 1);
  EXPECT_EQ(tabs.GetSelectedObject(), Find(u"Channel1.Device1.G1", kTypeTagGroup));
  // A selection cleared by code, without a click, must also take the bold away and empty the tag
  // view.
  Tree().SelectItem(nullptr);
  EXPECT_FALSE(Bold(group));
  EXPECT_EQ(tabs.GetTagView().GetShownTable(), nullptr);
}

TEST_F(TabViewTest, SwitchingTabsShowsOneTreeAndListsWhatItSelects) {
  BuildProject();
  CTabView& tabs = Tabs();
  HTREEITEM device = ItemOf(u"Channel1.Device1", kTypeDevice);
  Tree().SelectItem(device);
  ASSERT_TRUE(nx::ui::user::ClickTab(tabs.GetTabCtrl().m_hWnd, CTabView::kAdvancedTab));
  EXPECT_TRUE(tabs.IsAdvancedTabActive());
  EXPECT_FALSE(tabs.GetDeviceView().IsWindowVisible());
  // Nothing is selected in the advanced tree yet. The device tree keeps its selection while
  // hidden, but that selection no longer counts.
  EXPECT_EQ(tabs.GetTagView().GetShownTable(), nullptr);
  EXPECT_EQ(tabs.GetSelectedObject(), nullptr);
  EXPECT_FALSE(nx::ui::IsCommandEnabled(*frame, kCommandNewDevice));

  ASSERT_TRUE(nx::ui::user::ClickTab(tabs.GetTabCtrl().m_hWnd, CTabView::kDeviceTab));
  EXPECT_TRUE(tabs.GetDeviceView().IsWindowVisible());
  // The device is still selected in its tree, so its 2 tags are listed again without another
  // click.
  EXPECT_EQ(tabs.GetTagView().GetShownTable()->GetCount(), 2);

  // Nothing selected in the tree shown again: the tag view lists nothing.
  Tree().SelectItem(nullptr);
  ASSERT_TRUE(nx::ui::user::ClickTab(tabs.GetTabCtrl().m_hWnd, CTabView::kAdvancedTab));
  ASSERT_TRUE(nx::ui::user::ClickTab(tabs.GetTabCtrl().m_hWnd, CTabView::kDeviceTab));
  EXPECT_EQ(tabs.GetTagView().GetShownTable(), nullptr);
}

TEST_F(TabViewTest, TheAdvancedTabShowsTheAdvancedTagGroupsAndOffersTheNewTagCommands) {
  CTabView& tabs = Tabs();
  ASSERT_TRUE(nx::ui::user::ClickTab(tabs.GetTabCtrl().m_hWnd, CTabView::kAdvancedTab));
  nx::computed::views::CAdvancedView& advanced = tabs.GetAdvancedView();
  EXPECT_TRUE(advanced.IsWindowVisible());
  CTreeCtrl& tree = advanced.GetTreeCtrl();
  ASSERT_NE(tree.GetRootItem(), nullptr);
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), u"AdvancedTags");
  // Commands are routed through the frame to its active view, so the advanced view is made active
  // before the command is asked about.
  frame->SetActiveView(&advanced);
  // The root item exists but is not selected yet, and without a selected group the command stays
  // off.
  EXPECT_FALSE(nx::ui::IsCommandEnabled(*frame, 40078));
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetRootItem()));
  EXPECT_EQ(tabs.GetSelectedObject(), &project.GetAdvancedTagRoot());
  EXPECT_TRUE(nx::ui::IsCommandEnabled(*frame, 40078));
  int shown = 0;
  // The handler only counts the sheet and presses nothing in it, so no tag may reach the root
  // group.
  nx::ui::ScriptedDialogs script{[&](CWnd&) { ++shown; }};
  frame->SendMessage(WM_COMMAND, 40078, 0);
  EXPECT_EQ(shown, 1);  // the derived tag's sheet, cancelled
  EXPECT_EQ(project.GetAdvancedTagRoot().GetTags().GetCount(), 0);
}

}  // namespace
}  // namespace nx::ui::main_window::test
