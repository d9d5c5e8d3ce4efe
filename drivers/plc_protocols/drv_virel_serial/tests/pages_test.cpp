// The serial driver's pages driven headless by control ID through the driver module, as the
// server's sheets and wizards ask for them: the channel's protocol, a device's block sizes and
// data encoding with its tag import file.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/common/virel/pages/control_ids.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/plc_protocols/drv_virel_serial/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::virel_serial::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace nx::virel::pages;

class VirelSerialPagesTest : public DevicePagesFixture {
 protected:
  VirelSerialPagesTest() : DevicePagesFixture(NX_VIREL_SERIAL_MODULE) {}
  void SetUp() override { OpenDevice(u"R1 Series"); }

  virel::CVirelDeviceProp& Settings() { return *static_cast<virel::CVirelDeviceProp*>(device_->CustomProp()); }
};

TEST_F(VirelSerialPagesTest, TwoDevicePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kBlockSizes.property, kDataEncoding.property}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kBlockSizes.wizard, kDataEncoding.wizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// 1001 coils are stored as 1000 (a multiple of 8); 4 inputs are refused (8-1024); the import
// file and the word order are stored with them.
TEST_F(VirelSerialPagesTest, BlockSizesDataEncodingAndTheImportFile) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& blocks = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputEdit, u"1001"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInputEdit, u"4"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "4 inputs are refused";
    ASSERT_TRUE(user::ReplaceText(blocks, kInputEdit, u"64"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingEdit, u"120"));
    CPropertyPage& encoding = Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(encoding, kFirstWordLowCheck));
    ASSERT_TRUE(user::ReplaceText(encoding, kImportFileEdit, u"/data/plant.txt"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  const virel::VirelDeviceSettings s = Settings().Get();
  EXPECT_EQ(s.outputBlock, 1000u);
  EXPECT_EQ(s.inputBlock, 64u);
  EXPECT_EQ(s.holdingBlock, 120u);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(std::u16string(s.importFile), u"/data/plant.txt");
}

TEST_F(VirelSerialPagesTest, InUseNothingMayChange) {
  device_->AddRef();
  ExpectInUseSheetRefusesChanges(MakeDevicePages(false), 1, kImportFileEdit);
  device_->Release();
  EXPECT_EQ(std::u16string(Settings().Get().importFile), u"*.txt");
}

TEST_F(VirelSerialPagesTest, TheChannelPageChoosesTheProtocol) {
  auto pages = MakeChannelPages(*host_, *channel_, false);
  ASSERT_EQ(pages->Templates(), std::vector<UINT>{kProtocol.property});
  RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, pages->Pages()[0]);
    EXPECT_EQ(page.IsDlgButtonChecked(static_cast<int>(kAsciiRadio)), BST_CHECKED);
    ASSERT_TRUE(user::Click(page, kRtuRadio));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  auto* prop = static_cast<virel::CVirelChannelProp*>(channel_->CustomProp());
  EXPECT_EQ(prop->Get().protocol, virel::SerialProtocol::Rtu);
}

}  // namespace
}  // namespace nx::virel_serial::pages
