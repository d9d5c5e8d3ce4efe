// "Select OPC Server" driven headless, opened from the channel's OPC server page: the servers
// of this computer and of a test's other computers through their OPC server list objects, and
// a network tree the test supplies.
#include "drivers/clients/opclink/pages/server_browser.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/tests/tree_walk.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/paths/paths.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "platform/win/computer_name.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace nx::opclink::pages::testing;
using nx::com::testing::ClsidText;
using nx::com::testing::SetClassesRootDefault;
using nx::win::NetworkResource;

constexpr CLSID kOwn{0x6A1F0700, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x70}};
constexpr CLSID kBoth{0x6A1F0701, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x71}};
constexpr CLSID kOld{0x6A1F0702, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x72}};
constexpr CLSID kLate{0x6A1F0703, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x73}};

void RegisterServer(REFCLSID clsid, const std::u16string& progId, const std::u16string& program,
                    std::vector<CATID> categories) {
  SetClassesRootDefault(progId + u"\\CLSID", ClsidText(clsid));
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid) + u"\\ProgID", progId);
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid) + u"\\LocalServer32", program);
  nx::com::ComPtr<ICatRegister> registrar;
  ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                             registrar.ReceiveVoid()),
            S_OK);
  ASSERT_EQ(registrar->RegisterClassImplCategories(clsid, static_cast<ULONG>(categories.size()), categories.data()),
            S_OK);
}

class OpcLinkServerBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // This server itself lies in the program folder; the others elsewhere.
    RegisterServer(kOwn, u"Nx.Own.1", u"/opt/nexus/bin/nexhost", {CATID_OPCDAServer10, CATID_OPCDAServer20});
    RegisterServer(kBoth, u"Vendor.Both.2", u"/opt/vendor/both", {CATID_OPCDAServer10, CATID_OPCDAServer20});
    RegisterServer(kOld, u"Vendor.Old.1", u"/opt/vendor/old", {CATID_OPCDAServer10});
    ASSERT_EQ(nx::opc::RegisterServerList(&cookie_), S_OK);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  // Opens the browser from the channel's OPC server page; `script` acts on its tree and ends
  // it. The page's ProgID and machine edits afterwards.
  std::pair<CString, CString> Browse(const std::function<void(CWnd& browser, CTreeCtrl& tree)>& script) {
    DriverHost host(DRIVER_MODULE);
    EXPECT_TRUE(host.Start());
    FakeChannel& channel = host.AddChannel(u"Channel1");
    const std::unique_ptr<DriverPages> pages = MakeChannelPages(host, channel, false);
    std::pair<CString, CString> texts;
    RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) {
      CPropertyPage& page = Show(sheet, pages->Pages().at(0));
      page.SetDlgItemText(kProgIdEdit, u"Typed.Before.1");
      ScriptedDialogs browser{[&](CWnd& dialog) {
        auto* tree = dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(static_cast<int>(kServerTree)));
        ASSERT_NE(tree, nullptr);
        script(dialog, *tree);
      }};
      EXPECT_TRUE(user::Click(page, static_cast<int>(kSelectServerButton)));
      page.GetDlgItemText(kProgIdEdit, texts.first);
      page.GetDlgItemText(kMachineEdit, texts.second);
      EXPECT_TRUE(user::Click(sheet, IDCANCEL));
    });
    return texts;
  }

  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  paths::ScopedProgramFolder folder_{u"/opt/nexus/bin/"};
  DWORD cookie_ = 0;
};

TEST_F(OpcLinkServerBrowser, ThisComputerListsEachServerOnceAndNeverThisOne) {
  const auto [progId, machine] = Browse([&](CWnd&, CTreeCtrl& tree) {
    EXPECT_EQ(Children(tree, TVI_ROOT), std::vector<std::string>{"Local Machine"}) << "no network";
    HTREEITEM local = Expand(tree, TVI_ROOT, "Local Machine");
    EXPECT_EQ(Children(tree, local), (std::vector<std::string>{"Vendor.Both.2", "Vendor.Old.1"}));
    // Choosing a server fills in its ProgID and (empty) machine; a double click ends with OK.
    HTREEITEM old = Find(tree, local, "Vendor.Old.1");
    ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), old));
    ASSERT_TRUE(user::DoubleClickTreeItem(tree.GetSafeHwnd(), old));
  });
  EXPECT_EQ(progId, CString(u"Vendor.Old.1"));
  EXPECT_EQ(machine, CString(u""));
}

TEST_F(OpcLinkServerBrowser, TheNetworkTreeListsDomainsComputersAndTheirServers) {
  // The test's other computer answers for one name at a time: PC1, then this computer's own.
  const nx::win::ScopedComputerName name(u"PLANT-HOST");
  std::optional<nx::com::ScopedRemoteMachine> machine(std::in_place, u"PC1");
  machine->Register(CLSID_OpcServerList, nx::opc::ServerListClassObject());
  const nx::win::ScopedNetwork network(
      {{RESOURCEDISPLAYTYPE_NETWORK,
        RESOURCEUSAGE_CONTAINER,
        u"",
        u"Windows Network",
        u"Microsoft Windows Network",
        {{RESOURCEDISPLAYTYPE_DOMAIN,
          RESOURCEUSAGE_CONTAINER,
          u"PLANT",
          u"",
          u"Microsoft Windows Network",
          {{RESOURCEDISPLAYTYPE_SERVER, RESOURCEUSAGE_CONTAINER, u"\\\\PC1", u"", u"", {}},
           {RESOURCEDISPLAYTYPE_SERVER, RESOURCEUSAGE_CONTAINER, u"\\\\PLANT-HOST", u"", u"", {}}}}}}});
  ScriptedPopupMenus menus;
  const auto [progId, chosenMachine] = Browse([&](CWnd& browser, CTreeCtrl& tree) {
    EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<std::string>{"Local Machine", "Remote Machine"}));
    HTREEITEM remote = Expand(tree, TVI_ROOT, "Remote Machine");
    EXPECT_EQ(Children(tree, remote), std::vector<std::string>{"Windows Network"});
    HTREEITEM windows = Expand(tree, remote, "Windows Network");
    HTREEITEM plant = Expand(tree, windows, "PLANT");
    EXPECT_EQ(Children(tree, plant), (std::vector<std::string>{"PC1", "PLANT-HOST"}));
    HTREEITEM pc = Expand(tree, plant, "PC1");
    EXPECT_EQ(Children(tree, pc), (std::vector<std::string>{"Nx.Own.1", "Vendor.Both.2", "Vendor.Old.1"}))
        << "this server's program is another computer's there";
    machine.reset();
    machine.emplace(u"PLANT-HOST");
    machine->Register(CLSID_OpcServerList, nx::opc::ServerListClassObject());
    HTREEITEM host = Expand(tree, plant, "PLANT-HOST");
    EXPECT_EQ(Children(tree, host), (std::vector<std::string>{"Vendor.Both.2", "Vendor.Old.1"}));
    // Each node shows the image of its kind.
    ExpectImages(tree, kServerNodeBitmap, 6);
    const std::pair<HTREEITEM, int> images[] = {
        {tree.GetRootItem(), 0}, {remote, 1}, {windows, 2}, {plant, 3}, {pc, 4}, {Find(tree, pc, "Vendor.Both.2"), 5}};
    for (const auto& [item, image] : images) EXPECT_EQ(ImageOf(tree, item), image) << image;
    ASSERT_TRUE(user::ClickTreeItem(tree.GetSafeHwnd(), Find(tree, pc, "Vendor.Both.2")));
    // A server node has no menu.
    ASSERT_TRUE(user::RightClickTreeItem(tree.GetSafeHwnd(), Find(tree, pc, "Vendor.Both.2")));
    EXPECT_TRUE(menus.Shown().empty());
    ASSERT_TRUE(user::Click(browser, IDOK));
  });
  EXPECT_EQ(progId, CString(u"Vendor.Both.2"));
  EXPECT_EQ(chosenMachine, CString(u"PC1"));
}

TEST_F(OpcLinkServerBrowser, ANodeIsListedOnceUntilItIsRefreshed) {
  ScriptedPopupMenus menus{kRefreshCommand};
  const auto [progId, machine] = Browse([&](CWnd& browser, CTreeCtrl& tree) {
    HTREEITEM local = Expand(tree, TVI_ROOT, "Local Machine");
    ASSERT_EQ(Children(tree, local).size(), 2u);
    RegisterServer(kLate, u"Vendor.Late.1", u"/opt/vendor/late", {CATID_OPCDAServer20});
    ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), local));  // collapses
    ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), local));  // expands again
    EXPECT_EQ(Children(tree, local).size(), 2u) << "not listed again";
    ASSERT_TRUE(user::RightClickTreeItem(tree.GetSafeHwnd(), local));
    ASSERT_EQ(menus.Shown().size(), 1u);
    ASSERT_TRUE(user::ClickTreeButton(tree.GetSafeHwnd(), local));
    // The servers of the version 1.0 category, then those of version 2.0 only.
    EXPECT_EQ(Children(tree, local), (std::vector<std::string>{"Vendor.Both.2", "Vendor.Old.1", "Vendor.Late.1"}));
    ASSERT_TRUE(user::Click(browser, IDCANCEL));
  });
  EXPECT_EQ(progId, CString(u"Typed.Before.1")) << "Cancel keeps the page's texts";
}

}  // namespace
}  // namespace nx::opclink::pages
