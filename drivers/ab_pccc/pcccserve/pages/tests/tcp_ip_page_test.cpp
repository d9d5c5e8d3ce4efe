// The TCP/IP page of the module, driven headless: its templates, the port the wizard stores
// when it goes on, and the sheet that takes a port in range on OK, even while the device is
// in use.
#include "drivers/ab_pccc/pcccserve/pages/tcp_ip_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::pcccserve::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a PLC-2 device for each test and gives direct access to its settings object, so that the
// tests compare what was stored and not only what the page shows.
class PcccserveTcpIpPageTest : public DevicePagesFixture {
 protected:
  PcccserveTcpIpPageTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"PLC-2"); }
  CUnsolDeviceProp& Prop() { return *static_cast<CUnsolDeviceProp*>(device_->CustomProp()); }
};

TEST_F(PcccserveTcpIpPageTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kSheetPage});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kWizardPage});
}

// Checks the default and the text limit before typing, then walks the wizard on; 44818 lies above
// 32767, so a port kept as a signed 16-bit number would fail here.
TEST_F(PcccserveTcpIpPageTest, TheWizardStoresThePortWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kPortEdit), u"2222");
    EXPECT_EQ(page.GetDlgItemAs<CEdit>(kPortEdit)->GetLimitText(), 5u);
    ASSERT_TRUE(user::ReplaceText(page, kPortEdit, u"44818"));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kWizardPage});
  EXPECT_EQ(walk.backward, std::vector<UINT>{kWizardPage});
  EXPECT_EQ(Prop().Port(), 44818);
}

// Each case types a port and presses OK. 70000 fits the five-character field, so it is the range
// check that must refuse it.
TEST_F(PcccserveTcpIpPageTest, TheSheetTakesAPortInRangeEvenWhileInUse) {
  struct Case {
    const char16_t* port;
    bool taken;
  } cases[] = {{u"0", true}, {u"65535", true}, {u"70000", false}, {u"", false}};
  // The extra reference stands for a user of the device and is held over all cases.
  device_->AddRef();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string_view(c.port).size());
    // Starts each case from 2222, so that a refused port is known by the old value still being
    // there.
    Prop().SetPort(2222);
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(0));
      EXPECT_TRUE(ControlEnabled(page, kPortEdit));
      ASSERT_TRUE(user::ReplaceText(page, kPortEdit, c.port));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused OK leaves the sheet open, so it has to be closed with Cancel.
      if (!c.taken) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    // The recorder is new for each case, so the count covers this case's boxes alone: one for a
    // refusal, none otherwise.
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
    EXPECT_EQ(Prop().Port(),
              c.taken ? std::stoi(std::string(c.port, c.port + std::u16string_view(c.port).size())) : 2222);
  }
  device_->Release();
}

}  // namespace
}  // namespace nx::pcccserve::pages
