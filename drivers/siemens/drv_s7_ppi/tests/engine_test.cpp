// The driver in the test host against a simulated S7-200 on the fake port, on the simulated
// tick: the request frame of a block read, the acknowledge and the polls, the PPM form,
// attempts, an address out of range, the values of timers and bits written, and every fault
// of the plan without a wrong value of good quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/siemens/tests/sim/s7/ppi_station.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"

namespace nx::s7ppi {
namespace {

using driver_test::Bytes;
using driver_test::FakeTag;
using sim::FaultKind;
using sim::PpiStation;

constexpr const WCHAR* kModule = u"drv_s7_ppi_fakeport_u.dll";
constexpr std::uint8_t kStation = 2;
constexpr std::uint8_t kVMemory = 0x84;
constexpr std::uint8_t kTimers = 0x1F;

std::uint8_t Sum(const Bytes& bytes, std::size_t from, std::size_t to) {
  std::uint8_t sum = 0;
  for (std::size_t i = from; i < to; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  return sum;
}

class PpiEngineTest : public sim::FakePortEngineTest {
 protected:
  explicit PpiEngineTest(bool ppm = false, int attempts = 3)
      : FakePortEngineTest(
            sim_,
            {.module = kModule, .portFactoryExport = "S7PpiSetPortFactory", .station = kStation, .attempts = attempts}),
        station_(kStation, ppm),
        m_ppm(ppm) {}
  void SetUp() override {
    station_.Memory().SetArea(kVMemory, 1, sim::Bytes(4096));
    station_.Memory().SetArea(kTimers, 0, sim::Bytes(5 * 64));
    Start(m_ppm ? u"S7-200 PPM" : u"S7-200");
  }

  void SetV(std::size_t at, const sim::Bytes& bytes) { station_.Memory().Put(kVMemory, 1, at, bytes); }
  std::vector<Bytes> Requests() const {
    std::vector<Bytes> requests;
    for (const Bytes& frame : Sent()) {
      if (!frame.empty() && frame[0] == 0x68) requests.push_back(frame);
    }
    return requests;
  }
  std::size_t Polls() const {
    const std::vector<Bytes> sent = Sent();
    return static_cast<std::size_t>(
        std::count_if(sent.begin(), sent.end(), [](const Bytes& f) { return !f.empty() && f[0] == 0x10; }));
  }

  // Every case of the plan against a value tag and the station's job counter.
  void RunFaults(const std::vector<sim::FaultCase>& cases) {
    station_.CountJobsAt(200);
    FakeTag& value = Tag(u"V100", DATATYPE_WORD);
    FakeTag& counter = Tag(u"V200", DATATYPE_WORD);
    channel_->PaceTick(&host_->Tick(), kPassMs);
    sim::RunFaultCases({.simulator = sim_,
                        .value = value,
                        .counter = counter,
                        .setValue = [&](std::uint16_t v) { station_.Memory().PutWord(kVMemory, 1, 100, v); }},
                       cases);
  }

  PpiStation station_;
  sim::Simulator sim_{station_};

 private:
  bool m_ppm;
};

class PpmEngineTest : public PpiEngineTest {
 protected:
  PpmEngineTest() : PpiEngineTest(true) {}
};

class PpiSilentEngineTest : public PpiEngineTest {
 protected:
  PpiSilentEngineTest() : PpiEngineTest(false, 3) {}
};

TEST_F(PpiEngineTest, AByteOfVMemoryGoesAsTheRequestFrameThenAPoll) {
  SetV(0, {0xA5});
  FakeTag& tag = Tag(u"V0", DATATYPE_BYTE);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 0xA5);
  Bytes expected{0x68, 0x1B, 0x1B, 0x68, 0x02, 0x00, 0x6C, 0x32, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00,
                 0x00, 0x04, 0x01, 0x12, 0x0A, 0x10, 0x02, 0x00, 0x01, 0x00, 0x01, 0x84, 0x00, 0x00, 0x00};
  expected.push_back(Sum(expected, 4, expected.size()));
  expected.push_back(0x16);
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], expected);
  EXPECT_EQ(sent[1], (Bytes{0x10, 0x02, 0x00, 0x5C, 0x5E, 0x16})) << "the first poll";
}

TEST_F(PpiEngineTest, PollsAnsweredWithE5ToggleAndFourCostOneAttempt) {
  SetV(10, {0x12, 0x34});
  station_.HoldReply(2);
  FakeTag& tag = Tag(u"V10", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 0x1234);
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[1][3], 0x5C);
  EXPECT_EQ(sent[2][3], 0x7C);
  EXPECT_EQ(sent[3][3], 0x5C);
  EXPECT_EQ(Requests().size(), 1u);

  station_.HoldReply(4);
  SetV(10, {0x00, 0x07});
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == 7.0; })) << sim_.Record().Dump();
  EXPECT_EQ(Requests().size(), 3u) << "the fifth poll never goes: the request goes again";
}

TEST_F(PpmEngineTest, ThePpmRequestCarriesItsCrcAndTakesTheReplyWithoutPolls) {
  SetV(0, {0x5A});
  FakeTag& tag = Tag(u"V0", DATATYPE_BYTE);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 0x5A);
  const std::vector<Bytes> requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].size(), 35u);
  EXPECT_EQ(requests[0][11], 0x01) << "the first PDU reference";
  EXPECT_EQ(Polls(), 0u);
}

TEST_F(PpiSilentEngineTest, ASilentStationGetsTheRequestThreeTimes) {
  sim_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Tag(u"V0", DATATYPE_BYTE, true, 1, 60000);
  ASSERT_TRUE(RunUntil([&] { return Requests().size() >= 3; }, 5000));
  RunUntil([] { return false; }, 1500);
  EXPECT_EQ(Requests().size(), 3u);
  EXPECT_FALSE(LastGood(tag).has_value());
}

TEST_F(PpiEngineTest, AnAddressOutOfRangeDeactivatesTheBlockAndLogsOnce) {
  sim_.SetPlan(
      sim::FaultPlan().From(1, {.kind = FaultKind::OwnFault, .value = 0x05, .custom = PpiStation::kItemErrorFault}));
  Tag(u"V100", DATATYPE_BYTE);
  Tag(u"V102", DATATYPE_WORD);
  RunUntil([] { return false; }, 2000);
  EXPECT_EQ(LogCount(u"The block starting at address V00100 for a length of 4 bytes may have some addresses out of "
                     u"range for "),
            1u)
      << sim_.Record().Dump();
  EXPECT_EQ(station_.Jobs().size(), 1u) << "the block is not asked for again";
}

TEST_F(PpiEngineTest, WritesGoAsTheirItems) {
  FakeTag& timer = Tag(u"T5", DATATYPE_DWORD, false);
  ASSERT_TRUE(WriteDone(timer, Number(VT_UI4, 0x12345678)));
  const Bytes job = station_.Jobs().back();
  ASSERT_EQ(job.size(), 33u) << "the frame's length byte 36";
  EXPECT_EQ(Bytes(job.begin() + 12, job.begin() + 24),
            (Bytes{0x12, 0x0A, 0x10, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x05}));
  EXPECT_EQ(Bytes(job.begin() + 24, job.end()), (Bytes{0x00, 0x04, 0x00, 0x28, 0x00, 0x12, 0x34, 0x56, 0x78}));

  FakeTag& bit = Tag(u"V20.9", DATATYPE_WORD, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_UI2, 1)));
  EXPECT_EQ(station_.Memory().Area(kVMemory, 1)[20], 0x02) << "bit 1 of VB20";
  FakeTag& low = Tag(u"V20.2", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(low, Number(VT_BOOL, 1)));
  EXPECT_EQ(station_.Memory().Area(kVMemory, 1)[21], 0x04) << "bit 2 of VB21";

  FakeTag& word = Tag(u"V30", DATATYPE_WORD);
  ASSERT_TRUE(WriteDone(word, Number(VT_UI2, 0xBEEF)));
  EXPECT_EQ(station_.Memory().Area(kVMemory, 1)[30], 0xBE);
  EXPECT_EQ(station_.Memory().Area(kVMemory, 1)[31], 0xEF);
}

TEST_F(PpiEngineTest, ValuesReadAsTheirTypesSay) {
  SetV(10, {0x08, 0x00});
  sim::Bytes timers(5 * 64);
  timers[5 * 5] = 0x02;  // T5's status
  timers[5 * 5 + 1] = 0x01;
  timers[5 * 5 + 4] = 0x02;
  station_.Memory().SetArea(kTimers, 0, timers);
  FakeTag& byteBit = Tag(u"V10.3", DATATYPE_BYTE);
  FakeTag& wordBit = Tag(u"V10.11", DATATYPE_BOOLEAN);
  FakeTag& timer = Tag(u"T5", DATATYPE_DWORD);
  FakeTag& status = Tag(u"T5", DATATYPE_BOOLEAN, true, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGood(byteBit) && LastGood(wordBit) && LastGood(timer) && LastGood(status); }))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(byteBit), 1.0);
  EXPECT_NE(LastGood(wordBit), 0.0) << "bit 11 of the word at V10 is bit 3 of VB10";
  EXPECT_EQ(LastGood(timer), 0x01000002);
  EXPECT_NE(LastGood(status), 0.0);
}

TEST_F(PpiEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  const sim::Fault notFound{.kind = FaultKind::OwnFault, .value = 0x0A, .custom = PpiStation::kItemErrorFault};
  const sim::Fault notReady{.kind = FaultKind::OwnFault, .value = 5, .custom = PpiStation::kNotReadyFault};
  RunFaults({
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"short", {{.kind = FaultKind::HangUp, .at = -3}}},
      {"garbled", {{.kind = FaultKind::Garble, .at = -4, .value = 0x01}}},
      {"garbled length, sum fixed", {{.kind = FaultKind::Garble, .at = 1, .value = 0x01, .fixCheck = true}}},
      {"bad sum", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"another station", {{.kind = FaultKind::OtherStation}}},
      {"wrong PDU reference", {{.kind = FaultKind::WrongSequence}}},
      {"E5 repeated", {notReady}},
      {"item code 0x0A", {notFound}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Split, .ms = 20},
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::WrongSequence},
        notReady,
        notFound},
       8,
       sim::ConnectFault::None,
       true},
  });
}

// The PPM form numbers its jobs, so the reply to an earlier job is told apart.
TEST_F(PpmEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  RunFaults({
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"bad sum", {{.kind = FaultKind::BadCheck}}},
      {"the reply before first", {{.kind = FaultKind::StaleReply}}},
      {"wrong PDU reference, then the right one", {{.kind = FaultKind::WrongSequence, .thenOwn = true}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
  });
}

}  // namespace
}  // namespace nx::s7ppi
