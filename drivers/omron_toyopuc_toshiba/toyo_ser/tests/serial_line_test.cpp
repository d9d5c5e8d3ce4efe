// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end two simulated PC2-series stations hold: every area read and written, the golden frames,
// the response-time setting, the write enable, the error codes, attempts, the multi-point reads
// and the statistics tags, and the shared fault cases with the controller's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_serial_controller.h"
#include "drivers/test_host/write_number.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::toyopuc::serial {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::ToyopucSerialController;

constexpr LONG kPort = 24;
constexpr const WCHAR* kModel = u"PC2 Series";

std::vector<std::string> Requests(const sim::Simulator& simulator) {
  std::vector<std::string> texts;
  for (const auto& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    texts.emplace_back(frame.begin(), frame.end());
  }
  return texts;
}

// The simulator passes its own faults through by number: `custom` says that the answer is to be an
// error response, and `value` which code it carries.
sim::Fault ErrorCode(std::uint8_t code) {
  return {.kind = FaultKind::OwnFault, .value = code, .custom = ToyopucSerialController::kErrorCodeFault};
}

// Two stations share one line, each behind its own simulator, so a test can count and disturb the
// requests of one without touching the other. Device1 and Device9 have a time-out of 300 ms and
// two attempts unless Open is told otherwise. The tests run in real time and wait with RunUntil.
class ToyoSerLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override { Open(); }

  void Open(int attempts = 2) {
    // The skip returns from Open alone, so a SetUp that calls Open must have nothing after it that
    // needs the line.
    if (!OpenLine(line_, {.module = TOYO_SER_MODULE, .port = kPort, .baud = 9600})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", kModel, 1, 300, attempts);
    nine_ = &AddDevice(u"Device9", kModel, 9, 300, attempts);
    nine_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  // The requests the station got since the last call.
  std::vector<std::string> TakeRequests(sim::Simulator& simulator) {
    std::vector<std::string> requests = Requests(simulator);
    // Cleared once copied, so that the next call, or a test that indexes from 0, starts with the
    // requests sent after this point.
    simulator.Record().Clear();
    return requests;
  }

  bool Write(FakeTag& tag, VARTYPE type, LONG value) {
    // Counted before the write is issued, so an earlier result of the same tag is not taken for
    // the new one. True means that the write has ended, not that it succeeded; tests look at its
    // result for that.
    const std::size_t before = tag.writes.Count();
    if (!driver_test::WriteNumber(*host_, tag, type, value)) return false;
    return RunUntil([&] { return tag.writes.Count() > before; });
  }

  std::string LogText() const {
    std::string text;
    for (const auto& line : host_->Log().Events()) text += text::Utf16ToUtf8(line.text) + "\n";
    return text;
  }

  bool Logged(std::u16string_view text) const {
    const auto lines = host_->Log().Events();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // The order of declaration matters: the simulators refer to the controllers and the line to the
  // simulators, so each is built after what it uses and destroyed before it.
  ToyopucSerialController plc1_{1};
  ToyopucSerialController plc9_{9};
  sim::Simulator sim1_{plc1_};
  sim::Simulator sim9_{plc9_};
  sim::PtyServer line_{{&sim1_, &sim9_}};
  driver_test::FakeDevice* device_ = nullptr;
  driver_test::FakeDevice* nine_ = nullptr;
};

// Both tags lie in one window, so the first request must already cover D0100 to D0101. In the
// frame, 01 is the station, the 0 before RDR the response time, D01000101 the area with first and
// last word, and 81 the checksum before the carriage return.
TEST_F(ToyoSerLineTest, GoldenFramesOfABlockReadAndOfStationNine) {
  plc1_.SetWord('D', 0x100, 1234);
  plc1_.SetWord('D', 0x101, 5678);
  plc9_.SetWord('R', 0x10, 99);
  FakeTag& first = Tag(*device_, u"D0100", DATATYPE_WORD);
  FakeTag& second = Tag(*device_, u"D0101", DATATYPE_WORD);
  FakeTag& other = Tag(*nine_, u"R0010", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second) && LastGood(other); }))
      << sim1_.Record().Dump();
  EXPECT_EQ(LastGood(first), 1234.0);
  EXPECT_EQ(LastGood(second), 5678.0);
  EXPECT_EQ(LastGood(other), 99.0);
  EXPECT_EQ(Requests(sim1_).front(), "::01?0RDRD0100010181\r");
  const auto nine = Requests(sim9_);
  // Station 9 is sent in octal, as 11. The rest of the frame is left open, since the golden frame
  // above pins the format.
  EXPECT_TRUE(std::any_of(nine.begin(), nine.end(), [](const std::string& r) {
    return r.starts_with("::11?0RDRR0010");
  })) << sim9_.Record().Dump();
}

// Takes each area through a write and a read back. The word in the controller is checked between
// the two, so an encoding error cannot be hidden by a decoding error that mirrors it. BCD shows
// the difference: 1234 must be stored as 0x1234.
TEST_F(ToyoSerLineTest, EveryAreaReadsAndWritesWithEachType) {
  struct {
    const char16_t* address;
    DATATYPE type;
    VARTYPE variant;
    LONG value;
    char area;
    std::uint16_t word;
    std::uint16_t stored;  // the word once written (its other bits cleared first)
  } kCases[] = {
      {u"P001F", DATATYPE_WORD, VT_UI2, 0x1111, 'P', 0x1F, 0x1111},
      {u"K002F", DATATYPE_WORD, VT_UI2, 0x2222, 'K', 0x2F, 0x2222},
      {u"V000F", DATATYPE_WORD, VT_UI2, 0x3333, 'V', 0x0F, 0x3333},
      {u"T0001", DATATYPE_SHORT, VT_I2, -2, 'T', 0x01, 0xFFFE},
      {u"C0002", DATATYPE_WORD, VT_UI2, 0x4444, 'C', 0x02, 0x4444},
      {u"L0013", DATATYPE_BOOLEAN, VT_BOOL, -1, 'L', 0x01, 0x0008},
      {u"X0010", DATATYPE_BOOLEAN, VT_BOOL, -1, 'X', 0x01, 0x0001},
      {u"Y007F", DATATYPE_WORD, VT_UI2, 0x5555, 'Y', 0x7F, 0x5555},
      {u"M0004H", DATATYPE_BYTE, VT_UI1, 0xAB, 'M', 0x04, 0xAB00},
      {u"S03FF", DATATYPE_BCD, VT_UI2, 1234, 'S', 0x3FF, 0x1234},
      {u"N0001L", DATATYPE_BYTE, VT_UI1, 0x7F, 'N', 0x01, 0x007F},
      {u"R0010", DATATYPE_WORD, VT_UI2, 0x6666, 'R', 0x10, 0x6666},
      {u"D2FFE", DATATYPE_DWORD, VT_UI4, 0x12345678, 'D', 0x2FFE, 0x5678},
      {u"B0100", DATATYPE_LBCD, VT_UI4, 12345678, 'B', 0x100, 0x5678},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    // Created without scanning, so the write is sent and checked before the tag's first read.
    FakeTag& tag = Tag(*device_, c.address, c.type, 1, false);
    ASSERT_TRUE(Write(tag, c.variant, c.value)) << sim1_.Record().Dump();
    EXPECT_NE(tag.writes.Last()->result, 0);
    EXPECT_EQ(plc1_.Word(c.area, c.word), c.stored);
    host_->StartScan(tag);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim1_.Record().Dump();
    // Booleans read back as -1, the variant form of true, which is also what was written.
    EXPECT_EQ(*LastGood(tag), static_cast<double>(c.value));
    // Stopped so that the finished tags do not add reads while the following rows run.
    host_->StopScan(tag);
  }
  // The table holds just the lower word of the two 32-bit rows; their upper words belong in the
  // next address.
  EXPECT_EQ(plc1_.Word('D', 0x2FFF), 0x1234);
  EXPECT_EQ(plc1_.Word('B', 0x101), 0x1234);
}

TEST_F(ToyoSerLineTest, AWriteProtectedControllerGetsTheWriteEnableAndThenTheWriteAgain) {
  plc1_.SetWriteProtected(true);
  FakeTag& tag = Tag(*device_, u"D0100", DATATYPE_WORD, 1, false);
  // Drops what came before, so that the three requests of the write can be counted from 0.
  TakeRequests(sim1_);
  ASSERT_TRUE(Write(tag, VT_UI2, 77));
  EXPECT_NE(tag.writes.Last()->result, 0);
  EXPECT_EQ(plc1_.Word('D', 0x100), 77);
  const auto requests = TakeRequests(sim1_);
  // The refused write, the write enable and the write again. One write of the client covers all
  // three, and its result is that of the last.
  ASSERT_EQ(requests.size(), 3u);
  // The command begins at index 6, behind the six characters of a header such as "::01?0".
  EXPECT_EQ(requests[0].substr(6, 4), "WDRD");
  // Fixes the first ten characters only; the rest is compared with itself.
  EXPECT_EQ(requests[1], "::01?0EWR5" + requests[1].substr(10));
  EXPECT_EQ(requests[2], requests[0]);
}

// Tells a retry started by the bad answer from one started by the time-out, by measuring from the
// answer to the next request. The resend has to be the same frame as the first.
TEST_F(ToyoSerLineTest, AWrongChecksumIsSentAgainAbout30MsLater) {
  sim1_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::BadCheck}));
  FakeTag& tag = Tag(*device_, u"D0100", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  // The recorder keeps a request in the pieces the line delivered it in: the resend is the
  // first piece to the device after the first answer.
  const auto events = sim1_.Record().Events();
  const auto answer = std::find_if(events.begin(), events.end(),
                                   [](const auto& e) { return e.direction == sim::Direction::FromDevice; });
  ASSERT_NE(answer, events.end());
  // The search starts at the answer, so the original request is not found again.
  const auto resent =
      std::find_if(answer, events.end(), [](const auto& e) { return e.direction == sim::Direction::ToDevice; });
  ASSERT_NE(resent, events.end()) << sim1_.Record().Dump();
  EXPECT_EQ(Requests(sim1_)[0], Requests(sim1_)[1]);
  // Well inside the 300 ms time-out: the bad answer itself starts the retry.
  EXPECT_GE(resent->ms - answer->ms, 20u) << sim1_.Record().Dump();
  EXPECT_LT(resent->ms - answer->ms, 200u);
}

// Three outcomes by error code: 0x0A and 0x0D are sent again, 0x3F takes the block out of the scan
// with a message, and 0x21 fails the read without another attempt.
TEST_F(ToyoSerLineTest, ErrorCodesRetryDeactivateOrFailAtOnce) {
  FakeTag& tag = Tag(*device_, u"D0200", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  for (const std::uint8_t busy : {0x0A, 0x0D}) {
    SCOPED_TRACE(busy);
    // Hits just the next request, so the retry after it gets a proper answer.
    sim1_.SetPlan(sim::FaultPlan().On(sim1_.Requests() + 1, ErrorCode(busy)));
    const std::size_t before = tag.reports.Count();
    // Waits for two further reports, so the read that met the busy code has been reported by then.
    ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() > before + 1; }));
    for (const auto& report : tag.reports.Events()) EXPECT_TRUE(report.good) << "retried, not failed";
  }
  // Another code: the read fails at once, one send for all the device's attempts.
  sim1_.SetPlan(sim::FaultPlan().From(sim1_.Requests() + 1, ErrorCode(0x21)));
  TakeRequests(sim1_);
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Last() && !tag.reports.Last()->good; }));
  EXPECT_EQ(TakeRequests(sim1_).size(), 1u);
  // 0x3F: the block is deactivated with its message.
  sim1_.SetPlan(sim::FaultPlan().From(sim1_.Requests() + 1, ErrorCode(0x3F)));
  // A fresh tag in another area, so its block has not been read before and its first request meets
  // the code.
  FakeTag& refused = Tag(*device_, u"R0005", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] {
    return Logged(u"Bad address in block starting at [R0005] on device 'Channel1.Device1.'");
  })) << LogText();
  TakeRequests(sim1_);
  // Watches for one second after the record was cleared; a request with RDRR in it would be
  // another read of area R.
  ASSERT_FALSE(
      RunUntil([&] { return !Requests(sim1_).empty() && Requests(sim1_).back().find("RDRR") != std::string::npos; },
               std::chrono::seconds(1)))
      << "a deactivated block is not read again";
  // The refused tag never had a good value, not even an initial one.
  EXPECT_FALSE(LastGood(refused));
}

// With no answer at all, the device must go into error after its two attempts. The requests are
// counted as soon as that state shows, so a third send would be seen.
TEST_F(ToyoSerLineTest, ASilentDeviceGetsEachRequestAtMostAttemptsTimes) {
  sim1_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(*device_, u"D0100", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return device_->errorStates.Last().value_or(false); }));
  EXPECT_EQ(Requests(sim1_).size(), 2u) << "two attempts, two sends\n" << sim1_.Record().Dump();
  ASSERT_TRUE(device_->errorStates.Last());
  EXPECT_TRUE(*device_->errorStates.Last());
}

// Three "#" tags of different areas and sizes come from one register and read pair; the 32-bit one
// takes two points. Then a read is left unanswered, to show that the retry begins with the
// register again.
TEST_F(ToyoSerLineTest, MultiPointTagsAreReadWithRegisterThenReadAndAgainFromRegisterAfterATimeOut) {
  plc1_.SetWord('D', 0x100, 11);
  plc1_.SetWord('X', 0x01, 0x0001);
  plc1_.SetWord('R', 0x20, 0x5678);
  plc1_.SetWord('R', 0x21, 0x1234);
  FakeTag& word = Tag(*device_, u"#D0100", DATATYPE_WORD);
  FakeTag& bit = Tag(*device_, u"#X0010", DATATYPE_BOOLEAN);
  FakeTag& dword = Tag(*device_, u"#R0020", DATATYPE_DWORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) && LastGood(bit) && LastGood(dword); })) << sim1_.Record().Dump();
  EXPECT_EQ(LastGood(word), 11.0);
  EXPECT_EQ(LastGood(bit), -1.0);
  EXPECT_EQ(LastGood(dword), static_cast<double>(0x12345678));
  auto commands = plc1_.Commands();
  // Looks at the commands the controller took, in order: the points must be registered before they
  // are read.
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0], "RDA");
  EXPECT_EQ(commands[1], "RDM");

  // The read's answer missing: the pair starts over with the register, never with the read.
  // Requests alternate, so a read a few requests ahead is known by its number.
  const std::uint64_t last = sim1_.Requests();
  const bool lastWasRead = Requests(sim1_).back().substr(6, 3) == "RDM";
  // The requests alternate, so after a read the next ones are RDA, RDM, RDA, RDM and the fourth is
  // a read; after a register it is the third. Aiming that far ahead leaves time to set the plan
  // before the request is sent.
  const std::uint64_t silentRead = last + (lastWasRead ? 4 : 3);
  sim1_.SetPlan(sim::FaultPlan().On(silentRead, {.kind = FaultKind::Silent}));
  // Four more requests take the sequence past the silent read, its retry and the pair that
  // follows.
  ASSERT_TRUE(RunUntil([&] { return sim1_.Requests() >= silentRead + 4; }));
  std::string sequence;
  for (const std::string& request : Requests(sim1_)) sequence += request.substr(6, 3) + " ";
  // Two reads in a row would mean that the read was retried alone; two registers in a row, that
  // one was sent without its read.
  EXPECT_EQ(sequence.find("RDM RDM"), std::string::npos) << sequence;
  EXPECT_EQ(sequence.find("RDA RDA"), std::string::npos) << sequence;
  EXPECT_EQ(LastGood(word), 11.0);
}

TEST_F(ToyoSerLineTest, AnAnswerOneWordShortIsRejected) {
  plc1_.SetWord('D', 0x100, 1);
  plc1_.SetWord('D', 0x101, 2);
  // Affects the first answer alone: the checksum is no help here, so the driver has to notice the
  // missing word by the length.
  sim1_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::OwnFault, .custom = ToyopucSerialController::kShortFault}));
  FakeTag& first = Tag(*device_, u"D0100", DATATYPE_WORD);
  FakeTag& second = Tag(*device_, u"D0101", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second); }));
  EXPECT_EQ(LastGood(second), 2.0);
  const auto requests = Requests(sim1_);
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], requests[1]) << "the short answer was sent again";
  // No report may be bad, as the second attempt succeeds within the same read.
  for (const auto& report : second.reports.Events()) EXPECT_TRUE(report.good);
}

// Device counters are kept by device and channel counters across devices: Device9 has no tags that
// need the line, so its own reads stay at 0 while the channel's count, asked through the same
// device, goes up.
TEST_F(ToyoSerLineTest, StatisticsCountAndResetPerDeviceId) {
  FakeTag& tag = Tag(*device_, u"D0100", DATATYPE_WORD);
  FakeTag& reads = Tag(*device_, u"_DeviceReadsPerformed", DATATYPE_LONG);
  FakeTag& writes = Tag(*device_, u"_DeviceWritesPerformed", DATATYPE_LONG);
  FakeTag& otherReads = Tag(*nine_, u"_DeviceReadsPerformed", DATATYPE_LONG);
  FakeTag& channelReads = Tag(*nine_, u"_ChannelReadsPerformed", DATATYPE_LONG);
  FakeTag& timeouts = Tag(*device_, u"_DeviceTimeouts", DATATYPE_LONG);
  // An empty optional compares less than any number, so the condition stays false until both tags
  // have a good value.
  ASSERT_TRUE(RunUntil([&] { return LastGood(reads) > 2.0 && LastGood(channelReads) > 2.0; }));
  EXPECT_EQ(LastGood(otherReads), 0.0) << "device 9 has read nothing";
  EXPECT_EQ(LastGood(writes), 0.0);
  FakeTag& written = Tag(*device_, u"D0102", DATATYPE_WORD, 1, false);
  ASSERT_TRUE(Write(written, VT_UI2, 5));
  ASSERT_TRUE(RunUntil([&] { return LastGood(writes) == 1.0; }));

  // One request goes unanswered and its retry succeeds: the time-out is counted once, and D0100
  // keeps its good value.
  sim1_.SetPlan(sim::FaultPlan().On(sim1_.Requests() + 1, {.kind = FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return LastGood(timeouts) == 1.0; }));

  // Writing to a statistics tag resets it and sends nothing to the controller's memory.
  ASSERT_TRUE(Write(reads, VT_I4, 0));
  EXPECT_NE(reads.writes.Last()->result, 0);
  // The count was above 2 before, so a value below 3 proves the reset. An exact 0 might be missed,
  // because D0100 is still being read.
  ASSERT_TRUE(RunUntil([&] { return LastGood(reads) < 3.0; }));
  EXPECT_TRUE(LastGood(tag).has_value());
}

// Runs the shared serial faults and the controller's own against two tags of one block. A fault
// may cost a read or turn it bad, but no altered value may be reported as good.
TEST_F(ToyoSerLineTest, NoWrongValueWithGoodQualityWhateverTheControllerAnswers) {
  // D0101 follows the number of requests, so its value moves on as the controller is asked and
  // gives the cases a measure of progress beside the fixed word.
  plc1_.CountRequestsAt('D', 0x101);
  FakeTag& value = Tag(*device_, u"D0100", DATATYPE_WORD);
  FakeTag& counter = Tag(*device_, u"D0101", DATATYPE_WORD);
  std::vector<sim::FaultCase> cases = sim::SerialLineFaultCases();
  const auto own = [](int kind, std::uint8_t value) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = value, .custom = kind};
  };
  cases.push_back({"busy (0x0A)", {ErrorCode(0x0A)}});
  cases.push_back({"busy (0x0D)", {ErrorCode(0x0D)}});
  cases.push_back({"another error code", {ErrorCode(0x21)}});
  // The frame is well formed but repeats the wrong command, so the echo has to be compared to
  // catch it.
  cases.push_back({"a wrong echo", {own(ToyopucSerialController::kWrongEchoFault, 'X')}});
  cases.push_back({"one word short", {own(ToyopucSerialController::kShortFault, 0)}});
  // Damages the first byte, where the receiver looks for the start of a response.
  cases.push_back({"a garbled start", {{.kind = FaultKind::Garble, .at = 0, .value = 0x01}}});
  sim::RunFaultCases({.simulator = sim1_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc1_.SetWord('D', 0x100, v); },
                      .run = RealClockRun()},
                     cases);
}

class ToyoSerResponseTimeTest : public ToyoSerLineTest {
 protected:
  // The setting is written before Open loads the module and starts the channel, so it is there
  // when the driver starts.
  void SetUp() override {
    registry_.SetDriverDword(u"Toyopuc Serial", u"ResponseTime", 20);
    Open();
  }
};

TEST_F(ToyoSerResponseTimeTest, AResponseTimeAboveFifteenIsSentAsF) {
  FakeTag& tag = Tag(*device_, u"D0100", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  // The response time has one hex digit in the header, at index 5, so the configured 20 goes out
  // as F, the highest it can show.
  EXPECT_EQ(Requests(sim1_).front().substr(0, 6), "::01?F");
}

}  // namespace
}  // namespace nx::toyopuc::serial
