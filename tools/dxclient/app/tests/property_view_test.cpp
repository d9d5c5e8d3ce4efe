// The property view: the rows of the selected record by view mode, the column header of the
// mode, the stored settings and the monitor interval dialog.
#include "tools/dxclient/app/property_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

using nx::ui::ScriptedDialogs;
using nx::ui::ScriptedMessageBoxes;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

class PropertyViewTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
    AddRecords();
  }
  void AddRecords() {
    CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
    ASSERT_NE(local, nullptr);
    const CLSID dx{0x33333333, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
    server_ = local->FindOrCreateServer(u"Sim.Dx", &dx);
    OpcDxSourceServer source{};
    source.szName = const_cast<LPWSTR>(u"Plant");
    source.szItemName = const_cast<LPWSTR>(u"DX/SourceServers/Plant");
    server_->SourceServers().Add(new CSourceServer(source));
    OpcDxConnection connection{};
    connection.szName = const_cast<LPWSTR>(u"Feed");
    connection.szItemName = const_cast<LPWSTR>(u"DX/Connections/Feed");
    server_->DxConnections().AddFromStruct(connection);
  }
  CPropertyView& View() const {
    return static_cast<CPropertyView&>(app_->GetMainWnd()->GetPane(CMainWnd::kPropertyPane)->PaneView());
  }
  int Rows() const { return View().GetListCtrl().GetItemCount(); }
  std::u16string Header(int column) const {
    WCHAR text[64] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 64;
    View().GetListCtrl().GetColumn(column, &info);
    return text;
  }
  void Show(CTableObj* record) const { app_->NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(record)); }

  COpcServerEntry* server_ = nullptr;
};

TEST_F(PropertyViewTest, RowsFollowTheRecordAndTheViewMode) {
  CTableObj* source = server_->SourceServers().Find(u"Plant");
  CTableObj* connection = server_->DxConnections().Find(u"Feed");
  struct Case {
    CTableObj* record;
    int configurationRows;
    int monitorRows;
  };
  for (const Case& c : {Case{server_, 0, 6}, Case{source, 5, 9}, Case{connection, 16, 16}, Case{nullptr, 0, 0}}) {
    Show(c.record);
    EXPECT_EQ(Rows(), c.configurationRows);
    EXPECT_EQ(Header(0), std::u16string_view(app_->LoadText(CPropertyView::kTextProperty)));
    app_->GetMainWnd()->ShowMonitorView();
    EXPECT_EQ(Rows(), c.monitorRows) << "the shown record is shown again in the new mode";
    EXPECT_EQ(Header(0), std::u16string_view(app_->LoadText(CPropertyView::kTextStatus)));
    EXPECT_EQ(View().GetRecord(), c.record);
    app_->GetMainWnd()->ShowConfigurationView();
    EXPECT_EQ(Rows(), c.configurationRows);
  }
  EXPECT_FALSE(Header(0).empty());
  EXPECT_NE(Header(0), std::u16string_view(app_->LoadText(CPropertyView::kTextStatus)));

  Show(source);
  EXPECT_EQ(std::u16string_view(View().CellText(0, 0)),
            std::u16string_view(static_cast<CSourceServer*>(source)->GetPropertyCaption(0)));
  EXPECT_EQ(std::u16string_view(View().CellText(0, 1)), u"Plant");
  EXPECT_TRUE(View().CellText(0, 2).IsEmpty());
  EXPECT_TRUE(View().CellText(5, 1).IsEmpty());
  app_->NotifyViews(kNotifyRecordsChanged, 0);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(View().GetRecord(), nullptr) << "a changed record table lets go of the record";
}

TEST_F(PropertyViewTest, SelectingAFolderInTheDxServerPaneClearsTheView) {
  auto& pane = static_cast<CDxServerView&>(app_->GetMainWnd()->GetPane(CMainWnd::kDxServerPane)->PaneView());
  CTreeCtrl& tree = pane.GetTreeCtrl();
  HTREEITEM computer = tree.GetRootItem();
  NodeOf(tree, computer)->SetFilled(true);
  DeleteChildren(tree, computer);
  HTREEITEM server = pane.InsertNode(computer, u"Sim.Dx", CString(), kNodeOpcServer, server_, false);
  HTREEITEM folder = pane.InsertNode(server, u"DX connections", CString(), kNodeConnectionsFolder, server_, false);
  for (HTREEITEM filled : {server, folder}) NodeOf(tree, filled)->SetFilled(true);
  pane.InsertConnectionNodes(folder, u"Feed", {u"/Line1"}, server_);
  ASSERT_NE(pane.SelectConnection(folder, u"/Line1/Feed"), nullptr);
  EXPECT_EQ(View().GetRecord(), server_->DxConnections().Find(u"Feed"));
  EXPECT_EQ(Rows(), CDxConnection::kPropertyCount);
  tree.SelectItem(tree.GetParentItem(tree.GetSelectedItem()));
  EXPECT_EQ(View().GetRecord(), nullptr);
  EXPECT_EQ(Rows(), 0);
  tree.SelectItem(server);
  EXPECT_EQ(View().GetRecord(), server_);
}

TEST_F(PropertyViewTest, ASmallStoredIntervalIsUsedButTheDialogShowsTheLeast) {
  // Written after the window has gone, which writes the view's own settings.
  app_->GetMainWnd()->SendMessage(WM_CLOSE, 0, 0);
  app_->Profile().WriteInt(CPropertyView::kSection, CPropertyView::kIntervalKey, 100);
  app_->Profile().WriteInt(CPropertyView::kSection, u"0", -5);
  app_->Profile().WriteInt(CPropertyView::kSection, u"1", 321);
  ASSERT_TRUE(Restart());
  AddRecords();
  EXPECT_EQ(View().GetMonitorInterval(), 100);
  EXPECT_EQ(View().GetListCtrl().GetColumnWidth(0), CPropertyView::kDefaultColumnWidth);
  EXPECT_EQ(View().GetListCtrl().GetColumnWidth(1), 321);
  app_->GetMainWnd()->ShowMonitorView();
  EXPECT_TRUE(View().IsRepaintTimerRunning());
  std::u16string shown;
  ScriptedDialogs script{[&shown](CWnd& dialog) {
    CString text;
    dialog.GetDlgItem(CMonitorIntervalDialog::kInterval)->GetWindowText(text);
    shown = std::u16string_view(text);
    Click(dialog, IDCANCEL);
  }};
  app_->GetMainWnd()->SendMessage(WM_COMMAND, CPropertyView::kCmdMonitorInterval, 0);
  EXPECT_EQ(shown, u"250");
  EXPECT_EQ(View().GetMonitorInterval(), 100) << "cancelling changes nothing";
  app_->GetMainWnd()->ShowConfigurationView();
  EXPECT_FALSE(View().IsRepaintTimerRunning());
}

TEST_F(PropertyViewTest, TheDialogRefusesAnIntervalOutsideItsRange) {
  struct Case {
    const char16_t* entered;
    bool accepted;
    int interval;
  };
  for (const Case& c :
       {Case{u"31000", false, 1000}, Case{u"249", false, 1000}, Case{u"250", true, 250}, Case{u"30000", true, 30000}}) {
    ScriptedMessageBoxes boxes;
    ScriptedDialogs script{[&c](CWnd& dialog) {
      ReplaceText(dialog, CMonitorIntervalDialog::kInterval, c.entered);
      Click(dialog, IDOK);
      if (!c.accepted) Click(dialog, IDCANCEL);  // still open after the range message
    }};
    const int before = View().GetMonitorInterval();
    View().EditMonitorInterval();
    const std::string name(c.entered, c.entered + std::char_traits<char16_t>::length(c.entered));
    EXPECT_EQ(boxes.Boxes().size(), c.accepted ? 0u : 1u) << name;
    EXPECT_EQ(View().GetMonitorInterval(), c.accepted ? c.interval : before) << name;
  }
  // The interval is kept when the window closes.
  app_->GetMainWnd()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(app_->Profile().GetInt(CPropertyView::kSection, CPropertyView::kIntervalKey, 0), 30000);
}

}  // namespace
}  // namespace nx::dxclient
