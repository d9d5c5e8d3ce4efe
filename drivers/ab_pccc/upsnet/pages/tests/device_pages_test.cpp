// The channel and device pages driven headless through the module: the wizard's order and
// what it stores, the port and request-size checks and their messages (the empty community's
// with its own caption), a community typed in any case, the stored values shown disabled while
// the device is in use, and the empty channel page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/support/pump_until.h"

namespace nx::upsnet::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class UpsPagesTest : public DevicePagesFixture {
 protected:
  UpsPagesTest() : DevicePagesFixture(NX_UPSNET_MODULE) {}
  void SetUp() override { OpenDevice(u"Bulletin 1609 UPS"); }

  CUpsDeviceProp& Prop() { return *static_cast<CUpsDeviceProp*>(device_->CustomProp()); }
};

TEST_F(UpsPagesTest, TheWizardWalksTheFourPagesAndStoresWhatWasEntered) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(),
            (std::vector<UINT>{kCommProperty, kCommunityProperty, kRequestSizeProperty, kErrorPostProperty}));
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kCommWizard:
        user::ReplaceText(page, kPortEdit, u"1161");
        page.SetDlgItemText(kProtocolList, u"TCP");
        break;
      case kCommunityWizard:
        page.SetDlgItemText(kCommunityList, u"Plant-7");
        break;
      case kRequestSizeWizard:
        user::ReplaceText(page, kItemsEdit, u"9");
        break;
      case kErrorPostWizard:
        user::Click(page, kPostErrorsCheck);
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommWizard, kCommunityWizard, kRequestSizeWizard, kErrorPostWizard}));
  const UpsDeviceSettings s = Prop().Get();
  EXPECT_EQ(s.port, 1161);
  EXPECT_EQ(s.protocol, kProtocolTcp);
  EXPECT_EQ(s.communityKind, kCommunityUser);
  EXPECT_EQ(s.community, u"Plant-7");
  EXPECT_EQ(s.itemsPerMessage, 9);
  EXPECT_EQ(s.postErrors, 1);
}

TEST_F(UpsPagesTest, OutOfRangeValuesKeepThePageWithTheirMessage) {
  const struct {
    int page;
    UINT control;
    const char16_t* entered;
    const char16_t* message;  // null: the library's range message
  } kCases[] = {
      {0, kPortEdit, u"65531", nullptr},
      {0, kPortEdit, u"0", nullptr},
      {2, kItemsEdit, u"26", u"The request size range is 1 to 25."},
      {2, kItemsEdit, u"0", u"The request size range is 1 to 25."},
      {1, kCommunityList, u"", u"Community cannot be empty. Please enter/select the community."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.entered, c.entered + std::char_traits<char16_t>::length(c.entered)));
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages[static_cast<std::size_t>(c.page)]);
      page.SetDlgItemText(static_cast<int>(c.control), c.entered);
      ASSERT_TRUE(user::Click(sheet, IDOK));
      EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays";
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    }
    if (c.control == kCommunityList) {
      EXPECT_EQ(boxes.Boxes()[0].caption, u"Community Error");
      EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_EQ(Prop().Get().port, 161);
    EXPECT_EQ(Prop().Get().itemsPerMessage, 25);
  }
  ScriptedMessageBoxes none;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    Show(sheet, pages[0]).SetDlgItemText(kPortEdit, u"65530");
    Show(sheet, pages[1]).SetDlgItemText(kCommunityList, u"tindra");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(none.Boxes().empty());
  EXPECT_EQ(Prop().Get().port, 65530);
  EXPECT_EQ(Prop().Get().communityKind, kCommunityReadOnly) << "a preset's name in lower case selects it";
}

TEST_F(UpsPagesTest, WhileTheDeviceIsInUseThePagesShowTheStoredValuesDisabled) {
  UpsDeviceSettings s = Prop().Get();
  s.port = 1700;
  Prop().Set(s);
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(comm, kPortEdit), u"1700");
    EXPECT_FALSE(ControlEnabled(comm, kPortEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kItemsEdit));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  device_->Release();
}

}  // namespace
}  // namespace nx::upsnet::pages

namespace nx::upsnet::pages {
namespace {

// The one channel page: "Driver Setup" in the sheet; in the wizard its description, Back and
// Next enabled once it is shown, and the server's pages on either side.
TEST(UpsChannelPage, TheSheetAndTheWizardHaveTheEmptyDriverSetupPage) {
  driver_test::DriverHost host(NX_UPSNET_MODULE);
  ASSERT_TRUE(host.Start());
  driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  EXPECT_EQ(driver_test::MakeChannelPages(host, channel, false)->Templates(), std::vector<UINT>{kChannelProperty});
  const auto wizard = driver_test::MakeChannelPages(host, channel, true);
  ASSERT_EQ(wizard->Templates(), std::vector<UINT>{kChannelWizard});
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage& after) {
    ASSERT_TRUE(sheet.SetActivePage(&before));
    sheet.PressButton(PSBTN_NEXT);
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_EQ(page->GetTemplateId(), kChannelWizard);
    // The page's request for Back and Next is posted: it wins over buttons set meanwhile.
    sheet.SetWizardButtons(0);
    EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&] {
      return sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled() && sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
    }));
    CString text;
    ASSERT_NE(page->GetDlgItem(0xFFFF), nullptr);
    page->GetDlgItem(0xFFFF)->GetWindowText(text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), u"Description for this page goes here");
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), &after);
    sheet.PressButton(PSBTN_BACK);
    sheet.PressButton(PSBTN_BACK);
    EXPECT_EQ(sheet.GetActivePage(), &before);
  });
}

}  // namespace
}  // namespace nx::upsnet::pages
