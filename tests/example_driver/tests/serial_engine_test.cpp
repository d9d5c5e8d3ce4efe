// The serial example driver on the test host's fake port against the simulated station, on the
// simulated tick: reads, a bit written after the read of its register, another station's
// answer passed over, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include "tests/example_driver/sim/register_station.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::example {
namespace {

using sim::FaultKind;

constexpr int kStation = 3;

class ExampleSerialEngineTest : public sim::FakePortEngineTest {
 protected:
  ExampleSerialEngineTest()
      : FakePortEngineTest(sim_, {.module = DRIVER_MODULE,
                                  .portFactoryExport = "ExampleSetPortFactory",
                                  .station = kStation,
                                  .attempts = 2}) {}
  void SetUp() override { Start(u"Station"); }

  sim::RegisterStation station_{kStation};
  sim::Simulator sim_{station_};
};

TEST_F(ExampleSerialEngineTest, ReadsAndWritesABitIntoItsRegister) {
  station_.SetRegister(7, 0x8000);
  driver_test::FakeTag& word = Tag(u"R7", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) == 0x8000; }));
  driver_test::FakeTag& bit = Tag(u"R8.1", DATATYPE_BOOLEAN, false);
  station_.SetRegister(8, 0x0101);
  EXPECT_TRUE(WriteDone(bit, Number(VT_BOOL, 1)));
  EXPECT_EQ(station_.Register(8), 0x0103);
  // A frame of another station on the line is no answer: the master waits on for its own.
  sim_.SetPlan(sim::FaultPlan().On(sim_.Requests() + 1, {.kind = FaultKind::OtherStation, .thenOwn = true}));
  station_.SetRegister(7, 0x1234);
  EXPECT_TRUE(RunUntil([&] { return LastGood(word) == 0x1234; }));
}

TEST_F(ExampleSerialEngineTest, NoWrongValueWithGoodQualityWhateverTheStationAnswers) {
  station_.CountRequestsIn(101);
  driver_test::FakeTag& value = Tag(u"R100", DATATYPE_WORD);
  driver_test::FakeTag& counter = Tag(u"R101", DATATYPE_WORD);
  sim::RunFaultCases(
      {.simulator = sim_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { station_.SetRegister(100, v); },
       .run = [&](const std::function<bool()>& done,
                  std::chrono::milliseconds limit) { return RunUntil(done, static_cast<DWORD>(limit.count())); }},
      {
          {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
          {.name = "a bad sum", .faults = {{.kind = FaultKind::BadCheck}}},
          {.name = "noise before", .faults = {{.kind = FaultKind::NoiseBefore}}},
          {.name = "another station's", .faults = {{.kind = FaultKind::OtherStation}}},
          {.name = "a wrong sequence", .faults = {{.kind = FaultKind::WrongSequence}}},
          {.name = "cut short", .faults = {{.kind = FaultKind::HangUp, .at = 4}}},
          {.name = "byte by byte", .faults = {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      });
}

}  // namespace
}  // namespace nx::example
