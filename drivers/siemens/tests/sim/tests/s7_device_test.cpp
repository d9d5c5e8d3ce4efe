// The simulated S7 controller against the S7 protocol library's client frames over a loopback
// connection: the ISO connection and the setup, reads and writes of its areas (an unknown data
// block failing its item alone), and its faults on cue: a stale and a later PDU reference, an
// error TPDU, an error class and a data TPDU without the last-unit bit.
#include "drivers/siemens/tests/sim/s7/s7_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/s7_messages.h"
#include "tests/sim/sockets.h"

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;
using namespace nx::protocols::s7;

// Block 1 has four known bytes for reads and four zeros for writes. Area 0x83 is all zeros, so
// that a single bit set in it can be told from the value of its byte.
class S7DeviceTest : public ::testing::Test {
 protected:
  S7DeviceTest() : simulator_(codec_) {
    codec_.SetArea(0x84, 1, {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0});
    codec_.SetArea(0x83, 0, Bytes(16, 0));
  }

  void Connect() {
    ASSERT_TRUE(server_.Listening());
    ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, client_), 0);
    ASSERT_EQ(client_.Connect(server_.Endpoint(), 2s, nullptr), 0);
  }

  void Send(const Bytes& frame) {
    std::size_t sent = 0;
    ASSERT_EQ(client_.SendAll(frame.data(), frame.size(), sent, 2s, nullptr), 0);
  }

  // Receive may return part of a packet, so this goes on until the count is reached; an error, a
  // timeout or 0 bytes received gives false.
  bool ReadAll(std::uint8_t* into, std::size_t bytes) {
    std::size_t have = 0;
    while (have < bytes) {
      std::size_t received = 0;
      if (client_.Receive(into + have, bytes - have, received, 2s, nullptr) != 0 || received == 0) return false;
      have += received;
    }
    return true;
  }

  // The next packet by its TPKT length.
  Bytes Packet() {
    Bytes packet(4);
    if (!ReadAll(packet.data(), 4)) return {};
    const std::size_t length = static_cast<std::size_t>(packet[2]) << 8 | packet[3];
    // A length below 4 would make the subtraction below wrap. With exactly 4 there is nothing more
    // to read and ReadAll returns true at once.
    packet.resize(length < 4 ? 4 : length);
    if (!ReadAll(packet.data() + 4, packet.size() - 4)) return {};
    return packet;
  }

  // Uses up the first two requests of the connection, which fault plans have to count. Both
  // replies are read here, so the next Packet() belongs to the test's own job. A failed ASSERT in
  // a helper leaves that helper alone, not the test that called it.
  void Associate() {
    Connect();
    Send(ConnectionRequest(1, kCpuCallingTsap, CpuCalledTsap(3, 0, 2)));
    ASSERT_EQ(CheckConnectionConfirm(Packet(), 1).verdict, TransportVerdict::Good);
    Send(SetupCommunication(1));
    const Bytes setup = Packet();
    ASSERT_EQ(CheckJobReply(setup, 1, 1, kFunctionSetup, 0).verdict, ReplyVerdict::Good);
  }

  // Declared in the order they depend on each other, since each of the next two is built from the
  // one before.
  S7DeviceCodec codec_;
  Simulator simulator_;
  TcpServer server_{simulator_};
  net::Socket client_;
};

TEST_F(S7DeviceTest, ReadsAndWritesItsAreasAndFailsAnUnknownBlockAlone) {
  Associate();
  // The item for block 9, which was never set, stands between two good ones, so the test also
  // shows that the reply's items still line up after a failed one.
  const ItemAddress items[] = {
      {.transportSize = kAddressByte, .count = 4, .dataBlock = 1, .area = 0x84, .address = 0},
      {.transportSize = kAddressByte, .count = 2, .dataBlock = 9, .area = 0x84, .address = 0},
      {.transportSize = kAddressByte, .count = 1, .dataBlock = 0, .area = 0x83, .address = 0},
  };
  Send(ReadVarJob(2, items));
  const Bytes reply = Packet();
  const JobReply checked = CheckJobReply(reply, 1, 2, kFunctionRead, 3);
  ASSERT_EQ(checked.verdict, ReplyVerdict::Good);
  const std::vector<ItemResult> results = ReadItems(checked.data, 3);
  EXPECT_EQ(results[0].outcome, ItemOutcome::Good);
  EXPECT_EQ(Bytes(results[0].value.begin(), results[0].value.end()), (Bytes{0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(results[1].outcome, ItemOutcome::AccessError);
  EXPECT_EQ(results[1].returnCode, 0x0A);
  EXPECT_EQ(results[2].outcome, ItemOutcome::Good);

  // Addresses count bits: 4 * 8 is byte 4 of block 1, and 10 * 8 + 3 is bit 3 of byte 10. The
  // first length of 16 is in bits as well and stands for the two value bytes.
  const WriteItem writes[] = {
      {.address = {.transportSize = kAddressByte, .count = 2, .dataBlock = 1, .area = 0x84, .address = 4 * 8},
       .lengthField = 16,
       .value = {0xBE, 0xEF}},
      {.address = {.transportSize = kAddressBit, .count = 1, .area = 0x83, .address = 10 * 8 + 3},
       .dataTransportSize = kDataBit,
       .lengthField = 1,
       .value = {0x01}},
  };
  Send(WriteVarJob(3, writes));
  const Bytes written = Packet();
  const JobReply writeReply = CheckJobReply(written, 1, 3, kFunctionWrite, 2);
  ASSERT_EQ(writeReply.verdict, ReplyVerdict::Good);
  for (const ItemResult& result : WriteResults(writeReply.data, 2)) EXPECT_EQ(result.outcome, ItemOutcome::Good);
  EXPECT_EQ(codec_.Area(0x84, 1), (Bytes{0x12, 0x34, 0x56, 0x78, 0xBE, 0xEF, 0, 0}));
  // Bit 3 set in a zero byte gives 0x08.
  EXPECT_EQ(codec_.Area(0x83, 0)[10], 0x08);
}

TEST_F(S7DeviceTest, FaultsOnCueReachTheReplyChecks) {
  // Requests: 1 connect, 2 setup, then one read each.
  simulator_.SetPlan(FaultPlan()
                         .On(3, {.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true})
                         .On(4, {.kind = FaultKind::WrongSequence, .at = 1})
                         .On(5, {.kind = FaultKind::OwnFault, .value = 0x85, .custom = S7DeviceCodec::ErrorClass})
                         .On(6, {.kind = FaultKind::OwnFault, .value = 0x02, .custom = S7DeviceCodec::ErrorTpdu})
                         .On(7, {.kind = FaultKind::OwnFault, .custom = S7DeviceCodec::NotLastUnit}));
  Associate();
  const ItemAddress item{.transportSize = kAddressByte, .count = 2, .dataBlock = 1, .area = 0x84, .address = 0};
  // The packet ends with the lambda, so the checks below look at plain values of the result and
  // not at its data.
  auto read = [&](std::uint16_t reference) {
    Send(ReadVarJob(reference, std::span(&item, 1)));
    const Bytes packet = Packet();
    return CheckJobReply(packet, 1, reference, kFunctionRead, 1);
  };
  // The answer to job 3 is sent with reference 2 first, as the plan moves it by -1.
  EXPECT_EQ(read(3).verdict, ReplyVerdict::Ignore) << "the stale answer comes first";
  // The second packet has to be fetched before the next job, or read(4) would take it for its own
  // answer.
  const Bytes own = Packet();
  EXPECT_EQ(CheckJobReply(own, 1, 3, kFunctionRead, 1).verdict, ReplyVerdict::Good) << "then the right one";
  // Moved by 1, the reply to job 4 carries reference 5.
  EXPECT_EQ(read(4).verdict, ReplyVerdict::LaterReference);
  // The acknowledgement has no parameters and no items, so the error class in its header is what
  // the check goes by.
  const JobReply classed = read(5);
  EXPECT_EQ(classed.verdict, ReplyVerdict::ProtocolError);
  EXPECT_EQ(classed.errorClass, 0x85);
  // The cause is the last byte of the nine-byte error TPDU. The simulator keeps the connection, so
  // the read after it still gets an answer.
  const JobReply refused = read(6);
  EXPECT_EQ(refused.verdict, ReplyVerdict::Refused);
  EXPECT_EQ(refused.transportCause, 0x02);
  EXPECT_EQ(read(7).verdict, ReplyVerdict::Ignore) << "not the last data unit";
}

}  // namespace
}  // namespace nx::sim::test
