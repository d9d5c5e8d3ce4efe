// The driver module as it ships against third-party Modbus servers, through device profiles of
// the tests' own: pymodbus on a pseudo-terminal pair in RTU (CRC) and ASCII (LRC of the hex
// text, frames to CR LF), and libmodbus's TCP server through the Ethernet encapsulation port
// (Modbus TCP framing). Each reads a holding register, writes it and reads the written value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "platform/serial/port_names.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/peers/socat_pair.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::txndrv {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using modbus::test::PymodbusServer;

constexpr LONG kPort = 18;
constexpr BYTE kRegister = 6;

class TxnPeerTest : public ::testing::Test {
 protected:
  // The driver with one device whose profile holds "Reg", on the channel's parameters.
  void StartDriver(const _tagCOMPARAMS& params, txn::CTxnTag* reg,
                   const std::function<void(driver_test::FakeDevice&)>& place = {}) {
    host_ = std::make_unique<driver_test::DriverHost>(TXNDRV_MODULE);
    ASSERT_TRUE(host_->Start());
    driver_test::FakeChannel& channel = host_->AddChannel(u"Channel1");
    channel.SetCommParams(params);
    driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Default", 1);
    device.requestTimeoutMs = 1000;
    device.attempts = 3;
    if (place) place(device);
    auto profile = std::make_shared<txn::CTxnDeviceProfile>();
    profile->AddTag(reg);
    ASSERT_TRUE(test::GiveProfile(device, profile));
    host_->StartChannel(channel);
    tag_ = &device.AddTag(u"Reg", u"Reg", DATATYPE_WORD, 100);
    ASSERT_TRUE(host_->AddTag(*tag_));
    host_->StartScan(*tag_);
  }

  // Reads `before`, writes 0xBEEF and reads it back.
  void ReadWriteRead(std::uint16_t before) {
    EXPECT_TRUE(Shows(before));
    ASSERT_TRUE(host_->WriteWord(*tag_, 0xBEEF, 1));
    ASSERT_TRUE(driver_test::RunOnRealClock(
        *host_, [&] { return tag_->writes.Count() == 1; }, 15s));
    EXPECT_NE(tag_->writes.Events().front().result, 0);
    EXPECT_TRUE(Shows(0xBEEF));
  }

  bool Shows(std::uint16_t value) {
    return driver_test::RunOnRealClock(
        *host_, [&] { return driver_test::LastGoodNumber(*tag_) == value; }, 15s);
  }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  FakeTag* tag_ = nullptr;
};

TEST_F(TxnPeerTest, ProfilesReadAndWritePymodbusOnASerialLine) {
  struct Case {
    const char* name;
    PymodbusServer::Serial framing;
    std::function<txn::CTxnTag*()> tag;
  };
  const Case cases[] = {
      {"RTU", PymodbusServer::Serial::Rtu, [] { return test::RegisterTag(u"Reg", kRegister); }},
      {"ASCII", PymodbusServer::Serial::Ascii, [] { return test::AsciiRegisterTag(u"Reg", kRegister); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serial::testing::SocatPair line;
    std::string why;
    if (!line.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    serial::SetPortPath(kPort, line.PathA());
    PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, line.PathB(), c.framing);
    ASSERT_TRUE(server.Started());
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    ASSERT_NO_FATAL_FAILURE(StartDriver(params, c.tag()));
    ReadWriteRead(100 + kRegister);
    host_.reset();
    serial::SetPortPath(kPort, "");
  }
}

TEST_F(TxnPeerTest, AProfileReadsAndWritesLibmodbusThroughTheEncapsulationPort) {
  modbus::test::LibmodbusTcpServer server("127.0.0.1", 0,
                                          [](modbus_mapping_t& map) { map.tab_registers[kRegister] = 0x1234; });
  ASSERT_TRUE(server.Listening());
  _tagCOMPARAMS params;
  params.nPort = kPortEncapsulation;
  ASSERT_NO_FATAL_FAILURE(StartDriver(params, test::MbapRegisterTag(u"Reg", kRegister), [&](auto& device) {
    device.SetEncapsulationTarget(u"127.0.0.1", server.Port(), ETHERNET_PROTOCOL_TCPIP);
  }));
  ReadWriteRead(0x1234);
  EXPECT_EQ(server.Map()->tab_registers[kRegister], 0xBEEF);
}

}  // namespace
}  // namespace nx::txndrv
