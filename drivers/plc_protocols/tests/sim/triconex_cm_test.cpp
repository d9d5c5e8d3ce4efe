// The simulated module over loopback UDP, driven by a plain socket with the protocol library:
// a subscription brings the first update, a write is carried out and answered, and the fault
// plan's CRC, sequence and silence faults reach the wire.
#include "drivers/plc_protocols/tests/sim/triconex_cm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "drivers/protocols/tsaa/update_frames.h"
#include "platform/net/socket.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::sim {
namespace {

namespace tsaa = protocols::tsaa;
using namespace std::chrono_literals;

// Stands in for the driver: one UDP socket on loopback, on a port the system picks, that sends to
// the module and waits for its frames.
class Host {
 public:
  explicit Host(net::Endpoint cm) : m_cm(cm) {
    // EXPECT is used because the ASSERT macros work only in functions that return void, which a
    // constructor is not.
    EXPECT_EQ(net::Socket::Create(net::Protocol::Udp, m_socket), 0);
    EXPECT_EQ(m_socket.Bind({TestLoopbackAddress(), 0}), 0);
  }
  void Send(const Bytes& message) {
    std::size_t sent = 0;
    ASSERT_EQ(m_socket.SendTo(m_cm, message.data(), message.size(), sent), 0);
  }
  std::optional<Bytes> Receive(std::chrono::milliseconds wait = 2000ms) {
    // Large enough for a whole frame, as the module's default limit is 1472 bytes.
    Bytes buffer(2048);
    std::size_t received = 0;
    net::Endpoint from;
    // A timeout and a socket error both come back as nullopt; the silence check below relies on
    // the timeout.
    if (m_socket.ReceiveFrom(buffer.data(), buffer.size(), received, from, wait, nullptr) != 0) return std::nullopt;
    buffer.resize(received);
    return buffer;
  }

 private:
  net::Endpoint m_cm;
  net::Socket m_socket;
};

TEST(TriconexCmSim, SubscriptionBringsAMultiFrameUpdateOfItsBins) {
  for (const tsaa::Family family : {tsaa::Family::Tricon, tsaa::Family::Trident}) {
    TriconexCm cm(5, family);
    // The two bins hold 3250 bytes of data, so a limit of 512 forces the update into several
    // frames.
    cm.SetLongestFrame(512);
    cm.SetWord(11, 3, 0xCAFEF00D);
    cm.SetBit(0, 9, true);
    Simulator simulator(cm);
    UdpServer server(simulator, TestLoopbackAddress());
    Host host(server.Endpoint());
    host.Send(tsaa::Subscription(5, family, 1u << 0 | 1u << 11, 1000));

    std::vector<std::uint8_t> bin0;
    std::vector<std::uint8_t> bin11;
    std::uint8_t position = 0;
    // A bin may be spread over several frames, so block data is appended in order of arrival until
    // the frame marked as last. A missing frame fails the ASSERT instead of looping on.
    while (position != static_cast<std::uint8_t>(tsaa::FramePosition::Last)) {
      const auto frame = host.Receive();
      ASSERT_TRUE(frame);
      ASSERT_EQ(tsaa::CheckUpdateAddress(*frame, 5, family), tsaa::Fault::None);
      std::vector<tsaa::Block> blocks;
      ASSERT_EQ(tsaa::DecodeUpdateBlocks(*frame, family, blocks), tsaa::Fault::None);
      for (const auto& block : blocks)
        (block.bin == 0 ? bin0 : bin11)
            .insert((block.bin == 0 ? bin0 : bin11).end(), block.data.begin(), block.data.end());
      position = tsaa::UpdateHeadOf(*frame).position;
    }
    EXPECT_EQ(cm.SubscribedPeriod(), 1000);
    // Bin 0 has 2000 bits, packed into 250 bytes; bin 11 has 750 words of four bytes, which makes
    // 3000.
    ASSERT_EQ(bin0.size(), 250u);
    ASSERT_EQ(bin11.size(), 3000u);
    EXPECT_TRUE(tsaa::BlockBit(bin0, 9, family));
    // Bits 8 and 9 share a byte, so the clear neighbour shows that the right bit was set and not
    // just the right byte.
    EXPECT_FALSE(tsaa::BlockBit(bin0, 8, family));
    // Word 3 starts at byte 3 * 4 = 12.
    EXPECT_EQ(tsaa::WordAt({bin11.data() + 12, 4}, family), 0xCAFEF00Du);
  }
}

TEST(TriconexCmSim, WriteIsCarriedOutAndAnswered) {
  TriconexCm cm(2, tsaa::Family::Trident);
  // The module applies items whatever result is set, so the test can expect code 5 and the changed
  // bins together.
  cm.SetWriteResult(5, 2);
  Simulator simulator(cm);
  UdpServer server(simulator, TestLoopbackAddress());
  Host host(server.Endpoint());
  // A four-byte word followed by a one-byte bit makes the module step by both element sizes within
  // one message.
  tsaa::WriteItem word{.bin = 12, .offset = 7, .count = 1, .elementBytes = 4, .data = {}};
  tsaa::AppendWord(word.data, 0x40490FDB, tsaa::Family::Trident);
  const tsaa::WriteItem bit{.bin = 1, .offset = 3, .count = 1, .elementBytes = 1, .data = {1}};
  const std::vector<tsaa::WriteItem> items{word, bit};
  host.Send(tsaa::WriteMessages(2, tsaa::Family::Trident, 77, items).at(0));
  const auto response = host.Receive();
  ASSERT_TRUE(response);
  const auto decoded = tsaa::DecodeWriteResponse(*response, 2, tsaa::Family::Trident, 77);
  EXPECT_EQ(decoded.fault, tsaa::Fault::None);
  EXPECT_EQ(decoded.code, 5);
  EXPECT_EQ(decoded.subReason, 2);
  EXPECT_EQ(cm.Word(12, 7), 0x40490FDBu);
  EXPECT_TRUE(cm.Bit(1, 3));
}

// The plan's faults on the module's answers, as the driver's decoders see them.
TEST(TriconexCmSim, FaultsReachTheWire) {
  TriconexCm cm(2, tsaa::Family::Tricon);
  Simulator simulator(cm);
  simulator.SetPlan(FaultPlan()
                        .On(1, {.kind = FaultKind::BadCheck})
                        .On(2, {.kind = FaultKind::WrongSequence})
                        .On(3, {.kind = FaultKind::OtherStation})
                        .On(4, {.kind = FaultKind::Silent}));
  UdpServer server(simulator, TestLoopbackAddress());
  Host host(server.Endpoint());
  const tsaa::WriteItem bit{.bin = 0, .offset = 0, .count = 1, .elementBytes = 1, .data = {1}};
  // In the order of the plan's entries 1 to 3. The sequence and station faults renew the CRC,
  // which is why they are reported as themselves and not as Crc.
  const tsaa::Fault expected[] = {tsaa::Fault::Crc, tsaa::Fault::OldSequence, tsaa::Fault::NodeNumber};
  for (const tsaa::Fault fault : expected) {
    host.Send(tsaa::WriteMessages(2, tsaa::Family::Tricon, 9, {&bit, 1}).at(0));
    const auto response = host.Receive();
    ASSERT_TRUE(response);
    EXPECT_EQ(tsaa::DecodeWriteResponse(*response, 2, tsaa::Family::Tricon, 9).fault, fault);
  }
  host.Send(tsaa::WriteMessages(2, tsaa::Family::Tricon, 9, {&bit, 1}).at(0));
  // Silence has to be waited out in full, hence a shorter wait than the default 2000 ms.
  EXPECT_FALSE(host.Receive(300ms));
}

}  // namespace
}  // namespace nx::sim
