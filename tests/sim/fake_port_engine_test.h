// What the engine tests of serial drivers share: the driver's fake-port module in the test host
// with one simulator answering on the port, a channel with one device, on the simulated tick.
// A driver's fixture names its module, its port-factory export and the device's station, and
// owns its simulator (constructed after this base, used from SetUp on):
//   class XEngineTest : public sim::FakePortEngineTest {
//    protected:
//     XEngineTest() : FakePortEngineTest(sim_, {.module = u"x_fakeport_u.dll",
//                                               .portFactoryExport = "XSetPortFactory", .station = 1}) {}
//     XStation station_{1};
//     sim::Simulator sim_{station_};
//   };
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

class FakePortEngineTest : public ::testing::Test {
 public:
  struct Line {
    const WCHAR* module = nullptr;
    const char* portFactoryExport = nullptr;
    int station = 0;
    int attempts = 3;
    DWORD requestTimeoutMs = 200;
  };
  static constexpr DWORD kPassMs = 10;

  // `value` changed to `type`, as a client's write reaches the driver.
  static VARIANT Number(VARTYPE type, double value) {
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_R8;
    number.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &number, 0, type);
    return typed;
  }
  // `text` as a client's write of a String reaches the driver.
  static VARIANT Text(const WCHAR* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
  }

 protected:
  FakePortEngineTest(Simulator& simulator, Line line) : m_simulator(simulator), m_line(line) {}
  // The module goes before the driver's simulator, which its port answers from.
  void TearDown() override { host_.reset(); }

  // Starts the module afresh with a device of `model`.
  void Start(const WCHAR* model) {
    host_ = std::make_unique<driver_test::DriverHost>(m_line.module, m_line.portFactoryExport);
    host_->Ports().SetTimedResponder(OnFakePort(m_simulator));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, m_line.station);
    device_->attempts = m_line.attempts;
    device_->requestTimeoutMs = m_line.requestTimeoutMs;
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true, int readWrite = 1,
                            DWORD rateMs = 100) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = readWrite;
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }

  // Whether `done` held within `ms` of the simulated tick, in passes of kPassMs.
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }

  // Hands the write (and its value) to the driver; whether it took it.
  bool Write(driver_test::FakeTag& tag, VARIANT value) {
    const bool queued = host_->Entry().WriteTag(&tag, &value, 1) != 0;
    VariantClear(&value);
    return queued;
  }

  // Writes and waits up to `ms` of ticks for the write's completion; whether it succeeded.
  bool WriteDone(driver_test::FakeTag& tag, VARIANT value, DWORD ms = 3000) {
    const std::size_t before = tag.writes.Count();
    if (!Write(tag, value)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; }, ms)) return false;
    return tag.writes.Events().back().result != 0;
  }

  static std::optional<double> LastGood(const driver_test::FakeTag& tag) { return driver_test::LastGoodNumber(tag); }

  // The lines of the event log that start with `start`.
  std::size_t LogCount(const std::u16string& start) const {
    return host_->Log().CountIf([&](const driver_test::LogLine& line) { return line.text.starts_with(start); });
  }

  // Every frame the driver wrote to the port, in order.
  std::vector<driver_test::Bytes> Sent() const {
    std::vector<driver_test::Bytes> frames;
    for (const auto& frame : host_->Ports().sent.Events()) frames.push_back(frame.bytes);
    return frames;
  }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;

 private:
  Simulator& m_simulator;
  Line m_line;
};

}  // namespace nx::sim
