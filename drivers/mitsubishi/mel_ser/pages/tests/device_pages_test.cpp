// The Bridging and 32 Bit Data pages of the module, driven headless by control ID as the
// server's sheet and wizard ask for them: their templates and order, the network number by
// series, the PC number's range, and first word low while the device is in use.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/mitsubishi/mel_ser/device_prop.h"
#include "drivers/mitsubishi/mel_ser/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::mitsubishi::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Each test starts with a Q-series device; one that needs the A series opens another device
// itself.
class MelSerialPagesTest : public DevicePagesFixture {
 protected:
  MelSerialPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Q Series"); }
  // The cast is unchecked, so it holds only while the open device belongs to this driver.
  CMelSerialDeviceProp& Prop() { return *static_cast<CMelSerialDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, const std::vector<CPropertyPage*>&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // A failed assert leaves just this lambda, so the script never indexes a page that is not
      // there.
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, pages);
    });
  }
};

TEST_F(MelSerialPagesTest, TheSheetAndTheWizardHaveTwoPages) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kBridgingProperty, kFirstWordLowProperty}));
  // Walks to the last page and back again, so the backward list starts with the page that ended
  // the forward one.
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kBridgingWizard, kFirstWordLowWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kFirstWordLowWizard, kBridgingWizard}));
}

TEST_F(MelSerialPagesTest, TheNetworkNumberIsForTheQSeriesOnly) {
  RunSheet([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_TRUE(ControlEnabled(Show(sheet, pages[0]), kNetworkNumber));
    // Cancel ends the sheet without storing, before the next device is opened.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  OpenDevice(u"A Series");
  RunSheet([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(page, kNetworkNumber));
    EXPECT_TRUE(ControlEnabled(page, kPcNumber));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(MelSerialPagesTest, ThePcNumberIs0To64Or255) {
  struct Case {
    const char16_t* pc;
    bool taken;
  };
  // 65 is the first number above the range, 255 the separate local value, and 0 and 64 are the two
  // ends.
  for (const Case c : {Case{u"65", false}, Case{u"255", true}, Case{u"0", true}, Case{u"64", true}}) {
    // No case enters 7, so finding it afterwards proves that a refused number was not stored.
    Prop().SetPCNumber(7);
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages[0]);
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPcNumber), c.pc));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kNetworkNumber), u"12"));
      user::Click(sheet, IDOK);
      // A refused OK leaves the sheet open, so Cancel has to end it or the run would not return.
      if (!c.taken) user::Click(sheet, IDCANCEL);
    });
    if (c.taken) {
      EXPECT_TRUE(boxes.Boxes().empty());
      // stoi takes no char16_t text, so the digits are narrowed one by one, which is exact for
      // ASCII.
      EXPECT_EQ(Prop().GetPCNumber(), std::stoi(std::string(c.pc, c.pc + std::char_traits<char16_t>::length(c.pc))));
      EXPECT_EQ(Prop().GetNetworkNumber(), 12);
    } else {
      // Exactly one box: the refusal is reported once, and the Cancel that follows adds none.
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes().front().text, u"Please enter a PC Number between 0 and 64, or 255 for local.");
      EXPECT_EQ(Prop().GetPCNumber(), 7);
    }
  }
}

TEST_F(MelSerialPagesTest, TheWizardStoresFirstWordLowAndAnInUseSheetRefusesIt) {
  WalkDeviceWizard([](CPropertyPage& page) {
    if (page.GetTemplateId() == kFirstWordLowWizard) {
      // A new device starts with first word low checked, so the click clears it and the stored
      // value must become false.
      EXPECT_TRUE(ControlChecked(page, kFirstWordLow));
      ASSERT_TRUE(user::Click(page, static_cast<int>(kFirstWordLow)));
    }
  });
  EXPECT_FALSE(Prop().GetFirstWordLow());

  // The extra reference is what puts the device in use; the Release at the end balances it.
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[1]);
    EXPECT_FALSE(ControlEnabled(page, kFirstWordLow));
    // The box is disabled, so a user's click would not reach it. Setting its state and sending the
    // notification directly tests that the page itself refuses the change, not merely the greyed
    // control.
    SendMessage(page.GetDlgItem(static_cast<int>(kFirstWordLow))->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFirstWordLow, BN_CLICKED),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kFirstWordLow))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, u"Items on this page may not be changed while the driver is processing tags.");
  // The value from the wizard is still there, although OK closed the sheet with the box set to
  // checked.
  EXPECT_FALSE(Prop().GetFirstWordLow());
  device_->Release();
}

}  // namespace
}  // namespace nx::mitsubishi::pages
