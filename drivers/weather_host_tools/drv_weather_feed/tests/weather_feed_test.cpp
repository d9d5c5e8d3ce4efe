// A feed on a device and channel as the server hands them over, against the stub service: when
// it fetches (its interval, the force of a new item or a changed setting, a disabled device),
// how its waiting reads are answered from the last fetch, and how failures are reported once
// per run.
#include "drivers/weather_host_tools/drv_weather_feed/weather_feed.h"

#include <gtest/gtest.h>

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"

namespace nx::weather {
namespace {

using driver_test::FakeChannel;
using driver_test::FakeDevice;
using sim::FaultKind;

// Created at the first call and kept until the process ends, so the tests share one folder and it
// outlives each fixture's channel.
const TempFolder& KeyFolder() {
  static const TempFolder folder;
  return folder;
}

// The channel's Service ID, or a device's settings.
CCustomProp* NewProp(CTableObj* record, CCustomProp*) {
  // The fake channel and its devices use this one factory, so the record's runtime type decides
  // which settings object is made.
  if (dynamic_cast<CChannel*>(record) != nullptr) {
    return new CWeatherChannelProp(record, nullptr, KeyFolder().Wide("weather.key"));
  }
  return new CWeatherDeviceSettings(record, nullptr);
}

// A feed wired to a simulated service on the loopback address. Member order matters: the server
// needs the simulator, which needs the codec, and the feed reads the properties of the channel and
// device when it is built. Being last, the feed is also destroyed first, while the records it
// points to still exist.
class WeatherFeedTest : public ::testing::Test {
 protected:
  // The body runs once the server is up, so its port can be stored in the settings. The closing
  // TakeChanged consumes the change mark that these setters may leave, so a test's first fetch
  // comes from its own steps.
  WeatherFeedTest() {
    codec_.Serve(3, test::Weather("<aws:ob><aws:temp units='F'>72.5</aws:temp></aws:ob>"));
    Settings().SetPort(server_.Port());
    Settings().SetStationId(u"SPRFD");
    // Bounds how long a silent answer holds up a test.
    device_.requestTimeoutMs = 300;
    static_cast<CWeatherChannelProp*>(channel_.CustomProp())->SetServiceId(u"ID");
    Settings().TakeChanged(Feed::LiveOb);
  }
  CWeatherDeviceSettings& Settings() { return *static_cast<CWeatherDeviceSettings*>(device_.CustomProp()); }
  // A read of `key` queued and the feed stepped by `elapsedMs`.
  FeedAnswers Read(CScanTag& tag, const std::u16string& key, DWORD elapsedMs = 10) {
    // Queued before the step, so the answers at the end of that same step include this read.
    feed_.QueueRead({&tag, key});
    return feed_.Step(elapsedMs);
  }

  sim::WeatherServiceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
  FakeChannel channel_{u"Weather", u"Weather Feed", NewProp};
  FakeDevice& device_ = channel_.AddDevice(u"Springfield", u"WeatherBug", 0);
  // The resolver ignores the host name and gives the loopback address, so no name lookup takes
  // place.
  CWeatherFeed feed_{Feed::LiveOb, &channel_, &device_,
                     [](const std::u16string&, DWORD, std::vector<std::uint32_t>& addresses) {
                       addresses.push_back(sim::TestLoopbackAddress());
                       return true;
                     }};
};

// Follows the schedule through four fetches: forced by a new item, forced by a changed interval,
// forced by another new item, then due by time.
TEST_F(WeatherFeedTest, ANewItemFetchesAtTheNextStepAndReadsAreAnsweredFromTheFetch) {
  CScanTag temp;
  CScanTag never;
  feed_.AddItem(u"ob.temp");
  // Registered, but the served response has no such element, so the item stays empty and its read
  // ends without data.
  feed_.AddItem(u"ob.dew-point");
  FeedAnswers answers = Read(temp, u"ob.temp");
  ASSERT_EQ(answers.updates.size(), 1u);
  EXPECT_EQ(temp.value.GetFloat(), 72.5f);
  EXPECT_FALSE(answers.deviceError);
  EXPECT_EQ(Read(never, u"ob.dew-point").noData.size(), 1u) << "an item never filled";
  EXPECT_EQ(Read(never, u"").noData.size(), 1u) << "a tag without item";
  EXPECT_EQ(codec_.Requests().size(), 1u) << "within the interval, reads use the last fetch";
  // Ten seconds later, with a one-hour interval, a new tag still fetches at once.
  Settings().SetHours(Feed::LiveOb, 1);
  Settings().SetMinutes(Feed::LiveOb, 0);
  feed_.Step(10000);
  EXPECT_EQ(codec_.Requests().size(), 2u) << "the changed interval forces a fetch";
  // Only 10,000 ms of the 3,600,000 ms interval have passed since the last fetch, so this step
  // sends nothing and the third request must come from the new item.
  feed_.Step(10000);
  feed_.AddItem(u"ob.humidity");
  feed_.Step(10);
  EXPECT_EQ(codec_.Requests().size(), 3u);
  // The third fetch set the elapsed time to 0, so this step reaches exactly 3,600,000 ms; reaching
  // the interval is enough.
  feed_.Step(3600000);
  EXPECT_EQ(codec_.Requests().size(), 4u) << "the interval is up";
}

// A zero interval blocks even the force of a new item. The force is kept, though, and works as
// soon as an interval is set.
TEST_F(WeatherFeedTest, AnIntervalOfZeroNeverFetchesUntilItIsSet) {
  Settings().SetMinutes(Feed::LiveOb, 0);
  Settings().TakeChanged(Feed::LiveOb);
  feed_.AddItem(u"ob.temp");
  CScanTag temp;
  // No fetch has run, so the status is still its initial Ok and the empty item gives no data
  // instead of a failure.
  EXPECT_EQ(Read(temp, u"ob.temp", 100000).noData.size(), 1u);
  EXPECT_TRUE(codec_.Requests().empty());
  Settings().SetMinutes(Feed::LiveOb, 5);
  // About 100 s have been counted against 300 s, so this fetch comes from the force, not from the
  // elapsed time.
  EXPECT_EQ(Read(temp, u"ob.temp").updates.size(), 1u);
  EXPECT_EQ(codec_.Requests().size(), 1u);
}

// Steps through failure, same failure, success, failure and a different failure, watching the log
// message and the device error separately: each failing read is answered as a failure even when
// nothing is logged.
TEST_F(WeatherFeedTest, FailuresAreReportedOncePerRunAndTheDeviceErrorFollowsTheStatus) {
  feed_.AddItem(u"ob.temp");
  Settings().SetMinutes(Feed::LiveOb, 0);
  Settings().SetTestSeconds(Feed::LiveOb, 1);  // a fetch every step of 1 s
  // Each of the four reads below sends one request: 1 and 2 stay silent, 3 is answered and 4 is
  // silent again.
  simulator_.SetPlan(sim::FaultPlan().For(1, 2, {.kind = FaultKind::Silent}).On(4, {.kind = FaultKind::Silent}));
  CScanTag temp;
  FeedAnswers first = Read(temp, u"ob.temp", 1000);
  EXPECT_EQ(first.failures.size(), 1u);
  EXPECT_TRUE(first.deviceError);
  EXPECT_EQ(test::Text(first.message),
            u"Service 'LiveOb' [Path=/getxml.aspx?PartnerId=****&RequestType=3&StationID=SPRFD&UnitType=0] failed on "
            u"Device 'Weather.Springfield'.  Data provider not responding.")
      << "line ends made blanks, the Service ID masked";
  FeedAnswers second = Read(temp, u"ob.temp", 1000);
  EXPECT_EQ(second.failures.size(), 1u);
  EXPECT_TRUE(second.message.IsEmpty()) << "the same status again is not reported again";
  // Answering a read from a good fetch clears the record of reported statuses, which is why the
  // next silence is logged again.
  FeedAnswers good = Read(temp, u"ob.temp", 1000);
  EXPECT_EQ(good.updates.size(), 1u);
  EXPECT_FALSE(good.deviceError);
  FeedAnswers again = Read(temp, u"ob.temp", 1000);
  EXPECT_FALSE(again.message.IsEmpty()) << "a failure after a success is reported";

  // The silent status is already marked as reported at this point; the HTTP error has a mark of
  // its own, so its message still comes through.
  codec_.Serve(3, "<html>gone</html>", "404 Not Found", true);
  simulator_.SetPlan(sim::FaultPlan().From(1, sim::CloseAfterAnswer()));
  FeedAnswers noData = Read(temp, u"ob.temp", 1000);
  EXPECT_EQ(noData.failures.size(), 1u);
  EXPECT_FALSE(noData.deviceError) << "the service answered";
  EXPECT_NE(test::Text(noData.message).find(u"HTTP Status = '404 Not Found'"), std::u16string::npos)
      << "another status is reported too";
}

// Contrasts the two switches: a disabled subscription ends its reads without data, while a
// disabled device only stops the fetching and leaves the last values available.
TEST_F(WeatherFeedTest, ADisabledSubscriptionOrDeviceDoesNotFetch) {
  feed_.AddItem(u"ob.temp");
  CScanTag temp;
  ASSERT_EQ(Read(temp, u"ob.temp").updates.size(), 1u);
  Settings().SetEnabled(Feed::LiveOb, false);
  EXPECT_EQ(Read(temp, u"ob.temp", 3600000).noData.size(), 1u) << "ends without data";
  Settings().SetEnabled(Feed::LiveOb, true);
  device_.enabled = false;
  // The hour makes a fetch due, but the disabled device skips it; status and items stay as the
  // first fetch left them.
  EXPECT_EQ(Read(temp, u"ob.temp", 3600000).updates.size(), 1u) << "answered from the last fetch";
  EXPECT_EQ(codec_.Requests().size(), 1u);
  feed_.QueueRead({&temp, u"ob.temp"});
  // Flushing hands back the waiting request and empties the queue, so the Finish that follows has
  // nothing to answer.
  EXPECT_EQ(feed_.FlushPending(), std::vector<CScanTag*>{&temp});
  EXPECT_TRUE(feed_.Finish().updates.empty());
}

}  // namespace
}  // namespace nx::weather
