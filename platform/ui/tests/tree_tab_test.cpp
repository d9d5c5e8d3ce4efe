// Tree views, tab controls and header controls driven as a user and a dialog class drive
// them: items, navigation, selection and expansion with the parent's say, deletion, and the
// notifications in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/drag_start.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/user_input.h"

namespace {

using nx::ui::testing::RecordingWindow;
namespace user = nx::ui::user;

constexpr UINT kTreeId = 50;
constexpr UINT kTabsId = 51;
constexpr UINT kHeaderId = 52;

std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// One recorded notification. An item that plays no part in it is null, so whole sequences can be
// compared with ==.
struct TreeNotice {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  friend bool operator==(const TreeNotice&, const TreeNotice&) = default;
};

// A window with a tree that records its notices, refuses to leave `locked` and to expand
// `closed`, and names the items whose text it supplies after their data word.
class TreeParent : public RecordingWindow {
 public:
  TreeParent() {
    tree.Create(TVS_HASBUTTONS | TVS_LINESATROOT | WS_VISIBLE, CRect(0, 0, 200, 300), this, kTreeId);
    for (UINT code : {TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_DELETEITEMW}) {
      HandleNotify(code, kTreeId, [this](NMHDR* header, LRESULT* result) {
        const auto* notice = reinterpret_cast<NMTREEVIEWW*>(header);
        // Recorded before the answer is given, so refused attempts appear in the list too.
        notices.push_back({header->code, notice->action, notice->itemOld.hItem, notice->itemNew.hItem});
        // The last condition matters when nothing is locked: with no selection the old item is
        // null as well, and would otherwise match the null `locked` and refuse the first
        // selection.
        const bool leaving = header->code == TVN_SELCHANGINGW && notice->itemOld.hItem == locked && locked;
        const bool opening = header->code == TVN_ITEMEXPANDINGW && notice->itemNew.hItem == closed && closed;
        *result = leaving || opening ? TRUE : FALSE;
      });
    }
    for (UINT code : {NM_CLICK, NM_DBLCLK, NM_RCLICK}) {
      HandleNotify(code, kTreeId, [this](NMHDR* header, LRESULT*) { clicks.push_back(header->code); });
    }
    HandleNotify(TVN_BEGINDRAGW, kTreeId, [this](NMHDR* header, LRESULT*) {
      const auto* notice = reinterpret_cast<NMTREEVIEWW*>(header);
      drags.push_back({notice->itemNew.hItem, notice->ptDrag});
    });
    HandleNotify(TVN_GETDISPINFOW, kTreeId, [this](NMHDR* header, LRESULT*) {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
      // Builds a single digit from the data word, so 7 gives "Device 7". It works for 0 to 9 only.
      supplied = u"Device " + std::u16string(1, static_cast<char16_t>(u'0' + info->item.lParam));
      // The tree reads the text after this handler has returned, so the pointer must lead to a
      // member and not to a local. The next request overwrites it.
      info->item.pszText = supplied.data();
    });
  }
  // The tree tells its deletions while it is destroyed: before this object's members go.
  ~TreeParent() override { tree.DestroyWindow(); }

  CTreeCtrl tree;
  std::vector<TreeNotice> notices;
  std::vector<UINT> clicks;
  struct Drag {
    HTREEITEM item;
    CPoint from;
    friend bool operator==(const Drag&, const Drag&) = default;
  };
  std::vector<Drag> drags;
  HTREEITEM locked = nullptr;
  HTREEITEM closed = nullptr;
  std::u16string supplied;
};

TEST(TreeViewTest, ItemsAreInsertedInPlaceAndWalkedLikeTheTree) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM channels = tree.InsertItem(u"Channels");
  HTREEITEM modbus = tree.InsertItem(u"Modbus", channels, TVI_SORT);
  // Goes before "Modbus" although it was inserted later. With "Zeroth" then forced to the front,
  // the children stand as Zeroth, allen-bradley, Modbus.
  HTREEITEM ab = tree.InsertItem(u"allen-bradley", channels, TVI_SORT);  // sorted letter case aside
  HTREEITEM first = tree.InsertItem(u"Zeroth", channels, TVI_FIRST);
  TVINSERTSTRUCTW callback{modbus, TVI_LAST, {}};
  callback.item.mask = TVIF_TEXT | TVIF_PARAM;
  // Stores no text in the item; the tree asks the parent each time, and the parent derives the
  // name from lParam.
  callback.item.pszText = LPSTR_TEXTCALLBACKW;
  callback.item.lParam = 7;
  HTREEITEM device = tree.InsertItem(&callback);
  // A parent handle the tree never gave out is refused and adds nothing, so the count below is 5.
  EXPECT_EQ(tree.InsertItem(u"orphan", reinterpret_cast<HTREEITEM>(999)), nullptr);

  EXPECT_EQ(tree.GetCount(), 5u);
  EXPECT_EQ(tree.GetRootItem(), channels);
  EXPECT_EQ(tree.GetChildItem(channels), first);
  EXPECT_EQ(tree.GetNextSiblingItem(first), ab);
  EXPECT_EQ(tree.GetNextSiblingItem(ab), modbus);
  EXPECT_EQ(tree.GetPrevSiblingItem(ab), first);
  EXPECT_EQ(tree.GetParentItem(device), modbus);
  EXPECT_TRUE(tree.ItemHasChildren(modbus));
  EXPECT_FALSE(tree.ItemHasChildren(ab));
  EXPECT_EQ(Text(tree.GetItemText(device)), u"Device 7");
  EXPECT_EQ(tree.GetItemData(device), 7u);
  EXPECT_EQ(tree.GetNextVisibleItem(channels), nullptr);  // collapsed

  // A full sort also moves "Zeroth", which TVI_FIRST had placed out of order, so allen-bradley
  // becomes the first child.
  tree.SortChildren(channels);
  EXPECT_EQ(tree.GetChildItem(channels), ab);
  tree.SetCheck(ab);
  EXPECT_TRUE(tree.GetCheck(ab));
}

TEST(TreeViewTest, SelectionAndExpansionAreOfferedToTheParentFirst) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM root = tree.InsertItem(u"Server");
  HTREEITEM a = tree.InsertItem(u"A", root);
  HTREEITEM b = tree.InsertItem(u"B", root);

  ASSERT_TRUE(tree.SelectItem(b));  // the root is expanded to show it
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);
  // The parent is asked about the selection before the root is opened, and hears that the
  // selection changed only after the expansion. A refusal could therefore come before anything has
  // moved.
  EXPECT_EQ(parent.notices, (std::vector<TreeNotice>{{TVN_SELCHANGINGW, TVC_UNKNOWN, nullptr, b},
                                                     {TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, root},
                                                     {TVN_ITEMEXPANDEDW, TVE_EXPAND, nullptr, root},
                                                     {TVN_SELCHANGEDW, TVC_UNKNOWN, nullptr, b}}));
  parent.notices.clear();
  EXPECT_TRUE(tree.Expand(root, TVE_COLLAPSE));
  EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
  EXPECT_TRUE(parent.notices.empty());  // TVM_EXPAND tells only the first expansion

  parent.locked = b;
  // The helper reports that the click took place, not that it had an effect, so it succeeds
  // although the parent refuses the change.
  ASSERT_TRUE(user::ClickTreeItem(tree.m_hWnd, a));
  EXPECT_EQ(tree.GetSelectedItem(), b);  // refused
  parent.locked = nullptr;
  ASSERT_TRUE(user::PressKey(tree.m_hWnd, VK_UP));
  EXPECT_EQ(tree.GetSelectedItem(), a);
  // Left has two meanings: on an item with nothing to collapse it moves to the parent, and on an
  // expanded item it collapses it. Hence two presses are needed.
  ASSERT_TRUE(user::PressKey(tree.m_hWnd, VK_LEFT));  // to the parent
  ASSERT_TRUE(user::PressKey(tree.m_hWnd, VK_LEFT));  // collapses it
  EXPECT_EQ(tree.GetSelectedItem(), root);
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), 0u);

  parent.closed = root;
  EXPECT_TRUE(user::ClickTreeButton(tree.m_hWnd, root));  // the click happens; the parent refuses
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), 0u);
  parent.closed = nullptr;
  parent.clicks.clear();
  // A double click opens the collapsed root. It also reports its first click, which gives NM_CLICK
  // before NM_DBLCLK in the list below.
  ASSERT_TRUE(user::DoubleClickTreeItem(tree.m_hWnd, root));
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);
  ASSERT_TRUE(user::RightClickTreeItem(tree.m_hWnd, b));
  EXPECT_EQ(parent.clicks, (std::vector<UINT>{NM_CLICK, NM_DBLCLK, NM_RCLICK}));
  EXPECT_EQ(tree.GetSelectedItem(), root);  // a right click selects nothing
}

TEST(TreeViewTest, AnyItemMayBeMarkedSelectedBesideTheCurrentOne) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM a = tree.InsertItem(u"A");
  HTREEITEM b = tree.InsertItem(u"B");
  HTREEITEM c = tree.InsertItem(u"C");
  ASSERT_TRUE(tree.SelectItem(a));
  parent.notices.clear();
  // Sets the state bit only. Being the current item is something else, which only SelectItem and
  // the user change, so two items can carry TVIS_SELECTED at once.
  EXPECT_TRUE(tree.SetItemState(c, TVIS_SELECTED, TVIS_SELECTED));
  EXPECT_EQ(tree.GetItemState(c, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(tree.GetItemState(a, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), 0u);
  EXPECT_EQ(tree.GetSelectedItem(), a) << "the current item stays";
  EXPECT_TRUE(parent.notices.empty()) << "no selection change to tell";
  // The second argument is the new value and the third the mask: 0 under TVIS_SELECTED clears that
  // bit and leaves the others alone.
  EXPECT_TRUE(tree.SetItemState(c, 0, TVIS_SELECTED));
  EXPECT_EQ(tree.GetItemState(c, TVIS_SELECTED), 0u);
}

TEST(TreeViewTest, APressOnAnItemAndAMoveWithTheButtonHeldBeginItsDrag) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM root = tree.InsertItem(u"Root");
  HTREEITEM child = tree.InsertItem(u"Child", root);
  tree.Expand(root, TVE_EXPAND);
  // The child's label starts at the indent plus the button width and the root's starts further
  // left, so this x lies on the label in both rows.
  const int label = kTreeIndent + kTreeButtonWidth + 10;  // on the child's label
  struct Case {
    const char* name;
    CPoint from;  // in the tree's client area
    CPoint to;
    std::vector<TreeParent::Drag> drags;
  };
  // Row 0 is the root and row 1 the child, so a y of kTreeRowHeight + 2 falls on the child. The
  // tree is 200 wide, which puts x = 250 on the parent window. A move of exactly kDragDistance
  // both ways is still no drag; it has to be exceeded. Where a drag does begin, the point reported
  // is that of the press, not of the move.
  const Case cases[] = {
      {"on the child's label",
       {label, kTreeRowHeight + 2},
       {label, 3 * kTreeRowHeight},
       {{child, {label, kTreeRowHeight + 2}}}},
      {"on the root, sideways", {label, 2}, {label + 20, 2}, {{root, {label, 2}}}},
      // The tree holds the mouse from the press: a move onto the window beside it is its own.
      {"on the root, off the tree", {label, 2}, {250, 2}, {{root, {label, 2}}}},
      {"too short a move", {label, 2}, {label + nx::ui::kDragDistance, 2 + nx::ui::kDragDistance}, {}},
      {"on the child's indent", {2, kTreeRowHeight + 2}, {2, 3 * kTreeRowHeight}, {}},
      {"below the items", {label, 5 * kTreeRowHeight}, {label, 2}, {}},
  };
  for (const Case& c : cases) {
    parent.drags.clear();
    // Copied because ClientToScreen changes the point in place, while the case is const and its
    // client coordinates are what the tree reports.
    CPoint from = c.from;
    CPoint to = c.to;
    tree.ClientToScreen(&from);
    tree.ClientToScreen(&to);
    ASSERT_TRUE(user::DragMouse(from, to)) << c.name;
    EXPECT_EQ(parent.drags, c.drags) << c.name;
  }
}

TEST(TreeViewTest, DeletingAnItemTellsEveryItemBelowItDeepestFirst) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM root = tree.InsertItem(u"Server");
  HTREEITEM channel = tree.InsertItem(u"Channel", root);
  HTREEITEM device = tree.InsertItem(u"Device", channel);
  HTREEITEM other = tree.InsertItem(u"Other", root);
  // Selects the deepest item, so that deleting its grandparent's child also removes the selection.
  tree.SelectItem(device);
  parent.notices.clear();
  ASSERT_TRUE(tree.DeleteItem(channel));
  // The lost selection is told first, while the item it names has not yet been reported as
  // deleted. Device then goes before Channel, so a parent that frees data per item never hears of
  // a child after its owner.
  EXPECT_EQ(parent.notices, (std::vector<TreeNotice>{{TVN_SELCHANGEDW, TVC_UNKNOWN, device, nullptr},
                                                     {TVN_DELETEITEMW, 0, device, nullptr},
                                                     {TVN_DELETEITEMW, 0, channel, nullptr}}));
  // The selection is dropped, not moved to a neighbour.
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetChildItem(root), other);
  EXPECT_EQ(tree.GetCount(), 2u);
  // The handle went with its parent, and using it again fails without harming the two items left.
  EXPECT_FALSE(tree.DeleteItem(device));
  ASSERT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(TreeViewTest, PointsFindTheShownItemOfTheirRowAndItemsTheirRows) {
  TreeParent parent;
  CTreeCtrl& tree = parent.tree;
  HTREEITEM root = tree.InsertItem(u"Server");
  HTREEITEM channel = tree.InsertItem(u"Channel", root);
  HTREEITEM device = tree.InsertItem(u"Device", channel);
  HTREEITEM other = tree.InsertItem(u"Other");
  tree.Expand(root, TVE_EXPAND);  // the channel stays collapsed: its device is not shown
  struct Case {
    POINT point;
    HTREEITEM item;
    UINT flags;
  };
  const int row = kTreeRowHeight;
  // Three rows are shown: Server, Channel and Other. A y of exactly 2 * row already belongs to
  // Other, and 3 * row is the first point under the last item. That point is still inside the
  // tree, so it gives TVHT_NOWHERE, while 400 lies past the tree's height of 300 and gives
  // TVHT_BELOW.
  const Case cases[] = {
      {{40, 5}, root, TVHT_ONITEMLABEL},
      {{5, 5}, root, TVHT_ONITEMBUTTON},
      {{5, row + 2}, channel, TVHT_ONITEMINDENT},
      {{kTreeIndent + kTreeButtonWidth, row + 2}, channel, TVHT_ONITEMLABEL},
      {{40, 2 * row}, other, TVHT_ONITEMLABEL},
      {{40, 3 * row}, nullptr, TVHT_NOWHERE},
      {{40, 400}, nullptr, TVHT_BELOW},
      {{-1, 5}, nullptr, TVHT_TOLEFT},
  };
  for (const Case& c : cases) {
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(c.point, &flags), c.item) << c.point.x << "," << c.point.y;
    EXPECT_EQ(flags, c.flags) << c.point.x << "," << c.point.y;
  }
  CRect rect;
  // TRUE asks for the label alone, which starts after the indent and button and here runs to the
  // tree's right edge at 200. FALSE, used below, gives the whole row from 0.
  ASSERT_TRUE(tree.GetItemRect(channel, &rect, TRUE));
  EXPECT_EQ(rect, CRect(kTreeIndent + kTreeButtonWidth, row, 200, 2 * row));
  ASSERT_TRUE(tree.GetItemRect(other, &rect, FALSE));
  EXPECT_EQ(rect, CRect(0, 2 * row, 200, 3 * row));
  // An item under a collapsed parent has no row, so there is no rectangle to give.
  EXPECT_FALSE(tree.GetItemRect(device, &rect, FALSE));
}

TEST(TreeViewTest, CheckBoxesStartUncheckedAndToggleByClick) {
  RecordingWindow parent;
  // Declared after the parent, so it is destroyed first, while the parent's window still exists.
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(TVS_CHECKBOXES | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, kTreeId));
  HTREEITEM rule = tree.InsertItem(u"Compliant rule");
  // The check box is kept as a state image number in bits 12 to 15: 1 is unchecked and 2 checked,
  // so a new item reads 0x1000. Zero would mean no box at all.
  EXPECT_EQ(tree.GetItemState(rule, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  ASSERT_TRUE(user::ClickTreeCheckBox(tree.m_hWnd, rule));
  EXPECT_TRUE(tree.GetCheck(rule));
  ASSERT_TRUE(user::ClickTreeCheckBox(tree.m_hWnd, rule));
  EXPECT_FALSE(tree.GetCheck(rule));
}

// A window with tabs that records their notices and refuses to leave tab `locked`.
class TabParent : public RecordingWindow {
 public:
  TabParent() {
    tabs.Create(WS_VISIBLE, CRect(0, 0, 300, 200), this, kTabsId);
    // GetCurSel still gives the tab being left at this point, which is what `locked` is compared
    // with. TRUE refuses the change.
    HandleNotify(TCN_SELCHANGING, kTabsId, [this](NMHDR*, LRESULT* result) {
      codes.push_back(TCN_SELCHANGING);
      *result = tabs.GetCurSel() == locked ? TRUE : FALSE;
    });
    HandleNotify(TCN_SELCHANGE, kTabsId, [this](NMHDR*, LRESULT*) { codes.push_back(TCN_SELCHANGE); });
  }
  CTabCtrl tabs;
  std::vector<UINT> codes;
  int locked = -1;
};

TEST(TabControlTest, AUsersClickChangesTheTabWithTheParentsSay) {
  TabParent parent;
  CTabCtrl& tabs = parent.tabs;
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_EQ(tabs.InsertItem(0, u"General"), 0);
  // An index past the end is brought back to the end: 5 becomes 1 when there is one tab.
  EXPECT_EQ(tabs.InsertItem(5, u"Timing"), 1);
  EXPECT_EQ(tabs.GetItemCount(), 2);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  // Returns the tab that was selected before, here 0, the first tab having been selected when it
  // was inserted.
  EXPECT_EQ(tabs.SetCurSel(1), 0);
  EXPECT_TRUE(parent.codes.empty());  // the program's choice tells nobody

  ASSERT_TRUE(user::ClickTab(tabs.m_hWnd, 0));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  parent.locked = 0;
  ASSERT_TRUE(user::ClickTab(tabs.m_hWnd, 1));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  // There is no third tab to click, so the helper fails and the parent hears nothing.
  EXPECT_FALSE(user::ClickTab(tabs.m_hWnd, 2));
  // The accepted click gives the question and the report; the refused one gives the question only.
  EXPECT_EQ(parent.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, TCN_SELCHANGING}));

  CRect first;
  CRect second;
  ASSERT_TRUE(tabs.GetItemRect(0, &first));
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  EXPECT_EQ(second.left, first.right);  // side by side
  CRect area(0, 0, 300, 200);
  tabs.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, first.bottom - 1);  // the pages go below the tabs
  // TRUE works the other way, from page area to outer rectangle, so the two calls together must
  // give back the start.
  tabs.AdjustRect(TRUE, &area);
  EXPECT_EQ(area, CRect(0, 0, 300, 200));
}

TEST(HeaderControlTest, ItemsAreClickedAndResizedWithTheParentsSay) {
  RecordingWindow parent;
  CHeaderCtrl header;
  ASSERT_TRUE(header.Create(WS_VISIBLE, CRect(0, 0, 300, 20), &parent, kHeaderId));
  std::vector<std::pair<UINT, int>> notices;
  bool refuse = false;
  for (UINT code : {HDN_ITEMCLICKW, HDN_BEGINTRACKW, HDN_ENDTRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW}) {
    parent.HandleNotify(code, kHeaderId, [&](NMHDR* notice, LRESULT* result) {
      notices.emplace_back(notice->code, reinterpret_cast<NMHEADERW*>(notice)->iItem);
      *result = refuse && notice->code == HDN_ITEMCHANGINGW ? TRUE : FALSE;
    });
  }
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_WIDTH;
  // The structure's text pointer is not const because the same structure also serves for reading
  // text out. Inserting only reads it.
  item.pszText = const_cast<LPWSTR>(u"Name");
  item.cxy = 100;
  EXPECT_EQ(header.InsertItem(0, &item), 0);
  item.pszText = const_cast<LPWSTR>(u"Value");
  EXPECT_EQ(header.InsertItem(1, &item), 1);
  ASSERT_TRUE(user::ClickHeaderItem(header.m_hWnd, 1));
  // Moves the right edge of the first column from 100 to 140. The second keeps its width of 100
  // and shifts to 140 to 240.
  ASSERT_TRUE(user::DragHeaderDivider(header.m_hWnd, 0, 140));
  CRect second;
  ASSERT_TRUE(header.GetItemRect(1, &second));
  EXPECT_EQ(second, CRect(140, 0, 240, 20));
  refuse = true;
  // Limits the next call to the width, so the text pointer left in the structure is ignored.
  item.mask = HDI_WIDTH;
  item.cxy = 10;
  EXPECT_FALSE(header.SetItem(0, &item));
  // Inserting items told the parent nothing. A drag wraps the width change between begin and end,
  // and the parent is asked before the width is set. The refused SetItem leaves the lone
  // HDN_ITEMCHANGINGW at the end, so the program's own changes need the parent's consent too.
  EXPECT_EQ(notices, (std::vector<std::pair<UINT, int>>{{HDN_ITEMCLICKW, 1},
                                                        {HDN_BEGINTRACKW, 0},
                                                        {HDN_ITEMCHANGINGW, 0},
                                                        {HDN_ITEMCHANGEDW, 0},
                                                        {HDN_ENDTRACKW, 0},
                                                        {HDN_ITEMCHANGINGW, 0}}));
}

}  // namespace
