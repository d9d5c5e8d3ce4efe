// The tree panes' context menus, keys and node images, with a server of the platform's fake
// OPC server that connects and disconnects for real.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/opc/tests/fake_opc_server.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/image_list.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/paint.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/browse_server_dialog.h"
#include "tools/dxclient/app/browse_view.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;
using nx::ui::ScriptedPopupMenus;
namespace user = nx::ui::user;

// The image an item shows (not selected).
int ImageOf(CTreeCtrl& tree, HTREEITEM item) {
  TVITEMW request{};
  request.mask = TVIF_IMAGE;
  request.hItem = item;
  return tree.GetItem(&request) ? request.iImage : -1;
}

class PaneMenusTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    ASSERT_EQ(CoRegisterClassObject(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
    ASSERT_NE(local, nullptr);
    server_ = local->FindOrCreateServer(u"Nx.Fake.1", &CLSID_FakeOpcServer);
    ASSERT_NE(server_, nullptr);
    // Not an OPC DX server, so that it connects without a configuration interface; the tests
    // put its node in the DX server pane themselves.
    server_->SetDxServer(false);
  }
  void TearDown() override {
    Stop();
    factory_->calls.Close();
    CoRevokeClassObject(cookie_);
    ClientTest::TearDown();
  }
  CMainWnd& Frame() const { return *app_->GetMainWnd(); }
  CNodeTreeView& Pane(CMainWnd::Pane pane) const {
    return static_cast<CNodeTreeView&>(Frame().GetPane(pane)->PaneView());
  }
  CDxServerView& DxPane() const { return static_cast<CDxServerView&>(Pane(CMainWnd::kDxServerPane)); }
  // The server's node, the only child of the pane's computer, put there by hand (no
  // discovery), the computer counted as filled.
  HTREEITEM ServerNode(CNodeTreeView& pane) const {
    CTreeCtrl& tree = pane.GetTreeCtrl();
    HTREEITEM computer = tree.GetRootItem();
    NodeOf(tree, computer)->SetFilled(true);
    DeleteChildren(tree, computer);
    return pane.InsertNode(computer, u"Nx.Fake.1", CString(), kNodeOpcServer, server_, false);
  }
  // The commands of the menu a right click on the item shows (0: a separator); nothing shown
  // gives none. The entries' texts are checked against the main window's menu.
  std::vector<UINT> MenuAt(CNodeTreeView& pane, HTREEITEM item) {
    ScriptedPopupMenus menus;
    EXPECT_TRUE(user::RightClickTreeItem(pane, item));
    EXPECT_EQ(pane.GetTreeCtrl().GetSelectedItem(), item) << "the item under the mouse is selected";
    std::vector<UINT> commands;
    const std::vector<std::vector<nx::ui::ShownMenuItem>> shown = menus.Shown();
    if (shown.empty()) return commands;
    EXPECT_EQ(shown.size(), 1u);
    CMenu* bar = CMenu::FromHandle(::GetMenu(Frame().m_hWnd));
    for (const nx::ui::ShownMenuItem& entry : shown.front()) {
      commands.push_back(entry.id);
      if (entry.id == 0) continue;
      CString text;
      bar->GetMenuString(entry.id, text, MF_BYCOMMAND);
      EXPECT_FALSE(text.IsEmpty()) << entry.id;
      EXPECT_EQ(entry.text, std::u16string_view(text)) << entry.id;
    }
    return commands;
  }

  ComPtr<FakeServerFactory> factory_;
  DWORD cookie_ = 0;
  COpcServerEntry* server_ = nullptr;
};

TEST_F(PaneMenusTest, TheDxServerPanesMenuFollowsTheNodeTheModeAndTheConnection) {
  CDxServerView& pane = DxPane();
  CTreeCtrl& tree = pane.GetTreeCtrl();
  HTREEITEM computer = tree.GetRootItem();
  HTREEITEM server = ServerNode(pane);
  HTREEITEM sources = pane.InsertNode(server, u"Sources", CString(), kNodeSourceServersFolder, server_, false);
  HTREEITEM source = pane.InsertNode(sources, u"Sim", CString(), kNodeSourceServer, server_, false);
  HTREEITEM connections = pane.InsertNode(server, u"Connections", CString(), kNodeConnectionsFolder, server_, false);
  HTREEITEM folder = pane.InsertNode(connections, u"Line1", CString(), kNodePathFolder, nullptr, false);
  HTREEITEM connection = pane.InsertNode(folder, u"Pump", u"/Line1/Pump", kNodeConnection, server_, false);
  HTREEITEM customs = pane.InsertNode(nullptr, u"Custom", CString(), kNodeDxCustomMachines, nullptr, false);
  HTREEITEM custom = pane.InsertNode(customs, u"host1", CString(), kNodeDxCustomMachine, nullptr, false);
  for (HTREEITEM open : {computer, server, sources, connections, folder, customs}) {
    NodeOf(tree, open)->SetFilled(true);  // filled here, not by asking a server
    tree.Expand(open, TVE_EXPAND);
  }

  struct Case {
    const char* name;
    HTREEITEM item;
    bool connected;
    std::vector<UINT> configuring;
    std::vector<UINT> monitoring;
  };
  const Case cases[] = {
      {"computer", computer, false, {40004}, {40004}},
      {"server, not connected", server, false, {40006, 0, 40004}, {40006, 0, 40004}},
      {"server, connected", server, true, {40005, 0, 40002, 40003, 0, 40011, 0, 40004}, {40005, 0, 40004}},
      {"source servers folder", sources, true, {40002, 0, 40004}, {40004}},
      {"source server", source, true, {40013, 40012, 0, 40004}, {40004}},
      {"connections folder", connections, true, {40003, 0, 40004}, {40004}},
      {"path folder", folder, true, {}, {}},
      {"connection", connection, true, {40013, 40012, 0, 40004}, {40004}},
      {"custom machines", customs, false, {40001}, {}},
      {"custom machine", custom, false, {40013, 0, 40004}, {40004}},
  };
  for (const bool monitor : {false, true}) {
    app_->NotifyViews(kNotifyViewMode, monitor ? 1 : 0);
    for (const Case& c : cases) {
      if (c.connected != server_->IsConnected()) {
        if (c.connected) {
          ASSERT_TRUE(server_->Connect(false, true));
        } else {
          server_->Disconnect(true);
        }
      }
      EXPECT_EQ(MenuAt(pane, c.item), monitor ? c.monitoring : c.configuring)
          << c.name << (monitor ? " (monitor mode)" : "");
    }
  }
  app_->NotifyViews(kNotifyViewMode, 0);

  // A right click beside the items clears the selection and shows nothing.
  ScriptedPopupMenus none;
  CRect area;
  pane.GetWindowRect(&area);
  ASSERT_TRUE(user::ClickAt(CPoint(area.left + 4, area.bottom - 4), nx::ui::MouseButton::Right));
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_TRUE(none.Shown().empty());

  // The chosen entry goes to the main window, which routes it as a menu bar command: the
  // active pane disconnects its selected server.
  ASSERT_TRUE(server_->Connect(false, true));
  {
    ScriptedPopupMenus choose{40005};
    ASSERT_TRUE(user::RightClickTreeItem(pane, server));
    nx::ui::PumpMessages();
  }
  EXPECT_FALSE(server_->IsConnected());
}

TEST_F(PaneMenusTest, TheBrowsePanesMenuFollowsTheNodeAndTheConnection) {
  CNodeTreeView& pane = Pane(CMainWnd::kSourcePane);
  CTreeCtrl& tree = pane.GetTreeCtrl();
  HTREEITEM computer = tree.GetRootItem();
  HTREEITEM server = ServerNode(pane);
  HTREEITEM branch = pane.InsertNode(server, u"Line1", CString(), kNodeBranch, server_, false);
  HTREEITEM leaf = pane.InsertNode(branch, u"Ramp", u"Line1.Ramp", kNodeLeaf, server_, false);
  HTREEITEM customs = pane.InsertNode(nullptr, u"Custom", CString(), kNodeCustomMachines, nullptr, false);
  HTREEITEM custom = pane.InsertNode(customs, u"host1", CString(), kNodeCustomMachine, nullptr, false);
  for (HTREEITEM open : {computer, server, branch, customs}) {
    NodeOf(tree, open)->SetFilled(true);  // filled here, not by browsing the server
    tree.Expand(open, TVE_EXPAND);
  }

  EXPECT_EQ(MenuAt(pane, server), (std::vector<UINT>{40006, 0, 40004}));
  ASSERT_TRUE(server_->Connect(false, true));
  EXPECT_EQ(MenuAt(pane, server), (std::vector<UINT>{40005, 0, 40004}));
  EXPECT_EQ(MenuAt(pane, branch), std::vector<UINT>{40004});
  EXPECT_EQ(MenuAt(pane, leaf), std::vector<UINT>{});
  EXPECT_EQ(MenuAt(pane, customs), std::vector<UINT>{40001});
  EXPECT_EQ(MenuAt(pane, custom), (std::vector<UINT>{40013, 0, 40004}));

  // Space opens the selected item's menu at the item, as the right button does.
  tree.SelectItem(server);
  ScriptedPopupMenus menus;
  ASSERT_TRUE(user::PressKey(pane, VK_SPACE));
  const std::vector<std::vector<nx::ui::ShownMenuItem>> shown = menus.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front().front().id, 40005u);
  EXPECT_EQ(tree.GetSelectedItem(), server);
}

TEST_F(PaneMenusTest, TabMovesThroughTheTreePanesInTurn) {
  CMainWnd& frame = Frame();
  const CMainWnd::Pane turns[] = {CMainWnd::kSourcePane, CMainWnd::kTargetPane, CMainWnd::kDxServerPane};
  CMainWnd::Pane from = CMainWnd::kDxServerPane;
  for (const CMainWnd::Pane next : turns) {
    ASSERT_TRUE(user::PressKey(Pane(from), VK_TAB));
    nx::ui::PumpMessagesUntil([&] { return frame.GetActiveView() == &Pane(next); });
    EXPECT_EQ(frame.GetActiveView(), &Pane(next)) << "from pane " << from;
    EXPECT_EQ(::GetFocus(), Pane(next).m_hWnd);
    from = next;
  }
}

// A server's node shows whether its server is connected, the next time the pane is painted; a
// disconnected server's address space goes.
TEST_F(PaneMenusTest, AServerNodeShowsTheDisconnectedImageAndLosesItsAddressSpace) {
  struct Case {
    CMainWnd::Pane pane;
    int offlineImage;
  };
  for (const Case c : {Case{CMainWnd::kSourcePane, CBrowseServerItemView::kOfflineServerImage},
                       Case{CMainWnd::kDxServerPane, CDxServerView::kOfflineServerImage}}) {
    CNodeTreeView& pane = Pane(c.pane);
    CTreeCtrl& tree = pane.GetTreeCtrl();
    HTREEITEM computer = tree.GetRootItem();
    HTREEITEM server = ServerNode(pane);
    pane.InsertNode(server, u"Line1", CString(), kNodeBranch, server_, false);
    NodeOf(tree, server)->SetFilled(true);
    tree.Expand(computer, TVE_EXPAND);
    EXPECT_EQ(ImageOf(tree, server), c.offlineImage) << "listed before connecting";
    ASSERT_TRUE(server_->Connect(false, true));
    pane.Invalidate();
    UpdateWindow(pane.m_hWnd);
    EXPECT_EQ(ImageOf(tree, server), kNodeOpcServer) << c.pane;
    EXPECT_EQ(testing::TreeChildren(tree, server), std::vector<std::u16string>{u"Line1"});

    server_->Disconnect(true);
    pane.Invalidate();
    UpdateWindow(pane.m_hWnd);
    EXPECT_EQ(ImageOf(tree, server), c.offlineImage) << c.pane;
    EXPECT_FALSE(NodeOf(tree, server)->IsFilled());
    EXPECT_EQ(testing::TreeChildren(tree, server), std::vector<std::u16string>{u""}) << "only the placeholder";
  }
}

// Each tree's image list holds one image per node kind of its tree, cut from the text
// module's drawn bitmaps; the tool bar's bitmap holds one image per button.
TEST_F(PaneMenusTest, TheTreesAndTheToolBarTakeTheirImagesFromTheTextModule) {
  int dialogImages = -1;
  {
    nx::ui::ScriptedDialogs script{
        [&](CWnd& shown) { dialogImages = static_cast<CBrowseServerDialog&>(shown).NodeImages().GetImageCount(); }};
    CBrowseServerDialog dialog(*app_, 3);
    dialog.DoModal();
  }
  struct Case {
    const char* name;
    UINT bitmap;
    int imageWidth;
    int imageCount;
    int listed;  // the images of the tree's list; -1 for a bitmap no tree takes
  };
  const Case cases[] = {
      {"browse panes", 205, 16, 13, Pane(CMainWnd::kSourcePane).NodeImages().GetImageCount()},
      {"DX server pane", 207, 16, 15, Pane(CMainWnd::kDxServerPane).NodeImages().GetImageCount()},
      {"server browse dialog", 210, 16, 6, dialogImages},
      {"confirmation picture", 212, 32, 1, -1},
      {"tool bar", 214, 16, 6, -1},
  };
  const auto textModule = reinterpret_cast<HINSTANCE>(app_->GetTextModule());
  for (const Case& c : cases) {
    const std::optional<nx::ui::BitmapPixels> pixels = nx::ui::DeclaredBitmapPixels(textModule, c.bitmap);
    ASSERT_TRUE(pixels.has_value()) << c.name << ": declared and drawn";
    EXPECT_EQ(pixels->size.cx, c.imageWidth * c.imageCount) << c.name;
    EXPECT_EQ(pixels->pixels.size(), static_cast<std::size_t>(pixels->size.cx * pixels->size.cy)) << c.name;
    if (c.listed >= 0) {
      EXPECT_EQ(c.listed, c.imageCount) << c.name;
    }
  }
}

}  // namespace
}  // namespace nx::dxclient
