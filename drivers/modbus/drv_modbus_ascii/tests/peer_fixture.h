// The driver module as it ships, with the framework's serial port on end A of a socat
// pseudo-terminal pair (COM13), hosted in the driver test host; the peer opens end B.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"

namespace nx::modbus_ascii {

class AsciiPeerHostTest : public ::testing::Test {
 protected:
  static constexpr LONG kPort = 13;

  void SetUp() override {
    std::string why;
    if (!socat_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    nx::serial::SetPortPath(kPort, socat_.PathA());
  }
  void TearDown() override {
    host_.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  // One channel at 9600 baud with one "Modbus Ascii" device of unit 1.
  void StartDriver(DWORD timeoutMs, int attempts) {
    host_ = std::make_unique<nx::driver_test::DriverHost>(NX_MODBUS_ASCII_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'N';
    channel_->SetCommParams(params);
    device_ = &channel_->AddDevice(u"Device1", u"Modbus Ascii", 1);
    device_->requestTimeoutMs = timeoutMs;
    device_->attempts = attempts;
    host_->StartChannel(*channel_);
  }
  nx::driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, int access = 1) {
    nx::driver_test::FakeTag& tag = device_->AddTag(address, address, type, 50);
    tag.readWrite = access;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  nx::driver_test::TestRegistry registry_;
  nx::serial::testing::SocatPair socat_;
  std::unique_ptr<nx::driver_test::DriverHost> host_;
  nx::driver_test::FakeChannel* channel_ = nullptr;
  nx::driver_test::FakeDevice* device_ = nullptr;
};

}  // namespace nx::modbus_ascii
