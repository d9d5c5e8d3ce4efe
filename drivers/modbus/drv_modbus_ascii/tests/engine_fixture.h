// The Modbus ASCII driver loaded in the driver test host with a simulated ASCII slave of unit
// 1 answering on the fake port, on the simulated tick, through a fault plan and a recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace nx::modbus_ascii {

using nx::driver_test::Bytes;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::SentFrame;
using nx::driver_test::TagReport;
using nx::sim::Fault;
using nx::sim::FaultKind;

inline constexpr DWORD kPassMs = 10;

inline std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class AsciiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(u"drv_modbus_ascii_fakeport_u.dll", "ModbusAsciiSetPortFactory");
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort(sim_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Modbus Ascii", 1);
    device_->requestTimeoutMs = 100;
    device_->attempts = 3;
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << std::string(address, address + std::u16string_view(address).size());
    if (scanned) host_->StartScan(tag);
    return tag;
  }
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }
  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  bool Write(FakeTag& tag, VARTYPE type, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &v, 0, type);
    const bool queued = host_->Entry().WriteTag(&tag, &typed, 1) != 0;
    VariantClear(&typed);
    return queued;
  }
  // Queues the write and runs until it completes; its result (1 success).
  int WriteAndWait(FakeTag& tag, VARTYPE type, double value) {
    const std::size_t before = tag.writes.Count();
    if (!Write(tag, type, value)) return -1;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return -2;
    return tag.writes.Events().back().result;
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> frames;
    for (const SentFrame& frame : host_->Ports().sent.Events()) frames.push_back(Text(frame.bytes));
    return frames;
  }
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // `fault` for every request from the next on.
  void Misbehave(const Fault& fault) { sim_.SetPlan(nx::sim::FaultPlan().From(sim_.Requests() + 1, fault)); }

  nx::driver_test::TestRegistry registry_;
  // Unit 1 with 100 entries a table: addresses beyond get exception 2.
  nx::modbus::test::AsciiSlave slave_{1, 100};
  nx::sim::Simulator sim_{slave_};
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

}  // namespace nx::modbus_ascii
