// The driver's pages driven headless through the module: the device pages of each model and
// the wizard's order, the communications page's lists and ranges, the settings that keep
// their value while the device is in use, the slot page with the generic module's dialog,
// and the two channel pages of the new-channel wizard that pass straight on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/pump_until.h"

namespace nx::pcccnet::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::RunPropertySheet;
using driver_test::Show;
using driver_test::WalkPagesWizard;
using driver_test::WizardWalk;
namespace user = nx::ui::user;

constexpr const WCHAR* kSlc = u"SLC 5/05 Open";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";
constexpr int kGeneric = 62;

class PcccnetPagesTest : public driver_test::DevicePagesFixture {
 protected:
  PcccnetPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}

  // The pages made for a device go before its module is unloaded.
  void Open(const WCHAR* model) {
    pages_.reset();
    OpenDevice(model);
  }

  CAbEthDeviceProp& Prop() { return *static_cast<CAbEthDeviceProp*>(device_->CustomProp()); }

  // The pages of every index the driver answers; an index may leave its page out.
  std::vector<CPropertyPage*> Pages(bool wizard) {
    pages_.reset();
    pages_ = driver_test::MakeDevicePages(*host_, *channel_, *device_, wizard);
    return pages_->Pages();
  }

  static std::vector<UINT> Templates(const std::vector<CPropertyPage*>& pages) {
    std::vector<UINT> templates;
    for (CPropertyPage* page : pages) templates.push_back(page->GetTemplateId());
    return templates;
  }

  static std::u16string Row(CPropertyPage& page, int row) {
    auto* list = page.GetDlgItemAs<CListCtrl>(kSlotList);
    return list != nullptr ? std::u16string(std::u16string_view(list->GetItemText(row, 1))) : u"";
  }

  static bool ChooseModule(CPropertyPage& page, int module) {
    auto* modules = page.GetDlgItemAs<CListBox>(kModuleList);
    for (int i = 0; modules != nullptr && i < modules->GetCount(); ++i) {
      if (static_cast<int>(modules->GetItemData(i)) == module) return user::ChooseItem(page, kModuleList, i);
    }
    return false;
  }

  std::unique_ptr<driver_test::DriverPages> pages_;
};

TEST_F(PcccnetPagesTest, EachModelHasItsPagesAndWizardOrder) {
  struct Case {
    const WCHAR* model;
    std::vector<UINT> sheet;
    std::vector<UINT> forward;
  } cases[] = {
      {kSlc,
       {kCommProperty, kProtocolProperty, kSlotProperty},
       {kCommWizard, kProtocolWizard, kSlotWizard, kEndWizard}},
      // A PLC-5 goes from Protocol Parameters straight to the empty page.
      {kPlc5, {kCommProperty, kProtocolProperty}, {kCommWizard, kProtocolWizard, kEndWizard}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model, c.model + std::char_traits<char16_t>::length(c.model)));
    Open(c.model);
    EXPECT_EQ(Templates(Pages(false)), c.sheet);
    const WizardWalk walk = WalkPagesWizard(Pages(true));
    EXPECT_EQ(walk.forward, c.forward);
    EXPECT_EQ(walk.backward, std::vector<UINT>(c.forward.rbegin(), c.forward.rend()));
  }
}

TEST_F(PcccnetPagesTest, TheCommunicationsPageOffersTcpAndTheSizesAndTakesPortsInRange) {
  Open(kPlc5);
  struct Case {
    const char16_t* port;
    bool taken;
  } cases[] = {{u"0", true}, {u"65535", true}, {u"70000", false}, {u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string_view(c.port).size());
    ASSERT_TRUE(Prop().Set({}));
    ui::ScriptedMessageBoxes boxes;
    const std::vector<CPropertyPage*> pages = Pages(false);
    RunPropertySheet(pages, [&](CPropertySheet& sheet) {
      CPropertyPage& comm = Show(sheet, pages[0]);
      EXPECT_EQ(ControlText(comm, kPort), u"2222");
      EXPECT_EQ(ControlText(comm, kProtocol), u"TCP/IP");
      EXPECT_FALSE(ControlEnabled(comm, kProtocol));
      EXPECT_EQ(comm.GetDlgItemAs<CComboBox>(kProtocol)->GetCount(), 1);
      EXPECT_EQ(comm.GetDlgItemAs<CComboBox>(kRequestSize)->GetCount(), 7);
      EXPECT_EQ(ControlText(comm, kRequestSize), u"512");
      EXPECT_EQ(comm.GetDlgItemAs<CEdit>(kPort)->GetLimitText(), 5u);
      ASSERT_TRUE(user::ReplaceText(comm, kPort, c.port));
      ASSERT_TRUE(user::ChooseItem(comm, kRequestSize, 6));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      if (!c.taken) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
    const EthDeviceSettings s = Prop().Get();
    EXPECT_EQ(s.port, c.taken ? std::stoi(std::string(c.port, c.port + std::u16string_view(c.port).size())) : 2222);
    EXPECT_EQ(s.requestSize, c.taken ? 2000 : 512);
    EXPECT_EQ(s.protocol, kProtocolTcp);
  }
}

TEST_F(PcccnetPagesTest, AUdpDeviceAndAnUnlistedSizeKeepTheirValues) {
  Open(kPlc5);
  ASSERT_TRUE(Prop().Set({.port = 44818, .requestSize = 100, .protocol = kProtocolUdp}));
  const std::vector<CPropertyPage*> pages = Pages(false);
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(comm, kProtocol), u"UDP");
    ASSERT_TRUE(user::ReplaceText(comm, kPort, u"2223"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const EthDeviceSettings s = Prop().Get();
  EXPECT_EQ(s.port, 2223);
  EXPECT_EQ(s.protocol, kProtocolUdp);
  EXPECT_EQ(s.requestSize, 100);
}

TEST_F(PcccnetPagesTest, TheWizardStoresEachPageAsItIsLeft) {
  Open(kSlc);
  WalkPagesWizard(Pages(true), [&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kCommWizard:
        ASSERT_TRUE(user::ReplaceText(page, kPort, u"2000"));
        ASSERT_TRUE(user::ChooseItem(page, kRequestSize, 5));
        break;
      case kProtocolWizard:
        EXPECT_EQ(page.GetDlgItemAs<CEdit>(kDst)->GetLimitText(), 3u);
        ASSERT_TRUE(user::ReplaceText(page, kDst, u"7"));
        break;
      case kSlotWizard: {
        ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
          ASSERT_TRUE(user::ReplaceText(dialog, kGenericInputWords, u"4"));
          ASSERT_TRUE(user::ReplaceText(dialog, kGenericOutputWords, u"2"));
          ASSERT_TRUE(user::Click(dialog, IDOK));
        }};
        ASSERT_TRUE(user::ClickListItem(page, kSlotList, 3));
        ASSERT_TRUE(ChooseModule(page, kGeneric));
        ASSERT_TRUE(user::Click(page, kAddModule));
        EXPECT_EQ(Row(page, 3), u"Generic (Input words: 4, Output words: 2)");
        EXPECT_EQ(dialogs.Shown(), std::vector<std::u16string>{u"Generic Module"});
        break;
      }
      default:
        break;
    }
  });
  const EthDeviceSettings s = Prop().Get();
  EXPECT_EQ(s.port, 2000);
  EXPECT_EQ(s.requestSize, 1024);
  EXPECT_EQ(s.dst, 7);
  EXPECT_EQ(s.slots[3], (pccc::SlcSlot{kGeneric, 4, 2}));
}

TEST_F(PcccnetPagesTest, TheDestinationNodeIsAByte) {
  Open(kPlc5);
  for (const char16_t* dst : {u"255", u"256"}) {
    ui::ScriptedMessageBoxes boxes;
    const std::vector<CPropertyPage*> pages = Pages(false);
    RunPropertySheet(pages, [&](CPropertySheet& sheet) {
      ASSERT_TRUE(user::ReplaceText(Show(sheet, pages[1]), kDst, dst));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      if (!boxes.Boxes().empty()) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), dst == std::u16string_view(u"256") ? 1u : 0u);
  }
  EXPECT_EQ(Prop().Get().dst, 255);
}

TEST_F(PcccnetPagesTest, WhileInUseTheSizeAndTheSlotsAreRefusedAndThePortTaken) {
  Open(kSlc);
  device_->AddRef();
  ui::ScriptedMessageBoxes boxes;
  const std::vector<CPropertyPage*> pages = Pages(false);
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    EXPECT_TRUE(ControlEnabled(comm, kPort));
    EXPECT_FALSE(ControlEnabled(comm, kRequestSize));
    ASSERT_TRUE(user::ReplaceText(comm, kPort, u"3000"));
    // Changes made anyway, as a script could.
    comm.GetDlgItemAs<CComboBox>(kRequestSize)->SetCurSel(0);
    CPropertyPage& slots = Show(sheet, pages[2]);
    for (const UINT id : {kModuleList, kSlotList, kAddModule, kRemoveModule}) EXPECT_FALSE(ControlEnabled(slots, id));
    slots.GetDlgItem(static_cast<int>(kAddModule))->EnableWindow(TRUE);
    slots.GetDlgItem(static_cast<int>(kModuleList))->EnableWindow(TRUE);
    slots.GetDlgItem(static_cast<int>(kSlotList))->EnableWindow(TRUE);
    ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 0));
    ASSERT_TRUE(ChooseModule(slots, 1));
    ASSERT_TRUE(user::Click(slots, kAddModule));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{
                       u"Block request size may not be changed while the driver is processing tags.",
                       u"Items on this page may not be changed while the driver is processing tags."}));
  const EthDeviceSettings s = Prop().Get();
  EXPECT_EQ(s.port, 3000);
  EXPECT_EQ(s.requestSize, 512);
  EXPECT_EQ(s.slots[0], pccc::SlcSlot{});
  device_->Release();
}

TEST(PcccnetChannelPages, TheWizardPassesOverBothPagesAndTheSheetHasNone) {
  driver_test::DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  EXPECT_TRUE(driver_test::MakeChannelPages(host, channel, false)->Pages().empty());
  const auto wizard = driver_test::MakeChannelPages(host, channel, true);
  ASSERT_EQ(wizard->Templates(), (std::vector<UINT>{kFirstChannelWizard, kSecondChannelWizard}));
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage& after) {
    ASSERT_TRUE(sheet.SetActivePage(&before));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&] { return sheet.GetActivePage() == &after; }));
    sheet.PressButton(PSBTN_BACK);
    EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&] { return sheet.GetActivePage() == &before; }));
  });
}

}  // namespace
}  // namespace nx::pcccnet::pages
