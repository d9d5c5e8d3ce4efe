// The driver's channel and device pages driven headless by control ID through the module, as
// the server's sheets and wizards ask for them, with the mailbox library bound: the two device
// pages in the driver's order, the block sizes clamped to their ranges, changes refused while
// the device is in use, and the adapter page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/drv_memobus_plus/pages/page_ids.h"
#include "drivers/modbus/drv_memobus_plus/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::memobus_plus::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a new device through the driver's module for each test, so the tests can count on the
// defaults: both flags on and a coil block of 512.
class PagesTest : public DevicePagesFixture {
 protected:
  PagesTest() : DevicePagesFixture(NX_MEMOBUS_PLUS_MODULE_U) {}
  void SetUp() override { OpenDevice(u"Memobus"); }

  // The cast is unchecked and holds because the device was opened through this driver's own
  // module.
  CMemobusDeviceSettings& Prop() { return *static_cast<CMemobusDeviceSettings*>(device_->CustomProp()); }

  // Builds the channel's pages through the module's entry point, index by index, and keeps them in
  // channelPages_. A later call replaces that set, so pointers from an earlier call must not be
  // used afterwards.
  std::vector<CPropertyPage*> MakeChannelPages(FakeChannel& channel, bool wizard) {
    PageRequest request{&channel, nullptr, channel.CustomProp(), wizard};
    // Only a wizard needs neighbours: these are the server's pages that Back from the first page
    // and Next from the last one lead to.
    if (wizard) {
      request.previousTemplate = kServerPageBefore;
      request.nextTemplate = kServerPageAfter;
    }
    channelPages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      // The entry point returns nothing, so the page pointer tells whether one was made; it stays
      // null past index 0, which ends the building.
      return entry->page != nullptr;
    });
    return channelPages_->Pages();
  }

  // Keeps the page set alive behind the raw pointers that MakeChannelPages returns.
  std::unique_ptr<DriverPages> channelPages_;
};

TEST_F(PagesTest, TheSettingsAndBlockSizesPagesComeInTheDriversOrder) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSettingsProperty, kBlockSizesProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSettingsWizard, kBlockSizesWizard}));
  // Makes one change on each page while walking forward, so the checks below show that both pages
  // store their own field without undoing the other's.
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kSettingsWizard) user::Click(page, kFirstWordLow);
    if (page.GetTemplateId() == kBlockSizesWizard) user::ReplaceText(page, kRegistersEdit, u"64");
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kSettingsWizard, kBlockSizesWizard}));
  // The flag is on by default, so the single click turned it off.
  EXPECT_FALSE(Prop().Get().firstWordLow);
  EXPECT_EQ(Prop().Get().registerBlock, 64u);
  // A new set of pages checks both directions from each page: the first goes back to the server's
  // page and on to the block sizes, the second back to the settings and on to the server's next
  // page.
  for (CPropertyPage* page : MakeDevicePages(true)) {
    const bool first = page->GetTemplateId() == kSettingsWizard;
    EXPECT_EQ(page->OnWizardBack(), static_cast<LRESULT>(first ? kServerPageBefore : kSettingsWizard));
    EXPECT_EQ(page->OnWizardNext(), static_cast<LRESULT>(first ? kBlockSizesWizard : kServerPageAfter));
  }
}

TEST_F(PagesTest, BlockSizesAreStoredClampedToTheirRanges) {
  struct Case {
    UINT edit;
    const char16_t* entered;
    DWORD DeviceSettings::*size;
    DWORD stored;
  };
  // Coils are limited to 8..800 and then rounded down, so 13 gives 8, 100 gives 96 and 7 is raised
  // to 8. Registers are limited to 1..120 without rounding, so 77 stays as it is.
  const Case cases[] = {
      {kCoilsEdit, u"13", &DeviceSettings::coilBlock, 8},
      {kCoilsEdit, u"999", &DeviceSettings::coilBlock, 800},
      {kCoilsEdit, u"100", &DeviceSettings::coilBlock, 96},
      {kCoilsEdit, u"7", &DeviceSettings::coilBlock, 8},
      {kRegistersEdit, u"0", &DeviceSettings::registerBlock, 1},
      {kRegistersEdit, u"200", &DeviceSettings::registerBlock, 120},
      {kRegistersEdit, u"77", &DeviceSettings::registerBlock, 77},
  };
  // All cases run on the same device and its settings carry over, so each case checks only the
  // size it edited.
  for (const Case& c : cases) {
    ScriptedMessageBoxes boxes;
    const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& blocks = Show(sheet, pages[1]);
      auto* coils = blocks.GetDlgItemAs<CSpinButtonCtrl>(kCoilsSpin);
      auto* registers = blocks.GetDlgItemAs<CSpinButtonCtrl>(kRegistersSpin);
      // A failed ASSERT leaves just this lambda and not the test, so the loop still goes on to the
      // checks after the sheet closes.
      ASSERT_NE(coils, nullptr);
      ASSERT_NE(registers, nullptr);
      int low = 0, high = 0;
      coils->GetRange32(low, high);
      EXPECT_EQ(low, 8);
      EXPECT_EQ(high, 800);
      registers->GetRange32(low, high);
      EXPECT_EQ(low, 1);
      EXPECT_EQ(high, 120);
      UDACCEL step{};
      ASSERT_EQ(registers->GetAccel(1, &step), 1u);
      // Registers step by 8 although any whole number in their range can be stored.
      EXPECT_EQ(step.nInc, 8u);
      EXPECT_EQ(blocks.GetDlgItemAs<CEdit>(kCoilsEdit)->GetLimitText(), 3u);
      ASSERT_TRUE(user::ReplaceText(blocks, c.edit, c.entered));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // An entry out of range is corrected silently, without a message box.
    EXPECT_TRUE(boxes.Boxes().empty());
    // The label shows the first two characters, so 999 prints as 99. For a one-character entry the
    // second is its terminator, so an entry must not be empty.
    EXPECT_EQ(Prop().Get().*c.size, c.stored) << std::string(c.entered, c.entered + 2);
  }
}

TEST_F(PagesTest, AChangeAppliedWhileTheDeviceIsInUseShowsMessage2011AndIsUndone) {
  // Both rounds use one device, which works because the refused change of the first round leaves
  // the settings as they were.
  for (const int page : {0, 1}) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // The page is shown and edited before the device is in use; otherwise its controls would be
      // disabled and the edit could not be made.
      CPropertyPage& shown = Show(sheet, pages[page]);
      if (page == 0) {
        ASSERT_TRUE(user::Click(shown, kZeroBased));
      } else {
        ASSERT_TRUE(user::ReplaceText(shown, kCoilsEdit, u"64"));
      }
      device_->AddRef();  // the driver started processing the device's tags meanwhile
      // Apply keeps the sheet open, so the restored text can still be read from the control below.
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      device_->Release();
      if (page == 1) {
        EXPECT_EQ(ControlText(shown, kCoilsEdit), u"512");
      }
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    // Exactly one box: the refused Apply raises it, and cancelling afterwards adds no second one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
    EXPECT_TRUE(Prop().Get().zeroBased);
    EXPECT_EQ(Prop().Get().coilBlock, 512u);
  }
}

TEST_F(PagesTest, WhileTheDeviceIsInUseTheControlsShowTheStoredValuesDisabled) {
  // Stored directly through the settings object, so finding 40 in the edit shows that a page still
  // loads its values while its controls are disabled.
  ASSERT_TRUE(Prop().SetRegisterBlockSize(40));
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& blocks = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(blocks, kRegistersEdit), u"40");
    EXPECT_FALSE(ControlEnabled(blocks, kRegistersEdit));
    EXPECT_FALSE(ControlEnabled(blocks, kCoilsEdit));
    CPropertyPage& settings = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(settings, kZeroBased));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // Balances the AddRef above, so the device is not left in use when the fixture ends.
  device_->Release();
}

TEST_F(PagesTest, TheAdapterPageListsFourAdaptersAndStoresTheChoice) {
  FakeChannel& channel = *channel_;
  const std::vector<CPropertyPage*> pages = MakeChannelPages(channel, false);
  ASSERT_EQ(channelPages_->Templates(), (std::vector<UINT>{kAdapterProperty}));
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& adapter = Show(sheet, pages[0]);
    auto* list = adapter.GetDlgItemAs<CComboBox>(kAdapterList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    CString text;
    list->GetLBText(3, text);
    // The last of the four items is Adapter 3, so numbering starts at 0 and choosing item 2 below
    // stores adapter number 2.
    EXPECT_EQ(std::u16string(text), u"Adapter 3");
    ASSERT_TRUE(user::ChooseItem(adapter, kAdapterList, 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(static_cast<nx::mbplus::CMbpChannelSettings*>(channel.CustomProp())->GetAdapterNumber(), 2);
  // This replaces the property pages made above, whose sheet has closed by now.
  MakeChannelPages(channel, true);
  EXPECT_EQ(channelPages_->Templates(), (std::vector<UINT>{kAdapterWizard}));
}

}  // namespace
}  // namespace nx::memobus_plus::pages
