// The module as it ships, in the driver test host, against the simulated FINS controller on
// loopback UDP, TCP with bare frames and FINS/TCP: every area and type read and written, the
// frames that go out, the node address exchange, the service IDs of the attempts, bit writes by their word, RUN mode,
// end codes, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::omron {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

constexpr auto Number = &sim::FakePortEngineTest::Number;
constexpr std::uint8_t kD = 0x82, kCio = 0xB0, kIr = 0xDC, kCsStatus = 0x09, kCvStep = 0x84;
// The device's protocol word: UDP, TCP with bare frames, FINS/TCP.
constexpr int kUdp = 0, kTcp = 1, kFinsTcp = 2;
constexpr std::size_t kTcpHeader = 16;

const char* NameOf(int protocol) { return protocol == kUdp ? " UDP" : protocol == kTcp ? " TCP" : " FINS/TCP"; }

std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

VARIANT Text(const char16_t* text) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BSTR;
  variant.bstrVal = SysAllocString(text);
  return variant;
}

void LoadXml(CCustomProp* prop, const std::u16string& body, const WCHAR* root) {
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(body.c_str()));
  ASSERT_TRUE(prop->Load(&xml, xml.GetElement(nullptr, nullptr, root, false), nullptr));
}

class FinsEthEngineTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override { Open(kUdp, u"CS1"); }

  // The driver with one channel and one device of `model` on the controller, over `protocol`,
  // the device's source node 20 and destination node 10.
  void Open(int protocol, const WCHAR* model, int sourceNode = 20) {
    const bool tcp = protocol != kUdp;
    host_.reset();
    udp_.reset();
    tcp_.reset();
    std::uint16_t port = 0;
    if (tcp) {
      tcp_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = tcp_->Port();
    } else {
      udp_ = std::make_unique<sim::UdpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = udp_->Port();
    }
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    const std::u16string portText = text::Utf8ToUtf16(std::to_string(port));
    LoadXml(channel_->CustomProp(), u"<Channel><Port>" + portText + u"</Port></Channel>", u"Channel");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"PLC1", model, 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    device_->connectTimeoutS = 1;
    LoadXml(device_->CustomProp(),
            u"<Device><RequestSize>512</RequestSize><Protocol>" + text::Utf8ToUtf16(std::to_string(protocol)) +
                u"</Protocol><NetworkConfiguration><SourceNodeNumber>" + text::Utf8ToUtf16(std::to_string(sourceNode)) +
                u"</SourceNodeNumber><DestinationNodeNumber>10</DestinationNodeNumber></NetworkConfiguration></Device>",
            u"Device");
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    return tag;
  }
  FakeTag& Scan(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = Tag(address, type);
    host_->StartScan(tag);
    return tag;
  }

  std::vector<sim::Bytes> Requests() const { return simulator_.Record().BytesOf(sim::Direction::ToDevice); }

  sim::FinsController controller_;
  sim::Simulator simulator_{controller_};
  std::unique_ptr<sim::UdpServer> udp_;
  std::unique_ptr<sim::TcpServer> tcp_;
};

TEST_F(FinsEthEngineTest, EveryAreaAndTypeReadsAndWritesOverEveryTransport) {
  struct {
    const WCHAR* model;
    const WCHAR* address;
    DATATYPE type;
    std::function<void(sim::FinsController&)> set;
    std::function<bool(const TagReport&)> read;
    VARIANT written;
    std::function<bool(const sim::FinsController&)> stored;
  } kCases[] = {
      {u"CS1", u"D100", DATATYPE_WORD, [](auto& c) { c.SetWord(kD, 100, 1234); },
       [](auto& r) { return r.number == 1234; }, Number(VT_UI2, 4321), [](auto& c) { return c.Word(kD, 100) == 4321; }},
      {u"CS1", u"D101", DATATYPE_SHORT, [](auto& c) { c.SetWord(kD, 101, 0xFFFE); },
       [](auto& r) { return r.number == -2; }, Number(VT_I2, -5), [](auto& c) { return c.Word(kD, 101) == 0xFFFB; }},
      // 32-bit values go low word first in the 16-bit areas.
      {u"CS1", u"D102", DATATYPE_DWORD,
       [](auto& c) {
         c.SetWord(kD, 102, 0x5678);
         c.SetWord(kD, 103, 0x1234);
       },
       [](auto& r) { return r.number == 0x12345678; }, Number(VT_UI4, 0x00010002),
       [](auto& c) { return c.Word(kD, 102) == 2 && c.Word(kD, 103) == 1; }},
      {u"CS1", u"D104", DATATYPE_FLOAT,
       [](auto& c) {
         c.SetWord(kD, 104, static_cast<std::uint16_t>(FloatBits(1.5F)));
         c.SetWord(kD, 105, static_cast<std::uint16_t>(FloatBits(1.5F) >> 16));
       },
       [](auto& r) { return r.number == 1.5; }, Number(VT_R4, 2.25),
       [](auto& c) { return c.Word(kD, 105) == static_cast<std::uint16_t>(FloatBits(2.25F) >> 16); }},
      {u"CS1", u"D106", DATATYPE_BCD, [](auto& c) { c.SetWord(kD, 106, 0x1234); },
       [](auto& r) { return r.number == 1234; }, Number(VT_UI2, 4321),
       [](auto& c) { return c.Word(kD, 106) == 0x4321; }},
      {u"CS1", u"D107.5", DATATYPE_BOOLEAN, [](auto& c) { c.SetWord(kD, 107, 0x0021); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& c) { return c.Word(kD, 107) == 0x0001; }},
      {u"CS1", u"CIO10", DATATYPE_WORD, [](auto& c) { c.SetWord(kCio, 10, 7); }, [](auto& r) { return r.number == 7; },
       Number(VT_UI2, 8), [](auto& c) { return c.Word(kCio, 10) == 8; }},
      // The index registers are 32-bit elements from element 256 on.
      {u"CS1", u"IR3", DATATYPE_DWORD,
       [](auto& c) {
         c.SetWord(kIr, 2 * 259, 0x0001);
         c.SetWord(kIr, 2 * 259 + 1, 0x0002);
       },
       [](auto& r) { return r.number == 0x00010002; }, Number(VT_UI4, 0x00030004),
       [](auto& c) { return c.Word(kIr, 2 * 259) == 3 && c.Word(kIr, 2 * 259 + 1) == 4; }},
      {u"CS1", u"TS5", DATATYPE_BOOLEAN, [](auto& c) { c.SetStatus(kCsStatus, 5, true); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& c) { return !c.Status(kCsStatus, 5); }},
      {u"CS1", u"D200.10H", DATATYPE_STRING,
       [](auto& c) {
         c.SetWord(kD, 200, 0x4845);  // "HE"
         c.SetWord(kD, 201, 0x4C4C);  // "LL"
         c.SetWord(kD, 202, 0x4F00);  // "O"
       },
       [](auto& r) { return r.text == u"HELLO"; }, Text(u"ABC"),
       [](auto& c) { return c.Word(kD, 200) == 0x4142 && c.Word(kD, 201) == 0x4300; }},
      {u"C200", u"DM0100.05", DATATYPE_BOOLEAN, [](auto& c) { c.SetWord(kD, 100, 0x0021); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& c) { return c.Word(kD, 100) == 0x0001; }},
      {u"C200", u"DM0200", DATATYPE_LONG,
       [](auto& c) {
         c.SetWord(kD, 200, 0xFFFF);
         c.SetWord(kD, 201, 0xFFFF);
       },
       [](auto& r) { return r.number == -1; }, Number(VT_I4, 70000),
       [](auto& c) { return c.Word(kD, 200) == (70000 & 0xFFFF) && c.Word(kD, 201) == 1; }},
      // A CV step timer is a single item of its own.
      {u"CV1000", u"ST5", DATATYPE_WORD, [](auto& c) { c.SetWord(kCvStep, 5, 55); },
       [](auto& r) { return r.number == 55; }, Number(VT_UI2, 56), [](auto& c) { return c.Word(kCvStep, 5) == 56; }},
  };
  for (const int protocol : {kUdp, kTcp, kFinsTcp}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(text::Utf16ToUtf8(c.address) + NameOf(protocol));
      Open(protocol, c.model);
      c.set(controller_);
      FakeTag& tag = Scan(c.address, c.type);
      ASSERT_TRUE(GoodReport(tag, c.read)) << simulator_.Record().Dump();
      EXPECT_EQ(Write(tag, c.written), true) << simulator_.Record().Dump();
      EXPECT_TRUE(c.stored(controller_)) << simulator_.Record().Dump();
    }
  }
  for (auto& c : kCases) VariantClear(&c.written);
}

TEST_F(FinsEthEngineTest, FinsTcpExchangesNodesOnEachConnectAndFramesCarryThem) {
  struct {
    const char* name;
    int sourceNode;
    std::uint8_t client;
  } const kCases[] = {
      {"the device's source node asked for", 20, 20},
      {"source node 0: the controller chooses", 0, sim::FinsController::kAutoClientNode},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(kFinsTcp, u"CS1", c.sourceNode);
    simulator_.Record().Clear();
    controller_.SetNode(1);
    controller_.SetWord(kD, 100, 4321);
    FakeTag& tag = Scan(u"D100", DATATYPE_WORD);
    ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 4321; })) << simulator_.Record().Dump();
    const std::vector<sim::Bytes> requests = Requests();
    ASSERT_GE(requests.size(), 2u);
    // "FINS", 12 bytes after the length, the node address request for the source node.
    EXPECT_EQ(requests[0], (sim::Bytes{'F', 'I', 'N', 'S', 0, 0, 0, 12, 0, 0,
                                       0,   0,   0,   0,   0, 0, 0, 0,  0, static_cast<std::uint8_t>(c.sourceNode)}));
    // A frame: its source node the client's, its destination the controller's (network 0).
    const sim::Bytes& read = requests[1];
    ASSERT_EQ(read.size(), kTcpHeader + 18);
    EXPECT_EQ(sim::Bytes(read.begin(), read.begin() + kTcpHeader),
              (sim::Bytes{'F', 'I', 'N', 'S', 0, 0, 0, 26, 0, 0, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(read[kTcpHeader + 4], 1) << "the controller's node";
    EXPECT_EQ(read[kTcpHeader + 7], c.client) << "the client node given";
    // The connection's second request goes without another exchange; a write too.
    EXPECT_EQ(Write(tag, Number(VT_UI2, 5)), true) << simulator_.Record().Dump();
    EXPECT_EQ(controller_.Word(kD, 100), 5);
    const std::vector<sim::Bytes> after = Requests();
    EXPECT_EQ(
        std::count_if(after.begin(), after.end(), [](const sim::Bytes& r) { return r.size() == 20 && r[11] == 0; }), 1);
  }
}

TEST_F(FinsEthEngineTest, ARefusedNodeExchangeFailsTheRequestWithItsErrorCodeLogged) {
  Open(kFinsTcp, u"CS1", 20);
  device_->attempts = 3;
  // The controller's own node: refused with error 0x24.
  controller_.SetNode(20);
  FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(DeviceFailed()) << simulator_.Record().Dump();
  ASSERT_TRUE(Until([&] { return Requests().size() >= 2; }));
  EXPECT_EQ(Logged(u"Device 'Channel1.PLC1' refused the FINS/TCP node address exchange (error code 0x00000024)."), 1u)
      << "once, however often it is refused";
  for (const sim::Bytes& request : Requests()) EXPECT_EQ(request.size(), 20u) << "no frame follows a refusal";
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  // Given the node, the device reads again.
  controller_.SetNode(1);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 0; })) << simulator_.Record().Dump();
}

TEST_F(FinsEthEngineTest, AResponseToNodeFFIsPassedOverForTheResponseBehindIt) {
  for (const int protocol : {kUdp, kTcp, kFinsTcp}) {
    SCOPED_TRACE(NameOf(protocol));
    Open(protocol, u"CS1");
    controller_.SetWord(kD, 10, 99);
    simulator_.SetPlan(
        sim::FaultPlan().From(1, {.kind = FaultKind::OwnFault, .custom = sim::FinsController::kToNoOneFault}));
    FakeTag& tag = Scan(u"D10", DATATYPE_WORD);
    ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 99; })) << simulator_.Record().Dump();
    EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good || r.number != 99; }), 0u);
  }
}

TEST_F(FinsEthEngineTest, AChannelWithoutAnAdapterBindsTheFirstInterface) {
  // The server's "Default" adapter has the address -1.
  channel_->SetNetworkAdapterInfo(u"Default", 0xFFFFFFFFu);
  controller_.SetWord(kD, 7, 77);
  FakeTag& tag = Scan(u"D7", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 77; })) << simulator_.Record().Dump();
  EXPECT_EQ(Logged(u"Unable to bind"), 0u);
}

TEST_F(FinsEthEngineTest, ABlockReadIsOneFrameWithTheDevicesRoute) {
  Scan(u"D100", DATATYPE_WORD);
  Scan(u"D109", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return !Requests().empty(); }));
  Until([&] { return false; }, 200ms);
  // ICF, RSV, GCT, DNA 0, DA1 10, DA2 0, SNA 0, SA1 20, SA2 0, SID 1, read of D100 to D109.
  EXPECT_EQ(Requests().front(), (sim::Bytes{0x80, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x00, 0x14, 0x00, 0x01, 0x01, 0x01,
                                            0x82, 0x00, 0x64, 0x00, 0x00, 0x0A}));
}

TEST_F(FinsEthEngineTest, AttemptsCountTheServiceIdDownThenTheDeviceFails) {
  device_->attempts = 3;
  simulator_.SetPlan(sim::FaultPlan().For(1, 3, {.kind = FaultKind::Silent}));
  Scan(u"D10", DATATYPE_WORD);
  ASSERT_TRUE(DeviceFailed()) << simulator_.Record().Dump();
  const std::vector<sim::Bytes> requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0][9], 3);
  EXPECT_EQ(requests[1][9], 2);
  EXPECT_EQ(requests[2][9], 1);
}

TEST_F(FinsEthEngineTest, AResponseOfAnotherServiceIdIsRetried) {
  device_->attempts = 2;
  controller_.SetWord(kD, 10, 99);
  simulator_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::WrongSequence}));
  FakeTag& tag = Scan(u"D10", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 99; })) << simulator_.Record().Dump();
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
  EXPECT_EQ(Requests().at(1)[9], 1) << "the second attempt's service ID";
}

TEST_F(FinsEthEngineTest, BitWritesOfAreasWithoutBitAccessGoAsTheirWord) {
  // A CS1 bit of D: one write of the bit.
  FakeTag& bit = Tag(u"D100.05", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
  const std::vector<sim::Bytes> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(sim::Bytes(requests[0].begin() + 10, requests[0].end()),
            (sim::Bytes{0x01, 0x02, 0x02, 0x00, 0x64, 0x05, 0x00, 0x01, 0x01}));

  // A C-family bit of DM: the word is read, then written with the bit; the second write goes
  // from the word the first one wrote.
  Open(kUdp, u"C200");
  controller_.SetWord(kD, 100, 0x0F00);
  FakeTag& word = Tag(u"DM0100.05", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(word, Number(VT_BOOL, 1)), true);
  EXPECT_EQ(controller_.Word(kD, 100), 0x0F20);
  // Another writer's change stays unseen: the word of the first write is the one used.
  controller_.SetWord(kD, 100, 0x0F21);
  EXPECT_EQ(Write(word, Number(VT_BOOL, 0)), true);
  EXPECT_EQ(controller_.Word(kD, 100), 0x0F00);
  // The CS1's bit write, then the C200's read and its two word writes.
  EXPECT_EQ(controller_.Commands(), (std::vector<std::uint16_t>{0x0102, 0x0101, 0x0102, 0x0102}));
}

TEST_F(FinsEthEngineTest, AWriteInRunModeFailsWithItsOwnMessage) {
  controller_.SetRunMode(true);
  FakeTag& tag = Tag(u"D100", DATATYPE_WORD);
  EXPECT_EQ(Write(tag, Number(VT_UI2, 5)), false);
  EXPECT_EQ(Logged(u"The device is in Run Mode."), 1u);
  EXPECT_EQ(
      host_->Log().CountIf([](const driver_test::LogLine& l) { return l.text.find(u"Unable to write to tag") == 0; }),
      0u);
  EXPECT_EQ(Requests().size(), 1u) << "refused writes are not tried again";
}

TEST_F(FinsEthEngineTest, AnEndCodeIsReportedOnceAfterTheLastAttempt) {
  device_->attempts = 2;
  simulator_.SetPlan(sim::FaultPlan().From(
      1, {.kind = FaultKind::OwnFault, .value = 0x11, .custom = sim::FinsController::kEndCodeFault}));
  FakeTag& tag = Scan(u"D10", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return Logged(u"command parameter error") > 0; })) << simulator_.Record().Dump();
  ASSERT_TRUE(Until([&] { return Requests().size() >= 6; }));
  EXPECT_EQ(Logged(u"command parameter error"), 1u);
  EXPECT_NE(Logged(u"[Main, Sub: '0x11, 0x00']"), 0u);
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u) << "the device answered";
}

TEST_F(FinsEthEngineTest, FloatsWithoutANormalExponentReadAsZero) {
  controller_.SetWord(kD, 0, 0x0000);
  controller_.SetWord(kD, 1, 0x7F80);  // infinity
  controller_.SetWord(kD, 2, 0x0001);
  controller_.SetWord(kD, 3, 0x0000);  // a denormal
  FakeTag& infinity = Scan(u"D0", DATATYPE_FLOAT);
  FakeTag& denormal = Scan(u"D2", DATATYPE_FLOAT);
  ASSERT_TRUE(GoodReport(infinity, [](auto& r) { return r.number == 0.0; }));
  ASSERT_TRUE(GoodReport(denormal, [](auto& r) { return r.number == 0.0; }));
}

TEST_F(FinsEthEngineTest, TwoChannelsOnOnePortMeetingOneDeviceConflict) {
  // A second channel on the same adapter and port, with a device of the same address.
  driver_test::FakeChannel& second = host_->AddChannel(u"Channel2");
  LoadXml(second.CustomProp(),
          u"<Channel><Port>" + text::Utf8ToUtf16(std::to_string(udp_->Port())) + u"</Port></Channel>", u"Channel");
  host_->StartChannel(second);
  FakeDevice& twin = second.AddDevice(u"PLC2", u"CS1", 0);
  twin.SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
  FakeTag& tag = twin.AddTag(u"D0", u"D0", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(tag));
  host_->StartScan(tag);
  ASSERT_TRUE(Until([&] { return Logged(u"deactivated due to network settings conflict") > 0; }));
  EXPECT_EQ(Logged(u"Device 'Channel2.PLC2' deactivated due to network settings conflict with device 'Channel1.PLC1'."),
            1u);
  ASSERT_TRUE(Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }));
  EXPECT_TRUE(Requests().empty()) << "nothing goes to a device in conflict";

  // Another port: no conflict.
  Open(kUdp, u"CS1");
  controller_.SetWord(kD, 0, 5);
  FakeTag& alone = Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(alone, [](auto& r) { return r.number == 5; }));
  EXPECT_EQ(Logged(u"conflict"), 0u);
}

TEST_F(FinsEthEngineTest, TwoChannelsOnOnePortGetTheirOwnDevicesResponses) {
  // A second controller on the same port of another address, holding another value.
  sim::FinsController otherController;
  sim::Simulator otherSimulator(otherController);
  const std::uint32_t otherAddress = sim::TestLoopbackAddress() + 1;
  sim::UdpServer otherServer(otherSimulator, otherAddress, udp_->Port());
  ASSERT_TRUE(otherServer.Listening());
  controller_.SetWord(kD, 0, 111);
  otherController.SetWord(kD, 0, 222);
  driver_test::FakeChannel& second = host_->AddChannel(u"Channel2");
  LoadXml(second.CustomProp(),
          u"<Channel><Port>" + text::Utf8ToUtf16(std::to_string(udp_->Port())) + u"</Port></Channel>", u"Channel");
  host_->StartChannel(second);
  FakeDevice& other = second.AddDevice(u"PLC2", u"CS1", 0);
  other.SetStringId(kit::FormatIpv4(otherAddress).c_str());
  FakeTag& mine = Scan(u"D0", DATATYPE_WORD);
  FakeTag& theirs = other.AddTag(u"D0", u"D0", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(theirs));
  host_->StartScan(theirs);
  ASSERT_TRUE(GoodReport(mine, [](auto& r) { return r.number == 111; }));
  ASSERT_TRUE(GoodReport(theirs, [](auto& r) { return r.number == 222; }));
  Until([] { return false; }, 500ms);
  EXPECT_EQ(mine.reports.CountIf([](const TagReport& r) { return r.good && r.number != 111; }), 0u);
  EXPECT_EQ(theirs.reports.CountIf([](const TagReport& r) { return r.good && r.number != 222; }), 0u);
  EXPECT_EQ(Logged(u"conflict"), 0u);
}

TEST_F(FinsEthEngineTest, NoWrongValueWithGoodQualityWhateverTheControllerAnswers) {
  for (const int protocol : {kUdp, kTcp, kFinsTcp}) {
    SCOPED_TRACE(NameOf(protocol));
    Open(protocol, u"CS1");
    device_->attempts = 2;
    // The counter in a block of its own.
    controller_.CountRequestsIn(kD, 1000);
    FakeTag& value = Scan(u"D2000", DATATYPE_WORD);
    FakeTag& counter = Scan(u"D1000", DATATYPE_WORD);
    std::vector<sim::FaultCase> cases = {
        {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
        {.name = "a wrong service ID", .faults = {{.kind = FaultKind::WrongSequence}}},
        {.name = "another node", .faults = {{.kind = FaultKind::OtherStation}}},
        {.name = "a byte short", .faults = {{.kind = FaultKind::BadCheck}}},
        {.name = "a response split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
        {.name = "a late response", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
        {.name = "an end code",
         .faults = {{.kind = FaultKind::OwnFault, .value = 0x20, .custom = sim::FinsController::kEndCodeFault}}},
    };
    if (protocol != kUdp) {
      cases.push_back({.name = "hung up mid-frame", .faults = {{.kind = FaultKind::HangUp, .at = -1}}});
    }
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = [&](std::uint16_t v) { controller_.SetWord(kD, 2000, v); },
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        cases);
  }
}

}  // namespace
}  // namespace nx::omron
