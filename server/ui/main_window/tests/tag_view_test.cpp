// The tag view: the rows of the selected device or group, its placeholder, sorting, the
// bulk bracket and the cells it supplies.
#include "server/ui/main_window/tag_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/beep.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/user_input.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_table.h"
#include "server/ui/main_window/cell_tips.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tag_columns.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// Opens the main frame, sends it the messages for selecting, adding and removing objects, and
// compares the rows of the tag view with the names expected. The frame is opened at the first call
// of View(), so tests build their project before it. Rows are read through the view, which knows
// the object behind each row, and cell texts by asking it as the list control would. Sort,
// selection and focus carry over from one step to the next within a test, so the order of its
// steps matters.
class TagViewTest : public MainFrameTest {
 protected:
  CTagView& View() {
    if (!frame) {
      Open();
      frame->OnProjectOpened();
    }
    return *frame->GetTagListView();
  }
  CListCtrl& List() { return View().GetListCtrl(); }
  void Send(UINT message, CTableObj* object) {
    // Makes sure that the frame is open before it is used on the next line.
    View();
    frame->SendMessage(message, 0, reinterpret_cast<LPARAM>(object));
  }
  // Selects the object in the tree, which shows its tags.
  void Show(const WCHAR* path, short type) { Send(kSelectObjectMessage, Find(path, type)); }

  // The names of the rows, in row order; the placeholder as "+".
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> names;
    if (View().ShowsPlaceholder()) names.emplace_back(u"+");
    // The placeholder is an item of the list as well, so the loop is not entered while it shows.
    for (int row = 0; !View().ShowsPlaceholder() && row < List().GetItemCount(); ++row) {
      CTableObj* tag = View().GetObjectAt(row);
      names.emplace_back(tag != nullptr ? std::u16string(tag->GetName()) : u"?");
    }
    return names;
  }
  std::vector<std::u16string> SelectedRows() {
    std::vector<std::u16string> names;
    // The search from -1 finds the first selected row; each further one starts after the row found
    // last, until -1 ends the loop.
    for (int row = List().GetNextItem(-1, LVNI_SELECTED); row >= 0; row = List().GetNextItem(row, LVNI_SELECTED)) {
      names.emplace_back(View().GetObjectAt(row)->GetName());
    }
    return names;
  }
  // What the view answers when the list asks for a cell.
  std::pair<std::u16string, int> Cell(int row, int column) { return ListCell(View(), row, column); }
  CDevice* Device1() { return static_cast<CDevice*>(Find(u"Channel1.Device1", kTypeDevice)); }
  // Changing the model and telling the frame are two steps here; the message carries the tag as
  // its LPARAM.
  CTag* Added(CDevice& device, const WCHAR* name, const WCHAR* address) {
    CTag* tag = AddTag(device, name, address, DATATYPE_WORD);
    Send(kObjectAddedMessage, tag);
    return tag;
  }
};

TEST_F(TagViewTest, ShowsTheTagsOfTheSelectedDeviceOrGroupAndNothingForAChannel) {
  BuildProject();
  Show(u"Channel1.Device1", kTypeDevice);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Counter", u"Ramp"}));
  // Showing a table selects its first row.
  EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"Counter"});
  Show(u"Channel1.Device1.G1", kTypeTagGroup);
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Inner"});
  Show(u"Channel1", kTypeChannel);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(View().GetShownTable(), nullptr);
}

TEST_F(TagViewTest, ADeviceWithoutTagsShowsThePlaceholderUntilItsFirstTag) {
  BuildProject();
  Show(u"Channel2.Device2", kTypeDevice);
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"+"});
  // For the list control the placeholder is a real item, but there is no object behind it.
  EXPECT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(View().GetFirstSelectedObject(), nullptr);
  EXPECT_EQ(Cell(0, 0), std::make_pair(nx::test::ServerMessage(CTagView::kTextAddTag), int{CTagView::kImageAddTag}));
  EXPECT_EQ(Cell(0, 1).first, u"");

  auto* device = static_cast<CDevice*>(Find(u"Channel2.Device2", kTypeDevice));
  CTag* tag = Added(*device, u"First", u"K0001");
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"First"});
  EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"First"});
  // The removal is announced while the tag still exists, since the message carries a pointer to
  // it; only then is it deleted.
  Send(kObjectRemovedMessage, tag);
  tag->Delete();
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"+"});

  // Without rights the click on the placeholder must start no new tag: it beeps once and the table
  // stays empty.
  NoRightsScope none;
  BeepRecorder beeps;
  ASSERT_TRUE(ui::user::ClickListItem(List(), 0));
  EXPECT_EQ(beeps.Count(), 1u);
  EXPECT_EQ(device->GetTagTable()->GetCount(), 0);
}

TEST_F(TagViewTest, ThePlaceholderStandsAsideWhileAColumnDividerIsDragged) {
  BuildProject();
  Show(u"Channel2.Device2", kTypeDevice);
  const int width = List().GetColumnWidth(0);
  // The right edge of column 0 is at x = width, so pressing there takes hold of its divider.
  // During the drag not even the placeholder may be listed.
  List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width, 5));
  EXPECT_EQ(Rows(), std::vector<std::u16string>{});
  List().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(width + 30, 5));
  List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(width + 30, 5));
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"+"});
  EXPECT_EQ(List().GetColumnWidth(0), width + 30);

  Show(u"Channel1.Device1", kTypeDevice);
  // Now with simulated mouse input, which needs screen coordinates, and back from width + 30 to
  // width. A list with real tags must keep its rows.
  CPoint from(width + 30, 5);
  CPoint to(width, 5);
  List().ClientToScreen(&from);
  List().ClientToScreen(&to);
  ASSERT_TRUE(ui::user::DragMouse(from, to));
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Counter", u"Ramp"}));
  EXPECT_EQ(List().GetColumnWidth(0), width);
}

TEST_F(TagViewTest, SortingByAColumnTiesByNameAndAClickOnTheSameColumnReverses) {
  BuildProject();
  CDevice* device = Device1();
  // Beta and Alpha share an address, which gives the sort by address a tie to settle.
  Added(*device, u"Beta", u"R0005");
  Added(*device, u"Alpha", u"R0005");
  Show(u"Channel1.Device1", kTypeDevice);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Counter", u"Ramp"}));
  struct Step {
    int column;
    std::vector<std::u16string> want;
  };
  // Each click starts from the state left by the one before. From column 0 ascending the steps
  // give 0 descending, 1 descending, 1 ascending and 0 ascending: the same column reverses,
  // another one keeps the direction. Descending turns ties round as well, so Beta stands before
  // Alpha.
  const Step steps[] = {
      {0, {u"Ramp", u"Counter", u"Beta", u"Alpha"}},  // the table's order reversed
      {1, {u"Beta", u"Alpha", u"Ramp", u"Counter"}},  // by address, descending kept
      {1, {u"Counter", u"Ramp", u"Alpha", u"Beta"}},  // ties by name
      {0, {u"Alpha", u"Beta", u"Counter", u"Ramp"}},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(ui::user::ClickColumnHeader(List(), step.column));
    EXPECT_EQ(Rows(), step.want) << step.column << " " << View().IsDescending();
  }
}

TEST_F(TagViewTest, SortingKeepsTheSelectionAndTheFocusedRow) {
  BuildProject();
  CDevice* device = Device1();
  Added(*device, u"Alpha", u"R0009");
  Show(u"Channel1.Device1", kTypeDevice);
  // Showing the device has selected the first row, so the selection is cleared before the test
  // makes its own.
  View().SelectRow(-1);
  View().SelectRow(0);  // Alpha
  View().SelectRow(2);  // Ramp, focused
  // By address Alpha, with R0009, moves from row 0 to row 2, and Ramp from row 2 to row 1.
  // Selection and focus must move with the tags, not stay at their row numbers.
  View().OnColumnClick(1);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Counter", u"Ramp", u"Alpha"}));
  EXPECT_EQ(SelectedRows(), (std::vector<std::u16string>{u"Ramp", u"Alpha"}));
  EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 1);
  int row = -1;
  EXPECT_EQ(std::u16string(View().GetFirstSelectedObject(&row)->GetName()), u"Ramp");
}

TEST_F(TagViewTest, ABulkUpdateAppendsRowsAndSortsOnceAtItsEnd) {
  BuildProject();
  Show(u"Channel1.Device1", kTypeDevice);
  View().OnColumnClick(1);  // by address
  // A WPARAM of 1 opens the bracket and 0 closes it. In between the list control has no items,
  // though the view still answers for its rows.
  frame->SendMessage(kBulkUpdateMessage, 1);
  EXPECT_EQ(List().GetItemCount(), 0);
  CDevice* device = Device1();
  // R0000 belongs before the existing tags and R9999 after them, so the place of Zulu tells a
  // sorted list from an appended one.
  for (const auto& [name, address] : {std::pair{u"Zulu", u"R0000"}, std::pair{u"Able", u"R9999"}}) {
    AddTag(*device, name, address, DATATYPE_WORD);
    Send(kObjectAddedMessage, device->GetTagTable()->Find(name));
  }
  // Unsorted while the bulk lasts: in the order they came.
  EXPECT_EQ(std::u16string(View().GetObjectAt(2)->GetName()), u"Zulu");
  EXPECT_EQ(std::u16string(View().GetObjectAt(3)->GetName()), u"Able");
  Show(u"Channel1.Device1.G1", kTypeTagGroup);  // ignored inside the bulk
  // Closing the bracket sorts by address. The rows are still the device's, so the group selected
  // inside the bracket had no effect.
  frame->SendMessage(kBulkUpdateMessage, 0);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Zulu", u"Counter", u"Ramp", u"Able"}));
}

TEST_F(TagViewTest, CellsShowTheTagsSettings) {
  BuildProject();
  Show(u"Channel1.Device1", kTypeDevice);
  auto* counter = static_cast<CTag*>(View().GetObjectAt(0));
  ASSERT_NE(counter, nullptr);
  for (int column = 0; column < kTagColumnCount; ++column) {
    EXPECT_EQ(Cell(0, column).first, std::u16string(TagCellText(*counter, column))) << column;
  }
  EXPECT_EQ(Cell(0, 0).first, u"Counter");
  CString rate;
  rate.Format(u"%u", counter->GetScanRate());
  EXPECT_EQ(Cell(0, 3).first, std::u16string(rate));
  // Validity is looked at first: an invalid tag shows its own image whatever its access is.
  const int image = !counter->IsValid()            ? CTagView::kImageInvalid
                    : counter->GetReadWrite() == 0 ? CTagView::kImageReadOnly
                                                   : CTagView::kImageReadWrite;
  EXPECT_EQ(Cell(0, 0).second, image);
  EXPECT_EQ(Cell(7, 0), std::make_pair(std::u16string(), -1));  // no such row
  EXPECT_EQ(View().GetCellTipText(CellTipId(0, 1)), Cell(0, 1).first);
  // Id 0 stands for no cell; like a row past the end, it gives an empty text.
  EXPECT_EQ(View().GetCellTipText(0), u"");
  EXPECT_EQ(View().GetCellTipText(CellTipId(7, 1)), u"");
}

TEST_F(TagViewTest, ColumnWidthsAndTheSortAreKeptInTheProfile) {
  // The first click makes column 3 the sort column, still ascending; the second turns it to
  // descending, which the profile keeps as 1.
  View().OnColumnClick(3);
  View().OnColumnClick(3);
  List().SetColumnWidth(5, 123);
  // Closing the frame comes before the profile is read, so that the widths have been written.
  frame.reset();
  EXPECT_EQ(GetAppProfileInt(u"Tag View", u"5", 0), 123);
  EXPECT_EQ(GetAppProfileInt(u"Tag View", u"Sort Column", 0), 3);
  EXPECT_EQ(GetAppProfileInt(u"Tag View", u"Sort Order", 0), 1);
  // Spoils one stored width between two frames. The next call of View() opens a new frame that
  // reads the profile; the negative width must give way to the column's default, while column 5
  // keeps its 123.
  WriteAppProfileInt(u"Tag View", u"1", -5);
  EXPECT_EQ(View().GetSortColumn(), 3);
  EXPECT_TRUE(View().IsDescending());
  EXPECT_EQ(List().GetColumnWidth(5), 123);
  EXPECT_EQ(List().GetColumnWidth(1), kTagColumns[1].defaultWidth);
}

TEST_F(TagViewTest, KeysPassTheFocusOpenPropertiesAndOnThePlaceholderStartANewTag) {
  BuildProject();
  Show(u"Channel1.Device1", kTypeDevice);
  int properties = 0;
  // The command is answered by a counter, so no property sheet opens and stops the test.
  frame->HandleCommand(kCommandProperties, [&properties] { ++properties; });
  // What a key sets off may be posted, so the queue is emptied before each check.
  auto pump = [] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  };
  View().SendMessage(WM_CHAR, u'\t');
  pump();
  EXPECT_EQ(frame->GetActiveView(), frame->GetEventPane());
  // Properties are not offered while the event pane is active.
  frame->SetActiveView(&View());
  // Enter on a real tag runs the properties command once.
  View().SendMessage(WM_CHAR, u'\r');
  pump();
  EXPECT_EQ(properties, 1);

  Show(u"Channel2.Device2", kTypeDevice);  // the placeholder
  NoRightsScope none;
  BeepRecorder beeps;
  // On the placeholder Enter stands for a new tag instead, so the counter stays at 1, and the
  // missing rights turn the attempt into one beep.
  View().SendMessage(WM_CHAR, u'\r');
  pump();
  EXPECT_EQ(properties, 1);
  EXPECT_EQ(beeps.Count(), 1u);
}

}  // namespace
}  // namespace nx::ui::main_window::test
