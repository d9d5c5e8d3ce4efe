// The two device pages, driven headless by control ID as the server's wizard and sheet show
// them: the wizard's order with the defaults shown and what is typed stored, the edits' limits,
// and the ports' range with the dialog's message.
#include "drivers/plc_protocols/drv_opto22_tcp/pages/device_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::opto22::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// gtest calls SetUp before each test, so each one opens its own Opto22 device and is not fed by
// what another test stored.
class OptoPagesTest : public DevicePagesFixture {
 protected:
  OptoPagesTest() : DevicePagesFixture(NX_OPTO22_MODULE) {}
  void SetUp() override { OpenDevice(u"Opto22"); }
  // SettingsOf gives the defaults when the object isn't this driver's, so a test proves that
  // something was stored only by expecting values that differ from the defaults.
  OptoSettings Stored() { return SettingsOf(device_->CustomProp()); }
  // The limit counts characters and says nothing about the value: five still let 65536 be typed,
  // which is why the range has a test of its own.
  static UINT Limit(CPropertyPage& page, UINT id) {
    return page.GetDlgItemAs<CEdit>(static_cast<int>(id))->GetLimitText();
  }
};

TEST_F(OptoPagesTest, TheWizardShowsBothPagesAndStoresWhatIsTyped) {
  // An ASSERT that fails in here leaves only the lambda, for that page; the checks after the walk
  // still run.
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kCommunicationsWizard) {
      EXPECT_EQ(ControlText(page, kIoUnitProtocolList), u"TCP/IP");
      EXPECT_EQ(ControlText(page, kIoUnitPortEdit), u"2001");
      EXPECT_EQ(ControlText(page, kEnginePortEdit), u"22001");
      EXPECT_EQ(Limit(page, kIoUnitPortEdit), 5u);
      EXPECT_EQ(Limit(page, kEnginePortEdit), 5u);
      // Item 0 is UDP, as the stored kUdp below shows. The page opens on TCP/IP, so the choice
      // really changes the setting.
      ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kIoUnitProtocolList), 0));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kIoUnitPortEdit), u"2002"));
    } else if (page.GetTemplateId() == kImportWizard) {
      EXPECT_EQ(Limit(page, kImportFileEdit), 260u);
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kImportFileEdit), u"/data/unit.bdb"));
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommunicationsWizard, kImportWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kImportWizard, kCommunicationsWizard}));
  const OptoSettings stored = Stored();
  EXPECT_EQ(stored.ioUnitProtocol, kUdp);
  EXPECT_EQ(stored.ioUnitPort, 2002);
  EXPECT_EQ(stored.importFile, CString(u"/data/unit.bdb"));
}

// Both edits are tried just outside each end of 1 to 65535, which makes four runs of the sheet.
TEST_F(OptoPagesTest, PortsOutOfRangeAreRefused) {
  for (const UINT edit : {kIoUnitPortEdit, kEnginePortEdit}) {
    for (const char16_t* refused : {u"0", u"65536"}) {
      ScriptedMessageBoxes boxes;
      RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
        CPropertyPage& page = Show(sheet, pages.at(0));
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(edit), refused));
        ASSERT_TRUE(user::Click(sheet, IDOK));
        // The sheet must still be open after the refused OK, or this second entry would have no
        // page to go to.
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(edit), u"65535"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
      });
      // Exactly one box means that the bad port was refused once and that 65535 then passed
      // without a message.
      EXPECT_EQ(boxes.Boxes().size(), 1u) << edit;
    }
  }
  EXPECT_EQ(Stored().ioUnitPort, 65535);
  EXPECT_EQ(Stored().controlEnginePort, 65535);
}

}  // namespace
}  // namespace nx::opto22::pages
