// The driver in the test host against a simulated C-series controller on the fake port, on the
// simulated tick: golden frames of reads and writes, a bit written as its word after reading
// it, 32-bit values low word first, the switch to MONITOR mode, bad answers and end codes, the
// inter-character delay and manual RTS.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "platform/win/clock.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::omron::hostlink {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::HostLinkController;

// The unit number appears as "05" after the "@" of each expected frame.
constexpr int kUnit = 5;

std::string AsText(const driver_test::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Runs the driver against the simulated controller and records what it sends, as whole frames in
// frames_ and as one tick per byte in sentTicks_. Tests set words in plc_, create tags, let
// simulated time pass and then compare both sides.
class HostLinkEngineTest : public sim::FakePortEngineTest {
 protected:
  // The base class is constructed before sim_, so at this point it can only keep the reference.
  // The number of attempts is a parameter because it is fixed at construction.
  explicit HostLinkEngineTest(int attempts = 3)
      : FakePortEngineTest(sim_, {.module = u"om_hostlink_ser_fakeport_u.dll",
                                  .portFactoryExport = "HostLinkSetPortFactory",
                                  .station = kUnit,
                                  .attempts = attempts}) {}
  void SetUp() override {
    Start(u"C200H");
    // Bytes sent one at a time make a frame once its "*" CR has come; each byte's tick is kept.
    host_->Ports().SetTimedResponder([this, forward = sim::OnFakePort(sim_)](const driver_test::SentFrame& frame) {
      // Bytes that arrive together share one tick, so a frame sent at once adds a run of equal
      // ticks and a delayed one adds a tick per character.
      sentTicks_.insert(sentTicks_.end(), frame.bytes.size(), GetTickCount());
      pending_.insert(pending_.end(), frame.bytes.begin(), frame.bytes.end());
      const std::size_t length = plc_.RequestLength(pending_);
      // The request is not complete yet: answer nothing and keep the bytes for the next call.
      if (length == 0) return std::vector<driver_test::AnswerPiece>{};
      driver_test::SentFrame whole{.bytes = {pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length)},
                                   .device = frame.device};
      // Only the first whole request is taken out; bytes after it stay for the next call.
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
      // Recorded before the simulator answers, so requests that meet a fault are counted too.
      frames_.push_back(AsText(whole.bytes));
      return forward(whole);
    });
  }

  // Takes the inner XML of a Device element; a setting left out gets its default. A failed ASSERT
  // here leaves only this helper, and the calling test goes on.
  void LoadSettings(const char16_t* body) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Device>" + std::u16string(body) + u"</Device>").c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  // Returns at once if the tag already has a good value, so it suits a first read and not the wait
  // for a change. Running out of time gives nullopt.
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  // The fault starts with the next request the simulator gets and lasts for the given number of
  // requests.
  void Misbehave(const sim::Fault& fault, int requests = 1) {
    sim_.SetPlan(sim::FaultPlan().For(sim_.Requests() + 1, requests, fault));
  }
  std::size_t FramesStartingWith(const std::string& start) const {
    std::size_t count = 0;
    for (const std::string& frame : frames_) count += frame.starts_with(start) ? 1 : 0;
    return count;
  }

  // Must stay declared before sim_, which is constructed from it.
  HostLinkController plc_{kUnit};
  sim::Simulator sim_{plc_};
  std::vector<std::string> frames_;
  std::vector<DWORD> sentTicks_;
  driver_test::Bytes pending_;
};

// Words 100 and 101 lie in the same block (96 to 119), and the frame asks only for the span the
// tags use: start 0100, count 0002. The check characters are the XOR of all characters from "@"
// on, here 0x50.
TEST_F(HostLinkEngineTest, AReadOfTwoWordsIsOneFrameWithItsFcs) {
  plc_.SetWord('D', 100, 1234);
  plc_.SetWord('D', 101, 0x0042);
  FakeTag& first = Tag(u"DM100", DATATYPE_WORD);
  FakeTag& second = Tag(u"DM101", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second); }));
  EXPECT_EQ(LastGood(first), 1234);
  EXPECT_EQ(LastGood(second), 0x42);
  ASSERT_FALSE(frames_.empty());
  EXPECT_EQ(frames_.front(), "@05RD0100000250*\r");
}

TEST_F(HostLinkEngineTest, EveryAreaAndDataTypeReadsAndWrites) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
    char area;
    std::uint32_t word;
    std::uint16_t stored;  // what the word holds after the write
  };
  // For 32-bit types the table names one of the two words. The float 1.5 is 0x3FC00000, so its
  // high word 0x3FC0 is looked for in DM201, while the LBCD row looks at the low word, 0x5678 in
  // DM300. Negative numbers are stored as two's complement, -5 as 0xFFFB, and BCD as its decimal
  // digits, 1234 as 0x1234.
  const Case cases[] = {
      {u"IR10", DATATYPE_WORD, VT_UI2, 4242, 'R', 10, 4242},
      {u"HR20", DATATYPE_SHORT, VT_I2, -5, 'H', 20, 0xFFFB},
      {u"AR5", DATATYPE_BCD, VT_UI2, 1234, 'J', 5, 0x1234},
      {u"LR30", DATATYPE_LONG, VT_I4, -2, 'L', 30, 0xFFFE},
      {u"DM200", DATATYPE_FLOAT, VT_R4, 1.5, 'D', 201, 0x3FC0},
      {u"DM300", DATATYPE_LBCD, VT_UI4, 12345678, 'D', 300, 0x5678},
      {u"RC7", DATATYPE_BCD, VT_UI2, 99, 'C', 7, 0x0099},
      {u"TC3", DATATYPE_BOOLEAN, VT_BOOL, -1, 'G', 3, 1},
      {u"DM400.15", DATATYPE_BOOLEAN, VT_BOOL, -1, 'D', 400, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address)));
    FakeTag& tag = Tag(c.address, c.type);
    EXPECT_TRUE(WriteDone(tag, Number(c.vt, c.value)));
    EXPECT_EQ(plc_.Word(c.area, c.word), c.stored);
    // The value must also come back through a read, which tests the conversion in the other
    // direction.
    EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == c.value; })) << LastGood(tag).value_or(-999);
  }
}

TEST_F(HostLinkEngineTest, ABitWriteReadsItsWordFirstAndWritesTheWordWithTheBit) {
  plc_.SetWord('H', 10, 0x0100);
  // The tag is not scanned (false), so the only frames on the line are those of the write.
  FakeTag& bit = Tag(u"HR10.03", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(bit, Number(VT_BOOL, -1)));
  ASSERT_EQ(frames_.size(), 2u);
  EXPECT_EQ(frames_[0], "@05RH001000015F*\r");
  // The first 13 characters end with the data: 0x0100 with bit 3 (0x0008) added is 0x0108, so the
  // bit that was already set survives.
  EXPECT_EQ(frames_[1].substr(0, 13), "@05WH00100108");
  EXPECT_EQ(plc_.Word('H', 10), 0x0108);
}

TEST_F(HostLinkEngineTest, ThirtyTwoBitValuesGoLowWordFirst) {
  FakeTag& dword = Tag(u"DM0", DATATYPE_DWORD, false);
  EXPECT_TRUE(WriteDone(dword, Number(VT_UI4, 0x12345678)));
  ASSERT_EQ(frames_.size(), 1u);
  EXPECT_EQ(frames_[0], "@05WD0000567812345E*\r");
  EXPECT_EQ(plc_.Word('D', 0), 0x5678);
  EXPECT_EQ(plc_.Word('D', 1), 0x1234);
}

// Six bytes are three words. With order L the first character of each pair goes into the low byte,
// so "PU" is stored with U high and P low. "PUMP7" has five characters, which leaves the high byte
// of the last word zero, and the text read back ends before it.
TEST_F(HostLinkEngineTest, StringsAndArraysReadAndWrite) {
  FakeTag& text = Tag(u"DM50.06L", DATATYPE_STRING);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"PUMP7");
  EXPECT_TRUE(WriteDone(text, value));
  EXPECT_EQ(plc_.Word('D', 50), ('U' << 8) | 'P');
  EXPECT_EQ(plc_.Word('D', 52), 0x0037);
  ASSERT_TRUE(RunUntil([&] { return !text.reports.Events().empty() && text.reports.Events().back().good; }));
  EXPECT_EQ(text.reports.Events().back().text, u"PUMP7");
  plc_.SetWord('D', 60, 7);
  plc_.SetWord('D', 61, 8);
  FakeTag& array = Tag(u"DM60[2]", DATATYPE_WORD_ARRAY);
  EXPECT_TRUE(RunUntil([&] { return array.reports.CountIf([](const auto& r) { return r.good; }) > 0; }));
}

// Expects three frames: the refused write, the mode command SC with 02, and the same write again,
// character for character.
TEST_F(HostLinkEngineTest, AWriteRefusedInRunModeSwitchesToMonitorModeOnce) {
  plc_.SetRunMode(true);
  FakeTag& word = Tag(u"DM10", DATATYPE_WORD, false);
  EXPECT_TRUE(WriteDone(word, Number(VT_UI2, 77)));
  EXPECT_EQ(plc_.Word('D', 10), 77);
  ASSERT_EQ(frames_.size(), 3u);
  EXPECT_EQ(frames_[1], "@05SC0257*\r");
  EXPECT_EQ(frames_[2], frames_[0]);
  EXPECT_FALSE(plc_.RunMode());
}

TEST_F(HostLinkEngineTest, ASecondRefusalAfterTheSwitchEndsTheWrite) {
  plc_.SetRunMode(true);
  // The write after the mode change is refused again.
  sim_.SetPlan(
      sim::FaultPlan().For(sim_.Requests() + 3, 1,
                           {.kind = FaultKind::OwnFault, .value = 0x01, .custom = sim::HostLinkCodec::kEndCodeFault}));
  FakeTag& word = Tag(u"DM10", DATATYPE_WORD, false);
  EXPECT_FALSE(WriteDone(word, Number(VT_UI2, 77)));
  EXPECT_EQ(FramesStartingWith("@05SC02"), 1u);
  EXPECT_EQ(FramesStartingWith("@05WD"), 2u);
}

// The switch is on by default, so the setting has to be loaded first. The refusal is final even
// though three attempts are allowed: one frame goes out and the controller stays in RUN mode.
TEST_F(HostLinkEngineTest, WithTheSwitchOffAWriteRefusedInRunModeFailsAtOnce) {
  LoadSettings(u"<SwitchToMonitorMode>false</SwitchToMonitorMode>");
  plc_.SetRunMode(true);
  FakeTag& word = Tag(u"DM10", DATATYPE_WORD, false);
  EXPECT_FALSE(WriteDone(word, Number(VT_UI2, 77)));
  EXPECT_EQ(frames_.size(), 1u);
  EXPECT_TRUE(plc_.RunMode());
}

TEST_F(HostLinkEngineTest, BadAnswersAreRetried) {
  struct Case {
    const char* name;
    sim::Fault fault;
  };
  const Case cases[] = {
      {"wrong fcs", {.kind = FaultKind::BadCheck}},
      {"wrong unit", {.kind = FaultKind::OtherStation}},
      {"undefined command", {.kind = FaultKind::OwnFault, .custom = sim::HostLinkCodec::kUndefinedFault}},
      {"end code 13", {.kind = FaultKind::OwnFault, .value = 0x13, .custom = sim::HostLinkCodec::kEndCodeFault}},
  };
  FakeTag& tag = Tag(u"DM0", DATATYPE_WORD);
  // Goes up twice per case, to 10 and 11 in the first, so a value left from an earlier read cannot
  // pass for the new one.
  std::uint16_t value = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plc_.SetWord('D', 0, ++value);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == value; }));
    Misbehave(c.fault);
    // The number of the request that will meet the fault. Waiting until the count is past it makes
    // sure that the fault really happened and that another request followed.
    const std::uint64_t faulted = sim_.Requests() + 1;
    plc_.SetWord('D', 0, ++value);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == value && sim_.Requests() > faulted; }));
  }
  // The request after each bad answer carried it: no report was bad, the device never in error.
  EXPECT_EQ(tag.reports.CountIf([](const driver_test::TagReport& r) { return !r.good; }), 0u);
  EXPECT_FALSE(device_->GetErrorState());
}

// Word 100 is valid for the model but lies above the controller's highest word, 50. The tag is
// alone in its block, so both ends of the range in the message are DM0100. Unlike the bad answers
// above, this one is not retried.
TEST_F(HostLinkEngineTest, EndCode15DeactivatesTheBlockWithMessage2501) {
  plc_.SetHighest('D', 50);
  FakeTag& beyond = Tag(u"DM100", DATATYPE_WORD);
  const std::u16string refused = u"Bad address in block [DM0100 to DM0100], Tag 'DM100' on device 'Channel1.Device1.'";
  ASSERT_TRUE(RunUntil([&] { return LogCount(refused) > 0; }));
  EXPECT_EQ(LogCount(refused), 1u);
  const std::size_t sent = frames_.size();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_EQ(frames_.size(), sent) << "the block is read no more";
  EXPECT_FALSE(LastGood(beyond).has_value());
  EXPECT_FALSE(device_->GetErrorState());
}

TEST_F(HostLinkEngineTest, WithADelayEachCharacterLeavesTwoTicksAfterTheOneBefore) {
  LoadSettings(u"<InterCharacterDelay>20</InterCharacterDelay>");
  plc_.SetWord('D', 100, 3);
  FakeTag& tag = Tag(u"DM100", DATATYPE_WORD);
  ASSERT_EQ(Read(tag), 3);
  ASSERT_GE(sentTicks_.size(), 17u);
  // The first character goes on the tick that takes the request, whose time the framework may
  // count towards the next one; from then on each character two ticks after the one before.
  EXPECT_GE(sentTicks_[1] - sentTicks_[0], kPassMs);
  // The frame has 17 characters including the CR; later ticks may belong to the next read. A delay
  // of 20 ms is two passes.
  for (std::size_t i = 2; i < 17; ++i) EXPECT_EQ(sentTicks_[i] - sentTicks_[i - 1], 2 * kPassMs) << i;
  EXPECT_EQ(frames_.front(), "@05RD0100000153*\r");
}

// RTS rises, the frame goes once the raise time has been counted down (from the tick that
// raised it), and RTS falls once the drop time has passed after the send, before the late
// answer comes.
TEST_F(HostLinkEngineTest, ManualRtsRisesForTheRaiseTimeAndFallsAfterTheDropTime) {
  _tagCOMPARAMS params;
  // The parameters are read first so that only the flow control changes.
  channel_->GetCommParams(params);
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 30;
  channel_->rtsDropMs = 20;
  // Longer than the drop time of 20 ms, so that RTS has to fall while the answer is still
  // outstanding.
  constexpr unsigned kLateMs = 120;
  Misbehave({.kind = FaultKind::Late, .ms = kLateMs});
  plc_.SetWord('D', 100, 4);
  FakeTag& tag = Tag(u"DM100", DATATYPE_WORD);
  ASSERT_EQ(Read(tag), 4);
  driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  const auto changes = port->rts.Events();
  ASSERT_FALSE(sentTicks_.empty());
  const DWORD sent = sentTicks_.front();
  ASSERT_GE(changes.size(), 2u);
  EXPECT_TRUE(changes.front().raised);
  // The tick that raises RTS already counts as one pass, so the frame leaves one pass short of 30
  // ms after it.
  EXPECT_EQ(sent - changes.front().tick, 30 - kPassMs);
  // Looks for the first fall; later reads may add more changes.
  const auto drop = std::find_if(changes.begin(), changes.end(), [](const auto& change) { return !change.raised; });
  ASSERT_NE(drop, changes.end());
  EXPECT_GE(drop->tick - sent, 20u);
  EXPECT_LT(drop->tick - sent, kLateMs);
}

// Leaves the driver a single attempt, so one bad answer is enough to fail a read.
class HostLinkOneAttemptTest : public HostLinkEngineTest {
 protected:
  HostLinkOneAttemptTest() : HostLinkEngineTest(1) {}
};

TEST_F(HostLinkOneAttemptTest, AWrongFcsFailsTheReadWithoutTheDeviceError) {
  Misbehave({.kind = FaultKind::BadCheck});
  // Read once a minute: only the one attempt of its first read reaches the line.
  FakeTag& tag = Tag(u"DM0", DATATYPE_WORD, true, 1, 60000);
  // Fifty passes are far less than the minute between reads, so a second frame could only be a
  // retry.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_FALSE(LastGood(tag).has_value());
  EXPECT_EQ(frames_.size(), 1u);
  EXPECT_FALSE(device_->GetErrorState());
}

}  // namespace
}  // namespace nx::omron::hostlink
