// The driver's channel and device pages driven headless by control ID through the module, as
// the server's sheets and wizards ask for them: with the mailbox library bound, and with a
// Hilscher card (a folder of the tests' own with its library finding two boards).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "drivers/modbus/drv_modbus_plus/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_plus::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// The module beside the Hilscher card's library, which finds boards 0 and 1.
const std::u16string& HilscherModule() {
  // The lambda runs once, so the Hilscher tests share one folder. It is never deleted and
  // therefore outlives every fixture that loads the module from it.
  static nx::mbplus::test::StandInFolder* folder = [] {
    // Each set bit stands for a board that the library finds: 0b0011 sets bits 0 and 1.
    auto* made = new nx::mbplus::test::StandInFolder({.hil = nx::mbplus::test::Present::Whole, .boards = 0b0011});
    const std::filesystem::path module(NX_MODBUS_PLUS_MODULE);
    // The module is linked into the folder under its own file name, which is why the path below
    // can be built from that same name.
    made->Link(module.parent_path(), module.filename().string());
    return made;
  }();
  static const std::u16string path = folder->Folder().Wide(std::filesystem::path(NX_MODBUS_PLUS_MODULE).filename());
  return path;
}

// Opens a device of the model "Modbus" for each test. A derived fixture can pass another module
// path to run the same helpers against it.
class PagesTest : public DevicePagesFixture {
 protected:
  explicit PagesTest(const WCHAR* module = NX_MODBUS_PLUS_MODULE_U) : DevicePagesFixture(module) {}
  void SetUp() override { OpenDevice(u"Modbus"); }

  // The cast is unchecked and relies on the device having been made by this driver's module.
  CMbpDeviceSettings& Prop() { return *static_cast<CMbpDeviceSettings*>(device_->CustomProp()); }

  // Makes the channel's pages as a sheet or a wizard would request them. A wizard request also
  // names the server's pages on either side, which Back and Next need at the ends. A second call
  // replaces the DriverPages object, so pointers from the first call should not be used after it.
  std::vector<CPropertyPage*> MakeChannelPages(FakeChannel& channel, bool wizard) {
    PageRequest request{&channel, nullptr, channel.CustomProp(), wizard};
    if (wizard) {
      request.previousTemplate = kServerPageBefore;
      request.nextTemplate = kServerPageAfter;
    }
    // AssignChannelPropSheet reports nothing itself, so the entry's page pointer tells whether the
    // index gave a page.
    channelPages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    return channelPages_->Pages();
  }

  // Kept in the fixture so that the pages outlive the call that made them and can be released at a
  // chosen point in TearDown.
  std::unique_ptr<DriverPages> channelPages_;
};

// Checks two orders that differ: the templates by index, where encoding is last, and the walk with
// Next, where encoding is second.
TEST_F(PagesTest, TheDriverGivesThreePropertyPagesAndFourWizardPagesWalkedInItsOrder) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSettingsProperty, kBlockSizesProperty, kImportProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(),
            (std::vector<UINT>{kDataAccessWizard, kBlockSizesWizard, kImportWizard, kEncodingWizard}));
  std::u16string modiconCaption;
  // The callback runs on each page of the walk. It changes one option on the first page and reads
  // a caption on the encoding page, for the checks at the end.
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kDataAccessWizard) user::Click(page, kZeroBasedBits);
    if (page.GetTemplateId() == kEncodingWizard) modiconCaption = ControlText(page, kModiconBits);
  });
  const std::vector<UINT> order = {kDataAccessWizard, kEncodingWizard, kBlockSizesWizard, kImportWizard};
  EXPECT_EQ(walk.forward, order);
  // Each page's Back and Next lead to its neighbours in that order, and past the ends to the
  // server's pages.
  for (CPropertyPage* page : MakeDevicePages(true)) {
    const auto at = std::find(order.begin(), order.end(), page->GetTemplateId());
    ASSERT_NE(at, order.end());
    // The first page has no neighbour before it and the last none after it, so there the server's
    // own page is expected.
    const UINT back = at == order.begin() ? kServerPageBefore : *(at - 1);
    const UINT next = at + 1 == order.end() ? kServerPageAfter : *(at + 1);
    EXPECT_EQ(page->OnWizardBack(), static_cast<LRESULT>(back)) << page->GetTemplateId();
    EXPECT_EQ(page->OnWizardNext(), static_cast<LRESULT>(next)) << page->GetTemplateId();
  }
  EXPECT_EQ(modiconCaption, u"Use Modicon bit &ordering ( bit 1 is MSB )");
  // The option starts out set, so the single click clears it; finding it false shows that the walk
  // stored the change.
  EXPECT_FALSE(Prop().Get().zeroBasedBits);
}

TEST_F(PagesTest, BlockSizesAreStoredClampedToTheirRanges) {
  struct Case {
    UINT edit;
    const char16_t* entered;
    DWORD DeviceSettings::*size;
    DWORD stored;
  };
  // Sizes outside the range go to the nearest limit: 2001 to 2000, 0 to 1 and 200 to 125. Coil
  // counts are also rounded down to a multiple of 8, so 13 gives 8 and 100 gives 96.
  const Case cases[] = {
      {kOutputCoilsEdit, u"13", &DeviceSettings::outputCoilBlock, 8},
      {kOutputCoilsEdit, u"2001", &DeviceSettings::outputCoilBlock, 2000},
      {kOutputCoilsEdit, u"100", &DeviceSettings::outputCoilBlock, 96},
      {kHoldingRegistersEdit, u"0", &DeviceSettings::holdingBlock, 1},
      {kHoldingRegistersEdit, u"200", &DeviceSettings::holdingBlock, 125},
  };
  for (const Case& c : cases) {
    // Records the message boxes shown, so that the check below can prove the correction happens
    // silently.
    ScriptedMessageBoxes boxes;
    const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // Index 1 is the block sizes page in the property order.
      CPropertyPage& blocks = Show(sheet, pages[1]);
      EXPECT_EQ(ControlText(blocks, kCoilGroup), u"Coils (8-2000 in multiples of 8)");
      EXPECT_EQ(ControlText(blocks, kRegisterGroup), u"Registers (1-125)");
      ASSERT_TRUE(user::ReplaceText(blocks, c.edit, c.entered));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Prop().Get().*c.size, c.stored) << std::string(c.entered, c.entered + 4);
  }
}

TEST_F(PagesTest, AChangeAppliedWhileTheDeviceIsInUseShowsMessage2011AndIsUndone) {
  // Settings and block sizes only: the import page, index 2, accepts changes while the device is
  // in use and has its own test.
  for (const int page : {0, 1}) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& shown = Show(sheet, pages[page]);
      if (page == 0) {
        ASSERT_TRUE(user::Click(shown, kFunction06));
      } else {
        ASSERT_TRUE(user::ReplaceText(shown, kHoldingRegistersEdit, u"50"));
      }
      // The reference is taken after the edit, because the page must still be editable when the
      // user types; the conflict then arises at Apply.
      device_->AddRef();  // the driver started processing the device's tags meanwhile
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      // Balances the AddRef before the next round, which needs an idle device to edit again.
      device_->Release();
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
    // Both values are the defaults from before the edits: function 06 on and 120 registers, not
    // the 50 that was entered.
    EXPECT_TRUE(Prop().Get().function06);
    EXPECT_EQ(Prop().Get().holdingBlock, 120u);
  }
}

TEST_F(PagesTest, TheImportPageStoresWhileTheDeviceIsInUse) {
  // Taken before the sheet opens, so the page is initialized with the device already in use and
  // its edit must still be enabled.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& import = Show(sheet, pages[2]);
    EXPECT_TRUE(ControlEnabled(import, kImportFile));
    ASSERT_TRUE(user::ReplaceText(import, kImportFile, u"plant.txt"));
    // The flag is on by default, so this click turns it off.
    ASSERT_TRUE(user::Click(import, kIncludeDescriptions));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_EQ(Prop().GetImportFile(), u"plant.txt");
  EXPECT_FALSE(Prop().GetIncludeDescriptions());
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
    // Item 3 reads "Adapter 3", so list index and adapter number agree. CAdapterPage::AdapterFree
    // relies on that when it compares the selection with the other channels' numbers.
    list->GetLBText(3, text);
    EXPECT_EQ(std::u16string(text), u"Adapter 3");
    ASSERT_TRUE(user::ChooseItem(adapter, kAdapterList, 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(static_cast<nx::mbplus::CMbpChannelSettings*>(channel.CustomProp())->GetAdapterNumber(), 2);
  MakeChannelPages(channel, true);
  EXPECT_EQ(channelPages_->Templates(), (std::vector<UINT>{kAdapterWizard}));
}

// Repeats the page tests' setup with the module that finds the Hilscher library beside it.
class HilscherPagesTest : public PagesTest {
 protected:
  HilscherPagesTest() : PagesTest(HilscherModule().c_str()) {}
  void TearDown() override {
    // The pages go first and the host last, the reverse of the order in which they were made.
    pages_.reset();
    channelPages_.reset();
    host_.reset();
  }
};

TEST_F(HilscherPagesTest, TheCardsLimitsAndRulesShow) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlChecked(settings, kZeroBased));
    EXPECT_FALSE(ControlEnabled(settings, kZeroBased));
    EXPECT_FALSE(ControlChecked(settings, kMaskWrites));
    EXPECT_FALSE(ControlEnabled(settings, kMaskWrites));
    CPropertyPage& blocks = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(blocks, kCoilGroup), u"Coils (8-248 in multiples of 8)");
    EXPECT_EQ(ControlText(blocks, kRegisterGroup), u"Registers (1-95)");
    EXPECT_EQ(ControlText(blocks, kOutputCoilsEdit), u"248");
    // Both entries are valid for the mailbox library and fit the edits' length limits, so only the
    // Hilscher limits can bring them down to 248 and 95.
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"2000"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"125"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().inputCoilBlock, 248u);
  EXPECT_EQ(Prop().Get().holdingBlock, 95u);
  EXPECT_FALSE(Prop().Get().zeroBased);
}

TEST_F(HilscherPagesTest, AnAdapterAnotherChannelUsesIsRefusedWith1510) {
  host_->StartChannel(*channel_);  // Channel1 on adapter 0
  FakeChannel& second = host_->AddChannel(u"Channel2");
  // Set before the pages are made, so adapter 1 is the stored choice that the list must return to
  // after the refusal.
  static_cast<nx::mbplus::CMbpChannelSettings*>(second.CustomProp())->SetAdapterNumber(1);
  const std::vector<CPropertyPage*> pages = MakeChannelPages(second, false);
  ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& adapter = Show(sheet, pages[0]);
    // Channel1 holds adapter 0, so OK must fail here.
    ASSERT_TRUE(user::ChooseItem(adapter, kAdapterList, 0));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());  // refused: the sheet stays
    EXPECT_EQ(adapter.GetDlgItemAs<CComboBox>(kAdapterList)->GetCurSel(), 1);
    // No channel uses adapter 2, so the same sheet can now be accepted, which shows that a refusal
    // leaves the page usable.
    ASSERT_TRUE(user::ChooseItem(adapter, kAdapterList, 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // Exactly one box: the first OK was refused, the second passed without a message.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"Only 1 channel is allowed per Hilscher adapter.  'Channel1' is already referencing adapter '0'.");
  EXPECT_EQ(static_cast<nx::mbplus::CMbpChannelSettings*>(second.CustomProp())->GetAdapterNumber(), 2);
}

}  // namespace
}  // namespace nx::modbus_plus::pages
