// One simulator on each transport: the test host's fake port on the simulated tick, a
// pseudo-terminal pair, TCP (with its connect faults) and UDP on a loopback address of the
// test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/net/io_wait.h"
#include "platform/win/clock.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/pty.h"
#include "tests/sim/sockets.h"
#include "tests/sim/tests/pty_end.h"
#include "tests/sim/tests/toy_codec.h"
#include "tests/support/hex.h"
#include "tests/support/wait_until.h"

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;
using nx::test::Hex;

// Receives until `count` bytes came or `limit` passed; what came.
Bytes ReceiveBytes(net::Socket& socket, std::size_t count, net::Timeout limit = 2s) {
  Bytes got(count);
  std::size_t have = 0;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (have < count && std::chrono::steady_clock::now() < end) {
    std::size_t received = 0;
    // An error with nothing received, such as a slice of 50 ms running out, is tried again until
    // the limit. Success with 0 bytes means that the peer closed, which ends the wait early.
    if (socket.Receive(got.data() + have, count - have, received, 50ms, nullptr) != 0 && received == 0) continue;
    if (received == 0) break;  // closed
    have += received;
  }
  // Cuts the buffer to what came, so that a short answer compares as short and not as padded with
  // zeros.
  got.resize(have);
  return got;
}

// The codec comes before the simulator that refers to it. A server made inside a test is destroyed
// before both.
class SimTransportTest : public ::testing::Test {
 protected:
  ToyCodec codec_;
  Simulator simulator_{codec_};
};

TEST_F(SimTransportTest, TcpCutsTheStreamIntoRequestsAndAnswersLateAndInPieces) {
  FaultPlan plan;
  // Both faults fall on request 2: its answer starts after 200 ms, as two bytes, and the other
  // three follow 100 ms later.
  plan.On(2, {.kind = FaultKind::Late, .ms = 200}).On(2, {.kind = FaultKind::Split, .at = 2, .ms = 100});
  simulator_.SetPlan(plan);
  TcpServer server(simulator_, TestLoopbackAddress());
  ASSERT_TRUE(server.Listening());
  net::Socket client;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, client), 0);
  ASSERT_EQ(client.Connect(server.Endpoint(), 2s, nullptr), 0);
  // Two requests in one send, the first of them cut in the middle by the send before.
  std::size_t sent = 0;
  client.SendAll(kRequest.data(), 2, sent, 1s, nullptr);
  // Gives the first two bytes time to arrive on their own, so that the server has to keep a
  // partial request.
  std::this_thread::sleep_for(20ms);
  // The missing 3 bytes of the first request, followed directly by the 5 of the second.
  Bytes rest(kRequest.begin() + 2, kRequest.end());
  rest.insert(rest.end(), kRequest.begin(), kRequest.end());
  client.SendAll(rest.data(), rest.size(), sent, 1s, nullptr);
  EXPECT_EQ(ReceiveBytes(client, 5), kAnswer);
  // Taken after the first answer was read, when the second request may already be in hand. So the
  // wait seen here can be a little under the planned 300 ms, and 250 is demanded.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(ReceiveBytes(client, 5), kAnswer);
  EXPECT_GE(std::chrono::steady_clock::now() - asked, 250ms) << simulator_.Record().Dump();
  ASSERT_TRUE(simulator_.Record().WaitForCount(Direction::FromDevice, 3));
  const auto frames = simulator_.Record().Events();
  // Two requests and three pieces: request, answer, request, piece, piece. Index 2 is therefore
  // the second request, which carries the note about its faults, and indexes 3 and 4 are the two
  // halves of its answer.
  ASSERT_EQ(frames.size(), 5u) << simulator_.Record().Dump();
  EXPECT_EQ(frames[2].note, "late 200 ms, split at 2, 100 ms apart");
  EXPECT_GE(frames[4].ms - frames[3].ms, 90u) << simulator_.Record().Dump();
  EXPECT_EQ(server.connections.load(), 1);
}

TEST_F(SimTransportTest, TcpHangsUpMidFrameAndTakesTheNextConnection) {
  FaultPlan plan;
  // Request numbers run on across connections, so the second client's request is number 2 and gets
  // its whole answer.
  plan.On(1, {.kind = FaultKind::HangUp, .at = 3});
  simulator_.SetPlan(plan);
  TcpServer server(simulator_, TestLoopbackAddress());
  for (const Bytes& expected : {Hex("05 01 07"), kAnswer}) {
    net::Socket client;
    net::Socket::Create(net::Protocol::Tcp, client);
    ASSERT_EQ(client.Connect(server.Endpoint(), 2s, nullptr), 0);
    std::size_t sent = 0;
    client.SendAll(kRequest.data(), kRequest.size(), sent, 1s, nullptr);
    // Asks for 5 bytes in both passes. In the first, the hang-up ends the wait after 3.
    EXPECT_EQ(ReceiveBytes(client, 5), expected) << simulator_.Record().Dump();
  }
  EXPECT_EQ(server.connections.load(), 2);
}

TEST_F(SimTransportTest, TcpServesSeveralConnectionsAtOnceEachWithItsOwnStream) {
  TcpServer server(simulator_, TestLoopbackAddress());
  net::Socket first;
  net::Socket second;
  for (net::Socket* client : {&first, &second}) {
    net::Socket::Create(net::Protocol::Tcp, *client);
    ASSERT_EQ(client->Connect(server.Endpoint(), 2s, nullptr), 0);
  }
  // The first connection's request comes in two sends, the second's whole between them: each
  // stream is cut on its own, and the second is answered while the first is still open.
  std::size_t sent = 0;
  // Leaves the first stream with an unfinished request while the second is served. If the two
  // shared a buffer, the second request would be cut in the wrong place.
  first.SendAll(kRequest.data(), 2, sent, 1s, nullptr);
  second.SendAll(kRequest.data(), kRequest.size(), sent, 1s, nullptr);
  EXPECT_EQ(ReceiveBytes(second, 5), kAnswer) << simulator_.Record().Dump();
  first.SendAll(kRequest.data() + 2, kRequest.size() - 2, sent, 1s, nullptr);
  EXPECT_EQ(ReceiveBytes(first, 5), kAnswer) << simulator_.Record().Dump();
  EXPECT_EQ(server.connections.load(), 2);
  // The greatest number of connections open at the same time, as against the total on the line
  // before.
  EXPECT_EQ(server.mostOpen.load(), 2);
  second.Close();
  // The server notices the close in its own time, so the test waits for the count before it uses
  // the other connection.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return server.closes.load() == 1; }, 5s));
  first.SendAll(kRequest.data(), kRequest.size(), sent, 1s, nullptr);
  EXPECT_EQ(ReceiveBytes(first, 5), kAnswer) << "the other connection goes on";
}

TEST_F(SimTransportTest, TcpConnectFaultsHoldUntilThePlanChanges) {
  TcpServer server(simulator_, TestLoopbackAddress());
  const auto attempt = [&] {
    net::Socket client;
    net::Socket::Create(net::Protocol::Tcp, client);
    // Returns the result of Connect: 0 for a connection made, anything else for a failure.
    return client.Connect(server.Endpoint(), 300ms, nullptr);
  };
  const auto arrange = [&](ConnectFault fault) {
    simulator_.SetPlan(FaultPlan().Connect(fault));
    // The server takes up a new plan some time after SetPlan, so an attempt made at once could
    // still meet the fault before.
    ASSERT_TRUE(nx::test::WaitUntil([&] { return server.Arranged() == fault; }, 20s)) << "the server took the plan";
  };
  arrange(ConnectFault::Refuse);
  EXPECT_NE(attempt(), 0) << "refused";
  arrange(ConnectFault::NeverAccept);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(attempt(), 0) << "never answered";
  // Tells an unanswered attempt from a refused one: it has to use up its limit of 300 ms, less
  // some slack for the clock.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "the attempt waited for its time limit";
  arrange(ConnectFault::CloseAtOnce);
  {
    net::Socket client;
    net::Socket::Create(net::Protocol::Tcp, client);
    // With this fault the connection itself succeeds; the hang-up shows in the read that follows,
    // which ends without a byte.
    ASSERT_EQ(client.Connect(server.Endpoint(), 1s, nullptr), 0);
    EXPECT_TRUE(ReceiveBytes(client, 1).empty()) << "hung up at once";
  }
  arrange(ConnectFault::None);
  net::Socket client;
  net::Socket::Create(net::Protocol::Tcp, client);
  // The endpoint must be the same after the server has refused and ignored clients, so that a
  // driver can reconnect without being told a new port.
  ASSERT_EQ(client.Connect(server.Endpoint(), 1s, nullptr), 0) << "on the same port again";
  std::size_t sent = 0;
  client.SendAll(kRequest.data(), kRequest.size(), sent, 1s, nullptr);
  EXPECT_EQ(ReceiveBytes(client, 5), kAnswer);
}

TEST_F(SimTransportTest, UdpSendsEachPieceAsADatagram) {
  FaultPlan plan;
  // The echo is a piece of its own and so a datagram of its own, while the noise is joined to the
  // end of the answer: 5 bytes, then 6.
  plan.From(1, {.kind = FaultKind::Echo}).From(1, {.kind = FaultKind::NoiseAfter, .noise = {0xAA}});
  simulator_.SetPlan(plan);
  UdpServer server(simulator_, TestLoopbackAddress());
  ASSERT_TRUE(server.Listening());
  net::Socket client;
  net::Socket::Create(net::Protocol::Udp, client);
  std::size_t sent = 0;
  client.SendTo(server.Endpoint(), kRequest.data(), kRequest.size(), sent);
  Bytes answer = kAnswer;
  answer.push_back(0xAA);
  for (const Bytes& expected : {kRequest, answer}) {
    // Larger than either datagram expected, so that extra bytes would show in the comparison and
    // not be cut off.
    Bytes datagram(64);
    std::size_t received = 0;
    net::Endpoint from;
    ASSERT_EQ(client.ReceiveFrom(datagram.data(), datagram.size(), received, from, 2s, nullptr), 0);
    datagram.resize(received);
    EXPECT_EQ(datagram, expected);
  }
}

TEST_F(SimTransportTest, APseudoTerminalCarriesRequestsAndAnswers) {
  FaultPlan plan;
  // The five bytes of the answer go out as five pieces, 10 ms apart, and the record holds them as
  // five frames.
  plan.On(1, {.kind = FaultKind::ByteByByte, .ms = 10});
  simulator_.SetPlan(plan);
  PtyServer server(simulator_);
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << why;
  const int fd = OpenRaw(server.DevicePath());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, kRequest.data(), kRequest.size()), static_cast<ssize_t>(kRequest.size()));
  const Bytes got = ReadBytes(fd, kAnswer.size());
  close(fd);
  EXPECT_EQ(got, kAnswer);
  // The last byte is recorded after it went out, so the record may lag the answer a moment.
  EXPECT_TRUE(simulator_.Record().WaitForCount(Direction::FromDevice, 5u)) << simulator_.Record().Dump();
  // The wait above ends once there are five frames; this demands that there are no more than that.
  EXPECT_EQ(simulator_.Record().Count(Direction::FromDevice), 5u) << simulator_.Record().Dump();
}

TEST_F(SimTransportTest, StationsOnOnePseudoTerminalLineAnswerTheirOwnAddress) {
  ToyCodec secondCodec(2);
  Simulator second(secondCodec);
  // Both simulators listen on one line, and each sees both requests. The station byte decides
  // which of them answers.
  PtyServer server({&simulator_, &second});
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << why;
  const int fd = OpenRaw(server.DevicePath());
  ASSERT_GE(fd, 0);
  // To station 2, then to station 1, in one write: each answers its own.
  const Bytes requests = Hex("05 02 07 10 1E  05 01 07 10 1D");
  ASSERT_EQ(write(fd, requests.data(), requests.size()), static_cast<ssize_t>(requests.size()));
  const Bytes got = ReadBytes(fd, 10);
  close(fd);
  // The answers come in the order of the requests, station 2 first, and do not mix.
  EXPECT_EQ(got, Hex("05 02 07 11 1F  05 01 07 11 1E"));
  EXPECT_EQ(codec_.answered, 1);
  EXPECT_EQ(secondCodec.answered, 1);
  for (const Simulator* station : {&simulator_, &second}) {
    // The station after the one that answered last notes that request for another device
    // after the answer went out.
    EXPECT_TRUE(station->Record().WaitForCount(Direction::ToDevice, 2)) << station->Record().Dump();
    EXPECT_TRUE(station->Record().WaitForCount(Direction::FromDevice, 1)) << station->Record().Dump();
    const auto frames = station->Record().Events();
    // The two requests that the station saw and the one answer it gave. One of the requests bears
    // the note, because it was for the other station.
    ASSERT_EQ(frames.size(), 3u) << station->Record().Dump();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const RecordedFrame& frame) { return frame.note == "for another device"; }),
              1)
        << station->Record().Dump();
  }
}

// Keeps what the port delivers, one entry for each call, so that a test can see where an answer
// was split.
class Collected final : public CPortReceiver {
 public:
  void OnBytesReceived(const BYTE* data, DWORD count) override { bytes.Add(Bytes(data, data + count)); }
  driver_test::Recorder<Bytes> bytes;
};

TEST_F(SimTransportTest, TheTestHostsPortAnswersOnTheSimulatedTick) {
  win::SimulatedTick tick(5000);
  // While this object lives, the tick comes from the simulated source, which moves when the test
  // calls Advance.
  win::ScopedTickSource scope(tick);
  FaultPlan plan;
  plan.On(1, {.kind = FaultKind::Late, .ms = 300}).On(1, {.kind = FaultKind::Split, .at = 1, .ms = 50});
  simulator_.SetPlan(plan);
  driver_test::FakePortFactory factory;
  factory.SetTimedResponder(OnFakePort(simulator_));
  // Declared before the port, and so destroyed after it, because the port is given a pointer to
  // it.
  Collected receiver;
  auto port = factory.Create(PortKind::SerialOrEncapsulation, {.slot = 0, .receiver = &receiver});
  ASSERT_TRUE(port->Open(false, nullptr));
  port->Send(kRequest.data(), static_cast<DWORD>(kRequest.size()), false, nullptr);
  // These short waits run in real time while the simulated tick stands still, so a piece that
  // arrives here was not bound to the tick.
  EXPECT_FALSE(receiver.bytes.WaitForCount(1, 50ms)) << "not before the tick reaches it";
  // Stops at 5299, one short of the due time; the single step after it releases the first piece.
  tick.Advance(299);
  EXPECT_FALSE(receiver.bytes.WaitForCount(1, 50ms));
  tick.Advance(1);
  ASSERT_TRUE(receiver.bytes.WaitForCount(1));
  EXPECT_FALSE(receiver.bytes.WaitForCount(2, 50ms)) << "the second piece is 50 ms later";
  tick.Advance(50);
  ASSERT_TRUE(receiver.bytes.WaitForCount(2));
  EXPECT_EQ(receiver.bytes.Events(), (std::vector<Bytes>{Hex("05"), Hex("01 07 11 1E")}));
  const auto frames = simulator_.Record().Events();
  ASSERT_EQ(frames.size(), 3u);
  // The recorder's times are simulated too: the request at 5000, the first piece 300 ms later and
  // the second 50 ms after that.
  EXPECT_EQ(frames[0].ms, 5000u);
  EXPECT_EQ(frames[1].ms, 5300u);
  EXPECT_EQ(frames[2].ms, 5350u) << simulator_.Record().Dump();
}

}  // namespace
}  // namespace nx::sim::test
