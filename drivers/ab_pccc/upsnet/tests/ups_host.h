// What the driver's module tests share: a driver host with one channel whose Generic devices
// reach an agent at an address and port of the test's, tags added and scanned, writes, the
// clock run on with real time, and net-snmp's command-line tools on a private folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/support/temp_folder.h"

namespace nx::upsnet::testing {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;

class UpsHostTest : public ::testing::Test {
 protected:
  void StartHost();
  // A Generic device at `id`; its settings as the XML body gives them.
  FakeDevice* AddDevice(const WCHAR* name, const std::u16string& id, const std::u16string& settings);
  void LoadSettings(FakeDevice& device, const std::u16string& body);
  // The settings body of an agent at `port`, over `protocol`, with `community`.
  static std::u16string Settings(std::uint16_t port, const std::u16string& protocol = u"UDP",
                                 const std::u16string& community = u"public", const std::u16string& more = u"");

  FakeTag& Scan(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rateMs = 500, bool start = true);
  // Runs the driver's clock on with real time until `done` holds or `wait` has passed.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds wait = std::chrono::seconds(5));
  bool GotGood(const FakeTag& tag, std::chrono::milliseconds wait = std::chrono::seconds(5));
  bool GotBad(const FakeTag& tag, std::chrono::milliseconds wait = std::chrono::seconds(5));
  static TagReport Last(const FakeTag& tag);
  // Writes the value: whether the write succeeded, once it completed.
  std::optional<bool> Write(FakeTag& tag, const VARIANT& value, DWORD handle);
  std::size_t LogCount(const std::u16string& text);
  // Every line the driver logged, for failure messages.
  std::string LogText();
  // The output of a net-snmp tool run with `arguments`, its configuration in a folder of its own.
  std::string SnmpTool(const std::string& arguments);

  nx::driver_test::TestRegistry registry_;
  TempFolder toolFolder_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
};

}  // namespace nx::upsnet::testing
