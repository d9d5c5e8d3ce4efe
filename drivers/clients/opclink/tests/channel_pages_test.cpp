// The channel pages of the module, driven headless by control ID as the server's channel sheet
// and new-channel wizard ask for them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// The fixture registers this ProgID and class as the server under test itself, which lets the
// tests ask for a connection from the server to itself.
constexpr char16_t kOwnProgId[] = u"Nx.Own.1";
constexpr char16_t kOwnClass[] = u"{6A1F0402-1111-4222-8333-444455556642}";

// Casts each UTF-16 unit to one char, which is right for ASCII only. That is enough for the typed
// texts it puts into failure traces.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Each test gets a fresh host with one channel, opens the channel's pages in a real sheet or
// wizard, types and clicks by control ID, and then reads the stored settings back through Prop().
class OpcLinkChannelPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // This server's own class: its program lies in the program folder.
    com::testing::SetClassesRootDefault(u"CLSID\\" + std::u16string(kOwnClass) + u"\\LocalServer32",
                                        u"/opt/nexus/bin/nexhost");
    // Completes the chain by which a ProgID is recognised as the server's own: ProgID to class ID,
    // class ID to LocalServer32, and that path lies in the folder set by folder_.
    com::testing::SetClassesRootDefault(std::u16string(kOwnProgId) + u"\\CLSID", kOwnClass);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    ChannelSettings settings = Prop().Get();
    // A foreign ProgID is stored first because the server page refuses an empty one. Without it,
    // pressing OK in tests that do not touch that field could be stopped by the ProgID check.
    settings.progId = u"Vendor.Server.1";
    Prop().Set(settings);
  }
  void TearDown() override {
    // The pages were made from the host and its channel, so they go before the host does.
    pages_.reset();
    host_.reset();
  }
  COpcChannelProp& Prop() { return *static_cast<COpcChannelProp*>(channel_->CustomProp()); }
  // Replaces the set held in pages_, which destroys the pages of the previous call. Pointers from
  // an earlier MakePages must not be used after a new one.
  std::vector<CPropertyPage*> MakePages(bool wizard) {
    pages_ = MakeChannelPages(*host_, *channel_, wizard);
    return pages_->Pages();
  }
  // The sheet with its page `index` shown to the script.
  INT_PTR RunSheet(std::size_t index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    const std::vector<CPropertyPage*> pages = MakePages(false);
    EXPECT_EQ(pages.size(), 2u);
    // The script runs inside the modal loop and has to close the sheet itself with OK or Cancel.
    // `pages.at` throws on a bad index instead of showing a wrong page.
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages.at(index))); });
  }
  // Types the texts on the server page and presses OK: the messages shown, the dialog left open
  // (then cancelled) when one was.
  std::vector<std::u16string> TypeOnServerPage(const std::u16string& progId, const std::u16string& machine) {
    // Collects the message boxes raised while it is in scope, so it has to exist before the sheet
    // runs.
    ScriptedMessageBoxes boxes;
    RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, kProgIdEdit, progId));
      ASSERT_TRUE(user::ReplaceText(page, kMachineEdit, machine));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused OK leaves the sheet open. Cancel then ends the modal loop, and nothing typed is
      // stored.
      if (!boxes.Boxes().empty()) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    std::vector<std::u16string> texts;
    for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The registry and the program folder are declared before the host, so they outlive it: members
  // are destroyed in reverse order.
  com::testing::TemporaryRegistry registry_;
  paths::ScopedProgramFolder folder_{u"/opt/nexus/bin/"};
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<DriverPages> pages_;
};

TEST_F(OpcLinkChannelPages, TheSheetAndTheWizardHaveTheServerAndTheConnectionPages) {
  MakePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kServerSheet, kConnectionSheet}));
  MakePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kServerWizard, kConnectionWizard}));
}

TEST_F(OpcLinkChannelPages, MachineNamesAreStoredAsAddressesOrNamesOrRefused) {
  const std::u16string badAddress =
      u"An invalid IP address was entered for the machine name. Please enter a valid IP address or computer name.";
  struct Case {
    const char16_t* typed;
    const char16_t* stored;  // null: refused
  };
  for (const Case& c : {Case{u" 192.168.001.010 ", u"192.168.1.10"}, Case{u"1 2.3.4.5", u"12.3.4.5"},
                        Case{u"256.1.1.1", nullptr}, Case{u"0.0.0.0", nullptr}, Case{u"255.255.255.255", nullptr},
                        Case{u"1234.1.1.1", u"1234.1.1.1"}, Case{u"a.b.c.d", u"a.b.c.d"}, Case{u"1.2.3", u"1.2.3"}}) {
    SCOPED_TRACE(Narrow(c.typed));
    ChannelSettings settings = Prop().Get();
    // A known name is stored before each case, so a refusal can be told from a store: "before"
    // must still be there afterwards.
    settings.remoteMachineName = u"before";
    Prop().Set(settings);
    const std::vector<std::u16string> messages = TypeOnServerPage(u"Vendor.Server.1", c.typed);
    if (c.stored == nullptr) {
      EXPECT_EQ(messages, std::vector<std::u16string>{badAddress});
      EXPECT_EQ(Prop().Get().remoteMachineName, CString(u"before"));
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(Prop().Get().remoteMachineName, CString(c.stored));
    }
  }
}

TEST_F(OpcLinkChannelPages, TheProgIdIsNeededAndThisServersOnlyOnAnotherMachine) {
  const std::u16string own =
      u"The Prog ID entered is for this OPC server. Please enter the Prog ID of a different OPC server.";
  EXPECT_EQ(TypeOnServerPage(u"", u""), std::vector<std::u16string>{u"Please specify a server Prog ID."});
  EXPECT_EQ(TypeOnServerPage(kOwnProgId, u""), std::vector<std::u16string>{own});
  // "localhost" counts as this machine just as an empty name does. With "PC1" the same ProgID is
  // accepted, since it then means a server on another computer.
  EXPECT_EQ(TypeOnServerPage(kOwnProgId, u"localhost"), std::vector<std::u16string>{own});
  EXPECT_EQ(Prop().Get().progId, CString(u"Vendor.Server.1"));
  EXPECT_TRUE(TypeOnServerPage(kOwnProgId, u"PC1").empty());
  EXPECT_EQ(Prop().Get().progId, CString(kOwnProgId));
  EXPECT_EQ(Prop().Get().remoteMachineName, CString(u"PC1"));
}

TEST_F(OpcLinkChannelPages, ATypedMachineNameTakesTheConnectionTypeAwayInTheSheetAndTheWizard) {
  for (const bool wizard : {false, true}) {
    SCOPED_TRACE(wizard ? "wizard" : "sheet");
    const std::vector<CPropertyPage*> pages = MakePages(wizard);
    CPropertySheet sheet(u"Channel");
    if (wizard) sheet.SetWizardMode();
    for (CPropertyPage* page : pages) sheet.AddPage(page);
    // The script runs once DoModal below has opened the sheet. The edit is filled and then
    // emptied, which shows that the list follows the text in both directions and not only at the
    // first change.
    ScriptedDialogs dialogs{[&](CWnd&) {
      CPropertyPage& page = Show(sheet, pages.at(0));
      EXPECT_TRUE(ControlEnabled(page, kConnectionTypeList));
      ASSERT_TRUE(user::ReplaceText(page, kMachineEdit, u"PC1"));
      EXPECT_FALSE(ControlEnabled(page, kConnectionTypeList));
      ASSERT_TRUE(user::ReplaceText(page, kMachineEdit, u""));
      EXPECT_TRUE(ControlEnabled(page, kConnectionTypeList));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    }};
    sheet.DoModal();
  }
}

TEST_F(OpcLinkChannelPages, TheConnectionTypeAndIntervalsAreStored) {
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kConnectionTypeList), u"Any");
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(kConnectionTypeList));
    ASSERT_NE(list, nullptr);
    // Entry 1 of the list is the local context, as the stored value below shows. The list starts
    // at "Any".
    list->SetCurSel(1);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().connectionType, kContextLocal);
  RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kRetryEdit), u"5");
    ASSERT_TRUE(user::ReplaceText(page, kRetryEdit, u"600"));
    ASSERT_TRUE(user::ReplaceText(page, kStatusEdit, u"30"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().connectionRetryIntervalS, 600u);
  EXPECT_EQ(Prop().Get().integrityPollIntervalS, 30u);
}

TEST_F(OpcLinkChannelPages, TheRetrySpinWrapsAroundAtEitherEnd) {
  RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kRetryEdit, u"600"));
    // One step up from the top, 600, lands on 5, and one step down from 5 lands on 600, so the two
    // ends of the retry range are neighbours for the spin.
    ASSERT_TRUE(user::Spin(page, static_cast<int>(kRetrySpin), 1));
    EXPECT_EQ(ControlText(page, kRetryEdit), u"5");
    ASSERT_TRUE(user::Spin(page, static_cast<int>(kRetrySpin), -1));
    EXPECT_EQ(ControlText(page, kRetryEdit), u"600");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(OpcLinkChannelPages, IntervalsOutsideTheirRangesAreRefused) {
  struct Case {
    UINT edit;
    const char16_t* typed;
  };
  // The values just outside each range: 5 to 600 for the retry interval and 5 to 31 less one, that
  // is 30, for the status interval. Both ends at the top are stored successfully in the test
  // above.
  for (const Case& c :
       {Case{kRetryEdit, u"4"}, Case{kRetryEdit, u"601"}, Case{kStatusEdit, u"4"}, Case{kStatusEdit, u"31"}}) {
    SCOPED_TRACE(Narrow(c.typed));
    ScriptedMessageBoxes boxes;
    RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, c.edit, c.typed));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    // Exactly one message: OK raises it, and the Cancel that follows must not run the check again.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Prop().Get().connectionRetryIntervalS, 5u);
    EXPECT_EQ(Prop().Get().integrityPollIntervalS, 5u);
  }
}

TEST_F(OpcLinkChannelPages, ThePagesOfAChannelInUseChangeNothing) {
  // A reference on the channel is what marks it as in use. It is given back at the end of the
  // test, so that the host is torn down with the count it had before.
  channel_->AddRef();
  ExpectInUseSheetRefusesChanges(MakePages(false), 0, kProgIdEdit);
  EXPECT_EQ(Prop().Get().progId, CString(u"Vendor.Server.1"));
  channel_->Release();
}

TEST_F(OpcLinkChannelPages, TheWizardWalksBetweenTheServersPagesAndStoresOnTheWayForward) {
  const WizardWalk walk = WalkPagesWizard(MakePages(true), [](CPropertyPage& page) {
    // The callback is called for the pages on the way, so the template ID picks the one page that
    // has the retry edit.
    if (page.GetTemplateId() == kConnectionWizard) {
      ASSERT_TRUE(user::ReplaceText(page, kRetryEdit, u"42"));
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kServerWizard, kConnectionWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kConnectionWizard, kServerWizard}));
  EXPECT_EQ(Prop().Get().connectionRetryIntervalS, 42u);
}

TEST_F(OpcLinkChannelPages, BackInTheWizardSkipsThePagesChecks) {
  const std::vector<CPropertyPage*> pages = MakePages(true);
  // A page in front of the driver's own, as in a wizard where these pages are not the first. It is
  // a local object, so it must outlive the DoModal call below.
  CPropertyPage before(kServerPageBefore);
  CPropertySheet wizard(u"New Channel");
  wizard.SetWizardMode();
  wizard.AddPage(&before);
  for (CPropertyPage* page : pages) wizard.AddPage(page);
  ScriptedMessageBoxes boxes;
  ScriptedDialogs dialogs{[&](CWnd&) {
    CPropertyPage& page = Show(wizard, pages.at(1));
    // 1 lies below the lowest interval of 5, so a check on leaving the page would raise a message.
    // Back has to reach the server page without one, and the stored 5 has to stay.
    ASSERT_TRUE(user::ReplaceText(page, kRetryEdit, u"1"));
    wizard.PressButton(PSBTN_BACK);
    EXPECT_EQ(wizard.GetActivePage(), pages.at(0));
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  }};
  wizard.DoModal();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Prop().Get().connectionRetryIntervalS, 5u);
}

}  // namespace
}  // namespace nx::opclink::pages
