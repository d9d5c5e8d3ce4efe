// The channel and device tree: what it shows, its placeholders, and how it follows the
// project's messages.
#include "server/ui/main_window/device_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/registry/registry.h"
#include "platform/ui/beep.h"
#include "platform/ui/dc.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/drag_start.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/devices/device_table.h"
#include "server/model/devices/device_table_ui.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_table.h"
#include "server/project/external/external_device_view_ids.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_clipboard.h"
#include "server/ui/main_window/tag_view.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

class DeviceViewTest : public MainFrameTest {
 protected:
  // Opens the frame on first use, so a test can build its project first and find it already in the
  // tree. Objects added after the first call appear through a message or Refresh. A test that
  // resets the frame gets a new one from the next call.
  CDeviceView& View() {
    if (!frame) {
      Open();
      frame->OnProjectOpened();
    }
    return *frame->GetDeviceView();
  }
  CTreeCtrl& Tree() { return View().GetTreeCtrl(); }

  // The tree as text: one line per item, indented by depth; placeholders as "+", expanded
  // items marked with "v".
  std::u16string Shown() { return Shown(Tree()); }
  // Works on whichever tree it is given, so the external device window's tree can be compared with
  // the view's in the same notation. A channel "Line" that is expanded over its placeholder gives
  // "Line v\n  +\n".
  static std::u16string Shown(CTreeCtrl& tree) {
    std::u16string text;
    // A std::function, because the lambda calls itself for the children and needs a name it can
    // capture.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
      for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        text += std::u16string(static_cast<std::size_t>(depth) * 2, u' ');
        // Item data of 0 marks a placeholder; an object's item carries the object's pointer there.
        text += tree.GetItemData(item) == 0 ? std::u16string(u"+") : std::u16string(tree.GetItemText(item));
        // The expanded state counts only together with a child, so an item that has lost its
        // children is not shown as open.
        if (tree.GetChildItem(item) != nullptr && (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) {
          text += u" v";
        }
        text += u'\n';
        walk(tree.GetChildItem(item), depth + 1);
      }
    };
    // A tree without items has a null root, which ends the walk at once and gives an empty text.
    walk(tree.GetRootItem(), 0);
    return text;
  }

  // What the view answers when the tree asks for an item's images.
  std::pair<int, int> Images(HTREEITEM item) {
    // Builds by hand the notification a tree control sends for images it leaves to its owner, so
    // the answer can be checked without painting.
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = Tree().m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(Tree().GetDlgCtrlID());
    info.hdr.code = TVN_GETDISPINFOW;
    info.item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.item.hItem = item;
    // A tree control passes the item's data along in lParam, so the handler is given the same
    // here.
    info.item.lParam = static_cast<LPARAM>(Tree().GetItemData(item));
    // SendMessage returns after the handler has run, so the images it wrote into the structure can
    // be read straight away.
    View().GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    return {info.item.iImage, info.item.iSelectedImage};
  }

  CTagView& Tags() { return static_cast<CTagView&>(*frame->GetTagView()); }

  // The centre of a shown object's label, in the tree's client area.
  CPoint LabelOf(CTableObj* object) {
    CRect label;
    // The item has to be scrolled into view and its parents expanded first, because GetItemRect
    // fails for an item that is not visible. The TRUE below asks for the label's rectangle instead
    // of the whole row's.
    Tree().EnsureVisible(View().FindItem(object));
    EXPECT_TRUE(Tree().GetItemRect(View().FindItem(object), &label, TRUE));
    return label.CenterPoint();
  }

  // Where a drag is pressed on the screen: on the first dragged tag's row in the tag view
  // (the owner selected in the tree, the dragged tags selected in the list), `x` into the
  // row; or on a device's or group's item.
  CPoint PressOn(const std::vector<CTableObj*>& dragged, int x = 5) {
    CPoint point;
    // The first object decides for the whole list, so a list must not mix tags with devices or
    // groups. For the latter the first entry alone is pressed.
    if (dragged.front()->GetType() != kTypeTag) {
      point = LabelOf(dragged.front());
      Tree().ClientToScreen(&point);
      return point;
    }
    // The tag list shows the tags of the tree's selected object, so the owner must be selected
    // before the rows are looked up.
    Tree().SelectItem(View().FindItem(dragged.front()->GetTable()->GetOwner()));
    CListCtrl& list = Tags().GetListCtrl();
    Tags().SelectRow(-1);
    // Selection is set row by row, so several tags can be dragged together.
    for (CTableObj* tag : dragged) list.SetItemState(Tags().FindObjectRow(tag), LVIS_SELECTED, LVIS_SELECTED);
    // The one added to the row leaves a band of one row height above the first tag: row 0 is
    // pressed at kListRowHeight + 5, five pixels into its own band.
    point = CPoint(x, (Tags().FindObjectRow(dragged.front()) + 1) * kListRowHeight + 5);
    list.ClientToScreen(&point);
    return point;
  }

  // A press there and a move far enough to start a drag.
  static bool DragFrom(CPoint from) {
    // Twice the drag distance straight down passes the threshold with room to spare, while x stays
    // in the column that was pressed.
    return ui::user::DragMouse(from, CPoint(from.x, from.y + 2 * nx::ui::kDragDistance));
  }

  void Send(UINT message, CTableObj* object) {
    // Called for its effect: it makes sure the frame exists before the message is sent to it. If
    // this is the first use, the tree has already been filled from the project when the message
    // arrives.
    View();
    frame->SendMessage(message, 0, reinterpret_cast<LPARAM>(object));
  }

  // Sets the registry value that asks for the external device window (none: removes it).
  static void AskForTheExternalDeviceWindow(std::optional<DWORD> value) {
    // ASSERT_EQ leaves this helper alone on failure, not the test that called it. The key is then
    // still unopened, and the steps that use it are skipped.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Valdora\\Common\\Plexaro", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value) {
      // The address is that of the DWORD inside the optional, so this must stay within the check
      // that a value is present.
      RegSetValueEx(key, u"CreateExternalDeviceView", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                    sizeof(DWORD));
    } else {
      // The result is not checked, because the value may well be absent already, as before the
      // first case that removes it.
      RegDeleteValue(key, u"CreateExternalDeviceView");
    }
    RegCloseKey(key);
  }

  // The placeholder texts the view drew over the tree when painted, with their colours.
  std::vector<std::pair<std::u16string, COLORREF>> PaintedPlaceholders() {
    std::vector<std::pair<std::u16string, COLORREF>> painted;
    // Painting is recorded as drawing operations; keeping the text ones leaves out fills and
    // lines, so a test can compare texts and colours in drawing order.
    for (const ui::DrawRecord& record : ui::PaintWindow(View().m_hWnd)) {
      if (record.kind == ui::DrawKind::Text) painted.emplace_back(record.text, record.colour);
    }
    return painted;
  }
};

// The placeholder is a real tree item with a server message as its text, but it stands for no
// object, so the view reports no selected object.
TEST_F(DeviceViewTest, AnEmptyProjectShowsOnlyTheRootPlaceholder) {
  EXPECT_EQ(Shown(), u"+\n");
  EXPECT_EQ(std::u16string(Tree().GetItemText(Tree().GetRootItem())),
            nx::test::ServerMessage(nx::project::external::kTextAddFirstChannel));
  EXPECT_EQ(View().GetSelectedItemData(), nullptr);
}

TEST_F(DeviceViewTest, ShowsChannelsDevicesAndGroupsButNoTags) {
  BuildProject();
  // Added before the view is opened, so the tree finds the channel when the project opens and no
  // message is needed. With no device below it, it is shown expanded over its placeholder, while
  // the channels with devices start collapsed.
  AddChannel(u"Empty", nx::project::files::test::kMemoryTags);
  EXPECT_EQ(Shown(), u"Channel1\n  Device1\n    G1\nChannel2\n  Device2\nEmpty v\n  +\n");
  View().Refresh();  // again: nothing twice
  EXPECT_EQ(Shown(), u"Channel1\n  Device1\n    G1\nChannel2\n  Device2\nEmpty v\n  +\n");
  // Closing empties the tree down to the root placeholder, the same state an empty project shows.
  frame->OnProjectClosing();
  EXPECT_EQ(Shown(), u"+\n");
}

TEST_F(DeviceViewTest, PlaceholdersGiveWayToTheFirstObjectAndComeBackAfterTheLast) {
  View();
  CChannel* channel = AddChannel(u"Line", nx::project::files::test::kMemoryTags);
  // The message replaces the root placeholder with the channel, gives the channel a placeholder of
  // its own and selects it. The device below goes through the same steps one level down.
  Send(kObjectAddedMessage, channel);
  EXPECT_EQ(Shown(), u"Line v\n  +\n");
  EXPECT_EQ(View().GetSelectedItemData(), channel);

  CDevice* device = AddDevice(*channel, u"Press");
  Send(kObjectAddedMessage, device);
  EXPECT_EQ(Shown(), u"Line v\n  Press\n");
  EXPECT_EQ(View().GetSelectedItemData(), device);

  // The removal is announced while the device still exists, since the message carries its pointer.
  // Deleting first would hand the view a dangling one.
  Send(kObjectRemovedMessage, device);
  device->Delete();
  EXPECT_EQ(Shown(), u"Line v\n  +\n");
  // The channel itself stays in the project here; the message alone makes the view drop its item
  // and bring back the root placeholder.
  Send(kObjectRemovedMessage, channel);
  EXPECT_EQ(Shown(), u"+\n");
}

TEST_F(DeviceViewTest, ItemsStandInTheirTablesOrderWhenAdded) {
  BuildProject();
  View();
  // Added last but expected between Channel1 and Channel2: a view that appended new items at the
  // end would fail here.
  CChannel* middle = AddChannel(u"Channel15", nx::project::files::test::kMemoryTags);
  Send(kObjectAddedMessage, middle);
  EXPECT_EQ(Shown(), u"Channel1\n  Device1\n    G1\nChannel15 v\n  +\nChannel2\n  Device2\n");
}

TEST_F(DeviceViewTest, AChangedObjectIsShownAgainSelectedWithWhatIsBelowIt) {
  BuildProject();
  View();
  CTableObj* device = Find(u"Channel1.Device1", kTypeDevice);
  // Changing the name does not reach the tree by itself; the message does. Channel1 is then shown
  // expanded, since the selected device below it has to be visible, and G1 is still there under
  // the new name.
  device->SetName(u"Renamed");
  Send(kObjectChangedMessage, device);
  EXPECT_EQ(Shown(), u"Channel1 v\n  Renamed\n    G1\nChannel2\n  Device2\n");
  EXPECT_EQ(View().GetSelectedItemData(), device);
}

TEST_F(DeviceViewTest, TheSelectionNamesItsChannelAndDevice) {
  BuildProject();
  struct Case {
    const WCHAR* path;
    short type;
    const WCHAR* channel;
    const WCHAR* device;
  };
  // The rows go from the deepest object upwards: a group yields the device and channel above it, a
  // channel yields no device, and no selection yields neither.
  const Case cases[] = {
      {u"Channel1.Device1.G1", kTypeTagGroup, u"Channel1", u"Device1"},
      {u"Channel1.Device1", kTypeDevice, u"Channel1", u"Device1"},
      {u"Channel2", kTypeChannel, u"Channel2", nullptr},
      {nullptr, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CTableObj* object = c.path != nullptr ? Find(c.path, c.type) : nullptr;
    Send(kSelectObjectMessage, object);
    // The message with a null object is followed by clearing the selection directly, so the last
    // row starts from no selection even if the message leaves the old one in place.
    if (object == nullptr) Tree().SelectItem(nullptr);
    EXPECT_EQ(View().GetSelectedItemData(), object);
    CChannel* channel = View().GetSelectedChannel();
    CDevice* device = View().GetSelectedDevice();
    // A dash stands for no object on both sides, which avoids reading a name through a null
    // pointer and makes a mismatch readable in the test's output.
    EXPECT_EQ(channel != nullptr ? std::u16string(channel->GetName()) : u"-",
              c.channel != nullptr ? std::u16string(c.channel) : u"-");
    EXPECT_EQ(device != nullptr ? std::u16string(device->GetName()) : u"-",
              c.device != nullptr ? std::u16string(c.device) : u"-");
  }
}

TEST_F(DeviceViewTest, ImagesFollowTheObjectAndThePlaceholdersTheRightToChange) {
  const CChannel* channel = AddChannel(u"Line", nx::project::files::test::kMemoryTags);
  // The expected image depends on the channel being stopped, so this is checked before any image
  // is.
  ASSERT_FALSE(channel->IsStarted());
  View();
  HTREEITEM line = Tree().GetRootItem();
  HTREEITEM placeholder = Tree().GetChildItem(line);
  EXPECT_EQ(Images(line), std::make_pair(int{CDeviceView::Image::kImageStoppedChannel},
                                         int{CDeviceView::Image::kImageStoppedChannel}));
  EXPECT_EQ(Images(placeholder),
            std::make_pair(int{CDeviceView::Image::kImageAddDevice}, int{CDeviceView::Image::kImageAddDevice}));
  {
    // The rights are gone until the end of the block. Without them the placeholders lose their
    // "add" images: the one for a device looks like an idle device, and the one at the root looks
    // like a stopped channel.
    NoRightsScope none;
    EXPECT_EQ(Images(placeholder),
              std::make_pair(int{CDeviceView::Image::kImageIdleDevice}, int{CDeviceView::Image::kImageIdleDevice}));
    frame->OnProjectClosing();
    EXPECT_EQ(Images(Tree().GetRootItem()), std::make_pair(int{CDeviceView::Image::kImageStoppedChannel},
                                                           int{CDeviceView::Image::kImageStoppedChannel}));
  }
  // With the rights back, the same root item answers with the "add" image, without a refresh: the
  // right is looked at when the image is asked for.
  EXPECT_EQ(Images(Tree().GetRootItem()),
            std::make_pair(int{CDeviceView::Image::kImageAddChannel}, int{CDeviceView::Image::kImageAddChannel}));
  BuildProject();
  // BuildProject sends the view no messages, so the new objects reach the tree through Refresh.
  View().Refresh();
  HTREEITEM device = View().FindItem(Find(u"Channel1.Device1", kTypeDevice));
  HTREEITEM group = View().FindItem(Find(u"Channel1.Device1.G1", kTypeTagGroup));
  EXPECT_EQ(Images(device),
            std::make_pair(int{CDeviceView::Image::kImageIdleDevice}, int{CDeviceView::Image::kImageIdleDevice}));
  // A group is the one item here whose selected image differs from its normal one.
  EXPECT_EQ(Images(group),
            std::make_pair(int{CDeviceView::Image::kImageGroup}, int{CDeviceView::Image::kImageOpenGroup}));
}

TEST_F(DeviceViewTest, ExpandingAndCollapsingIsKeptInTheObjectsSelectionFlag) {
  BuildProject();
  View();
  CTableObj* device = Find(u"Channel1.Device1", kTypeDevice);
  HTREEITEM item = View().FindItem(device);
  // Starts from a known flag, so the click below has to be what sets it.
  device->SetSelected(false);
  ASSERT_TRUE(ui::user::ClickTreeButton(Tree(), item));
  EXPECT_TRUE(device->IsSelected());
  View().Refresh();
  // The item is looked up again, because Refresh may have replaced it and the handle from before
  // must not be used. That it is expanded shows the state came from the object's flag.
  EXPECT_NE(Tree().GetItemState(View().FindItem(device), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  ASSERT_TRUE(ui::user::ClickTreeButton(Tree(), View().FindItem(device)));
  EXPECT_FALSE(device->IsSelected());
  View().Refresh();
  EXPECT_EQ(Tree().GetItemState(View().FindItem(device), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

TEST_F(DeviceViewTest, WithoutTheRightAClickOrEnterOnAPlaceholderBeeps) {
  // In force before the view is opened and up to the end of the test, so neither the click nor the
  // key ever has the right.
  NoRightsScope none;
  View();
  BeepRecorder beeps;
  ASSERT_TRUE(ui::user::ClickTreeItem(Tree(), Tree().GetRootItem()));
  // The recorder counts on: one beep after the click, two after Enter. The count of channels shows
  // that neither started to add one.
  EXPECT_EQ(beeps.Count(), 1u);
  View().SendMessage(WM_CHAR, u'\r');
  EXPECT_EQ(beeps.Count(), 2u);
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0);
}

TEST_F(DeviceViewTest, InsideABulkUpdateAddedObjectsAreNotSelected) {
  BuildProject();
  View();
  // Outside a bulk update an added object becomes the selection, so clearing it first makes any
  // selection by the message visible below.
  Tree().SelectItem(nullptr);
  // A wParam of 1 opens the bulk update and 0 closes it. The two must be paired, and the device is
  // announced in between.
  frame->SendMessage(kBulkUpdateMessage, 1);
  CDevice* device = AddDevice(*static_cast<CChannel*>(Find(u"Channel2", kTypeChannel)), u"Device3");
  Send(kObjectAddedMessage, device);
  frame->SendMessage(kBulkUpdateMessage, 0);
  EXPECT_EQ(View().GetSelectedItemData(), nullptr);
  // The item is in the tree all the same: the bulk update holds back the selection, not the
  // display.
  EXPECT_NE(View().FindItem(device), nullptr);
}

TEST_F(DeviceViewTest, TheContextMenuOffersWhatThePointedAtSelectionAllows) {
  BuildProject();
  View();
  frame->SetActiveView(&View());
  // A point on the screen: the centre of an item's label, or below every item.
  auto screenPoint = [this](HTREEITEM item) {
    // This rectangle is used twice, first for the client area and then for the label, so the
    // fallback point has to be worked out before GetItemRect overwrites it.
    CRect rect;
    Tree().GetClientRect(&rect);
    POINT point{10, rect.bottom - 1};
    // The label's centre replaces the fallback point just when the item has a visible rectangle.
    // For a null or hidden item the point stays on the last pixel row of the client area, which is
    // below the items while they do not fill the window.
    if (item != nullptr && Tree().GetItemRect(item, &rect, TRUE)) point = rect.CenterPoint();
    Tree().ClientToScreen(&point);
    // WM_CONTEXTMENU carries screen coordinates as two 16-bit halves; the casts to WORD keep a
    // negative coordinate of a second monitor from spilling into the other half.
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  };
  auto shownCommands = [this](LPARAM point) {
    // The script answers 0, so no command is run and the project stays the same from one case to
    // the next.
    ScriptedPopupMenus menus{0};
    frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().m_hWnd), point);
    std::vector<UINT> shown;
    for (const std::vector<ShownMenuItem>& popup : menus.Shown()) {
      // The entries of all popups go into one list in the order shown, which lets a case state its
      // whole menu, separators included.
      for (const ShownMenuItem& item : popup) shown.push_back(item.id);
    }
    return shown;
  };
  HTREEITEM channel1 = View().FindItem(Find(u"Channel1", kTypeChannel));
  struct Case {
    const WCHAR* path;
    short type;
    std::vector<UINT> commands;  // 0: a separator
  };
  const Case cases[] = {
      {nullptr, 0, {kCommandNewChannel}},
      {u"Channel2",
       kTypeChannel,
       {kCommandNewDevice, 0, kCommandCut, kCommandCopy, kCommandDelete, 0, kCommandProperties}},
      {u"Channel1.Device1.G1",
       kTypeTagGroup,
       {kCommandNewTagGroup, kCommandNewTag, 0, kCommandImportCsv, kCommandExportCsv, 0, kCommandCut, kCommandCopy,
        kCommandDelete, 0, kCommandProperties}},
  };
  for (const Case& c : cases) {
    HTREEITEM item = c.path != nullptr ? View().FindItem(Find(c.path, c.type)) : nullptr;
    Tree().SelectItem(item);
    EXPECT_EQ(shownCommands(screenPoint(item)), c.commands);
    // Off the items the menu is the one of no selection, whatever is selected.
    EXPECT_EQ(shownCommands(screenPoint(nullptr)), std::vector<UINT>{kCommandNewChannel});
  }
  // An item that is not the selected one has no menu.
  EXPECT_TRUE(shownCommands(screenPoint(channel1)).empty());
  // Space asks for the selected item's menu at its label.
  Tree().SelectItem(channel1);
  // A new script, because the ones inside shownCommands have ended with their calls.
  ScriptedPopupMenus menus{0};
  // The view does not show the menu within this call but through a message it posts, so the queue
  // has to be emptied before the script is looked at.
  View().SendMessage(WM_CHAR, u' ');
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ASSERT_EQ(menus.Shown().size(), 1u);
  // New Device comes first in a channel's menu, as in the Channel2 case above, which shows that
  // the menu is that of the selected Channel1.
  EXPECT_EQ(menus.Shown()[0].front().id, kCommandNewDevice);
  // A placeholder has no menu.
  frame->OnProjectClosing();
  Tree().SelectItem(Tree().GetRootItem());
  EXPECT_TRUE(shownCommands(screenPoint(Tree().GetRootItem())).empty());
}

TEST_F(DeviceViewTest, ARightClickSelectsTheItemUnderThePointerOrNothingOffTheItems) {
  BuildProject();
  View();
  struct Case {
    const WCHAR* selectedBefore;  // the path of a channel or device, null: none
    const WCHAR* clicked;         // null: off the items
    const WCHAR* selectedAfter;
  };
  // The rows cover a change from nothing, from another item, to the same item, and the loss of a
  // selection by a click off the items. Each sets its own starting selection, so their order does
  // not matter.
  const Case cases[] = {
      {nullptr, u"Channel2", u"Channel2"},
      {u"Channel2", u"Channel1.Device1", u"Channel1.Device1"},
      {u"Channel1.Device1", u"Channel1.Device1", u"Channel1.Device1"},
      {u"Channel1", nullptr, nullptr},
      {nullptr, nullptr, nullptr},
  };
  auto item = [this](const WCHAR* path) -> HTREEITEM {
    if (path == nullptr) return nullptr;
    // The path is tried as a channel first and as a device second: "Channel1.Device1" is no
    // channel, so the second lookup finds it.
    CTableObj* object = project.FindObject(path, kTypeChannel);
    return View().FindItem(object != nullptr ? object : project.FindObject(path, kTypeDevice));
  };
  for (const Case& c : cases) {
    Tree().SelectItem(item(c.selectedBefore));
    ASSERT_TRUE(ui::user::RightClickTreeItem(Tree(), item(c.clicked)));
    EXPECT_EQ(Tree().GetSelectedItem(), item(c.selectedAfter)) << (c.clicked ? "on an item" : "off the items");
    // A tree control may mark a right-clicked item with the drop highlight; left behind, it would
    // show a second item as if selected.
    EXPECT_EQ(Tree().GetDropHilightItem(), nullptr);
  }
}

TEST_F(DeviceViewTest, TabPassesTheFocusOnAndEnterOpensTheSelectedObjectsProperties) {
  BuildProject();
  View();
  int properties = 0;
  // Counts the command in place of its normal handling, so no property sheet opens and blocks the
  // test.
  frame->HandleCommand(kCommandProperties, [&properties] { ++properties; });
  auto pump = [] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  };
  // Tab and Enter take effect through posted messages, so each key is followed by emptying the
  // queue before its result is checked.
  View().SendMessage(WM_CHAR, u'\t');
  pump();
  EXPECT_EQ(frame->GetActiveView(), frame->GetTagView());
  Send(kSelectObjectMessage, Find(u"Channel1.Device1", kTypeDevice));
  View().SendMessage(WM_CHAR, u'\r');
  pump();
  EXPECT_EQ(properties, 1);
  Tree().SelectItem(nullptr);
  View().SendMessage(WM_CHAR, u'\r');
  pump();
  // Still one: Enter with nothing selected does not ask for properties.
  EXPECT_EQ(properties, 1);
}

TEST_F(DeviceViewTest, DeleteAsksByTypeAndDeletesInsideAnUndoRecord) {
  BuildProject();
  View();
  frame->SetActiveView(&View());
  Send(kSelectObjectMessage, Find(u"Channel2.Device2", kTypeDevice));
  {
    // The block limits this answer to the first attempt. The question names the device, so its
    // text is compared together with the name filled in.
    ScriptedMessageBoxes boxes{IDNO};
    frame->SendMessage(WM_COMMAND, kCommandDelete);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(std::u16string(boxes.Boxes()[0].text), nx::test::ServerMessage(5131, u"Device2"));
  }
  EXPECT_NE(project.FindObject(u"Channel2.Device2", kTypeDevice), nullptr);
  ScriptedMessageBoxes boxes{IDYES};
  frame->SendMessage(WM_COMMAND, kCommandDelete);
  EXPECT_EQ(project.FindObject(u"Channel2.Device2", kTypeDevice), nullptr);
  // Two attempts but one record: the refused one must leave none, or an undo would appear to do
  // nothing.
  EXPECT_EQ(editor.GetUndoCount(), 1);
}

// The sheets a paste shows for a channel or a device, each closed with OK.
class AcceptingSheets final : public model::DeviceTableUi, public model::ChannelServices {
 public:
  // A paste does not go through the wizards, so they answer as cancelled and create nothing; the
  // property sheets answer OK, which lets the pasted device or channel be kept.
  int RunNewDeviceWizard(CDeviceTable*, CWnd*, CDevice*&) override { return IDCANCEL; }
  int RunDevicePropertySheet(CDeviceTable*, CDevice*, bool, CWnd*) override { return IDOK; }
  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return true; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD) override {}
};

TEST_F(DeviceViewTest, CutCopyAndPasteCarryObjectsOnlyWhereTheirDriverFits) {
  // Declared before the two scopes that point at it, so it is destroyed after them and neither is
  // left holding a dead object.
  AcceptingSheets sheets;
  model::ScopedDeviceTableUi deviceSheets{&sheets};
  model::ScopedChannelServices channelSheets{&sheets};
  BuildProject();
  View();
  frame->SetActiveView(&View());
  CChannel* channel1 = static_cast<CChannel*>(Find(u"Channel1", kTypeChannel));
  CChannel* channel2 = static_cast<CChannel*>(Find(u"Channel2", kTypeChannel));
  // The selection decides what is copied and where a paste goes, so it is set before the command
  // is sent. A null object leaves nothing selected, which makes the project itself the target for
  // a pasted channel.
  auto command = [this](UINT id, CTableObj* selected) {
    Tree().SelectItem(View().FindItem(selected));
    frame->SendMessage(WM_COMMAND, id);
  };

  command(kCommandCopy, Find(u"Channel1.Device1", kTypeDevice));
  {
    ScriptedMessageBoxes boxes;
    command(kCommandPaste, channel2);
    // The refusal names the driver the device came from, not that of the channel it was pasted on.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(std::u16string(boxes.Boxes()[0].text), nx::test::ServerMessage(2834, channel1->GetDriverName()));
  }
  // Channel2 still has its own device and no more. The refused paste has not used up the
  // clipboard, as the same device then goes into Channel1 and makes two there.
  EXPECT_EQ(channel2->GetDeviceTable()->GetCount(), 1);
  command(kCommandPaste, channel1);
  EXPECT_EQ(channel1->GetDeviceTable()->GetCount(), 2);

  // A tag group goes into a device of another driver, its tags checked there.
  command(kCommandCopy, Find(u"Channel1.Device1.G1", kTypeTagGroup));
  command(kCommandPaste, Find(u"Channel2.Device2", kTypeDevice));
  EXPECT_NE(project.FindObject(u"Channel2.Device2.G1", kTypeTagGroup), nullptr);

  // A cut channel is gone until pasted back.
  const int undoBefore = editor.GetUndoCount();
  command(kCommandCut, channel2);
  EXPECT_EQ(project.FindObject(u"Channel2", kTypeChannel), nullptr);
  // The cut object is gone, so channel2 must not be used from here on; the channel is looked up by
  // its path again.
  command(kCommandPaste, nullptr);
  // G1 came into Device2 by the paste further up, so finding it shows that the cut channel came
  // back with everything below it. Cut and paste then count as one undo record each.
  EXPECT_NE(project.FindObject(u"Channel2.Device2.G1", kTypeTagGroup), nullptr);
  EXPECT_EQ(editor.GetUndoCount(), undoBefore + 2);
}

TEST_F(DeviceViewTest, PastedTagsAreBoundedByTheRecordsTheClipboardHolds) {
  BuildProject();
  View();
  frame->SetActiveView(&View());
  auto* device = static_cast<CDevice*>(Find(u"Channel1.Device1", kTypeDevice));
  std::vector<CTag*> tags{static_cast<CTag*>(Find(u"Channel1.Device1.Counter", kTypeTag)),
                          static_cast<CTag*>(Find(u"Channel1.Device1.Ramp", kTypeTag))};
  const std::vector<BYTE> whole = WriteTagsPayload(tags);
  // The count of a payload sits behind the driver name (a count of characters, then UTF-16).
  const std::size_t countAt = 4 + 2 * std::u16string_view(device->GetChannel()->GetDriverName()).size();
  struct Case {
    const char* name;
    std::vector<BYTE> payload;
    int added;
  };
  std::vector<BYTE> inflated = whole;
  // The count is stored low byte first, so setting its third byte turns 2 into 0x100002, which is
  // 1,048,578. The two records that are really there must still be read, and reading must stop
  // after them.
  inflated[countAt + 2] = 0x10;  // about a million tags announced
  std::vector<BYTE> negative = whole;
  // The highest byte holds the sign: 0x80 there turns the count into a negative number, for which
  // nothing is added although both records follow.
  negative[countAt + 3] = 0x80;
  std::vector<BYTE> cut = whole;
  // The loss is at the very end, so the first record is whole and is still added, while the second
  // is dropped instead of being filled with whatever lies behind it.
  cut.resize(whole.size() - 3);  // the second record ends early
  const Case cases[] = {
      {"whole", whole, 2},
      {"count beyond the records", inflated, 2},
      {"negative count", negative, 0},
      {"second record cut short", cut, 1},
      {"only part of the driver name", std::vector<BYTE>(whole.begin(), whole.begin() + 6), 0},
      {"empty", {}, 0},
  };
  for (const Case& c : cases) {
    // The device keeps the tags of earlier rows, so the difference is checked and not the total.
    // The payloads carry the same tags again, and a name that is already there does not keep a tag
    // out.
    const int before = device->GetTagTable()->GetCount();
    ASSERT_TRUE(PutOnClipboard(nullptr, g_cfTag, c.payload));
    Tree().SelectItem(View().FindItem(device));
    frame->SendMessage(WM_COMMAND, kCommandPaste);
    EXPECT_EQ(device->GetTagTable()->GetCount() - before, c.added) << c.name;
  }
}

TEST_F(DeviceViewTest, ObjectsDraggedOntoTheTreeMoveOrCopyAsTheRulesSayInOneUndoRecord) {
  BuildProject();
  // Uses the driver of Channel1, so a device may move between the two; Channel2 has another one.
  AddChannel(u"Channel3", nx::project::files::test::kSimulator);
  View();
  struct Case {
    const char* name;
    std::vector<const WCHAR*> dragged;  // tags, or one device or group
    short type;
    const WCHAR* target;
    short targetType;
    DWORD keys;
    std::vector<const WCHAR*> present;  // of the dragged type, afterwards
    std::vector<const WCHAR*> absent;
    int undoRecords;
  };
  // The rows build on each other and cannot be reordered: the first moves Ramp into G1, where the
  // second picks it up, and the fourth moves Device1 to Channel3, where the later rows look for
  // it.
  const Case cases[] = {
      {"two tags move onto a group",
       {u"Channel1.Device1.Counter", u"Channel1.Device1.Ramp"},
       kTypeTag,
       u"Channel1.Device1.G1",
       kTypeTagGroup,
       0,
       {u"Channel1.Device1.G1.Counter", u"Channel1.Device1.G1.Ramp"},
       {u"Channel1.Device1.Counter", u"Channel1.Device1.Ramp"},
       1},
      {"Ctrl copies a tag onto another driver's device",
       {u"Channel1.Device1.G1.Ramp"},
       kTypeTag,
       u"Channel2.Device2",
       kTypeDevice,
       MK_CONTROL,
       {u"Channel1.Device1.G1.Ramp", u"Channel2.Device2.Ramp"},
       {},
       1},
      {"Ctrl with Shift refuses",
       {u"Channel1.Device1.G1.Counter"},
       kTypeTag,
       u"Channel1.Device1",
       kTypeDevice,
       MK_CONTROL | MK_SHIFT,
       {u"Channel1.Device1.G1.Counter"},
       {u"Channel1.Device1.Counter"},
       0},
      {"a device moves onto a channel of its driver",
       {u"Channel1.Device1"},
       kTypeDevice,
       u"Channel3",
       kTypeChannel,
       0,
       {u"Channel3.Device1"},
       {u"Channel1.Device1"},
       1},
      {"another driver's channel refuses a device",
       {u"Channel3.Device1"},
       kTypeDevice,
       u"Channel2",
       kTypeChannel,
       0,
       {u"Channel3.Device1"},
       {u"Channel2.Device1"},
       0},
      {"Ctrl copies a group onto a device",
       {u"Channel3.Device1.G1"},
       kTypeTagGroup,
       u"Channel2.Device2",
       kTypeDevice,
       MK_CONTROL,
       {u"Channel3.Device1.G1", u"Channel2.Device2.G1"},
       {},
       1},
      {"a group does not go into itself",
       {u"Channel3.Device1.G1"},
       kTypeTagGroup,
       u"Channel3.Device1.G1",
       kTypeTagGroup,
       0,
       {u"Channel3.Device1.G1"},
       {u"Channel3.Device1.G1.G1"},
       0},
  };
  for (const Case& c : cases) {
    std::vector<CTableObj*> dragged;
    // Looked up when the row runs, because earlier drops have changed the paths and may have
    // replaced the objects.
    for (const WCHAR* path : c.dragged) dragged.push_back(Find(path, c.type));
    const CPoint from = PressOn(dragged);
    // The target is in the tree's client coordinates, as the scripted move names the tree's
    // window, while the press point is in screen coordinates.
    const CPoint target = LabelOf(Find(c.target, c.targetType));
    const int undoBefore = editor.GetUndoCount();
    // The left button is held together with the row's modifier keys, since those keys choose
    // between moving, copying and refusing.
    ScriptedDrags drags{{DragStep::Move(Tree().m_hWnd, target, MK_LBUTTON | c.keys), DragStep::Drop()}};
    ASSERT_TRUE(DragFrom(from)) << c.name;
    // Also one for the refused rows: there the drag starts as usual and it is the drop that has no
    // effect.
    EXPECT_EQ(drags.Count(), 1) << c.name;
    for (const WCHAR* path : c.present) EXPECT_NE(project.FindObject(path, c.type), nullptr) << c.name;
    for (const WCHAR* path : c.absent) EXPECT_EQ(project.FindObject(path, c.type), nullptr) << c.name;
    // One record for the whole drop, even with two tags in it, and none for a refused one.
    EXPECT_EQ(editor.GetUndoCount() - undoBefore, c.undoRecords) << c.name;
    EXPECT_EQ(Tree().GetDropHilightItem(), nullptr) << c.name;
  }
  // Every drop is taken back, the move of the two tags included.
  while (editor.CanUndo()) editor.Undo();
  // Four of the rows left a record, so undoing them all leads back through the device's move to
  // the first row, and both tags stand directly below Device1 again.
  EXPECT_NE(project.FindObject(u"Channel1.Device1.Counter", kTypeTag), nullptr);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.Ramp", kTypeTag), nullptr);
}

TEST_F(DeviceViewTest, DragsStartOnlyWhereTheyMayAndObjectsInUseStay) {
  BuildProject();
  AddChannel(u"Channel3", nx::project::files::test::kSimulator);
  View();
  CTableObj* channel3 = Find(u"Channel3", kTypeChannel);
  CTableObj* device1 = Find(u"Channel1.Device1", kTypeDevice);
  CTableObj* counter = Find(u"Channel1.Device1.Counter", kTypeTag);
  CTableObj* ramp = Find(u"Channel1.Device1.Ramp", kTypeTag);
  struct Case {
    const char* name;
    // A function and not a point, because working it out changes the selection and scrolls the
    // tree; it has to run just before its own drag.
    std::function<CPoint()> press;
    bool rights;
  };
  const Case cases[] = {
      {"a channel", [&] { return PressOn({channel3}); }, true},
      {"a placeholder",
       [&] {
         // Channel3 has no devices, so its first child is the placeholder.
         CRect label;
         Tree().GetItemRect(Tree().GetChildItem(View().FindItem(channel3)), &label, TRUE);
         CPoint point = label.CenterPoint();
         Tree().ClientToScreen(&point);
         return point;
       },
       true},
      {"a tag pressed beyond the first column",
       [&] { return PressOn({counter}, Tags().GetListCtrl().GetColumnWidth(0) + 5); }, true},
      {"a device without the right to change the project", [&] { return PressOn({device1}); }, false},
      {"a tag without the right to change the project", [&] { return PressOn({counter}); }, false},
  };
  for (const Case& c : cases) {
    // A full move and drop is scripted even though none should be used: if a drag did start, it
    // would run to its end and be counted.
    ScriptedDrags drags{{DragStep::Move(Tree().m_hWnd, LabelOf(channel3)), DragStep::Drop()}};
    const CPoint from = c.press();
    // The optional removes the rights for one row at most and gives them back at the end of the
    // pass. It is filled after the press point is known, so the rights are missing for the drag
    // and not for the preparation.
    std::optional<NoRightsScope> none;
    if (!c.rights) none.emplace();
    ASSERT_TRUE(DragFrom(from)) << c.name;
    EXPECT_EQ(drags.Count(), 0) << c.name;
  }

  // Objects that clients use are not moved: a device fails the drop, a tag stays while the
  // other tags move.
  const int undoBefore = editor.GetUndoCount();
  // The references stand for clients using the objects. They are released at the end of the test,
  // so the counts are balanced before the project goes away.
  device1->AddRef();
  counter->AddRef();
  {
    ScriptedDrags drags{{DragStep::Move(Tree().m_hWnd, LabelOf(channel3)), DragStep::Drop()}};
    ASSERT_TRUE(DragFrom(PressOn({device1})));
  }
  // Compared by pointer, which shows that the very same device stayed and was not moved away and
  // recreated.
  EXPECT_EQ(project.FindObject(u"Channel1.Device1", kTypeDevice), device1);
  CTableObj* group = Find(u"Channel1.Device1.G1", kTypeTagGroup);
  {
    ScriptedDrags drags{{DragStep::Move(Tree().m_hWnd, LabelOf(group)), DragStep::Drop()}};
    // Both tags are in one drag, but Counter is in use and stays while Ramp moves to the group.
    ASSERT_TRUE(DragFrom(PressOn({counter, ramp})));
  }
  EXPECT_EQ(project.FindObject(u"Channel1.Device1.Counter", kTypeTag), counter);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.G1.Ramp", kTypeTag), nullptr);
  // The failed drop of the device adds no record, and the partly carried out drop of the tags adds
  // one.
  EXPECT_EQ(editor.GetUndoCount() - undoBefore, 1);
  device1->Release();
  counter->Release();
}

TEST_F(DeviceViewTest, TheExternalDeviceWindowIsMadeForItsEditionOrWhenTheRegistryAsksForIt) {
  struct Case {
    const char* name;
    int edition;
    std::optional<DWORD> value;
    bool made;
  };
  // The absent value and the value 0 are separate rows with the same result. The last row removes
  // the value, so the edition alone accounts for the window there, and the registry is left
  // without the value afterwards.
  const Case cases[] = {
      {"the standard edition", 0, std::nullopt, false},
      {"the registry value 0", 0, 0, false},
      {"the registry value 1", 0, 1, true},
      {"its edition", 9, std::nullopt, true},
  };
  for (const Case& c : cases) {
    AskForTheExternalDeviceWindow(c.value);
    host.edition = c.edition;
    // The edition and the registry value have to be in place first: dropping the frame makes
    // View() open a new one, and the window is made or not at that time.
    frame.reset();
    EXPECT_EQ(View().GetExternalDeviceWindow() != nullptr, c.made) << c.name;
  }
}

TEST_F(DeviceViewTest, TheExternalDeviceWindowMirrorsTheTree) {
  // Set before the first use of View(), which opens the frame and with it the external window.
  host.edition = 9;
  BuildProject();
  ASSERT_NE(View().GetExternalDeviceWindow(), nullptr);
  CTreeCtrl& external = View().GetExternalDeviceWindow()->GetTree();
  // The same items as the tree's, whichever are expanded.
  const auto withoutExpansion = [](std::u16string shown) {
    // Erasing two characters removes the blank and the "v" and keeps the line break, so "Line v\n"
    // becomes "Line\n". The search goes on from the same place, as the text has moved up.
    for (std::size_t at = shown.find(u" v\n"); at != std::u16string::npos; at = shown.find(u" v\n", at)) {
      shown.erase(at, 2);
    }
    return shown;
  };
  const auto mirrored = [&] {
    const std::u16string shown = withoutExpansion(Shown(external));
    const std::u16string expected = withoutExpansion(Shown());
    // Returns both trees as text when they differ, so a failure shows what each of them held.
    return shown == expected ? std::u16string(u"mirrored") : shown + u" but the tree shows " + expected;
  };
  EXPECT_EQ(mirrored(), u"mirrored");
  // Two trees that both showed just the root placeholder would also count as mirrored; this rules
  // that out.
  EXPECT_NE(Shown(external), u"+\n");

  CChannel* channel = AddChannel(u"Line", nx::project::files::test::kMemoryTags);
  Send(kObjectAddedMessage, channel);
  CDevice* device = AddDevice(*channel, u"Press");
  Send(kObjectAddedMessage, device);
  EXPECT_EQ(mirrored(), u"mirrored");
  device->SetName(u"Stamp");
  Send(kObjectChangedMessage, device);
  EXPECT_EQ(mirrored(), u"mirrored");
  Send(kObjectRemovedMessage, device);
  device->Delete();
  EXPECT_EQ(mirrored(), u"mirrored");
  View().Refresh();
  EXPECT_EQ(mirrored(), u"mirrored");

  // A selection there selects the object here, and makes this the main window's active view.
  CTableObj* group = Find(u"Channel1.Device1.G1", kTypeTagGroup);
  // Cleared first, so that the click in the other window has to be what makes the view active.
  frame->SetActiveView(nullptr);
  ASSERT_TRUE(ui::user::ClickTreeItem(external.m_hWnd, View().GetExternalDeviceWindow()->FindItem(group)));
  EXPECT_EQ(View().GetSelectedItemData(), group);
  EXPECT_EQ(frame->GetActiveView(), &View());

  frame->OnProjectClosing();
  EXPECT_EQ(Shown(external), u"+\n");
}

// A placeholder's text is drawn over the tree in blue when a click on it acts (the right to
// change the project and a driver to add a channel with), in grey when it does not, and in
// the highlight's colours while it is selected.
TEST_F(DeviceViewTest, PlaceholdersArePaintedInTheColourOfWhetherTheyAct) {
  const std::u16string addChannel = nx::test::ServerMessage(nx::project::external::kTextAddFirstChannel);
  View();
  // A selected placeholder is drawn in the highlight's colours, so it must not be selected while
  // the blue and the grey are checked.
  Tree().SelectItem(nullptr);
  EXPECT_EQ(PaintedPlaceholders(), (std::vector<std::pair<std::u16string, COLORREF>>{{addChannel, RGB(0, 0, 255)}}));
  {
    NoRightsScope none;
    EXPECT_EQ(PaintedPlaceholders(),
              (std::vector<std::pair<std::u16string, COLORREF>>{{addChannel, RGB(100, 100, 100)}}));
  }
  {
    CDriverTable none;
    // Swaps in a table without drivers and keeps the real one. The empty table lives in this
    // block, so the pointer has to be put back before the block ends.
    CDriverTable* installed = std::exchange(application.driverTable, &none);
    EXPECT_EQ(PaintedPlaceholders(),
              (std::vector<std::pair<std::u16string, COLORREF>>{{addChannel, RGB(100, 100, 100)}}));
    application.driverTable = installed;
  }
  Tree().SelectItem(Tree().GetRootItem());
  // The full drawing records are needed here, because the background colour is checked as well as
  // the text's.
  const std::vector<ui::DrawRecord> selected = ui::PaintWindow(View().m_hWnd);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].colour, GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(selected[0].backColour, GetSysColor(COLOR_HIGHLIGHT));

  // Objects' items are the tree's own drawing; only the placeholder below a channel is drawn.
  BuildProject();
  AddChannel(u"Empty", nx::project::files::test::kMemoryTags);
  View().Refresh();
  Tree().SelectItem(nullptr);
  const std::u16string addDevice = nx::test::ServerMessage(nx::project::external::kTextAddFirstDevice);
  // Channel1 and Channel2 have devices, so the placeholder below Empty is the one left; an
  // object's text in this list would mean the view had drawn over the tree's own items.
  EXPECT_EQ(PaintedPlaceholders(), (std::vector<std::pair<std::u16string, COLORREF>>{{addDevice, RGB(0, 0, 255)}}));
}

}  // namespace
}  // namespace nx::ui::main_window::test
