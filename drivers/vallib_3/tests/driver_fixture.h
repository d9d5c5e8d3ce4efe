// Tests that load the test driver in the driver test host: a registry of the test's own,
// the host, and the devices that answer on the fake ports.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/recorder.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/vallib_3/tests/test_driver/test_device.h"
#include "drivers/vallib_3/tests/test_driver/test_driver_info.h"
#include "tests/support/thread_count.h"

namespace driver_tests {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakePort;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;

class DriverTest : public ::testing::Test {
 protected:
  // Loads the test driver; registry settings must be in place before.
  DriverHost& Load() {
    host_ = std::make_unique<DriverHost>(test_driver::kModuleFileName, test_driver::kSetPortFactoryExport);
    host_->Ports().SetResponder(devices_.Responder());
    return *host_;
  }

  // Loads and starts the driver with one started channel holding device 1.
  void LoadAndStart() {
    Load();
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", test_driver::kModelName, 1);
    host_->StartChannel(*channel_);
  }

  void SetDriverSetting(const WCHAR* name, DWORD value) {
    registry_.SetDriverDword(test_driver::kDriverName, name, value);
  }

  // Log lines with exactly this text.
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  nx::driver_test::TestRegistry registry_;
  test_driver::TestDevices devices_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

using nx::test::ProcessThreadCount;

// Whether the process comes back to at most `count` threads. A joined thread has run to its
// end, but the system may take a moment longer to retire it.
inline bool ThreadCountSettlesAt(std::size_t count) {
  return nx::driver_test::WaitUntil([count] { return ProcessThreadCount() <= count; });
}

template <typename Call>
std::chrono::milliseconds TimeOf(Call&& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace driver_tests
