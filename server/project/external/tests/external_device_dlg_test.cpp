/*
 * Runs the external device window against a test project and compares its tree, written out as
 * text, with the expected one. Clicks are simulated on the real tree control; requests to the
 * device view end up in `view.calls`, and commands to the main window in `frame`. The window
 * doesn't follow the project by itself, so a test changes the project and also calls the matching
 * OnObject method, as the device view does.
 */
#include "server/project/external/external_device_dlg.h"

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "platform/ui/beep.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/model/records/record_services.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/project/external/external_device_view_ids.h"
#include "tests/support/server_resources.h"

namespace nx::project::external::test {
namespace {

// Keeps the requests as text in the order they arrive, so that tests can check their sequence as
// well as their content.
class RecordingDeviceView final : public DeviceViewLink {
 public:
  void NewChannel() override { calls.emplace_back(u"new channel"); }
  void NewDevice(CChannel* channel) override { calls.push_back(u"new device " + std::u16string(channel->GetName())); }
  void SelectObject(CTableObj* object) override {
    calls.push_back(u"select " + std::u16string(object != nullptr ? object->GetName() : u"nothing"));
  }
  std::vector<std::u16string> calls;
};

// Reports a user without any rights, so the window must refuse to start changes. The adapter
// methods have to be overridden too and report nothing.
class NoRights final : public model::RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return 0; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }
};

class ExternalDeviceDlgTest : public editing::test::EditingTest {
 protected:
  // The tree as text: one line per item, indented by depth; placeholders as "+".
  std::u16string Shown() {
    std::u16string text;
    CTreeCtrl& tree = window->GetTree();
    // A std::function and not a plain lambda, because it calls itself by name. Siblings are
    // handled by the loop and children by the recursion, so a parent's line is directly followed
    // by its children's, two spaces further in.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
      for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        text += std::u16string(static_cast<std::size_t>(depth) * 2, u' ');
        text += tree.GetItemData(item) == 0 ? std::u16string(u"+") : std::u16string(tree.GetItemText(item));
        text += u'\n';
        walk(tree.GetChildItem(item), depth + 1);
      }
    };
    walk(tree.GetRootItem(), 0);
    return text;
  }
  // Separate from the fixture's construction, because the window fills its tree from the project
  // as it stands at that moment; channels made earlier are shown without a Refresh.
  void Open() { window = std::make_unique<CExternalDeviceDlg>(project, view, nullptr); }

  ui::ScopedResourceModule resources{nx::test::ServerResources()};
  RecordingDeviceView view;
  // Declared last and so destroyed first: the window keeps a reference to `view`, which must
  // outlive it, and the resources stay installed until it is gone.
  std::unique_ptr<CExternalDeviceDlg> window;
};

TEST_F(ExternalDeviceDlgTest, AnEmptyProjectShowsTheRootPlaceholderThatStartsNewChannel) {
  Open();
  EXPECT_EQ(Shown(), u"+\n");
  CTreeCtrl& tree = window->GetTree();
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), CString(nx::test::ServerMessage(kTextAddFirstChannel).c_str()));
  ASSERT_TRUE(ui::user::ClickTreeItem(tree, tree.GetRootItem()));
  EXPECT_EQ(view.calls.back(), u"new channel");

  NoRights none;
  model::ScopedRecordServices installed{&none};
  // Leaves a fresh placeholder that is not selected. Clicking it still changes the selection, and
  // as a placeholder has no object the view is told "nothing"; the beep takes the place of the New
  // Channel command.
  window->DeleteAllItems();
  ui::BeepRecorder beeps;
  view.calls.clear();
  ASSERT_TRUE(ui::user::ClickTreeItem(tree, tree.GetRootItem()));
  EXPECT_EQ(beeps.Count(), 1u);
  EXPECT_EQ(view.calls, std::vector<std::u16string>{u"select nothing"});
}

TEST_F(ExternalDeviceDlgTest, ShowsChannelsDevicesAndGroupsButNoTags) {
  BuildProject();
  AddChannel(u"Empty", files::test::kMemoryTags);
  Open();
  EXPECT_EQ(Shown(), u"Channel1\n  Device1\n    G1\nChannel2\n  Device2\nEmpty\n  +\n");
  window->Refresh();  // again, as each opening of a project does: nothing twice
  EXPECT_EQ(Shown(), u"Channel1\n  Device1\n    G1\nChannel2\n  Device2\nEmpty\n  +\n");
}

TEST_F(ExternalDeviceDlgTest, TheFirstDeviceReplacesTheChannelPlaceholderAndItsDeletionBringsItBack) {
  CChannel* channel = AddChannel(u"Line", files::test::kMemoryTags);
  Open();
  EXPECT_EQ(Shown(), u"Line\n  +\n");
  CTreeCtrl& tree = window->GetTree();
  ASSERT_TRUE(ui::user::ClickTreeItem(tree, tree.GetChildItem(tree.GetRootItem())));
  EXPECT_EQ(view.calls.back(), u"new device Line");

  CDevice* device = AddDevice(*channel, u"Press");
  window->OnObjectAdded(device);
  EXPECT_EQ(Shown(), u"Line\n  Press\n");
  EXPECT_EQ(tree.GetSelectedItem(), window->FindItem(device));

  // A device whose channel is not shown gets no item.
  auto* elsewhere = new CChannel();
  elsewhere->SetName(u"Elsewhere");
  CProject other;
  // The channel belongs to a second project, so the window has no item for it. Both notifications
  // about its device must pass without effect, and without adding the device at the root.
  other.GetChannelTable().Add(elsewhere);
  elsewhere->SetDriver(channel->GetDriver());
  CDevice* stray = AddDevice(*elsewhere, u"Stray");
  window->OnObjectAdded(stray);
  window->OnObjectDeleted(stray);
  EXPECT_EQ(Shown(), u"Line\n  Press\n");

  // The window is told before the device is deleted, because it finds the item by the object's
  // name along its owners and so needs the object intact.
  window->OnObjectDeleted(device);
  device->Delete();
  EXPECT_EQ(Shown(), u"Line\n  +\n");
}

TEST_F(ExternalDeviceDlgTest, ARenamedChannelIsShownAgainSelectedWithItsDevices) {
  BuildProject();
  Open();
  CTableObj* channel = Find(u"Channel2", kRecordChannel);
  ASSERT_TRUE(editor.RenameObject(channel, u"Alpha"));
  window->OnObjectChanged(channel);
  // Alpha sorts before Channel1, so the item has moved to the front and taken Device2 along.
  EXPECT_EQ(Shown(), u"Alpha\n  Device2\nChannel1\n  Device1\n    G1\n");
  EXPECT_EQ(window->GetTree().GetSelectedItem(), window->FindItem(channel));
}

TEST_F(ExternalDeviceDlgTest, ABatchAddsWithoutSelectingAndTheLastChannelLeavesThePlaceholder) {
  CChannel* channel = AddChannel(u"Line", files::test::kMemoryTags);
  // The channel is taken out so that the window opens on an empty project, and put back
  // afterwards, so that the window learns of it only through OnObjectAdded.
  project.GetChannelTable().Remove(channel);
  Open();
  project.GetChannelTable().Add(channel);
  window->SetBatchUpdate(true);
  window->OnObjectAdded(channel);
  window->SetBatchUpdate(false);
  EXPECT_EQ(Shown(), u"Line\n  +\n");
  EXPECT_EQ(window->GetTree().GetSelectedItem(), nullptr);
  // The channel is still in the project's table here. The placeholder therefore returns because
  // the tree has lost its last channel item, not because the table is empty.
  window->OnObjectDeleted(channel);
  EXPECT_EQ(Shown(), u"+\n");
}

TEST_F(ExternalDeviceDlgTest, DoubleClicksAskForPropertiesAndSelectionFollowsTheDeviceView) {
  BuildProject();
  Open();
  CTreeCtrl& tree = window->GetTree();
  HTREEITEM device = window->FindItem(Find(u"Channel1.Device1", kRecordDevice));
  // Discards what the main window has received so far, so that the count below covers the double
  // click alone.
  frame.Take();
  ASSERT_TRUE(ui::user::DoubleClickTreeItem(tree, device));
  // The object must be selected in the device view first, since the Properties command acts on
  // that view's selection.
  EXPECT_EQ(view.calls.front(), u"select Device1");
  int properties = 0;
  for (const auto& received : frame.Take()) {
    if (received.message == WM_COMMAND && received.wParam == CExternalDeviceDlg::kCommandProperties) ++properties;
  }
  EXPECT_EQ(properties, 1);
}

TEST_F(ExternalDeviceDlgTest, TheContextMenuOffersTheCommandsOfTheSelectedKind) {
  BuildProject();
  Open();
  CTreeCtrl& tree = window->GetTree();
  // The choices for the three menus in turn: nothing, nothing, then Delete.
  ui::ScriptedPopupMenus menus{0, 0, CExternalDeviceDlg::kCommandDelete};
  ASSERT_TRUE(ui::user::RightClickTreeItem(tree, tree.GetRootItem()));  // nothing selected: the empty area
  tree.SelectItem(window->FindItem(Find(u"Channel1", kRecordChannel)));
  // The click lands on the root item each time, yet the menu follows the selection: the third one
  // is a group's menu although a channel was clicked.
  ASSERT_TRUE(ui::user::RightClickTreeItem(tree, tree.GetRootItem()));
  tree.SelectItem(window->FindItem(Find(u"Channel1.Device1.G1", kRecordTagGroup)));
  frame.Take();
  ASSERT_TRUE(ui::user::RightClickTreeItem(tree, tree.GetRootItem()));
  const auto shown = menus.Shown();
  ASSERT_EQ(shown.size(), 3u);
  auto ids = [](const std::vector<ui::ShownMenuItem>& items) {
    std::vector<UINT> list;
    for (const auto& item : items) list.push_back(item.id);
    return list;
  };
  using C = CExternalDeviceDlg;
  EXPECT_EQ(ids(shown[0]), std::vector<UINT>{C::kCommandNewChannel});
  // Separators have the id 0, so the zeros in these lists are the dividing lines of the menu.
  EXPECT_EQ(ids(shown[1]), (std::vector<UINT>{C::kCommandNewDevice, 0, C::kCommandCut, C::kCommandCopy,
                                              C::kCommandDelete, 0, C::kCommandProperties}));
  EXPECT_EQ(ids(shown[2]),
            (std::vector<UINT>{C::kCommandCut, C::kCommandCopy, C::kCommandDelete, 0, C::kCommandProperties}));
  // Only the third menu had a choice made, and the messages before it were discarded, so exactly
  // one command may have arrived.
  EXPECT_EQ(frame.Count(WM_COMMAND), 1);
}

TEST_F(ExternalDeviceDlgTest, WhileAModalDialogIsOpenClicksOnlyBringItForward) {
  Open();
  CTreeCtrl& tree = window->GetTree();
  bool clicked = false;
  // The script runs while DoModal is still waiting, the only time the click can meet an open
  // dialog. `clicked` proves that it ran, so an empty call list means the click was held back.
  ui::ScriptedDialogs dialogs{[&](CWnd&) { clicked = ui::user::ClickTreeItem(tree, tree.GetRootItem()); }};
  CDialog modal(kExternalDeviceTemplate);
  modal.DoModal();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(view.calls.empty());
  ASSERT_TRUE(ui::user::ClickTreeItem(tree, tree.GetRootItem()));
  EXPECT_EQ(view.calls, std::vector<std::u16string>{u"new channel"});
}

}  // namespace
}  // namespace nx::project::external::test
