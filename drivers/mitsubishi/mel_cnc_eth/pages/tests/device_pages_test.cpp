// The module's device pages, driven headless by control ID as the server's sheet and wizard ask
// for them: the word order and the network parameters with their defaults and ranges, and the
// pages fixed while the device is in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/mitsubishi/common/tests/melsec_pages_test.h"
#include "drivers/mitsubishi/mel_cnc_eth/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::mitsubishi::mel_cnc_eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Each test starts from a freshly opened C64 whose settings are the defaults. Stored works on the
// saved bytes rather than on the settings object, so a test sees what a project file would carry.
class MelCncPagesTest : public MelsecPagesTest {
 protected:
  MelCncPagesTest() : MelsecPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"C64"); }
  // The record after the settings header: FirstWordLow, port, source network and station,
  // destination network and station.
  std::vector<int> Stored() {
    // The first four bytes are the header. The port takes two bytes, low byte first, so 5001
    // (0x1389) is read from 0x89 and 0x13. With at(), a record that is too short throws instead of
    // yielding stray values.
    const auto r = Saved();
    return {r.at(4), r.at(5) | r.at(6) << 8, r.at(7), r.at(8), r.at(9), r.at(10)};
  }
};

TEST_F(MelCncPagesTest, TheWizardShowsTheDefaultsAndStoresWhatWasChosen) {
  const WizardWalk walk = WalkChoosingOnce([&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kWordOrderWizard:
        EXPECT_TRUE(ControlChecked(page, kFirstWordLow));
        // The box starts checked, so one click clears it and the first stored value becomes 0.
        ASSERT_TRUE(user::Click(page, static_cast<int>(kFirstWordLow)));
        break;
      case kNetworkWizard:
        EXPECT_EQ(ControlText(page, kPort), u"5001");
        EXPECT_EQ(ControlText(page, kSourceNetwork), u"1");
        EXPECT_EQ(ControlText(page, kSourceStation), u"1");
        EXPECT_EQ(ControlText(page, kDestinationNetwork), u"1");
        EXPECT_EQ(ControlText(page, kDestinationStation), u"2");
        // The fields left alone must keep their defaults, which is why source station and
        // destination network are still 1 in the stored record. A destination station of 0 is
        // accepted, while the port and the source network refuse 0.
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"6000"));
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSourceNetwork), u"239"));
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDestinationStation), u"0"));
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kWordOrderWizard, kNetworkWizard}));
  EXPECT_EQ(Stored(), (std::vector<int>{0, 6000, 239, 1, 1, 0}));
}

// The four cases work on one device, so each accepted 7 stays. At the end four fields hold 7, and
// the word order and destination station still hold their defaults 1 and 2.
TEST_F(MelCncPagesTest, NumbersOutOfTheirRangesAreRefused) {
  struct {
    UINT control;
    const char16_t* refused;
  } kCases[] = {{kPort, u"0"}, {kSourceNetwork, u"0"}, {kSourceStation, u"240"}, {kDestinationNetwork, u"240"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    // Made anew for each case, so the count below covers this case's message alone.
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      EXPECT_EQ(pages.size(), 2u);
      CPropertyPage& page = Show(sheet, pages.at(1));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(c.control), c.refused));
      // The refused value keeps the sheet open, which lets the next lines correct the same field
      // and press OK again. The second OK must add no message.
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(c.control), u"7"));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "the range check's message";
  }
  EXPECT_EQ(Stored(), (std::vector<int>{1, 7, 7, 7, 7, 2}));
}

TEST_F(MelCncPagesTest, InUseThePagesAreFixed) {
  // The reference marks the device as in use. It is taken before the sheet opens, so the pages
  // come up disabled.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages.at(0)), kFirstWordLow));
    CPropertyPage& page = Show(sheet, pages.at(1));
    for (const UINT id : {kPort, kSourceNetwork, kSourceStation, kDestinationNetwork, kDestinationStation}) {
      EXPECT_FALSE(ControlEnabled(page, id));
    }
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Stored(), (std::vector<int>{1, 5001, 1, 1, 1, 2}));
  device_->Release();
}

TEST_F(MelCncPagesTest, AChangeAppliedWhileTheDeviceIsInUseShowsMessage2011AndIsUndone) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"6000"));
    // The page was built while the device was free, so its controls are still enabled here and the
    // check has to happen at Apply.
    device_->AddRef();  // the driver started processing the device's tags meanwhile
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // The typed 6000 is gone and the field is locked at once, without the sheet being reopened.
    EXPECT_EQ(ControlText(page, kPort), u"5001");
    EXPECT_FALSE(ControlEnabled(page, kPort));
    device_->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Stored()[1], 5001);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth::pages
