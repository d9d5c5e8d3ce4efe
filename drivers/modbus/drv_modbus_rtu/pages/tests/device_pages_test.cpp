// The device pages driven headless by control ID through the driver module, as the
// server's device property sheet and new-device wizard ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_rtu::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a device of the plain Modbus model before each test. A test that needs another model calls
// OpenDevice again.
class DevicePagesTest : public DevicePagesFixture {
 protected:
  DevicePagesTest() : DevicePagesFixture(NX_MODBUS_RTU_MODULE) {}
  void SetUp() override { OpenDevice(u"Modbus"); }

  // The cast is unchecked, so it relies on the open device belonging to this driver. Calling it
  // again after a change reads the current settings.
  CModbusDeviceProp& Prop() { return *static_cast<CModbusDeviceProp*>(device_->CustomProp()); }
};

// Pins the index order in which the server asks for pages. It differs from the walking order:
// encoding comes fourth in this wizard list but second in the next test.
TEST_F(DevicePagesTest, TheDriverGivesFivePropertyPagesAndSixWizardPages) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSettingsProperty, kBlockSizesProperty, kImportProperty,
                                                    kFramingProperty, kErrorHandlingProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kDataAccessWizard, kBlockSizesWizard, kImportWizard,
                                                    kEncodingWizard, kFramingWizard, kErrorHandlingWizard}));
}

// A click on the access page must already show in the caption of the encoding page, which proves
// that a page is stored when it is left and not at the end of the wizard.
TEST_F(DevicePagesTest, TheWizardWalksTheDriversOrderAndStoresEachPageWhenLeft) {
  std::u16string modiconCaption;
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kDataAccessWizard) user::Click(page, kZeroBasedBits);
    if (page.GetTemplateId() == kEncodingWizard) modiconCaption = ControlText(page, kModiconBits);
  });

  const std::vector<UINT> order = {kDataAccessWizard, kEncodingWizard, kBlockSizesWizard,
                                   kImportWizard,     kFramingWizard,  kErrorHandlingWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
  EXPECT_EQ(modiconCaption, u"Use Modicon bit &ordering ( bit 1 is MSB )");  // zero-based bits were turned off
  EXPECT_FALSE(Prop().Get().zeroBasedBits);
}

TEST_F(DevicePagesTest, TheModiconCaptionFollowsTheZeroBasedBitBox) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[0]);
    // The box starts checked, so the first click below clears it and the second one sets it again.
    // The caption is thus tested in both directions.
    ASSERT_TRUE(ControlChecked(settings, kZeroBasedBits));
    EXPECT_EQ(ControlText(settings, kModiconBits), u"Use Modicon bit &ordering ( bit 0 is MSB )");
    ASSERT_TRUE(user::Click(settings, kZeroBasedBits));
    EXPECT_EQ(ControlText(settings, kModiconBits), u"Use Modicon bit &ordering ( bit 1 is MSB )");
    ASSERT_TRUE(user::Click(settings, kZeroBasedBits));
    EXPECT_EQ(ControlText(settings, kModiconBits), u"Use Modicon bit &ordering ( bit 0 is MSB )");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

// Apply and OK share one run. What Apply stores is checked inside the callback while the sheet is
// still open, and what OK stores is checked after it has closed.
TEST_F(DevicePagesTest, ApplyAndOkStoreThroughTheSettingsObject) {
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[0]);
    // Apply starts disabled, wakes on the first change and goes back to disabled once the change
    // is stored.
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(settings, kFunction06));
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_FALSE(Prop().Get().function06);
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());

    // Index 4 is error handling on the property sheet, while in the wizard the same index is
    // framing.
    CPropertyPage& errors = Show(sheet, pages[4]);
    ASSERT_TRUE(user::Click(errors, kRejectRepeated));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Prop().Get().rejectRepeated, 1u);
}

TEST_F(DevicePagesTest, APageOfADeviceInUseIsDisabledAndOkChangesNothing) {
  const ModbusDeviceSettings before = Prop().Get();
  // The extra reference marks the device as in use before the sheet opens, so the pages come up
  // disabled from the start. The settings were copied beforehand to compare with afterwards.
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ExpectAllControlsDisabled(sheet, pages);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_EQ(result, IDOK);
  // No message is expected, because nothing could be edited. The next test covers an edit made
  // before the device became busy.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Prop().Get().function06, before.function06);
  EXPECT_EQ(Prop().Get().holdingBlock, before.holdingBlock);
}

// The device becomes busy between the edit and Apply. Apply must then show one message, put the
// old value back in the box and disable it.
TEST_F(DevicePagesTest, AChangeAppliedWhileTheDeviceIsInUseShowsMessage2011AndIsUndone) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[0]);
    ASSERT_TRUE(user::Click(settings, kMaskWrites));
    device_->AddRef();  // the driver started processing the device's tags meanwhile
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_FALSE(ControlChecked(settings, kMaskWrites));
    EXPECT_FALSE(ControlEnabled(settings, kMaskWrites));
    device_->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_FALSE(Prop().Get().maskWrites);
}

// Covers three rules in one run: the spin button's steps and end stop, the refusal of text out of
// range, and the rounding of coil counts when they are stored.
TEST_F(DevicePagesTest, BlockSizesStepByEightAreRefusedOutsideTheirRangesAndStoredClamped) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& blocks = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(blocks, kOutputCoilsEdit), u"32");
    ASSERT_TRUE(user::Spin(blocks, kOutputCoilsSpin, 1));
    EXPECT_EQ(ControlText(blocks, kOutputCoilsEdit), u"40");
    // Twenty steps would run past the register limit, so the spin button stops at 125.
    ASSERT_TRUE(user::Spin(blocks, kHoldingRegistersSpin, 20));
    EXPECT_EQ(ControlText(blocks, kHoldingRegistersEdit), u"125");

    // 130 is above the register limit of 125, so OK is refused with one message box and the sheet
    // stays open for the corrected value.
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"130"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());  // refused: the sheet stays
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"120"));
    // 33 lies inside the coil range of 8 to 2000, so it passes the check and is rounded when
    // stored.
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"33"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Prop().Get().outputCoilBlock, 40u);
  EXPECT_EQ(Prop().Get().inputCoilBlock, 32u);  // rounded down to a multiple of 8
  EXPECT_EQ(Prop().Get().holdingBlock, 120u);
}

// Each case lists controls that must be greyed and controls that must stay usable, which catches a
// rule that reaches too far: DanielS500 greys kFirstDwordLow but leaves kFirstWordLow alone.
TEST_F(DevicePagesTest, ModelsDisableTheValuesTheyFix) {
  struct Case {
    Model model;
    std::vector<UINT> disabled;
    std::vector<UINT> enabled;
  };
  const Case cases[] = {
      {Model::Omni,
       {kZeroBased, kFirstWordLow, kModbusByteOrder, kLeadingBytes, kTrailingBytes, kRejectRepeated},
       {kFirstDwordLow}},
      {Model::DanielS500, {kZeroBased, kFirstDwordLow}, {kFirstWordLow, kModbusByteOrder, kRejectRepeated}},
      {Model::Modbus,
       {},
       {kZeroBased, kFirstWordLow, kFirstDwordLow, kModbusByteOrder, kLeadingBytes, kRejectRepeated}},
  };
  for (const Case& c : cases) {
    // Replaces the device opened by SetUp, so the pages are built for the model of this case.
    OpenDevice(ModelName(c.model));
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // The listed controls sit on different pages, so each ID is looked up on the page that holds
      // it.
      auto enabled = [&](UINT id) { return EnabledOnItsPage(sheet, pages, id); };
      for (UINT id : c.disabled) EXPECT_FALSE(enabled(id)) << static_cast<int>(c.model) << " " << id;
      for (UINT id : c.enabled) EXPECT_TRUE(enabled(id)) << static_cast<int>(c.model) << " " << id;
      // A greyed box must also show the value the model fixes. For Omni that is zero-based
      // addressing off and Modbus byte order on.
      if (c.model == Model::Omni) {
        EXPECT_FALSE(ControlChecked(*pages[0], kZeroBased));
        EXPECT_TRUE(ControlChecked(*pages[0], kModbusByteOrder));
      }
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(DevicePagesTest, TcpFramingNeedsTheEncapsulationPort) {
  // Port 101 must enable the box, as the encapsulation port does, and port 1 is the contrast.
  for (LONG port : {1L, 101L}) {
    _tagCOMPARAMS params;
    params.nPort = port;
    // Set before the sheet opens, because the page asks the channel for its port when it applies
    // its control rules.
    channel_->SetCommParams(params);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      EXPECT_EQ(ControlEnabled(Show(sheet, pages[3]), kTcpFraming), port == 101) << port;
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(DevicePagesTest, TheImportFileTakesOnlyPathCharactersAndTheBrowserFillsIt) {
  // The scripted answer takes the place of the file dialog, so the path below reaches the field
  // without user input, and the request is kept for the checks after the sheet closes.
  ScriptedFileDialogs files{{u"C:\\exports\\plant.txt"}};
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& import = Show(sheet, pages[2]);
    // The characters *, ? and | are not allowed in Windows file names. The field drops them and
    // keeps the rest, so seven typed characters leave four.
    ASSERT_TRUE(user::ReplaceText(import, kImportFile, u"a*b?c|d"));
    EXPECT_EQ(ControlText(import, kImportFile), u"abcd");
    ASSERT_TRUE(user::Click(import, kImportBrowse));
    EXPECT_EQ(ControlText(import, kImportFile), u"C:\\exports\\plant.txt");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(files.Requests().size(), 1u);
  const FileDialogRequest request = files.Requests()[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.title, u"Import Tags from File");
  EXPECT_EQ(request.defaultExtension, u"txt");
  EXPECT_EQ(request.initialFolder, u"C:\\");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].pattern, u"*.txt");
  // The browsed path has replaced the typed text and was stored by OK.
  EXPECT_EQ(std::u16string_view(Prop().Get().importFile), u"C:\\exports\\plant.txt");
}

TEST_F(DevicePagesTest, HelpAsksTheServerForThePagesContext) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    // The help context belongs to the page on show, so the block sizes page is brought up before
    // Help is clicked.
    Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(sheet, IDHELP));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  const auto requests = host_->HelpRequests().Events();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].command, 1u);
  EXPECT_EQ(requests[0].data, kBlockSizesHelp);
}

}  // namespace
}  // namespace nx::modbus_rtu::pages
