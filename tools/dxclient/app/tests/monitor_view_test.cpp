// The monitor view against a DX server: switching to it subscribes the status items of the
// connected DX servers, the property view shows the selected record's live status and
// repaints its value column on its timer; switching back unsubscribes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/bstr.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/property_view.h"
#include "tools/dxclient/app/tests/scripted_dx_server.h"
#include "tools/dxclient/core/dx_records.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;
using nx::opc::testing::FakeGroup;

class MonitorViewTest : public testing::ScriptedDxServerTest {
 protected:
  void SetUp() override {
    ScriptedDxServerTest::SetUp();
    factory_->keepServers = true;
  }
  CPropertyView& View() const {
    return static_cast<CPropertyView&>(app_->GetMainWnd()->GetPane(CMainWnd::kPropertyPane)->PaneView());
  }
  // The fake server's one group, or null while it has none.
  ComPtr<FakeGroup> MonitorGroup() const {
    ComPtr<nx::opc::testing::FakeServer> fake = factory_->Newest();
    if (!fake || fake->Groups().size() != 1) return {};
    return fake->Groups().front();
  }
  // A status document as the server's status item holds it, of good quality.
  HRESULT SendStatus(const std::u16string& itemId, const std::u16string& document) const {
    ComPtr<FakeGroup> group = MonitorGroup();
    if (!group || group->ClientOf(itemId) == 0) return E_FAIL;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(document.c_str());
    const HRESULT result = group->SendDataChange({group->ClientOf(itemId)}, value, kGoodStatusQuality);
    VariantClear(&value);
    return result;
  }
  std::u16string Cell(int row, int column) const { return std::u16string(View().CellText(row, column)); }
};

TEST_F(MonitorViewTest, TheSelectedConnectionsLiveStatusShowsAndRepaintsInTheMonitorView) {
  script_.connections.push_back({u"Feed", {u"/Line1"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Feed"), nullptr);
  auto* feed = static_cast<CDxConnection*>(server_->DxConnections().Find(u"Feed"));
  ASSERT_NE(feed, nullptr);
  ASSERT_EQ(View().GetRecord(), feed);
  ASSERT_TRUE(MonitorGroup()) << "connecting started the server's monitor ";
  EXPECT_EQ(MonitorGroup()->ClientOf(u"DX/Feed/Status"), 0U) << "read after the connect";
  EXPECT_FALSE(View().IsRepaintTimerRunning());

  app_->GetMainWnd()->SendMessage(WM_COMMAND, kCmdMonitorView, 0);
  ASSERT_TRUE(server_->IsMonitoring());
  ASSERT_TRUE(MonitorGroup()) << "the first group went before the second came";
  EXPECT_EQ(MonitorGroup()->ItemCount(), 2U) << "the server's status and the connection's";
  EXPECT_EQ(View().GetListCtrl().GetItemCount(), CDxConnection::kStatusCount);
  EXPECT_TRUE(View().IsRepaintTimerRunning());
  EXPECT_TRUE(Cell(1, 1).empty()) << "no status came yet";

  ASSERT_EQ(SendStatus(u"DX/Feed/Status",
                       u"<DXConnectionStatus><DXConnectionState>operational</DXConnectionState>"
                       u"<SourceItemConnected>true</SourceItemConnected></DXConnectionStatus>"),
            S_OK);
  EXPECT_EQ(Cell(1, 0), std::u16string(feed->GetStatusCaption(1)));
  EXPECT_EQ(Cell(1, 1), u"operational");
  EXPECT_EQ(Cell(6, 1), u"true");
  ASSERT_EQ(SendStatus(u"DX/ServerStatus", u"<DXServerStatus><ServerState>running</ServerState></DXServerStatus>"),
            S_OK);
  EXPECT_EQ(std::u16string(server_->GetStatusText(5)), u"running");

  // The timer redraws the value column only: from the right edge of the label column on.
  View().ValidateRect(nullptr);
  View().SendMessage(WM_TIMER, CPropertyView::kRepaintTimer, 0);
  CRect dirty;
  ASSERT_TRUE(View().GetUpdateRect(&dirty));
  CRect client;
  View().GetClientRect(&client);
  EXPECT_EQ(dirty.left, View().GetListCtrl().GetColumnWidth(0));
  EXPECT_EQ(dirty.right, client.right);
  // With nothing shown the timer redraws nothing.
  View().ValidateRect(nullptr);
  app_->NotifyViews(kNotifySelected, 0);
  View().ValidateRect(nullptr);
  View().SendMessage(WM_TIMER, CPropertyView::kRepaintTimer, 0);
  EXPECT_FALSE(View().GetUpdateRect(&dirty));
  app_->NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(feed));

  app_->GetMainWnd()->SendMessage(WM_COMMAND, kCmdConfigurationView, 0);
  EXPECT_FALSE(server_->IsMonitoring());
  EXPECT_FALSE(MonitorGroup()) << "the monitor group is removed";
  EXPECT_FALSE(View().IsRepaintTimerRunning());
  EXPECT_EQ(View().GetListCtrl().GetItemCount(), CDxConnection::kPropertyCount);
  EXPECT_EQ(std::u16string(feed->GetStatusText(1)), u"operational") << "the last status stays";
}

TEST_F(MonitorViewTest, ReadingTheFoldersAgainInTheMonitorViewSubscribesTheNewRecords) {
  script_.sources.push_back({u"Plant", u"opcda://host/Sim/{x}"});
  ASSERT_NE(OpenFolder(kNodeSourceServersFolder), nullptr);
  app_->GetMainWnd()->SendMessage(WM_COMMAND, kCmdMonitorView, 0);
  ASSERT_TRUE(MonitorGroup());
  EXPECT_EQ(MonitorGroup()->ItemCount(), 2U);

  script_.connections.push_back({u"Feed", {u"/"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_TRUE(MonitorGroup()) << "one group, made again";
  EXPECT_EQ(MonitorGroup()->ItemCount(), 3U);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Feed"), nullptr);
  ASSERT_EQ(SendStatus(u"DX/Feed/Status",
                       u"<DXConnectionStatus><DXConnectionState>operational</DXConnectionState>"
                       u"</DXConnectionStatus>"),
            S_OK);
  EXPECT_EQ(Cell(1, 1), u"operational");
  ASSERT_EQ(SendStatus(u"DX/SourceServers/Plant/Status",
                       u"<DXSourceServerStatus><ConnectStatus>connected</ConnectStatus></DXSourceServerStatus>"),
            S_OK);
  auto* plant = static_cast<CSourceServer*>(server_->SourceServers().Find(u"Plant"));
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(std::u16string(plant->GetStatusText(1)), u"connected");
}

}  // namespace
}  // namespace nx::dxclient
