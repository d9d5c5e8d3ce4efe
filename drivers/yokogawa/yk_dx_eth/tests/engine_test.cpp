// The DX driver in the driver test host against the simulated recorder on loopback TCP: the
// log-in dialogue and the start-up reads before the first data, a refused password, and the
// fault cases every driver goes through, with no wrong value of good quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/yokogawa/tests/recorder_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::yokogawa {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

using test::kRecorderPort;

// Runs the driver module as a DX112 unless a test opens another model. The base class supplies the
// simulated recorder, its server, the registry and the driver host that the tests use.
class DxEngineTest : public test::RecorderEngineTest {
 protected:
  DxEngineTest() : RecorderEngineTest(DRIVER_MODULE, u"DX112") {}
  // The log-in rule is set before the base set-up, so whatever that starts already finds it. The
  // tests give the device no user name or password, so a log-in succeeds only with those of a new
  // settings record.
  void SetUp() override {
    recorder_.RequireLogin("admin", "0");
    RecorderEngineTest::SetUp();
  }
};

// Follows one connection from the log-in to the first block read, and compares the requests in
// their exact order.
TEST_F(DxEngineTest, ReadsChannelsAfterTheLogInAndTheStartUpReads) {
  // The recorder sends whole numbers with a count of decimals: 1234 with 2 decimals is 12.34, and
  // -5 with 0 stays -5.
  recorder_.SetChannel(1, 1234, 2);
  recorder_.SetChannel(2, -5, 0);
  Open();
  // Has to be on before the first tag is read, since that read brings up the connection and the
  // log-in frames are checked below.
  channel_->recordFrames = true;
  FakeTag& first = Read(u"CH01", DATATYPE_DOUBLE);
  FakeTag& second = Read(u"CH02", DATATYPE_FLOAT);
  // The comparison is exact, so the scaling has to give the double nearest to 12.34; a result off
  // in the last bit would fail.
  EXPECT_TRUE(GoodReport(first, [](const TagReport& r) { return r.number == 12.34; }));
  EXPECT_TRUE(GoodReport(second, [](const TagReport& r) { return r.number == -5; }));
  // The "PV" suffix's block of its own.
  EXPECT_TRUE(GoodReport(Read(u"CH02.PV", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == -5; }));
  const std::vector<std::string> requests = Requests();
  // Eleven requests, the first two being the log-in. "FE1,01,42" runs to channel 42, the DX112's
  // last in kModels, though only two channels are read.
  const std::vector<std::string> startUp{"admin", "0",   "FU0", "BO1",       "_C", "YN?",
                                         "*I",    "QA?", "ST?", "FE1,01,42", "SR?"};
  // Greater and not equal, because requests[11] is read below and has to exist.
  ASSERT_GT(requests.size(), startUp.size()) << simulator_.Record().Dump();
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 11), startUp) << simulator_.Record().Dump();
  // Both channels in one block, read without logging in again.
  EXPECT_EQ(requests[11], "FD1,01,02");
  EXPECT_EQ(server_->connections.load(), 1);
  // The diagnostics saw the user name, never the password.
  const std::vector<std::string> diagnosed = channel_->txFrames.Events();
  EXPECT_NE(std::find(diagnosed.begin(), diagnosed.end(), "admin\r\n"), diagnosed.end());
  EXPECT_EQ(std::find(diagnosed.begin(), diagnosed.end(), "0\r\n"), diagnosed.end());
  // The mask is eight stars for a password of one character, so the diagnostics do not show its
  // length either.
  EXPECT_NE(std::find(diagnosed.begin(), diagnosed.end(), "********\r\n"), diagnosed.end());
}

// Setpoints have no decimals of their own and take those of their channel.
TEST_F(DxEngineTest, AlarmSetpointsAndTypesAreReadAsABlock) {
  recorder_.SetChannel(1, 0, 1);
  recorder_.SetChannel(2, 0, 0);
  // Channel 1 has 1 decimal, so 125 is read as 12.5; channel 2 has none, so -4 stays -4.
  recorder_.SetAlarm(1, 1, "H", 125);
  recorder_.SetAlarm(2, 3, "L", -4);
  Open();
  FakeTag& first = Read(u"CH01.ASP1", DATATYPE_DOUBLE);
  FakeTag& off = Read(u"CH01.ASP2", DATATYPE_DOUBLE);
  FakeTag& third = Read(u"CH02.ASP3", DATATYPE_DOUBLE);
  FakeTag& type = Read(u"CH02.AlarmType3.Num", DATATYPE_SHORT);
  FakeTag& text = Read(u"CH02.AlarmType3.String", DATATYPE_STRING);
  EXPECT_TRUE(GoodReport(first, [](const TagReport& r) { return r.number == 12.5; }));
  // Level 2 of channel 1 was never set. A setpoint that is off reads as infinity of good quality,
  // neither as 0, which could be a real limit, nor as a bad read.
  EXPECT_TRUE(GoodReport(off, [](const TagReport& r) { return std::isinf(r.number); }));
  EXPECT_TRUE(GoodReport(third, [](const TagReport& r) { return r.number == -4; }));
  // The same alarm is read in two ways, as the number 2 and as the recorder's letter "L".
  EXPECT_TRUE(GoodReport(type, [](const TagReport& r) { return r.number == 2; }));
  EXPECT_TRUE(GoodReport(text, [](const TagReport& r) { return r.text == u"L"; }));
  const std::vector<std::string> requests = Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "SA?"), requests.end())
      << simulator_.Record().Dump() << LogText();
}

// The date and time items send no request of their own here; they show the time stamp carried by
// channel data.
TEST_F(DxEngineTest, DateAndTimeAreOfTheLastDataAndOutOfServiceBeforeAny) {
  recorder_.SetChannel(1, 1, 0);
  Open();
  // Has to be the only tag at first: with a channel tag beside it, data could arrive before the
  // out-of-service report was seen.
  FakeTag& date = Read(u"Date", DATATYPE_STRING);
  EXPECT_TRUE(
      Until([&] { return date.reports.CountIf([](const TagReport& r) { return !r.good && r.quality == 0x1C; }) > 0; }));
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  FakeTag& time = Read(u"Time", DATATYPE_STRING);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 1; }));
  // The recorder's data carries 26-12-30 08:00:00.
  EXPECT_TRUE(GoodReport(date, [](const TagReport& r) { return r.text == u"12/30/26"; }));
  EXPECT_TRUE(GoodReport(time, [](const TagReport& r) { return r.text == u"08:00:00"; }));
}

TEST_F(DxEngineTest, ARefusedPasswordFailsTheReadWithoutDataRequests) {
  // Set before Open because the default password is taken when a device's settings are made. The
  // recorder still expects "0", so "9" is refused.
  registry_.SetDriverString(u"Yokogawa DX", u"DefaultPassword", u"9");
  recorder_.SetChannel(1, 1, 0);
  Open();
  FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(BadReport(tag));
  // A driver that went on after the refusal would still report the tag bad, so the absence of data
  // requests is checked separately.
  EXPECT_EQ(recorder_.DataRequests(), 0) << simulator_.Record().Dump();
  EXPECT_NE(LogText().find("Device 'Channel1.Recorder1' login failed. Check username and password."), std::string::npos)
      << LogText();
}

// The tag stays on scan throughout, so the driver has to come back by itself at the next read.
TEST_F(DxEngineTest, ADisabledDeviceLosesItsConnectionAndLogsInAgain) {
  recorder_.SetChannel(1, 7, 0);
  Open();
  FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(tag, [](const TagReport& r) { return r.number == 7; }));
  host_->Entry().OnDeviceEnableStateChanged(channel_, device_, false);
  // Waited for before the value changes, so the 8 below can only come over a new connection.
  EXPECT_TRUE(Until([&] { return server_->closes.load() == 1; })) << simulator_.Record().Dump();
  recorder_.SetChannel(1, 8, 0);
  EXPECT_TRUE(GoodReport(tag, [](const TagReport& r) { return r.number == 8; }));
  EXPECT_EQ(server_->connections.load(), 2);
  // The second connection greeted and logged in again.
  const std::vector<std::string> requests = Requests();
  // Two log-ins for two connections: being logged in belongs to the connection and does not
  // outlast it.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "admin"), 2) << simulator_.Record().Dump();
}

// One connection takes a setpoint, a screen command, a free command, a configuration reset and at
// last a command refused for the user's level.
TEST_F(DxEngineTest, WritesGoAsTheRecorderTakesThemAndAdminCommandsNeedTheAdminLevel) {
  recorder_.SetChannel(1, 100, 1);
  Open();
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  // Waiting for a good value ensures that the log-in and the start-up reads are over before the
  // writes begin.
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 10.0; }));

  FakeTag& setpoint = Writable(u"CH01.ASP1", DATATYPE_DOUBLE);
  EXPECT_EQ(WriteDouble(setpoint, 12.5), true);
  FakeTag& screen = Writable(u"PreScreen", DATATYPE_BOOLEAN);
  EXPECT_EQ(WriteDouble(screen, 1), true);
  std::vector<std::string> requests = Requests();
  // The channel has 1 decimal, so 12.5 goes out as 125, the reverse of the scaling done on
  // reading.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "SA01,1,,,125"), requests.end()) << simulator_.Record().Dump();
  // The setpoint's "UD0" went with it, and was answered before the next command.
  const auto at = std::find(requests.begin(), requests.end(), "SA01,1,,,125");
  ASSERT_NE(at, requests.end());
  EXPECT_EQ(*(at + 1), "UD0");
  EXPECT_EQ(*(at + 2), "UD 0");

  // A command written as it stands, its long reply kept to 1,022 characters; a text with a line
  // end never goes out.
  recorder_.SetCommandReply("EA\r\n" + std::string(2000, 'x') + "\r\nEN\r\n");
  FakeTag& command = Writable(u"Command", DATATYPE_STRING);
  EXPECT_EQ(WriteText(command, u"XX?"), true);
  // The text holds two lines. It is refused as a whole, so its first line must not go out either,
  // which the count of "AK" below confirms.
  EXPECT_EQ(WriteText(command, u"AK\r\nRS"), false);
  // Scanning starts only after both writes, so the reply read here is the one "XX?" left and the
  // refused text did not replace it.
  host_->StartScan(command);
  // CR and LF each become a blank, so "EA" is followed by two blanks before the first "x".
  EXPECT_TRUE(
      GoodReport(command, [](const TagReport& r) { return r.text.size() == 1022 && r.text.starts_with(u"EA  x"); }));
  requests = Requests();
  // A count of one also shows that reading the item returns the stored reply and does not send the
  // command again.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "XX?"), 1);
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("AK"); }),
            0);

  // "RESET" goes nowhere and the next read reads the configuration again.
  const std::size_t before = simulator_.Record().BytesOf(sim::Direction::ToDevice).size();
  FakeTag& reset = Writable(u"RESET", DATATYPE_BOOLEAN);
  VARIANT yes;
  VariantInit(&yes);
  yes.vt = VT_BOOL;
  // VARIANT_TRUE is -1 and not 1; the same variant serves for the later boolean writes.
  yes.boolVal = VARIANT_TRUE;
  EXPECT_EQ(Write(reset, yes), true);
  // Changed after the reset, so a good 20.0 (200 with 1 decimal) comes from a read made after it.
  recorder_.SetChannel(1, 200, 1);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 20.0; }));
  requests = Requests();
  const std::vector<std::string> after(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end());
  ASSERT_GE(after.size(), 4u);
  // The start-up begins again at "FU0" and not at the log-in: a reset reads the configuration anew
  // on the connection it has.
  EXPECT_EQ(after[0], "FU0") << simulator_.Record().Dump();
  EXPECT_EQ(after[1], "BO1");

  // Logged in as a user, the alarm reset fails at once with 2501.
  recorder_.SetUserLevel('U');
  // The new level reaches the driver only when it reads the configuration again, which is what
  // this second reset brings about.
  EXPECT_EQ(Write(reset, yes), true);
  // Waits for more than four further requests, so that the reading started by the reset has moved
  // on before the alarm reset is tried.
  EXPECT_TRUE(GoodReport(value, [&](const TagReport&) { return Requests().size() > requests.size() + 4; }));
  const std::size_t sent = Requests().size();
  FakeTag& alarmReset = Writable(u"AlarmReset", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(alarmReset, yes), false);
  EXPECT_EQ(Logged(u"Write allowed for admin level only (Device 'Channel1.Recorder1' , Tag 'AlarmReset')."), 1u);
  const std::vector<std::string> last = Requests();
  // Counted only from the mark taken before the write: the refusal has to come from the driver,
  // with nothing sent to the recorder.
  EXPECT_EQ(std::count(last.begin() + static_cast<std::ptrdiff_t>(sent), last.end(), "AK"), 0);
}

TEST_F(DxEngineTest, TheClockIsSetOnceAConnectionAndMathWithoutTheOptionFailsOnce) {
  // Takes back the log-in rule of SetUp, so this recorder accepts requests without a user name.
  recorder_.GreetWithoutLogin();
  recorder_.SetChannel(1, 3, 0);
  Open();
  // Loaded before the first read, because both settings act as the connection starts.
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_,
                                              u"<Communications><SetClockWhenStart>true</SetClockWhenStart>"
                                              u"<StartMathWhenStart>true</StartMathWhenStart></Communications>"));
  FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(tag, [](const TagReport& r) { return r.number == 3; }));
  // The failed start of math is logged but does not stop the reads: the value above arrived with
  // good quality.
  EXPECT_EQ(Logged(u"Unable to start math for device 'Channel1.Recorder1'."), 1u);
  std::vector<std::string> requests = Requests();
  // "SD", the date and time as 17 characters and CR LF, then "UD0" CR LF: 26 bytes.
  const auto set =
      std::find_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); });
  ASSERT_NE(set, requests.end()) << simulator_.Record().Dump();
  // "SD" and 17 characters make 19; the line end is not part of the listed request.
  EXPECT_EQ(set->size(), 19u);
  EXPECT_EQ(*(set + 1), "UD0");
  // No "TL0" goes out, so the driver decides by what it has read that math is missing and does not
  // ask for it in vain.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "TL0"), 0);
  // Later reads on the same connection neither set the clock nor try math again.
  EXPECT_TRUE(GoodReport(tag, [&](const TagReport&) { return recorder_.DataRequests() > 3; }));
  requests = Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); }),
            1);
  EXPECT_EQ(Logged(u"Unable to start math"), 1u);
  // The counts above hold for one connection only; a reconnect would have been a reason to set the
  // clock again.
  EXPECT_EQ(server_->connections.load(), 1);
}

TEST_F(DxEngineTest, ADx2000ReadsItsExpandableInputsSetsTheClockOnRequestAndTellsWhatItRefused) {
  recorder_.SetModel("DX2000", false);
  recorder_.SetChannel(1, 11, 0);
  // Channel 201 lies in the part of the numbering that only the larger models have: 2345 with 1
  // decimal is 234.5, and the range end 1000 becomes 100.
  recorder_.SetChannel(201, 2345, 1);
  recorder_.SetRange(201, -1000, 1000);
  Open(u"DX2048");
  FakeTag& input = Read(u"CH201", DATATYPE_DOUBLE);
  // Compared within 1e-9, so a difference in the last bits of the double is accepted here.
  EXPECT_TRUE(GoodReport(input, [](const TagReport& r) { return std::abs(r.number - 234.5) < 1e-9; }))
      << simulator_.Record().Dump() << LogText();
  EXPECT_TRUE(GoodReport(Read(u"CH201.scale_Hi", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 100; }));
  EXPECT_TRUE(GoodReport(Read(u"CH201.unit", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"mV"; }));
  // With channels 1 and 201 set, the highest number is that of the expandable input.
  EXPECT_TRUE(GoodReport(Read(u"CHE.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 201; }));
  EXPECT_EQ(CountRequests("ER?"), 1u) << simulator_.Record().Dump();
  EXPECT_EQ(CountRequests("YB?"), 1u);

  FakeTag& setTime = Writable(u"SetTime", DATATYPE_BOOLEAN);
  EXPECT_EQ(WriteDouble(setTime, 1), true);
  EXPECT_EQ(Logged(u"Device clock set to system time [Device 'Channel1.Recorder1']."), 1u);

  // The DX2000's refusal is logged with its text, once a request.
  recorder_.RefuseCommand("FD1", 112);
  EXPECT_TRUE(BadReport(input));
  EXPECT_TRUE(Until([&] {
    return Logged(u"Device 'Channel1.Recorder1' responded with E1 112\" while executing '") > 0;
  })) << LogText();
}

TEST_F(DxEngineTest, ARequestWithoutAnAnswerGoesOnceAnAttemptBeforeItFails) {
  recorder_.SetChannel(1, 1, 0);
  // Everything but the data requests is answered.
  recorder_.RefuseCommand("FD1", sim::RecorderSim::kNoAnswer);
  Open();
  // Set before the tag is read, so the first request already follows it.
  device_->attempts = 3;
  Read(u"CH01", DATATYPE_DOUBLE);
  // Counted as the device is put in error: the request went three times, each attempt on a new
  // connection logged in again (the next scan's request may have gone too, and its log-in may be
  // counted before its request).
  std::size_t sent = 0;
  std::size_t logins = 0;
  // The counts are taken before the error state is looked at. The third request goes out a whole
  // timeout before the error, so it is not missed, while few requests of the next scan can slip
  // in.
  EXPECT_TRUE(Until([&] {
    sent = CountRequests("FD1,01,01");
    logins = CountRequests("admin");
    return device_->errorStates.CountIf([](bool error) { return error; }) > 0;
  }));
  EXPECT_TRUE(sent == 3 || sent == 4) << sent << simulator_.Record().Dump();
  // The log-ins are counted after the requests, so they can be one ahead but never behind.
  EXPECT_TRUE(logins == sent || logins == sent + 1) << logins << " log-ins for " << sent << " requests";
}

TEST_F(DxEngineTest, NoWrongValueWithGoodQualityWhateverTheRecorderAnswers) {
  // Channel 2 carries a count of requests, a value that keeps changing, by which a late or
  // repeated reply can be told from a fresh one.
  recorder_.CountRequestsIn(2);
  Open();
  FakeTag& value = Read(u"CH01", DATATYPE_FLOAT);
  FakeTag& counter = Read(u"CH02", DATATYPE_FLOAT);
  RunFaultCases(value, counter, RecorderFaultCases());
}

using DxGenerationEngineTest = DxEngineTest;

TEST_F(DxGenerationEngineTest, ADx112WithMathGetsItsChannelsCommunicationDataAndTagNames) {
  recorder_.SetModel("DX100", true);
  // The channel numbers are the DX112's two ranges, 1 to 12 and 31 to 42; the second one needs the
  // math option set above.
  for (int channel = 1; channel <= 12; ++channel) recorder_.SetChannel(channel, 0, 1);
  for (int channel = 31; channel <= 42; ++channel) recorder_.SetChannel(channel, 0, 0);
  // Sets channel 1 again, now with a tag name. The three names cover one that is mended (the blank
  // becomes "_") and two that are replaced by the channel's own name.
  recorder_.SetChannel(1, 0, 1, "TANK 1");
  recorder_.SetChannel(2, 0, 1, "T.1");
  recorder_.SetChannel(3, 0, 1, "_X");
  recorder_.SetRange(1, -200, 200);
  Open();
  // Chooses the plain tag names, since a new record starts with the enhanced ones. The clock
  // setting is on to show that a generation ignores it.
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_,
                                              u"<Communications><GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing>"
                                              u"<SetClockWhenStart>true</SetClockWhenStart></Communications>"));
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_FALSE(tags.failed) << text::Utf16ToUtf8(tags.message) << LogText();
  EXPECT_TRUE(Holds(tags.names, u"PV\\TANK_1"));
  EXPECT_TRUE(Holds(tags.names, u"Alarms\\TANK_1_Alarm"));
  EXPECT_TRUE(Holds(tags.names, u"TANK_1_Alarm"));
  EXPECT_TRUE(Holds(tags.names, u"PV\\CH02"));  // "T.1" does not fit the mode
  EXPECT_TRUE(Holds(tags.names, u"PV\\CH03"));  // nor "_X"
  EXPECT_TRUE(Holds(tags.addresses, u"CH01.Alarm"));
  EXPECT_TRUE(Holds(tags.names, u"PV\\CH42"));
  // Channel 13 lies in the gap between the two ranges. A generation that simply counted from 1 to
  // 42 would produce it.
  EXPECT_FALSE(Holds(tags.names, u"PV\\CH13"));
  // In a tag name "_" stands where the address has ".": the address "CHA.High" gives "CHA_High".
  for (const char16_t* item : {u"CD01", u"CD12", u"MathControl", u"CHA_High", u"SetTime"}) {
    EXPECT_TRUE(Holds(tags.names, item)) << text::Utf16ToUtf8(item);
  }
  EXPECT_FALSE(Holds(tags.names, u"CD13"));
  EXPECT_EQ(Refused(tags), std::vector<std::u16string>{});
  // The generation read the configuration and set no clock.
  const std::vector<std::string> requests = Requests();
  // The last two are the ends of the communication data, 12 channels for 42 - 30, each asked for
  // by a request of its own.
  for (const char* read : {"ST?", "FE1,01,42", "SR?", "SO?", "CM C01?", "CM C12?"}) {
    EXPECT_NE(std::find(requests.begin(), requests.end(), read), requests.end()) << read << simulator_.Record().Dump();
  }
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); }),
            0);
  // The tag item shows the name the generation rewrote; its scale is the range read.
  FakeTag& tag = Read(u"CH01.tag", DATATYPE_STRING);
  // The recorder still holds "TANK 1" with a blank, so the item shows the driver's rewritten name
  // and not the raw one.
  EXPECT_TRUE(GoodReport(tag, [](const TagReport& r) { return r.text == u"TANK_1"; }));
  FakeTag& high = Read(u"CH01.scale_Hi", DATATYPE_DOUBLE);
  // The range end 200 has the channel's 1 decimal, which gives 20.
  EXPECT_TRUE(GoodReport(high, [](const TagReport& r) { return r.number == 20; }));
  FakeTag& data = Read(u"CD03", DATATYPE_FLOAT);
  EXPECT_TRUE(GoodReport(data, [](const TagReport& r) { return r.number == 3.5; }));
}

TEST_F(DxGenerationEngineTest, ADx2010GetsItsMessages) {
  recorder_.SetModel("DX2000", false);
  for (int channel = 1; channel <= 10; ++channel) recorder_.SetChannel(channel, 0, 0);
  Open(u"DX2010");
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_FALSE(tags.failed);
  EXPECT_EQ(Refused(tags), std::vector<std::u16string>{});
  const auto count = [&](std::u16string_view prefix) {
    return std::count_if(tags.names.begin(), tags.names.end(),
                         [&](const std::u16string& n) { return n.starts_with(prefix); });
  };
  EXPECT_EQ(count(u"Messages\\SG"), 100);
  EXPECT_EQ(count(u"Messages\\MS"), 100);
  // 36 groups of 10 items each make 360. Item 10 is the last one allowed, as the address check
  // refuses "BJ3.11".
  EXPECT_EQ(count(u"Messages\\BJ"), 360);
  EXPECT_TRUE(Holds(tags.names, u"Messages\\BJ36_10"));
  EXPECT_TRUE(Holds(tags.addresses, u"BJ36.10"));
  // The DX2000 names its host with "YB?".
  const std::vector<std::string> requests = Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "YB?"), requests.end());
}

// The text the reads only log is here returned with the generation, so that the caller can show
// it.
TEST_F(DxGenerationEngineTest, ARefusedLogInGivesItsTextAndNoTags) {
  registry_.SetDriverString(u"Yokogawa DX", u"DefaultPassword", u"9");
  recorder_.SetChannel(1, 0, 0);
  Open();
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.addresses.empty());
  EXPECT_EQ(tags.message, u"Device 'Channel1.Recorder1' login failed. Check username and password.");
}

TEST_F(DxGenerationEngineTest, ASilentDeviceGivesAnEmptyFailure) {
  recorder_.SetChannel(1, 0, 0);
  // Silent from the first request on, so not even the log-in is answered.
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Open();
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.addresses.empty());
  // The empty text tells this failure from a refused log-in, which brings a message.
  EXPECT_TRUE(tags.message.empty());
}

TEST_F(DxGenerationEngineTest, AChannelStoppedWhileItsGenerationWaitsEndsAtOnce) {
  recorder_.SetChannel(1, 0, 0);
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Open();
  // Thirty times the limit checked below, so a stop that waited for the timeout to run out could
  // not pass.
  device_->requestTimeoutMs = 60000;
  const driver_test::ThreadBaseline threads;
  // Called directly and not through Generate, because the test has to go on while the generation
  // is still waiting.
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  // Ensures that the generation has sent a request and waits for its answer; a stop before that
  // would test nothing.
  ASSERT_TRUE(Until([&] { return simulator_.Requests() > 0; })) << simulator_.Record().Dump();
  const auto start = std::chrono::steady_clock::now();
  host_->StopChannel(*channel_);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(channel_->generatedTags.Count(), 0u);
  // The host goes first, as its own threads would otherwise still count against the baseline.
  host_.reset();
  EXPECT_TRUE(threads.Settled());
}

// Builds its own recorder and server without the fixture. They are declared before the host's
// block and so outlive every channel that talks to them.
TEST(DxChurnTest, ChannelsDeletedWhileTheRecorderIsSilentEndAtOnce) {
  sim::RecorderSim recorder;
  recorder.SetChannel(1, 1, 0);
  sim::Simulator simulator(recorder);
  // The start-up is answered; from the first data request on the recorder is silent.
  simulator.SetPlan(sim::FaultPlan().From(11, {.kind = FaultKind::Silent}));
  sim::TcpServer server(simulator, sim::TestLoopbackAddress(), kRecorderPort);
  const driver_test::ThreadBaseline threads;
  {
    DriverHost host(DRIVER_MODULE);
    ASSERT_TRUE(host.Start());
    driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
    std::vector<FakeTag*> tags;
    for (int i = 0; i < 4; ++i) {
      const std::u16string name = u"Recorder" + text::Utf8ToUtf16(std::to_string(i));
      // Four devices with one address but different numbers, so several waits are open at the same
      // time when the channel is deleted.
      driver_test::FakeDevice& device = channel.AddDevice(name.c_str(), u"DX112", i);
      device.SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
      device.requestTimeoutMs = 60000;
      FakeTag& tag = device.AddTag(u"Value", u"CH01", DATATYPE_DOUBLE, 50);
      tag.readWrite = 0;
      tags.push_back(&tag);
    }
    const auto awaited = [&]() -> std::function<bool()> {
      // The count is taken when a wait is set up, and the predicate holds once a further request
      // has come in, so a channel is deleted with a request under way. It is captured by value
      // because this call has returned by the time the predicate runs.
      const std::uint64_t before = simulator.Requests();
      return [&simulator, before] { return simulator.Requests() > before; };
    };
    EXPECT_LT(driver_test::ChurnChannel(host, channel, tags, {.cycles = 200, .awaited = awaited}), 2s);
  }
  // Checked outside the block, after the host's destructor, when no thread of the deleted channels
  // may be left.
  EXPECT_TRUE(threads.Settled());
}

}  // namespace
}  // namespace nx::yokogawa
