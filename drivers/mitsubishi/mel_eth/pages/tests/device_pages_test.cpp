// The module's device pages, driven headless by control ID as the server's sheet and wizard ask
// for them: the word order and the communications, the port each protocol brings, the port's
// range, and the pages fixed while the device is in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/mitsubishi/mel_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/files/memory_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::mitsubishi::mel_eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class MelEthPagesTest : public DevicePagesFixture {
 protected:
  MelEthPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Q Series"); }
  // The record after the settings header: FirstWordLow, port, request size, protocol.
  std::vector<BYTE> Saved() {
    CMemFile file;
    EXPECT_EQ(device_->CustomProp()->Save(&file), 1);
    return file.Detach();
  }
  bool FirstWordLow() { return Saved().at(4) != 0; }
  int Port() {
    const auto record = Saved();
    return record.at(5) | record.at(6) << 8;
  }
  int Protocol() { return Saved().at(9); }
};

TEST_F(MelEthPagesTest, TheWizardStoresTheWordOrderProtocolAndPort) {
  std::vector<UINT> seen;
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    // The walk comes back to the pages: what was chosen the first time stays.
    const bool first = std::count(seen.begin(), seen.end(), page.GetTemplateId()) == 0;
    seen.push_back(page.GetTemplateId());
    if (!first) return;
    switch (page.GetTemplateId()) {
      case kWordOrderWizard:
        EXPECT_TRUE(ControlChecked(page, kFirstWordLow));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kFirstWordLow)));
        break;
      case kCommunicationsWizard:
        EXPECT_EQ(ControlText(page, kProtocol), u"UDP");
        EXPECT_EQ(ControlText(page, kPort), u"5000");
        EXPECT_EQ(ControlText(page, kRequestSize), u"0");
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kProtocol), 0));
        EXPECT_EQ(ControlText(page, kPort), u"5001") << "TCP/IP brings its port";
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kWordOrderWizard, kCommunicationsWizard}));
  EXPECT_FALSE(FirstWordLow());
  EXPECT_EQ(Port(), 5001);
  EXPECT_EQ(Protocol(), 1);
}

TEST_F(MelEthPagesTest, APortOutOfRangeIsRefused) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_EQ(pages.size(), 2u);
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"6000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "the range check's message";
  EXPECT_EQ(Port(), 6000);
}

TEST_F(MelEthPagesTest, InUseThePagesAreFixed) {
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages.at(0)), kFirstWordLow));
    CPropertyPage& page = Show(sheet, pages.at(1));
    EXPECT_FALSE(ControlEnabled(page, kPort));
    EXPECT_FALSE(ControlEnabled(page, kProtocol));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(FirstWordLow());
  EXPECT_EQ(Port(), 5000);
  device_->Release();
}

}  // namespace
}  // namespace nx::mitsubishi::mel_eth::pages
