// The driver in the test host against a simulated programming port on the fake port, on the
// simulated tick: the three start-up jobs, reads in both memory and address forms, a flag bit
// written after a read of its byte, counter and timer writes, a counter's edge bits, a missing
// data block, a configuration reply of the wrong length, the whole job's time-out and the
// stalled tick, a start-up again after a final failure, and the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/protocols/s5/as511_link.h"
#include "drivers/siemens/tests/sim/s5/as511_port.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::s5_as511 {
namespace {

namespace link = protocols::as511;
using driver_test::FakeTag;
using sim::As511Port;
using sim::Bytes;
using sim::FaultKind;
using sim::FaultPlan;
using Area = As511Port::Area;

constexpr const WCHAR* kModule = u"drv_s5_as511_fakeport_u.dll";
// The simulated controller's options must agree with the model about the address form: this model
// goes with 2-byte addresses, the next one with 4-byte addresses.
constexpr const WCHAR* kSmallModel = u"100U - 100";
constexpr const WCHAR* kExtendedModel = u"115U - 945";

// A read payload from `start` to `last`.
Bytes ReadRange(std::uint32_t start, std::uint32_t last, bool extended) {
  // Addresses go out high byte first. 0x012345 becomes 00 01 23 45 in the extended form; the short
  // form has only the low 16 bits, 23 45.
  const auto put = [extended](Bytes& out, std::uint32_t a) {
    if (extended) out.insert(out.end(), {0x00, static_cast<std::uint8_t>(a >> 16)});
    out.insert(out.end(), {static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)});
  };
  Bytes out;
  put(out, start);
  // The end address is inclusive, so a read of a single address carries the same address twice.
  put(out, last);
  return out;
}

// Joins the driver module, loaded through the fake port, to a simulated controller. The derived
// fixtures choose the memory form, the number of attempts and the time-out, and start the model in
// SetUp.
class As511Fixture : public sim::FakePortEngineTest {
 protected:
  As511Fixture(As511Port::Options options, int attempts, DWORD timeoutMs)
      : FakePortEngineTest(sim_, {.module = kModule,
                                  .portFactoryExport = "S5As511SetPortFactory",
                                  .station = 0,
                                  .attempts = attempts,
                                  .requestTimeoutMs = timeoutMs}),
        port_(options) {}

  // Counts lines that contain the text anywhere, so a fragment shared by two messages counts both.
  std::size_t Logged(std::u16string_view text) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // Looks through all recorded states, so it stays true after the device has recovered. It can
  // show the first failure of a test but not a second one.
  bool InError() const {
    const auto states = device_->errorStates.Events();
    return std::find(states.begin(), states.end(), true) != states.end();
  }

  // True once a bad report has been recorded, even if good ones followed.
  static bool Failed(const FakeTag& tag) {
    const auto reports = tag.reports.Events();
    return std::any_of(reports.begin(), reports.end(), [](const auto& report) { return !report.good; });
  }

  std::vector<std::uint8_t> JobCodes() const {
    std::vector<std::uint8_t> codes;
    for (const auto& job : port_.Jobs()) codes.push_back(job.code);
    return codes;
  }

  // Must stay declared before sim_, which is constructed from it: members are built in the order
  // of their declaration.
  As511Port port_;
  sim::Simulator sim_{port_};
};

class As511EngineTest : public As511Fixture {
 protected:
  // Byte-addressed memory with 2-byte addresses, three attempts and 300 ms; the fault tests below
  // count on these numbers.
  As511EngineTest() : As511Fixture({}, 3, 300) {}
  void SetUp() override { Start(kSmallModel); }
};

// One memory form: the simulator's options and a model whose address form matches them.
struct Form {
  const char* name;
  As511Port::Options options;
  const WCHAR* model;
};

class As511FormsTest : public As511Fixture, public ::testing::WithParamInterface<Form> {
 protected:
  As511FormsTest() : As511Fixture(GetParam().options, 3, 300) {}
  void SetUp() override { Start(GetParam().model); }
};

TEST_P(As511FormsTest, StartUpLearnsTheMemoryAndReadsFlagsAndDataWordsWhereTheyLie) {
  const bool extended = GetParam().options.extended;
  const bool words = GetParam().options.wordAddressed;
  port_.SetByte(Area::Flags, 10, 0x12);
  port_.SetByte(Area::Flags, 11, 0x34);
  port_.SetWord(Area::DataBlock, 3, 4, 0xBEEF);
  // The flag tag is added and read before the data tag exists, which fixes its read as the fourth
  // job.
  FakeTag& flags = Tag(u"MW10", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(flags).has_value(); })) << sim_.Record().Dump();
  // The lower flag byte is the high half of the word: 0x12 at 10 and 0x34 at 11 give 0x1234.
  EXPECT_EQ(LastGood(flags), 0x1234);
  FakeTag& data = Tag(u"DB3:KH4", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(data).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(data), 0xBEEF);

  const auto jobs = port_.Jobs();
  ASSERT_GE(jobs.size(), 5u);
  EXPECT_EQ(jobs[0].code, link::kReadConfiguration);
  EXPECT_TRUE(jobs[0].payload.empty());
  EXPECT_EQ(jobs[1].code, link::kReadBlockList);
  EXPECT_EQ(jobs[1].payload, Bytes{link::kDataBlockList});
  const std::uint32_t f = port_.StartOf(Area::Flags);
  EXPECT_EQ(jobs[2].code, link::kReadMemory);
  // The third job reads one address, the first flag, in both address forms.
  EXPECT_EQ(jobs[2].payload, ReadRange(f, f, extended)) << "the word format";
  // The range is the same in both memory forms because in word-addressed memory a flag byte takes
  // up a word of its own.
  EXPECT_EQ(jobs[3].payload, ReadRange(f + 10, f + 11, extended)) << "two bytes, or two words";
  const std::uint32_t db = port_.StartOf(Area::DataBlock, 3);
  // Data word 4 is one address, db + 4, where addresses count words; where they count bytes it
  // fills db + 8 and db + 9.
  const Bytes dataRange = words ? ReadRange(db + 4, db + 4, extended) : ReadRange(db + 8, db + 9, extended);
  // Searched for rather than taken by position, since the flag word is still being scanned and its
  // reads may come in between.
  const bool readData =
      std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) { return job.payload == dataRange; });
  EXPECT_TRUE(readData);
  const auto codes = JobCodes();
  // A tag added later must not cause a second start-up.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), link::kReadConfiguration), 1);
}

INSTANTIATE_TEST_SUITE_P(
    MemoryForms, As511FormsTest,
    ::testing::Values(Form{"BytesShortAddresses", {}, kSmallModel},
                      Form{"WordsShortAddresses", {.wordAddressed = true}, kSmallModel},
                      Form{"BytesLongAddresses", {.extended = true}, kExtendedModel},
                      Form{"WordsLongAddresses", {.extended = true, .wordAddressed = true}, kExtendedModel}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting bit 3 (0x08) in 0x81 must give 0x89, with the other bits kept. The tag is not scanned,
// so after the three start-up jobs the next two are the write's own read and the write itself.
TEST_F(As511EngineTest, AFlagBitWriteReadsItsByteThenWritesIt) {
  port_.SetByte(Area::Flags, 5, 0x81);
  FakeTag& bit = Tag(u"M5.3", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(port_.Byte(Area::Flags, 5), 0x89);
  const auto jobs = port_.Jobs();
  ASSERT_GE(jobs.size(), 5u);
  const std::uint32_t at = port_.StartOf(Area::Flags) + 5;
  EXPECT_EQ(jobs[3].code, link::kReadMemory);
  EXPECT_EQ(jobs[3].payload, ReadRange(at, at, false));
  EXPECT_EQ(jobs[4].code, link::kWriteMemory);
  // A write carries only the start address and then the data, with no end address.
  EXPECT_EQ(jobs[4].payload, (Bytes{static_cast<std::uint8_t>(at >> 8), static_cast<std::uint8_t>(at), 0x89}));
}

TEST_F(As511EngineTest, ABitWriteWhoseWordCouldNotBeReadFails) {
  port_.SetByte(Area::Flags, 5, 0x81);
  FakeTag& flags = Tag(u"MW0", DATATYPE_WORD);
  // A complete read first gets the start-up out of the way, and the scan is then stopped, so the
  // fault set below meets the read that belongs to the bit write.
  ASSERT_TRUE(RunUntil([&] { return LastGood(flags).has_value(); })) << sim_.Record().Dump();
  host_->StopScan(flags);
  sim_.SetPlan(
      FaultPlan().From(sim_.Requests() + 1, {.kind = FaultKind::OwnFault, .custom = As511Port::kShortDataFault}));
  FakeTag& bit = Tag(u"M5.3", DATATYPE_BOOLEAN, false);
  EXPECT_FALSE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(port_.Byte(Area::Flags, 5), 0x81);
  const auto codes = JobCodes();
  // Without the current byte the other seven bits are unknown, so no write job may go out at all.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), link::kWriteMemory), 0);
}

TEST_F(As511EngineTest, CountersAndTimersAreWrittenInTheirFormats) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
    Area area;
    std::uint8_t block;
    std::uint16_t number;
    std::uint16_t word;
  };
  // C5 holds a plain binary count and 1500 is cut to 999, 0x03E7, while KC holds decimal digits
  // and takes 0x1500. Both timers store 20000 ms as 200 steps of 100 ms, with the 1 in the top
  // digit naming the step: T3 has the 200 in binary (0xC8), KT in decimal digits (0x200). For KG
  // only the first word is checked: exponent 1 and a mantissa starting 0x40, that is 0.5 x 2 =
  // 1.0.
  const Case cases[] = {
      {u"C5", DATATYPE_WORD, VT_UI2, 1500, Area::Counters, 0, 5, 0x03E7},
      {u"DB1:KC0", DATATYPE_WORD, VT_UI2, 1500, Area::DataBlock, 1, 0, 0x1500},
      {u"T3", DATATYPE_LONG, VT_I4, 20000, Area::Timers, 0, 3, 0x10C8},
      {u"DB1:KT2", DATATYPE_LONG, VT_I4, 20000, Area::DataBlock, 1, 2, 0x1200},
      {u"DB1:KG4", DATATYPE_FLOAT, VT_R4, 1.0, Area::DataBlock, 1, 4, 0x0140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address, c.address + std::u16string_view(c.address).size()));
    // Not scanned, so the value is checked in the controller's memory and not through a read.
    FakeTag& tag = Tag(c.address, c.type, false);
    ASSERT_TRUE(WriteDone(tag, Number(c.vt, c.value))) << sim_.Record().Dump();
    EXPECT_EQ(port_.Word(c.area, c.block, c.number), c.word);
  }
}

TEST_F(As511EngineTest, ACountersEdgeBitsAreDroppedAndTimersReadInMilliseconds) {
  // The count is in the low ten bits: 0xFC05 without its top six bits is 5.
  port_.SetWord(Area::Counters, 0, 7, 0xFC05);
  // The same 20000 ms in the two timer codings, 200 in binary here and in decimal digits in the
  // data word below.
  port_.SetWord(Area::Timers, 0, 3, 0x10C8);
  port_.SetWord(Area::DataBlock, 1, 0, 0x1200);
  FakeTag& counter = Tag(u"C7", DATATYPE_WORD);
  FakeTag& timer = Tag(u"T3", DATATYPE_LONG);
  FakeTag& kt = Tag(u"DB1:KT0", DATATYPE_LONG);
  ASSERT_TRUE(RunUntil([&] { return LastGood(counter) && LastGood(timer) && LastGood(kt); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(counter), 5);
  EXPECT_EQ(LastGood(timer), 20000);
  EXPECT_EQ(LastGood(kt), 20000);
}

TEST_F(As511EngineTest, AMissingDataBlockDisablesItsReadAndFailsItsWrite) {
  // The block is removed before the first tag is added, so the start-up already learns that it is
  // absent.
  port_.RemoveBlock(7);
  FakeTag& read = Tag(u"DB7:KH0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Failed(read); })) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"Requested Data Block DB7 not defined in"), 1u);
  FakeTag& written = Tag(u"DB7:KH1", DATATYPE_WORD, false);
  EXPECT_FALSE(WriteDone(written, Number(VT_UI2, 5)));
  // The fragment is part of both message texts, hence the count of two.
  EXPECT_EQ(Logged(u"Data Block DB7 not defined in"), 2u) << "the read's and the write's";
  // Leaves time for further scans: a block that was still enabled would show up as another memory
  // read or a second message.
  host_->Advance(1000);
  const auto codes = JobCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), link::kReadMemory), 1) << "only the word format";
}

TEST_F(As511EngineTest, AConfigurationOfTheWrongLengthCostsAnAttemptAndFailsOnce) {
  // One byte short of the 45 that the driver accepts.
  port_.SetConfigurationLength(44);
  FakeTag& tag = Tag(u"MW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return InError(); })) << sim_.Record().Dump();
  // All three attempts go to the first job; the block list is not asked for until the
  // configuration is right.
  EXPECT_EQ(JobCodes(), (std::vector<std::uint8_t>(3, link::kReadConfiguration)));
  host_->Advance(2000);
  // Two more seconds must not add a second message for the same failure.
  EXPECT_EQ(Logged(u"Failure reading device"), 1u);
  EXPECT_FALSE(LastGood(tag).has_value());
  port_.SetConfigurationLength(45);
  // Recovery needs nothing from the client: the same tag gets its value once the length is right.
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << "read once the controller answers right";
}

TEST_F(As511EngineTest, AFinalFailureStartsUpAgain) {
  FakeTag& tag = Tag(u"MW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  // Three silent answers in a row use up the three attempts, which makes the failure final; the
  // plan then ends and the line answers again.
  sim_.SetPlan(FaultPlan().For(sim_.Requests() + 1, 3, {.kind = FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return InError(); })) << sim_.Record().Dump();
  // Good reports from before the failure must not satisfy the wait, so only a report newer than
  // this count is accepted.
  const std::size_t before = tag.reports.Count();
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() > before && tag.reports.Events().back().good; }));
  const auto codes = JobCodes();
  // Two of both jobs show that the whole start-up ran again, not just the failed read.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), link::kReadConfiguration), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), link::kReadBlockList), 2);
}

class As511OneAttemptTest : public As511Fixture {
 protected:
  // With one attempt a single time-out is already final, so the tests below can measure the 1000
  // ms directly.
  As511OneAttemptTest() : As511Fixture({}, 1, 1000) {}
  void SetUp() override { Start(kSmallModel); }
};

TEST_F(As511OneAttemptTest, AJobWhoseLastCharactersComeLateFails) {
  // The seventh unit of the configuration job is answered with DC2 DLE ETX, 1100 ms on.
  sim_.SetPlan(FaultPlan().On(7, {.kind = FaultKind::Late, .ms = 1100}));
  FakeTag& tag = Tag(u"MW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return InError(); }, 4000)) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"Failure reading device 'Channel1.Device1' configuration."), 1u);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << "the next start-up is in time";
}

TEST_F(As511OneAttemptTest, AStalledTickCountsTenMilliseconds) {
  sim_.SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(u"MW0", DATATYPE_WORD);
  // The time-out runs from the first send, so the ticks are counted only after it.
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));
  // Eighty-five ticks of 150 ms count 850 ms, and one of 99 ms 99: the 1000 ms time-out holds;
  // one more of 99 ms runs it out.
  for (int i = 0; i < 85; ++i) ASSERT_TRUE(host_->Advance(150));
  // Brings the counted time to 949 ms, still below 1000.
  ASSERT_TRUE(host_->Advance(99));
  EXPECT_FALSE(InError());
  // Now 1048 ms are counted, past the time-out.
  ASSERT_TRUE(host_->Advance(99));
  EXPECT_TRUE(InError());
}

// Puts both words in one data block within one 128-word stretch, so they share a block read. The
// fault runner changes the value in the controller while the faults are in play and compares what
// the tags report.
TEST_F(As511EngineTest, NoFaultGivesAWrongValueWithGoodQuality) {
  port_.CountReadsAt(9, 1);
  FakeTag& value = Tag(u"DB9:KH0", DATATYPE_WORD);
  FakeTag& counter = Tag(u"DB9:KH1", DATATYPE_WORD);
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}},
      {"late", {{.kind = FaultKind::Late, .ms = 450}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"garbled handshake", {{.kind = FaultKind::Garble, .at = 1, .value = 0x01}}},
      {"last character broken", {{.kind = FaultKind::BadCheck}}},
      {"at random",
       {{.kind = FaultKind::Silent}, {.kind = FaultKind::BadCheck}, {.kind = FaultKind::Garble, .at = 1}},
       12,
       sim::ConnectFault::None,
       true},
  };
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { port_.SetWord(Area::DataBlock, 9, 0, v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit.count()); }},
                     cases);
}

}  // namespace
}  // namespace nx::s5_as511
