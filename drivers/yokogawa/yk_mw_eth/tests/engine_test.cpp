// The MW100 driver in the driver test host against the simulated unit on loopback TCP: the
// start-up reads before the first data, the "cc1" log-in once the unit asks for it, the values
// of measuring and math channels and their alarms, what the unit said of itself, the start
// actions, writes, the inter-request delay, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/yokogawa/tests/recorder_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"

namespace nx::yokogawa {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;
using sim::MwSim;

class MwEngineTest : public test::MwEngineTestBase {
 protected:
  MwEngineTest() : MwEngineTestBase(DRIVER_MODULE, u"MW100") {}
  void SetUp() override {
    recorder_.SetModule(0, "MX110-UNV-M10");
    MwEngineTestBase::SetUp();
  }
  std::optional<bool> WriteShort(FakeTag& tag, short number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return Write(tag, value);
  }
};

TEST_F(MwEngineTest, ReadsChannelsAlarmsAndItsOwnItemsAfterTheStartUpReads) {
  recorder_.SetChannel(1, 1234, 2, "FLOW.1");
  recorder_.SetChannel(2, -5, 0);
  recorder_.SetAlarmBytes(1, 0x21, 0x43);
  recorder_.SetAlarm(1, 1, "H", 1250);
  Open();
  FakeTag& first = Read(u"CH001", DATATYPE_DOUBLE);
  FakeTag& second = Read(u"CH002", DATATYPE_FLOAT);
  EXPECT_TRUE(GoodReport(first, [](const TagReport& r) { return r.number == 12.34; }));
  EXPECT_TRUE(GoodReport(second, [](const TagReport& r) { return r.number == -5; }));
  const std::vector<std::string> requests = Requests();
  const std::vector<std::string> startUp{"BO1", "_C", "YD?", "*I", "CF 0", "ST?", "FE1,001,060", "SR?", "SA?"};
  ASSERT_GT(requests.size(), startUp.size()) << simulator_.Record().Dump();
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 9), startUp) << simulator_.Record().Dump();
  EXPECT_EQ(requests[9], "FD1,001,002");
  EXPECT_TRUE(GoodReport(Read(u"CH001.alarm", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 17185; }));
  EXPECT_TRUE(GoodReport(Read(u"CH001.alarm2", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 2; }));
  EXPECT_TRUE(GoodReport(Read(u"CH001.alarm3", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 3; }));
  EXPECT_TRUE(GoodReport(Read(u"CH001.ASP1", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 12.5; }));
  EXPECT_TRUE(
      GoodReport(Read(u"CH001.AlarmType1.String", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"H"; }));
  EXPECT_TRUE(GoodReport(Read(u"CH001.tag", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"FLOW.1"; }));
  EXPECT_TRUE(GoodReport(Read(u"CH001.Precision", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 2; }));
  EXPECT_TRUE(
      GoodReport(Read(u"HostName", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"mw100-unit"; }));
  EXPECT_TRUE(
      GoodReport(Read(u"SerialNumber", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"S5N000123"; }));
  EXPECT_TRUE(GoodReport(Read(u"Model", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"MW100"; }));
  EXPECT_TRUE(GoodReport(Read(u"CH.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 2; }));
  EXPECT_TRUE(GoodReport(Read(u"Date", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"12/31/09"; }));
  EXPECT_EQ(server_->connections.load(), 1);
}

TEST_F(MwEngineTest, MathChannelsShareTheBlockOfTheMeasuringChannels) {
  recorder_.SetMath(true);
  recorder_.SetChannel(1, 7, 0);
  recorder_.SetChannel(MwSim::kMathBase + 1, 250, 1);
  Open();
  FakeTag& math = Read(u"CHA001", DATATYPE_DOUBLE);
  FakeTag& measuring = Read(u"CH001", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(math, [](const TagReport& r) { return r.number == 25; }));
  EXPECT_TRUE(GoodReport(measuring, [](const TagReport& r) { return r.number == 7; }));
  const std::vector<std::string> requests = Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "FE1,A001,A300"), requests.end());
  EXPECT_NE(std::find(requests.begin(), requests.end(), "SO?"), requests.end());
  EXPECT_NE(std::find(requests.begin(), requests.end(), "FD1,001,A001"), requests.end()) << simulator_.Record().Dump();
}

TEST_F(MwEngineTest, LogsInWithCc1OnceAskedAndNeverShowsThePassword) {
  recorder_.RequireLogin("admin", "0");
  recorder_.SetChannel(1, 3, 0);
  Open();
  channel_->recordFrames = true;
  EXPECT_TRUE(GoodReport(Read(u"CH001", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 3; }));
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 3),
            (std::vector<std::string>{"BO1", "cc1,admin,0", "BO1"}));
  const std::vector<std::string> diagnosed = channel_->txFrames.Events();
  EXPECT_EQ(std::find(diagnosed.begin(), diagnosed.end(), "cc1,admin,0\r\n"), diagnosed.end());
  EXPECT_NE(std::find(diagnosed.begin(), diagnosed.end(), "********\r\n"), diagnosed.end());
}

TEST_F(MwEngineTest, ARefusedLogInIsLoggedAndTheReadFails) {
  recorder_.RequireLogin("admin", "secret");
  Open();
  FakeTag& tag = Read(u"CH001", DATATYPE_DOUBLE);
  EXPECT_TRUE(BadReport(tag));
  EXPECT_TRUE(Until([&] { return Logged(u"Device 'Channel1.Recorder1' login failed.") > 0; }));
}

TEST_F(MwEngineTest, MathStartWithoutTheOptionFailsOnceAndSendsNoEx0) {
  recorder_.SetChannel(1, 3, 0);
  Open();
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_,
                                              u"<Communications><SetClockWhenStart>true</SetClockWhenStart>"
                                              u"<StartMathWhenStart>true</StartMathWhenStart></Communications>"));
  FakeTag& tag = Read(u"CH001", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(tag, [&](const TagReport& r) { return r.number == 3 && recorder_.DataRequests() > 2; }));
  EXPECT_EQ(Logged(u"Unable to start math for device 'Channel1.Recorder1'."), 1u);
  EXPECT_EQ(Logged(u"Device clock set [Device 'Channel1.Recorder1']."), 1u);
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "EX0"), 0);
  const auto set =
      std::find_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); });
  ASSERT_NE(set, requests.end());
  EXPECT_EQ(set->size(), 19u);
}

TEST_F(MwEngineTest, WritesSendTheirCommandsOrNothing) {
  recorder_.SetChannel(1, 3, 0);
  recorder_.SetCommandReply("EA\r\n001,1.5\r\nEN\r\n");
  Open();
  EXPECT_TRUE(GoodReport(Read(u"CH001", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 3; }));
  FakeTag& reset = Writable(u"AlarmReset", DATATYPE_BOOLEAN);
  EXPECT_EQ(WriteDouble(reset, 0), true);
  EXPECT_EQ(CountRequests("AK 0"), 0u);
  EXPECT_EQ(WriteDouble(reset, 1), true);
  EXPECT_EQ(CountRequests("AK 0"), 1u);
  EXPECT_EQ(Logged(u"Alarm acknowledged [Device 'Channel1.Recorder1']."), 1u);
  // The unit has no math option: math control fails without traffic.
  FakeTag& math = Writable(u"MathControl", DATATYPE_SHORT);
  EXPECT_EQ(WriteShort(math, 1), false);
  EXPECT_EQ(
      Logged(u"Write allowed for devices with math option only (Device 'Channel1.Recorder1', Tag 'MathControl')."), 1u);
  FakeTag& command = Writable(u"Command", DATATYPE_STRING);
  EXPECT_EQ(WriteText(command, u"FU0"), true);
  FakeTag& reply = Read(u"Command", DATATYPE_STRING);
  EXPECT_TRUE(GoodReport(reply, [](const TagReport& r) { return r.text == u"EA  001,1.5  EN  "; }))
      << text::Utf16ToUtf8(reply.reports.Events().back().text) << simulator_.Record().Dump();
  // A command of two lines goes nowhere.
  EXPECT_EQ(WriteText(command, u"AK 0\r\nCE0"), false);
  EXPECT_EQ(CountRequests("AK 0"), 1u);
  EXPECT_EQ(CountRequests("FU0"), 1u);
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("EX"); }),
            0);
}

TEST_F(MwEngineTest, MathControlGoesToAUnitNotYetKnownAndALongUserNameIsCut) {
  recorder_.RequireLogin("abcdefghijklmnop", "0");
  Open();
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_, u"<Communications><UserName>abcdefghijklmnopq</UserName></Communications>"));
  FakeTag& math = Writable(u"MathControl", DATATYPE_SHORT);
  EXPECT_EQ(WriteShort(math, 1), true) << simulator_.Record().Dump();
  EXPECT_EQ(CountRequests("cc1,abcdefghijklmnop,0"), 1u);
  EXPECT_EQ(CountRequests("EX1"), 1u);
  EXPECT_EQ(Logged(u"Math stopped [Device 'Channel1.Recorder1']."), 1u);
}

TEST_F(MwEngineTest, TheUnitsErrorCodesAreLoggedWithTheirMessages) {
  recorder_.SetChannel(1, 3, 0);
  recorder_.RefuseCommand("SA 001", 2);
  Open();
  FakeTag& value = Read(u"CH001", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 3; }));
  FakeTag& setpoint = Writable(u"CH001.ASP1", DATATYPE_DOUBLE);
  EXPECT_EQ(WriteDouble(setpoint, 5), false);
  EXPECT_EQ(Logged(u"Device 'Channel1.Recorder1' returned error '2 <Value exceeds setting range>'. (Tag CH001.ASP1)"),
            1u)
      << LogText() << simulator_.Record().Dump();
  // A refused read is logged once, with the unit's text, and fails without traffic lost.
  recorder_.RefuseCommand("FD1", 112);
  EXPECT_TRUE(BadReport(value));
  EXPECT_TRUE(Until([&] { return recorder_.DataRequests() > 0 && CountRequests("FD1,001,001") > 3; }));
  EXPECT_EQ(Logged(u"Device 'Channel1.Recorder1' responded with error 'E1 112' (Tag 'CH001')."), 1u) << LogText();
}

TEST_F(MwEngineTest, ADelayOf200MsSpacesEverySend) {
  recorder_.SetChannel(1, 3, 0);
  Open();
  device_->interRequestDelayMs = 200;
  FakeTag& tag = Read(u"CH001", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(tag, [&](const TagReport&) { return recorder_.DataRequests() >= 2; }));
  std::vector<std::uint64_t> sent;
  for (const sim::RecordedFrame& frame : simulator_.Record().Events()) {
    if (frame.direction == sim::Direction::ToDevice) sent.push_back(frame.ms);
  }
  ASSERT_GE(sent.size(), 11u);
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i] - sent[i - 1], 200u) << i;
}

TEST_F(MwEngineTest, SpecialValuesAndTheDateFollowTheSettings) {
  recorder_.SetChannel(1, 0x7FFF7FFF, 0);
  Open();
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_,
                                              u"<Communications><DataHandling>+INF</DataHandling>"
                                              u"<DateFormat>DD/MM/YY</DateFormat></Communications>"));
  EXPECT_TRUE(GoodReport(Read(u"CH001", DATATYPE_FLOAT),
                         [](const TagReport& r) { return std::isinf(r.number) && r.number > 0; }));
  EXPECT_TRUE(GoodReport(Read(u"Date", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"31/12/09"; }));
}

using MwGenerationEngineTest = MwEngineTest;

TEST_F(MwGenerationEngineTest, AUnitsModulesAndChannelsBecomeItsTags) {
  recorder_.SetModule(2, "MX125-MKC-M10");
  recorder_.SetOutputStates(2, "1000000000");
  recorder_.SetChannel(1, 0, 1, "FLOW.1");
  recorder_.SetChannel(2, 0, 0);
  Open();
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_, u"<Communications><GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing></Communications>"));
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_FALSE(tags.failed) << text::Utf16ToUtf8(tags.message) << LogText();
  EXPECT_TRUE(Holds(tags.names, u"PV\\FLOW_1"));
  EXPECT_TRUE(Holds(tags.names, u"FLOW_1_Alarm"));
  EXPECT_TRUE(Holds(tags.names, u"PV\\CH002"));
  EXPECT_TRUE(Holds(tags.names, u"DO\\CH021_DO"));
  EXPECT_TRUE(Holds(tags.addresses, u"CH030.DO"));
  EXPECT_TRUE(Holds(tags.addresses, u"Ch.Low"));
  EXPECT_TRUE(Refused(tags).empty());
  // Generation sets no clock and starts nothing; the tag reads as the unit reported it.
  EXPECT_EQ(CountRequests("DS0"), 0u);
  EXPECT_TRUE(GoodReport(Read(u"CH001.tag", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"FLOW.1"; }));
}

TEST_F(MwGenerationEngineTest, ARefusedLogInGivesAFailureAndItsMessage) {
  recorder_.RequireLogin("admin", "secret");
  Open();
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.addresses.empty());
  EXPECT_EQ(Logged(u"Device 'Channel1.Recorder1' login failed. Check username and password."), 1u);
}

TEST_F(MwGenerationEngineTest, ASilentUnitGivesAnEmptyFailure) {
  recorder_.RefuseCommand("", MwSim::kNoAnswer);
  Open();
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.addresses.empty());
  EXPECT_TRUE(tags.message.empty());
}

TEST_F(MwEngineTest, FaultCases) {
  recorder_.CountRequestsIn(2);
  Open();
  FakeTag& value = Read(u"CH001", DATATYPE_DOUBLE);
  FakeTag& counter = Read(u"CH002", DATATYPE_DOUBLE);
  // The recorders' cases of the socket (silence to a hang-up mid-reply), then the unit's own.
  std::vector<sim::FaultCase> cases = RecorderFaultCases();
  cases.resize(8);
  cases.insert(cases.end(), {
                                {.name = "a length that fits no records",
                                 .faults = {{.kind = FaultKind::OwnFault, .custom = MwSim::kBadLength}}},
                                {.name = "a length below its header",
                                 .faults = {{.kind = FaultKind::OwnFault, .custom = MwSim::kShortLength}}},
                                {.name = "an error reply", .faults = {{.kind = FaultKind::OwnFault, .custom = 112}}},
                                {.name = "refused", .faults = {}, .connect = sim::ConnectFault::Refuse},
                                {.name = "closed at once", .faults = {}, .connect = sim::ConnectFault::CloseAtOnce},
                            });
  RunFaultCases(value, counter, cases);
}

}  // namespace
}  // namespace nx::yokogawa
