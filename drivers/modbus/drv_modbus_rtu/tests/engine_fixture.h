// The Modbus serial driver loaded in the driver test host with a simulated RTU slave answering
// on the fake port, on the simulated tick, through a fault plan and a recorder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_rtu/tests/number_variant.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace modbus_rtu_test {

using nx::driver_test::Bytes;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::SentFrame;
using nx::driver_test::TagReport;
using nx::driver_test::WaitUntil;
using nx::modbus::test::RtuFrame;
using nx::sim::Fault;
using nx::sim::FaultKind;
using nx::sim::FaultPlan;

inline constexpr const WCHAR* kModuleName = u"drv_modbus_rtu_fakeport_u.dll";
inline constexpr const char* kSetPortFactory = "ModbusRtuSetPortFactory";
inline constexpr const WCHAR* kDriverName = u"Modbus Serial";
inline constexpr std::uint8_t kUnit = 1;
inline constexpr DWORD kPassMs = 10;

class ModbusRtuEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(u"Modbus"); }

  // The responder is set before the host starts, so that the first frame sent already finds the
  // slave. Calling Start again for another model builds a new host and sets channel_ and device_
  // anew, while slave_ and sim_ keep their state.
  void Start(const WCHAR* model, int unit = kUnit) {
    host_ = std::make_unique<DriverHost>(kModuleName, kSetPortFactory);
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort(sim_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, unit);
    host_->StartChannel(*channel_);
  }

  static constexpr int kReadOnly = 0;
  static constexpr int kReadWrite = 1;

  // A tag the host refuses fails the test but is still returned. With `scanned` false the tag is
  // added without starting its scan, which suits a tag that is only written.
  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true, DWORD rateMs = 100, int access = kReadWrite) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = access;
    EXPECT_TRUE(host_->AddTag(tag)) << std::string(address, address + std::u16string_view(address).size());
    if (scanned) host_->StartScan(tag);
    return tag;
  }

  // Passes until every frame sent has had its answer handled.
  void Run(DWORD ms) {
    // Rounds up to whole passes: 25 ms takes three of 10 ms.
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) ASSERT_TRUE(host_->Advance(kPassMs));
  }

  // Passes until `done` holds, at most `ms` of simulated time.
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 2000) {
    // `done` is tested before each pass and once more after the last, so a condition already true
    // costs no time and one met by the final pass still counts. A failed Advance ends the wait as
    // false.
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }

  // Takes over `value` and clears it after the call, so a string made by Text is freed here and
  // the caller must not use it again. True means the write was queued, not that the device has it.
  bool Write(FakeTag& tag, VARIANT value, DWORD handle = 1) {
    const bool queued = host_->Entry().WriteTag(&tag, &value, handle) != 0;
    VariantClear(&value);
    return queued;
  }
  static VARIANT Number(VARTYPE type, double value) { return NumberVariant(type, value); }
  static VARIANT Text(const WCHAR* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
  }

  // The value of the tag's last good report.
  static std::optional<double> LastGood(const FakeTag& tag) {
    // Stays empty when no report was good; a later bad report does not hide an earlier good value.
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  static std::size_t BadReports(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& report) { return !report.good; });
  }
  // Counts lines whose whole text equals `text`; a match on part of a line does not count.
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> frames;
    for (const SentFrame& frame : host_->Ports().sent.Events()) frames.push_back(frame.bytes);
    return frames;
  }

  // The order of these members matters, as they are destroyed from the last to the first: the host
  // goes before sim_, which its port responder uses, and sim_ before slave_, from which it was
  // built.
  nx::driver_test::TestRegistry registry_;
  nx::modbus::test::RtuSlave slave_{kUnit};
  nx::sim::Simulator sim_{slave_};
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

}  // namespace modbus_rtu_test
