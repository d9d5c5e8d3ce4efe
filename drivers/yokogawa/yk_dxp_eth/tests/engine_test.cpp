// The DXP driver in the driver test host against the simulated recorder on loopback TCP: its
// log-in with the user function and user ID, its start-up reads, writes and the values served
// from what the recorder said, the codes of its refusals, a changed log-in reconnecting, its
// tag generation, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/yokogawa/tests/recorder_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"

namespace nx::yokogawa {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// Pairs a DXP100 device with a simulated DX100P that demands a log-in. A test may replace the
// recorder's model or dialogue before it opens the device, and picks OpenAsOperator for matching
// credentials or plain Open for a new device's defaults.
class DxpEngineTest : public test::RecorderEngineTest {
 protected:
  DxpEngineTest() : RecorderEngineTest(DRIVER_MODULE, u"DXP100") {}
  // The model and the dialogue are set before the base class's SetUp runs. A log-in step holds the
  // code the recorder prompts with, the answer it expects and the code it gives for any other
  // answer.
  void SetUp() override {
    recorder_.SetModel("DX100P", true);
    // The user "op" with the user function "setting" and the user ID 42.
    recorder_.RequireLogin({{"E1 400", "op", "E1 402"}, {"E1 402", "setting", "E1 402"}, {"E1 405", "42", "E1 450"}});
    RecorderEngineTest::SetUp();
  }
  // The settings are loaded after Open, so they replace those of a device that already exists. An
  // ASSERT in a helper returns from the helper alone, so a test goes on after a failure here.
  void OpenAs(const std::u16string& settings) {
    Open();
    ASSERT_TRUE(
        driver_test::LoadDeviceSettings(*device_, (u"<Communications>" + settings + u"</Communications>").c_str()));
  }
  // The extra XML lands inside the same Communications element, which lets a test add a setting
  // without repeating the log-in.
  void OpenAsOperator(const std::u16string& more = {}) {
    OpenAs(u"<UserName>op</UserName><UserID>42</UserID><UserFunction>setting</UserFunction>" + more);
  }
  VARIANT Boolean(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the C++ bool is mapped instead of assigned.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
};

// Checks the exact order of requests from the log-in up to the first data. The order matters
// because the recorder answers each log-in prompt in turn and the configuration has to be known
// before a raw value can be scaled.
TEST_F(DxpEngineTest, LogsInWithItsUserFunctionAndUserIdThenReadsItsStartUp) {
  // The raw value 1234 with 2 decimals is read as 12.34.
  recorder_.SetChannel(1, 1234, 2);
  recorder_.SetChannel(31, 0, 0);
  recorder_.SetChannel(32, 0, 0);
  OpenAsOperator();
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 12.34; })) << simulator_.Record().Dump();
  // The first three entries are the answers to the log-in prompts: name, function, ID. "FE1,01,42"
  // spans the channels up to 42, the DXP100's last.
  const std::vector<std::string> startUp{"op",  "setting", "42",  "FU0", "BO1",       "_C",
                                         "YN?", "*I",      "QA?", "ST?", "FE1,01,42", "SR?"};
  const std::vector<std::string> requests = Requests();
  ASSERT_GT(requests.size(), startUp.size() + 1) << simulator_.Record().Dump();
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 12), startUp) << simulator_.Record().Dump();
  // With the math option its ranges and communication data follow, then the data.
  EXPECT_EQ(requests[12], "SO?");
  EXPECT_EQ(requests[13], "CM C01?");
  EXPECT_EQ(requests[14], "CM C02?");
  // The recorder has this request refused no place in the start-up: it must not be sent at all.
  EXPECT_EQ(CountRequests("ER?"), 0u);
  EXPECT_TRUE(GoodReport(Read(u"Model", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"DX100P"; }));
}

// With the user name "user" the function prompt is answered with "user" too, whatever function is
// set.
TEST_F(DxpEngineTest, TheUserNamedUserAnswersForItsFunction) {
  recorder_.RequireLogin({{"E1 400", "user", "E1 402"}, {"E1 402", "user", "E1 402"}});
  recorder_.SetChannel(1, 5, 0);
  // Plain Open keeps the new device's settings, whose user name is "user".
  Open();
  EXPECT_TRUE(GoodReport(Read(u"CH01", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 5; }));
  // One "user" answers the name prompt and the other the function prompt; "monitor" must not go
  // out.
  EXPECT_EQ(CountRequests("user"), 2u) << simulator_.Record().Dump();
  EXPECT_EQ(CountRequests("monitor"), 0u);
}

// The device logs in the same way each time, as "op" with "setting" and 42, and the recorder
// expects something else at one step. The code of that step decides the message.
TEST_F(DxpEngineTest, RefusedLogInsGiveTheirMessages) {
  struct Case {
    std::vector<sim::RecorderSim::LoginStep> dialogue;
    std::u16string message;
  };
  // In the first case "op" meets an expected "nobody" and gets 403; in the second the ID 42 meets
  // 7 and gets 450. Both count as a failed log-in. 451 has no text of its own and is reported by
  // number, and 402 in answer to the function means the log-in was not accepted.
  const Case cases[] = {
      {{{"E1 400", "nobody", "E1 403"}}, u"Device 'Channel1.Recorder1' login failed. Check username and password."},
      {{{"E1 400", "op", "E1 402"}, {"E1 405", "7", "E1 450"}},
       u"Device 'Channel1.Recorder1' login failed. Check username and password."},
      {{{"E1 400", "op", "E1 402"}, {"E1 405", "7", "E1 451"}}, u"responded with error '451'"},
      {{{"E1 400", "op", "E1 402"}, {"E1 402", "monitor", "E1 402"}},
       u"Device 'Channel1.Recorder1' login not accepted. Choose username of 'admin' or 'user'."},
  };
  for (const Case& c : cases) {
    recorder_.RequireLogin(c.dialogue);
    recorder_.SetChannel(1, 1, 0);
    OpenAsOperator();
    FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
    EXPECT_TRUE(BadReport(tag));
    // The log line may come after the bad report, so the test waits for it.
    EXPECT_TRUE(Until([&] { return Logged(c.message) > 0; })) << text::Utf16ToUtf8(c.message) << LogText();
    // After a refused log-in no data request may go out.
    EXPECT_EQ(recorder_.DataRequests(), 0);
    // Dropping the host ends this case's device, so the next case opens a new one and logs in from
    // the start.
    host_.reset();
  }
}

// Writes must succeed although the recorder reports the user level 'U'. The test then follows each
// kind of write to the request it sends, and ends with one that is refused.
TEST_F(DxpEngineTest, WritesGoWithoutTheAdministratorsCheck) {
  recorder_.SetUserLevel('U');
  recorder_.SetChannel(1, 100, 1);
  OpenAsOperator();
  FakeTag& setpoint = Writable(u"CH01.ASP2", DATATYPE_DOUBLE);
  // The channel has 1 decimal, so 15.5 is sent as the raw 155 in "SA01,2,,,155".
  EXPECT_EQ(WriteDouble(setpoint, 15.5), true) << LogText();
  FakeTag& math = Writable(u"MathControl", DATATYPE_SHORT);
  EXPECT_EQ(WriteDouble(math, 3), true);
  FakeTag& alarmReset = Writable(u"AlarmReset", DATATYPE_BOOLEAN);
  // False is written on purpose: the "AK" counted below shows that the reset goes out whatever the
  // value.
  EXPECT_EQ(Write(alarmReset, Boolean(false)), true);
  FakeTag& setTime = Writable(u"SetTime", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(setTime, Boolean(true)), true);
  EXPECT_EQ(Logged(u"Device clock set to system time [Device 'Channel1.Recorder1']."), 1u);
  // The iterators at and set point into this copy. Assigning to requests further down invalidates
  // them, so their checks must stay above that line.
  std::vector<std::string> requests = Requests();
  const auto at = std::find(requests.begin(), requests.end(), "SA01,2,,,155");
  ASSERT_NE(at, requests.end()) << simulator_.Record().Dump();
  // A setpoint is followed at once by "UD0", as is the clock below.
  EXPECT_EQ(*(at + 1), "UD0");
  EXPECT_EQ(CountRequests("TL3"), 1u);
  EXPECT_EQ(CountRequests("AK"), 1u);
  const auto set =
      std::find_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); });
  ASSERT_NE(set, requests.end());
  // "SD" and 17 characters of date and time make 19.
  EXPECT_EQ(set->size(), 19u);
  EXPECT_EQ(*(set + 1), "UD0");

  // "RESET" sends nothing; the next transaction reads the configuration again.
  const std::size_t before = Requests().size();
  FakeTag& reset = Writable(u"RESET", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(reset, Boolean(true)), true);
  // Compared at once, before another tag can cause traffic; the count also marks where the next
  // transaction begins.
  EXPECT_EQ(Requests().size(), before);
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  // The raw 100 with 1 decimal reads as 10.
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 10; }));
  requests = Requests();
  ASSERT_GT(requests.size(), before);
  // The re-read begins with "FU0", the first request after the log-in, so the configuration is
  // fetched again on the same session without new credentials.
  EXPECT_EQ(requests[before], "FU0");

  // A command's reply of 2,000 bytes is kept to its first 1,022.
  recorder_.SetCommandReply("EA\r\n" + std::string(2000, 'y') + "\r\nEN\r\n");
  FakeTag& command = Writable(u"Command", DATATYPE_STRING);
  EXPECT_EQ(WriteText(command, u"XX?"), true);
  // The write stores the reply, and the scan that starts here reads it back. The line end after
  // "EA" shows as two blanks in the text.
  host_->StartScan(command);
  EXPECT_TRUE(
      GoodReport(command, [](const TagReport& r) { return r.text.size() == 1022 && r.text.starts_with(u"EA  y"); }));

  // A write the recorder refuses fails and says so.
  recorder_.RefuseCommand("TL", 212);
  // The refusal yields two log lines: the general one about the write and one with the code and
  // the tag.
  EXPECT_EQ(WriteDouble(math, 1), false);
  EXPECT_EQ(Logged(u"Device 'Channel1.Recorder1' No response to write request."), 1u);
  EXPECT_EQ(Logged(u"Device 'Channel1.Recorder1' responded with error '212' (Tag 'MathControl')"), 1u) << LogText();
}

// Most of these tags are answered from the start-up replies or the last data. Here the math option
// is off, channel 1 has 1 decimal and the range is given in raw units.
TEST_F(DxpEngineTest, ValuesServedFromWhatTheRecorderSaid) {
  recorder_.SetModel("DX100P", false);
  recorder_.SetChannel(1, 7, 1, "FLOW1");
  recorder_.SetRange(1, -500, 500);
  OpenAsOperator(u"<DateFormat>DD/MM/YY</DateFormat>");
  FakeTag& date = Read(u"Date", DATATYPE_STRING);
  // Before any data the date is not known, and has no quality of its own.
  EXPECT_TRUE(Until([&] { return date.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }));
  EXPECT_EQ(date.reports.CountIf([](const TagReport& r) { return r.quality == 0x1C; }), 0u);
  // 0.7 has no exact binary form, so the value is compared within a tolerance.
  EXPECT_TRUE(
      GoodReport(Read(u"CH01", DATATYPE_DOUBLE), [](const TagReport& r) { return std::abs(r.number - 0.7) < 1e-9; }));
  // The date becomes good once the read of CH01 has brought data, and it follows the DD/MM/YY
  // format chosen above.
  EXPECT_TRUE(GoodReport(date, [](const TagReport& r) { return r.text == u"30/12/26"; }));
  // Channel 1 is the only one set, so CH.High is 1; with the math option off CHA.High is 0.
  EXPECT_TRUE(GoodReport(Read(u"CHA.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 0; }));
  EXPECT_TRUE(GoodReport(Read(u"CH.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 1; }));
  EXPECT_TRUE(GoodReport(Read(u"CH01.tag", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"FLOW1"; }));
  // The raw lower limit -500 with 1 decimal gives -50.
  EXPECT_TRUE(GoodReport(Read(u"CH01.scale_Lo", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == -50; }));
  EXPECT_TRUE(GoodReport(Read(u"CH01.Precision", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 1; }));
  EXPECT_TRUE(GoodReport(Read(u"CH01.unit", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"V"; }));
  EXPECT_TRUE(
      GoodReport(Read(u"HostName", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"recorder1"; }));
  EXPECT_TRUE(
      GoodReport(Read(u"SerialNumber", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"S5N123456"; }));
  EXPECT_TRUE(GoodReport(Read(u"Admin", DATATYPE_BOOLEAN), [](const TagReport& r) { return r.number != 0; }));
  // A write-only item reads as zero.
  EXPECT_TRUE(GoodReport(Read(u"PreScreen", DATATYPE_BOOLEAN), [](const TagReport& r) { return r.number == 0; }));
}

// An error reply has to end the request itself instead of leaving it to run into its time-out.
TEST_F(DxpEngineTest, AnErrorReplyToADataRequestFailsItAtOnce) {
  recorder_.SetChannel(1, 1, 0);
  recorder_.RefuseCommand("FD1", 112);
  OpenAsOperator();
  // With 20 seconds allowed, a failure within the 5 seconds checked below cannot come from the
  // time-out.
  device_->requestTimeoutMs = 20000;
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(BadReport(value));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(Until([&] { return Logged(u"Device 'Channel1.Recorder1' responded with error '112'") > 0; }))
      << LogText();
  // The configuration is not read again after the failure.
  recorder_.RefuseCommand("FD1", 0);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 1; }));
  // One "FU0" over the whole test shows that the start-up ran once, before the failure.
  EXPECT_EQ(CountRequests("FU0"), 1u);
}

// A session belongs to the log-in it was opened with, so a change to the user ID needs a new
// connection, while a change to the clock setting must keep the present one.
TEST_F(DxpEngineTest, AChangedUserIdReconnectsAndAChangedClockSettingDoesNot) {
  recorder_.SetChannel(1, 1, 0);
  OpenAsOperator();
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 1; }));
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_,
      u"<Communications><UserName>op</UserName><UserID>42</UserID><UserFunction>setting</UserFunction>"
      u"<SetClockWhenStart>true</SetClockWhenStart></Communications>"));
  // A new value at each stage makes sure that the good report comes from a read after the settings
  // changed.
  recorder_.SetChannel(1, 2, 0);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 2; }));
  EXPECT_EQ(server_->connections.load(), 1);
  // The recorder expects 43 before the device learns of it, so the reconnect meets the new
  // dialogue.
  recorder_.RequireLogin({{"E1 400", "op", "E1 402"}, {"E1 402", "setting", "E1 402"}, {"E1 405", "43", "E1 450"}});
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_,
      u"<Communications><UserName>op</UserName><UserID>43</UserID><UserFunction>setting</UserFunction>"
      u"</Communications>"));
  recorder_.SetChannel(1, 3, 0);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 3; }))
      << LogText() << simulator_.Record().Dump();
  EXPECT_EQ(server_->connections.load(), 2) << simulator_.Record().Dump();
  EXPECT_EQ(CountRequests("43"), 1u);
}

// Generation follows the channels the recorder reports and the chosen naming, then is run twice
// more to see how it fails.
TEST_F(DxpEngineTest, GenerationGivesTheChannelsTheRecorderReports) {
  for (int channel = 1; channel <= 12; ++channel) recorder_.SetChannel(channel, 0, 0);
  for (int channel = 31; channel <= 42; ++channel) recorder_.SetChannel(channel, 0, 0);
  // Sets channel 1 again, now with a tag name. Under "Device Tagname" its tags are called FLOW1,
  // while CH42, without a name, keeps its channel number.
  recorder_.SetChannel(1, 0, 0, "FLOW1");
  OpenAsOperator(u"<GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing>");
  driver_test::GeneratedTags tags = Generate();
  EXPECT_FALSE(tags.failed) << LogText();
  for (const char16_t* name : {u"PV\\FLOW1", u"Alarms\\FLOW1_Alarm", u"FLOW1_ASP1", u"PV\\CH42", u"CD12"}) {
    EXPECT_TRUE(Holds(tags.names, name)) << text::Utf16ToUtf8(name);
  }
  EXPECT_TRUE(Holds(tags.addresses, u"CH01.ASP1"));
  EXPECT_EQ(Refused(tags), std::vector<std::u16string>{});
  // The DXP100 ends at CD12, so CD13 would be an address its own model refuses.
  EXPECT_FALSE(Holds(tags.names, u"CD13"));
  EXPECT_FALSE(Holds(tags.names, u"Opmode_normal"));

  // Refused, the generation gives its text and no tags; unanswered, an empty failure.
  recorder_.RequireLogin({{"E1 400", "nobody", "E1 403"}});
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_, u"<Communications><UserName>op</UserName></Communications>"));
  tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.names.empty());
  EXPECT_EQ(tags.message, u"Device 'Channel1.Recorder1' login failed. Check username and password.");
  // From here on the recorder gives no answer, so there is no reply from which a message could be
  // made.
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_, u"<Communications><UserName>op2</UserName></Communications>"));
  tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.names.empty());
  EXPECT_TRUE(tags.message.empty());
}

// Runs the shared fault cases against a session without a log-in. A tag may turn bad or recover
// under a fault, but it must not show a wrong number as good.
TEST_F(DxpEngineTest, NoWrongValueWithGoodQualityWhateverTheRecorderAnswers) {
  recorder_.GreetWithoutLogin();
  recorder_.SetModel("DX100P", false);
  // Channel 2 counts requests, so its value changes as the recorder is polled; the second tag
  // watches it.
  recorder_.CountRequestsIn(2);
  Open();
  FakeTag& value = Read(u"CH01", DATATYPE_FLOAT);
  FakeTag& counter = Read(u"CH02", DATATYPE_FLOAT);
  // The first five faults disturb a reply's timing or bytes, and the next three are the recorder's
  // own: a false length, the error 112 and the log-in code 450. The last case has no reply fault,
  // because the connection itself is closed at once.
  RunFaultCases(value, counter,
                {
                    {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
                    {.name = "late past the time-out", .faults = {{.kind = FaultKind::Late, .ms = 500}}},
                    {.name = "split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
                    {.name = "a garbled head", .faults = {{.kind = FaultKind::Garble, .at = 1, .value = 'X'}}},
                    {.name = "hung up mid-reply", .faults = {{.kind = FaultKind::HangUp}}},
                    {.name = "a count past the data",
                     .faults = {{.kind = FaultKind::OwnFault, .value = 40, .custom = sim::RecorderSim::kBadLength}}},
                    {.name = "an error reply", .faults = {{.kind = FaultKind::OwnFault, .custom = 112}}},
                    {.name = "log-in refused", .faults = {{.kind = FaultKind::OwnFault, .custom = 450}}},
                    {.name = "closed at once", .faults = {}, .connect = sim::ConnectFault::CloseAtOnce},
                });
}

}  // namespace
}  // namespace nx::yokogawa
