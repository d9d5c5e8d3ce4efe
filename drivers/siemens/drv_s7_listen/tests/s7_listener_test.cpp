// The listener over real sockets: controllers (the simulated master with the client side of the
// S7 codecs) connect, associate, write and read the image; misbehaving ones lose only their own
// connection; a new start closes every connection; a busy port is reported once and retried.
#include "drivers/siemens/drv_s7_listen/s7_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "drivers/siemens/drv_s7_listen/tests/session_support.h"
#include "drivers/siemens/tests/sim/s7/s7_master.h"

namespace nx::s7listen {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using s7::Frame;

// Tests S7Listener through real loopback connections: a simulated master sends requests, while
// counters and a list of faults record what the listener reports about them. The fixture starts
// the listener on a free port before each test, and Associate brings a connection to the point
// where jobs are accepted. The listener works in the background, so tests poll with a deadline for
// effects that no reply announces. This constant is the longest wait, in milliseconds, for an
// ordinary answer.
constexpr unsigned kAnswerMs = 1000;

// The watch callbacks can run while the test thread reads their results, hence the atomic counters
// and the lock around the faults and the peer. m_listener is declared after the members its
// callbacks and CPU lookup use, so it is destroyed before them; keep that order.
class S7ListenerTest : public ::testing::Test {
 protected:
  S7ListenerTest()
      : m_image(std::make_shared<VirtualS7Image>()),
        m_listener([this](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? m_image : nullptr; },
                   ListenerWatch{.received = [this](auto) { ++m_received; },
                                 .sent = [this](auto) { ++m_sent; },
                                 .refused =
                                     [this](const net::Endpoint& peer, FrameFault fault) {
                                       std::lock_guard lock(m_refusedLock);
                                       m_refused.push_back(fault);
                                       m_refusedPeer = peer;
                                     }}) {}
  // A fatal failure here keeps the test body from running against a listener that never started.
  void SetUp() override { ASSERT_TRUE(m_listener.Start(0, net::kNoTimeLimit, {})); }

  // Asks for the port at each call, because a new Start with port 0 may be given another one.
  net::Endpoint Server() { return {net::kLoopbackAddress, m_listener.Port()}; }

  // Connects and sets up the association on `master`.
  static void Associate(sim::Master& master) {
    const std::optional<sim::Bytes> confirm = master.Ask(ConnectRack0Slot2(), kAnswerMs);
    ASSERT_TRUE(confirm && confirm->size() > 5 && (*confirm)[5] == s7::kTpduConnectionConfirm);
    const std::optional<sim::Bytes> setup = master.Ask(s7::SetupCommunication(1), kAnswerMs);
    ASSERT_TRUE(setup && ErrorOf(*setup) == 0);
  }

  // Returns a copy taken under the lock, so the caller can compare it while further faults arrive.
  std::vector<FrameFault> Refused() {
    std::lock_guard lock(m_refusedLock);
    return m_refused;
  }
  void ClearRefused() {
    std::lock_guard lock(m_refusedLock);
    m_refused.clear();
  }

  std::shared_ptr<VirtualS7Image> m_image;
  std::atomic<int> m_received{0};
  std::atomic<int> m_sent{0};
  std::mutex m_refusedLock;
  std::vector<FrameFault> m_refused;
  net::Endpoint m_refusedPeer;
  S7Listener m_listener;
  sim::S7MasterCodec m_codec;
};

TEST_F(S7ListenerTest, AControllerWritesAndReadsBackTheImage) {
  sim::TcpClientLink link(Server());
  sim::Master master(m_codec, link);
  Associate(master);
  const s7::WriteItem write = BytesWrite(Item(s7::kAddressByte, 4, kAreaDataBlock, 1, 8), {1, 2, 3, 4});
  const std::optional<sim::Bytes> written = master.Ask(s7::WriteVarJob(2, std::span(&write, 1)), kAnswerMs);
  ASSERT_TRUE(written);
  EXPECT_EQ(s7::CheckJobReply(*written, 0, 2, s7::kFunctionWrite, 1).verdict, s7::ReplyVerdict::Good);
  std::uint8_t image[4] = {};
  // Byte 8 of data block 1 is 0x3000 + 8 in the image. Looking there, rather than reading back
  // through the protocol, catches a wrong offset that a write and a read would share.
  m_image->Read(0x3000 + 8, image);
  EXPECT_EQ(Frame(image, image + 4), (Frame{1, 2, 3, 4}));

  const std::uint8_t word[] = {0xBE, 0xEF};
  m_image->Write(0x2000 + 20, word);
  const s7::ItemAddress read = Item(s7::kAddressWord, 1, kAreaFlags, 0, 20);
  const std::optional<sim::Bytes> answer = master.Ask(s7::ReadVarJob(3, std::span(&read, 1)), kAnswerMs);
  ASSERT_TRUE(answer);
  const s7::JobReply reply = s7::CheckJobReply(*answer, 0, 3, s7::kFunctionRead, 1);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  const std::vector<s7::ItemResult> items = s7::ReadItems(reply.data, 1);
  EXPECT_EQ(Frame(items[0].value.begin(), items[0].value.end()), (Frame{0xBE, 0xEF}));
}

// Each packet closes its connection alone; the listener keeps serving the next controller.
TEST_F(S7ListenerTest, HostilePacketsCloseOnlyTheirConnection) {
  Frame oversized = s7::DataPacket(Frame(600, 0x32));  // beyond the 512 bytes before a TPDU size
  // The first packet announces a length of 5, too short for its contents; the third announces 9
  // bytes and sends 6; the last stops inside the header.
  const Frame cases[] = {{0x03, 0x00, 0x00, 0x05, 0x02}, oversized, {0x03, 0x00, 0x00, 0x09, 0x02, 0xF0}, {0x03, 0x00}};
  for (const Frame& packet : cases) {
    sim::TcpClientLink link(Server());
    ASSERT_TRUE(link.Connected());
    link.Send(packet);
    // A packet cut short is closed once its rest is overdue.
    for (int i = 0; i < 300 && link.Connected(); ++i) {
      link.Take();
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(link.Connected()) << packet.size();
  }
  // A complete association after the four bad connections shows that the listener still accepts
  // and answers.
  sim::TcpClientLink link(Server());
  sim::Master master(m_codec, link);
  Associate(master);
}

// Each refused packet is told with its fault, once for its connection however often it comes;
// every packet that was received and answered is seen.
TEST_F(S7ListenerTest, RefusedPacketsAreToldWithTheirFaultOncePerConnection) {
  Frame badClass = ConnectRack0Slot2();
  // Offset 6 of the connection request after the 4 bytes of the TPKT header: the class byte.
  badClass[4 + 6] = 0x10;
  Frame notLastUnit = s7::SetupCommunication(1);
  // Replaces 0x80 with 0x01: the mark of the last unit is gone and the number is 1.
  notLastUnit[6] = 0x01;
  const Frame notS7 = {0x31, 0x01, 0x00, 0x00};
  const Frame shortJob = {0x32, 0x01};
  struct Case {
    const char* name;
    Frame packet;
    FrameFault fault;
    bool answered;
  };
  // An answered fault leaves the connection open, so its packet can be sent twice there; the
  // others get no answer and are sent once. In the request cut short, 9 = 4 + 1 + 4 makes both
  // lengths agree, so the fault is found in the missing fields and not in the packet length.
  const Case cases[] = {
      {"TPKT length 5", {0x03, 0x00, 0x00, 0x05, 0x02}, FrameFault::PacketLength, false},
      {"oversized", s7::DataPacket(Frame(600, 0x32)), FrameFault::PacketLength, false},
      {"unknown TPDU code", {0x03, 0x00, 0x00, 0x08, 0x03, 0xE1, 0x00, 0x00}, FrameFault::UnknownTpdu, true},
      {"class 1", badClass, FrameFault::RefusedRequest, true},
      {"request cut short", {0x03, 0x00, 0x00, 0x09, 0x04, 0xE0, 0x00, 0x00, 0x00}, FrameFault::BadRequest, false},
      {"data TPDU number 1", notLastUnit, FrameFault::NotLastUnit, true},
      {"no S7 message", s7::DataPacket(notS7), FrameFault::NotS7, false},
      {"job header cut short", s7::DataPacket(shortJob), FrameFault::BadJobHeader, false},
      {"rest of a packet overdue", {0x03, 0x00, 0x00, 0x09, 0x02, 0xF0}, FrameFault::PacketCutOff, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRefused();
    // The counter is never reset, so the test compares its growth.
    const int sentBefore = m_sent;
    const int answers = c.answered ? 2 : 0;
    {
      sim::TcpClientLink link(Server());
      ASSERT_TRUE(link.Connected());
      link.Send(c.packet);
      if (c.answered) link.Send(c.packet);  // the same refusal again on the same connection
      // Waits for the fault and the answers together, as either may be recorded first.
      for (int i = 0; i < 300 && (Refused().empty() || m_sent - sentBefore < answers); ++i) {
        link.Take();
        std::this_thread::sleep_for(10ms);
      }
      // Gives a surplus report or answer time to arrive; without the pause a second report of the
      // same fault could be missed.
      std::this_thread::sleep_for(50ms);
      link.Take();
    }
    // Exactly one entry, although an answered packet was sent twice and answered twice.
    EXPECT_EQ(Refused(), std::vector<FrameFault>{c.fault});
    {
      std::lock_guard lock(m_refusedLock);
      EXPECT_EQ(m_refusedPeer.address, net::kLoopbackAddress);
    }
    EXPECT_EQ(m_sent - sentBefore, answers) << "each refusal answered";
  }

  ClearRefused();
  const int received = m_received;
  const int sent = m_sent;
  sim::TcpClientLink link(Server());
  sim::Master master(m_codec, link);
  Associate(master);
  // One connection request and one setup, each received and answered once.
  EXPECT_EQ(m_received - received, 2);
  EXPECT_EQ(m_sent - sent, 2);
  EXPECT_TRUE(Refused().empty()) << "a good exchange refuses nothing";
}

TEST_F(S7ListenerTest, LateSplitAndHungUpRequests) {
  sim::TcpClientLink link(Server());
  sim::Master master(m_codec, link);
  // The faults fall on the first three requests. One arrives byte by byte and one in two parts 200
  // ms apart, and both must be put together again; the third hangs up, so its Ask gets no answer.
  master.SetPlan(sim::FaultPlan()
                     .On(1, {.kind = sim::FaultKind::ByteByByte, .ms = 1})
                     .On(2, {.kind = sim::FaultKind::Split, .ms = 200})
                     .On(3, {.kind = sim::FaultKind::HangUp}));
  const s7::ItemAddress read = Item(s7::kAddressByte, 2, kAreaInputs, 0, 0);
  ASSERT_TRUE(master.Ask(ConnectRack0Slot2(), kAnswerMs));
  ASSERT_TRUE(master.Ask(s7::SetupCommunication(1), kAnswerMs));
  EXPECT_FALSE(master.Ask(s7::ReadVarJob(2, std::span(&read, 1)), 300));
  // Connected again after the hang-up: a fresh connection is served from its start.
  link.Restart();
  Associate(master);
  EXPECT_TRUE(master.Ask(s7::ReadVarJob(3, std::span(&read, 1)), kAnswerMs));
}

TEST_F(S7ListenerTest, ANewStartClosesEveryConnection) {
  sim::TcpClientLink first(Server());
  // Connected without an association, so the test covers an idle connection as well as one in use.
  sim::TcpClientLink second(Server());
  sim::Master master(m_codec, first);
  Associate(master);
  ASSERT_TRUE(second.Connected());
  // Start on a running listener replaces the earlier one; no separate stop is needed.
  ASSERT_TRUE(m_listener.Start(0, net::kNoTimeLimit, {}));
  for (int i = 0; i < 300 && (first.Connected() || second.Connected()); ++i) {
    first.Take();
    second.Take();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_FALSE(first.Connected());
  EXPECT_FALSE(second.Connected());
  sim::TcpClientLink again(Server());
  sim::Master next(m_codec, again);
  Associate(next);
}

TEST_F(S7ListenerTest, ABusyPortIsReportedOnceAndRetriedUntilFree) {
  net::Socket holder;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, holder), 0);
  // The system picks the port, and holding it open makes it busy for certain.
  ASSERT_EQ(holder.Bind({net::kAnyAddress, 0}), 0);
  ASSERT_EQ(holder.Listen(1), 0);
  net::Endpoint taken;
  ASSERT_EQ(holder.LocalEndpoint(taken), 0);
  std::atomic<int> reports{0};
  // False means the port could not be opened yet, not that the listener gave up: it goes on trying
  // in the background.
  EXPECT_FALSE(m_listener.Start(taken.port, net::Timeout(20), [&](int) { ++reports; }));
  // Leaves time for repeated attempts, which must not add to the one report.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(reports.load(), 1);
  EXPECT_FALSE(m_listener.IsListening());
  holder.Close();
  for (int i = 0; i < 200 && !m_listener.IsListening(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(m_listener.IsListening());
  sim::TcpClientLink link({net::kLoopbackAddress, taken.port});
  sim::Master master(m_codec, link);
  Associate(master);
  // The later success does not call the report again.
  EXPECT_EQ(reports.load(), 1);
}

// Controllers write one item of a data block over and over while the server's side reads it:
// every read sees one controller's value whole.
TEST_F(S7ListenerTest, ManyWritersNeverTearAnItem) {
  constexpr int kWriters = 64;
  constexpr int kWrites = 20;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done) {
      std::uint8_t value[8] = {};
      m_image->Read(0x3000, value);
      // A writer sends eight equal bytes, so a byte that differs from the first means two writes
      // were mixed. The zeros before the first write count as whole.
      for (std::uint8_t byte : value) torn += byte != value[0] ? 1 : 0;
    }
  });
  std::vector<std::thread> writers;
  std::atomic<int> answered{0};
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      sim::S7MasterCodec codec;
      sim::TcpClientLink link(Server());
      sim::Master master(codec, link);
      // A writer that cannot associate leaves its 20 answers out, and the final count shows it.
      if (!master.Ask(ConnectRack0Slot2(), 5000) || !master.Ask(s7::SetupCommunication(1), 5000)) return;
      // Values 1 to 64: each writer has its own, and none equals the image's initial zero.
      const auto value = static_cast<std::uint8_t>(w + 1);
      const s7::WriteItem write = BytesWrite(Item(s7::kAddressByte, 8, kAreaDataBlock, 1, 0), Frame(8, value));
      for (int i = 0; i < kWrites; ++i) {
        if (master.Ask(s7::WriteVarJob(static_cast<std::uint16_t>(i + 2), std::span(&write, 1)), 5000)) ++answered;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  // Set after the writers have ended, so the reader has been checking throughout their work.
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  // 64 * 20 = 1280 writes, each answered: the locking of the image must not cost a controller its
  // reply.
  EXPECT_EQ(answered.load(), kWriters * kWrites);
}

}  // namespace
}  // namespace nx::s7listen
