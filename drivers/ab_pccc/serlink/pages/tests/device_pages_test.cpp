// The device pages driven headless through the module: the wizard's order by model, what each
// page stores, the slot editing with the generic module's dialog, and the in-use rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/pump_until.h"

namespace nx::serlink::pages {
namespace {

using driver_test::ControlChecked;
using driver_test::ControlEnabled;
using driver_test::Show;
using driver_test::WizardWalk;
namespace user = nx::ui::user;

constexpr const WCHAR* kMicroLogix = u"Micrologix";
constexpr const WCHAR* kSlc504 = u"SLC 5/04";
constexpr const WCHAR* kPlc5 = u"PLC-5";
constexpr int kIb16 = 10;  // "1746-IB16 16 Input (Sink) 24 VDC" in the catalogue

class Df1DevicePagesTest : public driver_test::DevicePagesFixture {
 protected:
  Df1DevicePagesTest() : DevicePagesFixture(NX_SERLINK_MODULE) {}
  // The cast needs a device of this driver, so a test has to call OpenDevice first.
  CDf1DeviceProp& Prop() { return *static_cast<CDf1DeviceProp*>(device_->CustomProp()); }
  // The text in column 1 of a slot's row; the row number equals the slot number. Without the list
  // it gives an empty text, which matches none of the expected ones.
  static std::u16string Row(CPropertyPage& page, int row) {
    auto* list = page.GetDlgItemAs<CListCtrl>(kSlotList);
    return list != nullptr ? std::u16string(std::u16string_view(list->GetItemText(row, 1))) : u"";
  }
};

// Forward and backward are checked apart because the code works them out in different methods. A
// PLC-5 has Protocol Settings alone between the placeholders; the other two models have one page
// more.
TEST_F(Df1DevicePagesTest, TheWizardShowsThePagesOfTheModel) {
  struct Case {
    const WCHAR* model;
    std::vector<UINT> forward;
    std::vector<UINT> backward;
  } cases[] = {
      // Each placeholder is recorded before its own posted press: the walk presses first.
      {kPlc5, {kEntryWizard, kProtocolWizard}, {kExitWizard, kProtocolWizard}},
      {kMicroLogix,
       {kEntryWizard, kProtocolWizard, kFunctionFileWizard},
       {kExitWizard, kFunctionFileWizard, kProtocolWizard}},
      {kSlc504, {kEntryWizard, kProtocolWizard, kSlotWizard}, {kExitWizard, kSlotWizard, kProtocolWizard}},
  };
  for (const Case& c : cases) {
    // The position in the table, from the difference of the addresses, tells which model failed.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    OpenDevice(c.model);
    const WizardWalk walk = WalkDeviceWizard();
    EXPECT_EQ(walk.forward, c.forward);
    EXPECT_EQ(walk.backward, c.backward);
  }
  // The property sheet has the three setting pages.
  EXPECT_EQ(MakeDevicePages(false).size(), 3u);
  // The counts do not depend on the model: pages that do not apply are still made and are refused
  // only when they are to be shown.
  EXPECT_EQ(MakeDevicePages(true).size(), 5u);
}

// Walks from the page before the driver's to the page after them and leaves each settings page
// with Next, the moment at which it stores. The record is read once the wizard has ended.
TEST_F(Df1DevicePagesTest, TheWizardStoresEachPage) {
  OpenDevice(kMicroLogix);
  driver_test::RunPagesWizard(MakeDevicePages(true),
                              [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage& after) {
                                ASSERT_TRUE(wizard.SetActivePage(&before));
                                // This press ends on the entry placeholder, whose own press waits
                                // in the message queue. Without the pumping below, the active page
                                // would still be the placeholder; the later presses need no
                                // pumping.
                                wizard.PressButton(PSBTN_NEXT);
                                // The entry placeholder passes on by a press of its own.
                                ASSERT_TRUE(nx::sync::testing::PumpMessagesUntil(
                                    [&] { return wizard.GetActivePage()->GetTemplateId() != kEntryWizard; }));
                                CPropertyPage& protocol = *wizard.GetActivePage();
                                ASSERT_EQ(protocol.GetTemplateId(), kProtocolWizard);
                                // CRC and Large are the first buttons of their pairs, so a new
                                // device starts with 0 in both fields. The clicks below turn both
                                // into 1.
                                EXPECT_TRUE(ControlChecked(protocol, kCrc));
                                EXPECT_TRUE(ControlChecked(protocol, kRequestLarge));
                                EXPECT_FALSE(ControlEnabled(protocol, kSwapYes));
                                ASSERT_TRUE(user::Click(protocol, kBcc));
                                ASSERT_TRUE(user::Click(protocol, kRequestSmall));
                                wizard.PressButton(PSBTN_NEXT);
                                CPropertyPage& functionFiles = *wizard.GetActivePage();
                                ASSERT_EQ(functionFiles.GetTemplateId(), kFunctionFileWizard);
                                ASSERT_TRUE(user::Click(functionFiles, kFunctionFileWrites));
                                wizard.PressButton(PSBTN_NEXT);
                                EXPECT_EQ(wizard.GetActivePage(), &after);
                              });
  const Df1DeviceSettings s = Prop().Get();
  EXPECT_EQ(s.errorChecking, 1);
  EXPECT_EQ(s.requestSizeSmall, 1);
  // The swap buttons are disabled for this model, so the field is stored with the value it had.
  EXPECT_EQ(s.swapPlc5Floats, 0);
  EXPECT_TRUE(s.functionFileWrites);
}

TEST_F(Df1DevicePagesTest, TheSwapButtonsAreForThePlc5) {
  for (const WCHAR* model : {kPlc5, kSlc504}) {
    OpenDevice(model);
    // Compares pointers, not texts. This works because the loop goes over the constants
    // themselves.
    const bool plc5 = model == kPlc5;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages[0]);
      for (const UINT id : {kSwapGroup, kSwapYes, kSwapNo}) EXPECT_EQ(ControlEnabled(page, id), plc5) << id;
      if (plc5) {
        // No is the second button of its pair and is stored as 1; the SLC 5/04, where nothing is
        // clicked, keeps 0.
        ASSERT_TRUE(user::Click(page, kSwapNo));
      }
      // OK is what applies the pages, so the record is checked after the sheet has closed.
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().Get().swapPlc5Floats, plc5 ? 1 : 0);
  }
}

// The pages are asked for in order, so the second answer also depends on where the first left the
// sheet. For the PLC-5 both are refused and the sheet stays on page 0; for the MicroLogix it stays
// on page 1 after the second.
TEST_F(Df1DevicePagesTest, ThePropertySheetRefusesThePagesOfOtherModels) {
  struct Case {
    const WCHAR* model;
    bool functionFiles;
    bool slots;
  } cases[] = {{kMicroLogix, true, false}, {kSlc504, false, true}, {kPlc5, false, false}};
  for (const Case& c : cases) {
    OpenDevice(c.model);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      EXPECT_EQ(sheet.SetActivePage(pages[1]) != FALSE, c.functionFiles);
      // A refused page leaves the sheet on the page it was on, and Slot Configuration, asked
      // for next, is shown at the first attempt where the model has slots.
      EXPECT_EQ(sheet.GetActivePage(), c.functionFiles ? pages[1] : pages[0]);
      EXPECT_EQ(sheet.SetActivePage(pages[2]) != FALSE, c.slots);
      EXPECT_EQ(sheet.GetActivePage(), c.slots ? pages[2] : c.functionFiles ? pages[1] : pages[0]);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(Df1DevicePagesTest, SlotsTakeCatalogueAndGenericModules) {
  OpenDevice(kSlc504);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& slots = Show(sheet, pages[2]);
    ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 2));
    // The first module is added and removed again, which shows that a slot can be emptied and then
    // take another module.
    ASSERT_TRUE(user::ChooseItem(slots, kModuleList, 0));
    ASSERT_TRUE(user::Click(slots, kAddModule));
    ASSERT_TRUE(user::Click(slots, kRemoveModule));
    EXPECT_EQ(Row(slots, 2), u"<No Module>");
    ASSERT_TRUE(user::ChooseItem(slots, kModuleList, kIb16));
    ASSERT_TRUE(user::Click(slots, kAddModule));
    EXPECT_EQ(Row(slots, 2), u"1746-IB16 16 Input (Sink) 24 VDC");
    // The generic module takes the typed word counts; cancelled, it changes nothing.
    for (const int answer : {IDCANCEL, IDOK}) {
      ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericInputWords, u"4"));
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericOutputWords, u"2"));
        ASSERT_TRUE(user::Click(dialog, answer));
      }};
      ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 5));
      ASSERT_TRUE(user::ChooseItem(slots, kModuleList, pccc::kGenericModule));
      ASSERT_TRUE(user::Click(slots, kAddModule));
      EXPECT_EQ(dialogs.Shown(), std::vector<std::u16string>{u"Generic Module"});
      EXPECT_EQ(Row(slots, 5), answer == IDOK ? u"Generic (Input words: 4, Output words: 2)" : u"<No Module>");
    }
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // The catalogue supplies the word counts of a listed module: 16 inputs fill one 16-bit word, and
  // there are no outputs. The generic module has the typed 4 and 2 instead.
  EXPECT_EQ(Prop().Get().slots[2], (pccc::SlcSlot{kIb16, 1, 0}));
  EXPECT_EQ(Prop().Get().slots[5], (pccc::SlcSlot{pccc::kGenericModule, 4, 2}));
}

// The edits are made while the device is free, and it comes into use before the page is left. This
// is the case in which disabled controls are no help and OnKillActive has to refuse the value.
TEST_F(Df1DevicePagesTest, ADeviceInUseKeepsItsRequestSizeAndSlots) {
  OpenDevice(kSlc504);
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& protocol = Show(sheet, pages[0]);
    ASSERT_TRUE(user::Click(protocol, kRequestSmall));
    ASSERT_TRUE(user::Click(protocol, kBcc));
    // A reference on the device is what puts it in use. It is held until after OK, so the settings
    // are applied under the in-use rules as well.
    device_->AddRef();
    CPropertyPage& slots = Show(sheet, pages[2]);  // leaving with another size while in use
    EXPECT_FALSE(ControlEnabled(slots, kAddModule));
    EXPECT_FALSE(ControlEnabled(slots, kSlotList));
    CPropertyPage& again = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(again, kRequestSmall));
    EXPECT_TRUE(ControlChecked(again, kRequestLarge));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    device_->Release();
  });
  // One message in all: the slots were not changed, and the second time Protocol Settings is left
  // its size equals the stored one again.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().requestSizeSmall, 0);
  EXPECT_EQ(Prop().Get().errorChecking, 1);  // error checking changes in use
}

}  // namespace
}  // namespace nx::serlink::pages
