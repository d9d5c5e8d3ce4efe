// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end two simulated stations share (stations 1 and 2, 9600 baud, 8 data bits, odd parity,
// 1 stop bit). Both read, a word and a bit are written, and a station that falls silent fails
// its reads while the other reads on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "platform/serial/port_names.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/koyo/ksequence_station.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

namespace nx::ksequence {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;
using ms = std::chrono::milliseconds;

constexpr LONG kPort = 16;

class KSequenceSerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!line_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    serial::SetPortPath(kPort, line_.DevicePath());
    host_ = std::make_unique<driver_test::DriverHost>(KSEQUENCE_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'O';
    params.nStopBits = 1;
    channel_->SetCommParams(params);
    first_ = &channel_->AddDevice(u"Device1", u"DL-06", 1);
    second_ = &channel_->AddDevice(u"Device2", u"DL-05", 2);
    second_->driverNum = 1;
    for (auto* device : {first_, second_}) {
      device->requestTimeoutMs = 300;
      device->attempts = 2;
    }
    host_->StartChannel(*channel_);
  }
  void TearDown() override {
    host_.reset();
    serial::SetPortPath(kPort, "");
  }

  FakeTag& Tag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type, bool scanned = true) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }

  // The tick follows the real clock (steps longer than 90 ms would count as a stalled timer).
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto last = std::chrono::steady_clock::now();
    while (!done()) {
      const auto now = std::chrono::steady_clock::now();
      if (now > deadline) return false;
      const auto step = std::min(std::chrono::duration_cast<ms>(now - last), ms(90));
      last = now;
      if (!host_->Advance(static_cast<DWORD>(step.count()))) return false;
      std::this_thread::sleep_for(ms(1));
    }
    return true;
  }

  bool Write(FakeTag& tag, VARTYPE type, LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &value, 0, type);
    const bool queued = host_->Entry().WriteTag(&tag, &typed, 1) != 0;
    VariantClear(&typed);
    return queued;
  }

  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& r : tag.reports.Events()) {
      if (r.good) value = r.number;
    }
    return value;
  }

  driver_test::TestRegistry registry_;
  sim::KSequenceStation station1_{1};
  sim::KSequenceStation station2_{2};
  sim::Simulator sim1_{station1_};
  sim::Simulator sim2_{station2_};
  sim::PtyServer line_{{&sim1_, &sim2_}};
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(KSequenceSerialLineTest, TwoStationsReadAndWriteAndASilentOneFailsAlone) {
  station1_.SetWord(0x0400, 1111);
  station2_.SetWord(0x0400, 2222);
  FakeTag& v1 = Tag(*first_, u"V2000", DATATYPE_WORD);
  FakeTag& v2 = Tag(*second_, u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(v1) && LastGood(v2); })) << sim1_.Record().Dump();
  EXPECT_EQ(LastGood(v1), 1111.0);
  EXPECT_EQ(LastGood(v2), 2222.0);

  FakeTag& word = Tag(*second_, u"V2001", DATATYPE_WORD, false);
  ASSERT_TRUE(Write(word, VT_UI2, 4321));
  FakeTag& bit = Tag(*first_, u"C5", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(Write(bit, VT_BOOL, -1));
  ASSERT_TRUE(RunUntil([&] { return word.writes.Count() == 1 && bit.writes.Count() == 1; }));
  EXPECT_NE(word.writes.Events().front().result, 0);
  EXPECT_NE(bit.writes.Events().front().result, 0);
  EXPECT_EQ(station2_.Word(0x0401), 4321);
  EXPECT_EQ(station1_.Word(0x4180), 0x0020);
  EXPECT_EQ(station1_.Word(0x0401), 0) << "the other station's write stayed there";

  sim2_.SetPlan(sim::FaultPlan().For(sim2_.Requests() + 1, 1000, {.kind = sim::FaultKind::Silent}));
  station1_.SetWord(0x0400, 1234);
  ASSERT_TRUE(RunUntil([&] { return LastGood(v1) == 1234.0 && !v2.reports.Events().back().good; }))
      << sim2_.Record().Dump();
}

}  // namespace
}  // namespace nx::ksequence
