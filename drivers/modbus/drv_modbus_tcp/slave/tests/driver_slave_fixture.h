// The driver in the test host with its Modbus server on, one channel and one device, and a
// libmodbus master talking to the server. The server takes port 502, so the test process runs
// in a network namespace of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/peers/net_namespace.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp::test {

class DriverSlaveTest : public ::testing::Test {
 protected:
  // The driver started with one device of `model` and `id`, its custom settings from `xml`
  // (the groups inside the device's custom property element), then `load` given the channel's
  // and the device's settings before the driver starts, as a project's load does.
  using Load = std::function<void(CCustomProp& channel, CCustomProp& device)>;
  void Open(const WCHAR* model, const WCHAR* id, const char16_t* xml = u"", const Load& load = nullptr) {
    std::string reason;
    if (!EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    registry_.SetDriverDword(u"Modbus Ethernet", u"EnableSlave", 1);
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, 1);
    device_->SetStringId(id);
    CXmlFile file;
    ASSERT_TRUE(file.OpenFragment((std::u16string(u"<Settings>") + xml + u"</Settings>").c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&file, file.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
    if (load) load(*channel_->CustomProp(), *device_->CustomProp());
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  void TearDown() override {
    if (master_ != nullptr) {
      modbus_close(master_);
      modbus_free(master_);
    }
  }

  // A master of `unit` connected to the driver's server on `port`; false when it cannot connect.
  bool ConnectMaster(int unit, int port = 502) {
    if (master_ != nullptr) {
      modbus_close(master_);
      modbus_free(master_);
    }
    master_ = modbus_new_tcp("127.0.0.1", port);
    if (master_ == nullptr) return false;
    modbus_set_slave(master_, unit);
    return modbus_connect(master_) == 0;
  }

  driver_test::FakeTag& Scan(const WCHAR* address, DATATYPE type = DATATYPE_WORD) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 50);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver until `done` holds; `done` waits a little for the driver's threads.
  bool RunUntil(const std::function<bool(std::chrono::milliseconds)>& done) {
    for (int i = 0; i < 300; ++i) {
      if (done(std::chrono::milliseconds(10))) return true;
      host_->Tick().Advance(10);
    }
    return false;
  }

  bool RunUntilValue(driver_test::FakeTag& tag, double value) {
    return RunUntil([&](auto wait) {
      return tag.reports.WaitFor([&](const driver_test::TagReport& r) { return r.good && r.number == value; }, wait);
    });
  }

  // Writes the tag and runs the driver until the write completes; true when it succeeded.
  bool WriteWord(driver_test::FakeTag& tag, WORD value) {
    static DWORD handle = 0;
    const std::size_t before = tag.writes.Count();
    if (!host_->WriteWord(tag, value, ++handle)) return false;
    if (!RunUntil([&](auto wait) { return tag.writes.WaitForCount(before + 1, wait); })) return false;
    return tag.writes.Events()[before].result != 0;
  }

  bool Logged(const std::u16string& text) {
    return host_->Log().WaitFor([&](const driver_test::LogLine& line) { return line.text == text; },
                                std::chrono::milliseconds(0));
  }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
  modbus_t* master_ = nullptr;
};

}  // namespace nx::modbus_tcp::test
