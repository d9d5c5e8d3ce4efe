// The driver in the test host, with one channel and one device whose peer sits on an address
// of a private network (devices on loopback are local slaves by rule).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/peers/net_namespace.h"

namespace nx::modbus_tcp::test {

class TcpDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Modbus", 1);
    device_->SetStringId(kPeerDeviceId);
    device_->requestTimeoutMs = 500;
    device_->attempts = 2;
    LoadSettings(device_->CustomProp(), u"<Communications><Port>15020</Port></Communications>");
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  // Settings as a project's XML gives them, through the settings objects the driver made.
  static void LoadSettings(CCustomProp* prop, const char16_t* body) {
    ASSERT_NE(prop, nullptr);
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((std::u16string(u"<Settings>") + body + u"</Settings>").c_str()));
    ASSERT_TRUE(prop->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
  }

  driver_test::FakeTag& Scan(const WCHAR* address, DATATYPE type) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 50);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver until the tag reports a value that matches, for at most `limit` on the
  // steady clock (the tick moving on 10 ms a turn).
  bool RunUntil(driver_test::FakeTag& tag, const std::function<bool(const driver_test::TagReport&)>& match,
                std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (tag.reports.WaitFor(match, std::chrono::milliseconds(10))) return true;
      host_->Tick().Advance(10);
    }
    return tag.reports.WaitFor(match, std::chrono::milliseconds(0));
  }

  // Runs the driver until the device reports an error, for at most 3 s; false when it never does.
  bool RunUntilDeviceError(driver_test::FakeDevice& device) {
    for (int i = 0; i < 300; ++i) {
      host_->Tick().Advance(10);
      if (device.errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(10))) return true;
    }
    return false;
  }

  // Runs the driver until the tag's write completes, for at most 20 s on the steady clock;
  // true when it succeeded.
  bool RunUntilWritten(driver_test::FakeTag& tag) {
    const std::size_t before = tag.writes.Count();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (tag.writes.WaitForCount(before + 1, std::chrono::milliseconds(10))) {
        return tag.writes.Events()[before].result != 0;
      }
      host_->Tick().Advance(10);
    }
    return false;
  }

  bool Write(driver_test::FakeTag& tag, VARIANT value) {
    static DWORD handle = 0;
    return host_->WriteValue(tag, value, ++handle) && RunUntilWritten(tag);
  }

  static VARIANT Number(double value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_R8;
    variant.dblVal = value;
    return variant;
  }

  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

}  // namespace nx::modbus_tcp::test
