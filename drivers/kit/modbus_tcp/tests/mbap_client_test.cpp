/*
 * Drives the MBAP client against a scripted peer, whose script turns each request into the pieces
 * to send back. A test posts with BuildRequest, waits until the owner's recorder holds the
 * expected number of responses, and then checks their bytes, the count of bad replies and the
 * connection; an empty response stands for a failed exchange. A client gets its next request after
 * the previous response, either from the test or from inside OnResponse through the owner's chain.
 * The chain and its destination are therefore set before the first post, while the adapter address
 * may change later and has a mutex.
 */
#include "drivers/kit/modbus_tcp/mbap_client.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "drivers/test_host/recorder.h"
#include "tests/sim/modbus/scripted_mbap_peer.h"

namespace nx::modbus {
namespace {

using namespace std::chrono_literals;
using test::AnswerWith;
using test::Bytes;
using test::Replies;
using test::Script;
using test::ScriptedMbapPeer;
using Clock = std::chrono::steady_clock;

const Bytes kReadTwoRegisters{0x03, 0x00, 0x00, 0x00, 0x02};
// Function 3, four data bytes, then the registers 100 and 101.
const Bytes kTwoRegisters{0x03, 0x04, 0x00, 0x64, 0x00, 0x65};

// Records every response; posts the next request from inside OnResponse while `chain` lasts.
class Owner final : public MbapClientOwner {
 public:
  // The response is recorded before the next request is posted, so the events keep the order of
  // the requests. With chained at 2, one post from the test leads to three responses.
  void OnResponse(std::span<const std::uint8_t> pdu) override {
    responses.Add(Bytes(pdu.begin(), pdu.end()));
    if (chained > 0 && client != nullptr) {
      --chained;
      client->BuildRequest(kReadTwoRegisters, destination);
    }
  }
  std::uint32_t AdapterAddress() override {
    // A test may change the adapter while the client is running, so both sides take this lock.
    std::lock_guard lock(mutex);
    return adapter;
  }
  void OnBindFailed() override { bindFailures.Add(AdapterAddress()); }

  driver_test::Recorder<Bytes> responses;
  driver_test::Recorder<std::uint32_t> bindFailures;
  std::mutex mutex;
  std::uint32_t adapter = kit::kNoAdapter;
  MbapClient* client = nullptr;
  MbapDestination destination;
  int chained = 0;
};

MbapDestination To(const ScriptedMbapPeer& peer, std::uint32_t replyTimeoutMs = 1000) {
  return {
      .address = peer.Endpoint().address, .port = peer.Endpoint().port, .unit = 1, .replyTimeoutMs = replyTimeoutMs};
}

// The owner is declared before the client, so it is built first and destroyed last, and the
// client's reference to it holds throughout. The owner learns of the client before the thread
// starts, so a callback finds the pointer set.
struct ClientFixture {
  explicit ClientFixture(MbapTransport transport = {}) : client(owner, transport) {
    owner.client = &client;
    EXPECT_TRUE(client.StartThread());
  }
  Owner owner;
  MbapClient client;
};

TEST(MbapClient, ReadsOverTcpWithTransactionsFromOne) {
  ScriptedMbapPeer peer(net::Protocol::Tcp,
                        [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; });
  ClientFixture f;
  f.owner.destination = To(peer);
  f.owner.chained = 1;
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(2));
  EXPECT_EQ(f.owner.responses.Events()[0], kTwoRegisters);
  EXPECT_EQ(f.owner.responses.Events()[1], kTwoRegisters);
  const auto requests = peer.requests.Events();
  ASSERT_EQ(requests.size(), 2u);
  // Transaction 1, protocol 0, length 6 (the unit and five PDU bytes) and unit 1, followed by the
  // PDU.
  EXPECT_EQ(requests[0], (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x00, 0x00, 0x02}));
  EXPECT_EQ(requests[1][1], 0x02);
  EXPECT_EQ(peer.Connections(), 1) << "the second request reuses the connection";
}

TEST(MbapClient, LateAnswerToThePreviousRequestIsDropped) {
  const Bytes stale{0x03, 0x04, 0xDE, 0xAD, 0xBE, 0xEF};
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    // The first frame answers the transaction before this one. The client has to pass over it and
    // go on waiting for its own, without counting a bad reply or closing the connection.
    return Replies{AnswerWith(request, stale, -1), AnswerWith(request, kTwoRegisters)};
  });
  ClientFixture f;
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));
  EXPECT_EQ(f.owner.responses.Events()[0], kTwoRegisters);
  EXPECT_EQ(f.client.BadReplies(), 0u);
  EXPECT_TRUE(f.client.IsConnected());
}

// However a response is cut up or run together with stale bytes, both requests of a chain get
// their answer on the one connection, and nothing counts as a bad reply.
TEST(MbapClient, ResponsesInPiecesOrWithStaleBytesAround) {
  const auto concat = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto eachByte = [](const Bytes& frame) {
    Replies pieces;
    for (const std::uint8_t byte : frame) pieces.push_back({byte});
    return pieces;
  };
  // Bytes left over after an answer must not be read as the start of the next one, which the
  // chained second request would show.
  const Bytes junk{0xAA, 0xBB, 0xCC};
  struct Case {
    const char* name;
    Script first;  // the replies to the first request; the second is answered plainly
  };
  const Case cases[] = {
      {"header and PDU apart",
       [](const Bytes& r) {
         const Bytes whole = AnswerWith(r, kTwoRegisters);
         // The MBAP header is 7 bytes long: transaction, protocol and length at two bytes each,
         // and the unit.
         return Replies{Bytes(whole.begin(), whole.begin() + 7), Bytes(whole.begin() + 7, whole.end())};
       }},
      {"byte by byte", [&](const Bytes& r) { return eachByte(AnswerWith(r, kTwoRegisters)); }},
      {"late answer and answer together",
       [&](const Bytes& r) { return Replies{concat(AnswerWith(r, kTwoRegisters, -1), AnswerWith(r, kTwoRegisters))}; }},
      {"answer with trailing bytes",
       [&](const Bytes& r) { return Replies{concat(AnswerWith(r, kTwoRegisters), junk)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the peer, whose script holds a reference to it.
    std::atomic<int> round{0};
    ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
      return round++ == 0 ? c.first(request) : Replies{AnswerWith(request, kTwoRegisters)};
    });
    ClientFixture f;
    f.owner.destination = To(peer);
    f.owner.chained = 1;
    ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
    ASSERT_TRUE(f.owner.responses.WaitForCount(2));
    EXPECT_EQ(f.owner.responses.Events(), (std::vector<Bytes>{kTwoRegisters, kTwoRegisters}));
    EXPECT_EQ(f.client.BadReplies(), 0u);
    EXPECT_EQ(peer.Connections(), 1);
  }
}

// An answer whose transaction is 100 off is neither the awaited one nor a late one, so it counts
// as bad. Sixteen in a row leave the connection open and the seventeenth closes it.
TEST(MbapClient, SeventeenthBadReplyInARowClosesTheSocket) {
  ScriptedMbapPeer peer(net::Protocol::Tcp,
                        [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters, 100)}; });
  ClientFixture f;
  f.owner.destination = To(peer);
  f.owner.chained = 15;  // 16 requests in all
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(16));
  EXPECT_EQ(f.client.BadReplies(), 16u);
  EXPECT_TRUE(f.client.IsConnected());
  // A bad reply still ends its request, and the owner sees it as an empty response.
  EXPECT_TRUE(f.owner.responses.Events().back().empty());

  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(17));
  EXPECT_FALSE(f.client.IsConnected());
  // The peer notices the close in its own time, so the test waits for it.
  EXPECT_TRUE(driver_test::WaitUntil([&] { return peer.Closes() == 1; }));

  // The next request connects anew, and a good reply there counts from 0 again.
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(18));
  EXPECT_EQ(peer.Connections(), 2);
  // The peer's answer is 100 off here too, so this reply is again a bad one; a count of 1 and not
  // 18 shows that the new connection started afresh.
  EXPECT_EQ(f.client.BadReplies(), 1u);
}

TEST(MbapClient, RefusedConnectFailsWithinTheTimeout) {
  net::Endpoint closed;
  {
    // A peer opened and destroyed at once yields an endpoint where nothing listens any more.
    ScriptedMbapPeer gone(net::Protocol::Tcp, [](const Bytes&) { return Replies{}; });
    closed = gone.Endpoint();
  }
  ClientFixture f({.connectTimeoutS = 1});
  const auto start = Clock::now();
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, {.address = closed.address, .port = closed.port, .unit = 1}));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));
  // A refusal has to be reported when it happens: the limit here equals the connect time-out, so
  // sitting that out would fail the test.
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_TRUE(f.owner.responses.Events()[0].empty());
  EXPECT_FALSE(f.client.IsConnected());
}

TEST(MbapClient, SilentDeviceTimesOutAndTheSocketCloses) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes&) { return Replies{}; });
  ClientFixture f;
  const auto start = Clock::now();
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer, 100)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));
  // The time-out is counted on the millisecond tick, which may start up to a millisecond late.
  EXPECT_GE(Clock::now() - start, 99ms);
  EXPECT_TRUE(f.owner.responses.Events()[0].empty());
  // Once the socket is closed, an answer that comes after the time-out cannot be taken for the
  // next request's.
  EXPECT_FALSE(f.client.IsConnected());
}

TEST(MbapClient, TruncatedReplyIsNoResponse) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes& request) {
    Bytes reply = AnswerWith(request, kTwoRegisters);
    // The header still announces the full length, so the client goes on waiting for the last two
    // bytes until the 100 ms are over. That ends as a time-out and does not count as a bad reply.
    reply.resize(reply.size() - 2);
    return Replies{reply};
  });
  ClientFixture f;
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer, 100)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));
  EXPECT_TRUE(f.owner.responses.Events()[0].empty());
  EXPECT_EQ(f.client.BadReplies(), 0u);
}

TEST(MbapClient, AnotherAddressPortOrProtocolReconnects) {
  const auto answer = [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; };
  ScriptedMbapPeer first(net::Protocol::Tcp, answer);
  ScriptedMbapPeer second(net::Protocol::Tcp, answer, 0x7F000002);  // 127.0.0.2
  ScriptedMbapPeer samePortOther(net::Protocol::Tcp, answer);
  ClientFixture f;
  // `count` is the total of responses so far, over all peers, because they share one owner.
  const auto post = [&](const MbapDestination& to, std::size_t count) {
    ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, to));
    ASSERT_TRUE(f.owner.responses.WaitForCount(count));
    EXPECT_EQ(f.owner.responses.Events().back(), kTwoRegisters);
  };
  post(To(first), 1);
  post(To(second), 2);
  post(To(first), 3);
  // The client keeps one connection at a time, so going to the second peer and back opens a new
  // one to the first.
  EXPECT_EQ(first.Connections(), 2);
  EXPECT_EQ(second.Connections(), 1);
  // Here the address is the first peer's and the port alone differs, which must be enough to
  // reconnect.
  post(To(samePortOther), 4);
  EXPECT_EQ(samePortOther.Connections(), 1);

  ScriptedMbapPeer udp(net::Protocol::Udp, answer);
  // The new transport applies from the next request on, without a restart of the client. UDP has
  // no connection to count, so the peer's requests are counted instead.
  f.client.SetTarget({.udp = true});
  post(To(udp), 5);
  EXPECT_EQ(udp.requests.Count(), 1u);
}

TEST(MbapClient, UdpSkipsLateAnswersAndRefusesBadDatagrams) {
  std::atomic<int> round{0};
  ScriptedMbapPeer peer(net::Protocol::Udp, [&](const Bytes& request) {
    switch (round++) {
      case 0:
        return Replies{AnswerWith(request, {0x03, 0x02, 0x00, 0x09}, -1), AnswerWith(request, kTwoRegisters)};
      case 1:
        // With the 7 header bytes in front, the 506 make a datagram of 513 bytes.
        return Replies{AnswerWith(request, Bytes(506, 0x03))};  // a datagram over 512 bytes
      default:
        return Replies{Bytes{0x00, 0x03, 0x00}};  // under 7 bytes
    }
  });
  ClientFixture f({.udp = true});
  f.owner.destination = To(peer, 200);
  f.owner.chained = 2;
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer, 200)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(3));
  const auto responses = f.owner.responses.Events();
  EXPECT_EQ(responses[0], kTwoRegisters);
  EXPECT_TRUE(responses[1].empty());
  EXPECT_TRUE(responses[2].empty());
  // The late answer of the first round is passed over uncounted; the oversized and the short
  // datagram make the two.
  EXPECT_EQ(f.client.BadReplies(), 2u);
}

TEST(MbapClient, StopDuringTheInterRequestDelaySendsNothing) {
  ScriptedMbapPeer peer(net::Protocol::Tcp,
                        [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; });
  ClientFixture f({.interRequestDelayMs = 0});
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));

  // The first exchange ran without a delay, so the connection is already open and the second
  // request has nothing but the delay to wait for.
  f.client.SetTarget({.interRequestDelayMs = 5000});
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  const auto start = Clock::now();
  f.client.Stop();
  // Stop has to interrupt the delay: waiting it out would take 5 seconds.
  EXPECT_LT(Clock::now() - start, 1s);
  // The held request neither reached the peer nor produced a response.
  EXPECT_EQ(peer.requests.Count(), 1u);
  EXPECT_EQ(f.owner.responses.Count(), 1u);
}

TEST(MbapClient, InterRequestDelayHoldsTheSend) {
  ScriptedMbapPeer peer(net::Protocol::Tcp,
                        [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; });
  ClientFixture f;
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(1));
  f.client.SetTarget({.interRequestDelayMs = 150});
  // The clock starts before the post, so the full 150 ms must pass after it, however long ago the
  // last response came.
  const auto start = Clock::now();
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(2));
  EXPECT_GE(Clock::now() - start, 150ms);
}

TEST(MbapClient, BindFailureIsReportedOnceUntilABindSucceeds) {
  ScriptedMbapPeer peer(net::Protocol::Tcp,
                        [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; });
  ClientFixture f;
  {
    std::lock_guard lock(f.owner.mutex);
    f.owner.adapter = 0x0A0B0C0D;  // not an address of this host
  }
  // Both requests fail and each gets its empty response, but the failed bind is reported for the
  // first one alone.
  for (std::size_t i = 1; i <= 2; ++i) {
    ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
    ASSERT_TRUE(f.owner.responses.WaitForCount(i));
    EXPECT_TRUE(f.owner.responses.Events().back().empty());
  }
  EXPECT_EQ(f.owner.bindFailures.Events(), std::vector<std::uint32_t>{0x0A0B0C0D});
  {
    std::lock_guard lock(f.owner.mutex);
    // Loopback can be bound, so the same client recovers without being restarted.
    f.owner.adapter = net::kLoopbackAddress;
  }
  ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(peer)));
  ASSERT_TRUE(f.owner.responses.WaitForCount(3));
  EXPECT_EQ(f.owner.responses.Events().back(), kTwoRegisters);
}

// Two clients of one owner: the first one's response posts a request on the second, whose reply
// is then awaited on the first one's thread. Asked to stop, both end at once; the socket thread
// runs at normal priority even when the request that started it came from a real-time thread.
class HandOnOwner final : public MbapClientOwner {
 public:
  void OnResponse(std::span<const std::uint8_t>) override {
    // On Linux, 0 means the calling thread, so this records the policy of the thread that delivers
    // the response.
    policies.Add(sched_getscheduler(0));
    // The pointer is cleared before the post, so the request is handed on once, whatever responses
    // follow.
    if (next != nullptr) std::exchange(next, nullptr)->BuildRequest(kReadTwoRegisters, nextDestination);
  }
  driver_test::Recorder<int> policies;
  MbapClient* next = nullptr;
  MbapDestination nextDestination;
};

TEST(MbapClient, ClientsReceivingOnEachOthersThreadStopPromptly) {
  ScriptedMbapPeer answering(net::Protocol::Tcp,
                             [](const Bytes& request) { return Replies{AnswerWith(request, kTwoRegisters)}; });
  ScriptedMbapPeer silent(net::Protocol::Tcp, [](const Bytes&) { return Replies{}; });
  HandOnOwner owner;
  MbapClient first(owner, {});
  MbapClient second(owner, {});
  owner.next = &second;
  // The reply time-out is far longer than the second allowed for stopping, so a time-out cannot
  // pass for a prompt stop.
  owner.nextDestination = To(silent, 10000);
  // The first request goes out from a real-time thread where the system allows one.
  std::thread poster([&] {
    sched_param param{};
    param.sched_priority = 1;
    // A new thread takes over its creator's policy by default, so the clients are started from
    // this thread too. Where the call is refused, the later check for SCHED_OTHER holds anyway and
    // proves nothing, hence the log line.
    const bool realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    EXPECT_TRUE(first.StartThread() && second.StartThread());
    EXPECT_TRUE(first.BuildRequest(kReadTwoRegisters, To(answering)));
    if (!realTime) GTEST_LOG_(INFO) << "no real-time priority here: the priority is not put to the test";
  });
  poster.join();
  ASSERT_TRUE(owner.policies.WaitForCount(1));
  EXPECT_EQ(owner.policies.Events()[0], SCHED_OTHER);
  // Stopping begins only when the second request is really out and its reply is being awaited.
  ASSERT_TRUE(driver_test::WaitUntil([&] { return second.IsConnected() && silent.requests.Count() == 1; }));

  const auto start = Clock::now();
  // Both clients are asked to stop before either is joined. The second one's reply is awaited on
  // the first one's thread, so joining the first while the second still runs could last as long as
  // that wait.
  first.RequestStop();
  second.RequestStop();
  first.Join();
  second.Join();
  // Stop on a client that has already been joined must return as well.
  first.Stop();
  second.Stop();
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(owner.policies.Count(), 1u) << "a stopped client reports nothing";
}

TEST(MbapClient, StopsPromptlyWhileWaitingOnAPeerThatNeverAnswers) {
  ScriptedMbapPeer silent(net::Protocol::Tcp, [](const Bytes&) { return Replies{}; });
  // Many rounds let the stop fall at different moments of connecting, sending and waiting. Each
  // round has a new client, while the peer stays the same.
  for (int round = 0; round < 200; ++round) {
    ClientFixture f;
    ASSERT_TRUE(f.client.BuildRequest(kReadTwoRegisters, To(silent, 10000)));
    if (round % 2 == 1) {  // every other round stops while the reply is awaited, the others at once
      ASSERT_TRUE(driver_test::WaitUntil([&] { return f.client.IsConnected(); }));
    }
    const auto start = Clock::now();
    f.client.Stop();
    ASSERT_LT(Clock::now() - start, 1s) << round;
    // A request cut off by Stop is dropped without a response, not even an empty one.
    EXPECT_EQ(f.owner.responses.Count(), 0u) << round;
  }
}

}  // namespace
}  // namespace nx::modbus
