// The module as it ships, in the driver test host, against a simulated rack on loopback UDP port
// 2435: the base definition before the first read, one datagram for the rack, tags served from
// the module images, a point write built on a fresh read, the fail-safe settings, the keypad
// panel's numbers and text lines, frame errors, NAKs, late replies and tag generation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/twincat_optilogic/tests/sim/opti/opti_rack.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;

constexpr auto Number = &sim::FakePortEngineTest::Number;
constexpr auto Text = &sim::FakePortEngineTest::Text;

class OptiDriverTest : public driver_test::RealTimeScanTest {
 protected:
  // A rack with an 8-point output module (OL2108) in slot 1 and `slot2` in slot 2.
  void Start(sim::OptiRack::Module slot2 = {.type = 3, .subtype = 1, .image = {0x02, 0x00, 0x00}}, int attempts = 1) {
    rack_ = std::make_unique<sim::OptiRack>();
    rack_->SetSlot(1, {.type = 9, .subtype = 1, .image = {0x81}});
    rack_->SetSlot(2, slot2);
    rack_->SetPanel(185, {0x80, 0x00, 0x00, 0x01, 0x23, 0x45, 0x02}, 0);
    simulator_ = std::make_unique<sim::Simulator>(*rack_);
    server_ = std::make_unique<sim::UdpServer>(*simulator_, sim::TestLoopbackAddress(), opti::kPort);
    ASSERT_TRUE(server_->Listening());
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Rack1", u"N/A", 0);
    device_->SetStringId((kit::FormatIpv4(sim::TestLoopbackAddress()) + u":5").c_str());
    device_->requestTimeoutMs = 200;
    device_->attempts = attempts;
  }
  // A read-only tag, scanned every 100 ms.
  FakeTag& Read(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    host_->StartScan(tag);
    return tag;
  }
  FakeTag& Writable(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 60000);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    return tag;
  }
  // A Boolean's true is any number but 0.
  bool GotNumber(const FakeTag& tag, double value) {
    return GoodReport(tag, [&](const TagReport& r) {
      return r.type == VT_BOOL ? (r.number != 0) == (value != 0) : r.number == value;
    });
  }
  std::vector<sim::OptiRack::Write> WritesOf(std::uint8_t command) const {
    std::vector<sim::OptiRack::Write> found;
    for (const auto& write : rack_->Writes()) {
      if (write.command == command) found.push_back(write);
    }
    return found;
  }

  std::unique_ptr<sim::OptiRack> rack_;
  std::unique_ptr<sim::Simulator> simulator_;
  std::unique_ptr<sim::UdpServer> server_;
};

TEST_F(OptiDriverTest, ANewDeviceReadsItsBaseDefinitionFirstAndOneDatagramReadsTheRack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  FakeTag& point = Read(u"S2:DI17", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GotNumber(point, 1)) << simulator_->Record().Dump();
  const auto requests = simulator_->Record().BytesOf(sim::Direction::ToDevice);
  ASSERT_GE(requests.size(), 2u);
  const auto first = opti::ReadHeader(requests[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->length, 4) << "the configuration request";
  EXPECT_EQ(first->unit, 5);
  EXPECT_EQ(first->sequence, 1);
  const auto second = opti::ReadHeader(requests[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->length, requests[1].size()) << "an I/O request's length counts the header";
  EXPECT_EQ(second->sections, 5) << "the base's port, the panel's two, slots 1 and 2";
  EXPECT_EQ(rack_->ConfigRequests(), 1);
  std::vector<std::uint64_t> sentAt;
  for (const auto& frame : simulator_->Record().Events()) {
    if (frame.direction == sim::Direction::ToDevice) sentAt.push_back(frame.ms);
  }
  EXPECT_GE(sentAt[1] - sentAt[0], 95u) << "the I/O request waits out DelayAfterBaseDef";
  const int reads = rack_->IoRequests();
  FakeTag& output = Scan(u"S1:DO07", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GotNumber(output, 1));
  EXPECT_LE(rack_->IoRequests(), reads + 2) << "every tag of the rack comes from the same read";
}

// A rack that stops answering puts the device in error; its next request reads the base
// definition again before any I/O, and the tag reads again.
TEST_F(OptiDriverTest, ADeviceInErrorReadsItsBaseDefinitionAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  sim::FaultPlan plan;
  plan.For(3, 2, {.kind = sim::FaultKind::Silent});
  simulator_->SetPlan(plan);
  FakeTag& point = Read(u"S2:DI17", DATATYPE_BOOLEAN);
  ASSERT_TRUE(BadReport(point)) << simulator_->Record().Dump();
  EXPECT_TRUE(DeviceFailed());
  ASSERT_TRUE(Until([&] { return rack_->ConfigRequests() >= 2; })) << simulator_->Record().Dump();
  const std::size_t reports = point.reports.Count();
  EXPECT_TRUE(Until([&] {
    const auto events = point.reports.Events();
    return events.size() > reports && events.back().good && events.back().number != 0;
  })) << simulator_->Record().Dump();
  EXPECT_EQ(Logged(u"is not responding"), 1u);
}

// A serial port's received bytes as a byte array: read with the rack, the array taken whole.
TEST_F(OptiDriverTest, AnArrayOfReceivedBytesReadsWithTheRack) {
  ASSERT_NO_FATAL_FAILURE(Start({.type = 112, .subtype = 1, .image = {}}));
  FakeTag& bytes = Read(u"S2:SI01.DATA [4]", DATATYPE_BYTE_ARRAY);
  ASSERT_TRUE(Until([&] { return bytes.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }))
      << simulator_->Record().Dump();
}

TEST_F(OptiDriverTest, PointSeventeenIsOutOfRangeOnSixteenPointsAndReadOnTwentyFour) {
  ASSERT_NO_FATAL_FAILURE(Start({.type = 2, .subtype = 1, .image = {0xFF, 0xFF}}));
  FakeTag& point = Read(u"S2:DI17", DATATYPE_BOOLEAN);
  ASSERT_TRUE(BadReport(point));
  EXPECT_TRUE(
      Until([&] { return Logged(u"Address 'S2:DI17' is out of range for module '\?\?\?\?' in slot '2'") == 1; }));
  Until([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(Logged(u"is out of range"), 1u) << "once per tag";
}

TEST_F(OptiDriverTest, APointWriteReadsFirstAndChangesOnlyItsBit) {
  ASSERT_NO_FATAL_FAILURE(Start());
  FakeTag& output = Writable(u"S1:DO03", DATATYPE_BOOLEAN);
  const int reads = rack_->IoRequests();
  EXPECT_EQ(Write(output, Number(VT_BOOL, 1)), true) << simulator_->Record().Dump();
  const auto writes = WritesOf(opti::kWriteDiscrete);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, (sim::Bytes{0x89}));
  EXPECT_GE(rack_->IoRequests(), reads + 2) << "a read, then the write";
}

TEST_F(OptiDriverTest, FailSafeSetSendsTheThreeValuesStoredBefore) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Write(Writable(u"S1:FS.TYPE", DATATYPE_BYTE), Number(VT_UI1, 2)), true);
  EXPECT_EQ(Write(Writable(u"S1:FS.TIME", DATATYPE_BYTE), Number(VT_UI1, 5)), true);
  EXPECT_EQ(Write(Writable(u"S1:FS00.PATTERN", DATATYPE_BYTE), Number(VT_UI1, 0x0F)), true);
  EXPECT_TRUE(WritesOf(opti::kWriteFailSafe).empty()) << "stored, not sent";
  EXPECT_EQ(Write(Writable(u"S1:FS.SET", DATATYPE_BOOLEAN), Number(VT_BOOL, 1)), true);
  const auto writes = WritesOf(opti::kWriteFailSafe);
  ASSERT_EQ(writes.size(), 1u) << simulator_->Record().Dump();
  EXPECT_EQ(writes[0].data, (sim::Bytes{2, 0x0F, 5}));
}

TEST_F(OptiDriverTest, TheKeypadPanelsNumbersAndLines) {
  ASSERT_NO_FATAL_FAILURE(Start());
  FakeTag& keypad = Read(u"P:KDATA", DATATYPE_DOUBLE);
  ASSERT_TRUE(GotNumber(keypad, 123.45)) << simulator_->Record().Dump();
  EXPECT_EQ(Write(Writable(u"P:KDATA.02", DATATYPE_DOUBLE), Number(VT_R8, 12.5)), true);
  const auto kdata = WritesOf(opti::kModuleWrite3);
  ASSERT_EQ(kdata.size(), 1u);
  ASSERT_EQ(kdata[0].data.size(), 27u);
  EXPECT_EQ(sim::Bytes(kdata[0].data.begin() + 21, kdata[0].data.end()), (sim::Bytes{0, 0, 0, 0x01, 0x25, 1}));
  VARIANT text = Text(u"ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(Write(Writable(u"P:LINE1", DATATYPE_STRING), text), true);
  VariantClear(&text);
  const auto line = WritesOf(opti::kModuleWrite2);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].data, (sim::Bytes{1,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                                      'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}));
}

// Each fault on every reply to the I/O request: the tag fails and "contains errors" is logged
// once, however often the tag is read again.
TEST_F(OptiDriverTest, FrameErrorsAreLoggedOncePerDevice) {
  const struct {
    const char* name;
    sim::Fault fault;
  } kCases[] = {
      {"older sequence number", {.kind = sim::FaultKind::WrongSequence, .at = -1}},
      {"another section count", {.kind = sim::FaultKind::Garble, .at = 8, .value = 0x01}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start({.type = 3, .subtype = 1, .image = {0x02, 0x00, 0x00}}, 2));
    sim::FaultPlan plan;
    plan.From(2, c.fault);
    simulator_->SetPlan(plan);
    FakeTag& tag = Read(u"S2:DI17", DATATYPE_BOOLEAN);
    ASSERT_TRUE(BadReport(tag)) << simulator_->Record().Dump();
    EXPECT_TRUE(Until([&] { return tag.reports.Count() >= 3; }));
    EXPECT_EQ(Logged(u"Frame received from device 'Channel1.Rack1' contains errors."), 1u);
    host_.reset();
    server_.reset();
  }
}

TEST_F(OptiDriverTest, NaksOfReadsAndWrites) {
  ASSERT_NO_FATAL_FAILURE(Start());
  rack_->SetNak(2, false, 7);
  FakeTag& input = Read(u"S2:DI17", DATATYPE_BOOLEAN);
  ASSERT_TRUE(BadReport(input));
  EXPECT_TRUE(Until([&] { return input.reports.Count() >= 3; }));
  EXPECT_EQ(Logged(u"'\?\?\?\?' module in slot '2' returned an error with value = '7'."), 1u);
  rack_->SetNak(1, true, 9);
  EXPECT_EQ(Write(Writable(u"S1:DO00", DATATYPE_BYTE), Number(VT_UI1, 1)), false);
  EXPECT_EQ(Logged(u"Write failed.  'OL2108' module in slot '1' returned an error with value = '9'."), 1u);
  EXPECT_EQ(Logged(u"Unable to write"), 0u) << "the module's message is the write's";
}

// The first read's reply comes after its time-out, ahead of the answer to the next attempt: it
// fails that attempt (an older sequence number) and the third attempt is answered; a later
// request goes on a drained socket.
TEST_F(OptiDriverTest, ALateReplyIsNeverTakenForANewerRequest) {
  ASSERT_NO_FATAL_FAILURE(Start({.type = 3, .subtype = 1, .image = {0x02, 0x00, 0x00}}, 3));
  sim::FaultPlan plan;
  plan.On(2, {.kind = sim::FaultKind::Late, .ms = 300});
  simulator_->SetPlan(plan);
  rack_->SetSlot(1, {.type = 9, .subtype = 1, .image = {0x81}});
  FakeTag& point = Read(u"S2:DI17", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GotNumber(point, 1)) << simulator_->Record().Dump();
  EXPECT_EQ(Write(Writable(u"S1:DO00", DATATYPE_BYTE), Number(VT_UI1, 0x42)), true) << simulator_->Record().Dump();
  ASSERT_EQ(WritesOf(opti::kWriteDiscrete).size(), 1u);
  EXPECT_EQ(Logged(u"contains errors"), 0u) << simulator_->Record().Dump();
}

// The rack misbehaving in every way the fault plan knows for a device on UDP, one case after
// another: no tag reports a wrong value with good quality, and once the rack behaves again the
// driver reads it again. S3:AI01 holds the value and S3:AI02 the count of reads served.
TEST_F(OptiDriverTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  ASSERT_NO_FATAL_FAILURE(Start());
  device_->attempts = 3;
  device_->requestTimeoutMs = 300;
  rack_->SetSlot(3, {.type = 17, .subtype = 1, .image = sim::Bytes(8, 0)});
  rack_->CountRequestsIn(3, 2);
  FakeTag& value = Read(u"S3:AI01", DATATYPE_WORD);
  FakeTag& counter = Read(u"S3:AI02", DATATYPE_WORD);
  driver_test::RunningTick ticking(host_->Tick(), 10, std::chrono::milliseconds(10));
  const std::vector<sim::FaultCase> own = {
      {.name = "another section count", .faults = {{.kind = sim::FaultKind::Garble, .at = 8, .value = 0x01}}},
      {.name = "another signature", .faults = {{.kind = sim::FaultKind::Garble, .at = 0, .value = 0x20}}},
      {.name = "a section status neither ACK nor NAK", .faults = {{.kind = sim::FaultKind::Garble, .at = 17}}},
  };
  sim::RunFaultCases({.simulator = *simulator_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { rack_->SetChannel(3, 1, v); }},
                     sim::SocketFaultCases(false, own, {}));
  ticking.Stop();
}

TEST_F(OptiDriverTest, GenerationNamesTheRacksTags) {
  ASSERT_NO_FATAL_FAILURE(Start({.type = 2, .subtype = 1, .image = {0, 0}}));
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; })) << simulator_->Record().Dump();
  const auto generated = channel_->generatedTags.Events().back();
  EXPECT_FALSE(generated.failed);
  ASSERT_FALSE(generated.names.empty());
  EXPECT_EQ(generated.names.front(), u"BASE_OL4504\\SI0_DATA");
  EXPECT_NE(std::find(generated.names.begin(), generated.names.end(), u"SLOT2\\DI15_POINT"), generated.names.end());
  EXPECT_NE(std::find(generated.addresses.begin(), generated.addresses.end(), u"S2:DI15"), generated.addresses.end());
}

// A rack that never answers: the generation ends failed, with no tags and no text; one whose
// reply holds no base definition, with "Failed to read base configuration".
TEST_F(OptiDriverTest, AGenerationWithoutABaseDefinitionFails) {
  ASSERT_NO_FATAL_FAILURE(Start());
  sim::FaultPlan plan;
  plan.For(1, 1, {.kind = sim::FaultKind::Silent});
  plan.For(2, 1, {.kind = sim::FaultKind::Garble, .at = 16, .value = 0x01, .fixCheck = false});
  simulator_->SetPlan(plan);
  for (const char16_t* message : {u"", u"Failed to read base configuration"}) {
    const std::size_t before = channel_->generatedTags.Count();
    host_->Entry().AutoGenerateTagDatabase(channel_, device_);
    ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == before + 1; })) << simulator_->Record().Dump();
    const auto generated = channel_->generatedTags.Events().back();
    EXPECT_TRUE(generated.failed);
    EXPECT_TRUE(generated.names.empty());
    EXPECT_EQ(generated.message, message);
  }
}

}  // namespace
}  // namespace nx::optilogic
