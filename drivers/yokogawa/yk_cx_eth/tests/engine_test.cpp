// The CX driver in the driver test host against the simulated CX recorder on loopback TCP: the
// log-in and the start-up reads before the first data, channels and loops read in their blocks,
// loop writes, the items answered from what the device said, the clock and math, refused
// log-ins, replies split inside and between lines, and the fault cases every driver goes
// through, with no wrong value of good quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/yokogawa/tests/recorder_engine_test.h"
#include "drivers/yokogawa/tests/sim/cx_commands.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"

namespace nx::yokogawa {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// Expected for special data under the +INF setting, for set points that are not there and, when
// negative, for a ramp rate that is off. Infinities compare equal exactly, so these checks need no
// tolerance.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Puts a simulated CX recorder behind the common recorder tests. A test fills cx_ with values,
// calls Open, reads or writes tags and then looks at the reports and at the request lines the
// simulator received.
class CxEngineTest : public test::RecorderEngineTest {
 protected:
  // CX2020 is the model unless a test passes another to Open; the tests that use internal loops
  // (LP) open a CX2220.
  CxEngineTest() : RecorderEngineTest(DRIVER_MODULE, u"CX2020") {}
  // The log-in, model and commands are set before the base class's SetUp runs. User admin with
  // password 0 is what the driver sends when no setting says otherwise, so tests without settings
  // can log in.
  void SetUp() override {
    recorder_.RequireLogin("admin", "0");
    // The second argument is the math option; one test below turns it off.
    recorder_.SetModel("CX2000", true);
    recorder_.UseCommands(&cx_);
    RecorderEngineTest::SetUp();
  }

  // Finds a whole request line, not a part of one. A line that is missing gives requests.size(),
  // so a result below the size means "was sent". The index counts from the start of the list even
  // when the search begins at from, which must not exceed the size.
  std::size_t IndexOf(const std::vector<std::string>& requests, std::string_view line, std::size_t from = 0) const {
    const auto found = std::find(requests.begin() + static_cast<std::ptrdiff_t>(from), requests.end(), line);
    return static_cast<std::size_t>(found - requests.begin());
  }

  // The shared fault cases change the value through this call. It has to set the channel that the
  // fault test reads as its value tag, CH01, without decimals.
  void SetFaultValue(std::int16_t value) override { cx_.SetChannel(1, value, 0); }

  sim::CxCommands cx_;
};

TEST_F(CxEngineTest, ReadsChannelsAndLoopsInTheirBlocksAfterTheLogInAndTheStartUpReads) {
  // The second number is the raw value and the third its decimals: -1234 with 2 gives -12.34.
  cx_.SetChannel(1, -1234, 2);
  cx_.SetChannel(20, 0x8001, 0);
  cx_.SetChannel(31, 5, 0);
  // PV, SP and OUT in that order with one decimal, so PV reads 50 and OUT reads 70.
  cx_.SetExternalLoop(1, {500, 600, 700}, 1);
  // Its values are not read; the loop is there so that LPE.High reports 2.
  cx_.SetExternalLoop(2, {0, 0, 0}, 0);
  Open();
  FakeTag& first = Read(u"CH01", DATATYPE_DOUBLE);
  FakeTag& special = Read(u"CH20", DATATYPE_DOUBLE);
  FakeTag& pv = Read(u"LPE01.PV", DATATYPE_DOUBLE);
  FakeTag& out = Read(u"LPE01.OUT", DATATYPE_FLOAT);
  EXPECT_TRUE(GoodReport(first, [](const TagReport& r) { return r.number == -12.34; }));
  // Special data as the settings' handling "None" gives them.
  EXPECT_TRUE(GoodReport(special, [](const TagReport& r) { return r.number == 0x8001; }));
  EXPECT_TRUE(GoodReport(pv, [](const TagReport& r) { return r.number == 50; }));
  EXPECT_TRUE(GoodReport(out, [](const TagReport& r) { return std::fabs(r.number - 70) < 1e-4; }));
  const std::vector<std::string> requests = Requests();
  // The log-in in one pass: the user name asked for on the greeting, the password on the name.
  const std::vector<std::string> startUp{"admin", "0",   "FU0", "BO1", "_C",  "YN?",     "*I",  "MY?", "FE1,01,248",
                                         "HM?",   "GJ?", "ST?", "SR?", "SO?", "CM C01?", "CR?", "GH?", "FN"};
  // Has to stop the test when it fails, because the next line builds a range from the first 18
  // requests and would run past the end of a shorter list.
  ASSERT_GT(requests.size(), startUp.size()) << simulator_.Record().Dump();
  // The order is compared line by line, so a start-up request added to the driver needs its place
  // in startUp and a change of the 18 here.
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 18), startUp) << simulator_.Record().Dump();
  // Each block request spans the numbers of the tags in use: CH01 to CH20, and 201 to 203 for the
  // PV and OUT of LPE01. Presence is enough, since tags are added one after another.
  for (const char* line : {"FD1,001,020", "FD1,201,203"}) {
    EXPECT_LT(IndexOf(requests, line), requests.size()) << line << simulator_.Record().Dump();
  }
  EXPECT_EQ(server_->connections.load(), 1);
  // The items the device said of itself.
  const auto text = [](std::u16string expected) {
    return [expected](const TagReport& r) { return r.text == expected; };
  };
  EXPECT_TRUE(GoodReport(Read(u"Model", DATATYPE_STRING), text(u"CX2000")));
  EXPECT_TRUE(GoodReport(Read(u"HostName", DATATYPE_STRING), text(u"recorder1")));
  EXPECT_TRUE(GoodReport(Read(u"CH.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 20; }));
  EXPECT_TRUE(GoodReport(Read(u"LPE.High", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 2; }));
  EXPECT_TRUE(GoodReport(Read(u"CHA.Low", DATATYPE_SHORT), [](const TagReport& r) { return r.number == 31; }));
  // Month first without a setting; the next test asks for DD/MM/YY and gets 31/12/09 from the same
  // clock.
  EXPECT_TRUE(GoodReport(Read(u"Date", DATATYPE_STRING), text(u"12/31/09")));
  EXPECT_TRUE(GoodReport(Read(u"CD01", DATATYPE_FLOAT), [](const TagReport& r) { return r.number == 1.5; }));
}

TEST_F(CxEngineTest, SpecialDataRangesAndAlarmSetpointsFollowTheSettings) {
  cx_.SetChannel(1, 0x8001, 0);
  cx_.SetChannel(2, 0x8002, 0);
  cx_.SetChannel(3, 250, 1);
  cx_.SetAlarm(3, 1, 125);
  cx_.SetChannel(5, 0, 0);
  cx_.SetRange(5, "Skip", 0, 0);
  cx_.SetChannel(40, 0, 0);  // outside the block of channels 1 to 5
  cx_.SetAlarm(40, 1, 1);
  Open();
  // Loaded after Open and before the first tag, so the first values read already follow these
  // settings.
  ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_,
                                              u"<Communications><Username>admin</Username><DataHandling>+INF</"
                                              u"DataHandling><DateFormat>DD/MM/YY</DateFormat></Communications>"));
  FakeTag& under = Read(u"CH01", DATATYPE_DOUBLE);
  FakeTag& over = Read(u"CH02", DATATYPE_DOUBLE);
  // Under +INF, 0x8001 becomes negative infinity and 0x8002 positive infinity. With no setting the
  // test above gets 0x8001 as a plain number.
  EXPECT_TRUE(GoodReport(under, [](const TagReport& r) { return r.number == -kInfinity; }));
  EXPECT_TRUE(GoodReport(over, [](const TagReport& r) { return r.number == kInfinity; }));
  // The set point is scaled by its channel's decimals: 125 with one decimal is 12.5.
  EXPECT_TRUE(GoodReport(Read(u"CH03.ASP1", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == 12.5; }));
  EXPECT_TRUE(
      GoodReport(Read(u"CH03.ASP2", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == kInfinity; }));
  // A channel whose range is Skip has no set point or scale to give, so both read as infinity.
  EXPECT_TRUE(
      GoodReport(Read(u"CH05.ASP1", DATATYPE_DOUBLE), [](const TagReport& r) { return r.number == kInfinity; }));
  EXPECT_TRUE(
      GoodReport(Read(u"CH05.scale_Hi", DATATYPE_FLOAT), [](const TagReport& r) { return r.number == kInfinity; }));
  EXPECT_TRUE(GoodReport(Read(u"Date", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"31/12/09"; }));
  EXPECT_TRUE(GoodReport(Read(u"Time", DATATYPE_STRING), [](const TagReport& r) { return r.text == u"23:59:58"; }));
}

TEST_F(CxEngineTest, LoopAndDigitalWritesGoAsTheRecorderTakesThem) {
  cx_.SetLoop(1, {0, 0, 0}, 1);
  cx_.SetLoop(2, {0, 100, 0}, 1);
  // Gives loop 2 the current SP number 3, which must turn up as the middle figure of GO2,3,5000.
  cx_.SetLoopNumbers(2, 3, 1);
  cx_.SetDigitalUnits(1);
  Open(u"CX2220");
  FakeTag& pv = Read(u"LP01.PV", DATATYPE_DOUBLE);
  Read(u"LP01.SP", DATATYPE_DOUBLE);
  Read(u"LP01.OUT", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(pv, [](const TagReport& r) { return r.number == 0; }));
  // PV may be reported before the tags for SP and OUT have joined the block, so the test waits for
  // the request that covers all three.
  EXPECT_TRUE(Until([&] { return CountRequests("FD1,101,103") > 0; })) << simulator_.Record().Dump();
  // The set point goes to the loop's current SP number, read first.
  FakeTag& setpoint = Writable(u"LP02.SP", DATATYPE_DOUBLE);
  // The loop has one decimal, so 500.0 goes out as 5000. Comparing with an optional holding true
  // also fails when the write gave no result.
  EXPECT_EQ(WriteDouble(setpoint, 500.0), std::optional<bool>(true)) << simulator_.Record().Dump();
  FakeTag& written = Read(u"LP02.SP", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(written, [](const TagReport& r) { return r.number == 500; })) << simulator_.Record().Dump();
  std::vector<std::string> requests = Requests();
  const std::size_t write = IndexOf(requests, "GO2,3,5000");
  ASSERT_LT(write, requests.size()) << simulator_.Record().Dump();
  EXPECT_LT(IndexOf(requests, "FP2"), write);
  // The numbers are read again after the write.
  EXPECT_LT(IndexOf(requests, "FP2", write), requests.size()) << simulator_.Record().Dump();

  FakeTag& output = Writable(u"DO003", DATATYPE_BOOLEAN);
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, as VT_BOOL requires.
  on.boolVal = VARIANT_TRUE;
  EXPECT_EQ(Write(output, on), std::optional<bool>(true));
  // Output 3 is bit 2 of the unit, 1 << (3 - 1) = 0x04; equality also shows that no other output
  // was switched on.
  EXPECT_EQ(cx_.Outputs(0), 0x04);

  FakeTag& ramp = Writable(u"LP01.RUR", DATATYPE_DOUBLE);
  FakeTag& rate = Read(u"LP01.RUR", DATATYPE_DOUBLE);
  EXPECT_EQ(WriteDouble(ramp, 1.5), std::optional<bool>(true));
  EXPECT_TRUE(GoodReport(rate, [](const TagReport& r) { return r.number == 1.5; }));
  // Zero turns the ramp off: the driver sends HH1,OFF instead of a rate of 0, and the tag then
  // reads as negative infinity.
  EXPECT_EQ(WriteDouble(ramp, 0), std::optional<bool>(true));
  EXPECT_TRUE(GoodReport(rate, [](const TagReport& r) { return r.number == -kInfinity; }));
  // Fetched again because the earlier list was taken before these writes.
  requests = Requests();
  for (const char* line : {"DP DO003,1", "HH1,ON,15", "HH1,OFF"}) {
    EXPECT_LT(IndexOf(requests, line), requests.size()) << line << simulator_.Record().Dump();
  }
  // "RESET" reads the configuration again with the next request.
  const std::size_t infos = CountRequests("FE1,01,248");
  EXPECT_EQ(WriteDouble(Writable(u"RESET", DATATYPE_BOOLEAN), 1), std::optional<bool>(true));
  EXPECT_TRUE(Until([&] { return CountRequests("FE1,01,248") > infos; })) << simulator_.Record().Dump();
}

TEST_F(CxEngineTest, MathWithoutTheOptionFailsOnceAndLaterReadsProceed) {
  recorder_.SetModel("CX2000", false);
  cx_.SetChannel(1, 7, 0);
  Open();
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_,
      u"<Communications><Username>admin</Username><StartMathWhenStart>true</StartMathWhenStart>"
      u"</Communications>"));
  FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(tag, [](const TagReport& r) { return r.number == 7; }));
  EXPECT_NE(LogText().find("Unable to start math for device 'Channel1.Recorder1'."), std::string::npos) << LogText();
  // Without the math option the driver logs the failure and sends no TL0, and the channel is still
  // read with good quality.
  EXPECT_EQ(CountRequests("TL0"), 0u);
}

TEST_F(CxEngineTest, ARefusedPasswordFailsTheReadAndTheNextRequestGreetsAgain) {
  // The recorder wants 0. No device setting names a password, so this default is the one sent, and
  // it is refused.
  registry_.SetDriverString(u"Yokogawa CX", u"DefaultPassword", u"9");
  cx_.SetChannel(1, 1, 0);
  Open();
  FakeTag& tag = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(BadReport(tag));
  EXPECT_NE(LogText().find("Device 'Channel1.Recorder1' login failed. Check username and password."), std::string::npos)
      << LogText();
  // A second connection shows that the driver starts over after the refusal, while no data request
  // goes out without a log-in.
  EXPECT_TRUE(Until([&] { return server_->connections.load() >= 2; })) << simulator_.Record().Dump();
  EXPECT_EQ(CountRequests("FD1,001,001"), 0u);
}

TEST_F(CxEngineTest, RepliesSplitInsideAndBetweenLinesAreTakenWhole) {
  cx_.SetChannel(1, 10, 0);
  cx_.SetAlarm(1, 1, 42);
  Open();
  FakeTag& value = Read(u"CH01", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(value, [](const TagReport& r) { return r.number == 10; }));
  // Every reply from now on in two parts: after its first line, then inside a line.
  sim::FaultPlan plan = simulator_.Plan();
  // The first line with its line end is 4 bytes long, so a cut at 4 falls between two lines and
  // the cut at 9 below falls inside one. The log-in and start-up replies came whole, as the first
  // value was read before this.
  plan.From(1, {.kind = FaultKind::Split, .at = 4, .ms = 150});
  simulator_.SetPlan(plan);
  FakeTag& setpoint = Read(u"CH01.ASP1", DATATYPE_DOUBLE);
  EXPECT_TRUE(GoodReport(setpoint, [](const TagReport& r) { return r.number == 42; })) << simulator_.Record().Dump();
  plan.From(1, {.kind = FaultKind::Split, .at = 9, .ms = 150});
  simulator_.SetPlan(plan);
  // The set point changes after the new plan is in place, so a report of 43 has to come from a
  // reply cut at 9.
  cx_.SetAlarm(1, 1, 43);
  EXPECT_TRUE(GoodReport(setpoint, [](const TagReport& r) { return r.number == 43; })) << simulator_.Record().Dump();
}

TEST_F(CxEngineTest, NoWrongValueWithGoodQualityWhateverTheRecorderAnswers) {
  // Channel 2 answers with a running count of requests, which is why the counter tag below reads
  // CH02.
  cx_.CountRequestsIn(2);
  Open();
  FakeTag& value = Read(u"CH01", DATATYPE_FLOAT);
  FakeTag& counter = Read(u"CH02", DATATYPE_FLOAT);
  std::vector<sim::FaultCase> cases = RecorderFaultCases();
  // The binary header of 6 bytes in two parts.
  cases.push_back({.name = "split in the header", .faults = {{.kind = FaultKind::Split, .at = 3, .ms = 30}}});
  RunFaultCases(value, counter, cases);
}

TEST_F(CxEngineTest, AGenerationGetsTheChannelsLoopsAndDigitalPointsTheRecorderReported) {
  cx_.SetChannel(1, 0, 1, "TANK-1");
  cx_.SetChannel(31, 0, 0);
  cx_.SetLoop(1, {0, 0, 0}, 1, "T 01");
  cx_.SetDigitalUnits(0x17);
  Open(u"CX2220");
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device_,
      u"<Communications><Username>admin</Username><SetClockWhenStart>true</SetClockWhenStart>"
      u"</Communications>"));
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_FALSE(tags.failed) << text::Utf16ToUtf8(tags.message) << LogText();
  for (const char16_t* address : {u"CH01", u"CH31", u"LP01", u"LP01.SP", u"LP01.SP.8", u"DI001", u"DO206", u"RO001"}) {
    EXPECT_TRUE(Holds(tags.addresses, address)) << text::Utf16ToUtf8(address);
  }
  // Each address the generation offers has to pass the driver's own check.
  EXPECT_EQ(Refused(tags), std::vector<std::u16string>{});
  // The generation set no clock.
  const std::vector<std::string> requests = Requests();
  // SetClockWhenStart is on, yet a generation must not change the recorder's clock, so no request
  // may begin with SD.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.starts_with("SD"); }),
            0);
}

TEST_F(CxEngineTest, AGenerationOfARecorderRefusingTheLogInGivesItsText) {
  // Replaces the log-in set in SetUp, so the driver's default password 0 is now refused.
  recorder_.RequireLogin("admin", "other");
  Open();
  const driver_test::GeneratedTags tags = Generate();
  EXPECT_TRUE(tags.failed);
  EXPECT_NE(text::Utf16ToUtf8(tags.message).find("login failed"), std::string::npos) << text::Utf16ToUtf8(tags.message);
}

}  // namespace
}  // namespace nx::yokogawa
