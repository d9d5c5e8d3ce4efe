// The fixture of tests that run a driver module against a peer on a real socket: a host with a
// channel and a device the test adds, tags scanned read/write, and a tick that moves on by 10 ms
// every 10 ms of real time while the test waits for what it expects (a report, a failed device,
// a write's completion).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"

namespace nx::driver_test {

class RealTimeScanTest : public ::testing::Test {
 protected:
  void TearDown() override { host_.reset(); }

  // A tag of the device at `address`, read and written, added to the host and scanned.
  FakeTag& Scan(const WCHAR* address, DATATYPE type, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver's tick on with real time until `done` holds or `wait` has passed.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    using std::chrono::steady_clock;
    const auto until = steady_clock::now() + wait;
    while (!done()) {
      if (steady_clock::now() > until) return false;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Waits for a good report of the tag that `matches` holds for.
  bool GoodReport(const FakeTag& tag, const std::function<bool(const TagReport&)>& matches) {
    return Until([&] { return tag.reports.CountIf([&](const TagReport& r) { return r.good && matches(r); }) > 0; });
  }
  // Waits for a bad report of the tag.
  bool BadReport(const FakeTag& tag) {
    return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; });
  }
  // Waits for the device to be put in error.
  bool DeviceFailed() {
    return Until([&] { return device_->errorStates.CountIf([](bool error) { return error; }) > 0; });
  }
  // The lines of the event log that hold `part`.
  std::size_t Logged(const std::u16string& part) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text.find(part) != std::u16string::npos; });
  }

  // Writes and waits for the completion: whether the write succeeded.
  std::optional<bool> Write(FakeTag& tag, const VARIANT& value) {
    const std::size_t before = tag.writes.Count();
    if (!host_->WriteValue(tag, value, 7) || !Until([&] { return tag.writes.Count() > before; })) return std::nullopt;
    return tag.writes.Events().back().result != 0;
  }
  // Writes `text` as a string value.
  std::optional<bool> WriteText(FakeTag& tag, const WCHAR* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    const std::optional<bool> written = Write(tag, value);
    VariantClear(&value);
    return written;
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

}  // namespace nx::driver_test
