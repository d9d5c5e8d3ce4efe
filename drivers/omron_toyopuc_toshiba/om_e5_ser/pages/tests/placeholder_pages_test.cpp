// The E5 driver's placeholder pages, driven headless through the module as the server asks for
// them: one channel page and one device page with their templates, a wizard walked through and
// a sheet closed with OK, storing nothing.
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/pages/placeholder_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"

namespace nx::omron::e5ser::pages {
namespace {

using namespace nx::driver_test;

class E5PagesTest : public DevicePagesFixture {
 protected:
  E5PagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"E5CN_TC"); }
};

TEST_F(E5PagesTest, TheChannelAndTheDeviceHaveOnePlaceholderPageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kDeviceProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kDeviceWizard});
  auto channelPages = MakeChannelPages(*host_, *channel_, false);
  EXPECT_EQ(channelPages->Templates(), std::vector<UINT>{kChannelProperty});
  channelPages = MakeChannelPages(*host_, *channel_, true);
  EXPECT_EQ(channelPages->Templates(), std::vector<UINT>{kChannelWizard});
}

TEST_F(E5PagesTest, TheWizardGoesOnAndTheSheetClosesStoringNothing) {
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, std::vector<UINT>{kDeviceWizard});
  EXPECT_EQ(RunProperties([](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
              ASSERT_EQ(pages.size(), 1u);
              Show(sheet, pages.front());
              ASSERT_TRUE(nx::ui::user::Click(sheet, IDOK));
            }),
            IDOK);
  EXPECT_FALSE(device_->CustomProp()->IsModified());
}

}  // namespace
}  // namespace nx::omron::e5ser::pages
