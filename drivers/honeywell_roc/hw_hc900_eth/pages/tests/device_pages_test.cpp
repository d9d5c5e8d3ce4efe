// The device pages and their dialogs driven headless by control ID through the driver module,
// as the server's sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::hc900::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a fresh HC900 device for each test. The naming value has to be in the registry before
// OpenDevice, because a new device takes its default naming style from what was stored earlier, as
// the test that reopens the device shows.
class Hc900PagesTest : public DevicePagesFixture {
 protected:
  Hc900PagesTest() : DevicePagesFixture(NX_HC900_ETH_MODULE) {}
  void SetUp() override {
    registry_.SetDriverDword(u"Honeywell HC900 Ethernet", u"Tag Naming", 1);
    OpenDevice(u"HC900");
  }

  TestRegistry registry_;

  // Looks the settings up through device_ on each call, so it follows a device that a test has
  // reopened. The cast is unchecked and relies on the fixture having opened an HC900 device.
  CHc900DeviceSettings& Settings() { return *static_cast<CHc900DeviceSettings*>(device_->CustomProp()); }

  // A dialog step that adds `path` through the Add Import File dialog.
  static ModalDriver AddFile(const char16_t* path) {
    // The lambda keeps only the pointer, so `path` must outlive the dialog; the string literals
    // passed by the tests do.
    return [path](CWnd& window) {
      EXPECT_TRUE(user::ReplaceText(window, kFilePath, path));
      EXPECT_TRUE(user::Click(window, IDOK));
    };
  }
};

// The sheet and the wizard use separate templates for the same five steps. This order is also what
// the other tests rely on when they index pages[0] (TCP/IP) to pages[4] (import). Walking the
// wizard backward must give the exact reverse of the forward walk.
TEST_F(Hc900PagesTest, FivePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTcpIpProperty, kSettingsProperty, kBlocksProperty,
                                                    kGenerationProperty, kImportProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kTcpIpWizard, kSettingsWizard, kBlocksWizard, kGenerationWizard, kImportWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// Out-of-step sizes are corrected without refusing the OK: 13 output coils are stored as 8, 805
// input coils as 800 (100 * 8 + 5 loses the 5), and 0 internal registers become 1. None of the
// edits touches a generation or import setting, so no regeneration may be asked for.
TEST_F(Hc900PagesTest, BlockSizesAreStoredInRangeAndCoilsAsMultiplesOfEight) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& tcp = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(tcp, kPort, u"1502"));
    CPropertyPage& settings = Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(settings, kFirstWordLow));
    CPropertyPage& blocks = Show(sheet, pages[2]);
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"13"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"805"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInternalRegistersEdit, u"0"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const Hc900Settings s = Settings().Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.outputBlock, 8u);
  EXPECT_EQ(s.inputBlock, 800u);
  EXPECT_EQ(s.internalBlock, 1u);
  EXPECT_FALSE(Settings().IsRegenerationPending()) << "no generation or import setting changed";
}

TEST_F(Hc900PagesTest, CountsOutOfRangeAreRefusedAndChangedCountsAskForRegeneration) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& generation = Show(sheet, pages[3]);
    ASSERT_TRUE(user::ReplaceText(generation, kLoops, u"33"));
    // The refused OK leaves the sheet open without an end result, so the same run can correct the
    // count and click OK again. Only the first click raises a message box, hence the single box
    // expected below.
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "33 loops are refused";
    EXPECT_FALSE(Settings().IsRegenerationPending()) << "not while the page is open";
    ASSERT_TRUE(user::ReplaceText(generation, kLoops, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  // Destroying the pages ends their edit, and only then can the pending flag become visible, so
  // the reset must come before the last check.
  pages_.reset();
  EXPECT_EQ(Settings().Get().loops, 2);
  EXPECT_TRUE(Settings().IsRegenerationPending()) << "once the pages are closed";
}

TEST_F(Hc900PagesTest, TheDetailsShowOneRowPerProgrammerTypedAndStoreTheirSegments) {
  std::vector<std::u16string> rows;
  auto segments = [](CWnd& window) {
    EXPECT_TRUE(user::ReplaceText(window, kSegments, u"12"));
    EXPECT_TRUE(user::Click(window, IDOK));
  };
  auto details = [&](CWnd& window) {
    auto* list = window.GetDlgItemAs<CListCtrl>(static_cast<int>(kProgrammerList));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetItemCount(); ++row)
      rows.emplace_back(std::u16string_view(list->GetItemText(row, 0)));
    EXPECT_NE(list->GetItemState(0, LVIS_SELECTED), 0u) << "the first row is selected";
    // Row index 3 is programmer 4. The double click opens the nested segment dialog, which the
    // `segments` step answers with 12, so the new text is already in the row when the next line
    // reads it.
    EXPECT_TRUE(user::DoubleClickListItem(window, kProgrammerList, 3));
    EXPECT_EQ(std::u16string_view(list->GetItemText(3, 1)), u"12");
    EXPECT_TRUE(user::Click(window, IDOK));
  };
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& generation = Show(sheet, pages[3]);
    // The count is typed twice to show that the details follow the last value. They open before
    // the sheet is accepted, so the four rows must come from the typed 4 and not from stored
    // settings.
    ASSERT_TRUE(user::ReplaceText(generation, kProgrammers, u"2"));
    ASSERT_TRUE(user::ReplaceText(generation, kProgrammers, u"4"));
    // The steps are listed in the order in which the dialogs open: the list first, then the
    // segment dialog opened from within it.
    ScriptedDialogs dialogs{details, segments};
    ASSERT_TRUE(user::Click(generation, kDetails));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
  const Hc900Settings s = Settings().Get();
  EXPECT_EQ(s.programmers, 4);
  EXPECT_EQ(s.segments[3], 12);
}

TEST_F(Hc900PagesTest, AFileAddedTwiceIsListedOnceAndTheOptionsAreStored) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& import = Show(sheet, pages[4]);
    EXPECT_FALSE(ControlEnabled(import, kRemoveFile)) << "nothing selected";
    // Three steps serve the three clicks on the add button and the fourth serves the options
    // dialog. The repeated path still opens its dialog and is dropped only when the list is
    // filled, which leaves 2 entries.
    ScriptedDialogs dialogs{AddFile(u"C:\\export.csv"), AddFile(u"C:\\export.csv"), AddFile(u"D:\\more.csv"),
                            [](CWnd& options) {
                              EXPECT_TRUE(ControlChecked(options, kDescriptionsCheck));
                              EXPECT_TRUE(user::Click(options, kDescriptionsCheck));
                              EXPECT_FALSE(ControlChecked(options, kDescriptionsCheck));
                              EXPECT_TRUE(user::ChooseItem(options, kNamingStyle, 0));
                              EXPECT_TRUE(user::Click(options, IDOK));
                            }};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(user::Click(import, kAddFile));
    auto* files = import.GetDlgItemAs<CListBox>(static_cast<int>(kImportFiles));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetCount(), 2);
    ASSERT_TRUE(user::Click(import, kImportOptions));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  pages_.reset();
  const Hc900Settings s = Settings().Get();
  EXPECT_EQ(s.importFiles, (std::vector<std::u16string>{u"C:\\export.csv", u"D:\\more.csv"}));
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.namingStyle, kLegacyNaming);
  EXPECT_TRUE(Settings().IsRegenerationPending());
  // SetUp stored 1 as the naming value, so this second device can show the style picked as item 0
  // only if that choice outlived the first device.
  OpenDevice(u"HC900");
  EXPECT_EQ(Settings().Get().namingStyle, kLegacyNaming) << "the style chosen last is the new devices' default";
}

// With a file already listed, showing the import page and accepting it unchanged is enough to ask
// for regeneration. The file list itself must come through untouched.
TEST_F(Hc900PagesTest, TheImportPageLeftWithItsRegenerateChoiceAsksForRegeneration) {
  Hc900Settings s = Settings().Get();
  s.importFiles = {u"C:\\export.csv"};
  Settings().Set(s);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    Show(sheet, pages[4]);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  pages_.reset();
  EXPECT_TRUE(Settings().IsRegenerationPending());
  EXPECT_EQ(Settings().Get().importFiles, s.importFiles);
}

TEST_F(Hc900PagesTest, InUseTheSettingsBlocksAndGenerationPagesAreDisabledButThePortIsNot) {
  // The extra reference puts the device in use, and it must be taken before the pages are built
  // and shown. A failed ASSERT inside the lambda leaves only the lambda, so the matching Release
  // below still runs.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kPort));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kFirstWordLow));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kHoldingRegistersEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kDetails));
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kAddFile));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
}

}  // namespace
}  // namespace nx::hc900::pages
