// The driver of another family in the driver test host, reading and writing holding registers
// through the kit's Modbus TCP channel object against the Modbus TCP slave of tests/sim on a
// loopback address of the test's own, also when the slave answers late or not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::other_family {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;

VARIANT Word(std::uint16_t value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_UI2;
  variant.uiVal = value;
  return variant;
}

class OtherFamilyRegistersTest : public ::testing::Test {
 protected:
  OtherFamilyRegistersTest() : address_(sim::TestLoopbackAddress()), server_(simulator_, address_) {}

  void SetUp() override {
    registry_.SetDriverDword(u"Other Family Registers", u"PeerPort", server_.Port());
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Registers", 1);
    device_->SetStringId(modbus::FormatIpv4DeviceId(address_).c_str());
    device_->requestTimeoutMs = 200;
    device_->attempts = 2;
    device_->connectTimeoutS = 1;
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  FakeTag& Scan(const WCHAR* address) {
    FakeTag& tag = device_->AddTag(address, address, DATATYPE_WORD, 50);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      if (done()) return true;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }

  bool Reads(FakeTag& tag, double value) {
    return RunUntil(
        [&] { return tag.reports.WaitFor([&](const TagReport& r) { return r.good && r.number == value; }, 0ms); });
  }

  // Writes and runs the driver until the write completes; its result.
  bool Write(FakeTag& tag, std::uint16_t value) {
    static DWORD handle = 0;
    const std::size_t before = tag.writes.Count();
    if (!host_->WriteValue(tag, Word(value), ++handle)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
    return tag.writes.Events()[before].result != 0;
  }

  modbus::test::MbapSlave slave_{1};
  sim::Simulator simulator_{slave_};
  const std::uint32_t address_;
  sim::TcpServer server_;
  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(OtherFamilyRegistersTest, ReadsAndWritesHoldingRegisters) {
  slave_.SetHolding(7, 1234);
  slave_.SetHolding(300, 0xBEEF);
  FakeTag& seven = Scan(u"R7");
  FakeTag& high = Scan(u"R300");
  EXPECT_TRUE(Reads(seven, 1234)) << simulator_.Record().Dump();
  EXPECT_TRUE(Reads(high, 0xBEEF)) << simulator_.Record().Dump();

  EXPECT_TRUE(Write(seven, 4321)) << simulator_.Record().Dump();
  EXPECT_EQ(slave_.Holding(7), 4321);
  EXPECT_TRUE(Reads(seven, 4321));
  EXPECT_EQ(slave_.Holding(300), 0xBEEF) << "a write reaches its own register only";
}

TEST_F(OtherFamilyRegistersTest, RetriesWithinTheDevicesAttemptsAndFailsWhenTheyAreSpent) {
  slave_.SetHolding(1, 11);
  // The first request gets no answer: the second attempt reads the value.
  simulator_.SetPlan(sim::FaultPlan().On(1, {.kind = sim::FaultKind::Silent}));
  FakeTag& tag = Scan(u"R1");
  EXPECT_TRUE(Reads(tag, 11)) << simulator_.Record().Dump();

  // A write whose two attempts both go unanswered fails; once the device answers again, the
  // next write succeeds.
  simulator_.SetPlan(sim::FaultPlan().For(simulator_.Requests() + 1, 1000, {.kind = sim::FaultKind::Silent}));
  EXPECT_FALSE(Write(tag, 99)) << simulator_.Record().Dump();
  simulator_.SetPlan(sim::FaultPlan());
  EXPECT_TRUE(Write(tag, 22)) << simulator_.Record().Dump();
  EXPECT_EQ(slave_.Holding(1), 22);
  EXPECT_TRUE(Reads(tag, 22));
}

}  // namespace
}  // namespace nx::other_family
