// The DX server pane's configuration commands against the platform's fake OPC server with a
// configuration interface whose answers the test scripts: what is asked, what is sent
// (with or without the record's version) and what the tree shows afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/opc/opc_errors.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/browse_view.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_connection_dialog.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/source_server_dialog.h"
#include "tools/dxclient/app/tests/scripted_dx_server.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::ui::ScriptedDialogs;
using nx::ui::ScriptedMessageBoxes;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;
using testing::DxConfiguration;
using testing::DxScript;

// Drives the DX server pane's commands as a user's action would and compares what the scripted
// server was sent, which message boxes appeared and what the tree holds afterwards. Tests that
// need records put them into script_ before OpenFolder, so that the tree is built from them, and
// queue a failure code in script_.results before the command that is to meet it. Scripted dialogs
// and boxes must exist before the command starts, because it runs modally and returns only when
// they have been answered. Calls() turns the record of sent calls into strings that can be
// compared in order.
class DxCommandsTest : public testing::ScriptedDxServerTest {
 protected:
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    // A call that carried the record's version reads ModifyServers+version, and the same call
    // without it reads ModifyServers.
    for (const DxScript::Sent& sent : script_.sent) calls.push_back(sent.call + (sent.withVersion ? "+version" : ""));
    return calls;
  }
};

TEST_F(DxCommandsTest, AddingAConnectionWithoutSourceServersAndCancellingTheSourceServerAddsNothing) {
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  Tree().SelectItem(folder);
  ScriptedMessageBoxes boxes{IDYES};
  ScriptedDialogs dialogs{[](CWnd& confirm) { Click(confirm, IDYES); },
                          [](CWnd& sourceServer) { Click(sourceServer, IDCANCEL); }};
  Pane().OnAddDxConnection();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10028)));
  // Two empty texts would compare equal above, so the text itself must hold something.
  EXPECT_FALSE(app_->LoadText(10028).IsEmpty());
  // The two are the dialog answered with Yes and the cancelled source server dialog; a third would
  // be the connection dialog.
  EXPECT_EQ(dialogs.Shown().size(), 2u) << "no DX connection dialog";
  EXPECT_TRUE(script_.sent.empty());
  EXPECT_EQ(Tree().GetChildItem(folder), nullptr);
}

// The server refuses the versioned change with a mismatch. Yes sends the change again without the
// version, so two calls are recorded; No leaves it at the refused one.
TEST_F(DxCommandsTest, AChangedSourceServerIsModifiedAgainWithoutItsVersionOnlyWhenConfirmed) {
  script_.sources.push_back({u"Plant", u"opcda://host/Sim/{x}"});
  struct Case {
    const char* name;
    int answer;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{"yes", IDYES, {"ModifyServers+version", "ModifyServers"}}, Case{"no", IDNO, {"ModifyServers+version"}}}) {
    // Both cases share one fixture, so the calls of the yes case would otherwise be counted again
    // in the no case.
    script_.sent.clear();
    // One failure is scripted, for the call that carries the version.
    script_.results = {OPCDX_E_VERSION_MISMATCH};
    HTREEITEM folder = OpenFolder(kNodeSourceServersFolder);
    ASSERT_NE(folder, nullptr);
    Tree().SelectItem(Tree().GetChildItem(folder));
    ASSERT_EQ(Pane().GetSelectionKind(), kNodeSourceServer);
    ScriptedMessageBoxes boxes{c.answer};
    ScriptedDialogs dialogs{[](CWnd& dialog) {
      ReplaceText(dialog, CSourceServerDialog::kServerUrl, u"opcda://host/Sim/{y}");
      Click(dialog, IDOK);
    }};
    Pane().EditSourceServer();
    EXPECT_EQ(Calls(), c.calls) << c.name;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10008)));
    EXPECT_FALSE(app_->LoadText(10008).IsEmpty());
    EXPECT_NE(boxes.Boxes()[0].style & MB_DEFBUTTON2, 0u) << "No is the default";
  }
}

// An unknown item name in answer to a delete means that the record is already gone, which is what
// the user wanted. The client therefore finishes the deletion on its own side and shows no error.
TEST_F(DxCommandsTest, AConnectionAnotherClientDeletedLosesItsNodesWithoutAMessage) {
  // Two browse paths give one connection two nodes: Feed directly in the folder and Feed below
  // Line1/Pumps. TreeChildren lists direct children, so Pumps does not appear in the first
  // comparison.
  script_.connections.push_back({u"Feed", {u"/", u"/Line1/Pumps"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  std::vector<std::u16string> shown = testing::TreeChildren(Tree(), folder);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Line1", u"Feed"}));
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Pumps/Feed"), nullptr);
  script_.results = {OPCDX_E_UNKNOWN_ITEM_NAME};
  // No answer is scripted here; the object is needed to show that no box came up.
  ScriptedMessageBoxes boxes;
  Pane().DeleteDxConnection();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Calls(), std::vector<std::string>{"DeleteDXConnections+version"});
  EXPECT_EQ(Tree().GetChildItem(folder), nullptr) << "both nodes and the emptied folders are gone";
  // The client's own record has to go along with the nodes.
  EXPECT_EQ(server_->DxConnections().Find(u"Feed"), nullptr);
}

TEST_F(DxCommandsTest, TheServerCommandsAreOfferedByTheSelectedServersConnection) {
  CMainWnd& frame = *app_->GetMainWnd();
  // A frame routes commands through its active view, so the pane must be active for its command
  // states to be the ones asked for.
  frame.SetActiveView(&Pane());
  HTREEITEM computer = Tree().GetRootItem();
  // The computer is expanded first so that its server nodes are in the tree when FindChild looks
  // for one.
  Tree().Expand(computer, TVE_EXPAND);
  HTREEITEM server = Pane().FindChild(computer, u"Nx.Dx.1");
  ASSERT_NE(server, nullptr);
  Tree().SelectItem(server);
  struct Expected {
    UINT command;
    bool whileConnected;
    bool whileDisconnected;
  };
  // Of these five commands 40006 is the one offered without a connection; the other four need one.
  const Expected commands[] = {
      {40002, true, false}, {40003, true, false}, {40005, true, false}, {40006, false, true}, {40011, true, false}};
  // The disconnected state has to come first, because the loop connects the server and never
  // disconnects it.
  for (const bool connected : {false, true}) {
    if (connected) {
      ASSERT_TRUE(server_->Connect(false, true));
    }
    for (const Expected& e : commands) {
      EXPECT_EQ(nx::ui::IsCommandEnabled(frame, e.command), connected ? e.whileConnected : e.whileDisconnected)
          << e.command << (connected ? " connected" : " not connected");
    }
  }
  // The server is still connected and selected, so it is the change of view alone that turns 40002
  // off while 40005 stays available.
  frame.ShowMonitorView();
  EXPECT_FALSE(nx::ui::IsCommandEnabled(frame, 40002)) << "only in the configuration view";
  EXPECT_TRUE(nx::ui::IsCommandEnabled(frame, 40005));
}

TEST_F(DxCommandsTest, RefreshingAConnectionMovesItToItsNewBrowsePaths) {
  script_.connections.push_back({u"Feed", {u"/Line1"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Feed"), nullptr);
  // The record changes on the server only. The tree keeps showing Feed below Line1 until command
  // 40004 reads the record again.
  script_.connections[0].paths = {u"/Line2", u"/"};
  Pane().SendMessage(WM_COMMAND, 40004, 0);
  std::vector<std::u16string> lines;
  for (HTREEITEM child = Tree().GetChildItem(folder); child != nullptr; child = Tree().GetNextSiblingItem(child)) {
    lines.emplace_back(std::u16string_view(Tree().GetItemText(child)));
    for (const std::u16string& below : testing::TreeChildren(Tree(), child)) lines.push_back(u"  " + below);
  }
  // Line1 has vanished because Feed was its only connection. Line2 stands before the Feed of the
  // path / because folders sort before connections.
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"Line2", u"  Feed", u"Feed"}));
  // The node selected before the refresh is gone with its old path, so the selection has to move
  // to the first of the new paths, /Line2 and not /.
  CTreeNodeData* selected = NodeOf(Tree(), Tree().GetSelectedItem());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(std::u16string_view(selected->GetItemId()), u"/Line2/Feed");
}

// The rename meets a version mismatch first, so the nodes may change only after the repeated call
// without the version has gone through.
TEST_F(DxCommandsTest, ARenamedConnectionMovesItsNodesAfterTheForcedChange) {
  script_.connections.push_back({u"Feed", {u"/Line1"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Feed"), nullptr);
  script_.results = {OPCDX_E_VERSION_MISMATCH};
  ScriptedMessageBoxes boxes{IDYES};
  ScriptedDialogs dialogs{[](CWnd& connection) {
    ReplaceText(connection, CDxConnectionDialog::kName, u"Drain");
    Click(connection, IDOK);
  }};
  Pane().SendMessage(WM_COMMAND, kCmdEditRecord, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ModifyDXConnections+version", "ModifyDXConnections"}));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10016)));
  HTREEITEM line1 = Tree().GetChildItem(folder);
  ASSERT_NE(line1, nullptr);
  // The browse path is unchanged, so Line1 stays and its single child turns from Feed into Drain,
  // with no node left under the old name.
  EXPECT_EQ(testing::TreeChildren(Tree(), line1), std::vector<std::u16string>{u"Drain"});
}

TEST_F(DxCommandsTest, ADropAddsTheDraggedServerAsSourceServerAndConnectsTheTwoItems) {
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
  const CLSID simulator{0x44444444, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}};
  // The local computer knows this server, but script_.sources is empty, so the DX server does not
  // have it as a source server yet.
  COpcServerEntry* source = local->FindOrCreateServer(u"Sim.Source", &simulator);
  auto& browse = static_cast<CBrowseServerItemView&>(app_->GetMainWnd()->GetPane(CMainWnd::kSourcePane)->PaneView());
  // The text shown is Ramp, while the item identifier is Sim.Ramp; the latter has to arrive as the
  // source item of the connection.
  HTREEITEM ramp = browse.InsertNode(nullptr, u"Ramp", u"Sim.Ramp", kNodeLeaf, source, false);
  // The target leaf as the target pane makes it: below the server's node of that path.
  auto& target = static_cast<CBrowseServerItemView&>(app_->GetMainWnd()->GetPane(CMainWnd::kTargetPane)->PaneView());
  HTREEITEM computer =
      target.InsertNode(nullptr, GetLocalMachineLabel(), CString(), kNodeLocalComputer, nullptr, false);
  HTREEITEM serverNode = target.InsertNode(computer, u"Nx.Dx.1", CString(), kNodeOpcServer, server_, false);
  HTREEITEM memory = target.InsertNode(serverNode, u"Memory1", u"Mem.Memory1", kNodeLeaf, server_, false);

  ScriptedMessageBoxes boxes{IDYES};
  // The steps follow the order of the dialogs: the source server is named first, since the
  // connection refers to it by that name.
  ScriptedDialogs dialogs{[](CWnd& sourceServer) {
                            ReplaceText(sourceServer, CSourceServerDialog::kName, u"Simulator");
                            Click(sourceServer, IDOK);
                          },
                          [](CWnd& connection) {
                            ReplaceText(connection, CDxConnectionDialog::kName, u"Follow");
                            Click(connection, IDOK);
                          }};
  const DropPair pair{NodeOf(browse.GetTreeCtrl(), ramp), NodeOf(target.GetTreeCtrl(), memory)};
  // The message carries a pointer to a local pair. SendMessage returns after the message has been
  // handled, so the pair outlives its use; a posted message would not give that guarantee.
  app_->GetMainWnd()->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10027)));
  EXPECT_FALSE(app_->LoadText(10027).IsEmpty());
  // The source server has to be added before the connection that names it, so the order of the
  // calls matters here.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"AddServers", "AddDXConnections"}));
  ASSERT_EQ(script_.sources.size(), 1u);
  // The user typed just a name, so the address must have come from the dragged leaf's server
  // entry.
  EXPECT_EQ(script_.sources[0].url, std::u16string_view(source->GetItemUrl()));
  EXPECT_EQ(DxConfiguration::lastSourceServer, u"Simulator");
  EXPECT_EQ(DxConfiguration::lastSourceItem, u"Sim.Ramp");
  EXPECT_EQ(DxConfiguration::lastTargetItem, u"Mem.Memory1");
  EXPECT_FALSE(testing::TreeChildren(Tree(), folder).empty()) << "the new connection is shown";

  // Dropping again: the server already is a source server, so no question is asked.
  ScriptedMessageBoxes none;
  // One step is enough this time, because the connection dialog is the only one to appear.
  ScriptedDialogs again{[](CWnd& connection) {
    ReplaceText(connection, CDxConnectionDialog::kName, u"Follow2");
    Click(connection, IDOK);
  }};
  app_->GetMainWnd()->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
  EXPECT_TRUE(none.Boxes().empty());
  EXPECT_EQ(again.Shown().size(), 1u);
}

}  // namespace
}  // namespace nx::dxclient
