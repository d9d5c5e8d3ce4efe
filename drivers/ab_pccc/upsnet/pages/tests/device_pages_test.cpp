// The device pages driven headless through the module: the wizard's order and what it stores,
// the port and request-size checks and their messages, a community typed in any case, and
// the stored values shown disabled while the device is in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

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
