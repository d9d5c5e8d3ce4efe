// The DX server pane: its DX connections arranged in folders by their browse paths, the
// order of folders and connections, and what a selection shows in the property view.
#include "tools/dxclient/app/dx_server_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

// The texts below `item`, each indented by two spaces per level.
void Outline(CTreeCtrl& tree, HTREEITEM item, std::vector<std::u16string>& lines, const std::u16string& indent = u"") {
  // Goes depth first: a child's whole subtree is listed before its next sibling, so the lines read
  // as the expanded tree does. A leaf has no first child, which ends the recursion.
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    lines.push_back(indent + std::u16string(std::u16string_view(tree.GetItemText(child))));
    Outline(tree, child, lines, indent + u"  ");
  }
}

// Builds the server's node and its two folders by hand, without connecting to a server, so folder_
// starts empty and holds just what a test inserts. The server entry belongs to the machine and the
// items belong to the tree; the fixture merely remembers them.
class DxServerViewTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
    CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
    ASSERT_NE(local, nullptr);
    const CLSID dx{0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
    server_ = local->FindOrCreateServer(u"Sim.Dx", &dx);
    server_->SetDxServer(true);
    // The server's node and its folders as expanding a connected server makes them.
    HTREEITEM computer = Pane().GetTreeCtrl().GetRootItem();
    // The computer counts as filled and loses its present children, so the nodes inserted below
    // are the only ones under it.
    NodeOf(Tree(), computer)->SetFilled(true);
    DeleteChildren(Tree(), computer);
    serverItem_ = Pane().InsertNode(computer, u"Sim.Dx", CString(), kNodeOpcServer, server_, false);
    sourceFolder_ =
        Pane().InsertNode(serverItem_, u"Source servers", CString(), kNodeSourceServersFolder, server_, false);
    folder_ = Pane().InsertNode(serverItem_, u"DX connections", CString(), kNodeConnectionsFolder, server_, false);
    for (HTREEITEM filled : {serverItem_, sourceFolder_, folder_}) NodeOf(Tree(), filled)->SetFilled(true);
  }
  CDxServerView& Pane() const {
    // The cast is not checked at run time: the pane at kDxServerPane has to hold a CDxServerView.
    return static_cast<CDxServerView&>(app_->GetMainWnd()->GetPane(CMainWnd::kDxServerPane)->PaneView());
  }
  CTreeCtrl& Tree() const { return Pane().GetTreeCtrl(); }
  // The item identifier of the item's node; empty without a node.
  std::u16string IdOf(HTREEITEM item) const {
    CTreeNodeData* node = NodeOf(Tree(), item);
    return node != nullptr ? std::u16string(std::u16string_view(node->GetItemId())) : std::u16string();
  }
  std::vector<std::u16string> Connections() const {
    std::vector<std::u16string> lines;
    Outline(Tree(), folder_, lines);
    return lines;
  }
  // A connection record of the server, with its browse paths.
  void AddRecord(const WCHAR* name, std::vector<std::u16string> paths) {
    std::vector<LPWSTR> pointers;
    // The structure takes raw, writable strings. The pointers lead into the by-value parameter, so
    // its strings must not be changed or moved before AddFromStruct has returned.
    for (std::u16string& path : paths) pointers.push_back(path.data());
    std::u16string item = std::u16string(u"DX/") + name;
    // The braces zero the whole structure, so the members not set below are null or 0.
    OpcDxConnection connection{};
    // The cast only satisfies the member's type; callers pass literals, which must not be written
    // to.
    connection.szName = const_cast<LPWSTR>(name);
    connection.szItemName = item.data();
    connection.dwBrowsePathCount = static_cast<DWORD>(pointers.size());
    connection.pszBrowsePaths = pointers.data();
    server_->DxConnections().AddFromStruct(connection);
  }

  COpcServerEntry* server_ = nullptr;
  HTREEITEM serverItem_ = nullptr;
  HTREEITEM sourceFolder_ = nullptr;
  HTREEITEM folder_ = nullptr;
};

TEST_F(DxServerViewTest, AConnectionShowsOncePerBrowsePathAndDeletingItPrunesItsFolders) {
  const std::vector<CString> paths{u"/", u"/Line1/Pumps"};
  Pane().InsertConnectionNodes(folder_, u"Feed", paths, server_);
  Pane().InsertConnectionNodes(folder_, u"Drain", {u"/Line1"}, server_);
  Pane().InsertConnectionNodes(folder_, u"FEED", paths, server_);  // the same name again
  Pane().SortConnections(folder_);
  // The path / puts Feed straight into the folder, and /Line1/Pumps puts it two folders down.
  // Pumps precedes Drain, although D comes before P, because folders sort first. FEED has added
  // nothing under either path.
  EXPECT_EQ(Connections(), (std::vector<std::u16string>{u"Line1", u"  Pumps", u"    Feed", u"  Drain", u"Feed"}));
  // Each pair holds the path asked for and the identifier found. The lookup ignores case but the
  // node keeps its inserted spelling, so feed finds Feed; an unknown path selects nothing, which
  // IdOf reports as an empty string.
  for (const auto& [asked, found] : {std::pair{u"/Line1/Pumps/feed", u"/Line1/Pumps/Feed"},
                                     std::pair{u"/Feed", u"/Feed"}, std::pair{u"/Line2/Feed", u""}}) {
    HTREEITEM item = Pane().SelectConnection(folder_, asked);
    EXPECT_EQ(IdOf(item), found);
    if (item != nullptr) {
      EXPECT_EQ(Tree().GetSelectedItem(), item);
    }
  }

  // Both nodes go, whatever the case of the name. Pumps is then empty and goes too, while removal
  // stops at Line1.
  Pane().RemoveConnectionNodes(folder_, u"feed", paths);
  EXPECT_EQ(Connections(), (std::vector<std::u16string>{u"Line1", u"  Drain"})) << "Line1 still holds Drain";
  Pane().RemoveConnectionNodes(folder_, u"Drain", {u"/Line1"});
  EXPECT_TRUE(Connections().empty());
  // The pruning climbs from an emptied folder to its parent and has to stop here, even though this
  // folder is now empty as well.
  EXPECT_EQ(Tree().GetParentItem(folder_), serverItem_) << "the DX connections folder itself stays";
}

TEST_F(DxServerViewTest, FoldersSortBeforeConnectionsAndNamesByCodePoint) {
  Pane().InsertConnectionNodes(folder_, u"b", {u"/"}, server_);
  Pane().InsertConnectionNodes(folder_, u"a", {u"/"}, server_);
  Pane().InsertConnectionNodes(folder_, u"Zone", {u"/zeta"}, server_);
  Pane().InsertConnectionNodes(folder_, u"B", {u"/"}, server_);  // same name ignoring case: not inserted
  Pane().InsertConnectionNodes(folder_, u"B", {u"/alpha"}, server_);
  Pane().InsertConnectionNodes(folder_, u"b", {u"/alpha"}, server_);
  // The folder names ignore case too: Beta joins the existing alpha instead of opening a second
  // folder named Alpha.
  Pane().InsertConnectionNodes(folder_, u"Beta", {u"/Alpha"}, server_);
  Pane().SortConnections(folder_);
  // The spelling inserted first wins, so the outer level keeps b and the folder alpha keeps B. B
  // precedes Beta because it is the beginning of it.
  EXPECT_EQ(Connections(), (std::vector<std::u16string>{u"alpha", u"  B", u"  Beta", u"zeta", u"  Zone", u"a", u"b"}));
}

TEST_F(DxServerViewTest, FindsTheFoldersOfAServerByItsPath) {
  CString path;
  // A server's path is the computer's name followed by the server's. Format takes variable
  // arguments, so the CString is passed as the plain pointer that %s reads.
  path.Format(u"/%s/Sim.Dx", static_cast<const WCHAR*>(GetLocalMachineLabel()));
  EXPECT_EQ(Pane().FindDxConnectionsFolder(path), folder_);
  EXPECT_EQ(Pane().FindSourceServersFolder(path), sourceFolder_);
  path.MakeUpper();
  EXPECT_EQ(Pane().FindDxConnectionsFolder(path), folder_) << "names ignore case";
  // The path of a node below the server still finds the server's folder.
  EXPECT_EQ(Pane().FindDxConnectionsFolder(path + u"/DX connections/Line1"), folder_);
  // The server's name alone is not enough: under an unknown computer nothing is found, and an
  // empty path finds nothing either.
  EXPECT_EQ(Pane().FindDxConnectionsFolder(u"/Elsewhere/Sim.Dx"), nullptr);
  EXPECT_EQ(Pane().FindDxConnectionsFolder(u""), nullptr);
}

TEST_F(DxServerViewTest, ASelectedRecordIsBoldAndAFolderShowsNone) {
  // The record and the tree node are made by separate calls; RecordOf has to lead from the node to
  // the record of the same name.
  AddRecord(u"Feed", {u"/Line1"});
  Pane().InsertConnectionNodes(folder_, u"Feed", {u"/Line1"}, server_);
  HTREEITEM feed = Pane().SelectConnection(folder_, u"/Line1/Feed");
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(Pane().RecordOf(feed), server_->DxConnections().Find(u"Feed"));
  // The result is masked again so that any other state bits it carries do not count.
  EXPECT_NE(Tree().GetItemState(feed, TVIS_BOLD) & TVIS_BOLD, 0u);
  EXPECT_EQ(Pane().GetSelectionKind(), kNodeConnection);
  HTREEITEM line1 = Tree().GetParentItem(feed);
  Tree().SelectItem(line1);
  EXPECT_EQ(Pane().RecordOf(line1), nullptr);
  // Bold follows the selection, so Feed loses it at once, and the folder does not take it over
  // because it has no record to show.
  EXPECT_EQ(Tree().GetItemState(feed, TVIS_BOLD) & TVIS_BOLD, 0u);
  EXPECT_EQ(Tree().GetItemState(line1, TVIS_BOLD) & TVIS_BOLD, 0u);
  Tree().SelectItem(serverItem_);
  EXPECT_EQ(Pane().GetSelectedServer(), server_);
  // For a server's node the record is the server entry itself.
  EXPECT_EQ(Pane().RecordOf(serverItem_), server_);
}

TEST_F(DxServerViewTest, TheModeSetsTheCaption) {
  CString caption;
  Pane().GetWindowText(caption);
  EXPECT_EQ(caption, app_->LoadText(CDxServerView::kTextConfigurationCaption));
  EXPECT_FALSE(caption.IsEmpty());
  // The mode arrives as a notification, 1 for the monitor view and 0 for the configuration view,
  // so the pane is tested here without the main window's own switch.
  app_->NotifyViews(kNotifyViewMode, 1);
  EXPECT_EQ(Pane().GetMode(), CDxServerView::kMonitorMode);
  Pane().GetWindowText(caption);
  EXPECT_EQ(caption, app_->LoadText(CDxServerView::kTextMonitorCaption));
  // If both captions were the same text, the comparison above would pass without any change of
  // caption.
  EXPECT_NE(caption, app_->LoadText(CDxServerView::kTextConfigurationCaption));
  app_->NotifyViews(kNotifyViewMode, 0);
  EXPECT_EQ(Pane().GetMode(), CDxServerView::kConfigurationMode);
}

}  // namespace
}  // namespace nx::dxclient
