// The driver module as it ships, with the framework's serial port on one end of a socat
// pseudo-terminal pair, against pymodbus's RTU and ASCII serial servers on the other. pymodbus
// serves coils and holding registers from 0: the step relays S0 (on) and S1 (off) are there,
// the data registers are not (exception 2).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "drivers/plc_protocols/drv_virel_serial/tests/engine_fixture.h"
#include "platform/serial/port_names.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/peers/socat_pair.h"

namespace nx::virel_serial {
namespace {

constexpr LONG kPort = 13;

class VirelPymodbusTest : public ::testing::TestWithParam<Line> {
 protected:
  void SetUp() override {
    std::string why;
    if (!socat_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    nx::serial::SetPortPath(kPort, socat_.PathA());
    using Serial = nx::modbus::test::PymodbusServer::Serial;
    server_ = std::make_unique<nx::modbus::test::PymodbusServer>(NX_PYMODBUS_SERVER_SCRIPT, socat_.PathB(),
                                                                 GetParam() == Line::Rtu ? Serial::Rtu : Serial::Ascii);
    ASSERT_TRUE(server_->Started());
    host_ = std::make_unique<DriverHost>(NX_VIREL_SERIAL_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'N';
    channel_->SetCommParams(params);
    ASSERT_TRUE(LoadChannelXml(*channel_,
                               GetParam() == Line::Rtu ? u"<Protocol>RTU</Protocol>" : u"<Protocol>ASCII</Protocol>"));
    device_ = &channel_->AddDevice(u"Device1", u"R1 Series", 1);
    device_->requestTimeoutMs = 1000;
    device_->attempts = 3;
    host_->StartChannel(*channel_);
  }
  void TearDown() override {
    host_.reset();
    server_.reset();
    nx::serial::SetPortPath(kPort, "");
  }
  FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 50);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !host_->Advance(kPassMs)) return false;
    }
    return true;
  }
  static bool Shows(const FakeTag& tag, double value) {
    const auto reports = tag.reports.Events();
    return !reports.empty() && reports.back().good && reports.back().number == value;
  }

  nx::driver_test::TestRegistry registry_;
  nx::serial::testing::SocatPair socat_;
  std::unique_ptr<nx::modbus::test::PymodbusServer> server_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_P(VirelPymodbusTest, StepRelaysReadAndWriteAndADataRegisterIsRefused) {
  FakeTag& on = Tag(u"S0", DATATYPE_BOOLEAN);
  FakeTag& off = Tag(u"S1", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return Shows(on, -1) && Shows(off, 0); }));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_->Entry().WriteTag(&off, &value, 1) != 0);
  ASSERT_TRUE(RunUntil([&] { return off.writes.Count() == 1; }));
  EXPECT_EQ(off.writes.Events().back().result, 1);
  EXPECT_TRUE(RunUntil([&] { return Shows(off, -1); }));
  Tag(u"D100", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] {
    return host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
      return line.text == u"Bad address in block [4197 to 4197] on device 'Channel1.Device1.'";
    }) == 1;
  }));
}

INSTANTIATE_TEST_SUITE_P(Lines, VirelPymodbusTest, ::testing::Values(Line::Rtu, Line::Ascii), LineName);

}  // namespace
}  // namespace nx::virel_serial
