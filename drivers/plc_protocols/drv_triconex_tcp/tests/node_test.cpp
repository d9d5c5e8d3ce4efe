// A Triconex node on the adapters' sockets against simulated communication modules over
// loopback UDP, on a simulated tick: the subscription and the reads' qualities, the update
// checks and their reports, the write messages, the bit-of-a-word rule, the retries over both
// networks and the networks' health.
#include "drivers/plc_protocols/drv_triconex_tcp/node.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "drivers/plc_protocols/drv_triconex_tcp/network_adapter.h"
#include "drivers/plc_protocols/drv_triconex_tcp/node_binding.h"
#include "drivers/plc_protocols/tests/sim/triconex_cm.h"
#include "drivers/protocols/tsaa/update_frames.h"
#include "platform/win/clock.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::triconex {
namespace {

namespace tsaa = protocols::tsaa;
using namespace std::chrono_literals;

constexpr std::uint8_t kNode = 5;

// The test's device: its settings, log, error state and completed writes.
class TestHost final : public NodeHost {
 public:
  TestHost(NetworkAdapter& primary, std::uint32_t primaryCm, NetworkAdapter& secondary, std::uint32_t secondaryCm)
      : m_primary(primary), m_secondary(secondary), m_primaryCm(primaryCm), m_secondaryCm(secondaryCm) {}

  NodeSettings settings{.nodeNumber = kNode, .deviceName = u"Channel1.PLC"};
  TriconexNode* node = nullptr;

  NodeSettings Settings() override { return settings; }
  // Without redundancy the secondary adapter is passed as null. The settings are read on each
  // call, so a test may change redundancy before the node is made.
  void RefreshBinding() override {
    m_binding->Refresh(&m_primary, m_primaryCm, settings.redundancy ? &m_secondary : nullptr, m_secondaryCm);
  }
  bool HasNetwork(Network network) override { return m_binding->Has(network); }
  bool SendOn(Network network, std::span<const std::uint8_t> datagram) override {
    return m_binding->Send(network, datagram);
  }
  // Only the code is kept, so the tests compare message numbers and their order, not the texts.
  // The lock lets a test copy the list while another thread adds to it.
  void Log(int code, const std::u16string&) override {
    std::lock_guard hold(m_lock);
    m_logged.push_back(code);
  }
  bool DeviceInError() override { return m_inError; }
  void SetDeviceError(bool inError) override { m_inError = inError; }
  void CompleteWrite(const WriteRequest& request, bool succeeded) override {
    std::lock_guard hold(m_lock);
    m_completed.emplace_back(request.token, succeeded);
  }

  // The node takes the host in its constructor and the binding takes the node, so the binding can
  // only be made in this second step.
  void Bind(TriconexNode& bound) {
    node = &bound;
    m_binding.emplace(bound);
  }
  // Destroys the binding while the node and the adapters it refers to still exist; call it before
  // any of them goes.
  void Unbind() { m_binding.reset(); }
  std::vector<int> Logged() {
    std::lock_guard hold(m_lock);
    return m_logged;
  }
  std::vector<std::pair<std::uintptr_t, bool>> Completed() {
    std::lock_guard hold(m_lock);
    return m_completed;
  }

 private:
  NetworkAdapter& m_primary;
  NetworkAdapter& m_secondary;
  std::uint32_t m_primaryCm;
  std::uint32_t m_secondaryCm;
  std::optional<NodeBinding> m_binding;
  std::mutex m_lock;
  std::vector<int> m_logged;
  std::vector<std::pair<std::uintptr_t, bool>> m_completed;
  bool m_inError = false;
};

// Two simulated CMs of one controller, one a network, and the driver's two adapters.
class NodeTest : public ::testing::Test {
 protected:
  // Four loopback addresses in a row keep the ends apart on one port: the modules are at m_base
  // and m_base + 1, the adapters at m_base + 2 and m_base + 3. The primary pair is thus 0 and 2,
  // the secondary pair 1 and 3.
  NodeTest()
      : m_base(sim::TestLoopbackAddress()),
        primaryCm(kNode, tsaa::Family::Tricon),
        secondaryCm(kNode, tsaa::Family::Tricon),
        m_primarySim(primaryCm),
        m_secondarySim(secondaryCm),
        primaryServer(m_primarySim, m_base, kCmPort),
        secondaryServer(m_secondarySim, m_base + 1, kCmPort),
        m_ticks(m_tick),
        m_primaryAdapter(m_loop, u"Primary", m_base + 2, nullptr),
        m_secondaryAdapter(m_loop, u"Secondary", m_base + 3, nullptr),
        host(m_primaryAdapter, m_base, m_secondaryAdapter, m_base + 1) {
    // Simulated time stands still until Advance is called, so ages and time-outs do not depend on
    // how long the real sleeps take.
    m_tick.Set(100000);
    EXPECT_TRUE(m_loop.Start());
    EXPECT_TRUE(m_primaryAdapter.Open());
    EXPECT_TRUE(m_secondaryAdapter.Open());
  }
  // The binding goes first, while node and loop are alive. The members follow in reverse order,
  // beginning with the node, which holds a reference to the host.
  ~NodeTest() override {
    host.Unbind();
    m_loop.Stop();
  }

  // Tests that change host.settings do so before this call, so that the node and its binding start
  // with the final settings.
  TriconexNode& MakeNode() {
    m_node.emplace(host);
    host.Bind(*m_node);
    return *m_node;
  }
  // Passes of the channel thread until `done` holds (the datagrams on their way), at most 2 s.
  template <typename Done>
  bool ServeUntil(Done done) {
    // 400 passes of 5 ms give the 2 s. The condition is checked after each Service, so it sees
    // what that pass has just handled.
    for (int i = 0; i < 400; ++i) {
      m_node->Service();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  // Sleeps before each Service so that datagrams just sent can arrive in real time; the simulated
  // tick does not move. Pass(10) waits about 100 ms.
  void Pass(int count = 1) {
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_for(10ms);
      m_node->Service();
    }
  }
  void Advance(DWORD ms) { m_tick.Advance(ms); }
  // The module's next update pushed to the node on the network.
  void PushUpdate(sim::TriconexCm& cm, sim::UdpServer& server) {
    // The module sends to whoever wrote to it last, so the node must have reached this server
    // before. A failed ASSERT leaves only this helper, not the test that called it.
    for (const sim::Bytes& frame : cm.UpdateFrames()) ASSERT_TRUE(server.SendToLastSender(frame));
  }
  // The element kind is looked up from the bin, so a test cannot pair a bin with the wrong kind.
  // Count and mask keep their defaults; tests of long or single-bit writes set them afterwards.
  WriteRequest Write(int bin, int offset, std::vector<std::uint32_t> values, DATATYPE type, std::uintptr_t token) {
    WriteRequest request{
        .address = {}, .type = type, .values = std::move(values), .tagAddress = u"tag", .token = token};
    request.address.bin = static_cast<std::uint16_t>(bin);
    request.address.offset = static_cast<std::uint16_t>(offset);
    request.address.element = BinOf(bin).element;
    return request;
  }

  const std::uint32_t m_base;
  sim::TriconexCm primaryCm;
  sim::TriconexCm secondaryCm;

 private:
  sim::Simulator m_primarySim;
  sim::Simulator m_secondarySim;

 protected:
  sim::UdpServer primaryServer;
  sim::UdpServer secondaryServer;

 private:
  win::SimulatedTick m_tick;
  // Declared after m_tick and before the loop and adapters, so the simulated source is in place
  // while they are built and is released before the tick it points to.
  win::ScopedTickSource m_ticks;
  kit::EventLoop m_loop;
  NetworkAdapter m_primaryAdapter;
  NetworkAdapter m_secondaryAdapter;

 protected:
  TestHost host;

 private:
  // Declared last so that it is destroyed first, ahead of the host it refers to.
  std::optional<TriconexNode> m_node;
};

TEST_F(NodeTest, ReadsGoodThenNeverReceivedAndStaleQualities) {
  primaryCm.SetWord(10, 3, 0x3F800000);
  primaryCm.SetBit(0, 9, true);
  TriconexNode& node = MakeNode();
  node.AddBinUser(0);
  node.AddBinUser(10);
  ASSERT_TRUE(ServeUntil([&] { return node.HasBinData(10) && node.HasBinData(0); }));
  // Each subscribed bin is one bit of the mask: bins 0 and 10 give 1 + 1024 = 1025.
  EXPECT_EQ(primaryCm.SubscribedBins(), 1u << 0 | 1u << 10);
  EXPECT_EQ(primaryCm.SubscribedPeriod(), 1000);

  TriconexAddress word{.bin = 10, .offset = 3, .element = Element::Word};
  ReadResult read = node.Read(word, DATATYPE_FLOAT);
  EXPECT_EQ(read.quality, kQualityGood);
  // Read returns the raw 32-bit word even for a float tag; turning it into 1.0 is left to the
  // caller.
  EXPECT_EQ(read.values, std::vector<std::uint32_t>{0x3F800000});
  read = node.Read({.bin = 0, .offset = 9, .element = Element::Bit}, DATATYPE_BOOLEAN);
  EXPECT_EQ(read.quality, kQualityGood);
  EXPECT_EQ(read.values, std::vector<std::uint32_t>{1});
  // Bin 11 has no user and was never subscribed, which must be told apart from data that came and
  // grew old.
  EXPECT_EQ(node.Read({.bin = 11, .offset = 0, .element = Element::Word}, DATATYPE_DWORD).quality,
            kQualityNeverReceived);

  Advance(2001);  // two periods without an update
  read = node.Read(word, DATATYPE_FLOAT);
  EXPECT_EQ(read.quality, kQualityStale);
  // A stale read hands out no values at all, so old data cannot be taken for current.
  EXPECT_TRUE(read.values.empty());
}

TEST_F(NodeTest, BadUpdatesAreReportedOnceUntilAGoodOne) {
  TriconexNode& node = MakeNode();
  node.AddBinUser(10);
  ASSERT_TRUE(ServeUntil([&] { return node.HasBinData(10); }));
  const auto pushBroken = [&] {
    sim::Bytes frame = primaryCm.UpdateFrames().front();
    frame[12] ^= 0xFF;  // the data changed, the CRC kept
    ASSERT_TRUE(primaryServer.SendToLastSender(frame));
  };
  // Two bad updates in a row give one report, the good update ends that run, and the third bad one
  // is reported anew: three bad frames, two 2521 entries.
  pushBroken();
  pushBroken();
  Pass(10);
  PushUpdate(primaryCm, primaryServer);
  Pass(5);
  pushBroken();
  Pass(10);
  EXPECT_EQ(host.Logged(), (std::vector<int>{2521, 2521}));
}

TEST_F(NodeTest, QueuedWritesGoNewestFirstInOneMessageAndALongOneInTwo) {
  TriconexNode& node = MakeNode();
  // Each write puts its own token number at the offset of the same number, so offset, value and
  // completion can be matched to each other below.
  for (std::uintptr_t token = 1; token <= 4; ++token) {
    ASSERT_TRUE(node.QueueWrite(
        Write(10, static_cast<int>(token), {static_cast<std::uint32_t>(token)}, DATATYPE_FLOAT, token)));
  }
  EXPECT_TRUE(node.ShouldSendWrites());
  node.SendWrites();
  // While a message is in flight a further write is refused, not queued. Token 9 therefore never
  // shows up among the four completions.
  EXPECT_FALSE(node.QueueWrite(Write(10, 9, {9}, DATATYPE_FLOAT, 9)));
  ASSERT_TRUE(ServeUntil([&] { return !node.WriteInFlight(); }));
  ASSERT_EQ(primaryCm.Writes().size(), 1u);
  const sim::Bytes message = primaryCm.Writes()[0];
  EXPECT_EQ(message[9], 4);       // items
  EXPECT_EQ(message[12 + 5], 4);  // the newest first: offset 4
  EXPECT_EQ(primaryCm.Word(10, 1), 1u);
  EXPECT_EQ(primaryCm.Word(10, 4), 4u);
  EXPECT_EQ(host.Completed().size(), 4u);

  std::vector<std::uint32_t> values(300);
  // The values run from 1000 to 1299 and start at offset 100, so the last one, 1299, has to land
  // at offset 399.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint32_t>(i + 1000);
  WriteRequest longWrite = Write(12, 100, values, DATATYPE_FLOAT, 10);
  longWrite.address.count = 300;
  ASSERT_TRUE(node.QueueWrite(longWrite));
  node.SendWrites();
  ASSERT_TRUE(ServeUntil([&] { return !node.WriteInFlight(); }));
  // One message from the first part of the test plus two for the 300 values. The long write still
  // completes once, with its single token.
  EXPECT_EQ(primaryCm.Writes().size(), 3u);
  EXPECT_EQ(primaryCm.Word(12, 399), 1299u);
  EXPECT_EQ(host.Completed().back(), (std::pair<std::uintptr_t, bool>{10, true}));
  EXPECT_TRUE(host.Logged().empty());
}

TEST_F(NodeTest, ABitOfAWordIsWrittenOnlyFromAFreshWord) {
  primaryCm.SetWord(11, 0, 0x11);
  TriconexNode& node = MakeNode();
  WriteRequest bit = Write(11, 0, {1}, DATATYPE_BOOLEAN, 1);
  // The request carries the bit's value, 1, and the mask picks bit 3 of the word, 0x08.
  bit.address.mask = 1u << 3;
  // Queuing succeeds although the bin has no data; the word's freshness is judged only when the
  // writes are sent.
  ASSERT_TRUE(node.QueueWrite(bit));
  node.SendWrites();  // bin 11 not received yet
  EXPECT_EQ(host.Logged(), std::vector<int>{2522});
  // Refusing the write for want of data is no sign of a broken network, so the network's state
  // must stay clean.
  EXPECT_FALSE(node.NetworkInError(Network::Primary));

  node.AddBinUser(11);
  ASSERT_TRUE(ServeUntil([&] { return node.HasBinData(11); }));
  ASSERT_TRUE(node.QueueWrite(bit));
  node.SendWrites();
  ASSERT_TRUE(ServeUntil([&] { return !node.WriteInFlight(); }));
  // The other bits come from the received word: 0x11 with 0x08 set gives 0x19.
  EXPECT_EQ(primaryCm.Word(11, 0), 0x19u);

  Advance(2001);  // the word is older than two periods
  ASSERT_TRUE(node.QueueWrite(bit));
  node.SendWrites();
  EXPECT_EQ(host.Logged(), (std::vector<int>{2522, 2522}));
  // Still the one message from the fresh word, so the refused write sent nothing.
  EXPECT_EQ(primaryCm.Writes().size(), 1u);
}

TEST_F(NodeTest, AResponseCodeFailsTheWritesAndMarksBothNetworks) {
  primaryCm.SetWriteResult(5, 2);
  TriconexNode& node = MakeNode();
  ASSERT_TRUE(node.QueueWrite(Write(10, 0, {1}, DATATYPE_FLOAT, 1)));
  node.SendWrites();
  ASSERT_TRUE(ServeUntil([&] { return !node.WriteInFlight(); }));
  EXPECT_EQ(host.Logged(), std::vector<int>{2510});
  EXPECT_EQ(host.Completed().back(), (std::pair<std::uintptr_t, bool>{1, false}));
  EXPECT_TRUE(node.NetworkInError(Network::Primary));
  // The failing answer came from the primary module alone, yet the secondary is expected to be
  // marked as well.
  EXPECT_TRUE(node.NetworkInError(Network::Secondary));
}

// A CM that takes datagrams and never answers; Drain counts the write messages come.
class SilentCm {
 public:
  explicit SilentCm(std::uint32_t address) {
    EXPECT_EQ(net::Socket::Create(net::Protocol::Udp, m_socket), 0);
    EXPECT_EQ(m_socket.Bind({address, kCmPort}), 0);
  }
  int Drain() {
    int count = 0;
    sim::Bytes buffer(2048);
    std::size_t received = 0;
    net::Endpoint from;
    // Reads until 50 ms pass with no datagram, so each call takes at least that long. An empty
    // datagram leaves the buffer as it was, hence the length check before the type byte is read.
    while (m_socket.ReceiveFrom(buffer.data(), buffer.size(), received, from, 50ms, nullptr) == 0) {
      if (received > 0 && buffer[0] == tsaa::kTypeWrite) ++count;
    }
    return count;
  }

 private:
  net::Socket m_socket;
};

TEST(TriconexNodeRetries, PrimaryThenSecondaryThenBothThenTimeout) {
  const std::uint32_t base = sim::TestLoopbackAddress();
  SilentCm primaryCm(base);
  SilentCm secondaryCm(base + 1);
  win::SimulatedTick tick(5000);
  win::ScopedTickSource ticks(tick);
  kit::EventLoop loop;
  ASSERT_TRUE(loop.Start());
  {
    // The inner scope ends the node, host and adapters before the loop is stopped.
    NetworkAdapter primary(loop, u"Primary", base + 2, nullptr);
    NetworkAdapter secondary(loop, u"Secondary", base + 3, nullptr);
    ASSERT_TRUE(primary.Open());
    ASSERT_TRUE(secondary.Open());
    TestHost host(primary, base, secondary, base + 1);
    host.settings.redundancy = true;
    host.settings.attempts = 3;
    host.settings.requestTimeoutMs = 1000;
    TriconexNode node(host);
    host.Bind(node);
    WriteRequest request{.address = {}, .type = DATATYPE_FLOAT, .values = {1}, .tagAddress = u"10:0000", .token = 7};
    request.address = {.bin = 10, .element = Element::Word};
    ASSERT_TRUE(node.QueueWrite(request));
    node.SendWrites();
    // Braced initialisation evaluates left to right, so the primary is drained first. Both counts
    // restart at zero on each call and show only the sends since the last one.
    const auto sends = [&] { return std::pair{primaryCm.Drain(), secondaryCm.Drain()}; };
    EXPECT_EQ(sends(), (std::pair{1, 0}));
    // With three attempts and a time-out of 1000 ms, each step of 1001 ms uses up one attempt: the
    // first send went to the primary, the second goes to the secondary, the third to both.
    for (const auto& expected : {std::pair{0, 1}, std::pair{1, 1}}) {
      tick.Advance(1001);
      node.Service();
      EXPECT_EQ(sends(), expected);
    }
    // The third attempt expires too. No attempts are left, so the write fails with a single log
    // entry and a single completion.
    tick.Advance(1001);
    node.Service();
    EXPECT_FALSE(node.WriteInFlight());
    EXPECT_EQ(host.Logged(), std::vector<int>{2513});
    EXPECT_EQ(host.Completed(), (std::vector<std::pair<std::uintptr_t, bool>>{{7, false}}));
    host.Unbind();
  }
  loop.Stop();
}

TEST_F(NodeTest, ASilentPrimaryHandsOverToTheSecondaryAndTwoSilentNetworksPutTheDeviceInError) {
  host.settings.redundancy = true;
  TriconexNode& node = MakeNode();
  node.AddBinUser(10);
  ASSERT_TRUE(ServeUntil([&] { return node.HasBinData(10) && node.Monitoring(); }));
  // Both modules were subscribed; the secondary keeps sending, the primary falls silent.
  for (int period = 0; period < 3; ++period) {
    Advance(1000);
    PushUpdate(secondaryCm, secondaryServer);
    Pass(3);
  }
  EXPECT_EQ(node.ActiveNetwork(), Network::Secondary);
  EXPECT_TRUE(node.StatusValue(StatusSelector::PrimaryNetworkError));
  EXPECT_TRUE(node.StatusValue(StatusSelector::UpdatesFromSecondary));
  // The value is set on the secondary module only, so a read of 42 proves that the data now comes
  // from that network.
  secondaryCm.SetWord(10, 0, 42);
  PushUpdate(secondaryCm, secondaryServer);
  ASSERT_TRUE(ServeUntil([&] {
    return node.Read({.bin = 10, .element = Element::Word}, DATATYPE_DWORD).values == std::vector<std::uint32_t>{42};
  }));
  // A handover with one network still working is not logged; only the loss of both is, below.
  EXPECT_TRUE(host.Logged().empty());

  Advance(2001);
  Pass(3);
  Advance(1000);
  Pass(3);
  EXPECT_EQ(host.Logged(), std::vector<int>{2523});
  EXPECT_TRUE(host.DeviceInError());
  // One update from either network is enough to clear the error; here it comes from the primary,
  // the one that fell silent first.
  PushUpdate(primaryCm, primaryServer);
  ASSERT_TRUE(ServeUntil([&] { return !host.DeviceInError(); }));
}

}  // namespace
}  // namespace nx::triconex
