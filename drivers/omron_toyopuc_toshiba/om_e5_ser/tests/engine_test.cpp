// The driver in the test host against a simulated E5 controller on the fake port, on the
// simulated tick: the set-up before the first request, golden frames, values in their forms,
// the cached settings and status bits, the process value's errors, end codes logged once, a
// value no form holds failing unsent, and the set-up lost after the attempts run out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/e5_controller.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::omron::e5ser {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;

constexpr int kUnit = 1;

class E5EngineTest : public sim::FakePortEngineTest {
 protected:
  E5EngineTest()
      : FakePortEngineTest(
            sim_, {.module = u"om_e5_ser_fakeport_u.dll", .portFactoryExport = "E5SetPortFactory", .station = kUnit}) {}
  void SetUp() override {
    // Input type 1: an E5CN_TC shows one decimal.
    plc_.SetSettings("A5231");
    Start(u"E5CN_TC");
  }
  // Gives the first good value that arrives, or nothing if none comes in the default wait. Where
  // the value changes during a test, Reads is the one to use, since it waits for a given value.
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  // Whether the tag reads `value` (a Float tag's single precision aside) within the default wait.
  bool Reads(FakeTag& tag, double value) {
    // The tolerance absorbs single precision: 25.1 held as a Float differs from the double by
    // about 4e-7. LastGood is tested first because it is empty until a good value arrives.
    return RunUntil([&] { return LastGood(tag) && std::fabs(*LastGood(tag) - value) < 1e-4; });
  }
  std::vector<std::string> SentTexts() const {
    std::vector<std::string> texts;
    for (const auto& frame : Sent()) texts.emplace_back(frame.begin(), frame.end());
    return texts;
  }
  // Counts the commands the controller has taken that equal the text in full, header and channel
  // together, so "R%02" does not count reads of channel 1.
  std::size_t Count(const std::string& command) const {
    std::size_t count = 0;
    for (const std::string& c : plc_.Commands()) count += c == command ? 1 : 0;
    return count;
  }

  // The order of declaration matters: the simulator's initialiser takes the controller, so the
  // controller must be built first and destroyed last.
  sim::E5Controller plc_{kUnit};
  sim::Simulator sim_{plc_};
};

TEST_F(E5EngineTest, TheFirstReadGoesAfterTheSetUpAndAlarm2AsksChannel2) {
  // With one decimal the digits 0125 read as 12.5.
  plc_.SetParameter("%2", "0125");
  FakeTag& alarm = Tag(u"AL-2", DATATYPE_FLOAT);
  EXPECT_EQ(Read(alarm), 12.5);
  const auto sent = SentTexts();
  ASSERT_GE(sent.size(), 3u);
  // A frame is "@", the unit, the command, a check byte in hex, "*" and CR. The check byte is the
  // XOR of the characters before it: "@01MA01" gives 4C.
  EXPECT_EQ(sent[0], "@01MA014C*\r");
  EXPECT_EQ(sent[1], "@01RU0147*\r");
  EXPECT_EQ(sent[2], "@01R%0234*\r");
  EXPECT_EQ(alarm.reports.Count(), 1u) << "the set-up's answers complete nothing";
  // Set up once.
  ASSERT_TRUE(RunUntil([&] { return Count("R%02") >= 3; }));
  EXPECT_EQ(Count("MA01"), 1u);
  EXPECT_EQ(Count("RU01"), 1u);
}

TEST_F(E5EngineTest, ParametersReadFromAnswersAndTheCache) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    double value;
    bool writable = false;
  };
  // Negative numbers put their sign into the first digit. A is a minus with a 1, so A500 is -1500
  // and reads -150.0; F is a minus alone, so F050 is -50 and reads -5.0. L1 answers with both
  // limits in one text, the low one in the first four digits.
  plc_.SetParameter("S1", "A500");
  plc_.SetParameter("N1", "0240");
  plc_.SetParameter("L1", "F0500999");
  plc_.SetParameter("B1", "0035");
  plc_.SetProcessValue("0251", "8000");
  // The last rows come from the settings "A5231" of SetUp: the first two digits are the initial
  // status 0xA5, then come the alarm modes 2 and 3 and the input type 1. A true Boolean reads as
  // -1, the Automation form of true.
  const Case cases[] = {
      {u"SV", DATATYPE_FLOAT, -150.0, true},
      {u"I", DATATYPE_SHORT, 240, true},
      {u"SL-L", DATATYPE_FLOAT, -5.0},
      {u"SL-H", DATATYPE_FLOAT, 99.9},
      {u"P", DATATYPE_FLOAT, 3.5, true},
      {u"PV", DATATYPE_FLOAT, 25.1},
      {u"IN-T", DATATYPE_SHORT, 1},
      {u"AL-1-MD", DATATYPE_SHORT, 2},
      {u"AL-2-MD", DATATYPE_SHORT, 3},
      {u"CTR-MD", DATATYPE_BOOLEAN, -1},
      {u"O-OP", DATATYPE_BOOLEAN, 0},
      {u"REMOTE", DATATYPE_BOOLEAN, -1},
      {u"INITIALSTATUS", DATATYPE_SHORT, 0xA5},
  };
  for (const Case& c : cases) {
    // Read-only parameters are refused as read/write tags.
    FakeTag& tag = Tag(c.address, c.type, true, c.writable ? 1 : 0);
    // A failed row does not end the loop, so one run shows all the rows that are wrong.
    EXPECT_TRUE(Reads(tag, c.value)) << std::string(c.address,
                                                    c.address + std::char_traits<char16_t>::length(c.address));
  }
}

TEST_F(E5EngineTest, InitialStatusNeverCausesARequest) {
  FakeTag& status = Tag(u"INITIALSTATUS", DATATYPE_SHORT, true, 0);
  EXPECT_EQ(Read(status), 0xA5);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(host_->Advance(kPassMs));
  // After 50 more passes the controller has still seen the two set-up commands alone, while the
  // tag went on reporting: its value comes from the cached settings.
  EXPECT_EQ(plc_.Commands(), (std::vector<std::string>{"MA01", "RU01"}));
  EXPECT_GT(status.reports.Count(), 1u);
}

TEST_F(E5EngineTest, WritesSendTheirFormsAndAValueNoFormHoldsFailsUnsent) {
  // The tag is not scanned, so no reads of its own mix with the frames counted below.
  FakeTag& set = Tag(u"SV", DATATYPE_FLOAT, false);
  EXPECT_TRUE(WriteDone(set, Number(VT_R4, 12.5)));
  // 12.5 with one decimal goes out as 125, padded to four digits.
  EXPECT_EQ(plc_.Parameter("S1"), "0125");
  EXPECT_TRUE(WriteDone(set, Number(VT_R4, -150.0)));
  EXPECT_EQ(plc_.Parameter("S1"), "A500");
  // 1000.0 would need the digits 10000, one more than the form holds. The unchanged frame count
  // proves that the write failed before anything was sent.
  const std::size_t sent = Sent().size();
  EXPECT_FALSE(WriteDone(set, Number(VT_R4, 1000.0)));
  EXPECT_EQ(Sent().size(), sent);
  FakeTag& reset = Tag(u"I", DATATYPE_SHORT, false);
  EXPECT_TRUE(WriteDone(reset, Number(VT_I2, 42)));
  // An integer parameter ignores the decimal point: 42 goes out as 0042 and not as 0420.
  EXPECT_EQ(plc_.Parameter("N1"), "0042");
}

TEST_F(E5EngineTest, ASensorErrorDeactivatesThePvWith1502) {
  // The value digits look good; it is the 4 in the last status digit that reports the sensor
  // error, and the value must not be delivered.
  plc_.SetProcessValue("0251", "0004");
  FakeTag& pv = Tag(u"PV", DATATYPE_FLOAT, true, 0);
  const std::u16string logged =
      u"DEVICE ERROR -  No longer reading PV data (sensor error detected) - Channel1.Device1.PV";
  ASSERT_TRUE(RunUntil([&] { return LogCount(logged) > 0; }));
  // The count is taken after the message is logged, so any later RX01 would be a read of a tag
  // that should be inactive.
  const std::size_t reads = Count("RX01");
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_EQ(Count("RX01"), reads) << "the tag is read no more";
  EXPECT_FALSE(LastGood(pv).has_value());
}

TEST_F(E5EngineTest, AnOverflowIsLoggedOnceAndClearedByAGoodValue) {
  plc_.SetProcessValue("0251", "0001");
  FakeTag& pv = Tag(u"PV", DATATYPE_FLOAT, true, 0);
  const std::u16string overflow = u"DEVICE ERROR -  Overflow error - Channel1.Device1.PV";
  // Three reads have met the overflow by now, yet one message is expected.
  ASSERT_TRUE(RunUntil([&] { return Count("RX01") >= 3; }));
  EXPECT_EQ(LogCount(overflow), 1u);
  // A good value ends the error, so the next overflow counts as new and brings the second message.
  plc_.SetProcessValue("0252", "0000");
  EXPECT_TRUE(Reads(pv, 25.2));
  plc_.SetProcessValue("0251", "0001");
  ASSERT_TRUE(RunUntil([&] { return LogCount(overflow) == 2; }));
}

TEST_F(E5EngineTest, EndCode0DIsLoggedOncePerTagAndInvalidatesIt) {
  FakeTag& sv = Tag(u"SV", DATATYPE_FLOAT);
  ASSERT_TRUE(Read(sv).has_value());
  // The plan numbers requests from the start of the test, set-up included. Adding one to those
  // already seen puts the fault on the next three.
  sim_.SetPlan(
      sim::FaultPlan().For(sim_.Requests() + 1, 3,
                           {.kind = FaultKind::OwnFault, .value = 0x0D, .custom = sim::HostLinkCodec::kEndCodeFault}));
  const std::u16string logged = u"COMMUNICATIONS ERROR (device in local mode or auto tuning) - Channel1.Device1.SV";
  // Two set-up requests, one good read and three faults make six, so a seventh request shows that
  // the faults are over.
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() > 6; }));
  EXPECT_EQ(LogCount(logged), 1u);
  // Once the good read, the three failures and the next good read are reported there are five
  // events, and index 5 - 4 = 1 is the first failure.
  EXPECT_FALSE(sv.reports.Events()[sv.reports.Count() - 4].good);
}

TEST_F(E5EngineTest, TheLastTimeOutFailsTheReadAndTheSetUpStartsAgain) {
  FakeTag& sv = Tag(u"SV", DATATYPE_FLOAT);
  ASSERT_TRUE(Read(sv).has_value());
  // Three silent requests in a row use up the attempts of one read, which puts the device into
  // error.
  sim_.SetPlan(sim::FaultPlan().For(sim_.Requests() + 1, 3, {.kind = FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return device_->GetErrorState(); }));
  // A second MA01 shows that the set-up was run again, and the cleared error state that the device
  // was then reached.
  ASSERT_TRUE(RunUntil([&] { return Count("MA01") == 2 && !device_->GetErrorState(); }));
  EXPECT_EQ(Count("RU01"), 2u);
}

TEST_F(E5EngineTest, AnUndefinedCommandDuringTheSetUpStartsItAgain) {
  // The settings command is refused: the read fails and the next one starts with MA01 again.
  sim_.SetPlan(
      sim::FaultPlan().For(2, 1, {.kind = FaultKind::OwnFault, .custom = sim::HostLinkCodec::kUndefinedFault}));
  plc_.SetParameter("S1", "0300");
  FakeTag& sv = Tag(u"SV", DATATYPE_FLOAT);
  EXPECT_TRUE(Reads(sv, 30.0));
  const auto commands = plc_.Commands();
  ASSERT_GE(commands.size(), 5u);
  // Scanning goes on while the test looks, so further RS01 commands may follow; the first five are
  // compared.
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5),
            (std::vector<std::string>{"MA01", "RU01", "MA01", "RU01", "RS01"}));
}

}  // namespace
}  // namespace nx::omron::e5ser
