// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end the simulated MPI adapter holds (38400 baud, 8 data bits, odd parity, 1 stop bit),
// with controllers at stations 2 and 3 behind it. Reads of both and a write go through the
// adapter's initialisation, the connections and the jobs; an adapter that falls silent fails
// the reads, and once it answers again they read again.
#include <gtest/gtest.h>

#include <chrono>

#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::s7mpi {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

constexpr LONG kPort = 16;
constexpr std::uint8_t kDataBlocks = 0x84;
constexpr const WCHAR* kModel = u"Siemens S7-300/400 family";

class MpiSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    adapter_.Memory().SetArea(kDataBlocks, 5, sim::Bytes(256));
    if (!OpenLine(line_, {.module = S7_MPI_MODULE, .port = kPort, .baud = 38400, .parity = 'O'})) GTEST_SKIP();
    first_ = &AddDevice(u"Device1", kModel, 2, 300, 2);
    second_ = &AddDevice(u"Device2", kModel, 3, 300, 2);
    second_->driverNum = 1;
    for (driver_test::FakeDevice* device : {first_, second_}) device->connectTimeoutS = 1;
    host_->StartChannel(*channel_);
  }

  void SetWord(std::size_t at, std::uint16_t value) { adapter_.Memory().PutWord(kDataBlocks, 5, at, value); }

  sim::MpiAdapter adapter_;
  sim::Simulator sim_{adapter_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(MpiSerialLineTest, TwoControllersReadAndWriteAndASilentAdapterFailsThem) {
  SetWord(10, 253);
  SetWord(12, 1200);
  FakeTag& a = Tag(*first_, u"DB5.DBW10", DATATYPE_WORD);
  FakeTag& b = Tag(*second_, u"DB5.DBW12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(a) && LastGood(b); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(a), 253.0);
  EXPECT_EQ(LastGood(b), 1200.0);

  FakeTag& written = second_->AddTag(u"W", u"DB5.DBW20", DATATYPE_WORD, 100);
  written.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(written));
  ASSERT_TRUE(host_->WriteWord(written, 4242, 1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_EQ(adapter_.Memory().Word(kDataBlocks, 5, 20), 4242);

  sim_.SetPlan(sim::FaultPlan().From(sim_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return a.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }))
      << sim_.Record().Dump();
  sim_.SetPlan({});
  SetWord(10, 7);
  ASSERT_TRUE(RunUntil([&] { return LastGood(a) == 7.0; }, std::chrono::seconds(15))) << sim_.Record().Dump();
}

}  // namespace
}  // namespace nx::s7mpi
