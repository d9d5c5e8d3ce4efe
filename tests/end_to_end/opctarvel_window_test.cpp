// The OPC test client's window against the server in the test's process, driven as a user
// drives it: opened with "-autobuild=", its commands through their dialogs, bad input told in
// its event pane, its layout file saved and opened, and every reference released on close.
#include <gtest/gtest.h>

#include <fstream>

#include "common/contract/tarvelres_ids.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/end_to_end/opctarvel_fixture.h"
#include "tools/opctarvel/app/client_dialogs.h"
#include "tools/opctarvel/app/tarvel_app.h"

namespace nx::app::test {
namespace {

using namespace nx::tarvelres;
using nx::ui::ScriptedDialogs;
using nx::ui::ScriptedFileDialogs;
using nx::ui::user::Click;
using nx::ui::user::ClickTreeButton;
using nx::ui::user::ClickTreeItem;
using nx::ui::user::ReplaceText;
using opctarvel::CItemListView;
using opctarvel::CTarvelApp;
using opctarvel::CTarvelMainWnd;

// The child of `parent` (TVI_ROOT: a top item) with that text; null when there is none.
HTREEITEM Child(const CTreeCtrl& tree, HTREEITEM parent, const std::u16string& text) {
  // TVI_ROOT is no real item, so the top items are reached through GetRootItem. Only direct
  // children are searched; deeper items need one call for each level.
  HTREEITEM child = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
  for (; child != nullptr; child = tree.GetNextSiblingItem(child)) {
    if (std::u16string_view(tree.GetItemText(child)) == text) return child;
  }
  return nullptr;
}

// The client under test has a session of its own; the `session` inherited from the fixture stays
// without a connection here. ExpectEveryReferenceReleased therefore cannot release the client's
// references: the window has to be closed before it is called.
class OpcTarvelWindow : public OpcTarvelEndToEnd {
 protected:
  void SetUp() override {
    // The base comes first, because it starts the server and fills in progId, which the argument
    // below needs.
    OpcTarvelEndToEnd::SetUp();
    const std::u16string argument = u"-autobuild=\"" + progId + u"\"";
    ASSERT_TRUE(client.InitInstance(std::vector<std::u16string>{argument}, false));
    window = client.GetMainWnd();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // The client goes before the server: the base TearDown destroys the server that the client's
    // connections lead to.
    client.ExitInstance();
    OpcTarvelEndToEnd::TearDown();
  }

  // The row of the item in the shown group; -1 when it is not there.
  int RowOf(const std::u16string& itemId) const {
    const CItemListView& list = window->ItemList();
    // Only the group shown in the list is searched, so a test selects the group first and then
    // asks for the row.
    for (int row = 0; row < list.GetListCtrl().GetItemCount(); ++row) {
      if (std::u16string_view(list.CellText(row, CItemListView::kItemIdColumn)) == itemId) return row;
    }
    return -1;
  }
  std::string Cell(const std::u16string& itemId, int column) const {
    // The row is looked up anew on each call, so a row number kept from before the list changed is
    // never used.
    return Utf8(std::u16string(std::u16string_view(window->ItemList().CellText(RowOf(itemId), column))));
  }
  void SelectRow(int row) {
    CListCtrl& list = window->ItemList().GetListCtrl();
    // Index -1 addresses all rows: the old selection and focus are cleared first, so that the
    // commands act on the one row set next.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  bool EventSaid(const std::string& part) const {
    // All events since the start are searched, not just the newest, so the text looked for must be
    // one that no earlier step could have written.
    for (const CString& event : window->Events().Events()) {
      if (Utf8(std::u16string(std::u16string_view(event))).find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Selects the group of that name in the tree.
  ClientGroup* SelectGroup(const std::u16string& name) {
    // The first group of that name is selected, whichever connection it belongs to. When there is
    // none the tree's selection stays as it was and null is returned.
    for (const auto& connection : client.Session().Connections()) {
      for (const auto& group : connection->Groups()) {
        if (group->Settings().name == name) {
          window->Tree().Select(connection.get(), group.get());
          return group.get();
        }
      }
    }
    return nullptr;
  }

  CTarvelApp client;
  CTarvelMainWnd* window = nullptr;
};

TEST_F(OpcTarvelWindow, TheAutoBuiltGroupsShowLiveValuesQualitiesAndTimeStamps) {
  EXPECT_TRUE(EventSaid("Connected to")) << "the event pane tells the connection";
  EXPECT_TRUE(EventSaid("Auto-build of"));
  ASSERT_NE(SelectGroup(u"Simulator.Functions"), nullptr);
  ASSERT_GE(RowOf(u"Simulator.Functions.Ramp"), 0);
  EXPECT_EQ(Cell(u"Simulator.Functions.Ramp", CItemListView::kTypeColumn), "Float");
  // Tick is called by hand on each try, before the cell is read, to give the window its chance to
  // take up what has arrived.
  ASSERT_TRUE(nx::test::WaitUntil(
      [&] {
        window->Tick();
        return Cell(u"Simulator.Functions.Ramp", CItemListView::kQualityColumn) == "Good";
      },
      5s));
  const std::string stamp = Cell(u"Simulator.Functions.Ramp", CItemListView::kTimestampColumn);
  const std::string value = Cell(u"Simulator.Functions.Ramp", CItemListView::kValueColumn);
  ASSERT_TRUE(nx::test::WaitUntil(
      [&] {
        window->Tick();
        // Both must hold in the same try: a later time stamp with the old value does not end the
        // wait.
        return Cell(u"Simulator.Functions.Ramp", CItemListView::kTimestampColumn) > stamp &&
               Cell(u"Simulator.Functions.Ramp", CItemListView::kValueColumn) != value;
      },
      5s))
      << "the Ramp changes with rising time stamps";
  EXPECT_NE(Cell(u"Simulator.Functions.Ramp", CItemListView::kUpdatesColumn), "0");

  // The focused item's properties.
  SelectRow(RowOf(u"Simulator.Functions.Ramp"));
  ASSERT_GE(window->Properties().GetListCtrl().GetItemCount(), 6);
  EXPECT_EQ(Utf8(std::u16string(std::u16string_view(window->Properties().CellText(0, 0)))),
            "1 Item Canonical Data Type");

  // Closing the client lets go of every group and item.
  window->DestroyWindow();
  EXPECT_TRUE(client.Session().Connections().empty());
  ExpectEveryReferenceReleased();
}

TEST_F(OpcTarvelWindow, TheCommandsRunThroughTheirDialogsAndBadInputIsTold) {
  ServerConnection* connection = client.Session().Connections().front().get();
  window->Tree().Select(connection);
  // A new group through its dialog.
  ScriptedDialogs group{[](CWnd& dialog) {
    ReplaceText(dialog, kControlGroupName, u"Mine");
    ReplaceText(dialog, kControlUpdateRate, u"250");
    ReplaceText(dialog, kControlDeadband, u"0");
    Click(dialog, IDOK);
  }};
  window->NewGroup();
  ClientGroup* mine = window->Tree().SelectedGroup();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Settings().name, u"Mine");
  EXPECT_EQ(mine->Settings().updateRate, 250u);

  // An unknown item typed is refused and told; a browsed one is taken.
  {
    ScriptedDialogs item{[](CWnd& dialog) {
      ReplaceText(dialog, kControlItemId, u"No.Such.Tag");
      Click(dialog, IDOK);
    }};
    window->NewItem();
  }
  EXPECT_TRUE(EventSaid("The item No.Such.Tag was refused"));
  {
    ScriptedDialogs item{[](CWnd& dialog) {
      // The cast is to a reference, so a dialog of another kind throws instead of giving a null
      // pointer.
      CTreeCtrl& tree = dynamic_cast<opctarvel::CItemDialog&>(dialog).Tree();
      HTREEITEM memory = Child(tree, TVI_ROOT, u"Memory");
      // Each branch is opened before its children are looked up: first Memory, then Setpoints,
      // then the leaf is clicked. No item ID is typed; the click has to supply it.
      ClickTreeButton(tree.m_hWnd, memory);
      HTREEITEM setpoints = Child(tree, memory, u"Setpoints");
      ClickTreeButton(tree.m_hWnd, setpoints);
      ClickTreeItem(tree.m_hWnd, Child(tree, setpoints, u"Setpoint"));
      Click(dialog, IDOK);
    }};
    window->NewItem();
  }
  // A count of 1 also shows that the refused No.Such.Tag left nothing behind in the group.
  ASSERT_EQ(mine->Items().Count(), 1u);
  ASSERT_EQ(RowOf(u"Memory.Setpoints.Setpoint"), 0);

  // A write of a text that is no Float is told and the dialog stays; then 42.25 goes in.
  SelectRow(0);
  // Both attempts belong to one script, since they happen in one dialog: the first OK must leave
  // it open, or the second text would have no field to go into.
  ScriptedDialogs write{[](CWnd& dialog) {
    ReplaceText(dialog, kControlWriteValue, u"forty");
    Click(dialog, IDOK);
    ReplaceText(dialog, kControlWriteValue, u"42.25");
    Click(dialog, IDOK);
  }};
  window->Write();
  EXPECT_TRUE(EventSaid("\"forty\" is no value of the type Float"));
  window->Read(OPC_DS_DEVICE, false);
  // The cell is checked at once, without a Tick or a wait, so this kind of read must have updated
  // the list by the time it returns.
  EXPECT_EQ(Cell(u"Memory.Setpoints.Setpoint", CItemListView::kValueColumn), "42.25");
  window->Read(OPC_DS_DEVICE, true);
  window->Refresh();
  window->Read(OPC_DS_CACHE, false);
  EXPECT_EQ(Cell(u"Memory.Setpoints.Setpoint", CItemListView::kValueColumn), "42.25");

  // A write the server refuses is told.
  ASSERT_NE(SelectGroup(u"Simulator.Functions"), nullptr);
  SelectRow(RowOf(u"Simulator.Functions.Ramp"));
  ScriptedDialogs refused{[](CWnd& dialog) {
    // "1" is a valid Float, so the dialog accepts it and it is the server that refuses the write.
    ReplaceText(dialog, kControlWriteValue, u"1");
    Click(dialog, IDOK);
  }};
  window->Write();
  EXPECT_TRUE(EventSaid("The write to Simulator.Functions.Ramp was refused"));

  // Deactivated and activated, removed.
  ASSERT_EQ(SelectGroup(u"Mine"), mine);
  window->SetActive(false);
  EXPECT_FALSE(mine->Settings().active);
  window->SetActive(true);
  SelectRow(0);
  // Remove goes by the selection: with a row selected it takes the item, and called again with no
  // item left it takes the group. After that `mine` no longer points to a group, so the check
  // looks for the name instead.
  window->Remove();
  EXPECT_EQ(mine->Items().Count(), 0u);
  window->Remove();
  EXPECT_EQ(SelectGroup(u"Mine"), nullptr) << "the group is gone";

  // Without a group chosen, a command says so.
  window->Tree().Select(connection);
  window->Read(OPC_DS_CACHE, false);
  EXPECT_TRUE(EventSaid("Choose a group first."));
}

TEST_F(OpcTarvelWindow, ItsLayoutFileIsSavedAndOpenedAndABadOneIsTold) {
  const std::u16string path = paths::FromOs((m_folder->Path() / "layout.xml").string());
  {
    ScriptedFileDialogs files{path};
    window->SaveLayout();
  }
  EXPECT_TRUE(EventSaid("The layout was saved to"));
  // Counted before the layout is opened, because opening it replaces the connection and its
  // groups.
  const std::size_t groups = client.Session().Connections().front()->Groups().size();
  {
    ScriptedFileDialogs files{path};
    window->OpenLayout();
  }
  ASSERT_EQ(client.Session().Connections().size(), 1u);
  EXPECT_EQ(client.Session().Connections().front()->Groups().size(), groups);

  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before it is opened. It overwrites the good layout saved above.
  std::ofstream(paths::ToOs(path)) << "<OpcTestClientLayout version=\"1\"><Server/></OpcTestClientLayout>";
  window->OpenLayoutFile(path);
  EXPECT_TRUE(EventSaid("cannot be read: <Server> has no progId."));
  // The open connection survives, so a file that cannot be read must be turned down before
  // anything is let go.
  EXPECT_EQ(client.Session().Connections().size(), 1u) << "a bad file changes nothing";
  window->OpenLayoutFile(path + u".missing");
  EXPECT_TRUE(EventSaid(".missing cannot be read"));
}

TEST_F(OpcTarvelWindow, AServerThatShutsDownIsToldAndLetGo) {
  m_server->app.StopRuntime(false);
  // The window learns of the shutdown in its Tick; the event and the release are checked right
  // after that one call.
  window->Tick();
  EXPECT_TRUE(EventSaid("is shutting down"));
  EXPECT_TRUE(client.Session().Connections().empty());
  // The tree must forget the connection as well, or its selection would point to one that has been
  // released.
  EXPECT_EQ(window->Tree().SelectedConnection(), nullptr);
}

}  // namespace
}  // namespace nx::app::test
