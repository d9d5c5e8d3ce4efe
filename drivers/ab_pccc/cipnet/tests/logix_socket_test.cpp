// A controller connection against the Logix simulator over loopback TCP: the set-up steps and
// their frames, the Forward Open that finds its connection in use, the watchdog's renewal on a
// simulated tick, the graceful and the hard shutdown, and misbehaving controllers (stale,
// oversized, byte-by-byte and cut replies, encapsulation errors, a refused connect, a failing
// bind), then many starts and stops against a silent and a hanging-up controller.
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/transport/connection_options.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "platform/win/clock.h"
#include "tests/sim/sockets.h"
#include "tests/support/hex.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using namespace std::chrono_literals;
using sim::Direction;
using sim::Fault;
using sim::FaultKind;
using sim::FaultPlan;
using test::Bytes;

constexpr DWORD kTimeoutMs = 1000;

std::uint16_t U16(const Bytes& frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}
std::uint32_t U32(const Bytes& frame, std::size_t at) {
  return U16(frame, at) | (std::uint32_t{U16(frame, at + 2)} << 16);
}

// The requests of a command (and, for SendRRData, a CIP service at offset 40) the simulator got.
std::vector<Bytes> Requests(const sim::Simulator& simulator, std::uint16_t command, int service = -1) {
  std::vector<Bytes> found;
  for (const Bytes& frame : simulator.Record().BytesOf(Direction::ToDevice)) {
    if (frame.size() < 24 || U16(frame, 0) != command) continue;
    if (service >= 0 && (frame.size() < 41 || frame[40] != service)) continue;
    found.push_back(frame);
  }
  return found;
}

class LogixSocketTest : public ::testing::Test {
 protected:
  LogixSocketTest() { controller.SetDints("Counter", {42}); }

  SocketSettings Settings(int model = kControlLogix) const {
    SocketSettings settings;
    settings.model = model;
    settings.peer.remote = server.Endpoint();
    settings.connectTimeoutMs = kTimeoutMs;
    settings.vendorBase = 0x1000;
    settings.frames.model = model;
    settings.frames.route = {0x01, 0x00, 0x01, 0x02};
    settings.frames.timeoutMultiplier = static_cast<std::uint8_t>(TimeoutMultiplierCode(32, ForwardOpenRpi(model)));
    return settings;
  }
  // Reads Counter through the connection and waits for the outcome.
  std::shared_ptr<DintRead> Read(CVALSock& socket, int attempts = 1) {
    auto read = std::make_shared<DintRead>("Counter");
    EXPECT_TRUE(WaitForStart(socket, read, attempts));
    EXPECT_TRUE(read->Wait());
    return read;
  }
  static bool WaitForStart(CVALSock& socket, const std::shared_ptr<DintRead>& read, int attempts) {
    return test::WaitUntil([&] { return !socket.Busy() && socket.ProcessRequest(read, kTimeoutMs, attempts); });
  }
  std::size_t Count(std::uint16_t command, int service = -1) const {
    return Requests(simulator, command, service).size();
  }

  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  RecordingHost host;
};

TEST_F(LogixSocketTest, RegistersOpensAndReadsThenShutsDownByProtocol) {
  {
    CVALSock socket(host, Settings());
    ASSERT_TRUE(socket.Ready());
    const auto read = Read(socket);
    ASSERT_TRUE(read->succeeded);
    EXPECT_EQ(read->Value(), 42);
    EXPECT_EQ(socket.State(), ConnState::Online);
    EXPECT_EQ(socket.SessionHandle(), controller.SessionHandle());

    const std::vector<Bytes> registers = Requests(simulator, 0x65);
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers[0],
              Bytes({0x65, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    const std::vector<Bytes> opens = Requests(simulator, 0x6F, 0x54);
    ASSERT_EQ(opens.size(), 1u);
    const Bytes& open = opens[0];
    EXPECT_EQ(U16(open, 38), 52) << "item length";
    EXPECT_EQ(U32(open, 4), controller.SessionHandle());
    EXPECT_EQ(U32(open, 48), 0x80000002u);
    EXPECT_EQ(U32(open, 52), 0x80FE0001u);
    EXPECT_EQ(U16(open, 56), 2) << "connection serial";
    EXPECT_EQ(U16(open, 58), 0x1000 + kControlLogix) << "vendor";
    EXPECT_EQ(U32(open, 60), socket.OriginatorSerial());
    EXPECT_EQ(open[64], 2) << "time-out multiplier of 32 s over 2 s";
    EXPECT_EQ(open[81], 5) << "path words";
    const std::vector<Bytes> reads = Requests(simulator, 0x70);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(U32(reads[0], 36), socket.ConnectionId()) << "the ID the Forward Open reply gave";
    EXPECT_GT(host.txFrames.load(), 2);
    EXPECT_GT(host.rxFrames.load(), 2);
    simulator.Record().Clear();
  }
  const std::vector<Bytes> closes = Requests(simulator, 0x6F, 0x4E);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(U16(closes[0], 38), 26) << "Forward Close item length";
  ASSERT_EQ(Count(0x66), 1u);
  EXPECT_EQ(Requests(simulator, 0x66)[0].size(), 24u);
  EXPECT_TRUE(controller.Connections().empty());
  EXPECT_EQ(controller.SessionHandle(), 0u);
}

TEST_F(LogixSocketTest, GatewayWithoutRegistryValueDropsTheConnectionWithoutProtocol) {
  {
    SocketSettings settings = Settings(kControlNetPlc5C);
    const ConnectionOptions options = ReadConnectionOptions(kControlNetPlc5C, DriverServices{});
    settings.hardClose = options.hardClose;
    settings.frames.controlNetConnectionPoint = options.controlNetConnectionPoint;
    CVALSock socket(host, settings);
    Read(socket);
    ASSERT_EQ(socket.State(), ConnState::Online);
  }
  EXPECT_EQ(Count(0x6F, 0x4E), 0u);
  EXPECT_EQ(Count(0x66), 0u);
}

TEST_F(LogixSocketTest, ConnectionInUseTriesEveryNumberThenStartsOver) {
  simulator.SetPlan(FaultPlan().From(2, {.kind = FaultKind::OwnFault, .custom = sim::kConnectionInUse}));
  CVALSock socket(host, Settings());
  const auto read = Read(socket);
  EXPECT_FALSE(read->succeeded);
  EXPECT_EQ(read->failure, FailureClass::TimedOut);
  EXPECT_TRUE(host.DeviceError());
  const std::vector<Bytes> opens = Requests(simulator, 0x6F, 0x54);
  ASSERT_EQ(opens.size(), 1022u);
  for (std::size_t i = 0; i < opens.size(); ++i) ASSERT_EQ(U16(opens[i], 56), 2 + i);
  EXPECT_EQ(socket.ConnectionNumber(), 2);
  EXPECT_EQ(socket.State(), ConnState::HardInitialize);

  // The next request re-initializes from connection number 2.
  simulator.SetPlan(FaultPlan());
  simulator.Record().Clear();
  EXPECT_TRUE(Read(socket)->succeeded);
  ASSERT_EQ(Count(0x6F, 0x54), 1u);
  EXPECT_EQ(U16(Requests(simulator, 0x6F, 0x54)[0], 56), 2);
}

TEST_F(LogixSocketTest, IdlePastTheWatchdogRenewsTheConnectionId) {
  win::SimulatedTick tick;
  win::ScopedTickSource scope(tick);
  CVALSock socket(host, Settings());
  ASSERT_TRUE(Read(socket)->succeeded);
  const std::uint32_t first = socket.ConnectionId();
  tick.Advance(32 * 1000);
  ASSERT_TRUE(Read(socket)->succeeded);
  EXPECT_EQ(Count(0x6F, 0x54), 1u) << "not past the watchdog yet";
  tick.Advance(32 * 1000 + 1);
  ASSERT_TRUE(Read(socket)->succeeded);
  EXPECT_EQ(Count(0x6F, 0x54), 2u);
  EXPECT_EQ(Count(0x65), 1u) << "on the same session";
  EXPECT_NE(socket.ConnectionId(), first);
}

TEST_F(LogixSocketTest, StaleReplyFailsTheTryOnLogixAndIsSkippedOnEni) {
  // Requests 1 and 2 set the connection up; request 3 is the read.
  simulator.SetPlan(FaultPlan().On(3, {.kind = FaultKind::StaleReply}));
  {
    CVALSock socket(host, Settings());
    const auto read = Read(socket, 2);
    EXPECT_TRUE(read->succeeded);
    // The retry may take the first try's own reply, which came behind the stale one, before
    // the simulator has recorded the retry.
    EXPECT_TRUE(test::WaitUntil([&] { return Count(0x70) == 2; }, 2s)) << "the read went again";
  }
  // The second read's reply comes behind the first one's again. The plan counts from the
  // first read's answer: the closed socket's last frames may still be on their way then.
  CVALSock eni(host, Settings(kEniControlLogix));
  ASSERT_TRUE(Read(eni, 1)->succeeded);
  simulator.SetPlan(FaultPlan().On(simulator.Requests() + 1, {.kind = FaultKind::StaleReply}));
  simulator.Record().Clear();
  EXPECT_TRUE(Read(eni, 1)->succeeded) << "the stale reply was skipped";
  EXPECT_EQ(Count(0x70), 1u);
}

TEST_F(LogixSocketTest, EniClosesAfterTenSkippedRepliesPerAttempt) {
  simulator.SetPlan(FaultPlan().On(3, {.kind = FaultKind::OwnFault, .value = 11, .custom = sim::kStaleBurst}));
  CVALSock socket(host, Settings(kEniControlLogix));
  const auto read = Read(socket, 1);
  EXPECT_FALSE(read->succeeded);
  EXPECT_EQ(socket.State(), ConnState::Initialize) << "the socket was closed";

  // The socket was closed: the next read registers and opens again first.
  simulator.SetPlan(
      FaultPlan().On(simulator.Requests() + 3, {.kind = FaultKind::OwnFault, .value = 10, .custom = sim::kStaleBurst}));
  EXPECT_TRUE(Read(socket, 1)->succeeded) << "ten are skipped";
}

// A read (request 3) answered late, garbled, out of sequence or not at all fails its first try
// and succeeds on the second; with one attempt a garbled reply fails it as a framing error,
// logged once, and silence as a time-out.
TEST_F(LogixSocketTest, MisbehavingRepliesFailTheTryAndTheRetryReads) {
  const struct {
    const char* name;
    Fault fault;
    FailureClass failure;
  } cases[] = {
      {"late", {.kind = FaultKind::Late, .ms = 500}, FailureClass::TimedOut},
      {"garbled service", {.kind = FaultKind::Garble, .at = 46, .value = 0x01}, FailureClass::Framing},
      {"sequence ahead", {.kind = FaultKind::WrongSequence, .at = 1}, FailureClass::Framing},
      {"silent", {.kind = FaultKind::Silent}, FailureClass::TimedOut},
  };
  for (const auto& c : cases) {
    for (const int attempts : {2, 1}) {
      RecordingHost faults;
      SocketSettings settings = Settings();
      CVALSock socket(faults, settings);
      ASSERT_TRUE(Read(socket)->succeeded) << c.name;
      simulator.SetPlan(FaultPlan().On(simulator.Requests() + 1, c.fault));
      auto read = std::make_shared<DintRead>("Counter");
      ASSERT_TRUE(test::WaitUntil([&] { return socket.ProcessRequest(read, 300, attempts); })) << c.name;
      ASSERT_TRUE(read->Wait()) << c.name;
      EXPECT_EQ(read->succeeded, attempts == 2) << c.name;
      if (attempts == 2) {
        EXPECT_EQ(read->Value(), 42) << c.name;
        continue;
      }
      EXPECT_EQ(read->failure, c.failure) << c.name;
      const std::vector<LogEntry> framing{{kMessageFrameErrors, 0, 0}};
      EXPECT_EQ(faults.Logs(), c.failure == FailureClass::Framing ? framing : std::vector<LogEntry>{}) << c.name;
    }
  }
}

TEST_F(LogixSocketTest, OversizedHeaderIsDrainedAndTheTryRepeated) {
  simulator.SetPlan(FaultPlan().On(3, {.kind = FaultKind::OwnFault, .custom = sim::kOversizedHeader}));
  CVALSock socket(host, Settings());
  const auto read = Read(socket, 2);
  EXPECT_TRUE(read->succeeded);
  EXPECT_EQ(Count(0x70), 2u);
}

TEST_F(LogixSocketTest, RepliesByteByByteAssemble) {
  simulator.SetPlan(FaultPlan().From(1, {.kind = FaultKind::ByteByByte, .ms = 1}));
  CVALSock socket(host, Settings());
  const auto read = Read(socket);
  EXPECT_TRUE(read->succeeded);
  EXPECT_EQ(read->Value(), 42);
}

TEST_F(LogixSocketTest, HangUpFailsAtOnceAndTheNextRequestReconnects) {
  simulator.SetPlan(FaultPlan().On(3, {.kind = FaultKind::HangUp}));
  CVALSock socket(host, Settings());
  const auto started = std::chrono::steady_clock::now();
  const auto read = Read(socket, 3);
  EXPECT_FALSE(read->succeeded);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kTimeoutMs));
  EXPECT_EQ(socket.State(), ConnState::Initialize);
  EXPECT_TRUE(Read(socket)->succeeded);
  EXPECT_EQ(Count(0x65), 2u);
}

TEST_F(LogixSocketTest, EncapsulationErrorsAreLoggedOncePerStatus) {
  const auto status = [](std::uint8_t value) {
    return Fault{.kind = FaultKind::OwnFault, .value = value, .custom = sim::kEncapStatus};
  };
  simulator.SetPlan(FaultPlan().For(3, 2, status(0x65)).On(5, status(0x66)).On(6, status(0x6A)));
  CVALSock socket(host, Settings());
  for (int i = 0; i < 4; ++i) {
    const auto read = Read(socket);
    EXPECT_FALSE(read->succeeded);
    EXPECT_EQ(read->failure, FailureClass::Encapsulation);
  }
  EXPECT_EQ(host.Logs(), (std::vector<LogEntry>{{kMessageEncapError, 0x65, 0}, {kMessageEncapError, 0x66, 0}}));
  // 0x6A renews the connection ID: the next read opens a new connection on the same session.
  const std::uint32_t session = socket.SessionHandle();
  simulator.Record().Clear();
  EXPECT_TRUE(Read(socket)->succeeded);
  EXPECT_EQ(Count(0x6F, 0x54), 1u);
  EXPECT_EQ(Count(0x6F, 0x4E), 0u);
  EXPECT_EQ(Count(0x66), 0u);
  EXPECT_EQ(Count(0x65), 0u);
  EXPECT_EQ(socket.SessionHandle(), session);
}

TEST_F(LogixSocketTest, RefusedConnectPutsTheDeviceInError) {
  simulator.SetPlan(FaultPlan().Connect(sim::ConnectFault::Refuse));
  ASSERT_TRUE(test::WaitUntil([&] { return server.Arranged() == sim::ConnectFault::Refuse; }));
  CVALSock socket(host, Settings());
  const auto read = Read(socket, 2);
  EXPECT_FALSE(read->succeeded);
  EXPECT_TRUE(read->timedOut);
  EXPECT_TRUE(host.DeviceError());
}

TEST_F(LogixSocketTest, BindFailureIsLoggedOnce) {
  SocketSettings settings = Settings();
  settings.peer.adapter = 0x0AFFFF01;  // an address no interface here has
  CVALSock socket(host, settings);
  EXPECT_FALSE(Read(socket)->succeeded);
  EXPECT_FALSE(Read(socket)->succeeded);
  EXPECT_EQ(host.Logs(), (std::vector<LogEntry>{{kMessageBindFailed, 0x0AFFFF01, 0}}));
}

// Every stop returns within its bound, whether the controller never answers or hangs up in
// the middle of its replies.
TEST(LogixSocketChurn, StartsAndStopsAgainstSilentAndHangingUpControllers) {
  sim::SilentCodec silent;
  sim::LogixSimulator cutting;
  for (sim::Codec* codec : std::initializer_list<sim::Codec*>{&silent, &cutting}) {
    sim::Simulator simulator(*codec);
    simulator.SetPlan(FaultPlan().From(1, {.kind = FaultKind::HangUp}));
    sim::TcpServer server(simulator, sim::TestLoopbackAddress());
    RecordingHost host;
    for (int i = 0; i < 200; ++i) {
      SocketSettings settings;
      settings.peer.remote = server.Endpoint();
      settings.connectTimeoutMs = 200;
      const auto started = std::chrono::steady_clock::now();
      {
        CVALSock socket(host, settings);
        socket.ProcessRequest(std::make_shared<DintRead>("Counter"), 200, 1);
        if (i % 2 == 1) std::this_thread::sleep_for(1ms);
      }
      ASSERT_LT(std::chrono::steady_clock::now() - started, 3s) << "stop " << i;
    }
  }
}

}  // namespace
}  // namespace nx::cipnet
