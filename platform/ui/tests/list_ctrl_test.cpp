// List views in report view: columns and items, the states and the notifications they send,
// texts and images asked of the parent, sorting, a derived list taking its own notifications
// first, a user's clicks, and the image list and wait cursor beside them.
#include "platform/ui/list_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/drag_start.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/image_list.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/tool_tips.h"
#include "platform/ui/user_input.h"
#include "platform/ui/wait_cursor.h"

namespace {

using nx::ui::testing::RecordingWindow;
namespace user = nx::ui::user;

// Handlers are registered by notification code and control ID together, so each list here must be
// created with this ID for its parent to hear it.
constexpr UINT kListId = 40;

// Gives the tests a type that compares with u"" literals. It copies from a pointer, so the text
// ends at the first zero.
std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

// One LVN_ITEMCHANGED notice, copied because the notice's structure belongs to the sender. The
// default comparison lets a test compare the whole sequence of notices, order included.
struct ItemChange {
  int item;
  UINT changed;
  UINT oldState;
  UINT newState;
  LPARAM data;
  friend bool operator==(const ItemChange&, const ItemChange&) = default;
};

// A window with a report list that records the list's notifications and answers its
// callback texts ("<data>:<sub-item>") and images (the data word).
class ListParent : public RecordingWindow {
 public:
  // Pass a style without LVS_SINGLESEL to get a list that may have several items selected.
  explicit ListParent(DWORD style = LVS_REPORT | LVS_SINGLESEL) {
    list.Create(style | WS_VISIBLE, CRect(0, 0, 200, 100), this, kListId);
    HandleNotify(LVN_ITEMCHANGED, kListId, [this](NMHDR* header, LRESULT*) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      changes.push_back({change->iItem, change->uChanged, change->uOldState, change->uNewState, change->lParam});
    });
    HandleNotify(LVN_GETDISPINFOW, kListId, [this](NMHDR* header, LRESULT*) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      // A request may ask for the text, the image or both, so each mask bit is looked at by
      // itself.
      if (info->item.mask & LVIF_TEXT) {
        // The text is kept in a member because the list reads it through pszText after this
        // handler has returned. Data 4 and sub-item 2 give "4:2"; adding to u'0' yields a digit
        // only for values 0 to 9.
        answer = std::u16string(longTexts ? 300 : 0, u'x') +
                 std::u16string(1, static_cast<char16_t>(u'0' + info->item.lParam)) + u":" +
                 std::u16string(1, static_cast<char16_t>(u'0' + info->item.iSubItem));
        info->item.pszText = answer.data();
      }
      if (info->item.mask & LVIF_IMAGE) info->item.iImage = static_cast<int>(info->item.lParam);
    });
    // The four codes go into one vector so that a test can check their order among each other,
    // such as the click before the double click.
    for (UINT code : {NM_CLICK, NM_DBLCLK, LVN_COLUMNCLICK, LVN_BEGINDRAG}) {
      HandleNotify(code, kListId, [this](NMHDR* header, LRESULT*) {
        const auto* notice = reinterpret_cast<NMLISTVIEW*>(header);
        clicks.push_back({header->code, notice->iItem, notice->iSubItem});
      });
    }
  }

  // An item with a text, data word and sub-item texts.
  int Add(const WCHAR* text, LPARAM data, int at = 1000) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // The default position, 1000, lies past the end of these short lists, so the item is appended.
    // InsertItem returns the index it really got, not the one asked for.
    item.iItem = at;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = data;
    return list.InsertItem(&item);
  }

  // For a column click the item is -1 and the sub-item is the column.
  struct Click {
    UINT code;
    int item;
    int subItem;
    friend bool operator==(const Click&, const Click&) = default;
  };

  CListCtrl list;
  std::vector<ItemChange> changes;
  std::vector<Click> clicks;
  bool longTexts = false;
  std::u16string answer;
};

TEST(ListCtrlTest, ColumnsAndItemsKeepWhatTheyAreGiven) {
  ListParent parent;
  CListCtrl& list = parent.list;
  EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80), 0);
  EXPECT_EQ(list.InsertColumn(5, u"Number", LVCFMT_LEFT, 60), 1);  // past the end: appended
  LVCOLUMNW column{};
  // GetColumn writes the title into this buffer, at most cchTextMax characters of it, instead of
  // handing out a pointer of its own.
  WCHAR title[16];
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = title;
  column.cchTextMax = 16;
  ASSERT_TRUE(list.GetColumn(1, &column));
  EXPECT_EQ(std::u16string(title), u"Number");
  EXPECT_EQ(column.cx, 60);
  // The sub-item follows the index the column really got, 1, and not the 5 it was inserted with.
  EXPECT_EQ(column.iSubItem, 1);
  EXPECT_FALSE(list.GetColumn(2, &column));
  EXPECT_TRUE(list.SetColumnWidth(0, 120));
  EXPECT_EQ(list.GetColumnWidth(0), 120);

  EXPECT_EQ(parent.Add(u"b", 2), 0);
  // The insertion at 0 pushes "b" to index 1, so the sub-item text, data word and search below
  // concern "b".
  EXPECT_EQ(parent.Add(u"a", 1, 0), 0);  // before the first
  EXPECT_TRUE(list.SetItemText(1, 1, u"555"));
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Text(list.GetItemText(0, 0)), u"a");
  EXPECT_EQ(Text(list.GetItemText(1, 1)), u"555");
  EXPECT_EQ(Text(list.GetItemText(0, 1)), u"");  // a sub-item never set
  EXPECT_EQ(list.GetItemData(1), 2u);
  LVFINDINFOW find{LVFI_PARAM, nullptr, 2};
  EXPECT_EQ(list.FindItem(&find), 1);
  // The start index itself is left out of the search: item 1 holds the data 2, yet a search
  // starting at 1 finds nothing. A start of -1 covers the whole list.
  EXPECT_EQ(list.FindItem(&find, 1), -1);  // searches after the start

  // Returns the previous extended style, which is 0 on a new list.
  EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
  EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_FALSE(list.DeleteItem(5));
  EXPECT_EQ(Text(list.GetItemText(0, 0)), u"b");
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ListCtrlTest, StateChangesNotifyTheParentAndOneItemAloneIsSelectedOrFocused) {
  ListParent parent;
  CListCtrl& list = parent.list;
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  parent.Add(u"c", 3);
  constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
  ASSERT_TRUE(list.SetItemState(0, kBoth, kBoth));
  ASSERT_TRUE(list.SetItemState(2, kBoth, kBoth));
  // Repeats the line before it; the expected notices below have no entry for it.
  ASSERT_TRUE(list.SetItemState(2, kBoth, kBoth));  // no change, no notice
  // Three calls give four notices. The first sets both states on item 0. The second takes the
  // focus from item 0, then its selection, each as a separate notice, and only then sets both
  // states on item 2. The last field is the item's data word.
  const std::vector<ItemChange> expected = {
      {0, LVIF_STATE, 0, kBoth, 1},
      {0, LVIF_STATE, kBoth, LVIS_SELECTED, 1},  // the focus moves first
      {0, LVIF_STATE, LVIS_SELECTED, 0, 1},      // then the single selection
      {2, LVIF_STATE, 0, kBoth, 3},
  };
  EXPECT_EQ(parent.changes, expected);
  // A search from -1 starts at the first item; a search from 2 starts after item 2 and so no
  // longer finds the selected one.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
  EXPECT_EQ(list.GetNextItem(0, LVNI_ALL), 1);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED), LVIS_FOCUSED);

  parent.changes.clear();
  ASSERT_TRUE(list.SetItemData(1, 7));  // a change without state bits is told too
  // The notice already carries the new data word, 7, and its state fields are 0.
  EXPECT_EQ(parent.changes, (std::vector<ItemChange>{{1, LVIF_PARAM, 0, 0, 7}}));
  // Index -1 applies the change to all items: an empty state under the mask LVIS_SELECTED clears
  // the selection.
  ASSERT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

// Records deletions and answers LVN_DELETEALLITEMS and LVN_ITEMCHANGING as told.
class DeletionParent : public ListParent {
 public:
  // Adds to the handlers the base constructor has set, so changes are still recorded here.
  // Answering TRUE to LVN_DELETEALLITEMS declines the notices for single items; answering TRUE to
  // LVN_ITEMCHANGING refuses the change.
  DeletionParent() {
    HandleNotify(LVN_DELETEALLITEMS, kListId, [this](NMHDR*, LRESULT* result) {
      deleted.push_back(-1);
      *result = declinePerItem ? TRUE : FALSE;
    });
    HandleNotify(LVN_DELETEITEM, kListId, [this](NMHDR* header, LRESULT*) {
      deleted.push_back(static_cast<int>(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
    });
    HandleNotify(LVN_ITEMCHANGING, kListId, [this](NMHDR* header, LRESULT* result) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      *result = change->lParam == lockedData ? TRUE : FALSE;
    });
  }
  // The list tells its deletions while it is destroyed: before this object's members go.
  ~DeletionParent() override { list.DestroyWindow(); }

  std::vector<int> deleted;  // -1 for LVN_DELETEALLITEMS, else the item's data
  bool declinePerItem = false;
  // The default, -1, matches no data word the tests use, so nothing is locked until a test sets
  // it.
  LPARAM lockedData = -1;
};

TEST(ListCtrlTest, DeletingEveryItemTellsEachItemUnlessTheParentDeclines) {
  DeletionParent parent;
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  ASSERT_TRUE(parent.list.DeleteAllItems());
  // The notice for the whole list comes first, then one for each item in index order, recorded by
  // data word.
  EXPECT_EQ(parent.deleted, (std::vector<int>{-1, 1, 2}));

  parent.deleted.clear();
  parent.declinePerItem = true;
  parent.Add(u"c", 3);
  ASSERT_TRUE(parent.list.DeleteAllItems());
  EXPECT_EQ(parent.deleted, std::vector<int>{-1});

  parent.deleted.clear();
  parent.declinePerItem = false;
  parent.Add(u"d", 4);
  // Destroyed explicitly here so that the notices can be checked while the parent still lives; the
  // parent's destructor calls DestroyWindow again.
  parent.list.DestroyWindow();  // destroying the list deletes its items
  EXPECT_EQ(parent.deleted, (std::vector<int>{-1, 4}));
}

TEST(ListCtrlTest, TheParentMayRefuseAnItemChange) {
  DeletionParent parent;
  CListCtrl& list = parent.list;
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  parent.lockedData = 2;
  EXPECT_TRUE(list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  // The result is left unchecked; what counts is the state afterwards. The refusal must come
  // before the old selection is cleared, or the single-selection list would end up with nothing
  // selected.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);  // the single selection stays
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = 1;
  item.lParam = 7;
  // The new data word is 7 and lockedData is 2, so this is refused only because LVN_ITEMCHANGING
  // carries the word the item still holds, not the one being set.
  EXPECT_FALSE(list.SetItem(&item));
  EXPECT_EQ(list.GetItemData(1), 2u);
  // Neither refused change is followed by LVN_ITEMCHANGED; just the selection of item 0 was told.
  EXPECT_EQ(parent.changes, (std::vector<ItemChange>{{0, LVIF_STATE, 0, LVIS_SELECTED, 1}}));
}

// Without LVS_SINGLESEL, selecting an item from code leaves the others selected; only a user's
// click clears them, as a later test shows.
TEST(ListCtrlTest, AMultipleSelectionListKeepsEverySelectedItem) {
  ListParent parent(LVS_REPORT);
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  parent.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  parent.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(parent.list.GetSelectedCount(), 2u);
}

TEST(ListCtrlTest, CallbackTextsAndImagesAreAskedOfTheParentWhenRead) {
  ListParent parent;
  CListCtrl& list = parent.list;
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  // The list stores these markers instead of a text and an image, and sends LVN_GETDISPINFOW each
  // time the value is read.
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = I_IMAGECALLBACK;
  item.lParam = 4;
  ASSERT_EQ(list.InsertItem(&item), 0);
  // A sub-item can have a callback of its own, and the request then names that sub-item: the
  // answer is "4:2", not "4:0".
  list.SetItemText(0, 2, LPSTR_TEXTCALLBACKW);
  EXPECT_EQ(Text(list.GetItemText(0, 0)), u"4:0");
  EXPECT_EQ(Text(list.GetItemText(0, 2)), u"4:2");
  parent.longTexts = true;  // longer than a first buffer
  // 300 filler characters plus the three of "4:0". GetItemText must return them all and not cut
  // the text at the size of its first try.
  EXPECT_EQ(list.GetItemText(0, 0).GetLength(), 303);

  LVITEMW read{};
  read.mask = LVIF_IMAGE | LVIF_PARAM;
  read.iItem = 0;
  ASSERT_TRUE(list.GetItem(&read));
  // The reader gets the parent's answer, the data word 4, and not the stored I_IMAGECALLBACK.
  EXPECT_EQ(read.iImage, 4);
  EXPECT_EQ(read.lParam, 4);
}

// The compare function receives the items' data words, not their indices or texts, plus the word
// given to SortItems. The data 2, 1, 2, 3 sorted descending gives 3, 2, 2, 1, with "first 2" still
// ahead of "second 2".
TEST(ListCtrlTest, SortingOrdersByTheCompareFunctionAndKeepsEqualItemsInOrder) {
  ListParent parent;
  CListCtrl& list = parent.list;
  const WCHAR* texts[] = {u"first 2", u"first 1", u"second 2", u"only 3"};
  const LPARAM data[] = {2, 1, 2, 3};
  for (int i = 0; i < 4; ++i) parent.Add(texts[i], data[i]);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Descending when the sort word says so.
  auto compare = [](LPARAM a, LPARAM b, LPARAM descending) -> int {
    const int order = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -order : order;
  };
  ASSERT_TRUE(list.SortItems(compare, 1));
  std::vector<std::u16string> order;
  for (int i = 0; i < list.GetItemCount(); ++i) order.push_back(Text(list.GetItemText(i, 0)));
  EXPECT_EQ(order, (std::vector<std::u16string>{u"only 3", u"first 2", u"second 2", u"first 1"}));
  // The selected item was "first 1" at index 1; sorting took it to index 3.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);  // the state moves with its item
}

// A list that takes some of its own notifications first, as a derived control does.
class SelfNotifyingList : public CListCtrl {
 public:
  std::vector<UINT> seen;
  // The default, 0, is none of the codes tested, so every notification is passed on to the parent
  // until a test sets it.
  UINT keep = 0;  // the code it handles alone

 protected:
  // Returning TRUE ends the notification here and the parent never hears it; FALSE lets it go on.
  // Messages other than WM_NOTIFY are passed on first, because their lParam need not point to an
  // NMHDR.
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT*) override {
    if (message != WM_NOTIFY) return FALSE;
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    seen.push_back(code);
    return code == keep ? TRUE : FALSE;
  }
};

TEST(ListCtrlTest, ADerivedListSeesItsNotificationsBeforeItsParent) {
  RecordingWindow parent;
  std::vector<UINT> parentSaw;
  for (UINT code : {NM_CLICK, NM_DBLCLK}) {
    parent.HandleNotify(code, kListId, [&](NMHDR* header, LRESULT*) { parentSaw.push_back(header->code); });
  }
  SelfNotifyingList list;
  list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, kListId);
  list.InsertItem(0, u"a");
  list.keep = NM_DBLCLK;
  // A double click sends NM_CLICK and then NM_DBLCLK. The list keeps the second, so the parent
  // sees just the first.
  ASSERT_TRUE(user::DoubleClickListItem(list.m_hWnd, 0));
  EXPECT_EQ(parentSaw, (std::vector<UINT>{NM_CLICK}));
  // The list also records whatever else it sent, so the code is searched for instead of comparing
  // the whole vector.
  EXPECT_NE(std::find(list.seen.begin(), list.seen.end(), NM_DBLCLK), list.seen.end());
}

TEST(ListCtrlTest, AUsersClicksSelectAnItemAloneAndReachTheParent) {
  ListParent parent(LVS_REPORT);
  CListCtrl& list = parent.list;
  list.InsertColumn(0, u"Name");
  list.InsertColumn(1, u"Number");
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  // Selected from code beforehand, so that the click on item 1 has a selection to clear even
  // though the list allows several.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  ASSERT_TRUE(user::ClickListItem(parent, kListId, 1));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  // Both flags together ask for an item that is selected and focused at once.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), 1);
  ASSERT_TRUE(user::DoubleClickListItem(parent, kListId, 0));
  ASSERT_TRUE(user::ClickColumnHeader(parent, kListId, 1));
  ASSERT_TRUE(user::ClickListItem(parent, kListId, -1));  // below the items
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  using Click = ListParent::Click;
  // The double click on item 0 accounts for two entries, a click and then a double click. The
  // click below the items reports item -1, and it also clears the selection.
  const std::vector<Click> expected = {
      {NM_CLICK, 1, 0}, {NM_CLICK, 0, 0}, {NM_DBLCLK, 0, 0}, {LVN_COLUMNCLICK, -1, 1}, {NM_CLICK, -1, 0}};
  EXPECT_EQ(parent.clicks, expected);

  // Both the items and the columns end at index 1, so the helpers find nothing to click at 2. They
  // must likewise refuse a disabled list.
  EXPECT_FALSE(user::ClickListItem(parent, kListId, 2));
  EXPECT_FALSE(user::ClickColumnHeader(parent, kListId, 2));
  list.EnableWindow(FALSE);
  EXPECT_FALSE(user::ClickListItem(parent, kListId, 0));
}

TEST(ListCtrlTest, APressOnAnItemAndAMoveWithTheButtonHeldBeginItsDrag) {
  ListParent parent(LVS_REPORT);
  parent.list.InsertColumn(0, u"Name");
  parent.Add(u"a", 1);
  parent.Add(u"b", 2);
  struct Case {
    const char* name;
    CPoint from;  // in the list's client area: a header, then rows kListRowHeight high
    CPoint to;
    std::vector<ListParent::Click> clicks;
  };
  // Row i starts at (i + 1) * kListRowHeight because the header takes the first row's height; 2 *
  // kListRowHeight + 5 is therefore in item 1. A move of exactly kDragDistance is still too short,
  // and x = 250 lies outside the list, which is 200 wide. The drag names the item pressed, not the
  // one under the pointer later.
  const Case cases[] = {
      {"on the second item", {10, 2 * kListRowHeight + 5}, {10, 3 * kListRowHeight}, {{LVN_BEGINDRAG, 1, 0}}},
      {"on the first item, sideways", {10, kListRowHeight + 5}, {30, kListRowHeight + 5}, {{LVN_BEGINDRAG, 0, 0}}},
      {"on the first item, off the list", {10, kListRowHeight + 5}, {250, kListRowHeight + 5}, {{LVN_BEGINDRAG, 0, 0}}},
      {"too short a move", {10, kListRowHeight + 5}, {10 + nx::ui::kDragDistance, kListRowHeight + 5}, {}},
      {"on the header", {10, 5}, {10, 2 * kListRowHeight}, {}},
      {"below the items", {10, 3 * kListRowHeight + 5}, {10, kListRowHeight}, {}},
  };
  for (const Case& c : cases) {
    parent.clicks.clear();
    // ClientToScreen converts in place and the cases are const, so copies are converted. DragMouse
    // takes screen points and succeeds even where no drag begins, so the notices alone decide.
    CPoint from = c.from;
    CPoint to = c.to;
    parent.list.ClientToScreen(&from);
    parent.list.ClientToScreen(&to);
    ASSERT_TRUE(user::DragMouse(from, to)) << c.name;
    EXPECT_EQ(parent.clicks, c.clicks) << c.name;
  }
}

// The width is taken from pitem->cxy: the column's old width when tracking begins, the new one
// when it ends.
struct HeaderNotice {
  UINT code;
  int column;
  int width;
  friend bool operator==(const HeaderNotice&, const HeaderNotice&) = default;
};

TEST(ListCtrlTest, ADragOfAColumnDividerOnTheHeaderSetsTheColumnsWidth) {
  using Notice = HeaderNotice;
  struct Case {
    const char* name;
    CPoint from;  // in the list's client area; the header row is at the top
    CPoint to;
    bool refuse;
    std::vector<int> widths;
    std::vector<Notice> notices;
  };
  // The columns are 60 and 80 wide, so the dividers stand at x = 60 and x = 140. The new width is
  // the pointer's x minus the column's left edge, not the distance moved: a press at 138 released
  // at 120 gives 120 - 60 = 60, not 80 - 18 = 62. A release at 40 would give -20 and is held at 0.
  const Case cases[] = {
      {"the first divider widened",
       {60, 5},
       {100, 5},
       false,
       {100, 80},
       {{HDN_BEGINTRACKW, 0, 60}, {HDN_ENDTRACKW, 0, 100}}},
      {"the second divider, pressed a little left of it, narrowed",
       {138, 10},
       {120, 30},
       false,
       {60, 60},
       {{HDN_BEGINTRACKW, 1, 80}, {HDN_ENDTRACKW, 1, 60}}},
      {"dragged past the column's left edge",
       {140, 5},
       {40, 5},
       false,
       {60, 0},
       {{HDN_BEGINTRACKW, 1, 80}, {HDN_ENDTRACKW, 1, 0}}},
      {"refused by the parent", {60, 5}, {100, 5}, true, {60, 80}, {{HDN_BEGINTRACKW, 0, 60}}},
      {"pressed in the middle of a column title", {30, 5}, {90, 5}, false, {60, 80}, {}},
      {"pressed below the header", {60, kListRowHeight + 5}, {100, kListRowHeight + 5}, false, {60, 80}, {}},
  };
  for (const Case& c : cases) {
    // A new parent for each case, because a drag changes the widths the next case would start
    // from.
    ListParent parent(LVS_REPORT);
    parent.list.InsertColumn(0, u"Name", LVCFMT_LEFT, 60);
    parent.list.InsertColumn(1, u"Address", LVCFMT_LEFT, 80);
    parent.Add(u"a", 1);
    std::vector<Notice> notices;
    // Answering TRUE to HDN_BEGINTRACKW refuses the drag: the width stays and no HDN_ENDTRACKW
    // follows.
    for (UINT code : {HDN_BEGINTRACKW, HDN_ENDTRACKW}) {
      parent.HandleNotify(code, kListId, [&](NMHDR* header, LRESULT* result) {
        const auto* notice = reinterpret_cast<NMHEADERW*>(header);
        notices.push_back({header->code, notice->iItem, notice->pitem->cxy});
        *result = header->code == HDN_BEGINTRACKW && c.refuse ? TRUE : FALSE;
      });
    }
    CPoint from = c.from;
    CPoint to = c.to;
    parent.list.ClientToScreen(&from);
    parent.list.ClientToScreen(&to);
    ASSERT_TRUE(user::DragMouse(from, to)) << c.name;
    EXPECT_EQ((std::vector<int>{parent.list.GetColumnWidth(0), parent.list.GetColumnWidth(1)}), c.widths) << c.name;
    EXPECT_EQ(notices, c.notices) << c.name;
    // A press on the header begins no row's drag; one on a row still does.
    EXPECT_EQ(parent.clicks.empty(), c.from.y < kListRowHeight) << c.name;
  }
}

// A virtual list's parent: the text of row i is "row i", and it counts what it was asked.
class VirtualParent : public RecordingWindow {
 public:
  // With LVS_OWNERDATA the list holds a row count but no texts, so each text read becomes a
  // request to the parent. The handlers are set after the count, so the counters start with what
  // the test itself does.
  explicit VirtualParent(int rows) {
    list.Create(LVS_REPORT | LVS_OWNERDATA | WS_VISIBLE, CRect(0, 0, 200, 100), this, kListId);
    list.InsertColumn(0, u"Tag", LVCFMT_LEFT, 120);
    list.SetItemCount(rows);
    HandleNotify(LVN_GETDISPINFOW, kListId, [this](NMHDR* header, LRESULT*) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      ++asked;
      // Kept in a member because the list uses the pointer after the handler returns; the next
      // request overwrites it.
      text = u"row " + std::u16string(nx::text::Format(u"%d", info->item.iItem));
      info->item.pszText = text.data();
    });
    HandleNotify(LVN_ITEMCHANGED, kListId,
                 [this](NMHDR* header, LRESULT*) { changed.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iItem); });
  }
  CListCtrl list;
  int asked = 0;
  std::u16string text;
  std::vector<int> changed;
};

TEST(ListCtrlTest, AVirtualListOfAHundredThousandRowsAsksOnlyForWhatIsRead) {
  VirtualParent parent(100000);
  CListCtrl& list = parent.list;
  EXPECT_EQ(list.GetItemCount(), 100000);
  EXPECT_EQ(Text(list.GetItemText(99999, 0)), u"row 99999");
  // Neither setting the count nor reading it asks for a row, so one text read means one request.
  EXPECT_EQ(parent.asked, 1);
  EXPECT_EQ(list.InsertItem(0, u"kept"), -1);  // the parent keeps the rows

  // The row lies far below the few that fit in the window, and the click must still select and
  // focus it.
  ASSERT_TRUE(user::ClickListItem(list.m_hWnd, 50000));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 50000);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 50000);
  ASSERT_TRUE(user::ClickListItem(list.m_hWnd, 70000));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 70000);

  parent.changed.clear();
  ASSERT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));  // one notice for every row
  // The notice names -1, meaning all rows, instead of sending one notice for each of the 100000.
  EXPECT_EQ(parent.changed, std::vector<int>{-1});
  EXPECT_EQ(list.GetSelectedCount(), 0u);

  list.SetItemCount(60000);  // the focused row 70000 is gone
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
  // After shrinking to 60000 rows the last index is 59999: the search still finds it from 59998
  // and finds nothing beyond it.
  EXPECT_EQ(list.GetNextItem(59998, LVNI_ALL), 59999);
  EXPECT_EQ(list.GetNextItem(59999, LVNI_ALL), -1);
}

TEST(ListCtrlTest, EnsureVisibleScrollsAsLittleAsBringsTheRowInView) {
  // 100 pixels: the header and four rows.
  ListParent parent(LVS_REPORT | LVS_OWNERDATA);
  parent.list.SetItemCount(50);
  struct Case {
    int row;
    BOOL result;
    int top;
  };
  // The steps build on one another. Row 49 comes in at the bottom, so the top is 49 - 3 = 46, and
  // 47 is then already in view. Row 10 lies above and becomes the top; 13 is the last row shown,
  // and 14 scrolls by one to 11. Rows 50 and -1 do not exist and leave the position alone.
  for (const Case& step : {Case{2, TRUE, 0}, Case{49, TRUE, 46}, Case{47, TRUE, 46}, Case{10, TRUE, 10},
                           Case{13, TRUE, 10}, Case{14, TRUE, 11}, Case{50, FALSE, 11}, Case{-1, FALSE, 11}}) {
    EXPECT_EQ(parent.list.EnsureVisible(step.row, FALSE), step.result) << step.row;
    // The scroll position counts rows, not pixels, and equals the index of the top row.
    EXPECT_EQ(GetScrollPos(parent.list.m_hWnd, SB_VERT), step.top) << step.row;
  }
}

TEST(ListCtrlTest, CheckBoxesToggleByClickAndTellTheParent) {
  ListParent parent(LVS_REPORT);
  CListCtrl& list = parent.list;
  parent.Add(u"a", 1);
  // Set between the two insertions, so that an item already there and one added later are both
  // checked for an empty box.
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  parent.Add(u"b", 2);
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_FALSE(list.GetCheck(1));
  ASSERT_TRUE(user::ClickListCheckBox(list.m_hWnd, 1));
  EXPECT_TRUE(list.GetCheck(1));
  // State image 1 is the empty box and 2 the checked one. This is the sole notice: turning the
  // boxes on told the parent nothing, and a click on the box does not select the item.
  EXPECT_EQ(parent.changes,
            (std::vector<ItemChange>{{1, LVIF_STATE, INDEXTOSTATEIMAGEMASK(1), INDEXTOSTATEIMAGEMASK(2), 2}}));
  ASSERT_TRUE(list.SetCheck(1, FALSE));
  EXPECT_FALSE(list.GetCheck(1));
  list.SetExtendedStyle(0);
  EXPECT_FALSE(user::ClickListCheckBox(list.m_hWnd, 1));  // no boxes any more
}

// The bitmaps the image lists below are cut from: four, three and no 16-pixel images.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{420, {64, 16}}, {430, {48, 16}}, {431, {8, 16}}};
// Registers the table when the program starts, before any test runs, so the tests can name these
// bitmaps by ID alone.
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

TEST(ImageListTest, AListShowsTheImagesOfABitmapUntilTheyAreDestroyed) {
  ListParent parent;
  HIMAGELIST handle = nullptr;
  {
    CImageList images;
    ASSERT_TRUE(images.Create(420, 16, 1, RGB(255, 0, 255)));
    // No bitmap 421 is declared, so this fails. The next call fails as well, because the object
    // already holds a list; the first one must survive both.
    EXPECT_FALSE(images.Create(421, 16, 1, 0));
    EXPECT_FALSE(images.Create(16, 16, ILC_COLOR, 4, 4));
    // The bare handle is kept to ask about the list after its owner, the CImageList, has left this
    // block and destroyed it.
    handle = images;
    const auto source = nx::ui::ImageListSourceOf(handle);
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->imageSize, CSize(16, 16));
    ASSERT_EQ(source->bitmaps.size(), 1u);
    EXPECT_EQ(source->bitmaps[0].bitmap.id, 420u);
    EXPECT_EQ(source->bitmaps[0].bitmap.module, AfxGetResourceHandle());
    EXPECT_EQ(source->bitmaps[0].firstImage, 0);
    EXPECT_EQ(source->bitmaps[0].transparent, RGB(255, 0, 255));
    EXPECT_EQ(images.GetImageCount(), 4);
    // SetImageList returns the list it replaces, none here. The small and normal kinds are kept
    // apart, so setting one leaves the other null.
    EXPECT_EQ(parent.list.SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(parent.list.GetImageList(LVSIL_SMALL), handle);
    EXPECT_EQ(parent.list.GetImageList(LVSIL_NORMAL), nullptr);
  }
  EXPECT_FALSE(nx::ui::ImageListSourceOf(handle).has_value());
}

TEST(ImageListTest, BitmapsAddedToAListFollowOneAnotherAndAListViewShowsTheirImages) {
  CImageList images;
  // Each of the last three is refused for its own reason: no bitmap loaded, only 8 pixels wide
  // where an image needs 16, and an ID that is not in the table. LoadBitmap succeeds even for that
  // last one, so the refusal comes from Add.
  CBitmap folders, none, tooNarrow, undeclared;
  ASSERT_TRUE(folders.LoadBitmap(430));
  ASSERT_TRUE(tooNarrow.LoadBitmap(431));
  ASSERT_TRUE(undeclared.LoadBitmap(432));
  EXPECT_EQ(images.Add(&folders, 0), -1);  // no list yet
  EXPECT_EQ(images.GetImageCount(), 0);
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR | ILC_MASK, 8, 4));
  // The 8 and 4 passed to Create do not count as images; a new list is empty.
  EXPECT_EQ(images.GetImageCount(), 0);

  CBitmap tools;
  ASSERT_TRUE(tools.LoadBitmap(420));
  // Add returns the index of the first image it added. The 64-pixel bitmap holds images 0 to 3, so
  // the 48-pixel one starts at 4 and the list ends at 6.
  EXPECT_EQ(images.Add(&tools, RGB(255, 0, 255)), 0);
  EXPECT_EQ(images.Add(&folders, RGB(0, 128, 128)), 4);
  for (CBitmap* refused : {&none, &tooNarrow, &undeclared, static_cast<CBitmap*>(nullptr)}) {
    EXPECT_EQ(images.Add(refused, 0), -1);
  }
  EXPECT_EQ(images.GetImageCount(), 7);

  const auto source = nx::ui::ImageListSourceOf(images);
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(source->flags, ILC_COLOR | ILC_MASK);
  ASSERT_EQ(source->bitmaps.size(), 2u);
  EXPECT_EQ(source->bitmaps[1].bitmap.id, 430u);
  EXPECT_EQ(source->bitmaps[1].firstImage, 4);
  EXPECT_EQ(source->bitmaps[1].imageCount, 3);
  EXPECT_EQ(source->bitmaps[1].transparent, RGB(0, 128, 128));
  // Seven images have the indices 0 to 6, so 7 is just past the end.
  EXPECT_FALSE(nx::ui::FindImage(*source, 7).has_value());
  EXPECT_FALSE(nx::ui::FindImage(*source, -1).has_value());

  ListParent parent;
  parent.list.SetImageList(&images, LVSIL_SMALL);
  parent.list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
  ASSERT_EQ(parent.list.InsertItem(0, u"Plant", 5), 0);
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  ASSERT_TRUE(parent.list.GetItem(&item));
  const auto shown = nx::ui::ImageListSourceOf(parent.list.GetImageList(LVSIL_SMALL));
  ASSERT_TRUE(shown.has_value());
  const auto place = nx::ui::FindImage(*shown, item.iImage);
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->bitmap.bitmap.id, 430u);
  // Image 5 falls in the second bitmap, which starts at image 4, so its column there is 5 - 4 = 1.
  EXPECT_EQ(place->column, 1);
}

TEST(ImageListTest, EmptyListsNeedAnImageSize) {
  CImageList images;
  EXPECT_FALSE(images.Create(0, 16, ILC_COLOR, 1, 1));
  EXPECT_FALSE(images.Create(16, -1, ILC_COLOR, 1, 1));
  EXPECT_FALSE(images.Create(420, 0, 1, 0));
  // A failed Create leaves the object without a handle, whichever form of Create was called.
  EXPECT_EQ(images.GetSafeHandle(), nullptr);
}

TEST(WaitCursorTest, ShownWhileAnyWaitIsOpen) {
  EXPECT_FALSE(nx::ui::IsWaitCursorShown());
  {
    CWaitCursor outer;
    {
      CWaitCursor inner;
      EXPECT_TRUE(nx::ui::IsWaitCursorShown());
    }
    // The inner cursor's end must not hide the outer one's, so open waits have to be counted and
    // not kept as a single flag.
    EXPECT_TRUE(nx::ui::IsWaitCursorShown());
  }
  EXPECT_FALSE(nx::ui::IsWaitCursorShown());
}

}  // namespace

TEST(ListCtrlTest, RowsStandBelowTheHeaderFromTheTopIndexAcrossAllColumns) {
  // 100 pixels: the header and four rows.
  ListParent parent(LVS_REPORT | LVS_OWNERDATA);
  parent.list.InsertColumn(0, u"A", LVCFMT_LEFT, 30);
  parent.list.InsertColumn(1, u"B", LVCFMT_LEFT, 50);
  parent.list.SetItemCount(20);
  EXPECT_EQ(parent.list.GetCountPerPage(), 4);
  EXPECT_EQ(parent.list.GetTopIndex(), 0);
  CRect rect;
  ASSERT_TRUE(parent.list.GetItemRect(2, &rect, LVIR_BOUNDS));
  // Row 2 starts three row heights down, as the header takes the first. The width is that of the
  // columns, 30 + 50 = 80, not the list's 200.
  EXPECT_EQ(rect, CRect(0, 3 * kListRowHeight, 80, 4 * kListRowHeight));
  parent.list.EnsureVisible(10, FALSE);
  // Four rows fit, so row 10 is brought in at the bottom and the top becomes 10 - 3 = 7. Row 7
  // then stands just below the header.
  EXPECT_EQ(parent.list.GetTopIndex(), 7);
  ASSERT_TRUE(parent.list.GetItemRect(7, &rect, LVIR_BOUNDS));
  EXPECT_EQ(rect.top, kListRowHeight);
  EXPECT_FALSE(parent.list.GetItemRect(20, &rect, LVIR_BOUNDS));
  EXPECT_FALSE(parent.list.GetItemRect(-1, &rect, LVIR_BOUNDS));
}

// A list whose rows are its tools: the row's number + 1 as the tool ID, the text asked on
// request and counted.
class RowTipList : public CListCtrl {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override {
    // Dividing by the row height counts the header as row 0, hence the -1. With the list scrolled,
    // a point on the header would come out as the row above the top one, so the next line rules
    // the header out by y itself.
    const int row = GetTopIndex() + point.y / kListRowHeight - 1;
    if (point.y < kListRowHeight || row >= GetItemCount()) return -1;
    info->hwnd = m_hWnd;
    info->uId = static_cast<UINT_PTR>(row) + 1;
    // The text is not given here but asked for later by TTN_NEEDTEXTW, which is what lets the test
    // count the requests.
    info->lpszText = LPSTR_TEXTCALLBACKW;
    GetItemRect(row, &info->rect, LVIR_BOUNDS);
    return static_cast<INT_PTR>(info->uId);
  }

  int asked = 0;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* ask = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // Only the header is read until the code is known, since other notifications carry other
    // structures; those go to the base class.
    if (ask->hdr.code != TTN_NEEDTEXTW) return CListCtrl::OnNotify(wParam, lParam, result);
    ++asked;
    // The tool ID is the row plus 1, so 1 is taken off again. The text stays in a member because
    // the tip gets just a pointer to it.
    m_text = nx::text::Format(u"row %d", static_cast<int>(ask->hdr.idFrom) - 1);
    ask->lpszText = m_text.data();
    return TRUE;
  }

 private:
  std::u16string m_text;
};

TEST(ToolTipTest, AMoveOverAWindowWithToolTipsShowsTheTipOfTheToolUnderThePointer) {
  RecordingWindow parent;
  RowTipList list;
  ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, kListId));
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
  for (int row = 0; row < 3; ++row) list.InsertItem(row, u"item");
  const auto move = [&](int x, int y) { SendMessageW(list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); };
  const auto shown = [] {
    HWND tip = nx::ui::ThreadToolTip();
    if (tip == nullptr) return std::u16string(u"<none>");
    WCHAR text[64] = {};
    GetWindowTextW(tip, text, 64);
    return std::u16string(text);
  };

  move(10, 30);  // tool tips are off
  EXPECT_EQ(list.asked, 0);
  list.EnableToolTips(TRUE);
  move(10, 30);
  EXPECT_EQ(shown(), u"row 0");
  TOOLINFOW tool{};
  ASSERT_TRUE(SendMessageW(nx::ui::ThreadToolTip(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(tool.hwnd, list.m_hWnd);
  EXPECT_EQ(tool.uId, 1U);
  // The rectangle is the one the hit test filled in: row 0, just below the header, as wide as the
  // single column.
  EXPECT_EQ(CRect(tool.rect), CRect(0, kListRowHeight, 100, 2 * kListRowHeight));
  move(50, 35);  // the same tool: its text is not asked again
  EXPECT_EQ(list.asked, 1);
  // This point lies in the third row, a different tool, so its text is asked for and the count
  // rises to 2.
  move(10, 65);
  EXPECT_EQ(shown(), u"row 2");
  EXPECT_EQ(list.asked, 2);
  move(10, 90);  // below the last row: no tool, no tip
  EXPECT_EQ(shown(), u"");
  // With no tool information to fill in, the message just tells whether there is a current tool.
  // The count of 0 shows that the tool was removed and not merely hidden.
  EXPECT_FALSE(SendMessageW(nx::ui::ThreadToolTip(), TTM_GETCURRENTTOOLW, 0, 0));
  EXPECT_EQ(SendMessageW(nx::ui::ThreadToolTip(), TTM_GETTOOLCOUNT, 0, 0), 0);
}
