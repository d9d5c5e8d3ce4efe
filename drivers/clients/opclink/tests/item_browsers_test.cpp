// "Select Watchdog Item" and "Select Items to Import" driven headless from the device's pages
// against a small OPC server of the test's process: flat and hierarchical address spaces,
// leaves and branches chosen, names the server gives that tags cannot take, the filters, the
// items' validation, servers that cannot be reached and one that fails while the user browses.
#include "drivers/clients/opclink/pages/item_browsers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/tests/tree_walk.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/com/class_registry.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/ui/controls.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink::pages {
namespace {

// A click on the item's label with the keys held, as the user's mouse gives it.
void ClickLabel(CTreeCtrl& tree, HTREEITEM item, std::initializer_list<int> held = {}) {
  // TRUE asks for the rectangle of the label alone, so its centre lies on the text and not on the
  // button or the image. A failed assertion here leaves this helper but not the calling test.
  RECT rect{};
  ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  tree.ClientToScreen(&point);
  // The keys must be down before the click, because the tree reads their state while it handles
  // it.
  for (const int key : held) nx::ui::SetKeyDown(key, true);
  EXPECT_TRUE(nx::ui::user::ClickAt(point));
  // The click above is an EXPECT, so the keys are released even when it fails and do not change
  // later clicks.
  for (const int key : held) nx::ui::SetKeyDown(key, false);
}

// The control must exist in the dialog, since the pointer is used without a check.
bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// The lines of the browser's import list.
std::vector<std::string> Lines(CWnd& dialog) {
  // A missing control, or one of another class, reads as an empty list.
  auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(static_cast<int>(kImportList)));
  std::vector<std::string> lines;
  if (list == nullptr) return lines;
  for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(testing::Narrow(list->GetItemText(i, 0)));
  return lines;
}

using namespace nx::ui;
using namespace nx::driver_test;
using namespace nx::opclink::pages::testing;
using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;

// The tree shows this text as the label of its root, which is why the tests look for it there.
constexpr WCHAR kProgId[] = u"Nx.FakeBrowse.1";

// Opens a device whose channel points at a fake OPC server registered in this process. A test
// first shapes the server through the factory's counters and call plan, then runs Browse or Import
// with a script that plays the user inside the modal browser, and afterwards reads the page's
// text, the device's list, the message boxes or the recorded server calls. The counters stay as
// set for the whole test, so a test that opens the browser twice has to change them in between.
class OpcLinkItemBrowsers : public DevicePagesFixture {
 protected:
  OpcLinkItemBrowsers() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    factory_->counters.answersBrowse = true;
    // The class object is registered for repeated use, because one test may connect several times.
    // The cookie is what TearDown needs to revoke it.
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_FakeOpcServer, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
    const std::u16string clsid = nx::com::testing::ClsidText(CLSID_FakeOpcServer);
    // Two registry entries lead from the ProgID to the CLSID and from there to a local server. A
    // ProgID without them, such as Nx.Missing.1, cannot be resolved, and the tests use that as the
    // failed connection.
    nx::com::testing::SetClassesRootDefault(std::u16string(kProgId) + u"\\CLSID", clsid);
    nx::com::testing::SetClassesRootDefault(u"CLSID\\" + clsid + u"\\LocalServer32", u"/opt/elsewhere/fakeopc");
    // UseServer and DeviceProp work on the channel and the device, so the device has to be opened
    // first.
    OpenDevice(u"OPC DA");
    UseServer(kProgId);
    DeviceSettings settings = DeviceProp().Get();
    settings.updateMode = kModeException;
    settings.watchdogEnabled = true;
    // A known item ID to start from: a test that gets Kept.Item back knows that the browser
    // changed nothing.
    settings.watchdogItemId = u"Kept.Item";
    DeviceProp().Set(settings);
  }
  void TearDown() override {
    factory_->calls.Release();
    // Ends the registration made in SetUp, so that the next test can register its own factory
    // under the same CLSID.
    CoRevokeClassObject(cookie_);
  }

  // Returns the device's live property, so changes made through it are seen by the pages opened
  // later.
  COpcDeviceProp& DeviceProp() { return *static_cast<COpcDeviceProp*>(device_->CustomProp()); }
  void UseServer(const WCHAR* progId) {
    auto& prop = *static_cast<COpcChannelProp*>(channel_->CustomProp());
    // Reads, changes and writes back the whole settings, which leaves the channel's other settings
    // as they were.
    ChannelSettings settings = prop.Get();
    settings.progId = progId;
    prop.Set(settings);
  }

  // Opens the browser with the watchdog page's "..."; `script` acts on its tree and ends it.
  // The page's item ID afterwards.
  std::string Browse(const std::function<void(CWnd& browser, CTreeCtrl& tree)>& script) {
    std::string itemId;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(2));
      // The script has to be in place before the button is clicked: the browser is modal and the
      // click returns after it has ended. The script must therefore close the dialog, or do
      // something that does.
      ScriptedDialogs browser{[&](CWnd& dialog) {
        auto* tree = dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(static_cast<int>(kItemTree)));
        // A failed assertion returns from this lambda alone; the sheet's script goes on.
        ASSERT_NE(tree, nullptr);
        script(dialog, *tree);
      }};
      EXPECT_TRUE(user::Click(page, static_cast<int>(kWatchdogBrowseButton)));
      CString text;
      // Read from the page while the sheet is still open, because the sheet is cancelled next and
      // the saved settings would not show the choice.
      page.GetDlgItemText(kWatchdogItemEdit, text);
      itemId = Narrow(text);
      EXPECT_TRUE(user::Click(sheet, IDCANCEL));
    });
    return itemId;
  }
  // Opens "Select Items to Import" with the import page's button; `script` acts on it and
  // ends it. The sheet is then confirmed (`confirm`) or cancelled.
  void Import(const std::function<void(CWnd& browser, CTreeCtrl& tree)>& script, bool confirm = false) {
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(3));
      // As in Browse, the script is installed first and runs inside the click on the import
      // button.
      ScriptedDialogs browser{[&](CWnd& dialog) {
        auto* tree = dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(static_cast<int>(kItemTree)));
        ASSERT_NE(tree, nullptr);
        script(dialog, *tree);
      }};
      EXPECT_TRUE(user::Click(page, static_cast<int>(kImportButton)));
      // The browser's OK already writes the list to the device. Confirming the sheet is what
      // additionally marks a list with items as pending.
      EXPECT_TRUE(user::Click(sheet, confirm ? IDOK : IDCANCEL));
    });
  }
  // The device's import list: "group path|tag name|item ID" each.
  std::vector<std::string> ImportList() {
    std::vector<std::string> lines;
    for (const ImportItem& item : DeviceProp().ImportItems()) {
      // An item directly below the root has no group, so A.X in a flat space reads "|A_X|A.X".
      lines.push_back(Narrow(item.groupPath) + "|" + Narrow(item.tagName) + "|" + Narrow(item.itemId));
    }
    return lines;
  }
  // The calls of the server whose name is `name`, with their texts.
  std::vector<std::string> CallsOf(const std::string& name) {
    // Keeps the order in which the server was called, which the tests use to find the first or the
    // last browse.
    std::vector<std::string> texts;
    for (const auto& call : factory_->calls.Calls()) {
      if (call.name == name) texts.push_back(call.text);
    }
    return texts;
  }

  // Takes a snapshot; boxes shown later need another call.
  static std::vector<std::u16string> Texts(const ScriptedMessageBoxes& boxes) {
    std::vector<std::u16string> texts;
    for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // Members are destroyed in reverse order, so COM, declared first, outlives the factory pointer
  // and the registry entries.
  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  ComPtr<FakeServerFactory> factory_;
  DWORD cookie_ = 0;
};

TEST_F(OpcLinkItemBrowsers, AChosenLeafGivesItsItemIdInEitherKindOfSpace) {
  // A slash separates the levels of a path. The server's item IDs join them with periods, so
  // Plant/Line1/Speed is expected back as Plant.Line1.Speed.
  factory_->counters.browsePaths = {u"Plant/Line1/Speed", u"Plant/Line1/Temp", u"Plant/Level", u"Top"};
  EXPECT_EQ(Browse([&](CWnd&, CTreeCtrl& tree) {
              EXPECT_EQ(Children(tree, TVI_ROOT), std::vector<std::string>{"Nx.FakeBrowse.1"});
              HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              // Top is a leaf and Plant a branch; both stand side by side under the root.
              EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"Plant", "Top"}));
              HTREEITEM plant = Expand(tree, root, "Plant");
              // Sorted by name across both kinds: the leaf Level comes before the branch Line1.
              EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"Level", "Line1"}));
              ExpectImages(tree, kItemImages, 3);
              EXPECT_EQ(ImageOf(tree, Find(tree, plant, "Line1")), kClosedBranchImage);
              EXPECT_EQ(ImageOf(tree, Find(tree, plant, "Level")), kLeafImage);
              // Collapsed and opened again, a branch lists its children once.
              ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), plant));
              HTREEITEM line = Expand(tree, Expand(tree, root, "Plant"), "Line1");
              EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"Level", "Line1"}));
              HTREEITEM speed = Find(tree, line, "Speed");
              ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), speed));
              // The double click both chooses the leaf and ends the browser, so this script has no
              // click on OK.
              ASSERT_TRUE(user::DoubleClickTreeItem(tree.GetSafeHwnd(), speed));
            }),
            "Plant.Line1.Speed");
  // The same server now answers as a flat space. The period in B.Y is part of the leaf's name
  // there and opens no branch.
  factory_->counters.flatSpace = true;
  factory_->counters.browsePaths = {u"B.Y", u"A.X"};
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"A.X", "B.Y"}));
              // The other way to choose: one click selects the leaf and OK confirms it.
              ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), Find(tree, root, "B.Y")));
              ASSERT_TRUE(user::Click(browser, IDOK));
            }),
            "B.Y");
}

TEST_F(OpcLinkItemBrowsers, ABranchChosenKeepsThePagesItem) {
  factory_->counters.browsePaths = {u"Plant/Speed"};
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              HTREEITEM plant = Find(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant");
              // A branch can be selected and confirmed, but it has no item ID to give, so the page
              // keeps its text.
              ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), plant));
              ASSERT_TRUE(user::Click(browser, IDOK));
            }),
            "Kept.Item");
}

TEST_F(OpcLinkItemBrowsers, AServerThatCannotBeBrowsedEndsTheBrowserWithAMessage) {
  struct Case {
    const WCHAR* progId;
    bool refuseBrowse;
    std::u16string message;
  };
  // The first case has no registered server and fails on connecting; the second connects and then
  // gets no browse interface. Each stage has its own message.
  for (const Case& c :
       {Case{u"Nx.Missing.1", false, u"Cannot browse OPC server 'localhost//Nx.Missing.1' - failed to connect."},
        Case{kProgId, true,
             u"Cannot browse OPC server 'localhost//Nx.FakeBrowse.1' - failed to obtain browse "
             u"interface."}}) {
    SCOPED_TRACE(std::string(c.message.begin(), c.message.end()));
    UseServer(c.progId);
    factory_->counters.answersBrowse = !c.refuseBrowse;
    // Must exist before the browser opens, so that it answers the message box which would
    // otherwise wait for a user.
    const ScriptedMessageBoxes boxes;
    bool opened = false;
    EXPECT_EQ(Browse([&](CWnd&, CTreeCtrl&) { opened = true; }), "Kept.Item");
    // The browser ends before the script is reached, so no tree was ever offered.
    EXPECT_FALSE(opened);
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{c.message});
  }
}

TEST_F(OpcLinkItemBrowsers, AFailingBrowseIsToldOnceAndDisablesTheTree) {
  factory_->counters.browsePaths = {u"Plant/Speed", u"Top"};
  // From the first browse call on, each one fails, so opening the root is already enough to meet
  // the error.
  factory_->calls.SetPlan(
      sim::CallPlan().From("BrowseOPCItemIDs", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  const ScriptedMessageBoxes boxes;
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              EXPECT_FALSE(tree.IsWindowEnabled());
              // OK still ends the browser after the failure; with no leaf to choose, the page's
              // item stays.
              ASSERT_TRUE(user::Click(browser, IDOK));
            }),
            "Kept.Item");
  ASSERT_EQ(Texts(boxes).size(), 1u);
  EXPECT_EQ(
      Texts(boxes)[0],
      u"Error encountered during import item browse. Server 'localhost//Nx.FakeBrowse.1' may have stopped running.");
}

// ---- "Select Items to Import" ----

TEST_F(OpcLinkItemBrowsers, ImportedItemsOfAFlatSpaceGoStraightIntoTheDevice) {
  factory_->counters.flatSpace = true;
  // The leading underscore is there for the conversion: the tag becomes 0Lead while the item ID
  // keeps the server's spelling.
  factory_->counters.browsePaths = {u"B.Y", u"A.X", u"_Lead"};
  Import(
      [&](CWnd& browser, CTreeCtrl& tree) {
        HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
        // The order is not that of the raw character codes, where the underscore (0x5F) would
        // follow A (0x41).
        EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"_Lead", "A.X", "B.Y"}));
        // The root is the current item: its branch is added whole.
        EXPECT_TRUE(Enabled(browser, kAddBranchButton));
        // The two add buttons exclude each other: a current branch offers Add Branch, selected
        // leaves offer Add Items.
        EXPECT_FALSE(Enabled(browser, kAddItemsButton));
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddBranchButton)));
        EXPECT_EQ(Lines(browser), (std::vector<std::string>{"_Lead", "A.X", "B.Y"}));
        EXPECT_TRUE(Enabled(browser, kRemoveItemsButton));
        ASSERT_TRUE(user::Click(browser, IDOK));
      },
      true);
  // The names are converted for the tags, while the item ID must stay exact because the server is
  // addressed with it.
  EXPECT_EQ(ImportList(), (std::vector<std::string>{"|0Lead|_Lead", "|A_X|A.X", "|B_Y|B.Y"}));
  EXPECT_TRUE(DeviceProp().IsImportPending());
  // Leaves were asked for with OPC_FLAT, every filter open.
  EXPECT_EQ(CallsOf("BrowseOPCItemIDs").at(0), "3 * 0 0");
}

TEST_F(OpcLinkItemBrowsers, ABranchAddedWholeGivesEachItemItsGroupsAtMostEightLevelsDeep) {
  // The first two paths have nine and ten branches above their leaf, more than the eight group
  // levels allowed. Other/Off belongs to a branch that is not chosen and must not turn up.
  factory_->counters.browsePaths = {u"L1/L2/L3/L4/L5/L6/L7/L8/L9/Deep",
                                    u"L1/L2/L3/L4/L5/L6/L7/L8/L9/L10/Deeper",
                                    u"L1/Top",
                                    u"Plant/A.B",
                                    u"Back\\Slash/_Tank",
                                    u"Other/Off"};
  Import(
      [&](CWnd& browser, CTreeCtrl& tree) {
        HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
        for (const char* branch : {"L1", "Plant", "Back\\Slash"}) {
          // The branches are clicked but not expanded, so their leaves have to come from a walk
          // over the server and not from what the tree already shows.
          ClickLabel(tree, Find(tree, root, branch));
          EXPECT_TRUE(Enabled(browser, kAddBranchButton)) << branch;
          ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddBranchButton)));
        }
        ASSERT_TRUE(user::Click(browser, IDOK));
      },
      true);
  // For Deep, the levels L1 to L7 stand alone and L8 and L9 are joined with an underscore into the
  // eighth. A backslash inside a name becomes an underscore in the group, since there it separates
  // levels, but remains in the item ID. The list is in the order of the item IDs, not in that of
  // the clicks.
  EXPECT_EQ(ImportList(), (std::vector<std::string>{
                              "Back_Slash|0Tank|Back\\Slash._Tank",
                              "L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8_L9|Deep|L1.L2.L3.L4.L5.L6.L7.L8.L9.Deep",
                              "L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8_L9_L10|Deeper|L1.L2.L3.L4.L5.L6.L7.L8.L9.L10.Deeper",
                              "L1|Top|L1.Top",
                              "Plant|A_B|Plant.A.B",
                          }));
}

TEST_F(OpcLinkItemBrowsers, SelectedLeavesAreAddedOnceWhateverTheirCase) {
  // Plant/Speed and plant/speed are two leaves to the server and the tree, but their IDs count as
  // one in the import list.
  factory_->counters.browsePaths = {u"Plant/Speed", u"Plant/Level", u"Plant/Temp", u"plant/speed"};
  Import(
      [&](CWnd& browser, CTreeCtrl& tree) {
        HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
        HTREEITEM plant = Expand(tree, root, "Plant");
        HTREEITEM lower = Expand(tree, root, "plant");
        EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"Level", "Speed", "Temp"}));
        // Open branches, closed ones and leaves show their images.
        ExpectImages(tree, kItemImages, 3);
        EXPECT_EQ(ImageOf(tree, root), kOpenBranchImage);
        EXPECT_EQ(ImageOf(tree, Find(tree, plant, "Level")), kLeafImage);
        // Closing the branch must bring back the closed image; it is then opened again so that its
        // leaf can be clicked further down.
        ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), lower));
        EXPECT_EQ(ImageOf(tree, lower), kClosedBranchImage);
        Expand(tree, root, "plant");
        ClickLabel(tree, Find(tree, plant, "Speed"));
        EXPECT_TRUE(Enabled(browser, kAddItemsButton));
        EXPECT_FALSE(Enabled(browser, kAddBranchButton));
        // With Ctrl held the click adds Level to the selection instead of replacing Speed.
        ClickLabel(tree, Find(tree, plant, "Level"), {VK_CONTROL});
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddItemsButton)));
        // Speed was clicked first, yet Level comes first: the lines are sorted.
        EXPECT_EQ(Lines(browser), (std::vector<std::string>{"Plant.Level", "Plant.Speed"}));
        // A plain click into the selection keeps it: both leaves again, then one whose ID
        // differs only in case. Nothing new.
        ClickLabel(tree, Find(tree, plant, "Speed"));
        // The IDs are fetched anew on each click of the button and compared afterwards. That gives
        // two calls here after the two before, and one more for the lower-case leaf: five
        // GetItemID calls for two lines.
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddItemsButton)));
        ClickLabel(tree, Find(tree, lower, "speed"));
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddItemsButton)));
        EXPECT_EQ(Lines(browser), (std::vector<std::string>{"Plant.Level", "Plant.Speed"}));
        // A line chosen in the list goes with Remove, which is then disabled.
        ASSERT_TRUE(user::ClickListItem(browser, static_cast<int>(kImportList), 0));
        EXPECT_TRUE(Enabled(browser, kRemoveItemsButton));
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kRemoveItemsButton)));
        EXPECT_EQ(Lines(browser), std::vector<std::string>{"Plant.Speed"});
        // Removing the chosen line leaves nothing selected in the list, although Plant.Speed is
        // still in it.
        EXPECT_FALSE(Enabled(browser, kRemoveItemsButton));
        ASSERT_TRUE(user::Click(browser, IDOK));
      },
      true);
  EXPECT_EQ(ImportList(), std::vector<std::string>{"Plant|Speed|Plant.Speed"});
  // Each leaf's ID came from the server at its parent.
  EXPECT_EQ(CallsOf("GetItemID"), (std::vector<std::string>{"Level", "Speed", "Level", "Speed", "speed"}));
}

TEST_F(OpcLinkItemBrowsers, TheFiltersAskTheServerAndStartTheTreeAfresh) {
  factory_->counters.browsePaths = {u"Plant/Speed", u"Plant/Level"};
  Import([&](CWnd& browser, CTreeCtrl& tree) {
    // Opened down to the leaves first, so that the change of the filter has something to collapse.
    Expand(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant");
    ASSERT_TRUE(user::ReplaceText(browser, static_cast<int>(kLeafFilterEdit), u"S*"));
    // Every keystroke collapses the tree to its root.
    EXPECT_EQ(Children(tree, TVI_ROOT), std::vector<std::string>{"Nx.FakeBrowse.1"});
    // A single child with an empty text stands in for the children not yet read. It keeps the root
    // expandable, and the next expansion asks the server with the new filter.
    EXPECT_EQ(Children(tree, tree.GetRootItem()), std::vector<std::string>{""});
    HTREEITEM plant = Expand(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant");
    EXPECT_EQ(Children(tree, plant), std::vector<std::string>{"Speed"});
    // "Float" and "Writeable (W)".
    ASSERT_TRUE(user::ChooseItem(browser, static_cast<int>(kTypeFilterList), 15));
    ASSERT_TRUE(user::ChooseItem(browser, static_cast<int>(kAccessFilterList), 2));
    // Choosing a type or an access right starts the tree afresh too, so the path is opened again
    // to cause a browse with all three filters.
    Expand(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant");
    ASSERT_TRUE(user::Click(browser, IDCANCEL));
  });
  const std::vector<std::string> browses = CallsOf("BrowseOPCItemIDs");
  ASSERT_FALSE(browses.empty());
  // The recorded text is browse type, name filter, data type and access rights: 2 is OPC_LEAF, 4
  // is VT_R4 for Float and 2 is OPC_WRITEABLE.
  EXPECT_EQ(browses.back(), "2 S* 4 2");
  // The browse made between the two steps, with the name filter set and type and access still
  // open.
  EXPECT_NE(std::find(browses.begin(), browses.end(), "2 S* 0 0"), browses.end());
  // Branches are never filtered.
  EXPECT_NE(std::find(browses.begin(), browses.end(), "1 * 0 0"), browses.end());
}

TEST_F(OpcLinkItemBrowsers, ConfirmedItemsAreValidatedForTheirTypeAndAccess) {
  factory_->counters.browsePaths = {u"Plant/Speed", u"Plant/Level", u"Plant/Gone"};
  // Three outcomes in one branch: a scalar item, an array that can only be read, and an item the
  // server lists while browsing but does not know when validating.
  factory_->counters.canonicalTypes[u"Plant.Speed"] = VT_R4;
  factory_->counters.canonicalTypes[u"Plant.Level"] = VT_ARRAY | VT_I2;
  factory_->counters.accessRights[u"Plant.Level"] = OPC_READABLE;
  factory_->counters.unknownItems = {u"Plant.Gone"};
  Import([&](CWnd& browser, CTreeCtrl& tree) {
    ClickLabel(tree, Find(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant"));
    ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddBranchButton)));
    ASSERT_TRUE(user::Click(browser, IDOK));
  });
  // One call carries all items, in the order of the list, instead of one call per item.
  EXPECT_EQ(CallsOf("ValidateItems"), std::vector<std::string>{"ValidateItems Plant.Gone Plant.Level Plant.Speed"});
  struct Expected {
    const char* itemId;
    bool validated;
    int dataType;
    int access;
  };
  const std::vector<ImportItem> items = DeviceProp().ImportItems();
  // The unknown item stays in the list, marked as not validated; it is not dropped.
  ASSERT_EQ(items.size(), 3u);
  // Plant.Gone has type -1 and access 0. Plant.Level is an array of VT_I2, expected as
  // DATATYPE_SHORT plus 20, and being readable alone gives access 0. Plant.Speed keeps the
  // server's default rights and gets access 1.
  for (const Expected& e : {Expected{"Plant.Gone", false, -1, 0}, Expected{"Plant.Level", true, DATATYPE_SHORT + 20, 0},
                            Expected{"Plant.Speed", true, DATATYPE_FLOAT, 1}}) {
    // Looked up by ID, so the checks do not depend on the order of the list.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const ImportItem& item) { return Narrow(item.itemId) == e.itemId; });
    ASSERT_NE(found, items.end()) << e.itemId;
    EXPECT_EQ(found->validated, e.validated) << e.itemId;
    EXPECT_EQ(found->dataType, e.dataType) << e.itemId;
    EXPECT_EQ(found->access, e.access) << e.itemId;
  }
  // The sheet was cancelled: the list stands, but is not pending.
  EXPECT_FALSE(DeviceProp().IsImportPending());
}

TEST_F(OpcLinkItemBrowsers, AnEmptyImportEmptiesTheListAndLeavesNothingPending) {
  factory_->counters.browsePaths = {u"Plant/Speed"};
  ImportItem kept;
  kept.itemId = u"Old.Item";
  kept.tagName = u"Item";
  // Put there before the browser opens, to show that OK replaces the old list instead of adding to
  // it.
  DeviceProp().AddImportItem(kept);
  // Confirmed twice, in the browser and in the sheet, so the missing pending mark comes from the
  // empty list and not from a cancel.
  Import([&](CWnd& browser, CTreeCtrl&) { ASSERT_TRUE(user::Click(browser, IDOK)); }, true);
  EXPECT_TRUE(ImportList().empty());
  EXPECT_FALSE(DeviceProp().IsImportPending());
  // With no items there is nothing to ask the server, so no validation call is made.
  EXPECT_TRUE(CallsOf("ValidateItems").empty());
}

TEST_F(OpcLinkItemBrowsers, AServerThatStopsMidBrowseIsToldOnceAndTheChosenItemsStillCount) {
  factory_->counters.browsePaths = {u"Plant/Speed", u"Other/Level"};
  Import(
      [&](CWnd& browser, CTreeCtrl& tree) {
        HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
        ClickLabel(tree, Find(tree, Expand(tree, root, "Plant"), "Speed"));
        ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddItemsButton)));
        // Set once Plant has been read and its leaf added, so the failure meets the next branch to
        // be opened.
        factory_->calls.SetPlan(sim::CallPlan().From(
            "BrowseOPCItemIDs", 1, {.kind = sim::CallFaultKind::Result, .result = static_cast<long>(0x800706BA)}));
        // Created inside the script, so it holds just the boxes shown from here on.
        const ScriptedMessageBoxes boxes;
        Expand(tree, root, "Other");
        ASSERT_EQ(Texts(boxes).size(), 1u);
        EXPECT_EQ(Texts(boxes)[0],
                  u"Error encountered during import item browse. Server 'localhost//Nx.FakeBrowse.1' may have stopped "
                  u"running.");
        // Whatever could lead to another browse is disabled, and Add and Remove with it; the list
        // itself stays enabled.
        for (const UINT id : {kItemTree, kLeafFilterEdit, kTypeFilterList, kAccessFilterList, kAddItemsButton,
                              kRemoveItemsButton, kAddBranchButton}) {
          EXPECT_FALSE(Enabled(browser, id)) << id;
        }
        EXPECT_TRUE(Enabled(browser, kImportList));
        const std::size_t browses = CallsOf("BrowseOPCItemIDs").size();
        // No more browsing for the dialog's life, and no second message.
        EXPECT_FALSE(user::ChooseItem(browser, static_cast<int>(kTypeFilterList), 1));
        // The count taken before the attempt is unchanged: a disabled filter sends no call to the
        // server.
        EXPECT_EQ(CallsOf("BrowseOPCItemIDs").size(), browses);
        EXPECT_EQ(Texts(boxes).size(), 1u);
        ASSERT_TRUE(user::Click(browser, IDOK));
      },
      true);
  // Speed was added before the failure, and OK still passes it on to the device.
  EXPECT_EQ(ImportList(), std::vector<std::string>{"Plant|Speed|Plant.Speed"});
  EXPECT_TRUE(DeviceProp().IsImportPending());
}

TEST_F(OpcLinkItemBrowsers, AWalkBelowABranchStopsAtItsDepthLimitAndKeepsWhatItFound) {
  // A chain of 70 branches with a leaf at each level.
  std::u16string path;
  for (int level = 1; level <= 70; ++level) {
    // Writes the level with two digits: level 7 adds "B07/" and level 12 adds "B12/". The path
    // grows with each round, so the second leaf is B01/B02/x.
    path += u"B" + std::u16string(1, static_cast<char16_t>(u'0' + level / 10)) +
            std::u16string(1, static_cast<char16_t>(u'0' + level % 10)) + u"/";
    factory_->counters.browsePaths.push_back(path + u"x");
  }
  const ScriptedMessageBoxes boxes;
  Import([&](CWnd& browser, CTreeCtrl& tree) {
    ClickLabel(tree, Find(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "B01"));
    ASSERT_TRUE(user::Click(browser, static_cast<int>(kAddBranchButton)));
    // With one leaf per level, the number of lines equals the number of levels walked. The chain
    // of 70 must stay longer than kMaxBranchDepth, or the limit would not be reached.
    EXPECT_EQ(Lines(browser).size(), static_cast<std::size_t>(kMaxBranchDepth));
    EXPECT_TRUE(Enabled(browser, kItemTree));
    ASSERT_TRUE(user::Click(browser, IDOK));
  });
  // Reaching the limit is not treated as a failed browse: no message appears, and the tree stayed
  // enabled above.
  EXPECT_TRUE(Texts(boxes).empty());
  EXPECT_EQ(DeviceProp().ImportItems().size(), static_cast<std::size_t>(kMaxBranchDepth));
}

TEST_F(OpcLinkItemBrowsers, AnImportServerThatCannotBeUsedEndsTheBrowserWithAMessage) {
  struct Case {
    const WCHAR* progId;
    bool refuseBrowse;
    bool refuseGroup;
    bool refuseItemManagement;
    std::u16string message;
  };
  // The cases follow the stages of opening the browser: connecting, the browse interface, a group
  // for the validation, and that group's item management. Each refuses a single stage, which shows
  // which message belongs to it.
  for (const Case& c : {
           Case{u"Nx.Missing.1", false, false, false,
                u"Cannot browse OPC server 'localhost//Nx.Missing.1' - failed to connect."},
           Case{kProgId, true, false, false,
                u"Cannot browse OPC server 'localhost//Nx.FakeBrowse.1' - failed to obtain browse interface."},
           Case{kProgId, false, true, false,
                u"Cannot browse OPC server 'localhost//Nx.FakeBrowse.1' - failed to add group used for item "
                u"validation."},
           Case{kProgId, false, false, true,
                u"Cannot browse OPC server 'localhost//Nx.FakeBrowse.1' - failed to obtain item management interface "
                u"used for item validation."},
       }) {
    SCOPED_TRACE(std::string(c.message.begin(), c.message.end()));
    UseServer(c.progId);
    // Every switch is set for every case, including the empty call plan, so that a refusal does
    // not carry over into the next one.
    factory_->counters.answersBrowse = !c.refuseBrowse;
    factory_->counters.refuseItemManagement = c.refuseItemManagement;
    factory_->calls.SetPlan(
        c.refuseGroup ? sim::CallPlan().From("AddGroup", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL})
                      : sim::CallPlan());
    ImportItem kept;
    kept.itemId = u"Old.Item";
    // Emptied first, because the item of the previous case is still in the list. The new one has
    // neither group nor tag name and therefore reads "||Old.Item".
    DeviceProp().ClearImportItems();
    DeviceProp().AddImportItem(kept);
    const ScriptedMessageBoxes boxes;
    bool opened = false;
    Import([&](CWnd&, CTreeCtrl&) { opened = true; });
    // The script did not run, so the browser ended by itself and no OK could have replaced the
    // list.
    EXPECT_FALSE(opened);
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{c.message});
    // The device's list is untouched.
    EXPECT_EQ(ImportList(), std::vector<std::string>{"||Old.Item"});
  }
}

}  // namespace
}  // namespace nx::opclink::pages
