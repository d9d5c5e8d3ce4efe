// The module in the driver test host against the simulators on loopback: the I/O unit's memory
// map over TCP and over UDP (a point read alone and a range as its block, the on and off
// addresses and masks of writes, a PID counter written where it is read, a wrong label that runs
// into the time-out, the power-up clear after a power cycle), and the controller's control
// engine over TCP (tags read together, batches of 16, a string alone, a Float write's command,
// a missing variable, the power-up clear after a restart).
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "drivers/kit/text/device_id.h"
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/plc_protocols/tests/sim/opto22_engine_codec.h"
#include "drivers/plc_protocols/tests/sim/opto22_unit_codec.h"
#include "drivers/protocols/optommp/memory_map.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/test_host/write_values.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::driver_test::WriteCompletion;
using namespace std::chrono_literals;
namespace sim = nx::sim;
namespace mmp = nx::protocols::optommp;

// Log lines and messages are UTF-16, while std::cout and gtest's failure output take UTF-8.
std::string Narrow(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

// The bool parameter is true for UDP and false for TCP, and it only chooses how the I/O unit is
// reached. The control engine is on TCP in both runs. Each test gets its own host, device and
// simulators, so the request and command lists that tests index start empty.
class OptoChannel : public ::testing::TestWithParam<bool> {
 protected:
  // The servers are members and so exist before this runs, which lets their ports be written into
  // the settings. The settings go in before StartChannel, and the tick starts last, once the
  // device is complete.
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_OPTO22_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Opto22", 1);
    device_->SetStringId(nx::kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    // The fault cases are built around these 300 ms: a reply split by 30 ms still fits, while one
    // that is 400 ms late comes after the time-out.
    device_->requestTimeoutMs = 300;
    device_->driverNum = 1;
    // Paired with the Release in TearDown.
    device_->AddRef();
    const bool udp = GetParam();
    Settings().SetIoUnitProtocol(udp ? nx::opto22::kUdp : nx::opto22::kTcp);
    Settings().SetIoUnitPort(udp ? unitUdp_.Port() : unitTcp_.Port());
    Settings().SetControlEnginePort(engineTcp_.Port());
    host_->StartChannel(*channel_);
    ticker_ = std::make_unique<nx::driver_test::RunningTick>(host_->Tick());
  }
  // The order matters: the ticker was given the host's tick, so it stops before the host goes. The
  // log belongs to the host, so it is printed before the reset, and only for a failed test.
  void TearDown() override {
    ticker_.reset();
    if (HasFailure()) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
    }
    device_->Release();
    host_.reset();
  }

  // The cast is unchecked. It holds because the device belongs to a channel of the module loaded
  // in SetUp, whose device properties are COptoDeviceProp.
  nx::opto22::COptoDeviceProp& Settings() { return *static_cast<nx::opto22::COptoDeviceProp*>(device_->CustomProp()); }
  // The address also serves as the tag's name. Pass scan as false for a tag that is only written,
  // or for one that ScanTogether will start; otherwise its first read may go out before the others
  // are waiting.
  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scan = true) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    if (scan) host_->StartScan(tag);
    return tag;
  }
  // The tags start scanning while the tick stands, so that their reads wait together.
  void ScanTogether(const std::vector<FakeTag*>& tags) {
    ticker_.reset();
    for (FakeTag* tag : tags) host_->StartScan(*tag);
    ticker_ = std::make_unique<nx::driver_test::RunningTick>(host_->Tick());
  }
  // Waits up to ten seconds for one good report. Bad reports on the way do not fail it, so tests
  // that forbid a good or a bad value count the reports themselves.
  static bool Good(const FakeTag& tag) {
    return tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s);
  }
  // The return value does not tell whether the device took the value: a write that the driver
  // refuses also returns true here, and its refusal arrives as a completion with result 0.
  bool WriteBool(FakeTag& tag, bool on, DWORD handle) {
    VARIANT v{};
    v.vt = VT_BOOL;
    v.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    return host_->WriteValue(tag, v, handle);
  }
  bool WriteLong(FakeTag& tag, LONG value, DWORD handle) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return host_->WriteValue(tag, v, handle);
  }
  // The count is the tag's total so far, not the number of new completions, so a second write to
  // the same tag waits for 2. The result is not looked at; a refused write counts as well.
  static bool Written(const FakeTag& tag, std::size_t count) {
    return tag.writes.WaitFor([](const WriteCompletion&) { return true; }, 10s) && tag.writes.WaitForCount(count, 10s);
  }
  // Matches block writes at exactly this address, so neither reads nor the quadlet write of a
  // power-up clear are among the results.
  std::vector<sim::Opto22UnitCodec::Received> WritesTo(std::uint32_t address) const {
    std::vector<sim::Opto22UnitCodec::Received> found;
    for (const auto& r : unit_.Requests()) {
      if (r.kind == mmp::Transaction::WriteBlock && r.address == address) found.push_back(r);
    }
    return found;
  }
  // After a power cycle, EU[3] reads `value` once the unit has had its `clears`th power-up clear.
  void PowerCycleAndRead(float value, std::size_t clears);
  // Compares the whole text, so a message must match to the last full stop.
  std::size_t Logged(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // Declaration order is part of the design: each simulator refers to its codec and each server to
  // its simulator, and destruction runs in reverse. Both unit servers share one simulator, so a
  // test stores words and inspects requests the same way whichever protocol is in use.
  sim::Opto22UnitCodec unit_;
  sim::Simulator unitSim_{unit_};
  sim::TcpServer unitTcp_{unitSim_, sim::TestLoopbackAddress()};
  sim::UdpServer unitUdp_{unitSim_, sim::TestLoopbackAddress()};
  sim::Opto22EngineCodec engine_;
  sim::Simulator engineSim_{engine_};
  sim::TcpServer engineTcp_{engineSim_, sim::TestLoopbackAddress()};
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker_;
};

TEST_P(OptoChannel, APointAloneReadsItsWordAndARangeItsBlock) {
  // EU[3] lies at 0xF0600000 + 3 * 4 = 0xF060000C. The unit's words carry floats as their bit
  // pattern, and 2.5 is exact in binary, so comparing with == below is sound.
  unit_.StoreWord(0xF060000C, std::bit_cast<std::uint32_t>(2.5f));
  FakeTag& eu = Tag(u"EU[3]", DATATYPE_FLOAT);
  ASSERT_TRUE(eu.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 2.5; }, 10s));
  // The very first request is already the read: a unit that has not been power cycled needs no
  // clear beforehand.
  const auto first = unit_.Requests().front();
  EXPECT_EQ(first.kind, mmp::Transaction::ReadBlock);
  EXPECT_EQ(first.address, 0xF060000Cu);
  EXPECT_EQ(first.length, 4u);
  FakeTag& all = Tag(u"EU[0-63]", DATATYPE_FLOAT_ARRAY);
  ASSERT_TRUE(Good(all));
  bool block = false;
  // EU[3] goes on being polled, so the block read can stand anywhere in the list. Its length is 64
  // elements of 4 bytes, which makes 256.
  for (const auto& r : unit_.Requests()) block = block || (r.address == 0xF0600000 && r.length == 256);
  EXPECT_TRUE(block);
}

TEST_P(OptoChannel, WritesGoToTheirOnOffAddressesAndMasks) {
  FakeTag& state = Tag(u"STATE[5]", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteBool(state, true, 1));
  ASSERT_TRUE(Written(state, 1));
  ASSERT_TRUE(WriteBool(state, false, 2));
  ASSERT_TRUE(Written(state, 2));
  // On and off both write the value 1; the address tells them apart. Point 5 gives the offset 5 *
  // 0x40 = 0x140 for on, and off is the next word, 0x144. A 0 written to the on address would not
  // switch the point off.
  const mmp::Bytes one{0, 0, 0, 1};
  ASSERT_EQ(WritesTo(0xF0900140).size(), 1u);
  EXPECT_EQ(WritesTo(0xF0900140).front().data, one);
  ASSERT_EQ(WritesTo(0xF0900144).size(), 1u);
  EXPECT_EQ(WritesTo(0xF0900144).front().data, one);

  FakeTag& hdd = Tag(u"HDD_STATE(2)[9]", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteBool(hdd, true, 3));
  ASSERT_TRUE(Written(hdd, 1));
  // Module 2 gives the offset 2 * 0x40 = 0x80. The first eight bytes are a big-endian mask with
  // point 0 in the lowest bit of byte 7, so point 9 is in byte 7 - 9 / 8 = 6 at bit 9 % 8 = 1,
  // which is 0x02.
  const auto masks = WritesTo(0xF180C080);
  ASSERT_EQ(masks.size(), 1u);
  ASSERT_EQ(masks.front().data.size(), 16u);
  EXPECT_EQ(masks.front().data[6], 0x02);

  FakeTag& counter = Tag(u"PID_SCAN_COUNTER[20]", DATATYPE_LONG, false);
  ASSERT_TRUE(WriteLong(counter, 7, 4));
  ASSERT_TRUE(Written(counter, 1));
  // Loops lie twelve to a block of 1024 bytes, 80 bytes each. For loop 20 that is block 1, place
  // 8: 1024 + 640 + 40 = 1704, so the address is 0xF20006A8. Multiplying 20 by 80 without the
  // blocks would land on another loop.
  const std::uint32_t readAddress = 0xF2000000 + 1024 * (20 / 12) + 80 * (20 % 12) + 40;
  EXPECT_EQ(WritesTo(readAddress).size(), 1u);
  // A completion result other than 0 means the write succeeded.
  for (const FakeTag* tag : {&state, &hdd, &counter}) {
    for (const WriteCompletion& w : tag->writes.Events()) EXPECT_NE(w.result, 0);
  }
}

TEST_P(OptoChannel, AResponseOfAnotherLabelRunsIntoTheTimeOut) {
  unit_.WrongLabels(true);
  FakeTag& eu = Tag(u"EU[3]", DATATYPE_FLOAT);
  ASSERT_TRUE(eu.reports.WaitFor([](const TagReport& r) { return !r.good; }, 10s));
  // The simulator did answer, so a driver that ignored the label would have given a good value
  // here.
  EXPECT_EQ(eu.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_TRUE(device_->errorStates.WaitFor([](bool error) { return error; }, 10s));
}

TEST_P(OptoChannel, AfterAPowerCycleTheUnitIsClearedAndTheRequestRepeated) {
  // Both rounds use the same unit, so its count of clears runs on from 1 to 2. The values differ
  // so that the second round cannot pass on what was read in the first.
  for (const bool shortened : {false, true}) {
    SCOPED_TRACE(shortened ? "a refusal of 12 bytes" : "a refusal of 16 bytes");
    unit_.ShortRefusals(shortened);
    PowerCycleAndRead(shortened ? 2.5f : 1.5f, shortened ? 2u : 1u);
  }
}

// Expects three requests in this order: the read that is refused, the clear, and the same read
// again. It has to return void for the ASSERT macros, and a failure in it ends only this call, not
// the caller's loop.
void OptoChannel::PowerCycleAndRead(float value, std::size_t clears) {
  const std::size_t before = unit_.Requests().size();
  unit_.PowerCycle();
  unit_.StoreWord(0xF060000C, std::bit_cast<std::uint32_t>(value));
  FakeTag& eu = Tag(u"EU[3]", DATATYPE_FLOAT);
  ASSERT_TRUE(eu.reports.WaitFor([&](const TagReport& r) { return r.good && r.number == value; }, 10s));
  // Without this the tag would keep polling into the next round, and requests counted from
  // `before` might be its reads instead of the new tag's.
  host_->StopScan(eu);
  EXPECT_EQ(unit_.PowerUpClears(), clears);
  const auto requests = unit_.Requests();
  ASSERT_GE(requests.size(), before + 3);
  EXPECT_EQ(requests[before + 1].address, mmp::kPowerUpClearAddress);
  EXPECT_EQ(requests[before + 2].address, 0xF060000Cu);
}

TEST_P(OptoChannel, ThreeObjectsAreReadWithOneCommand) {
  // The engine sends its objects little-endian, unlike the words of the I/O unit. In the
  // references, ^ precedes a numeric variable and * a string.
  engine_.Serve("^A", sim::LittleEndian(5));
  engine_.Serve("^B", sim::LittleEndian(std::bit_cast<std::uint32_t>(0.5f)));
  engine_.Serve("*C", {'h', 'i'});
  // A braced list is evaluated from left to right, so the tags are added and then started as A, B,
  // C, and the command is expected to name them in that order.
  const std::vector<FakeTag*> tags{&Tag(u"I32;VALUE;A", DATATYPE_LONG, false),
                                   &Tag(u"F;VALUE;B", DATATYPE_FLOAT, false),
                                   &Tag(u"S;VALUE;C", DATATYPE_STRING, false)};
  ScanTogether(tags);
  ASSERT_TRUE(tags[0]->reports.WaitFor([](const TagReport& r) { return r.good && r.number == 5; }, 10s));
  ASSERT_TRUE(tags[1]->reports.WaitFor([](const TagReport& r) { return r.good && r.number == 0.5; }, 10s));
  ASSERT_TRUE(tags[2]->reports.WaitFor([](const TagReport& r) { return r.good && r.text == u"hi"; }, 10s));
  // The string is last here, which lets it share the batch; the next test puts it first. Only the
  // end of the command is compared, as other text precedes the references.
  EXPECT_TRUE(engine_.Commands().front().ends_with(" ^A ^B *C\r")) << engine_.Commands().front();
}

TEST_P(OptoChannel, AStringThatLeadsABatchIsReadAlone) {
  engine_.Serve("*C", {'h', 'i'});
  engine_.Serve("^A", sim::LittleEndian(5));
  const std::vector<FakeTag*> tags{&Tag(u"S;VALUE;C", DATATYPE_STRING, false),
                                   &Tag(u"I32;VALUE;A", DATATYPE_LONG, false)};
  ScanTogether(tags);
  for (FakeTag* tag : tags) ASSERT_TRUE(Good(*tag));
  // The text from the carriage return onwards shows that *C is the only reference on its line. The
  // integer then needs a second command, although both tags were waiting together.
  EXPECT_TRUE(engine_.Commands().front().ends_with("\r1 *C\r")) << engine_.Commands().front();
  EXPECT_TRUE(engine_.Commands().at(1).ends_with(" ^A\r")) << engine_.Commands().at(1);
}

TEST_P(OptoChannel, TwentyWaitingReadsGoOutAsSixteenAndFour) {
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 20; ++i) {
    const std::u16string address = u"I32;VALUE;V" + nx::text::Utf8ToUtf16(std::to_string(i));
    engine_.Serve("^V" + std::to_string(i), sim::LittleEndian(static_cast<std::uint32_t>(i)));
    tags.push_back(&Tag(address.c_str(), DATATYPE_LONG, false));
  }
  ScanTogether(tags);
  // Every tag has its value before the commands are looked at, so both batches have been sent by
  // then. Polling may add more commands, but the first two remain the ones of interest.
  for (FakeTag* tag : tags) ASSERT_TRUE(Good(*tag));
  const std::string first = engine_.Commands().front();
  // Each integer reference brings one ^, so counting them counts the objects in the batch: 16 of
  // the 20, then the remaining 4.
  EXPECT_EQ(std::count(first.begin(), first.end(), '^'), 16) << first;
  const std::string second = engine_.Commands().at(1);
  EXPECT_EQ(std::count(second.begin(), second.end(), '^'), 4) << second;
}

TEST_P(OptoChannel, AFloatWriteSendsItsCommand) {
  FakeTag& setpoint = Tag(u"F;VALUE;Setpoint", DATATYPE_FLOAT, false);
  ASSERT_TRUE(nx::driver_test::WriteFloat(*host_, setpoint, 25.5f, 9));
  ASSERT_TRUE(Written(setpoint, 1));
  EXPECT_NE(setpoint.writes.Events().front().result, 0);
  ASSERT_FALSE(engine_.Commands().empty());
  // The value comes first, with six decimals, then the reference. The whole command is compared,
  // which also shows that a write does not begin with the 0.0 TX.OBJS line that a read has.
  EXPECT_EQ(engine_.Commands().front(), "25.500000 ^Setpoint @!\r");
}

TEST_P(OptoChannel, ABitIsSetInPlaceAndABitOfA64BitIntegerIsRefusedAtOnce) {
  FakeTag& flags = Tag(u"I32;VALUE.3;Flags", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteBool(flags, true, 1));
  ASSERT_TRUE(Written(flags, 1));
  EXPECT_NE(flags.writes.Events().front().result, 0);
  ASSERT_EQ(engine_.Commands().size(), 1u);
  // The engine fetches the variable, ORs in the mask for bit 3 and stores it, all within one
  // command. The driver therefore needs no read of its own, and the other bits keep what the
  // engine holds at that moment.
  EXPECT_EQ(engine_.Commands().front(), "^Flags @@ 3 >MASK OR ^Flags @!\r");
  FakeTag& wide = Tag(u"I64;VALUE.3;Big", DATATYPE_BOOLEAN, false);
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteBool(wide, true, 2));
  ASSERT_TRUE(Written(wide, 1));
  // The write was accepted for processing and then completed with 0. The command count below stays
  // at 1, so the decision was made before anything was sent.
  EXPECT_EQ(wide.writes.Events().front().result, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s) << "refused without waiting for a reply";
  EXPECT_EQ(engine_.Commands().size(), 1u) << "nothing sent for it";
}

TEST_P(OptoChannel, AMissingVariableReadsBadOnceLoggedWhileTheRestRead) {
  engine_.Serve("^A", sim::LittleEndian(1));
  FakeTag& a = Tag(u"I32;VALUE;A", DATATYPE_LONG, false);
  FakeTag& gone = Tag(u"I32;VALUE;Gone", DATATYPE_LONG, false);
  ScanTogether({&a, &gone});
  ASSERT_TRUE(Good(a));
  ASSERT_TRUE(gone.reports.WaitFor([](const TagReport& r) { return !r.good; }, 10s));
  // Three batches give the missing variable several chances to be logged again; checking after the
  // first would not prove that the message comes once.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return engine_.BatchReads() >= 3; }, 10s));
  const std::u16string message =
      u"Read failed for tag 'I32;VALUE;Gone' on device 'Channel1.Device1'. Object appears to be invalid in current "
      u"strategy.";
  EXPECT_EQ(Logged(message), 1u);
  EXPECT_EQ(gone.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

TEST_P(OptoChannel, AfterARestartTheEngineIsClearedAndTheReadRepeated) {
  engine_.Restart();
  engine_.Serve("^A", sim::LittleEndian(3));
  FakeTag& a = Tag(u"I32;VALUE;A", DATATYPE_LONG);
  ASSERT_TRUE(a.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 3; }, 10s));
  // The first command is the read that the restarted engine refuses, the second clears it, and the
  // third is the read repeated in full. The "A\r" is the clear command and has nothing to do with
  // the tag named A.
  const auto commands = engine_.Commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[1], "A\r");
  EXPECT_TRUE(commands[2].starts_with("0.0 TX.OBJS\r") && commands[2].ends_with(" ^A\r")) << commands[2];
}

TEST_P(OptoChannel, NoWrongValueWithGoodQualityWhateverTheUnitAnswers) {
  using sim::FaultKind;
  // SP_INTEGER[0] reads this address and SP_INTEGER[1] the word four bytes further on, which is
  // where setValue stores.
  unit_.CountRequestsAt(0xF0D81000);
  FakeTag& counter = Tag(u"SP_INTEGER[0]", DATATYPE_LONG);
  FakeTag& value = Tag(u"SP_INTEGER[1]", DATATYPE_LONG);
  // The garbled bytes are chosen by their place in the response header: 2 holds the label, 3 the
  // transaction code and 13 the low byte of the length. Some cases can still end in a good
  // reading, such as the split reply; the rule tested is that a good reading is never a wrong one.
  sim::RunFaultCases({.simulator = unitSim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { unit_.StoreWord(0xF0D81004, v); }},
                     {
                         {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
                         {.name = "another label", .faults = {{.kind = FaultKind::WrongSequence}}},
                         {.name = "a garbled label", .faults = {{.kind = FaultKind::Garble, .at = 2, .value = 0x04}}},
                         {.name = "a garbled code", .faults = {{.kind = FaultKind::Garble, .at = 3, .value = 0x30}}},
                         {.name = "a garbled length", .faults = {{.kind = FaultKind::Garble, .at = 13, .value = 0x04}}},
                         {.name = "the reply before", .faults = {{.kind = FaultKind::StaleReply}}},
                         {.name = "the reply twice", .faults = {{.kind = FaultKind::RepeatedReply}}},
                         {.name = "split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
                         {.name = "late", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
                         {.name = "cut short", .faults = {{.kind = FaultKind::HangUp, .at = 10}}},
                     });
}

TEST_P(OptoChannel, NoWrongValueWithGoodQualityWhateverTheEngineAnswers) {
  // The parameter changes only the I/O unit's protocol, so a second run would repeat the first.
  if (GetParam()) GTEST_SKIP() << "the engine is reached over TCP";
  using sim::FaultKind;
  engine_.CountBatchesIn("^Counter");
  FakeTag& counter = Tag(u"I32;VALUE;Counter", DATATYPE_LONG, false);
  FakeTag& value = Tag(u"I32;VALUE;Value", DATATYPE_LONG, false);
  // Started together, both variables are named in one batch, so a reply that carries the counter
  // carries the value too.
  ScanTogether({&counter, &value});
  sim::RunFaultCases({.simulator = engineSim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { engine_.Serve("^Value", sim::LittleEndian(v)); }},
                     {
                         {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
                         {.name = "the reply before", .faults = {{.kind = FaultKind::StaleReply}}},
                         {.name = "split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
                         {.name = "byte by byte", .faults = {{.kind = FaultKind::ByteByByte, .ms = 2}}},
                         {.name = "late", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
                         {.name = "cut short", .faults = {{.kind = FaultKind::HangUp, .at = 12}}},
                     });
}

TEST_P(OptoChannel, TsharkDecodesTheMemoryMapTraffic) {
  if (GetParam()) GTEST_SKIP() << "read over TCP";
  if (nx::test::RunCommand("command -v tshark && command -v text2pcap").status != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  // The power cycle makes the driver send its clear, the only quadlet write in this traffic.
  // Without it the count of transaction codes at the end would stop at four.
  unit_.PowerCycle();
  FakeTag& eu = Tag(u"EU[0-3]", DATATYPE_FLOAT_ARRAY);
  ASSERT_TRUE(Good(eu));
  FakeTag& state = Tag(u"STATE[5]", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteBool(state, true, 1));
  ASSERT_TRUE(Written(state, 1));
  // One snapshot of the record: the channel goes on polling meanwhile.
  const std::string input = unitSim_.Record().Text2pcapInput();
  std::size_t given = 0;
  for (std::size_t at = 0; at < input.size();) {
    if (input.compare(at, 2, "I ") == 0 || input.compare(at, 2, "O ") == 0) ++given;
    const std::size_t end = input.find('\n', at);
    at = end == std::string::npos ? input.size() : end + 1;
  }
  TempFolder folder;
  folder.WriteAll("frames.txt", input);
  const std::string text = folder.Os("frames.txt").string();
  const std::string capture = folder.Os("frames.pcapng").string();
  // The record holds only the payload: -T adds TCP headers with these ports, -D reads the
  // direction letters and -t the times.
  ASSERT_EQ(
      nx::test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,2001 '" + text + "' '" + capture + "'").status,
      0);
  // The capture is decoded as OptoMMP by port, and the display filter drops frames that tshark
  // does not recognise. Each remaining frame gives one line: its code, a tab, and text only if it
  // is malformed. Errors go to /dev/null so that warnings are not counted as frames.
  const nx::test::CommandRun decoded =
      nx::test::RunCommand("(tshark -r '" + capture +
                           "' -d tcp.port==2001,optommp -Y optommp -T fields -e optommp.tcode -e _ws.malformed "
                           "2>/dev/null)");
  ASSERT_EQ(decoded.status, 0) << decoded.output;
  std::size_t frames = 0;
  std::set<std::string> codes;
  for (std::size_t at = 0; at < decoded.output.size();) {
    const std::size_t end = decoded.output.find('\n', at);
    const std::string line = decoded.output.substr(at, end - at);
    at = end == std::string::npos ? decoded.output.size() : end + 1;
    ++frames;
    // The tab has to be the last character, which means that the malformed field is empty.
    EXPECT_EQ(line.find('\t') + 1, line.size()) << "malformed: " << line;
    codes.insert(line.substr(0, line.find('\t')));
  }
  // Equal numbers show that no recorded frame was dropped by the filter.
  EXPECT_EQ(frames, given) << input << decoded.output;
  EXPECT_GE(codes.size(), 5u) << "read block, write block, write quadlet and their two responses";
}

TEST_P(OptoChannel, TagGenerationImportsTheDevicesBrowserDatabase) {
  if (GetParam()) GTEST_SKIP() << "the import does not depend on the protocol";
  TempFolder folder;
  std::string text;
  // Nine lines stand before the first record, as the file's header.
  for (int i = 1; i <= 9; ++i) text += "header\r\n";
  const std::string device = nx::text::Utf16ToUtf8(std::u16string(device_->GetStringId()));
  // The seventh field holds the item, whose bracketed part names the kind of connection and the
  // device. The device's own ID is used so that the records belong to it; the names handed over
  // keep only what follows the bracket.
  text += "a,b,c,d,e,f,\"[MMIO|IP|TCP:" + device + ":2001]EU[3]\"\r\n";
  text += "a,b,c,d,e,f,\"[CONT|IP|TCP:" + device + ":22001]F;VALUE;Setpoint\"\r\n";
  folder.WriteAll("unit.bdb", text);
  Settings().SetImportFile(CString(nx::text::Utf8ToUtf16(folder.Os("unit.bdb").string()).c_str()));
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(1, 10s));
  const auto handed = channel_->generatedTags.Events().front();
  EXPECT_FALSE(handed.failed) << Narrow(handed.message);
  EXPECT_EQ(handed.names, (std::vector<std::u16string>{u"EU[3]", u"F;VALUE;Setpoint"}));
  EXPECT_EQ(
      Logged(u"Importing tag database from file: '" + nx::text::Utf8ToUtf16(folder.Os("unit.bdb").string()) + u"'."),
      1u);
}

TEST_P(OptoChannel, AnImportFileThatCannotBeOpenedHandsOverItsError) {
  if (GetParam()) GTEST_SKIP() << "the import does not depend on the protocol";
  Settings().SetImportFile(CString(u"/nonexistent/folder/unit.bdb"));
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  // A failed import is handed over too, once, with its message and no names, so whoever waits for
  // the tags is not left waiting.
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(1, 10s));
  const auto handed = channel_->generatedTags.Events().front();
  EXPECT_TRUE(handed.failed);
  EXPECT_FALSE(handed.message.empty());
  EXPECT_TRUE(handed.names.empty());
}

TEST(OptoModule, ProjectsThatNameTheModelOptoMmpOpenWithOpto22) {
  DriverHost host(NX_OPTO22_MODULE);
  using Rename = const WCHAR* (*)(const WCHAR*);
  // The function is looked up by its exported name, so renaming it in the module breaks this at
  // run time, not at compile time.
  auto rename = reinterpret_cast<Rename>(GetProcAddress(host.Module(), "fn_GetNewModelName"));
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(std::u16string(rename(u"optommp")), u"Opto22");
  const WCHAR* other = u"Other";
  // Pointers are compared here, not texts: a name with no replacement comes back as the very
  // pointer passed in.
  EXPECT_EQ(rename(other), other);
  // The model is found whatever its case.
  EXPECT_EQ(host.Entry().GetModelIndex(u"OPTO22"), 0);
}

// The generator turns the parameter into the end of the test's name, so a failure shows Tcp or Udp
// instead of an index.
INSTANTIATE_TEST_SUITE_P(OverTcpAndUdp, OptoChannel, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Udp" : "Tcp"); });

}  // namespace
