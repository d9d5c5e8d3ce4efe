// The Ethernet example driver in the driver test host against the simulated station on
// loopback UDP and TCP: reads of blocks and values, writes of values and bits (the bit-write
// rule), a refused register, the fault cases every driver goes through, and channels deleted
// while their stations are silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/test_host/test_registry.h"
#include "platform/text/utf.h"
#include "tests/example_driver/sim/register_station.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::example {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// Borrowed from a fixture this one does not derive from; it is a static member, so the tests can
// call it plainly, as in Number(VT_UI2, 4321).
constexpr auto Number = &sim::FakePortEngineTest::Number;

// Gives the device its address and port as one text, such as a dotted address followed by ":5000".
// The port is a parameter because each server has its own.
std::u16string StationId(std::uint16_t port) {
  return kit::FormatIpv4(sim::TestLoopbackAddress()) + u":" + text::Utf8ToUtf16(std::to_string(port));
}

// The station and simulator live for the whole test, while Open replaces the server and the host.
// Registers set in the UDP round are therefore still there in the TCP round, and each round sets
// afresh what it depends on.
class ExampleEthEngineTest : public driver_test::RealTimeScanTest {
 protected:
  // The driver with one channel and one station, over TCP when `tcp`.
  void Open(bool tcp) {
    // The old host goes first, so that its driver is not left talking to a server that is being
    // destroyed.
    host_.reset();
    server_.reset();
    server_ = std::make_unique<sim::SocketServer>(simulator_, tcp, sim::TestLoopbackAddress());
    // Written before the host is created and started, so that the driver finds the transport
    // setting from its start.
    registry_.SetDriverDword(u"Example Registers Ethernet", u"Tcp", tcp ? 1 : 0);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Station1", u"Station", 0);
    device_->SetStringId(StationId(server_->Port()).c_str());
    // Two attempts of 200 ms let a silent station fail a request in about 400 ms, which keeps the
    // fault cases short in real time.
    device_->requestTimeoutMs = 200;
    device_->attempts = 2;
    device_->connectTimeoutS = 1;
  }

  // Exact comparison works because the values used here, 3.140625 included, have exact binary
  // forms.
  static bool Is(const TagReport& report, double value) { return report.number == value; }

  driver_test::TestRegistry registry_;
  sim::RegisterStation station_;
  sim::Simulator simulator_{station_};
  // Declared last and so destroyed first: the server uses the simulator, and the simulator uses
  // the station.
  std::unique_ptr<sim::SocketServer> server_;
};

TEST_F(ExampleEthEngineTest, ReadsAndWritesValuesAndBitsOverUdpAndTcp) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    Open(tcp);
    station_.SetRegister(10, 1234);
    station_.SetRegister(20, 0x4049);  // 3.140625 as a float, high word first
    station_.SetRegister(21, 0x0000);
    station_.SetRegister(30, 0x00F0);
    FakeTag& word = Scan(u"R10", DATATYPE_WORD);
    FakeTag& real = Scan(u"R20", DATATYPE_FLOAT);
    EXPECT_TRUE(GoodReport(word, [](const TagReport& r) { return Is(r, 1234); }));
    EXPECT_TRUE(GoodReport(real, [](const TagReport& r) { return Is(r, 3.140625); }));

    EXPECT_EQ(Write(word, Number(VT_UI2, 4321)), true);
    // The register is read at the station as well, so that a write reported as done but never
    // stored fails the test.
    EXPECT_EQ(station_.Register(10), 4321);
    // A bit whose register no block holds yet is written after a read of its register: the
    // other bits stay as the station had them.
    FakeTag& bit = device_->AddTag(u"Bit", u"R30.0", DATATYPE_BOOLEAN, 100);
    bit.readWrite = 1;
    ASSERT_TRUE(host_->AddTag(bit));
    EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
    // 0x00F0 with bit 0 set is 0x00F1; a write that skipped the read would have left 0x0001.
    EXPECT_EQ(station_.Register(30), 0x00F1);
  }
}

TEST_F(ExampleEthEngineTest, ARefusedRegisterIsDeactivatedAndTheOthersReadOn) {
  Open(false);
  // The limit is set before the first scan, so that the very first read of R200 is refused while
  // R5 stays within range.
  station_.SetHighest(99);
  station_.SetRegister(5, 55);
  FakeTag& beyond = Scan(u"R200", DATATYPE_WORD);
  FakeTag& within = Scan(u"R5", DATATYPE_WORD);
  EXPECT_TRUE(BadReport(beyond));
  EXPECT_TRUE(GoodReport(within, [](const TagReport& r) { return Is(r, 55); }));
  const std::uint64_t requests = simulator_.Requests();
  // More than three further requests must pass while R5 stays good, which gives the driver the
  // chance to ask for R200 again before the requests are counted.
  EXPECT_TRUE(GoodReport(within, [&](const TagReport&) { return simulator_.Requests() > requests + 3; }));
  // R200 was asked for once: a refusal is no failure to try again.
  int reads = 0;
  for (const sim::Bytes& request : simulator_.Record().BytesOf(sim::Direction::ToDevice)) {
    // Bytes 4 and 5 of a request hold the first register's number, high byte first, so 0 and 200
    // mean a request that starts at R200.
    if (request.size() > 5 && request[4] == 0 && request[5] == 200) ++reads;
  }
  EXPECT_EQ(reads, 1);
}

TEST_F(ExampleEthEngineTest, NoWrongValueWithGoodQualityWhateverTheStationAnswers) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    Open(tcp);
    // R101 rises by one with each request, so a reply to an earlier request carries an older
    // number than the current one and can be recognised by its value.
    station_.CountRequestsIn(101);
    FakeTag& value = Scan(u"R100", DATATYPE_WORD);
    FakeTag& counter = Scan(u"R101", DATATYPE_WORD);
    // The times are chosen around the 200 ms timeout: a reply split by 30 ms still arrives within
    // it, while one that is 400 ms late arrives after its attempt has ended. The garbled byte at 4
    // is the reply's count.
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = [&](std::uint16_t v) { station_.SetRegister(100, v); },
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        {
            {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
            {.name = "a bad sum", .faults = {{.kind = FaultKind::BadCheck}}},
            {.name = "a garbled count", .faults = {{.kind = FaultKind::Garble, .at = 4, .value = 0x02}}},
            {.name = "the reply before", .faults = {{.kind = FaultKind::StaleReply}}},
            {.name = "another station's", .faults = {{.kind = FaultKind::OtherStation}}},
            {.name = "a wrong sequence", .faults = {{.kind = FaultKind::WrongSequence}}},
            {.name = "split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
            {.name = "late", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
        });
  }
}

// Checks that deleting a tag or channel does not wait for the exchange under way. No station ever
// answers here, so a deletion that waited would be held for the whole request timeout.
TEST(ExampleEthChurnTest, DeletionsEndAtOnceWhileSilentStationsHoldExchangesInFlight) {
  sim::RegisterStation station;
  sim::Simulator simulator(station);
  // Silence holds from the first request on, and the plan is in place before the server can
  // receive one.
  simulator.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  sim::UdpServer udp(simulator, sim::TestLoopbackAddress(), 0);
  // Taken after the server is up, so that its threads belong to the baseline and only those of the
  // host have to be gone at the end.
  const driver_test::ThreadBaseline threads;
  {
    DriverHost host(DRIVER_MODULE);
    ASSERT_TRUE(host.Start());
    driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
    std::vector<FakeTag*> tags;
    for (int i = 0; i < 8; ++i) {
      const std::u16string name = u"Station" + text::Utf8ToUtf16(std::to_string(i));
      driver_test::FakeDevice& device = channel.AddDevice(name.c_str(), u"Station", i);
      // All eight devices point at the same server port, so one silent simulator stands behind
      // them all.
      device.SetStringId(StationId(udp.Port()).c_str());
      // With 60 seconds per request, a single wait for a timeout would break the 2-second limit
      // below.
      device.requestTimeoutMs = 60000;
      tags.push_back(&device.AddTag(u"Word", u"R1", DATATYPE_WORD, 50));
    }
    // Each call notes the request count at that moment and returns a condition that holds once
    // another request has arrived, so that a deletion meets an exchange in flight. The count is
    // captured by value because the condition outlives this call.
    const auto awaited = [&]() -> std::function<bool()> {
      const std::uint64_t before = simulator.Requests();
      return [&simulator, before] { return simulator.Requests() > before; };
    };
    EXPECT_LT(driver_test::ChurnChannel(host, channel, tags, {.cycles = 12, .awaited = awaited}), 2s);
  }
  // Checked after the inner block has destroyed the host, whose threads must have ended by then.
  EXPECT_TRUE(threads.Settled());
}

}  // namespace
}  // namespace nx::example
