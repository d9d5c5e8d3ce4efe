// The driver in the test host against the simulated MPI adapter on the fake port, on the
// simulated tick: a block read and its job, bit, S5 time and string writes as their items, an
// item error deactivating the block, and a silent adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"

namespace nx::s7mpi {
namespace {

using driver_test::Bytes;
using driver_test::FakeTag;
using sim::FaultKind;
using sim::MpiAdapter;

// Runs the driver module against a simulated adapter whose memory the tests fill and inspect.
// SetUp lays out the memory areas and starts the host; a test then creates tags, lets simulated
// time pass with RunUntil or WriteDone, and compares tag values, log lines and the jobs the
// adapter received. Fault tests set their plan on the simulator before creating the tag, so that
// the first job already meets the fault.
constexpr const WCHAR* kModule = u"drv_s7_mpi_fakeport_u.dll";
constexpr const WCHAR* kModelName = u"Siemens S7-300/400 family";
constexpr std::uint8_t kStation = 2;
constexpr std::uint8_t kDataBlocks = 0x84;
constexpr std::uint8_t kFlags = 0x83;
constexpr std::size_t kJobAt = 6;  // the S7 message behind the link header
constexpr DWORD kWriteMs = 5000;   // a write waits for the adapter's connection first

// The base constructor runs before adapter_ and sim_ are constructed, so at that point it can only
// bind sim_, not use it. A derived fixture chooses the number of attempts through the constructor.
class MpiEngineTest : public sim::FakePortEngineTest {
 protected:
  explicit MpiEngineTest(int attempts = 3)
      : FakePortEngineTest(sim_, {.module = kModule,
                                  .portFactoryExport = "S7MpiSetPortFactory",
                                  .station = kStation,
                                  .attempts = attempts}) {}
  void SetUp() override {
    adapter_.Memory().SetArea(kDataBlocks, 1, sim::Bytes(64));
    adapter_.Memory().SetArea(kDataBlocks, 2, sim::Bytes(64));
    adapter_.Memory().SetArea(kDataBlocks, 5, sim::Bytes(1024));
    adapter_.Memory().SetArea(kFlags, 0, sim::Bytes(64));
    Start(kModelName);
  }

  void SetDb5(std::size_t at, const sim::Bytes& bytes) { adapter_.Memory().Put(kDataBlocks, 5, at, bytes); }
  // The S7 messages of the jobs the adapter took.
  std::vector<Bytes> Jobs() const {
    std::vector<Bytes> jobs;
    for (const Bytes& frame : adapter_.Received()) {
      // The length test comes first because bytes 4 and 16 are read after it. Byte 16 is the
      // function code, ten bytes into the S7 message; 0xF0 is the communication set-up, which is
      // no read or write and is left out.
      if (frame.size() > kJobAt + 10 && frame[4] == 0xF1 && frame[kJobAt + 10] != 0xF0) {
        jobs.emplace_back(frame.begin() + static_cast<std::ptrdiff_t>(kJobAt), frame.end());
      }
    }
    return jobs;
  }

  // Every case of the plan against a value tag and the adapter's job counter.
  void RunFaults(const std::vector<sim::FaultCase>& cases) {
    // The adapter keeps its job count in the word at offset 200, so the counter tag reads it like
    // ordinary data. The value under test sits apart from it at offset 100, where setValue changes
    // it.
    adapter_.Memory().CountJobsAt(kDataBlocks, 5, 200);
    FakeTag& value = Tag(u"DB5.DBW100", DATATYPE_WORD);
    FakeTag& counter = Tag(u"DB5.DBW200", DATATYPE_WORD);
    channel_->PaceTick(&host_->Tick(), kPassMs);
    sim::RunFaultCases({.simulator = sim_,
                        .value = value,
                        .counter = counter,
                        .setValue = [&](std::uint16_t v) { adapter_.Memory().PutWord(kDataBlocks, 5, 100, v); }},
                       cases);
  }

  // Must stay ahead of sim_, which is initialised with it.
  MpiAdapter adapter_;
  sim::Simulator sim_{adapter_};
};

// Pins the attempts at three whatever the base's default is, as the timing of the silent test
// depends on it.
class MpiSilentEngineTest : public MpiEngineTest {
 protected:
  MpiSilentEngineTest() : MpiEngineTest(3) {}
};

TEST_F(MpiEngineTest, BlockOfADataBlockIsReadWithOneJob) {
  // Two neighbouring words, DBW300 and DBW302, in the high-byte-first order of the controller.
  SetDb5(300, {0x12, 0x34, 0x56, 0x78});
  FakeTag& first = Tag(u"DB5.DBW300", DATATYPE_WORD);
  FakeTag& second = Tag(u"DB5.DBW302", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first).has_value() && LastGood(second).has_value(); }, 5000))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(first), 0x1234);
  EXPECT_EQ(LastGood(second), 0x5678);
  const std::vector<Bytes> jobs = Jobs();
  ASSERT_FALSE(jobs.empty());
  // Only the first job is examined, since further reads may have followed while RunUntil waited.
  const Bytes& job = jobs.front();
  ASSERT_EQ(job.size(), 24u);
  EXPECT_EQ(Bytes(job.begin(), job.begin() + 6), (Bytes{0x32, 0x01, 0x00, 0x00, 0x33, 0x01}));
  EXPECT_EQ(job[15], 0x02) << "bytes";
  EXPECT_EQ((job[18] << 8) | job[19], 5) << "DB 5";
  EXPECT_EQ(job[20], kDataBlocks);
  // The address is a 24-bit bit address: byte 300 goes out as 2400, or 00 09 60, hence the
  // division by 8.
  const std::uint32_t start = (std::uint32_t{job[21]} << 16) | (std::uint32_t{job[22]} << 8) | job[23];
  EXPECT_EQ(start / 8, 218u + 82u) << "block 1 of the data block, from its first tag at offset 82";
}

TEST_F(MpiEngineTest, WritesGoAsTheirItems) {
  FakeTag& bit = Tag(u"M10.3", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1), kWriteMs)) << sim_.Record().Dump();
  const Bytes job = Jobs().back();
  ASSERT_GE(job.size(), 29u);
  // A write carries 0x44 in this byte of the job reference, where the read job above carries 0x33.
  EXPECT_EQ(job[4], 0x44);
  EXPECT_EQ(job[10], 0x05);
  EXPECT_EQ(job[15], 0x01) << "BIT";
  // Low byte of the bit address: 10 * 8 + 3 = 83, which is 0x53.
  EXPECT_EQ(job[23], 0x53);
  // The data part: a reserved byte, 03 for bit data, a length of one bit, then the value.
  EXPECT_EQ(Bytes(job.begin() + 24, job.end()), (Bytes{0x00, 0x03, 0x00, 0x01, 0x01}));
  // Bit 3 alone is set, so the neighbouring bits of the flag byte were not touched.
  EXPECT_EQ(adapter_.Memory().Area(kFlags, 0)[10], 0x08);

  FakeTag& time = Tag(u"DB1.DBW0KT", DATATYPE_DWORD, false);
  struct Case {
    double ms;
    std::uint8_t high, low;
  };
  // An S5 time is three BCD digits and a base of 10 ms, 100 ms, 1 s or 10 s. 20000000 ms is beyond
  // the largest time and is held at 999 * 10 s, 0x3999. 99901 ms is just over 999 * 100 ms, so it
  // moves to the 1 s base and loses its fraction: 99 s, 0x2099.
  for (const Case c : {Case{20000000, 0x39, 0x99}, Case{99901, 0x20, 0x99}}) {
    ASSERT_TRUE(WriteDone(time, Number(VT_UI4, c.ms), kWriteMs));
    EXPECT_EQ(adapter_.Memory().Area(kDataBlocks, 1)[0], c.high) << c.ms;
    EXPECT_EQ(adapter_.Memory().Area(kDataBlocks, 1)[1], c.low) << c.ms;
  }

  FakeTag& text = Tag(u"DB2.STRING4.10", DATATYPE_STRING, false);
  VARIANT ab;
  VariantInit(&ab);
  ab.vt = VT_BSTR;
  ab.bstrVal = SysAllocString(u"AB");
  ASSERT_TRUE(WriteDone(text, ab, kWriteMs));
  const sim::Bytes db2 = adapter_.Memory().Area(kDataBlocks, 2);
  // The string starts at offset 4 with its maximum length 10 and actual length 2, then the
  // characters; the unused part of the ten is zero.
  EXPECT_EQ(Bytes(db2.begin() + 4, db2.begin() + 16), (Bytes{10, 2, 0x41, 0x42, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MpiEngineTest, StationAddressMayNotBeTheLocalOne) {
  // 1 is the channel's own local station. Of the other addresses tried, 0 and 126 are accepted as
  // the ends of the range and 127 is refused.
  CString id(u"1");
  CString why;
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModelName, id, &why), 0);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(why)),
            u"The Station address conflicts with the Local Station address assigned to channel  'Channel1'.");
  id = u"127";
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModelName, id, nullptr), 0);
  id = u"126";
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModelName, id, nullptr), 1);
  id = u"0";
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModelName, id, nullptr), 1);
}

TEST_F(MpiEngineTest, ItemErrorDeactivatesTheBlockAndLogsOnce) {
  sim_.SetPlan(
      sim::FaultPlan().From(1, {.kind = FaultKind::OwnFault, .value = 0x0A, .custom = MpiAdapter::kItemErrorFault}));
  Tag(u"DB5.DBW300", DATATYPE_WORD);
  // The condition never holds, so the full three seconds pass. That gives the driver time to
  // repeat the job or the message if it were going to.
  RunUntil([] { return false; }, 3000);
  EXPECT_EQ(LogCount(u"Bad address in block DB5.DBW300 to DB5.DBW301 on device "), 1u) << sim_.Record().Dump();
  EXPECT_EQ(Jobs().size(), 1u) << "the block is not asked for again";
}

TEST_F(MpiEngineTest, TimerAndS5TimeWordReadAsMilliseconds) {
  sim::Bytes timers(64);
  // A timer takes two bytes, so T5 starts at byte 10.
  timers[10] = 0x20;  // T5: 99 at base 2
  timers[11] = 0x99;
  adapter_.Memory().SetArea(0x1D, 0, timers);
  SetDb5(40, {0x12, 0x34});
  FakeTag& timer = Tag(u"T5", DATATYPE_DWORD, true, 0);
  FakeTag& word = Tag(u"DB5.DBW40KT", DATATYPE_DWORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(timer).has_value() && LastGood(word).has_value(); }, 5000))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(timer), 99000.0);
  // 0x1234 splits into base 1, which is 100 ms, and the digits 234: 23400 ms.
  EXPECT_EQ(LastGood(word), 234 * 100.0) << "234 at base 1";
}

// Timers and counters name their elements.
TEST_F(MpiEngineTest, ItemErrorOfATimerNamesItsElements) {
  adapter_.Memory().SetArea(0x1D, 0, sim::Bytes(64));
  sim_.SetPlan(
      sim::FaultPlan().From(1, {.kind = FaultKind::OwnFault, .value = 0x0A, .custom = MpiAdapter::kItemErrorFault}));
  Tag(u"T5", DATATYPE_DWORD, true, 0);
  RunUntil([] { return false; }, 3000);
  EXPECT_EQ(LogCount(u"Bad address in block T5 to T5 on device "), 1u) << sim_.Record().Dump();
  const std::vector<Bytes> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0][15], 0x1D) << "timers as their transport";
  EXPECT_EQ((jobs[0][16] << 8) | jobs[0][17], 1) << "one element";
  EXPECT_EQ(jobs[0][20], 0x1D);
  // Timers are addressed by number: 5 goes out as it is, not multiplied by 8 as a byte offset in a
  // data block is.
  EXPECT_EQ((jobs[0][22] << 8) | jobs[0][23], 5) << "the element number";
}

TEST_F(MpiSilentEngineTest, SilentAdapterLogsTheConnectionTimeoutOnce) {
  // Silent from the first frame, so no connection ever forms. That is why the log must show a
  // connection time-out and no request time-out.
  sim_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  device_->connectTimeoutS = 1;
  FakeTag& tag = Tag(u"DB5.DBW0", DATATYPE_WORD, true, 1, 100);
  // Three attempts of a second each, then the next reads, which log nothing more.
  RunUntil([] { return false; }, 6000);
  EXPECT_EQ(LogCount(u"Connection timeout on MPI node 2"), 1u) << sim_.Record().Dump();
  EXPECT_EQ(LogCount(u"Request timeout on MPI node 2"), 0u);
  EXPECT_FALSE(LastGood(tag).has_value());
  // Each attempt starts with the adapter's initialisation.
  const std::vector<Bytes> sent = Sent();
  // A lone STX opens each attempt. The first request accounts for three, so a fourth shows that
  // later reads still try to reach the adapter although nothing more is logged.
  EXPECT_GE(std::count(sent.begin(), sent.end(), Bytes{0x02}), 4);
}

// Item errors deactivate the block for good (ItemErrorDeactivatesTheBlockAndLogsOnce): not a
// fault the driver recovers from.
TEST_F(MpiEngineTest, NoFaultGivesAWrongValueWithGoodQuality) {
  // Named because it is used twice: on its own, and among the faults mixed in the last case.
  const sim::Fault disconnect{.kind = FaultKind::OwnFault, .value = 1, .custom = MpiAdapter::kDisconnectFault};
  // The two late cases fall on either side of the time-out, 100 ms within it and 300 ms past it.
  // One garbled case has its check corrected, so the link's check alone cannot catch the changed
  // byte.
  RunFaults({
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"short", {{.kind = FaultKind::HangUp, .at = -3}}},
      {"garbled", {{.kind = FaultKind::Garble, .at = -4, .value = 0x01}}},
      {"garbled, check fixed", {{.kind = FaultKind::Garble, .at = 8, .value = 0x01, .fixCheck = true}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"disconnect indication", {disconnect}},
      {"any of them at random",
       {{.kind = FaultKind::Silent}, {.kind = FaultKind::Split, .ms = 20}, {.kind = FaultKind::BadCheck}, disconnect},
       8,
       sim::ConnectFault::None,
       true},
  });
}

}  // namespace
}  // namespace nx::s7mpi
