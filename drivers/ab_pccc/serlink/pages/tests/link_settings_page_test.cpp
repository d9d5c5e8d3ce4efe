// The channel's Link Settings page driven headless through the module: the controls each
// protocol enables, a station number taken by a device, the in-use rule and the wizard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::serlink::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::Show;
namespace user = nx::ui::user;

class LinkSettingsPageTest : public ::testing::Test {
 protected:
  LinkSettingsPageTest() : host_(NX_SERLINK_MODULE) {
    EXPECT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Channel1");
    channel_->AddDevice(u"Device1", u"SLC 5/04", 1);
  }
  CDf1ChannelProp& Prop() { return *static_cast<CDf1ChannelProp*>(channel_->CustomProp()); }
  // Runs the channel's property sheet on its one page.
  void RunProperties(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    pages_ = driver_test::MakeChannelPages(host_, *channel_, false);
    ASSERT_EQ(pages_->Templates(), std::vector<UINT>{kLinkProperty});
    driver_test::RunPropertySheet(pages_->Pages(),
                                  [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages_->Pages()[0])); });
  }

  driver_test::DriverHost host_;
  driver_test::FakeChannel* channel_ = nullptr;
  std::unique_ptr<driver_test::DriverPages> pages_;
};

TEST_F(LinkSettingsPageTest, EachProtocolEnablesItsOwnControls) {
  struct Case {
    int item;
    const char16_t* name;
    bool delay;
    bool filter;
  } cases[] = {
      {3, u"Radio Modem", false, false},
      {1, u"Half Duplex Master", true, false},
      {2, u"KF2/KF3 Half Duplex Master", true, false},
      {0, u"Full Duplex", false, true},
  };
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    // A new channel is full duplex.
    EXPECT_EQ(ControlText(page, kProtocol), u"Full Duplex");
    EXPECT_FALSE(ControlEnabled(page, kPollDelay));
    EXPECT_TRUE(ControlEnabled(page, kOnlyAcceptOwnStation));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "item " << c.item);
      ASSERT_TRUE(user::ChooseItem(page, kProtocol, c.item));
      EXPECT_EQ(ControlText(page, kProtocol), c.name);
      for (const UINT id : {kPollDelay, kPollDelaySpin, kPollDelayLabel}) {
        EXPECT_EQ(ControlEnabled(page, id), c.delay) << "control " << id;
      }
      EXPECT_EQ(ControlEnabled(page, kOnlyAcceptOwnStation), c.filter);
    }
    ASSERT_TRUE(user::ChooseItem(page, kProtocol, 2));
    ASSERT_TRUE(user::ReplaceText(page, kPollDelay, u"250"));
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"7"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const Df1ChannelSettings s = Prop().Get();
  EXPECT_EQ(ProtocolOf(s), Df1Protocol::Kf2Kf3HalfDuplex);
  EXPECT_EQ(s.slavePollDelayMs, 250);
  EXPECT_EQ(s.stationNumber, 7);
}

TEST_F(LinkSettingsPageTest, AStationNumberTakenByADeviceKeepsThePage) {
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"1"));
    ASSERT_TRUE(user::Click(page, kOnlyAcceptOwnStation));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // The sheet stays open with the stored number back in place.
    EXPECT_EQ(sheet.GetActivePage(), &page);
    EXPECT_EQ(ControlText(page, kStationNumber), u"0");
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"256"));
    ASSERT_TRUE(user::Click(sheet, IDOK));  // out of range: the framework's message
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"The Local Nework Id '1' conflicts with the Id assigned to Device 'Device1'");
  EXPECT_EQ(Prop().Get().stationNumber, 2);
  EXPECT_TRUE(Prop().Get().onlyAcceptOwnStation);
}

TEST_F(LinkSettingsPageTest, AChannelInUseKeepsItsProtocolAndDelay) {
  Df1ChannelSettings s = Prop().Get();
  s.protocol = static_cast<std::int32_t>(Df1Protocol::HalfDuplex);
  s.slavePollDelayMs = 300;
  Prop().Set(s);
  channel_->AddRef();
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kProtocol));
    EXPECT_FALSE(ControlEnabled(page, kPollDelay));
    EXPECT_EQ(ControlText(page, kPollDelay), u"300");
    // A changed delay typed anyway is refused and shown again; the station number changes.
    page.SetDlgItemText(kPollDelay, u"900");
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"9"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(ControlText(page, kPollDelay), u"300");
  });
  channel_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().slavePollDelayMs, 300);
  EXPECT_EQ(Prop().Get().stationNumber, 9);
}

TEST_F(LinkSettingsPageTest, TheWizardPageStoresWhenLeft) {
  const auto wizard = driver_test::MakeChannelPages(host_, *channel_, true);
  ASSERT_EQ(wizard->Templates(), std::vector<UINT>{kLinkWizard});
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& after) {
    CPropertyPage& page = Show(sheet, wizard->Pages()[0]);
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    ASSERT_TRUE(user::ChooseItem(page, kProtocol, 3));
    ASSERT_TRUE(user::ReplaceText(page, kStationNumber, u"12"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), &after);
  });
  EXPECT_EQ(ProtocolOf(Prop().Get()), Df1Protocol::RadioModem);
  EXPECT_EQ(Prop().Get().stationNumber, 12);
}

}  // namespace
}  // namespace nx::serlink::pages
