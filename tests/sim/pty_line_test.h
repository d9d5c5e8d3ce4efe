// What the serial drivers' line tests share: the driver module as it ships, with the
// framework's serial port on a pseudo-terminal pair whose other end the test's simulators hold,
// one channel of the line's settings, on the real clock. A driver's fixture owns its simulators
// and the line (constructed in that order, after this base), opens the line in SetUp, adds its
// devices and starts the channel:
//   class XLineTest : public sim::PtyLineTest {
//    protected:
//     void SetUp() override {
//       if (!OpenLine(line_, {.module = X_MODULE, .port = 16, .baud = 9600, .parity = 'E'})) GTEST_SKIP();
//       device_ = &AddDevice(u"Device1", u"Model", 1, 300, 2);
//       host_->StartChannel(*channel_);
//     }
//     XStation station_;
//     sim::Simulator sim_{station_};
//     sim::PtyServer line_{sim_};
//   };
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pty.h"

namespace nx::sim {

class PtyLineTest : public ::testing::Test {
 public:
  struct Line {
    const WCHAR* module = nullptr;
    LONG port = 16;
    DWORD baud = 9600;
    char parity = 'N';
    std::int8_t dataBits = 8;
    std::int8_t stopBits = 1;
  };

 protected:
  // The module goes (its port closed) before the line and the simulators.
  void TearDown() override {
    host_.reset();
    if (m_port != 0) serial::SetPortPath(m_port, "");
  }

  // Starts the line, maps the port to it and starts the module with a channel on the port; false
  // when the machine has no pseudo-terminal pair (the fixture then skips the test) or the module
  // does not start (a failure).
  [[nodiscard]] bool OpenLine(PtyServer& pty, const Line& line) {
    std::string why;
    if (!pty.Start(why)) {
      std::cerr << "no pseudo-terminal pair: " << why << "\n";
      return false;
    }
    m_port = line.port;
    serial::SetPortPath(m_port, pty.DevicePath());
    host_ = std::make_unique<driver_test::DriverHost>(line.module);
    if (!host_->Start()) {
      ADD_FAILURE() << "the module did not start";
      return false;
    }
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = m_port;
    params.dwBaudRate = line.baud;
    params.nDataBits = line.dataBits;
    params.cParity = line.parity;
    params.nStopBits = line.stopBits;
    channel_->SetCommParams(params);
    return true;
  }

  driver_test::FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model, int id, DWORD requestTimeoutMs,
                                     int attempts) {
    driver_test::FakeDevice& device = channel_->AddDevice(name, model, id);
    device.requestTimeoutMs = requestTimeoutMs;
    device.attempts = attempts;
    return device;
  }

  driver_test::FakeTag& Tag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type, int readWrite = 1,
                            bool scanned = true) {
    driver_test::FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = readWrite;
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }

  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    return driver_test::RunOnRealClock(*host_, done, limit);
  }
  // RunFaultCases's `run` on the real clock (a second more than the case's limit, whole
  // seconds).
  std::function<bool(const std::function<bool()>&, std::chrono::milliseconds)> RealClockRun() {
    return [this](const std::function<bool()>& done, std::chrono::milliseconds limit) {
      return RunUntil(done, std::chrono::duration_cast<std::chrono::seconds>(limit) + std::chrono::seconds(1));
    };
  }
  static std::optional<double> LastGood(const driver_test::FakeTag& tag) { return driver_test::LastGoodNumber(tag); }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;

 private:
  LONG m_port = 0;
};

}  // namespace nx::sim
