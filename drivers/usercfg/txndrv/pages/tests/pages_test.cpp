// The channel page "Mode" and the device pages "Transaction Editor" and "Unsolicited Message
// Wait Time" of the module, driven headless by control ID as the server's sheets and wizards
// ask for them: which controls the unsolicited mode and the password enable, the ranges, the
// key length warning, the password dialogs, and what the pages refuse while the device is in
// use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::txndrv::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// The expected messages are spelled out here instead of taken from the string constants, so a
// change of wording makes the tests fail.
constexpr const char16_t* kInUse = u"Items on this page may not be changed while the driver is processing tags.";
constexpr const char16_t* kNotAccepted = u"Password not accepted.";
constexpr const char16_t* kDiffer = u"New password and confirmation do not match.";

class TxndrvPagesTest : public DevicePagesFixture {
 protected:
  TxndrvPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Default"); }

  // Both casts are unchecked and rely on the fixture having opened a channel and device of this
  // driver.
  CTxnDeviceProp& Device() { return *static_cast<CTxnDeviceProp*>(device_->CustomProp()); }
  CTxnChannelProp& Channel() { return *static_cast<CTxnChannelProp*>(channel_->CustomProp()); }
  // Reads the settings, changes one field and writes them back, so the other channel settings keep
  // their values.
  void SetUnsolicited(bool on) {
    TxnChannelSettings s = Channel().Get();
    s.unsolicited = on;
    Channel().Set(s);
  }

  // The device sheet on its editor page.
  void RunEditorPage(const std::function<void(CPropertySheet&, CPropertyPage&, CPropertyPage&)>& script) {
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 2u);
      // Only the editor page is shown. The wait-time page is handed over as it is, and a script
      // that needs it has to call Show itself.
      script(sheet, Show(sheet, pages[0]), *pages[1]);
    });
  }

  // The channel page in its sheet or in the wizard; `script` ends it.
  void RunModePage(bool wizard, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    // The holder stays in a local so that the pages live until the sheet or wizard has ended.
    const auto pages = MakeChannelPages(*host_, *channel_, wizard);
    ASSERT_EQ(pages->Pages().size(), 1u);
    if (wizard) {
      // The two pages the wizard run passes in are ignored; the script gets the channel page from
      // the holder.
      RunPagesWizard(pages->Pages(), [&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage&) {
        script(sheet, Show(sheet, pages->Pages()[0]));
      });
    } else {
      RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages->Pages()[0])); });
    }
  }

  // The buttons of the editor page enabled now, in the order Launch, Log In, Log Out, Change,
  // Add.
  static std::vector<bool> Buttons(CPropertyPage& page) {
    std::vector<bool> enabled;
    for (const UINT id : {kLaunchButton, kLogInButton, kLogOutButton, kChangePasswordButton, kAddPasswordButton}) {
      enabled.push_back(ControlEnabled(page, id));
    }
    return enabled;
  }

  // Clicks `button` and answers the password dialog it opens with `texts` put into `fields`,
  // then OK (and Cancel when the dialog stays open).
  static void AnswerPasswordDialog(CPropertyPage& page, UINT button,
                                   std::vector<std::pair<UINT, const char16_t*>> texts) {
    // The click on the page's button opens a modal dialog and returns only after it has closed, so
    // the answers must be in place before the click.
    ScriptedDialogs dialog{[&](CWnd& box) {
      for (const auto& [field, text] : texts) EXPECT_TRUE(user::ReplaceText(box, static_cast<int>(field), text));
      EXPECT_TRUE(user::Click(box, IDOK));
      // An accepted OK may have destroyed the window already, so the handle is tested first. A
      // refused one leaves the dialog open, and without Cancel its modal loop would never end.
      if (box.GetSafeHwnd() != nullptr && box.IsWindowVisible()) user::Click(box, IDCANCEL);
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(button)));
  }
};

TEST_F(TxndrvPagesTest, TheSheetsAndWizardsShowTheirTemplates) {
  MakeDevicePages(false);
  // The order follows the entry index in AssignDevicePage: 0 gives the editor page, 1 the
  // wait-time page.
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kEditorSheet, kWaitTimeSheet}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kEditorWizard, kWaitTimeWizard}));
  EXPECT_EQ(MakeChannelPages(*host_, *channel_, false)->Templates(), std::vector<UINT>{kModeSheet});
  EXPECT_EQ(MakeChannelPages(*host_, *channel_, true)->Templates(), std::vector<UINT>{kModeWizard});
}

TEST_F(TxndrvPagesTest, LaunchIsEnabledAtOnceWithoutAPasswordAndAfterLogInWithOne) {
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage& page, CPropertyPage&) {
    // With no password the device counts as unprotected, which leaves Launch and Add enabled and
    // the other three off.
    EXPECT_EQ(Buttons(page), (std::vector<bool>{true, false, false, false, true}));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // The password is set in lower case on the device itself, without a login, so the next sheet
  // opens with only Log In and Change enabled.
  ASSERT_TRUE(Device().SetPassword(u"secret"));
  ScriptedMessageBoxes boxes;
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage& page, CPropertyPage&) {
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, true, false, true, false}));
    // The typed text becomes "WRONG" and is refused with a message. The helper then cancels, and
    // the buttons must not have moved.
    AnswerPasswordDialog(page, kLogInButton, {{kLogInPasswordEdit, u"wrong"}});
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, true, false, true, false})) << "refused";
    // Mixed case is accepted, which shows that the comparison ignores case and that the stored
    // password is held in upper case.
    AnswerPasswordDialog(page, kLogInButton, {{kLogInPasswordEdit, u"SeCrEt"}});
    EXPECT_EQ(Buttons(page), (std::vector<bool>{true, false, true, true, false})) << "logged in";
    EXPECT_TRUE(Device().IsLoggedIn());
    ASSERT_TRUE(user::Click(page, static_cast<int>(kLogOutButton)));
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, true, false, true, false}));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // Only the wrong password may raise a message; the accepted login and the logout are silent.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, kNotAccepted);
  EXPECT_FALSE(Device().IsLoggedIn());
}

TEST_F(TxndrvPagesTest, PasswordsAreAddedAndChangedUpperCaseAndStoredOnOk) {
  ScriptedMessageBoxes boxes;
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage& page, CPropertyPage&) {
    // "ABC" and "ABD" differ, so the dialog stays open until the helper cancels it and the page's
    // copy remains empty.
    AnswerPasswordDialog(page, kAddPasswordButton, {{kNewPasswordEdit, u"abc"}, {kConfirmPasswordEdit, u"abd"}});
    EXPECT_TRUE(ControlEnabled(page, kAddPasswordButton)) << "mismatch: nothing added";
    AnswerPasswordDialog(page, kAddPasswordButton, {{kNewPasswordEdit, u"abc"}, {kConfirmPasswordEdit, u"ABC"}});
    EXPECT_FALSE(ControlEnabled(page, kAddPasswordButton));
    EXPECT_FALSE(ControlEnabled(page, kLaunchButton)) << "protected now: Log In first";
    // "XYZ" is not the current "ABC", so this try ends at the first check and the matching new
    // texts are never compared.
    AnswerPasswordDialog(page, kChangePasswordButton,
                         {{kCurrentPasswordEdit, u"xyz"}, {kChangedPasswordEdit, u"n"}, {kConfirmChangedEdit, u"n"}});
    // Here the current password is right and the new ones, "N1" and "N2", differ, which gives the
    // mismatch message instead.
    AnswerPasswordDialog(page, kChangePasswordButton,
                         {{kCurrentPasswordEdit, u"abc"}, {kChangedPasswordEdit, u"n1"}, {kConfirmChangedEdit, u"n2"}});
    AnswerPasswordDialog(
        page, kChangePasswordButton,
        {{kCurrentPasswordEdit, u"abc"}, {kChangedPasswordEdit, u"new"}, {kConfirmChangedEdit, u"NEW"}});
    // Both the added and the changed password are so far only in the page's working copy; the
    // click on OK below writes the last one.
    EXPECT_TRUE(Device().Get().password.IsEmpty()) << "stored on OK only";
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  // One message for each refused try, in order: the mismatch on adding, the wrong current
  // password, the mismatch on changing. The two accepted tries add none.
  EXPECT_EQ(texts, (std::vector<std::u16string>{kDiffer, kNotAccepted, kDiffer}));
  EXPECT_EQ(Device().Get().password, u"NEW");
}

TEST_F(TxndrvPagesTest, ThePasswordDialogsHelpShowsThePasswordTopic) {
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage& page, CPropertyPage&) {
    ScriptedDialogs dialog{[&](CWnd& box) {
      EXPECT_TRUE(user::Click(box, static_cast<int>(kAddPasswordHelp)));
      // Help leaves the dialog open, so the script has to close it before the page can go on.
      EXPECT_TRUE(user::Click(box, IDCANCEL));
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddPasswordButton)));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(host_->HelpRequests().Events().size(), 1u);
  EXPECT_EQ(host_->HelpRequests().Events()[0].data, kPasswordHelp);
}

TEST_F(TxndrvPagesTest, ADeviceInUseStartsNoEditorAndKeepsItsPassword) {
  // The extra reference is what puts the device in use. It is released after the sheet has closed
  // and before the stored password is checked.
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage& page, CPropertyPage& waitPage) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kLaunchButton)));
    // The dialog itself still works on a device in use: the page takes "P" as a pending change and
    // refuses it only when it is left.
    AnswerPasswordDialog(page, kAddPasswordButton, {{kNewPasswordEdit, u"p"}, {kConfirmPasswordEdit, u"p"}});
    // Showing the other page makes the editor page lose activation, which raises the in-use
    // message and restores the empty password. The OK that follows then finds nothing to store.
    Show(sheet, &waitPage);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts,
            (std::vector<std::u16string>{u"Must disconnect client before transaction editor can be envoked.", kInUse}));
  EXPECT_TRUE(Device().Get().password.IsEmpty());
}

TEST_F(TxndrvPagesTest, TheModeControlsFollowTheUnsolicitedBoxWhichOnlyTheWizardOffers) {
  // In the sheet even the box itself is disabled, so an existing channel's unsolicited mode can be
  // seen there but not switched.
  RunModePage(false, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kUnsolicitedCheck));
    for (const UINT id : {kReceiveTimeoutEdit, kDeadTimeEdit, kKeyLengthEdit, kLogTimeoutsCheck}) {
      EXPECT_FALSE(ControlEnabled(page, id)) << id;
    }
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  RunModePage(true, [&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(ControlEnabled(page, kUnsolicitedCheck));
    // Ticking the box must enable the dependent controls at once, before anything is stored.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kUnsolicitedCheck)));
    for (const UINT id : {kReceiveTimeoutEdit, kDeadTimeEdit, kKeyLengthEdit, kLogTimeoutsCheck}) {
      EXPECT_TRUE(ControlEnabled(page, id)) << id;
    }
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDeadTimeEdit), u"250"));
    // Next leaves the page, and that alone has to store the box and the 250 ms; no OK is pressed.
    sheet.PressButton(PSBTN_NEXT);
  });
  EXPECT_TRUE(Channel().Get().unsolicited) << "the wizard applies when it goes on";
  EXPECT_EQ(Channel().Get().deadTimeMs, 250u);
}

TEST_F(TxndrvPagesTest, TheModeRangesAreCheckedAndAChangedKeyLengthWarnsAndStays) {
  // The edits are disabled on a channel without unsolicited mode, so it is switched on before the
  // ranges are tried.
  SetUnsolicited(true);
  struct Case {
    UINT edit;
    const char16_t* text;
    bool taken;
  };
  // Values on both sides of a limit: 9 and 10, 300000 and 300001 for the receive timeout, 30000
  // and 30001 for the dead time. No accepted key length is listed, because changing it raises a
  // warning and would break the count of boxes below.
  const Case cases[] = {
      {kReceiveTimeoutEdit, u"9", false},     {kReceiveTimeoutEdit, u"10", true},
      {kReceiveTimeoutEdit, u"300000", true}, {kReceiveTimeoutEdit, u"300001", false},
      {kDeadTimeEdit, u"30001", false},       {kDeadTimeEdit, u"30000", true},
      {kKeyLengthEdit, u"33", false},
  };
  for (const Case& c : cases) {
    // Copying unit by unit into a narrow string is enough here, since the texts are digits only.
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    ScriptedMessageBoxes boxes;
    RunModePage(false, [&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(c.edit), c.text));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused value keeps the sheet open after OK, so it is cancelled to end the run. An
      // accepted one has closed it already.
      if (!c.taken) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
  }
  ScriptedMessageBoxes boxes;
  RunModePage(false, [&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kKeyLengthEdit), u"4"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // Only the first 55 characters are compared, so the rest of the warning may change without
  // failing the test.
  EXPECT_EQ(boxes.Boxes()[0].text.substr(0, 55), u"Warning, changing the key length may invalidate previou");
  EXPECT_EQ(Channel().Get().keyLength, 4u);
}

TEST_F(TxndrvPagesTest, TheWaitTimeIsEditableOnlyOnAnUnsolicitedChannel) {
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& waitPage) {
    Show(sheet, &waitPage);
    EXPECT_FALSE(ControlEnabled(waitPage, kWaitTimeEdit));
    EXPECT_FALSE(ControlEnabled(waitPage, kWaitTimeSpin));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // The same device is opened again with only the channel changed, so the enabled edit can come
  // from nothing but the channel's mode.
  SetUnsolicited(true);
  ScriptedMessageBoxes boxes;
  RunEditorPage([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& waitPage) {
    Show(sheet, &waitPage);
    ASSERT_TRUE(ControlEnabled(waitPage, kWaitTimeEdit));
    // 999 is one below the lowest value, 1000. The refused OK leaves the sheet open, and the same
    // run goes on with the highest value, 60000.
    ASSERT_TRUE(user::ReplaceText(waitPage, static_cast<int>(kWaitTimeEdit), u"999"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(waitPage, static_cast<int>(kWaitTimeEdit), u"60000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "999 is below the range";
  EXPECT_EQ(Device().GetWaitTime(), 60000u);
}

}  // namespace
}  // namespace nx::txndrv::pages
