// The browse panes of the main window: which servers each lists, the custom machines, and
// which drops a target pane takes.
#include "tools/dxclient/app/browse_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/user_input.h"
#include "platform/win/network.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::ui::DragStep;
using nx::ui::ScriptedDrags;

class BrowseViewTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
  }
  // The cast is unchecked, so pass only panes whose view is a CBrowseServerItemView, as the source
  // and target panes' views are.
  CBrowseServerItemView& Pane(CMainWnd::Pane pane) const {
    return static_cast<CBrowseServerItemView&>(app_->GetMainWnd()->GetPane(pane)->PaneView());
  }
  // A point on the item, in the tree's client coordinates.
  static CPoint On(CTreeCtrl& tree, HTREEITEM item) {
    // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not
    // beside it. The item has to be visible to have a rectangle, so its parents must be expanded
    // first.
    CRect rect;
    tree.GetItemRect(item, &rect, TRUE);
    return rect.CenterPoint();
  }
};

// Both panes look at the same machine with the same two servers; the source pane lists both, the
// target pane just the one marked as a DX server.
TEST_F(BrowseViewTest, TheTargetPaneListsOnlyDxServers) {
  CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
  ASSERT_NE(local, nullptr);
  const CLSID da{0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const CLSID dx{0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
  // The servers are marked before any pane expands the computer, because a node's children are
  // worked out when it is filled.
  local->FindOrCreateServer(u"Sim.DaOnly", &da)->SetDxServer(false);
  local->FindOrCreateServer(u"Sim.Dx", &dx)->SetDxServer(true);
  for (const auto& [pane, servers] :
       {std::pair{CMainWnd::kSourcePane, std::vector<std::u16string>{u"Sim.DaOnly", u"Sim.Dx"}},
        std::pair{CMainWnd::kTargetPane, std::vector<std::u16string>{u"Sim.Dx"}}}) {
    CTreeCtrl& tree = Pane(pane).GetTreeCtrl();
    HTREEITEM computer = tree.GetRootItem();
    tree.Expand(computer, TVE_EXPAND);
    EXPECT_EQ(testing::TreeChildren(tree, computer), servers) << pane;
    EXPECT_TRUE(NodeOf(tree, computer)->IsFilled());
    // Resetting leaves one child with an empty text, the placeholder that keeps the node
    // expandable, so that it can be filled again later.
    Pane(pane).ResetNode(computer);
    EXPECT_FALSE(NodeOf(tree, computer)->IsFilled()) << "refreshing empties it again";
    EXPECT_EQ(testing::TreeChildren(tree, computer), std::vector<std::u16string>{u""});
  }
  CString caption;
  Pane(CMainWnd::kTargetPane).GetWindowText(caption);
  EXPECT_EQ(caption, app_->LoadText(CBrowseServerItemView::kTextTargetPane));
}

TEST_F(BrowseViewTest, CustomMachinesFollowTheListWhileTheirRootIsOpen) {
  // SetUp has already started a client without a network. It is ended and started again with one
  // in place, even though empty, before the root of the custom machines is asked for.
  Stop();
  nx::win::ScopedNetwork network({});
  ASSERT_TRUE(Start());
  // Added in reverse order to show that the tree sorts the names.
  app_->AddCustomMachine(u"hostB");
  app_->AddCustomMachine(u"hostA");
  CBrowseServerItemView& pane = Pane(CMainWnd::kSourcePane);
  CTreeCtrl& tree = pane.GetTreeCtrl();
  HTREEITEM root = pane.GetCustomMachinesRoot();
  ASSERT_NE(root, nullptr);
  tree.Expand(root, TVE_EXPAND);
  EXPECT_EQ(testing::TreeChildren(tree, root), (std::vector<std::u16string>{u"hostA", u"hostB"}));
  const CString added(u"host0");
  app_->AddCustomMachine(added);
  // Changing the list and telling the panes are separate steps. The message carries the address of
  // the CString, so the string must outlive the call; the tree is checked without pumping
  // messages, so the panes have to act on it at once.
  app_->NotifyViews(kNotifyMachineAdded, reinterpret_cast<LPARAM>(&added));
  // Written in another case than the added "hostB": both the list and the tree have to match names
  // without regard to case.
  const CString removed(u"HOSTB");
  app_->RemoveCustomMachine(removed);
  app_->NotifyViews(kNotifyMachineRemoved, reinterpret_cast<LPARAM>(&removed));
  EXPECT_EQ(testing::TreeChildren(tree, root), (std::vector<std::u16string>{u"host0", u"hostA"}));
  // host0 sorts before hostA, so the first child is the machine just added.
  tree.SelectItem(tree.GetChildItem(root));
  EXPECT_EQ(pane.GetSelectionKind(), kNodeCustomMachine);
  EXPECT_EQ(std::u16string_view(pane.GetSelectedCustomMachine()), u"host0");
}

// The nodes are inserted by hand, so the drop rules are tested without a server. Dropping is first
// asked about point by point, then carried out by a scripted drag.
TEST_F(BrowseViewTest, ALeafIsDroppedOnlyOntoAnotherLeaf) {
  CBrowseServerItemView& source = Pane(CMainWnd::kSourcePane);
  CBrowseServerItemView& target = Pane(CMainWnd::kTargetPane);
  HTREEITEM server = target.InsertNode(nullptr, u"Sim.Dx", CString(), kNodeOpcServer, nullptr, false);
  HTREEITEM branch = target.InsertNode(server, u"Line1", CString(), kNodeBranch, nullptr, false);
  HTREEITEM memory = target.InsertNode(branch, u"Memory1", u"Line1.Memory1", kNodeLeaf, nullptr, false);
  HTREEITEM self = source.InsertNode(nullptr, u"Ramp", u"Sim.Ramp", kNodeLeaf, nullptr, false);
  // Both parents are opened so that the memory leaf becomes visible and On can find its rectangle.
  for (HTREEITEM open : {server, branch}) {
    NodeOf(target.GetTreeCtrl(), open)->SetFilled(true);  // filled here, not by browsing a server
    target.GetTreeCtrl().Expand(open, TVE_EXPAND);
  }
  CTreeNodeData* ramp = NodeOf(source.GetTreeCtrl(), self);
  // The very node that lies under the drop point, used for the case of a leaf dropped onto itself.
  CTreeNodeData* memoryNode = NodeOf(target.GetTreeCtrl(), memory);
  EXPECT_EQ(target.GetTreeCtrl().GetChildItem(memory), nullptr);
  struct Case {
    const char* name;
    CTreeNodeData* dragged;
    HTREEITEM onto;
    DROPEFFECT effect;
  };
  const Case cases[] = {
      {"a leaf onto another leaf", ramp, memory, DROPEFFECT_MOVE},
      {"a leaf onto itself", memoryNode, memory, DROPEFFECT_NONE},
      {"onto a branch", ramp, branch, DROPEFFECT_NONE},
      {"onto a server", ramp, server, DROPEFFECT_NONE},
      {"nothing dragged", nullptr, memory, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    // The point is in the client coordinates of the target tree, as On returns it.
    EXPECT_EQ(target.DropEffectAt(c.dragged, On(target.GetTreeCtrl(), c.onto)), c.effect) << c.name;
  }
  // The path joins the names of the node's ancestors and leaves out its own, Memory1.
  EXPECT_EQ(NodeOf(target.GetTreeCtrl(), memory)->GetPath(), u"/Sim.Dx/Line1");

  // A real drag from the source pane onto the memory leaf, and a branch that is not dragged.
  ScriptedDrags drags{{DragStep::Move(target.m_hWnd, On(target.GetTreeCtrl(), memory)), DragStep::Drop()}};
  EXPECT_EQ(source.DragItem(self), DROPEFFECT_MOVE);
  EXPECT_EQ(target.GetTreeCtrl().GetSelectedItem(), memory) << "the drop selects its target";
  EXPECT_EQ(target.DragItem(branch), DROPEFFECT_NONE);
  // A block of a handle no pane registered drops nothing.
  std::vector<CTreeNodeData*> nodes;
  // Registering and then withdrawing gives a handle that was once valid, so Read has to look it up
  // and report it as unknown.
  const nx::ui::DragHandle stale = DraggedBrowseNodes().Register(ramp);
  DraggedBrowseNodes().Withdraw(stale);
  EXPECT_EQ(DraggedBrowseNodes().Read(nx::ui::WriteLocalData(std::span(&stale, 1)), nodes),
            nx::ui::LocalData::UnknownObject);
}

// Goes through mouse input, where the previous test calls DragItem directly, so it also covers how
// the tree recognises a drag.
TEST_F(BrowseViewTest, AMouseDragFromALeafOfTheSourcePaneDropsOntoALeafOfTheTargetPane) {
  CBrowseServerItemView& source = Pane(CMainWnd::kSourcePane);
  CBrowseServerItemView& target = Pane(CMainWnd::kTargetPane);
  // Both leaves are roots, so nothing needs expanding for them to be visible.
  HTREEITEM memory = target.InsertNode(nullptr, u"Memory1", u"Line1.Memory1", kNodeLeaf, nullptr, false);
  HTREEITEM self = source.InsertNode(nullptr, u"Ramp", u"Sim.Ramp", kNodeLeaf, nullptr, false);
  CPoint from = On(source.GetTreeCtrl(), self);
  CPoint to = On(target.GetTreeCtrl(), memory);
  // The script takes the point while it is still in client coordinates. The two conversions below
  // change the points in place for DragMouse, so this line must stay above them.
  ScriptedDrags drags{{DragStep::Move(target.m_hWnd, to), DragStep::Drop()}};
  source.GetTreeCtrl().ClientToScreen(&from);
  target.GetTreeCtrl().ClientToScreen(&to);
  EXPECT_TRUE(nx::ui::user::DragMouse(from, to));
  EXPECT_EQ(source.GetTreeCtrl().GetSelectedItem(), self) << "the drag selects its leaf";
  EXPECT_EQ(target.GetTreeCtrl().GetSelectedItem(), memory) << "the drop selects its target";
}
}  // namespace
}  // namespace nx::dxclient
