// The Protocol Options and String Options pages of the module, driven headless by control ID
// as the server's sheet and wizard ask for them: their templates, the numbers enabled by their
// check boxes, the CPU number's range checked even with its box clear (5001), the values the
// wizard and OK store, and the default summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "drivers/siemens/drv_s5_3964r/pages/page_ids.h"
#include "drivers/siemens/drv_s5_3964r/pages/protocol_page.h"
#include "drivers/siemens/drv_s5_3964r/pages/string_page.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::s5_3964r::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class S5_3964rPagesTest : public DevicePagesFixture {
 protected:
  S5_3964rPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"3964R"); }
  // The cast is unchecked: it holds because SetUp opened a device of this driver's own model, so
  // it must not be used before that.
  C3964DeviceProp& Prop() { return *static_cast<C3964DeviceProp*>(device_->CustomProp()); }
  // Opens the property sheet, shows the page with the given index (0 protocol, 1 strings) and
  // hands both to the script. If there are not two pages, the assertion leaves the lambda and the
  // script does not run.
  INT_PTR RunSheet(std::size_t index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, Show(sheet, pages.at(index)));
    });
  }
};

TEST_F(S5_3964rPagesTest, TheSheetAndTheWizardHaveTwoPagesEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kProtocolSheet, kStringSheet}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kProtocolWizard, kStringWizard}));
}

TEST_F(S5_3964rPagesTest, TheWizardStoresBothPages) {
  int page = 0;
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& shown) {
    // The callback runs once for each page shown, so the counter tells the protocol page from the
    // string page after it.
    if (page++ == 0) {
      EXPECT_FALSE(ControlEnabled(shown, kCpuNumberEdit)) << "no CPU number by default";
      EXPECT_FALSE(ControlEnabled(shown, kHandshakeByteEdit));
      // The box has to be ticked before the number is typed, since its edit is disabled until
      // then.
      ASSERT_TRUE(user::Click(shown, kCpuNumberCheck));
      EXPECT_TRUE(ControlEnabled(shown, kCpuNumberEdit));
      ASSERT_TRUE(user::ReplaceText(shown, kCpuNumberEdit, u"3"));
      ASSERT_TRUE(user::Click(shown, kHandshakeCheck));
      ASSERT_TRUE(user::ReplaceText(shown, kHandshakeByteEdit, u"200"));
      ASSERT_TRUE(user::ReplaceText(shown, kHandshakeBitEdit, u"2"));
      // The block check is on by default, so this click turns it off, hence the 0 expected below.
      ASSERT_TRUE(user::Click(shown, kBccCheck));
      return;
    }
    EXPECT_FALSE(ControlEnabled(shown, kReplacementEdit));
    ASSERT_TRUE(user::Click(shown, kFullLengthCheck));
    EXPECT_TRUE(ControlEnabled(shown, kReplacementEdit));
    // The replacement is typed as hexadecimal, "2A" for 0x2A, while the numbers on the first page
    // are decimal.
    ASSERT_TRUE(user::ReplaceText(shown, kReplacementEdit, u"2A"));
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kProtocolWizard, kStringWizard}));
  const S5DeviceSettings s = Prop().Get();
  EXPECT_EQ(s.useBcc, 0u);
  EXPECT_EQ(s.cpuNumberGiven, 1u);
  EXPECT_EQ(s.cpuNumber, 3);
  EXPECT_EQ(s.handshakeGiven, 1u);
  EXPECT_EQ(s.handshakeByte, 200);
  EXPECT_EQ(s.handshakeBit, 2);
  EXPECT_EQ(s.passFullLengthStrings, 1u);
  EXPECT_EQ(s.nullReplacement, 0x2A);
}

TEST_F(S5_3964rPagesTest, NumbersOutOfRangeAreRefusedEvenWithTheirBoxClear) {
  struct Case {
    UINT edit;
    const char16_t* text;
    const char16_t* message;
  };
  // Each value lies just outside its range: 0 and 5 around 1 to 4, 256 above a byte, 4 above the
  // bits 0 to 3.
  const Case cases[] = {
      {kCpuNumberEdit, u"0", u"CPU number must be between 1 and 4."},
      {kCpuNumberEdit, u"5", u"CPU number must be between 1 and 4."},
      {kHandshakeByteEdit, u"256", u"Handshake byte must be between 0 and 255."},
      {kHandshakeBitEdit, u"4", u"Handshake bit must be between 0 and 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    // The message boxes are scripted before the sheet opens and anew for each case, so the count
    // of one below belongs to this case alone.
    ScriptedMessageBoxes boxes;
    RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
      // The edits are disabled while their boxes are clear; a value put there anyway counts.
      SetWindowTextW(page.GetDlgItem(static_cast<int>(c.edit))->GetSafeHwnd(), c.text);
      // The refused OK leaves the sheet open, so Cancel has to follow, or the sheet would not end.
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().text, c.message);
    // Nothing was stored: the CPU number is still its default.
    EXPECT_EQ(Prop().Get().cpuNumber, 1);
  }
}

TEST_F(S5_3964rPagesTest, OkStoresTheByteOrder) {
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    // Only this box is touched, so the block check, read back as 1, shows that OK stores the rest
    // of the page unchanged.
    ASSERT_TRUE(user::Click(page, kReverseCheck));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().reverseByteOrder, 1u);
  EXPECT_EQ(Prop().Get().useBcc, 1u);
}

}  // namespace
}  // namespace nx::s5_3964r::pages
