// The framework's real ports inside a driver: the port test driver loaded in the driver
// test host, its channels on socat pseudo-terminals and loopback devices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/vallib_3/ports/tests/port_driver/port_driver_api.h"
#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/serial/port_names.h"
#include "platform/serial/serial_port.h"
#include "tests/peers/socat_pair.h"
#include "tests/sim/peer.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nx::driver_test::DriverHost;
using nx::driver_test::LogLine;

// Mapped to a pseudo-terminal path by the serial tests; the log names it COM6.
constexpr LONG kSerialPort = 6;
constexpr int kChurnCycles = 200;
constexpr auto kStopBound = 1s;

std::u16string DriverPath() { return nx::paths::FromOs(NX_PORT_DRIVER_FOLDER "/port_test_driver_u.dll"); }

template <typename Function>
Function Export(DriverHost& host, const char* name) {
  // Gives null for an export the driver lacks; Load checks all three before it starts the driver.
  return reinterpret_cast<Function>(GetProcAddress(host.Module(), name));
}

class DriverPortsTest : public ::testing::Test {
 protected:
  // Runs after each test, so that a path set for the port does not carry over to the next one.
  void TearDown() override { nx::serial::SetPortPath(kSerialPort, ""); }

  // A failed ASSERT in here leaves only this helper; the calling test goes on.
  void Load(const std::u16string& path = DriverPath()) {
    host = std::make_unique<DriverHost>(path.c_str());
    queue = Export<port_driver::QueueFrameFunction>(*host, port_driver::kQueueFrameExport);
    received = Export<port_driver::ReceivedFunction>(*host, port_driver::kReceivedExport);
    sendResults = Export<port_driver::SendResultsFunction>(*host, port_driver::kSendResultsExport);
    ASSERT_TRUE(queue && received && sendResults);
    ASSERT_TRUE(host->Start());
  }

  // Changes the port number alone and leaves the other parameters at their defaults. A COM number
  // selects a serial line, kPortEncapsulation the socket client.
  void UsePort(CTestChannel& channel, LONG port) {
    _tagCOMPARAMS params;
    params.nPort = port;
    channel.SetCommParams(params);
  }

  // Only hands the frame to the driver. Its outcome shows up later in SendResults, so tests have
  // to wait for it.
  void Queue(CTestChannel& channel, const std::string& text, bool wait = false) {
    const Bytes frame = BytesOf(text);
    queue(&channel, frame.data(), static_cast<DWORD>(frame.size()), wait ? 1 : 0);
  }

  std::vector<ReceivedByte> Received(CTestChannel& channel) {
    std::vector<BYTE> bytes(4096);
    std::vector<DWORD> pending(4096);
    // The export may report more bytes than the buffers hold, so the count is capped at their
    // size. Reading does not use the bytes up: tests poll this and then call it again for the same
    // data.
    const int count = std::min(received(&channel, bytes.data(), pending.data(), 4096), 4096);
    std::vector<ReceivedByte> all;
    for (int i = 0; i < count; ++i) all.push_back({bytes[i], pending[i]});
    return all;
  }

  // One result per queued frame, collected since the start and capped at 1024; 0 stands for a
  // frame that was not sent.
  std::vector<int> SendResults(CTestChannel& channel) {
    std::vector<int> results(1024);
    const int count = std::min(sendResults(&channel, results.data(), 1024), 1024);
    results.resize(count);
    return results;
  }

  std::size_t LogCount(const std::u16string& text) const {
    // Compares the whole text, so a line that merely contains it does not count.
    return host->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // Starts and stops the channel `cycles` times, each time after one frame reached the
  // device; every stop must return within the bound.
  void Churn(CTestChannel& channel, const std::function<std::size_t()>& framesAtDevice) {
    for (int cycle = 0; cycle < kChurnCycles; ++cycle) {
      host->Entry().CreateContext(&channel);
      // Taken before the frame is queued. A count taken afterwards could already include the
      // frame, and the wait below would then never see it rise.
      const std::size_t before = framesAtDevice();
      Queue(channel, "frame");
      ASSERT_TRUE(WaitUntil([&] { return framesAtDevice() > before; })) << "cycle " << cycle;
      // The clock starts only now, so the bound measures the stop and not the opening or the
      // transfer.
      const auto start = Clock::now();
      host->Entry().DeleteContext(&channel);
      ASSERT_LT(Clock::now() - start, kStopBound) << "cycle " << cycle;
    }
  }

  // Channels and devices outlive the host, which may still hold contexts of them.
  CTestChannel& Channel(const WCHAR* name) {
    channels.push_back(std::make_unique<CTestChannel>(name));
    return *channels.back();
  }

  // Members are destroyed in reverse order: the host goes first, then the channels, the devices
  // and the registry. Moving the host above them would destroy channels it may still use.
  nx::driver_test::TestRegistry registry;
  std::vector<std::unique_ptr<CTestDevice>> devices;
  std::vector<std::unique_ptr<CTestChannel>> channels;
  std::unique_ptr<DriverHost> host;
  port_driver::QueueFrameFunction queue = nullptr;
  port_driver::ReceivedFunction received = nullptr;
  port_driver::SendResultsFunction sendResults = nullptr;
};

TEST_F(DriverPortsTest, BytesFromAPseudoTerminalReachTheReceiveHookWithThePendingCount) {
  nx::serial::testing::SocatPair socat;
  std::string why;
  ASSERT_TRUE(socat.Start(why)) << why;
  // Must precede the first frame, which is when the driver opens the port and needs the path.
  nx::serial::SetPortPath(kSerialPort, socat.PathA());
  nx::serial::SerialPort device;
  ASSERT_FALSE(device.Open(socat.PathB()).Failed());

  Load();
  CTestChannel& channel = Channel(u"Serial");
  UsePort(channel, kSerialPort);
  host->Entry().CreateContext(&channel);
  Queue(channel, "poll");  // the first frame opens the port
  Bytes request(4);
  // Receiving the poll also proves that the driver's end is open before the reply is written.
  ASSERT_EQ(device.Read(request.data(), request.size(), 5s).bytes, 4u);
  EXPECT_EQ(TextOf(request), "poll");

  const Bytes reply = BytesOf("reply-0123456789");
  ASSERT_EQ(device.Write(reply.data(), reply.size(), 5s).bytes, reply.size());
  // The 16 bytes may reach the driver in several reads, so the wait is for the total and not for
  // one batch.
  ASSERT_TRUE(WaitUntil([&] { return Received(channel).size() >= reply.size(); }));
  const std::vector<ReceivedByte> got = Received(channel);
  EXPECT_EQ(BytesOf(got), reply);
  EXPECT_TRUE(PendingCountsRunDown(got));
  host->Entry().DeleteContext(&channel);
}

TEST_F(DriverPortsTest, AMissingPortIsLoggedOnceWithItsName) {
  // A path that does not exist makes the open fail as a missing port, not as one in use.
  nx::serial::SetPortPath(kSerialPort, "/nonexistent/nx-tty");
  Load();
  CTestChannel& channel = Channel(u"Serial");
  UsePort(channel, kSerialPort);
  host->Entry().CreateContext(&channel);
  for (int frame = 0; frame < 3; ++frame) Queue(channel, "poll");
  ASSERT_TRUE(WaitUntil([&] { return SendResults(channel).size() == 3; }));
  EXPECT_EQ(SendResults(channel), (std::vector<int>{0, 0, 0}));
  // All three frames fail, but the failure memory keeps the port number, so a repeated failure
  // adds no further line.
  EXPECT_EQ(LogCount(u"COM6 does not exist."), 1u);
  host->Entry().DeleteContext(&channel);
}

TEST_F(DriverPortsTest, WithoutTheSocketWrapperAnEncapsulationChannelFailsCleanly) {
  // The driver module alone in a folder, without socket_shim.edl beside it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nx-no-shim-" + std::to_string(::getpid()));
  // The process id in the folder name keeps test runs at the same time apart.
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "port_test_driver_u.dll";
  std::filesystem::copy_file(nx::paths::ToOs(DriverPath()), copy, std::filesystem::copy_options::overwrite_existing);
  // A destructor removes the folder even when an ASSERT leaves the test early. The host is a
  // fixture member and still has the module loaded then, which POSIX systems allow for a deleted
  // file.
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{folder};

  Load(nx::paths::FromOs(copy.string()));
  CTestChannel& channel = Channel(u"Ethernet");
  devices.push_back(std::make_unique<CTestDevice>(u"127.0.0.1", 9, ETHERNET_PROTOCOL_TCPIP));
  channel.devices.push_back(devices.back().get());
  UsePort(channel, kPortEncapsulation);
  host->Entry().CreateContext(&channel);
  for (int frame = 0; frame < 3; ++frame) Queue(channel, "poll");
  ASSERT_TRUE(WaitUntil([&] { return SendResults(channel).size() == 3; }));
  EXPECT_EQ(SendResults(channel), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(LogCount(u"Winsock V1.1 or higher must be installed to use Ethernet Encapsulation mode."), 1u);
  // A channel that never got a working socket must still stop within the bound.
  const auto start = Clock::now();
  host->Entry().DeleteContext(&channel);
  EXPECT_LT(Clock::now() - start, kStopBound);
}

// The peer takes the frame and sends nothing back, so each stop comes while no reply has arrived.
TEST_F(DriverPortsTest, StartsAndStopsAgainstADeviceThatNeverAnswers) {
  nx::sim::TcpPeer device(std::make_unique<nx::sim::SilentCodec>(), {}, nx::net::kLoopbackAddress, 0,
                          nx::sim::Connections::Replace);
  devices.push_back(std::make_unique<CTestDevice>(u"127.0.0.1", device.Port(), ETHERNET_PROTOCOL_TCPIP));
  Load();
  CTestChannel& channel = Channel(u"Silent");
  channel.devices.push_back(devices.back().get());
  UsePort(channel, kPortEncapsulation);
  Churn(channel, [&] { return device.Received().size(); });
  // One connection for each of the 200 cycles: none is carried over to the next start, and none is
  // opened twice.
  EXPECT_EQ(device.Transport().connections, kChurnCycles);
}

// Here the peer drops the connection, so a stop can meet a client that has just lost its line. The
// number of connections is not checked, only that frames arrive and stops are in time.
TEST_F(DriverPortsTest, StartsAndStopsAgainstADeviceThatHangsUpMidFrame) {
  nx::sim::TcpPeer device(std::make_unique<nx::sim::EchoCodec>(),
                          nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::HangUp}), nx::net::kLoopbackAddress,
                          0, nx::sim::Connections::Replace);
  devices.push_back(std::make_unique<CTestDevice>(u"127.0.0.1", device.Port(), ETHERNET_PROTOCOL_TCPIP));
  Load();
  CTestChannel& channel = Channel(u"HangsUp");
  channel.devices.push_back(devices.back().get());
  UsePort(channel, kPortEncapsulation);
  Churn(channel, [&] { return device.Received().size(); });
}

TEST_F(DriverPortsTest, StartsAndStopsASerialChannelWhoseDeviceNeverAnswers) {
  nx::serial::testing::SocatPair socat;
  std::string why;
  ASSERT_TRUE(socat.Start(why)) << why;
  nx::serial::SetPortPath(kSerialPort, socat.PathA());
  nx::serial::SerialPort device;
  ASSERT_FALSE(device.Open(socat.PathB()).Failed());
  // Lives outside the lambda because a frame may arrive in pieces, spread over several polls.
  std::size_t bytesSeen = 0;
  Load();
  CTestChannel& channel = Channel(u"Serial");
  UsePort(channel, kSerialPort);
  Churn(channel, [&] {
    Bytes scrap(64);
    bytesSeen += device.Read(scrap.data(), scrap.size(), 0ms).bytes;
    // Whole frames seen so far, at 5 bytes each: 7 bytes count as one frame, 10 as two. The read
    // above does not wait, so WaitUntil sets the pace.
    return bytesSeen / 5;  // "frame"
  });
}

}  // namespace
}  // namespace port_tests
