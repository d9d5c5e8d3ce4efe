// The ROC Plus module's pages driven headless as the server's sheet and wizard ask for them: the
// ROC drivers' five device pages in their order with their checks and messages, and the
// channel's empty "Driver Setup" page under the driver's own template IDs.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::roc::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class RocPlusPagesTest : public DevicePagesFixture {
 protected:
  RocPlusPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"ROC809"); }
  CRocDeviceSettings& Prop() { return *static_cast<CRocDeviceSettings*>(device_->CustomProp()); }
};

TEST_F(RocPlusPagesTest, TheSheetAndTheWizardHaveTheFiveRocPages) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTagImportProperty, kMoreTagImportProperty, kAddressProperty,
                                                    kOperatorProperty, kTimeSyncProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kTagImportWizard, kMoreTagImportWizard, kAddressWizard, kOperatorWizard,
                                             kTimeSyncWizard}));
}

TEST_F(RocPlusPagesTest, TheChannelPageHasTheDriversOwnTemplates) {
  for (const bool wizard : {true, false}) {
    const auto pages = MakeChannelPages(*host_, *channel_, wizard);
    EXPECT_EQ(pages->Templates(), (std::vector<UINT>{wizard ? 20746u : 30746u}));
  }
}

TEST_F(RocPlusPagesTest, TheAddressAndOperatorPagesCheckWhatIsTyped) {
  struct Case {
    std::size_t page;
    std::vector<std::pair<UINT, const char16_t*>> texts;
    const char16_t* message;  // none: saved
  };
  const Case cases[] = {
      {2, {{kHostUnit, u"3"}, {kDeviceUnit, u"3"}}, u"The Host and Destination addresses must be different"},
      {2, {{kHostUnit, u"3"}, {kDeviceUnit, u"256"}}, u"ROC addresses must be 1 - 255"},
      {3, {{kUserName, u"AB"}}, u"Operator ID must be 3 characters"},
      {3, {{kUserName, u"xyz"}, {kPassword, u"42"}}, nullptr},
  };
  for (const Case& c : cases) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 5u);
      CPropertyPage& page = Show(sheet, pages[c.page]);
      for (const auto& [id, text] : c.texts) ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(id), text));
      user::Click(sheet, IDOK);
      if (!boxes.Boxes().empty()) user::Click(sheet, IDCANCEL);
    });
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.Boxes().empty());
      EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(Prop().Get().operatorId)), u"XYZ");
      EXPECT_EQ(Prop().Get().PasswordNumber(), 42);
    } else {
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes().front().text, c.message);
    }
  }
}

}  // namespace
}  // namespace nx::roc::pages
