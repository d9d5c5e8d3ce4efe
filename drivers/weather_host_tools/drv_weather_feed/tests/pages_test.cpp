// The weather driver's channel and device pages as the module makes them, headless, with the
// stub service behind the station lookups: the wizard's way, the ZIP code and Service ID
// checks, the regeneration handshake, the lookups that leave the record alone, the Station ID
// Wizard's 49 places and the registry's test seconds of a poll rate.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "platform/ui/beep.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/sim/sockets.h"

namespace nx::weather::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::Show;

// These numbers tell the stub codec which fixture answers which request: the list for the Station
// ID Wizard, the single station for the page's lookup.
constexpr int kStationListType = 1;
constexpr int kStationInfoType = 2;
constexpr WCHAR kDriverName[] = u"WeatherBug Driver";

// Pumps the user-interface thread's messages, its due timers among them, until `done`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  // The condition is tested before the deadline, so one that already holds succeeds whatever the
  // limit. The steady clock keeps a change of the system time from stretching or cutting the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    nx::ui::PumpMessagesUntil(done);
    // The short pause keeps the loop from spinning between two rounds of messages.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Each test gets a device opened from the driver's module and a stub service on the loopback
// address. The pages therefore make real requests, which the codec records and answers from
// fixtures.
class WeatherPages : public driver_test::DevicePagesFixture {
 protected:
  WeatherPages() : DevicePagesFixture(NX_WEATHER_MODULE) {
    codec_.Serve(kStationInfoType, test::Fixture("station_info.xml"));
    codec_.Serve(kStationListType, test::Fixture("station_list.xml"));
  }
  void SetUp() override {
    OpenDevice(u"WeatherBug");
    // Every host name resolves to the loopback address, in network byte order, so whatever server
    // name the driver asks for, the connection ends at the stub. The port set below completes the
    // redirection.
    host_->SetHostResolver([](std::u16string_view, DWORD, std::vector<DWORD>& addresses) {
      addresses.push_back(htonl(sim::TestLoopbackAddress()));
      return 0;
    });
    Settings().SetPort(server_.Port());
    Settings().SetZipCode(u"62701");
    // "OLD" is a marker no fixture station is expected to bring; tests look for it to show that a
    // lookup did not write to the record.
    Settings().SetStationId(u"OLD");
    // The pages' timers run on the host's tick.
    ticker_ = std::make_unique<driver_test::RunningTick>(host_->Tick());
  }
  // The tick ends here, before the members and the base fixture with its host are destroyed, so no
  // timer runs while they go away.
  void TearDown() override { ticker_.reset(); }
  // The cast holds because the device comes from this driver's module. SetUp must have opened the
  // device before the first call.
  CWeatherDeviceSettings& Settings() { return *static_cast<CWeatherDeviceSettings*>(device_->CustomProp()); }
  // Every Changed flag taken: true when any was set.
  bool TakeAnyChanged() {
    bool any = false;
    // TakeChanged stands to the left of `||` so that it runs for every feed. With `any` first, the
    // first flag found set would skip the rest, and those would still be set at the next call.
    for (int feed = 0; feed < kFeedCount; ++feed) any = Settings().TakeChanged(static_cast<Feed>(feed)) || any;
    return any;
  }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::RunningTick> ticker_;
  // The order of these three matters: the simulator is built on the codec and the server on the
  // simulator, so each must exist before the next and is destroyed after it.
  sim::WeatherServiceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
};

// The order of pages in the list is not the order of the walk: index 2 is Subscriptions and index
// 3 the ZIP code page. The way through the wizard is therefore checked by template, forward and
// then back.
TEST_F(WeatherPages, TheWizardGoesThroughCommunicationZipCodeStationAndSubscriptions) {
  const driver_test::WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward,
            (std::vector<UINT>{kCommunicationWizard, kZipCodeWizard, kStationWizard, kSubscriptionsWizard}));
  // Back from Subscriptions, the last page the wizard shows (the server comes back to it by the
  // information block's last wizard template).
  const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
  std::vector<UINT> backward;
  driver_test::RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage&) {
    // Opening Subscriptions directly starts the way back without repeating the forward walk.
    ASSERT_TRUE(wizard.SetActivePage(pages[2]));
    // Each round records the page shown and then presses Back, until the page placed before the
    // driver's own is reached. The limit of 8 ends the loop if the pages should lead round in a
    // circle; four are expected.
    for (CPropertyPage* page = wizard.GetActivePage(); page != &before && backward.size() < 8;
         page = wizard.GetActivePage()) {
      backward.push_back(page->GetTemplateId());
      wizard.PressButton(PSBTN_BACK);
    }
  });
  EXPECT_EQ(backward, (std::vector<UINT>{kSubscriptionsWizard, kStationWizard, kZipCodeWizard, kCommunicationWizard}));
  // The same device is now asked for its property pages, which have their own templates and
  // another order, with the ZIP code and station joined in one Location page.
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(),
            (std::vector<UINT>{kCommunicationSheet, kSubscriptionsSheet, kDatabaseCreationSheet, kLocationSheet}));
  EXPECT_TRUE(Settings().IsRegenerateRequested()) << "a new device gets its tags";
}

// The refused texts are one digit short, one digit long, and of the right length with a letter in
// it. Each has to fail on its own.
TEST_F(WeatherPages, ZipCodesOfOtherThanFiveDigitsAreRefused) {
  const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
  CPropertyPage* zipPage = pages[3];
  ASSERT_EQ(zipPage->GetTemplateId(), kZipCodeWizard);
  // One OK is scripted for each refusal. The count of three at the end also shows that "01234"
  // raised no message.
  ui::ScriptedMessageBoxes boxes{IDOK, IDOK, IDOK};
  driver_test::RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage&) {
    ASSERT_TRUE(wizard.SetActivePage(zipPage));
    for (const WCHAR* refused : {u"1234", u"123456", u"12a45"}) {
      zipPage->SetDlgItemText(static_cast<int>(kZipCodeEdit), refused);
      wizard.PressButton(PSBTN_NEXT);
      EXPECT_EQ(wizard.GetActivePage(), zipPage) << "refused: the wizard stays";
    }
    // The leading zero must reach the record, which holds as the code is kept as text; as a number
    // it would come back as 1234.
    zipPage->SetDlgItemText(static_cast<int>(kZipCodeEdit), u"01234");
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage()->GetTemplateId(), kStationWizard);
  });
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"Invalid ZIP Code specified.  Please enter a 5 digit ZIP Code with no letters or special characters.");
  EXPECT_EQ(Settings().GetZipCode(), u"01234");
}

// Two ways into the edit field are compared: typed characters are filtered one by one, while a
// text set as a whole reaches the check made when the sheet closes.
TEST_F(WeatherPages, AnEmptyServiceIdWarnsAndTheSheetStillClosesWhileATypedBlankBeeps) {
  auto& prop = *static_cast<CWeatherChannelProp*>(channel_->CustomProp());
  prop.SetServiceId(u"ABC");
  const auto channelPages = driver_test::MakeChannelPages(*host_, *channel_, false);
  ui::ScriptedMessageBoxes boxes{IDOK};
  ui::BeepRecorder beeps;
  const INT_PTR result = driver_test::RunPropertySheet(channelPages->Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, channelPages->Pages()[0]);
    CWnd* edit = page.GetDlgItem(static_cast<int>(kServiceIdEdit));
    // Blank, underscore and brace are each refused with a beep of their own, so three beeps are
    // counted and "ABC" is unchanged.
    ui::user::Type(edit->m_hWnd, u" _{");
    EXPECT_EQ(beeps.Count(), 3u);
    EXPECT_EQ(ControlText(page, kServiceIdEdit), u"ABC");
    page.SetDlgItemText(static_cast<int>(kServiceIdEdit), u"");
    // The empty ID brings one message box, but it is only a warning: the sheet returns IDOK and
    // the empty text is stored.
    EXPECT_TRUE(ui::user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, u"Settings");
  EXPECT_EQ(prop.GetServiceId(), u"");
}

// The button and the driver talk through two flags in the settings: the click sets the request and
// disables the button, and the page enables it again after the driver's side reports generation
// done.
TEST_F(WeatherPages, RegenerateStaysDisabledUntilTheDriverReportsGenerationDone) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kRegenerateButton)));
    EXPECT_FALSE(ControlEnabled(page, kRegenerateButton));
    EXPECT_TRUE(Settings().IsRegenerateRequested());
    // Running out of time is the expected result here: for 300 ms nothing but the missing report
    // may keep the button disabled. The wait after the report uses the longer default limit and
    // ends as soon as the page notices.
    EXPECT_FALSE(PumpUntil([&] { return ControlEnabled(page, kRegenerateButton); }, std::chrono::milliseconds(300)));
    Settings().SetGenerationDone(true);
    EXPECT_TRUE(PumpUntil([&] { return ControlEnabled(page, kRegenerateButton); }));
    sheet.EndDialog(IDCANCEL);
  });
}

TEST_F(WeatherPages, ALookupLeavesTheRecordsStationIdAndChangedFlagsAsTheyWere) {
  // SetUp has just written several settings, so flags left from that are taken first. Otherwise
  // the check after the lookup could not tell who set them.
  TakeAnyChanged();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[3]);
    page.SetDlgItemText(static_cast<int>(kStationIdEdit), u"SPRFD");
    ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kLookUpButton)));
    // The button is disabled while a lookup runs, so its return to enabled marks the end. Reading
    // the fields earlier could find them not yet filled.
    ASSERT_TRUE(PumpUntil([&] { return ControlEnabled(page, kLookUpButton); }));
    EXPECT_EQ(ControlText(page, kStationTypeEdit), u"NWS");
    EXPECT_EQ(ControlText(page, kStationLocationEdit), u"Springfield, IL 62701");
    // The edit field says SPRFD but the record still says OLD: a lookup shows its result on the
    // page and applies nothing.
    EXPECT_EQ(Settings().GetStationId(), u"OLD");
    EXPECT_FALSE(TakeAnyChanged());
    sheet.EndDialog(IDCANCEL);
  });
  // The size is asserted before request 0 is read. Its query shows that the typed ID was sent and
  // not the one in the record.
  ASSERT_EQ(codec_.Requests().size(), 1u);
  EXPECT_EQ(codec_.QueryValue(0, "StationId"), "SPRFD");
}

// The parser stores fifty stations, indexes 00 to 49, so the limit of 49 seen here belongs to the
// wizard's list and not to the feed.
TEST_F(WeatherPages, AnAnswerWithFiftyStationsListsFortyNine) {
  TakeAnyChanged();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[3]);
    // Starting at -1 tells a wizard that never opened from one that listed no station.
    int listed = -1;
    // The script runs while the click on the wizard button is still in progress, because the
    // dialog is modal. It must copy out the item count, since the dialog is gone when the click
    // returns.
    ui::ScriptedDialogs wizard{[&](CWnd& dialog) {
      EXPECT_TRUE(PumpUntil([&] { return ControlEnabled(dialog, IDCANCEL); }));
      listed = static_cast<int>(dialog.GetDlgItem(static_cast<int>(kStationList))->SendMessage(LVM_GETITEMCOUNT));
      // OK is pressed without choosing a row, so the station that comes back is the one the wizard
      // selected by itself.
      EXPECT_TRUE(ui::user::Click(dialog, IDOK));
    }};
    ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kStationWizardButton)));
    EXPECT_EQ(listed, 49);
    EXPECT_EQ(ControlText(page, kStationIdEdit), u"ST00") << "the first station was selected";
    EXPECT_EQ(ControlText(page, kStationNameEdit), u"Station 0");
    EXPECT_EQ(Settings().GetZipCode(), u"62701");
    EXPECT_FALSE(TakeAnyChanged()) << "the lookup used a copy of the record";
    sheet.EndDialog(IDCANCEL);
  });
}

// Three attempts share one sheet, so the single request counted at the end covers them all: an
// empty ID and a short ZIP code must not reach the service.
TEST_F(WeatherPages, LookupsThatCannotRunOrAreCancelledChangeNothing) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[3]);
    // An empty station ID starts no lookup.
    page.SetDlgItemText(static_cast<int>(kStationIdEdit), u"");
    ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kLookUpButton)));
    // An enabled button right after the click means that no lookup began, as a running one would
    // have disabled it.
    EXPECT_TRUE(ControlEnabled(page, kLookUpButton));
    // A ZIP code of four digits opens no Station ID Wizard.
    page.SetDlgItemText(static_cast<int>(kZipCodeEdit), u"6270");
    {
      // The inner block ends the message box and dialog scripts before the next wizard gets its
      // own. The empty dialog script is there to record that no dialog was shown.
      ui::ScriptedMessageBoxes boxes{IDOK};
      ui::ScriptedDialogs none;
      ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kStationWizardButton)));
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_TRUE(none.Shown().empty());
    }
    // Cancel in the Station ID Wizard leaves the page as it was.
    page.SetDlgItemText(static_cast<int>(kZipCodeEdit), u"62701");
    // "TYPED" differs from both the record's OLD and the list's first station, so the check after
    // Cancel can tell which of the three the page shows.
    page.SetDlgItemText(static_cast<int>(kStationIdEdit), u"TYPED");
    ui::ScriptedDialogs wizard{[&](CWnd& dialog) {
      EXPECT_TRUE(PumpUntil([&] { return ControlEnabled(dialog, IDCANCEL); }));
      EXPECT_TRUE(ui::user::Click(dialog, IDCANCEL));
    }};
    ASSERT_TRUE(ui::user::Click(page, static_cast<int>(kStationWizardButton)));
    EXPECT_EQ(ControlText(page, kStationIdEdit), u"TYPED");
    sheet.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(codec_.Requests().size(), 1u) << "only the wizard's station list was fetched";
  EXPECT_EQ(Settings().GetStationId(), u"OLD");
}

// In the service list, item 2 is Live Observations, 3 is Forecast and 4 is Alerts. Edits are held
// for each service while the user moves between them and reach the settings with OK.
TEST_F(WeatherPages, SubscriptionsKeepEditsAcrossServicesAndRegenerateOnlyWhenOneIsTurnedOnOrOff) {
  // A new device starts with a request for its tags. Clearing it makes the later checks depend on
  // the pages alone.
  Settings().SetRegenerateRequested(false);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(page, kPanelTitle), u"Live Observations Settings") << "the selected service";
    ASSERT_TRUE(ui::user::ReplaceText(page, static_cast<int>(kHoursEdit), u"3"));
    ASSERT_TRUE(ui::user::ClickListItem(page, static_cast<int>(kServiceList), 3));
    EXPECT_EQ(ControlText(page, kPanelTitle), u"Forecast Settings");
    // Forecast shows its own 0 and not the 3 just typed for the other service; going back to item
    // 2 brings the 3 again.
    EXPECT_EQ(ControlText(page, kHoursEdit), u"0");
    ASSERT_TRUE(ui::user::ClickListItem(page, static_cast<int>(kServiceList), 2));
    EXPECT_EQ(ControlText(page, kHoursEdit), u"3");
    EXPECT_TRUE(ui::user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Settings().GetHours(Feed::LiveOb), 3);
  EXPECT_EQ(Settings().GetSelectedService(), 2);
  EXPECT_FALSE(Settings().IsRegenerateRequested()) << "only a poll rate changed";

  // The sheet is opened a second time so that turning a service on is the only change, apart from
  // the poll rate already applied.
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[1]);
    CWnd* list = page.GetDlgItem(static_cast<int>(kServiceList));
    ASSERT_TRUE(ui::user::ClickListCheckBox(list->m_hWnd, 4));
    EXPECT_TRUE(ui::user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(Settings().IsEnabled(Feed::Alerts));
  EXPECT_TRUE(Settings().IsRegenerateRequested()) << "Alerts turned on";
}

// With hours and minutes both 0, the registry value alone decides the interval: 10 seconds become
// 10 * 1000 = 10000 ms.
TEST_F(WeatherPages, TheRegistrysTestSecondsMakeAPollRateOfSeconds) {
  // The value has to be in the registry before the page applies its settings, as the interval is
  // checked only after OK.
  registry_.SetDriverDword(kDriverName, u"TestLiveObservationsPollRateSec", 10);
  Settings().SetHours(Feed::LiveOb, 0);
  Settings().SetMinutes(Feed::LiveOb, 0);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[1]);
    // A change on the page (an option chosen) applies it.
    page.SetDlgItemText(static_cast<int>(kMinutesEdit), u"0");
    EXPECT_TRUE(ui::user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Settings().GetPollIntervalMs(Feed::LiveOb), 10000u);
  EXPECT_FALSE(Settings().IsRegenerateRequested()) << "no subscription was turned on or off";
}

}  // namespace
}  // namespace nx::weather::pages
