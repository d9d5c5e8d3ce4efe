// The driver in the test host against a simulated 505 controller on the fake port, on the
// simulated tick, in both framings: block reads and their frames, every memory and data type
// read and written, arrays in parts, a V bit read before its first write, error replies, the
// attempts running out, and the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/ti505/tests/sim/ti505/controller_505.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::ti505 {
namespace {

using driver_test::Bytes;
using driver_test::FakeTag;
using sim::Controller505;
using sim::FaultKind;

constexpr const WCHAR* kModule = u"cpser_fakeport_u.dll";
constexpr const WCHAR* kNitp = u"TI 500/505 - NITP";
constexpr const WCHAR* kTransparentByte = u"TI 500/505 - Transparent Byte";

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Each test runs once per framing; the parameter picks both the device model and the way the
// simulated controller talks, so the two agree.
class Ti505EngineTest : public sim::FakePortEngineTest, public ::testing::WithParamInterface<Framing> {
 protected:
  Ti505EngineTest()
      : FakePortEngineTest(sim_, {.module = kModule, .portFactoryExport = "Ti505SetPortFactory", .station = 0}) {}
  void SetUp() override { Start(GetParam() == Framing::Nitp ? kNitp : kTransparentByte); }

  // Searches the whole log for a part of a line, so a line logged earlier in the same test counts
  // too.
  bool Logged(std::u16string_view text) {
    return host_->Log().CountIf(
               [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }
  // Returns at once if the tag already has a good value, which may then be older than a change
  // just made in the controller; nullopt means none came in time.
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }

  // Must stay ahead of sim_, which is built on it: members are built in the order they are
  // declared.
  Controller505 plc_{GetParam()};
  sim::Simulator sim_{plc_};
};

TEST_P(Ti505EngineTest, EveryMemoryTypeReadsAndWrites) {
  // held and stored are raw words in the controller, read and written the values a client sees;
  // they differ for signed words and points.
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    Area area;
    std::uint32_t number;
    std::uint16_t held;
    double read;
    double written;
    std::uint16_t stored;  // what the controller holds after the write
  };
  // 0xFFFE reads as the SHORT -2, and -7 is stored as 0xFFF9. A point that is on reads as -1, the
  // Variant form of true. Drum steps end up within 1 to 16, so writing 20 to DSP2 leaves 16 and
  // writing 0 to DSC2 leaves 1. V1500 and WY2000 lie beyond the first 1024 elements.
  const std::vector<Case> cases{
      {u"V100", DATATYPE_WORD, Area::V, 100, 1234, 1234, 4321, 4321},
      {u"V1500", DATATYPE_SHORT, Area::V, 1500, 0xFFFE, -2, -7, 0xFFF9},
      {u"STW12", DATATYPE_WORD, Area::STW, 12, 77, 77, 78, 78},
      {u"WX5", DATATYPE_WORD, Area::WX, 5, 500, 500, 501, 501},
      {u"WY2000", DATATYPE_WORD, Area::WY, 2000, 9, 9, 10, 10},
      {u"TCP3", DATATYPE_WORD, Area::TCP, 3, 300, 300, 350, 350},
      {u"TCC3", DATATYPE_WORD, Area::TCC, 3, 120, 120, 60, 60},
      {u"DTB4", DATATYPE_WORD, Area::DTB, 4, 25, 25, 30, 30},
      {u"DSP2", DATATYPE_WORD, Area::DSP, 2, 5, 5, 20, 16},
      {u"DSC2", DATATYPE_WORD, Area::DSC, 2, 3, 3, 0, 1},
      {u"Y5", DATATYPE_BOOLEAN, Area::Y, 5, 1, -1, 0, 0},
      {u"C700", DATATYPE_BOOLEAN, Area::C, 700, 0, 0, 1, 1},
  };
  // Everything is set before the first tag exists, so the first good value of each tag is already
  // the expected one.
  for (const Case& c : cases) plc_.SetWord(c.area, c.number, c.held);
  plc_.SetWord(Area::DCC, 2, 44);
  plc_.SetStep(6, 12, 0x0102);
  std::vector<FakeTag*> tags;
  for (const Case& c : cases) tags.push_back(&Tag(c.address, c.type));
  // DCC is read-only, so this tag asks for read access and is left out of the writes below.
  FakeTag& count = Tag(u"DCC2", DATATYPE_WORD, true, 0);
  // Step 12 lies in the block of steps 9-16.
  FakeTag& preset = Tag(u"DCP6.12", DATATYPE_WORD);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Read(*tags[i]), cases[i].read) << Narrow(cases[i].address);
  }
  EXPECT_EQ(Read(count), 44);
  EXPECT_EQ(Read(preset), 0x0102);
  // Y5 is written with 0 and then C700 with 1, which gives the point states 2 and 3 checked at the
  // end.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_TRUE(WriteDone(*tags[i], Number(VT_R8, c.written))) << Narrow(c.address);
    EXPECT_EQ(plc_.Word(c.area, c.number), c.stored) << Narrow(c.address);
  }
  EXPECT_TRUE(WriteDone(preset, Number(VT_R8, 0x0304)));
  EXPECT_EQ(plc_.Step(6, 12), 0x0304);
  // Points go as 2 plus their state while UseTheForce is off.
  EXPECT_EQ(plc_.PointStates(), (std::vector<std::uint8_t>{2, 3}));
}

TEST_P(Ti505EngineTest, ThirtyTwoBitValuesGoMoreSignificantWordFirst) {
  // 1.5 as a 32-bit float is 0x3FC00000, so its upper word goes to the lower number.
  plc_.SetWord(Area::V, 10, 0x3FC0);  // 1.5
  plc_.SetWord(Area::V, 11, 0x0000);
  plc_.SetWord(Area::V, 20, 0x0001);
  plc_.SetWord(Area::V, 21, 0x0002);
  plc_.SetWord(Area::V, 30, 0x7F80);  // exponent 255: reads 0
  FakeTag& real = Tag(u"V10", DATATYPE_FLOAT);
  FakeTag& dword = Tag(u"V20", DATATYPE_DWORD);
  FakeTag& infinite = Tag(u"V30", DATATYPE_FLOAT);
  EXPECT_EQ(Read(real), 1.5);
  EXPECT_EQ(Read(dword), 0x00010002);
  EXPECT_EQ(Read(infinite), 0.0);
  // The value crosses into the extended range: its second word in page 1.
  FakeTag& crossing = Tag(u"V1024", DATATYPE_DWORD, false);
  // The tag is not scanned, so the write alone has to place both words: 5 in V1024 and 6 in V1025.
  EXPECT_TRUE(WriteDone(crossing, Number(VT_UI4, 0x00050006)));
  EXPECT_EQ(plc_.Word(Area::V, 1024), 5);
  EXPECT_EQ(plc_.Word(Area::V, 1025), 6);
}

TEST_P(Ti505EngineTest, ABitIsReadBeforeItsFirstWriteAndMergedIntoItsWord) {
  plc_.SetWord(Area::V, 100, 0x0100);
  // Not scanned, so there is no block data that the bit could be merged into.
  FakeTag& bit = Tag(u"V100.3", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(bit, Number(VT_BOOL, 1)));
  // Bit 3 is 0x0008; the 0x0100 that was there must survive.
  EXPECT_EQ(plc_.Word(Area::V, 100), 0x0108);
  const auto codes = plc_.Codes();
  // Exactly one read (code 1) and one write (code 2), in that order.
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], 1) << "the word is read first";
  EXPECT_EQ(codes[1], 2);
  // A scanned bit whose block read was good merges into the block's word as last read: the
  // block (two words) is read, the word alone never again.
  const auto wordRead = Sent().front();
  // Compares whole frames, so a block read of two words is not counted as a read of the word
  // alone.
  const auto wordReads = [&] {
    const auto sent = Sent();
    return std::count(sent.begin(), sent.end(), wordRead);
  };
  FakeTag& scanned = Tag(u"V100.0", DATATYPE_BOOLEAN);
  // Widens the block to two words; with V100 alone, its block read could not be told from the
  // single word read counted above.
  Tag(u"V101", DATATYPE_WORD);
  EXPECT_EQ(Read(scanned), 0.0);
  EXPECT_TRUE(WriteDone(scanned, Number(VT_BOOL, 1)));
  // Bit 0 is added to the 0x0108 left by the first write.
  EXPECT_EQ(plc_.Word(Area::V, 100), 0x0109);
  EXPECT_EQ(wordReads(), 1) << "no read first while the block's data is valid";
}

TEST_P(Ti505EngineTest, ABitIsReadAgainAfterAFailedReadOfItsBlock) {
  plc_.SetWord(Area::V, 200, 0x0001);
  FakeTag& scanned = Tag(u"V200.4", DATATYPE_BOOLEAN);
  Tag(u"V201", DATATYPE_WORD);
  EXPECT_EQ(Read(scanned), 0.0);
  // The block's reads fail: its data is no longer the controller's.
  sim_.SetPlan(sim::FaultPlan{}.For(sim_.Requests() + 1, 6, {.kind = FaultKind::Silent}));
  // Waits until the newest report is bad; Read above has made sure that there is at least one
  // report.
  ASSERT_TRUE(RunUntil([&] { return !scanned.reports.Events().back().good; }, 5000));
  plc_.SetWord(Area::V, 200, 0x0003);  // changed meanwhile
  // The line must answer again, since the write now needs both a read and a write to succeed.
  sim_.SetPlan({});
  const std::size_t before = plc_.Codes().size();
  EXPECT_TRUE(WriteDone(scanned, Number(VT_BOOL, 1)));
  // 0x0003 with bit 4 gives 0x0013; merging into the block's old 0x0001 would give 0x0011 and lose
  // the change.
  EXPECT_EQ(plc_.Word(Area::V, 200), 0x0013) << "the word read first, then written with the bit";
  // At least two more requests, because scan reads may come in between.
  EXPECT_GE(plc_.Codes().size(), before + 2);
}

TEST_P(Ti505EngineTest, Error17DeactivatesTheBlockWith2502) {
  plc_.SetWord(Area::TCP, 9, 5);
  // Scanning starts only after the fault plan is set, so that the very first block read meets the
  // error.
  FakeTag& preset = Tag(u"TCP9", DATATYPE_WORD, false);
  sim_.SetPlan(sim::FaultPlan{}.From(
      sim_.Requests() + 1, {.kind = FaultKind::OwnFault, .value = 17, .custom = Controller505::kErrorReplyFault}));
  host_->StartScan(preset);
  // The timer's current and preset values share a block, so the message names both types.
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Unable to read block starting at 'TCC/TCP9'"); })) << sim_.Record().Dump();
  EXPECT_TRUE(Logged(u"Error code 17"));
  const std::uint64_t asked = sim_.Requests();
  // The condition is never true, so this just lets time pass for any further request to show.
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(sim_.Requests(), asked) << "the block is not asked for again";
}

TEST_P(Ti505EngineTest, TheChannelTableHas100Slots) {
  std::vector<driver_test::FakeChannel*> channels;
  // The fixture's own channel takes one slot, so 99 more fill the table.
  for (int i = 1; i < 100; ++i) {
    // The letter and digit together make each name unique: i = 1 gives MoreB0, i = 26 MoreA1 and i
    // = 99 MoreV3.
    const std::u16string name =
        u"More" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + static_cast<char16_t>(u'0' + i / 26);
    channels.push_back(&host_->AddChannel(name.c_str()));
    host_->StartChannel(*channels.back());
  }
  driver_test::FakeChannel& extra = host_->AddChannel(u"Extra");
  EXPECT_ANY_THROW(host_->StartChannel(extra)) << "the 101st channel is refused";
  host_->StopChannel(*channels[5]);
  EXPECT_NO_THROW(host_->StartChannel(extra)) << "a slot set free is taken again";
}

TEST_P(Ti505EngineTest, ArraysGoInParts) {
  for (std::uint32_t n = 1; n <= 20; ++n) plc_.SetWord(Area::V, n, static_cast<std::uint16_t>(n * 10));
  FakeTag& array = Tag(u"V1[20]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return array.reports.Count() > 0 && array.reports.Events().back().good; }))
      << sim_.Record().Dump();
  // The 20 words need four reads in NITP and two in Transparent Byte. The equal count also shows
  // that no part was asked for twice.
  const std::size_t parts = GetParam() == Framing::Nitp ? 4 : 2;
  EXPECT_EQ(plc_.Codes().size(), parts);
  std::vector<std::uint16_t> values(20);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(500 + i);
  // One dimension of 20 elements counted from 0.
  SAFEARRAYBOUND bound{20, 0};
  VARIANT written;
  VariantInit(&written);
  written.vt = VT_ARRAY | VT_UI2;
  written.parray = SafeArrayCreate(VT_UI2, 1, &bound);
  std::copy(values.begin(), values.end(), static_cast<std::uint16_t*>(written.parray->pvData));
  EXPECT_TRUE(WriteDone(array, written));
  // Element 0 holds 500 and belongs to V1, hence 499 + n. Checking each word finds a part written
  // to the wrong place.
  for (std::uint32_t n = 1; n <= 20; ++n) EXPECT_EQ(plc_.Word(Area::V, n), 499 + n);
}

TEST_P(Ti505EngineTest, ErrorRepliesDeactivateOrRetry) {
  // Numbers above 5000 now get an error reply, which V6000 meets as error code 2.
  plc_.SetHighestNumber(5000);
  FakeTag& missing = Tag(u"V6000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Unable to read block starting at 'V6000'"); })) << sim_.Record().Dump();
  EXPECT_TRUE(Logged(u"Error code 2"));
  // Deactivated: the block is not asked for again.
  const std::uint64_t asked = sim_.Requests();
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(sim_.Requests(), asked);
  EXPECT_FALSE(LastGood(missing).has_value());
  // Error 5 uses an attempt: the next attempt is read.
  plc_.SetWord(Area::V, 10, 42);
  // Held back from scanning until the plan is set, so that the one planned error falls on its
  // first read.
  FakeTag& good = Tag(u"V10", DATATYPE_WORD, false);
  sim_.SetPlan(sim::FaultPlan{}.On(
      sim_.Requests() + 1, {.kind = FaultKind::OwnFault, .value = 5, .custom = Controller505::kErrorReplyFault}));
  host_->StartScan(good);
  EXPECT_EQ(Read(good), 42);
  // A refused write fails at once.
  sim_.SetPlan(sim::FaultPlan{}.On(
      sim_.Requests() + 1, {.kind = FaultKind::OwnFault, .value = 17, .custom = Controller505::kErrorReplyFault}));
  const std::uint64_t before = sim_.Requests();
  EXPECT_FALSE(WriteDone(good, Number(VT_R8, 7)));
  // One request and no more: this error is not tried again.
  EXPECT_EQ(sim_.Requests(), before + 1);
}

TEST_P(Ti505EngineTest, ASilentControllerRunsTheAttemptsOut) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"is not responding"); }, 5000));
  EXPECT_FALSE(LastGood(tag).has_value());
  // The controller is reported as not responding after three requests at the earliest.
  EXPECT_GE(sim_.Requests(), 3u);
}

TEST_P(Ti505EngineTest, FaultPlan) {
  FakeTag& value = Tag(u"V100", DATATYPE_WORD);
  // Far from V100, so the two tags are read in different blocks.
  FakeTag& counter = Tag(u"V3000", DATATYPE_WORD);
  plc_.CountRequestsAt(Area::V, 3000);
  const sim::Fault error{.kind = FaultKind::OwnFault, .value = 9, .custom = Controller505::kErrorReplyFault};
  // The two late replies lie on either side of the time-out. With fixCheck the check is made to
  // match the altered byte, so the check alone cannot tell such a frame from a good one.
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 6, .value = 0x01}}},
      {"data garbled, check fixed", {{.kind = FaultKind::Garble, .at = 3, .value = 0x01, .fixCheck = true}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"an error reply", {error}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent}, {.kind = FaultKind::Split, .ms = 20}, {.kind = FaultKind::BadCheck}, error},
       8,
       sim::ConnectFault::None,
       true},
  };
  channel_->PaceTick(&host_->Tick(), kPassMs);
  // setValue changes V100 in the controller itself, so the new value can reach the tag only
  // through a read.
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord(Area::V, 100, v); }},
                     cases);
}

// The last argument names the runs by framing instead of by index; GoogleTest accepts only
// letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Framings, Ti505EngineTest, ::testing::Values(Framing::Nitp, Framing::TransparentByte),
                         [](const auto& info) { return info.param == Framing::Nitp ? "Nitp" : "TransparentByte"; });

}  // namespace
}  // namespace nx::ti505
