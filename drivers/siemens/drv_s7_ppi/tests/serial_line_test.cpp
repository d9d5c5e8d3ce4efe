// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end two simulated S7-200 stations share (2 and 3, 9600 baud, 8 data bits, even parity,
// 1 stop bit). Reads and writes of both go through the acknowledge and the polls, and a
// station that falls silent fails its reads while the other reads on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pty.h"
#include "tests/sim/s7/ppi_station.h"
#include "tests/sim/simulator.h"

namespace nx::s7ppi {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

constexpr LONG kPort = 15;
constexpr std::uint8_t kVMemory = 0x84;

class PpiSerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (sim::PpiStation* station : {&station2_, &station3_}) station->Memory().SetArea(kVMemory, 1, sim::Bytes(256));
    std::string why;
    if (!line_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    serial::SetPortPath(kPort, line_.DevicePath());
    host_ = std::make_unique<driver_test::DriverHost>(S7_PPI_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'E';
    params.nStopBits = 1;
    channel_->SetCommParams(params);
    first_ = &channel_->AddDevice(u"Device1", u"S7-200", 2);
    second_ = &channel_->AddDevice(u"Device2", u"S7-200", 3);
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

  FakeTag& Tag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  void SetWord(sim::PpiStation& station, std::size_t at, std::uint16_t value) {
    sim::Bytes v = station.Memory().Area(kVMemory, 1);
    v[at] = static_cast<std::uint8_t>(value >> 8);
    v[at + 1] = static_cast<std::uint8_t>(value);
    station.Memory().SetArea(kVMemory, 1, v);
  }

  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    return driver_test::RunOnRealClock(*host_, done, limit);
  }
  static std::optional<double> LastGood(const FakeTag& tag) { return driver_test::LastGoodNumber(tag); }

  driver_test::TestRegistry registry_;
  sim::PpiStation station2_{2};
  sim::PpiStation station3_{3};
  sim::Simulator sim2_{station2_};
  sim::Simulator sim3_{station3_};
  sim::PtyServer line_{{&sim2_, &sim3_}};
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(PpiSerialLineTest, TwoStationsReadAndWriteAndASilentOneFailsAlone) {
  SetWord(station2_, 10, 253);
  SetWord(station3_, 10, 1200);
  FakeTag& v2 = Tag(*first_, u"V10", DATATYPE_WORD);
  FakeTag& v3 = Tag(*second_, u"V10", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(v2) && LastGood(v3); })) << sim2_.Record().Dump();
  EXPECT_EQ(LastGood(v2), 253.0);
  EXPECT_EQ(LastGood(v3), 1200.0);

  FakeTag& written = second_->AddTag(u"W", u"V20", DATATYPE_WORD, 100);
  written.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(written));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UI2;
  value.uiVal = 4242;
  ASSERT_NE(host_->Entry().WriteTag(&written, &value, 1), 0);
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  const sim::Bytes v = station3_.Memory().Area(kVMemory, 1);
  EXPECT_EQ(v[20] << 8 | v[21], 4242);

  sim2_.SetPlan(sim::FaultPlan().From(sim2_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  const std::size_t seen3 = v3.reports.Count();
  ASSERT_TRUE(RunUntil([&] {
    return v2.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0 && v3.reports.Count() > seen3 + 2;
  })) << sim2_.Record().Dump();
  EXPECT_TRUE(v3.reports.Events().back().good) << "station 3 reads on";
}

}  // namespace
}  // namespace nx::s7ppi
