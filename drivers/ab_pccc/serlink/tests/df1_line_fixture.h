// The driver module as it ships on a DF1 line: the framework's serial port on a
// pseudo-terminal pair whose other end a simulated SLC 5/05 answers (a full-duplex station, a
// half-duplex slave or a radio modem), with the tags, the clock and the records the line tests
// share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pccc/df1_slave.h"
#include "tests/sim/pty.h"

namespace nx::serlink::test {

using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using ms = std::chrono::milliseconds;

inline constexpr LONG kPort = 14;

class Df1LineTest : public ::testing::Test {
 protected:
  // `lineStation`: the half-duplex STN the slave answers (a KF2/KF3 module's node).
  explicit Df1LineTest(nx::sim::Df1Mode mode, int lineStation = -1)
      : slave_(plc_, 1, mode, nx::pccc::Df1Check::Crc, lineStation) {}

  void SetUp() override {
    plc_.AddFile(3, 16);     // B3
    plc_.AddFile(4, 30, 3);  // T4: three words an element
    plc_.AddFile(7, 64);     // N7
    plc_.AddFile(8, 32);     // F8: two words a float
    plc_.AddFile(9, 42);     // ST9: 42 words an element
  }
  void TearDown() override {
    host_.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  void StartLine() {
    std::string why;
    if (!line_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    nx::serial::SetPortPath(kPort, line_.DevicePath());
  }

  void StartDriver(DWORD timeoutMs, int attempts, const WCHAR* model = u"SLC 5/05") {
    host_ = std::make_unique<nx::driver_test::DriverHost>(SERLINK_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    params.nDataBits = 8;
    params.cParity = 'N';
    channel_->SetCommParams(params);
    device_ = &channel_->AddDevice(u"Device1", model, 1);
    device_->requestTimeoutMs = timeoutMs;
    device_->attempts = attempts;
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, DWORD rateMs = 100, bool scanned = true) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }
  bool WriteNumber(FakeTag& tag, VARTYPE type, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    if (type == VT_BOOL) {
      v.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      v.uiVal = static_cast<USHORT>(value);
    }
    return host_->WriteValue(tag, v, 1);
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

  static bool HasGood(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0;
  }
  static bool HasBad(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0;
  }
  static TagReport LastGood(const FakeTag& tag) {
    TagReport last;
    for (const TagReport& r : tag.reports.Events()) {
      if (r.good) last = r;
    }
    return last;
  }

  nx::driver_test::TestRegistry registry_;
  nx::sim::PcccResponder plc_;
  nx::sim::Df1Slave slave_;
  nx::sim::Simulator simulator_{slave_};
  nx::sim::PtyServer line_{simulator_};
  std::unique_ptr<nx::driver_test::DriverHost> host_;
  nx::driver_test::FakeChannel* channel_ = nullptr;
  nx::driver_test::FakeDevice* device_ = nullptr;
};

// The frames of the requests sent, each request's sends together (the link bytes left out).
inline std::vector<std::vector<nx::sim::Bytes>> RequestFrames(const nx::sim::Simulator& simulator) {
  std::vector<std::vector<nx::sim::Bytes>> requests;
  for (const nx::sim::Bytes& frame : simulator.Record().BytesOf(nx::sim::Direction::ToDevice)) {
    if (frame.size() <= 2) continue;
    if (requests.empty() || requests.back().front() != frame) requests.emplace_back();
    requests.back().push_back(frame);
  }
  return requests;
}

}  // namespace nx::serlink::test
