// The device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: Link Configuration (the watchdog's choice behind its disclaimer, the
// time-out in range, a GS drive's controls disabled) then Communication Settings (the ports, the
// generation port a GS drive's alone), the wizard's order, and the device ID wizard's message.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"
#include "drivers/adkoyo/drv_ad_ebc/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell_execute.h"
#include "platform/ui/user_input.h"

namespace nx::ebc::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens the module's pages on a device with the fixture's help. A test sets the stored properties
// through Prop, works the controls inside RunSheet, and reads the properties again once the sheet
// has closed.
class EbcPagesTest : public DevicePagesFixture {
 protected:
  EbcPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"H2"); }
  // Looks up device_ at each call, so after OpenDevice it gives the properties of the device now
  // open. The cast is unchecked and relies on the module's devices carrying this property class.
  CEbcDeviceProp& Prop() { return *static_cast<CEbcDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage& link, CPropertyPage& comm)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // Guards the indexing below. The assertion leaves this lambda alone, so on a wrong page
      // count the script is not run but the calling test goes on.
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, *pages[0], *pages[1]);
    });
  }
};

TEST_F(EbcPagesTest, TheSheetAndTheWizardShowTheLinkThenTheCommunications) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kLinkSheet, kCommSheet}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kLinkWizard, kCommWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kCommWizard, kLinkWizard}));
}

// Each case: the answer to the disclaimer, and whether the watchdog is on afterwards.
TEST_F(EbcPagesTest, EnablingTheWatchdogAsksForTheDisclaimer) {
  const struct {
    int answer;
    bool on;
  } kCases[] = {{IDYES, true}, {IDNO, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    // Back to the defaults, watchdog off and 60 ms, so that the second case does not start from
    // what the first one saved.
    Prop().Set({});
    // Supplies the answer in advance, since the message box opens inside the click on the radio
    // button and the test could not reply to it there.
    ScriptedMessageBoxes boxes({c.answer});
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& link, CPropertyPage&) {
      Show(sheet, &link);
      EXPECT_TRUE(ControlChecked(link, kDisabledRadio));
      EXPECT_FALSE(ControlEnabled(link, kTimeoutEdit));
      EXPECT_EQ(ControlText(link, kTimeoutEdit), u"60");
      ASSERT_TRUE(user::Click(link, static_cast<int>(kEnabledRadio)));
      // Answering No has to put the choice back on the disabled radio button, and the time-out
      // stays disabled with it.
      EXPECT_EQ(ControlChecked(link, kEnabledRadio), c.on);
      EXPECT_EQ(ControlChecked(link, kDisabledRadio), !c.on);
      EXPECT_EQ(ControlEnabled(link, kTimeoutEdit), c.on);
      if (c.on) {
        ASSERT_TRUE(user::ReplaceText(link, static_cast<int>(kTimeoutEdit), u"500"));
      }
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    // One box in all: saving with OK must not ask for the disclaimer a second time.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(u"** DISCLAIMER**  Enabling the Watchdog Timer"), std::u16string::npos);
    // The low four bits of a message box style hold the buttons and the next four the icon, so
    // each is masked out before it is compared.
    EXPECT_EQ(boxes.Boxes()[0].style & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes.Boxes()[0].style & 0xF0, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Prop().Get().watchdogOn != 0, c.on);
    // The 500 typed in is saved when the watchdog is on; after No the default of 60 remains.
    EXPECT_EQ(Prop().Get().watchdogMs, c.on ? 500u : 60u);
  }
}

// A time-out typed in must lie in 60-32767; one stored outside it is clamped on saving.
TEST_F(EbcPagesTest, TheTimeoutIsKeptInRange) {
  // Both edges are covered. A typed 30 or 32768 is refused with one box and the stored 100
  // survives, while 60 is accepted. Stored values of 10 and 40000, left as shown, are moved to 60
  // and 32767 without a box.
  const struct {
    std::uint32_t stored;
    const char16_t* typed;  // null: left as shown
    std::uint32_t saved;
    std::size_t boxes;
  } kCases[] = {
      {100, u"30", 100, 1}, {100, u"32768", 100, 1},    {100, u"60", 60, 0},
      {10, nullptr, 60, 0}, {40000, nullptr, 32767, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    Prop().Set({.watchdogOn = 1, .watchdogMs = c.stored});
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& link, CPropertyPage&) {
      Show(sheet, &link);
      // Five digits are enough for 32767 but also let 32768 be typed, so the range still has to be
      // checked on saving.
      EXPECT_EQ(link.GetDlgItemAs<CEdit>(kTimeoutEdit)->GetLimitText(), 5u);
      if (c.typed != nullptr) {
        ASSERT_TRUE(user::ReplaceText(link, static_cast<int>(kTimeoutEdit), c.typed));
      } else {
        // Nothing is typed in this case, so the page is marked as changed by hand to have OK save
        // it.
        link.SetModified(TRUE);
      }
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused value keeps the sheet open after OK. It is then closed with Cancel, so RunSheet
      // can return and the stored value is left alone.
      if (c.boxes != 0) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.boxes);
    EXPECT_EQ(Prop().Get().watchdogMs, c.saved);
  }
}

TEST_F(EbcPagesTest, AGsDriveHasNoWatchdogButAGenerationPort) {
  for (const WCHAR* model : {u"H2", u"GS2 Drive"}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    OpenDevice(model);
    // The first letter tells the two models of the loop apart.
    const bool gs = model[0] == u'G';
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& link, CPropertyPage& comm) {
      Show(sheet, &link);
      for (const UINT id : {kDisabledRadio, kEnabledRadio}) EXPECT_EQ(ControlEnabled(link, id), !gs) << id;
      // Disabled for both models, but for different reasons: the H2's watchdog is off, and the
      // drive has no watchdog to set.
      EXPECT_FALSE(ControlEnabled(link, kTimeoutEdit));
      EXPECT_FALSE(ControlEnabled(link, kTimeoutSpin));
      Show(sheet, &comm);
      EXPECT_EQ(ControlText(comm, kPortEdit), u"28784") << "a new device's, until the wizard presets the model's";
      EXPECT_EQ(comm.GetDlgItem(static_cast<int>(kGenerationPortEdit))->IsWindowVisible() != FALSE, gs);
      EXPECT_EQ(comm.GetDlgItem(static_cast<int>(kGenerationPortLabel))->IsWindowVisible() != FALSE, gs);
      ASSERT_TRUE(user::ReplaceText(comm, static_cast<int>(kPortEdit), u"1234"));
      if (gs) {
        ASSERT_TRUE(user::ReplaceText(comm, static_cast<int>(kGenerationPortEdit), u"4321"));
      }
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().Get().port, 1234);
    // The H2's generation port is hidden and keeps its default of 28784, although the port beside
    // it was changed.
    EXPECT_EQ(Prop().Get().generationPort, gs ? 4321 : 28784);
  }
}

TEST_F(EbcPagesTest, TheWizardPresetsThePortOfTheModel) {
  for (const WCHAR* model : {u"H2", u"DURApulse (GS3) Drive"}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    OpenDevice(model);
    const std::u16string port = model[0] == u'H' ? u"28784" : u"502";
    // A port that belongs to neither model, so the expected one can appear only if the wizard has
    // set it.
    Prop().Set({.port = 999});
    const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
      // The walk calls this for its pages in turn; the port can be read on the communications page
      // alone.
      if (page.GetTemplateId() == kCommWizard) {
        EXPECT_EQ(ControlText(page, kPortEdit), port);
      }
    });
    EXPECT_EQ(walk.forward.size(), 2u);
    // The preset is not just shown: walking through the wizard also stores it in the device.
    EXPECT_EQ(Prop().Get().port, model[0] == u'H' ? 28784 : 502);
  }
}

TEST_F(EbcPagesTest, TheDeviceIdWizardTellsWhyTheUtilityDidNotStart) {
  using Wizard = int (*)(CWnd*, CChannel*, CDevice*, CString&);
  // The entry is found by name, so the compiler cannot check the cast. The Wizard type must match
  // the signature of the function in the module.
  const auto wizard = reinterpret_cast<Wizard>(FindLinkedEntry(host_->Module(), "fn_OnDeviceIDWizard"));
  ASSERT_NE(wizard, nullptr);
  TestRegistry registry;
  // Replaces the launcher with one that fails without starting a program. It sets errno to ENOENT,
  // which is 2, the number expected in the message text.
  const ProgramLauncher previous = SetProgramLauncher([](const std::vector<std::string>&, const std::string&) {
    errno = ENOENT;
    return false;
  });
  ScriptedMessageBoxes boxes;
  CString id(u"10.0.0.5");
  // The wizard returns 1 even though the launch failed; the message box is what tells the user.
  EXPECT_EQ(wizard(nullptr, channel_, device_, id), 1);
  // Put back before the assertion below, which may leave the test early and would otherwise leave
  // the failing launcher in place for later tests.
  SetProgramLauncher(previous);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(u"NetEdit utility to browse for EBC devices.\r\rNetEdit could not be launched "
                                       u"[Path: ''  OS Error: '2']"),
            std::u16string::npos);
}

}  // namespace
}  // namespace nx::ebc::pages
