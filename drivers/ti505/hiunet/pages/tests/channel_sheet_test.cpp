// The channel's property pages driven headless by control ID: the pages the sheet has, which are
// enabled for the adapter and network manager the Adapter and Network Manager pages show, the
// enable rules within a page, and what OK stores.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/ti505/hiunet/pages/channel_sheet_page.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::ti505::tiway_pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

enum Page : std::size_t { kAdapterPage, kHiuPage, kManagerPage, kChannelAPage, kChannelBPage, kMacroPage };

class TiwayChannelSheetTest : public ::testing::Test {
 protected:
  void Run(const std::function<void(CPropertySheet&, const std::vector<CPropertyPage*>&)>& script) {
    PageRequest request{nullptr, nullptr, &prop_, false};
    DriverPages pages(request, [](CDriverPageEntry* entry) { return AssignChannelSheetPage(entry) != 0; });
    ASSERT_EQ(pages.Templates(), (std::vector<UINT>{30081, 30082, 30083, 30084, 30085, 30088}));
    RunPropertySheet(pages.Pages(), [&](CPropertySheet& sheet) { script(sheet, pages.Pages()); });
  }

  CTiwayChannelProp prop_{nullptr, nullptr};
};

TEST_F(TiwayChannelSheetTest, PagesFollowTheAdapterAndTheNetworkManager) {
  Run([](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& adapter = Show(sheet, pages[kAdapterPage]);
    EXPECT_TRUE(ControlEnabled(adapter, kMaximumSecondaryAddress));
    EXPECT_FALSE(ControlEnabled(adapter, kNetworkAddress));
    EXPECT_TRUE(ControlEnabled(Show(sheet, pages[kHiuPage]), kUseDefaults));
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages[kChannelAPage]), kDipSwitches)) << "the manager is on defaults";

    CPropertyPage& manager = Show(sheet, pages[kManagerPage]);
    EXPECT_FALSE(ControlEnabled(manager, kAutoRedundantMedia));
    ASSERT_TRUE(user::Click(manager, static_cast<int>(kUseDefaults)));
    EXPECT_TRUE(ControlEnabled(manager, kAutoRedundantMedia));
    EXPECT_FALSE(ControlEnabled(manager, kPollDelay));
    EXPECT_TRUE(ControlEnabled(Show(sheet, pages[kChannelAPage]), kDipSwitches));
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages[kChannelBPage]), kChannelBAvailable)) << "no auto redundant media";
    ASSERT_TRUE(user::Click(Show(sheet, pages[kManagerPage]), static_cast<int>(kAutoRedundantMedia)));
    CPropertyPage& channelB = Show(sheet, pages[kChannelBPage]);
    EXPECT_TRUE(ControlEnabled(channelB, kChannelBAvailable));
    EXPECT_FALSE(ControlEnabled(channelB, kBaudRate)) << "on dip switches";
    ASSERT_TRUE(user::Click(channelB, static_cast<int>(kDipSwitches)));
    EXPECT_TRUE(ControlEnabled(channelB, kBaudRate));

    CPropertyPage& again = Show(sheet, pages[kAdapterPage]);
    ASSERT_TRUE(user::ChooseItem(again, static_cast<int>(kAdapterType), 1));
    EXPECT_FALSE(ControlEnabled(again, kHostConfiguration));
    EXPECT_FALSE(ControlEnabled(again, kMaximumSecondaryAddress));
    EXPECT_FALSE(ControlEnabled(again, kNetworkAddress));
    const std::pair<Page, std::vector<UINT>> controls[] = {
        {kHiuPage, {kUseDefaults, kDipSwitches, kTimeoutDefaults, kBaudRate}},
        {kManagerPage, {kUseDefaults, kAutoRedundantMedia, kTimeoutDefaults}},
        {kChannelAPage, {kDipSwitches, kTimeoutDefaults, kBaudRate}},
        {kChannelBPage, {kDipSwitches, kTimeoutDefaults, kBaudRate, kChannelBAvailable}},
    };
    for (const auto& [page, ids] : controls) {
      CPropertyPage& shown = Show(sheet, pages[page]);
      for (const UINT id : ids) EXPECT_FALSE(ControlEnabled(shown, id)) << page << " " << id;
    }
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(prop_.Adapter().Value(&TiwayAdapterSettings::adapterType), kAdapterTiway1);
  const TiwayNetworkManagerSettings manager = prop_.NetworkManager().Get();
  EXPECT_EQ(manager.useDefaultConfiguration, 0u);
  EXPECT_EQ(manager.enableAutoRedundantMedia, 1u);
  EXPECT_EQ(prop_.ChannelB().Value(&TiwayChannelSettings::useDipSwitchSettings), 0u);
}

TEST_F(TiwayChannelSheetTest, HiuModeTakesTheSecondaryAddressOnOk) {
  Run([](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& adapter = Show(sheet, pages[kAdapterPage]);
    ASSERT_TRUE(user::ChooseItem(adapter, static_cast<int>(kHostConfiguration), 3));
    EXPECT_TRUE(ControlEnabled(adapter, kNetworkAddress));
    EXPECT_FALSE(ControlEnabled(adapter, kMaximumSecondaryAddress));
    ASSERT_TRUE(user::ReplaceText(adapter, static_cast<int>(kNetworkAddress), u"12"));
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages[kManagerPage]), kUseDefaults)) << "HIU modes have no manager";
    CPropertyPage& hiu = Show(sheet, pages[kHiuPage]);
    EXPECT_FALSE(ControlEnabled(hiu, kCtsWait));
    ASSERT_TRUE(user::Click(hiu, static_cast<int>(kUseDefaults)));
    ASSERT_TRUE(user::Click(hiu, static_cast<int>(kTimeoutDefaults)));
    EXPECT_TRUE(ControlEnabled(hiu, kCtsWait));
    ASSERT_TRUE(user::ReplaceText(hiu, static_cast<int>(kCtsWait), u"300"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const TiwayAdapterSettings adapter = prop_.Adapter().Get();
  EXPECT_EQ(adapter.hostConfiguration, kHostHiuEha);
  EXPECT_EQ(adapter.networkAddress, 12u);
  EXPECT_EQ(prop_.Hiu().Value(&TiwayHiuSettings::ctsWait), 300u);
  EXPECT_EQ(prop_.Hiu().Value(&TiwayHiuSettings::useDefaultConfiguration), 0u);
}

TEST_F(TiwayChannelSheetTest, MacroSetupAddsInNumberOrderAndCommitsOnOk) {
  prop_.Macros().List().Commit({{.number = 2, .secondary = 3}, {.number = 5, .secondary = 4}, {.number = 9}}, {});
  Run([](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kMacroPage]);
    auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kReadMacroList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(1, 0), u"5");
    EXPECT_EQ(list->GetItemText(0, 4), u"V1 - V1");
    EXPECT_FALSE(ControlEnabled(page, kEditReadMacro));
    EXPECT_TRUE(ControlEnabled(page, kAddReadMacro));
    ScriptedDialogs dialog{[](CWnd& box) {
      EXPECT_EQ(ControlText(box, kMacroNumber), u"1");
      ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroEnd), u"8"));
      ASSERT_TRUE(user::Click(box, IDOK));
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddReadMacro)));
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(0, 0), u"1");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const TiwayMacroLists lists = prop_.Macros().List().Lists();
  ASSERT_EQ(lists.reads.size(), 4u);
  EXPECT_EQ(lists.reads[0].number, 1u);
  EXPECT_EQ(lists.reads[0].count, 8u);
  EXPECT_EQ(prop_.Macros().List().Secondaries(), (std::vector<std::uint32_t>{1, 3, 4}));
  EXPECT_TRUE(prop_.Macros().List().NeedsInitialization());
}

TEST_F(TiwayChannelSheetTest, MacroSetupCannotBeSelectedForATiway1Adapter) {
  prop_.Adapter().Change(&TiwayAdapterSettings::adapterType, kAdapterTiway1);
  Run([](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    sheet.SetActivePage(pages[kMacroPage]);
    EXPECT_NE(sheet.GetActivePage(), pages[kMacroPage]);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

}  // namespace
}  // namespace nx::ti505::tiway_pages
