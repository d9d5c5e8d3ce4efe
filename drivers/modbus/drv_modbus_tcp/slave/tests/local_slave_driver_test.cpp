// The driver in the test host with its Modbus server on: a master's writes reach the tags of a
// local slave device and the tags' writes reach the master. The server takes port 502, so the
// test runs in a network namespace of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "drivers/modbus/drv_modbus_tcp/tests/net_namespace.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp {
namespace {

using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;

class LocalSlaveDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    registry_.SetDriverDword(u"Modbus Ethernet", u"EnableSlave", 1);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    auto& channel = host_->AddChannel(u"Channel1");
    device_ = &channel.AddDevice(u"Local", u"Modbus", 1);
    device_->SetStringId(u"<127.0.0.1>.7");
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(channel);
    master_ = modbus_new_tcp("127.0.0.1", 502);
    ASSERT_NE(master_, nullptr);
    modbus_set_slave(master_, 7);
    ASSERT_EQ(modbus_connect(master_), 0) << "the driver's server is not listening";
  }

  void TearDown() override {
    if (master_ != nullptr) {
      modbus_close(master_);
      modbus_free(master_);
    }
  }

  FakeTag& Scan(const WCHAR* address) {
    FakeTag& tag = device_->AddTag(address, address, DATATYPE_WORD, 50);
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

  driver_test::TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeDevice* device_ = nullptr;
  modbus_t* master_ = nullptr;
};

TEST_F(LocalSlaveDriverTest, ATagReadsWhatAMasterWrote) {
  ASSERT_EQ(modbus_write_register(master_, 0, 0x1234), 1);
  FakeTag& tag = Scan(u"400001");
  EXPECT_TRUE(RunUntil([&](auto wait) {
    return tag.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 0x1234; }, wait);
  }));
}

TEST_F(LocalSlaveDriverTest, AMasterReadsWhatATagWrote) {
  FakeTag& tag = Scan(u"400011");
  ASSERT_TRUE(host_->WriteWord(tag, 0xBEEF, 1));
  ASSERT_TRUE(RunUntil([&](auto wait) { return tag.writes.WaitForCount(1, wait); }));
  EXPECT_NE(tag.writes.Events().front().result, 0);
  std::uint16_t value = 0;
  ASSERT_EQ(modbus_read_registers(master_, 10, 1, &value), 1);
  EXPECT_EQ(value, 0xBEEF);
}

}  // namespace
}  // namespace nx::modbus_tcp
