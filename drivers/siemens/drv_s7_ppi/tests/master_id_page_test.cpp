// The channel's Master ID page driven headless through the module: the range check, an ID
// taken by a device, the in-use rule, the wizard; and the channel summary and the device ID
// check that go with the setting.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "drivers/siemens/drv_s7_ppi/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::s7ppi::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::Show;
namespace user = nx::ui::user;

class MasterIdPageTest : public ::testing::Test {
 protected:
  MasterIdPageTest() : host_(NX_S7_PPI_MODULE) {
    EXPECT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Channel1");
    channel_->AddDevice(u"Device1", u"S7-200", 2);
  }
  CPpiChannelProp& Prop() { return *static_cast<CPpiChannelProp*>(channel_->CustomProp()); }
  void RunProperties(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    pages_ = driver_test::MakeChannelPages(host_, *channel_, false);
    ASSERT_EQ(pages_->Templates(), std::vector<UINT>{kMasterIdProperty});
    driver_test::RunPropertySheet(pages_->Pages(),
                                  [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages_->Pages()[0])); });
  }

  driver_test::DriverHost host_;
  driver_test::FakeChannel* channel_ = nullptr;
  std::unique_ptr<driver_test::DriverPages> pages_;
};

TEST_F(MasterIdPageTest, OutOfRangeAndTakenIdsAreRefused) {
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kMasterId), u"0");
    ASSERT_TRUE(user::ReplaceText(page, kMasterId, u"127"));
    ASSERT_TRUE(user::Click(sheet, IDOK));  // out of range: the framework's message
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_TRUE(user::ReplaceText(page, kMasterId, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_TRUE(user::ReplaceText(page, kMasterId, u"5"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text, u"The Master ID conflicts with the ID assigned to device 'Device1'");
  EXPECT_EQ(Prop().Get().masterId, 5);
}

TEST_F(MasterIdPageTest, AChannelInUseKeepsItsId) {
  channel_->AddRef();
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kMasterId));
    EXPECT_FALSE(ControlEnabled(page, kMasterIdSpin));
    page.SetDlgItemText(kMasterId, u"9");
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(ControlText(page, kMasterId), u"0");
  });
  channel_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().masterId, 0);
}

TEST_F(MasterIdPageTest, TheWizardPageStoresWhenLeft) {
  const auto wizard = driver_test::MakeChannelPages(host_, *channel_, true);
  ASSERT_EQ(wizard->Templates(), std::vector<UINT>{kMasterIdWizard});
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& after) {
    CPropertyPage& page = Show(sheet, wizard->Pages()[0]);
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    ASSERT_TRUE(user::ReplaceText(page, kMasterId, u"12"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), &after);
  });
  EXPECT_EQ(Prop().Get().masterId, 12);
}

TEST_F(MasterIdPageTest, TheSummaryAndTheDeviceIdCheckFollowTheMasterId) {
  CString summary;
  Prop().GetSettingsText(summary);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(summary)), u"\r\nMaster ID: 0\r\n");
  CString id(u"0");
  CString why;
  EXPECT_EQ(host_.Entry().IsDeviceIDValid(channel_, u"S7-200", id, &why), 0);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(why)),
            u"The Device ID conflicts with the Master ID assigned to channel  'Channel1'.");
  id = u"127";
  EXPECT_EQ(host_.Entry().IsDeviceIDValid(channel_, u"S7-200", id, nullptr), 0);
  id = u"126";
  EXPECT_EQ(host_.Entry().IsDeviceIDValid(channel_, u"S7-200", id, nullptr), 1);
}

}  // namespace
}  // namespace nx::s7ppi::pages
