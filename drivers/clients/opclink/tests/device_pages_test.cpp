// The device pages of the module, driven headless by control ID as the server's device sheet
// and new-device wizard ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::opclink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Builds on the shared fixture for device pages, which supplies the device, the sheet runner and
// the wizard walk. The tests set the stored settings first, act on the pages, and read the
// settings back.
class OpcLinkDevicePages : public DevicePagesFixture {
 protected:
  OpcLinkDevicePages() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"OPC DA"); }
  COpcDeviceProp& Prop() { return *static_cast<COpcDeviceProp*>(device_->CustomProp()); }
  // Reads all settings, changes the mode alone and stores them again, so the other values survive.
  // Call it before the pages are opened, since they show what is stored.
  void SetMode(std::uint32_t mode) {
    DeviceSettings settings = Prop().Get();
    settings.updateMode = mode;
    Prop().Set(settings);
  }
};

TEST_F(OpcLinkDevicePages, TheWizardVisitsTheWatchdogOnlyForAGroupUpdatedByException) {
  // The walk is made in both directions for both modes, because the watchdog page has to be
  // skipped by Back as well as by Next.
  SetMode(kModePoll);
  WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kGroupWizard, kRequestsWizard, kImportWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kImportWizard, kRequestsWizard, kGroupWizard}));
  SetMode(kModeException);
  walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kGroupWizard, kRequestsWizard, kWatchdogWizard, kImportWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kImportWizard, kWatchdogWizard, kRequestsWizard, kGroupWizard}));
  // The mode chosen on the group page decides the rest of the way.
  walk = WalkDeviceWizard([](CPropertyPage& page) {
    if (page.GetTemplateId() == kGroupWizard) {
      auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(kUpdateModeList));
      ASSERT_NE(list, nullptr);
      // Entry 1 is the polled mode. The stored mode is still by exception here, so a way without
      // the watchdog page proves that the wizard goes by the choice just made and not by the
      // setting it started with.
      list->SetCurSel(1);
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kGroupWizard, kRequestsWizard, kImportWizard}));
  EXPECT_EQ(Prop().Get().updateMode, kModePoll);
}

TEST_F(OpcLinkDevicePages, ControlsFollowTheUpdateModeAndTheWatchdogBox) {
  struct Case {
    std::uint32_t mode;
    bool reads;     // read size and time-out, the stored mode
    bool watchdog;  // the box
  };
  // The two modes are mirror images: by exception enables the deadband and the watchdog box, while
  // polling enables the read size and the read time-out. The write fields stay enabled in both.
  for (const Case c : {Case{kModeException, false, true}, Case{kModePoll, true, false}}) {
    SCOPED_TRACE(c.mode);
    SetMode(c.mode);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 4u);
      CPropertyPage& group = Show(sheet, pages[0]);
      EXPECT_EQ(ControlEnabled(group, kDeadbandEdit), c.mode == kModeException);
      CPropertyPage& requests = Show(sheet, pages[1]);
      for (const UINT id : {kMaxReadEdit, kReadTimeoutEdit}) EXPECT_EQ(ControlEnabled(requests, id), c.reads);
      for (const UINT id : {kMaxWriteEdit, kWriteTimeoutEdit}) EXPECT_TRUE(ControlEnabled(requests, id));
      CPropertyPage& watchdog = Show(sheet, pages[2]);
      EXPECT_EQ(ControlEnabled(watchdog, kWatchdogCheck), c.watchdog);
      // The box starts unticked, so the item edit is disabled in either mode. In the mode by
      // exception, the click below ticks the box and enables the item, its browse button and the
      // periods.
      EXPECT_FALSE(ControlEnabled(watchdog, kWatchdogItemEdit));
      if (c.watchdog) {
        ASSERT_TRUE(user::Click(watchdog, static_cast<int>(kWatchdogCheck)));
        for (const UINT id : {kWatchdogItemEdit, kWatchdogBrowseButton, kPeriodsEdit}) {
          EXPECT_TRUE(ControlEnabled(watchdog, id));
        }
      }
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
  // The mode shown on the group page takes the deadband away at once.
  SetMode(kModeException);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& group = Show(sheet, pages[0]);
    auto* list = group.GetDlgItemAs<CComboBox>(static_cast<int>(kUpdateModeList));
    ASSERT_NE(list, nullptr);
    // ChooseItem acts as the user does. On Windows a bare SetCurSel sends no selection notice, and
    // this test is about the reaction to that notice while the page is still open.
    ASSERT_TRUE(user::ChooseItem(group, static_cast<int>(kUpdateModeList), 1));
    EXPECT_FALSE(ControlEnabled(group, kDeadbandEdit));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(OpcLinkDevicePages, TheSettingsAreStored) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& group = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(group, kGroupNameEdit, u"Line1"));
    // 3600000 ms, one hour, is the highest rate taken: 3600001 is refused in the range test. The
    // language 65535, the time-out 30000 and the 10 periods below are likewise the last values
    // accepted.
    ASSERT_TRUE(user::ReplaceText(group, kUpdateRateEdit, u"3600000"));
    ASSERT_TRUE(user::ReplaceText(group, kDeadbandEdit, u"2.5"));
    ASSERT_TRUE(user::ReplaceText(group, kLanguageEdit, u"65535"));
    CPropertyPage& requests = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(requests, kMaxWriteEdit, u"100"));
    ASSERT_TRUE(user::ReplaceText(requests, kWriteTimeoutEdit, u"30000"));
    CPropertyPage& watchdog = Show(sheet, pages[2]);
    // Tick the box before typing: the item and periods edits are disabled until then.
    ASSERT_TRUE(user::Click(watchdog, static_cast<int>(kWatchdogCheck)));
    ASSERT_TRUE(user::ReplaceText(watchdog, kWatchdogItemEdit, u"Beat"));
    ASSERT_TRUE(user::ReplaceText(watchdog, kPeriodsEdit, u"10"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const DeviceSettings stored = Prop().Get();
  EXPECT_EQ(stored.name, CString(u"Line1"));
  EXPECT_EQ(stored.updateRateMs, 3600000u);
  EXPECT_FLOAT_EQ(stored.deadband, 2.5f);
  EXPECT_EQ(stored.languageId, 65535u);
  EXPECT_EQ(stored.maxItemsPerWrite, 100u);
  EXPECT_EQ(stored.writeTimeoutMs, 30000u);
  EXPECT_TRUE(stored.watchdogEnabled);
  EXPECT_EQ(stored.watchdogItemId, CString(u"Beat"));
  EXPECT_EQ(stored.watchdogPeriods, 10u);
  // An import is pending only when items were picked on the import page. Storing the other
  // settings with OK must not start one.
  EXPECT_FALSE(Prop().IsImportPending()) << "no items were chosen for import";
}

TEST_F(OpcLinkDevicePages, NumbersOutsideTheirRangesAreRefused) {
  // The read fields are shown for a polled group, the deadband for one updated by exception.
  struct Case {
    std::uint32_t mode;
    std::size_t page;
    UINT edit;
    const char16_t* typed;
  };
  // Each value lies just outside its range, except the deadband, which is half a unit above 100.
  // The sizes run from 1 to 512 and the time-outs from 100 to 30000 ms, so 0 and 513, 99 and 30001
  // are refused.
  for (const Case& c :
       {Case{kModePoll, 0, kUpdateRateEdit, u"3600001"}, Case{kModeException, 0, kDeadbandEdit, u"100.5"},
        Case{kModePoll, 0, kLanguageEdit, u"65536"}, Case{kModePoll, 1, kMaxReadEdit, u"0"},
        Case{kModePoll, 1, kMaxReadEdit, u"513"}, Case{kModePoll, 1, kMaxWriteEdit, u"0"},
        Case{kModePoll, 1, kMaxWriteEdit, u"513"}, Case{kModePoll, 1, kReadTimeoutEdit, u"99"},
        Case{kModePoll, 1, kReadTimeoutEdit, u"30001"}, Case{kModePoll, 1, kWriteTimeoutEdit, u"99"},
        Case{kModePoll, 1, kWriteTimeoutEdit, u"30001"}}) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    SetMode(c.mode);
    ScriptedMessageBoxes boxes;
    // Taken after SetMode, so that the comparison below sees only what the sheet changed.
    const DeviceSettings before = Prop().Get();
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_TRUE(user::ReplaceText(Show(sheet, pages[c.page]), c.edit, c.typed));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // The refused OK keeps the sheet open; Cancel is needed to end the modal loop.
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Prop().Get().updateRateMs, before.updateRateMs);
    EXPECT_EQ(Prop().Get().deadband, before.deadband);
    EXPECT_EQ(Prop().Get().maxItemsPerRead, before.maxItemsPerRead);
  }
  SetMode(kModeException);
  for (const char16_t* typed : {u"1", u"11"}) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& watchdog = Show(sheet, pages[2]);
      // The box has to be ticked in each round, because the cancelled sheet of the round before
      // stored nothing.
      ASSERT_TRUE(user::Click(watchdog, static_cast<int>(kWatchdogCheck)));
      ASSERT_TRUE(user::ReplaceText(watchdog, kPeriodsEdit, typed));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // 3 is the number of periods a new device has; neither 1 nor 11 may replace it.
    EXPECT_EQ(Prop().Get().watchdogPeriods, 3u);
  }
}

TEST_F(OpcLinkDevicePages, TheSpinsStepTheirEditsAndWrapAroundAtTheEnds) {
  struct Case {
    std::size_t page;
    UINT edit;
    UINT spin;
    const char16_t* start;
    int steps;
    const char16_t* shown;
  };
  // Polling enables the read size edit, which one of the cases steps.
  SetMode(kModePoll);
  // The update rate steps by 1 and wraps from 0 down to 3600000. The sizes and time-outs step by
  // 100: 100 goes up to 200, and 1000 with two steps down ends at 800.
  for (const Case& c : {Case{0, kUpdateRateEdit, kUpdateRateSpin, u"0", 1, u"1"},
                        Case{0, kUpdateRateEdit, kUpdateRateSpin, u"0", -1, u"3600000"},
                        Case{1, kMaxReadEdit, kMaxReadSpin, u"100", 1, u"200"},
                        Case{1, kWriteTimeoutEdit, kWriteTimeoutSpin, u"1000", -2, u"800"}}) {
    SCOPED_TRACE(c.edit);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages[c.page]);
      ASSERT_TRUE(user::ReplaceText(page, c.edit, c.start));
      ASSERT_TRUE(user::Spin(page, static_cast<int>(c.spin), c.steps));
      EXPECT_EQ(ControlText(page, c.edit), c.shown);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(OpcLinkDevicePages, ThePagesOfADeviceInUseChangeNothing) {
  // The reference marks the device as in use while the sheet is tried, and the Release below
  // balances it.
  device_->AddRef();
  ExpectInUseSheetRefusesChanges(MakeDevicePages(false), 0, kGroupNameEdit);
  EXPECT_EQ(Prop().Get().name, CString(u""));
  device_->Release();
}

}  // namespace
}  // namespace nx::opclink::pages
