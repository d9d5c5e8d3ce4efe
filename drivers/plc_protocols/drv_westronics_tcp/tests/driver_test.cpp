// The driver in the test host over loopback sockets: against libmodbus's and pymodbus's
// servers for reads and writes, and against a scripted device for the request forms (the
// write functions, the mask write of a register bit, the 32-bit ranges), a refused echo, a
// connection per device and the refused replies and their messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/tick_runs.h"
#include "platform/files/memory_file.h"
#include "platform/net/socket.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/modbus/scripted_mbap_peer.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::westronics_tcp {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using modbus::test::AnswerWith;
using modbus::test::Bytes;
using modbus::test::Replies;
using modbus::test::ScriptedMbapPeer;
using tables::records::Write;

constexpr const WCHAR* kDriverName = u"Thermo Westronics Ethernet";
// Loopback is a device's address with unit 0 only.
constexpr const WCHAR* kLoopbackId = u"127.0.0.1.0";

void LoadRecord(CCustomProp* prop, std::uint16_t port, bool oneBy32 = true) {
  ASSERT_NE(prop, nullptr);
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  for (int block = 0; block < 4; ++block) Write<std::int32_t>(&file, 32);
  Write<BYTE>(&file, oneBy32 ? 1 : 0);
  Write<std::int32_t>(&file, port);
  file.SeekToBegin();
  prop->Load(&file);
}

// A read's answer of the count the request asks for (four bytes a register from 406001 and
// 408001 on, as an SV100 numbers its 32-bit registers), the data zero.
Bytes ReadAnswer(const Bytes& request) {
  const int function = request[7];
  const int start = request[8] << 8 | request[9];
  const int count = request[10] << 8 | request[11];
  const bool wide = function == 3 && ((start >= 6000 && start < 7000) || (start >= 8000 && start < 9000));
  const int bytes = function <= 2 ? (count + 7) / 8 : count * (wide ? 4 : 2);
  Bytes pdu{static_cast<std::uint8_t>(function), static_cast<std::uint8_t>(bytes)};
  pdu.resize(2 + static_cast<std::size_t>(bytes));
  return AnswerWith(request, pdu);
}

// Writes echo their request as the protocol says; reads are answered with zeros.
Replies EchoOrZeros(const Bytes& request) {
  const std::uint8_t function = request[7];
  if (function == 5 || function == 6 || function == 16)
    return Replies{AnswerWith(request, Bytes(&request[7], &request[12]))};
  if (function == 22) return Replies{AnswerWith(request, Bytes(&request[7], &request[14]))};
  return Replies{ReadAnswer(request)};
}

class WestronicsTcpDriverTest : public ::testing::Test {
 protected:
  driver_test::FakeDevice& StartDriver(std::uint16_t port, const WCHAR* model = u"SV100") {
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &AddDevice(u"Device1", port, model);
    EXPECT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
    return *device_;
  }
  driver_test::FakeDevice& AddDevice(const WCHAR* name, std::uint16_t port, const WCHAR* model = u"SV100") {
    driver_test::FakeDevice& device = channel_->AddDevice(name, model, 0);
    device.SetStringId(kLoopbackId);
    device.requestTimeoutMs = 300;
    device.attempts = 2;
    device.connectTimeoutS = 1;
    LoadRecord(device.CustomProp(), port);
    return device;
  }

  FakeTag& Scan(const WCHAR* address, DATATYPE type, driver_test::FakeDevice* device = nullptr, DWORD rateMs = 50) {
    FakeTag& tag = (device != nullptr ? *device : *device_).AddTag(address, address, type, rateMs);
    tag.readWrite = address[0] == u'1' || address[0] == u'3' ? 0 : 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  FakeTag& WriteOnly(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 60000);
    EXPECT_TRUE(host_->AddTag(tag));
    return tag;
  }
  bool Reads(FakeTag& tag, double value) {
    return driver_test::RunUntil(*host_, tag, [&](const TagReport& r) { return r.good && r.number == value; });
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, done, limit);
  }
  bool WriteValue(FakeTag& tag, double value) { return driver_test::WriteAndRun(*host_, tag, value); }
  int CountLogged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text); }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

// The hook takes the ID in its normal form; the default ID is refused.
TEST_F(WestronicsTcpDriverTest, TheDeviceIdHookWritesTheIdInItsNormalForm) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  StartDriver(peer.Endpoint().port);
  CString id(u"192.168.000.010.001");
  ASSERT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"SV100", id, nullptr), 1);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(id)), u"192.168.0.10.1");
  CString defaultId(u"255.255.255.255.1");
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"SV100", defaultId, nullptr), 0);
}

TEST_F(WestronicsTcpDriverTest, ReadsAndWritesTheMapOfLibmodbusServer) {
  modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t& map) {
    map.tab_registers[0] = 0xFFFE;
    map.tab_registers[9] = 0x00F0;
    map.tab_input_registers[0] = 4321;
    map.tab_bits[3] = 1;
  });
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& word = Scan(u"400001", DATATYPE_SHORT);
  FakeTag& input = Scan(u"300001", DATATYPE_WORD);
  FakeTag& coil = Scan(u"000004", DATATYPE_BOOLEAN);
  FakeTag& bit = Scan(u"400010.4", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Reads(word, -2));
  EXPECT_TRUE(Reads(input, 4321));
  EXPECT_TRUE(Reads(coil, -1));
  EXPECT_TRUE(Reads(bit, -1));

  EXPECT_TRUE(WriteValue(WriteOnly(u"400005", DATATYPE_WORD), 0xBEEF));
  EXPECT_TRUE(WriteValue(WriteOnly(u"400010.3", DATATYPE_BOOLEAN), 1));
  EXPECT_TRUE(WriteValue(WriteOnly(u"400010.4", DATATYPE_BOOLEAN), 0));
  EXPECT_TRUE(WriteValue(WriteOnly(u"000008", DATATYPE_BOOLEAN), 1));
  const modbus_mapping_t& map = *server.Map();
  EXPECT_EQ(map.tab_registers[4], 0xBEEF);
  EXPECT_EQ(map.tab_registers[9], 0x00E8) << "bit 3 set and bit 4 cleared, the others kept";
  EXPECT_EQ(map.tab_bits[7], 1);
}

TEST_F(WestronicsTcpDriverTest, ReadsAndWritesPymodbusServer) {
  modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  StartDriver(server.Port());
  FakeTag& first = Scan(u"400001", DATATYPE_WORD);
  FakeTag& tenth = Scan(u"400010", DATATYPE_WORD);
  FakeTag& input = Scan(u"300002", DATATYPE_WORD);
  EXPECT_TRUE(Reads(first, 100));
  EXPECT_TRUE(Reads(tenth, 109));
  EXPECT_TRUE(Reads(input, 1001));
  EXPECT_TRUE(WriteValue(WriteOnly(u"400004", DATATYPE_WORD), 4711));
  FakeTag& written = Scan(u"400004", DATATYPE_WORD);
  EXPECT_TRUE(Reads(written, 4711));
}

// The write functions by type and setting: a 16-bit value with function 16 unless
// UsePresetSingle is set (any value but 0 counts as 1), a register bit with a mask write, a
// value of a 32-bit range as one register of four bytes.
TEST_F(WestronicsTcpDriverTest, WritesTakeTheFunctionOfTheirTypeAndSetting) {
  struct Case {
    std::optional<DWORD> presetSingle;
    const WCHAR* address;
    DATATYPE type;
    double value;
    Bytes pdu;
  };
  const Case cases[] = {
      {std::nullopt, u"400003", DATATYPE_WORD, 0x1234, {0x10, 0x00, 0x02, 0x00, 0x01, 0x02, 0x12, 0x34}},
      {1, u"400003", DATATYPE_WORD, 0x1234, {0x06, 0x00, 0x02, 0x12, 0x34}},
      {7, u"400003", DATATYPE_SHORT, -2, {0x06, 0x00, 0x02, 0xFF, 0xFE}},
      {std::nullopt, u"400010.3", DATATYPE_BOOLEAN, 1, {0x16, 0x00, 0x09, 0xFF, 0xF7, 0x00, 0x08}},
      {std::nullopt, u"400010.3", DATATYPE_BOOLEAN, 0, {0x16, 0x00, 0x09, 0xFF, 0xF7, 0x00, 0x00}},
      {std::nullopt,
       u"406001",
       DATATYPE_DWORD,
       0x11223344,
       {0x10, 0x17, 0x70, 0x00, 0x01, 0x04, 0x33, 0x44, 0x11, 0x22}},
      {std::nullopt, u"000002", DATATYPE_BOOLEAN, 1, {0x05, 0x00, 0x01, 0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " preset " << c.presetSingle.value_or(0));
    if (c.presetSingle) registry_.SetDriverDword(kDriverName, u"UsePresetSingle", *c.presetSingle);
    ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
    StartDriver(peer.Endpoint().port);
    EXPECT_TRUE(WriteValue(WriteOnly(c.address, c.type), c.value));
    ASSERT_GE(peer.requests.Count(), 1u);
    const Bytes request = peer.requests.Events().back();
    EXPECT_EQ(request[6], 0) << "the unit of the ID";
    EXPECT_EQ(Bytes(request.begin() + 7, request.end()), c.pdu);
    host_.reset();
    if (c.presetSingle) registry_.SetDriverDword(kDriverName, u"UsePresetSingle", 0);
  }
}

TEST_F(WestronicsTcpDriverTest, AWriteWhoseEchoDiffersFails) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes& request) {
    if (request[7] != 16) return EchoOrZeros(request);
    Bytes echo(&request[7], &request[12]);
    echo[4] = 2;  // two registers written, one asked
    return Replies{AnswerWith(request, echo)};
  });
  StartDriver(peer.Endpoint().port);
  EXPECT_FALSE(WriteValue(WriteOnly(u"400003", DATATYPE_WORD), 5));
}

// A 32-bit range is read in registers of four bytes; a Float there, with one register per
// float, comes high word first.
TEST_F(WestronicsTcpDriverTest, ThirtyTwoBitRangesAreReadInRegistersOfFourBytes) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes& request) {
    const int start = request[8] << 8 | request[9];
    if (request[7] == 3 && start == 8000) return Replies{AnswerWith(request, {0x03, 0x04, 0x3F, 0xC0, 0x00, 0x00})};
    if (request[7] == 3 && start == 6000) return Replies{AnswerWith(request, {0x03, 0x04, 0x00, 0x02, 0x00, 0x01})};
    return EchoOrZeros(request);
  });
  StartDriver(peer.Endpoint().port);
  FakeTag& real = Scan(u"408001", DATATYPE_FLOAT);
  FakeTag& dword = Scan(u"406001", DATATYPE_DWORD);
  EXPECT_TRUE(Reads(real, 1.5));
  EXPECT_TRUE(Reads(dword, 0x00010002));
  for (const Bytes& request : peer.requests.Events()) EXPECT_EQ(request[11], 1) << "one register";
}

// Each device number has its own connection, kept for its later requests.
TEST_F(WestronicsTcpDriverTest, EachDeviceHasAConnectionOfItsOwn) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  StartDriver(peer.Endpoint().port);
  driver_test::FakeDevice& second = AddDevice(u"Device2", peer.Endpoint().port);
  FakeTag& first = Scan(u"400001", DATATYPE_WORD);
  FakeTag& other = Scan(u"400001", DATATYPE_WORD, &second);
  EXPECT_TRUE(Reads(first, 0));
  EXPECT_TRUE(Reads(other, 0));
  const std::size_t asked = peer.requests.Count();
  EXPECT_TRUE(RunUntil([&] { return peer.requests.Count() >= asked + 4; }));
  EXPECT_EQ(peer.Connections(), 2);
}

// Exception 2 deactivates the block; any other code fails the read, logged once until a good
// reply; a reply of another length is logged and fails the read.
TEST_F(WestronicsTcpDriverTest, RefusedReadsAreLoggedWithTheirRange) {
  std::atomic<int> mode{0};  // 0 good, 1 exception 3, 2 short count, 3 exception 2
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    switch (mode.load()) {
      case 1:
        return Replies{AnswerWith(request, {0x83, 0x03})};
      case 2:
        return Replies{AnswerWith(request, {0x03, 0x00})};
      case 3:
        return Replies{AnswerWith(request, {0x83, 0x02})};
      default:
        return EchoOrZeros(request);
    }
  });
  StartDriver(peer.Endpoint().port);
  FakeTag& tag = Scan(u"400002", DATATYPE_WORD);
  ASSERT_TRUE(Reads(tag, 0));
  const auto serve = [&](int m, std::size_t requests) {
    mode = m;
    const std::size_t asked = peer.requests.Count();
    return RunUntil([&] { return peer.requests.Count() >= asked + requests; });
  };
  EXPECT_TRUE(serve(1, 4));
  EXPECT_EQ(CountLogged(u"Device 'Channel1.Device1' block request [400002 to 400002] responded with exception 3"), 1);
  EXPECT_TRUE(serve(0, 2));
  EXPECT_TRUE(serve(1, 2));
  EXPECT_EQ(CountLogged(u"Device 'Channel1.Device1' block request [400002 to 400002] responded with exception 3"), 2)
      << "logged again after a good reply";
  EXPECT_TRUE(serve(2, 2));
  EXPECT_GE(CountLogged(u"Bad received length [400002 to 400002] on device 'Channel1.Device1'"), 1);
  EXPECT_TRUE(serve(3, 1));
  EXPECT_TRUE(RunUntil(
      [&] { return CountLogged(u"Bad address in block [400002 to 400002] on device 'Channel1.Device1.'") == 1; }));
}

// A device made from a copy (its settings loaded from memory) has the tags of its model's points
// generated; a change of model generates those of its new model.
TEST_F(WestronicsTcpDriverTest, PointTagsAreGeneratedForACopiedDeviceAndAnotherModel) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  StartDriver(peer.Endpoint().port, u"SV100");
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const driver_test::GeneratedTags first = channel_->generatedTags.Events().front();
  ASSERT_EQ(first.names.size(), 108u);
  EXPECT_EQ(first.names.front(), u"PointData\\PointData_001");
  EXPECT_EQ(first.addresses.front(), u"307001");
  device_->SetModel(u"SV180 (2.0)");
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 2; }));
  const driver_test::GeneratedTags second = channel_->generatedTags.Events().back();
  ASSERT_EQ(second.names.size(), 2997u);
  EXPECT_EQ(second.addresses[998], u"400999") << "PointData_999 of the 1x32 format";
}

}  // namespace
}  // namespace nx::westronics_tcp
