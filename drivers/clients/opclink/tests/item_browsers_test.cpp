// "Select Watchdog Item" driven headless from the device's watchdog page against a small OPC
// server of the test's process: flat and hierarchical address spaces, a branch chosen, a server
// that cannot be reached and one that fails while the user browses.
#include "drivers/clients/opclink/pages/item_browsers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/tests/tree_walk.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/com/class_registry.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace nx::opclink::pages::testing;
using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;

constexpr WCHAR kProgId[] = u"Nx.FakeBrowse.1";

class OpcLinkItemBrowsers : public DevicePagesFixture {
 protected:
  OpcLinkItemBrowsers() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    factory_->counters.answersBrowse = true;
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_FakeOpcServer, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
    const std::u16string clsid = nx::com::testing::ClsidText(CLSID_FakeOpcServer);
    nx::com::testing::SetClassesRootDefault(std::u16string(kProgId) + u"\\CLSID", clsid);
    nx::com::testing::SetClassesRootDefault(u"CLSID\\" + clsid + u"\\LocalServer32", u"/opt/elsewhere/fakeopc");
    OpenDevice(u"OPC DA");
    UseServer(kProgId);
    DeviceSettings settings = DeviceProp().Get();
    settings.updateMode = kModeException;
    settings.watchdogEnabled = true;
    settings.watchdogItemId = u"Kept.Item";
    DeviceProp().Set(settings);
  }
  void TearDown() override {
    factory_->calls.Release();
    CoRevokeClassObject(cookie_);
  }

  COpcDeviceProp& DeviceProp() { return *static_cast<COpcDeviceProp*>(device_->CustomProp()); }
  void UseServer(const WCHAR* progId) {
    auto& prop = *static_cast<COpcChannelProp*>(channel_->CustomProp());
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
      ScriptedDialogs browser{[&](CWnd& dialog) {
        auto* tree = dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(static_cast<int>(kItemTree)));
        ASSERT_NE(tree, nullptr);
        script(dialog, *tree);
      }};
      EXPECT_TRUE(user::Click(page, static_cast<int>(kWatchdogBrowseButton)));
      CString text;
      page.GetDlgItemText(kWatchdogItemEdit, text);
      itemId = Narrow(text);
      EXPECT_TRUE(user::Click(sheet, IDCANCEL));
    });
    return itemId;
  }
  static std::vector<std::u16string> Texts(const ScriptedMessageBoxes& boxes) {
    std::vector<std::u16string> texts;
    for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  ComPtr<FakeServerFactory> factory_;
  DWORD cookie_ = 0;
};

TEST_F(OpcLinkItemBrowsers, AChosenLeafGivesItsItemIdInEitherKindOfSpace) {
  factory_->counters.browsePaths = {u"Plant/Line1/Speed", u"Plant/Line1/Temp", u"Plant/Level", u"Top"};
  EXPECT_EQ(Browse([&](CWnd&, CTreeCtrl& tree) {
              EXPECT_EQ(Children(tree, TVI_ROOT), std::vector<std::string>{"Nx.FakeBrowse.1"});
              HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"Plant", "Top"}));
              HTREEITEM plant = Expand(tree, root, "Plant");
              EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"Level", "Line1"}));
              // Collapsed and opened again, a branch lists its children once.
              ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), plant));
              HTREEITEM line = Expand(tree, Expand(tree, root, "Plant"), "Line1");
              EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"Level", "Line1"}));
              HTREEITEM speed = Find(tree, line, "Speed");
              ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), speed));
              ASSERT_TRUE(user::DoubleClickTreeItem(tree.GetSafeHwnd(), speed));
            }),
            "Plant.Line1.Speed");
  factory_->counters.flatSpace = true;
  factory_->counters.browsePaths = {u"B.Y", u"A.X"};
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              HTREEITEM root = Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              EXPECT_EQ(Children(tree, root), (std::vector<std::string>{"A.X", "B.Y"}));
              ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), Find(tree, root, "B.Y")));
              ASSERT_TRUE(user::Click(browser, IDOK));
            }),
            "B.Y");
}

TEST_F(OpcLinkItemBrowsers, ABranchChosenKeepsThePagesItem) {
  factory_->counters.browsePaths = {u"Plant/Speed"};
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              HTREEITEM plant = Find(tree, Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1"), "Plant");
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
  for (const Case& c :
       {Case{u"Nx.Missing.1", false, u"Cannot browse OPC server 'localhost//Nx.Missing.1' - failed to connect."},
        Case{kProgId, true,
             u"Cannot browse OPC server 'localhost//Nx.FakeBrowse.1' - failed to obtain browse "
             u"interface."}}) {
    SCOPED_TRACE(std::string(c.message.begin(), c.message.end()));
    UseServer(c.progId);
    factory_->counters.answersBrowse = !c.refuseBrowse;
    const ScriptedMessageBoxes boxes;
    bool opened = false;
    EXPECT_EQ(Browse([&](CWnd&, CTreeCtrl&) { opened = true; }), "Kept.Item");
    EXPECT_FALSE(opened);
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{c.message});
  }
}

TEST_F(OpcLinkItemBrowsers, AFailingBrowseIsToldOnceAndDisablesTheTree) {
  factory_->counters.browsePaths = {u"Plant/Speed", u"Top"};
  factory_->calls.SetPlan(
      sim::CallPlan().From("BrowseOPCItemIDs", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  const ScriptedMessageBoxes boxes;
  EXPECT_EQ(Browse([&](CWnd& browser, CTreeCtrl& tree) {
              Expand(tree, TVI_ROOT, "Nx.FakeBrowse.1");
              EXPECT_FALSE(tree.IsWindowEnabled());
              ASSERT_TRUE(user::Click(browser, IDOK));
            }),
            "Kept.Item");
  ASSERT_EQ(Texts(boxes).size(), 1u);
  EXPECT_EQ(
      Texts(boxes)[0],
      u"Error encountered during import item browse. Server 'localhost//Nx.FakeBrowse.1' may have stopped running.");
}

}  // namespace
}  // namespace nx::opclink::pages
