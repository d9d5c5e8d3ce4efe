// The channel's and the device's pages, driven headless by control ID as the server's wizard and
// sheet show them: the wizard's order and stored values, the refusals with their messages, the
// controls the redundancy, the model and the device's use enable, and the adapter lists of a
// private network with two adapters.
#include "drivers/plc_protocols/drv_triconex_tcp/pages/pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/plc_protocols/drv_triconex_tcp/adapter_list.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/net/interfaces.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/peers/net_namespace.h"

namespace nx::triconex::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Each byte is one part of the address, highest first: 0x0A, 0x4E, 0x00, 0x02 gives 10, 78, 0, 2.
constexpr DWORD kCmA = 0x0A4E0002;  // 10.78.0.2
constexpr DWORD kCmB = 0x0A4F0002;  // 10.79.0.2

// Gives each test an open Tricon device and shortcuts to the settings behind the pages. Tests
// change those settings directly to set the scene, drive the pages through their controls, then
// read the settings again to see what was stored.
class TriconexPagesTest : public DevicePagesFixture {
 protected:
  TriconexPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Tricon"); }

  // Returns a copy, so a result taken before the sheet runs can be compared with the settings
  // afterwards.
  TriconexDeviceSettings Stored() { return static_cast<CTriconexDeviceProp*>(device_->CustomProp())->Get(); }
  CTriconexChannelProp& ChannelProp() { return *static_cast<CTriconexChannelProp*>(channel_->CustomProp()); }
  // Reads, changes and writes back the whole settings object, so the adapters chosen for the
  // channel are kept.
  void SetRedundancy(bool on) {
    TriconexChannelSettings settings = ChannelProp().Get();
    settings.redundancy = on;
    ChannelProp().Set(settings);
  }
  void SetCms(DWORD primary, DWORD secondary) {
    auto& prop = *static_cast<CTriconexDeviceProp*>(device_->CustomProp());
    TriconexDeviceSettings settings = prop.Get();
    settings.primaryCm = primary;
    settings.secondaryCm = secondary;
    prop.Set(settings);
  }
  // Writes to the control itself rather than acting as a user would, so it also works on a
  // disabled control. The test of a device in use depends on that.
  static void SetAddress(CPropertyPage& page, UINT id, DWORD address) {
    page.GetDlgItemAs<CIPAddressCtrl>(static_cast<int>(id))->SetAddress(address);
  }
  static UINT Limit(CPropertyPage& page, UINT id) {
    return page.GetDlgItemAs<CEdit>(static_cast<int>(id))->GetLimitText();
  }
};

// The callback picks its actions by template ID, so the expected order is checked only by the
// recorded walk at the end. A page with an unknown ID fails the test in the default branch.
TEST_F(TriconexPagesTest, TheWizardShowsThreePagesInOrderAndStoresWhatIsTyped) {
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kCmWizard:
        EXPECT_FALSE(ControlEnabled(page, kSecondaryCmAddress)) << "the channel has no redundancy";
        SetAddress(page, kPrimaryCmAddress, kCmA);
        break;
      case kCommunicationsWizard:
        // These are the values of a new device. Both are replaced below with others in range, and
        // 120 is the highest interval allowed.
        EXPECT_EQ(ControlText(page, kPeriodEdit), u"1000");
        EXPECT_EQ(ControlText(page, kSubscriptionEdit), u"10");
        EXPECT_EQ(Limit(page, kPeriodEdit), 5u);
        EXPECT_EQ(Limit(page, kSubscriptionEdit), 3u);
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPeriodEdit), u"250"));
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSubscriptionEdit), u"120"));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kTimestampCheck)));
        break;
      case kImportWizard:
        EXPECT_EQ(ControlText(page, kImportNodeEdit), u"TRINODE");
        EXPECT_TRUE(ControlEnabled(page, kDeviceTagsCheck));
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kImportFileEdit), u"/data/plant.xml"));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kDriverTagsCheck)));
        break;
      default:
        ADD_FAILURE() << page.GetTemplateId();
    }
  });
  // Next and Back step through the same order in opposite directions, so the second list is the
  // first one reversed.
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCmWizard, kCommunicationsWizard, kImportWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kImportWizard, kCommunicationsWizard, kCmWizard}));
  const TriconexDeviceSettings stored = Stored();
  EXPECT_EQ(stored.primaryCm, kCmA);
  EXPECT_EQ(stored.periodMs, 250);
  EXPECT_EQ(stored.subscriptionS, 120);
  EXPECT_TRUE(stored.deviceTimestamp);
  EXPECT_EQ(stored.importFile, u"/data/plant.xml");
  EXPECT_TRUE(stored.driverSystemTags);
  // This box was never clicked, so it must stay off although the other check box on the same page
  // was turned on.
  EXPECT_FALSE(stored.deviceSystemTags);
}

// Each refused value shows its message and keeps the wizard on the page, and the sheet's OK
// stores nothing; the value the user puts right is taken.
TEST_F(TriconexPagesTest, RefusedValuesShowTheirMessageAndStoreNothing) {
  // One refusal: the page at index `page` is given `wrong`, must show `message`, and is then given
  // `right`, which must be accepted.
  struct Case {
    bool redundancy;
    std::size_t page;
    std::function<void(CPropertyPage&)> wrong;
    std::function<void(CPropertyPage&)> right;
    const char16_t* message;
  };
  const auto cms = [](DWORD primary, DWORD secondary) {
    // The inner lambda captures by copy because it runs long after this call's parameters are
    // gone.
    return [=](CPropertyPage& page) {
      SetAddress(page, kPrimaryCmAddress, primary);
      SetAddress(page, kSecondaryCmAddress, secondary);
    };
  };
  const auto text = [](UINT id, const char16_t* value) {
    return [=](CPropertyPage& page) { ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(id), value)); };
  };
  // The numeric cases sit on the limits: 49 is refused and 50 taken, 121 is refused and 10 taken.
  // The first case fills in a secondary address without redundancy, to show that the missing
  // primary alone causes the refusal.
  const Case cases[] = {
      {false, 0, cms(0, kCmB), cms(kCmA, 0), u"Please enter primary CM IP."},
      {true, 0, cms(kCmA, 0), cms(kCmA, kCmB), u"Please enter secondary CM IP."},
      {true, 0, cms(kCmB, kCmB), cms(kCmB, kCmA), u"Primary and secondary CM IP must be different."},
      {false, 1, text(kPeriodEdit, u"49"), text(kPeriodEdit, u"50"), u"Please enter an integer between 50 and 10000."},
      {false, 1, text(kSubscriptionEdit, u"121"), text(kSubscriptionEdit, u"10"),
       u"Please enter an integer between 10 and 120."},
      {false, 2, text(kImportNodeEdit, u""), text(kImportNodeEdit, u"NODE2"),
       u"Import files may contain data for multiple nodes. Please specify the name of the node you would like to "
       u"import."},
  };
  // The device is opened again for every case, so a value accepted in one case cannot affect the
  // next.
  for (const Case& c : cases) {
    OpenDevice(u"Tricon");
    SetRedundancy(c.redundancy);
    // Starts from addresses the CM page accepts under the case's redundancy setting, so that the
    // only refusal is the one the case provokes.
    SetCms(kCmA, c.redundancy ? kCmB : 0);
    // The import file is set for all cases because an empty node name is refused only when there
    // is a file.
    static_cast<CTriconexDeviceProp*>(device_->CustomProp())->Set([&] {
      TriconexDeviceSettings settings = Stored();
      settings.importFile = u"/data/plant.xml";
      return settings;
    }());
    const TriconexDeviceSettings before = Stored();
    // Created anew for each case, so the count checked below covers this case's two clicks on OK
    // and nothing earlier.
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(c.page));
      c.wrong(page);
      // The refused OK leaves the sheet open, which is why the same callback can go on to correct
      // the value and click OK again.
      ASSERT_TRUE(user::Click(sheet, IDOK));
      EXPECT_EQ(Stored().primaryCm, before.primaryCm);
      EXPECT_EQ(Stored().periodMs, before.periodMs);
      EXPECT_EQ(Stored().importNode, before.importNode);
      c.right(page);
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    // Exactly one box also proves that the corrected value was accepted without a message. The
    // pointer difference prints the index of the failing case.
    ASSERT_EQ(boxes.Boxes().size(), 1u) << &c - cases;
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
  }
  // device_ is still the last case's device, so this shows that its corrected node name was
  // stored.
  EXPECT_EQ(Stored().importNode, u"NODE2");
}

// While the device's tags are scanned: the CM page is disabled and keeps the stored addresses,
// the period waits, and the interval and the import settings are taken.
TEST_F(TriconexPagesTest, TheSheetOfADeviceInUseTakesOnlyWhatMayChange) {
  SetCms(kCmA, 0);
  // Makes GetRefCount nonzero, which is what the pages take as use. The matching Release comes
  // after the sheet has closed, so the device is in use for the whole run.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& cm = Show(sheet, pages.at(0));
    EXPECT_FALSE(ControlEnabled(cm, kPrimaryCmAddress));
    EXPECT_FALSE(ControlEnabled(cm, kSecondaryCmAddress));
    // The control is disabled, but its content is changed anyway: OK must leave kCmA stored even
    // when the page shows another address.
    SetAddress(cm, kPrimaryCmAddress, kCmB);
    CPropertyPage& communications = Show(sheet, pages.at(1));
    EXPECT_FALSE(ControlEnabled(communications, kPeriodEdit));
    ASSERT_TRUE(user::ReplaceText(communications, static_cast<int>(kSubscriptionEdit), u"60"));
    CPropertyPage& import = Show(sheet, pages.at(2));
    ASSERT_TRUE(user::ReplaceText(import, static_cast<int>(kImportNodeEdit), u"NODE7"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  const TriconexDeviceSettings stored = Stored();
  EXPECT_EQ(stored.primaryCm, kCmA);
  EXPECT_EQ(stored.subscriptionS, 60);
  EXPECT_EQ(stored.importNode, u"NODE7");
}

// Covers the one rule that depends on the model. The driver tags check box stays enabled, and the
// page count at the end shows that a Trident gets the same three pages.
TEST_F(TriconexPagesTest, ATridentGeneratesNoDeviceSystemTags) {
  OpenDevice(u"Trident");
  // The CM page refuses a primary address of 0, so a valid one is stored before OK is clicked.
  SetCms(kCmA, 0);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages.at(2)), kDeviceTagsCheck));
    EXPECT_TRUE(ControlEnabled(*pages.at(2), kDriverTagsCheck));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(MakeDevicePages(false).size(), 3u);
}

// The summary keeps the last 30 of the path's 40 characters and puts three dots before them. The
// first ten, "/home/oper", are dropped, so the text begins with "...ator/".
TEST_F(TriconexPagesTest, TheSummaryShowsTheCmAddressesAndTheImportFilesLastThirtyCharacters) {
  auto& prop = *static_cast<CTriconexDeviceProp*>(device_->CustomProp());
  TriconexDeviceSettings settings = prop.Get();
  settings.primaryCm = kCmA;
  settings.secondaryCm = kCmB;
  settings.importFile = u"/home/operator/exports/node7_aliases.xml";  // 40 characters
  prop.Set(settings);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nPrimary CM IP: 10.78.0.2\r\nSecondary CM IP: 10.79.0.2\r\n\r\nBin update rate: 1000 (ms)\r\n"
            u"Subscription interval: 10 (sec)\r\nGet timestamp from device: No\r\n"
            u"\r\nImport file: ...ator/exports/node7_aliases.xml\r\nImport node name: TRINODE\r\n"
            u"Generate device system tags: No\r\nGenerate driver system tags: No\r\n");

  // This path has 18 characters, fewer than 30, so it must appear whole and without dots.
  settings.importFile = u"/exports/node7.xml";
  prop.Set(settings);
  // Emptied so that the search below can only find text from the second call.
  text.Empty();
  prop.GetSettingsText(text);
  EXPECT_NE(std::u16string(static_cast<const WCHAR*>(text)).find(u"\r\nImport file: /exports/node7.xml\r\n"),
            std::u16string::npos);
}

// The network interface page in a private network of two adapters besides the loopback's.
class TriconexChannelPageTest : public TriconexPagesTest {
 protected:
  // Runs once for the whole suite, and the chain stops at the first step that fails. s_skip is
  // never left empty after a failure, because SetUp uses it to decide whether to skip.
  static void SetUpTestSuite() {
    std::string reason;
    if (!nx::modbus_tcp::test::EnterPrivateNetwork(reason) ||
        !nx::modbus_tcp::test::AddVethPair("trca", "10.81.0.1/24", reason) ||
        !nx::modbus_tcp::test::AddVethPair("trcb", "10.82.0.1/24", reason)) {
      s_skip = reason.empty() ? "no private network" : reason;
    }
  }
  // The skip leaves this function before a device is opened. Otherwise names_ is built from the
  // same kind of adapter list the page is expected to show, and at least two names are needed
  // because the tests choose items 0 and 1.
  void SetUp() override {
    if (!s_skip.empty()) GTEST_SKIP() << s_skip;
    TriconexPagesTest::SetUp();
    for (const AdapterEntry& adapter : ValidAdapters(BuildAdapterList(net::ListIPv4Interfaces())))
      names_.push_back(adapter.name);
    ASSERT_GE(names_.size(), 2u);
  }
  // The caller must keep the returned object while the wizard or the sheet runs, since it owns
  // what Pages() hands out.
  std::unique_ptr<DriverPages> Pages(bool wizard) { return MakeChannelPages(*host_, *channel_, wizard); }

  static inline std::string s_skip;
  std::vector<std::u16string> names_;
};

TEST_F(TriconexChannelPageTest, TheListsHoldTheAdaptersAndRedundancyNeedsTwoDifferentOnes) {
  const auto pages = Pages(true);
  ScriptedMessageBoxes boxes;
  RunPagesWizard(pages->Pages(), [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage&) {
    // Starts on the page before the driver's and presses Next, so the channel page is reached the
    // way a user reaches it.
    ASSERT_TRUE(wizard.SetActivePage(&before));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& page = *wizard.GetActivePage();
    ASSERT_EQ(page.GetTemplateId(), kChannelWizard);
    auto* primary = page.GetDlgItemAs<CComboBox>(static_cast<int>(kPrimaryAdapterList));
    ASSERT_EQ(primary->GetCount(), static_cast<int>(names_.size()));
    CString first;
    primary->GetLBText(0, first);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(first)), names_[0]);
    EXPECT_EQ(primary->GetCurSel(), 0) << "\"Default\" is not listed: the first adapter is shown";
    EXPECT_TRUE(ControlEnabled(page, kRedundancyCheck));
    EXPECT_FALSE(ControlEnabled(page, kSecondaryAdapterList));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kRedundancyCheck)));
    EXPECT_TRUE(ControlEnabled(page, kSecondaryAdapterList));
    // The primary list already shows item 0, so this picks the same adapter for both networks. The
    // next press of Next must be refused, and choosing item 1 afterwards clears the conflict.
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kSecondaryAdapterList), 0));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &page) << "the same adapter twice keeps the wizard on the page";
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kSecondaryAdapterList), 1));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_NE(wizard.GetActivePage(), &page);
  });
  // One message for three presses of Next: only the press with equal adapters was refused.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Primary and Secondary network adapters must be different.");
  const TriconexChannelSettings stored = ChannelProp().Get();
  EXPECT_TRUE(stored.redundancy);
  EXPECT_EQ(stored.primaryAdapter, names_[0]);
  EXPECT_EQ(stored.secondaryAdapter, names_[1]);
}

TEST_F(TriconexChannelPageTest, TheSheetOfAChannelInUseChangesNothing) {
  channel_->AddRef();
  const auto pages = Pages(false);
  RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages->Pages());
    CPropertyPage& page = Show(sheet, pages->Pages().at(0));
    // Changes the disabled list directly, so that OK has a different value it must not store.
    page.GetDlgItemAs<CComboBox>(static_cast<int>(kPrimaryAdapterList))->SetCurSel(1);
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  channel_->Release();
  // "Default" is the value the channel started with, so neither the changed list nor the click on
  // OK reached the settings.
  EXPECT_EQ(ChannelProp().Get().primaryAdapter, u"Default");
}

}  // namespace
}  // namespace nx::triconex::pages
