/*
 * Runs CEventSocketClient over loopback TCP against a scripted peer that echoes each PDU, and
 * checks both the frames the peer received and the replies handed to the owner. After each
 * accepted request the test waits until the owner's recorder holds one more response, so requests
 * do not overlap and event i belongs to request i. The peers and the owner are declared before the
 * client, so the client is destroyed first, while they still exist.
 */
#include "drivers/modbus/common/event_socket_client.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/modbus/common/tests/scripted_mbap_peer.h"
#include "drivers/test_host/recorder.h"

namespace nx::modbus {
namespace {

using test::AnswerWith;
using test::Bytes;
using test::Replies;
using test::ScriptedMbapPeer;

// Copies each PDU out of the span, so the test thread can compare it later without relying on the
// caller's buffer.
class Owner final : public MbapClientOwner {
 public:
  void OnResponse(std::span<const std::uint8_t> pdu) override { responses.Add(Bytes(pdu.begin(), pdu.end())); }
  driver_test::Recorder<Bytes> responses;
};

// Echoes every request's PDU back, as a write reply would.
Replies Echo(const Bytes& request) { return {AnswerWith(request, Bytes(request.begin() + 7, request.end()))}; }

TEST(EventSocketClient, FramesEachKindBehindTheHeaderWithTheUnit) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, Echo);
  Owner owner;
  CEventSocketClient client(owner, 1);
  ASSERT_TRUE(client.StartThread());
  // Each PDU carries trailing bytes that its kind leaves out.
  struct Case {
    RequestKind kind;
    Bytes pdu;
    // The expected frame from byte 2 on: protocol, length field, unit, then the PDU without its
    // trailing bytes.
    Bytes frameAfterTransaction;
  };
  // The length field counts the unit byte plus the PDU: a read's 5 bytes give 6, and a multiple
  // write of 6 bytes plus 2 data bytes gives 9.
  const Case cases[] = {
      {RequestKind::Read, {3, 0, 1, 0, 2, 0xEE}, {0, 0, 0, 6, 20, 3, 0, 1, 0, 2}},
      {RequestKind::WriteMultiple,
       {16, 0, 1, 0, 1, 2, 0xAB, 0xCD, 0xEE},
       {0, 0, 0, 9, 20, 16, 0, 1, 0, 1, 2, 0xAB, 0xCD}},
      {RequestKind::WriteCoil, {5, 0, 1, 0xFF, 0, 0xEE}, {0, 0, 0, 6, 20, 5, 0, 1, 0xFF, 0}},
      {RequestKind::MaskWrite, {22, 0, 1, 0xFF, 0xF7, 0, 8, 0xEE}, {0, 0, 0, 8, 20, 22, 0, 1, 0xFF, 0xF7, 0, 8}},
      {RequestKind::WriteRegister, {6, 0, 1, 0x12, 0x34, 0xEE}, {0, 0, 0, 6, 20, 6, 0, 1, 0x12, 0x34}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(client.PostRequest(c.pdu, 20, peer.Endpoint().address, 1000, peer.Endpoint().port, c.kind));
    ASSERT_TRUE(owner.responses.WaitForCount(i + 1));
    const Bytes frame = peer.requests.Events()[i];
    EXPECT_EQ(Bytes(frame.begin() + 2, frame.end()), c.frameAfterTransaction) << static_cast<int>(c.kind);
    EXPECT_EQ(frame[1], i + 1) << "transaction IDs count from 1";
    // The echo returns the PDU as it was framed, so the reply is the expected frame without its 5
    // bytes of protocol, length and unit.
    EXPECT_EQ(owner.responses.Events()[i], Bytes(c.frameAfterTransaction.begin() + 5, c.frameAfterTransaction.end()));
  }
  EXPECT_EQ(peer.Connections(), 1) << "one connection serves every request";

  // A PDU shorter than its kind says is not sent.
  const Bytes shortWrite{16, 0, 1, 0, 2, 4, 1, 2};
  // The byte count of 4 calls for 6 + 4 = 10 bytes, and the PDU has 8.
  EXPECT_FALSE(client.PostRequest(shortWrite, 20, peer.Endpoint().address, 1000, peer.Endpoint().port,
                                  RequestKind::WriteMultiple));
  EXPECT_TRUE(client.StopThread());
}

TEST(EventSocketClient, AnotherPortReconnectsAndAFailedConnectIsAnEmptyReply) {
  ScriptedMbapPeer first(net::Protocol::Tcp, Echo);
  ScriptedMbapPeer second(net::Protocol::Tcp, Echo);
  Owner owner;
  CEventSocketClient client(owner, 1);
  ASSERT_TRUE(client.StartThread());
  const Bytes read{3, 0, 0, 0, 1};
  ASSERT_TRUE(client.PostRequest(read, 1, first.Endpoint().address, 1000, first.Endpoint().port, RequestKind::Read));
  ASSERT_TRUE(owner.responses.WaitForCount(1));
  // Both peers share one address, so the port alone must make the client reconnect.
  ASSERT_TRUE(client.PostRequest(read, 1, second.Endpoint().address, 1000, second.Endpoint().port, RequestKind::Read));
  ASSERT_TRUE(owner.responses.WaitForCount(2));
  EXPECT_EQ(first.Connections(), 1);
  EXPECT_EQ(second.Connections(), 1);
  // The peer counts the close on its own thread, possibly after the second reply has arrived, so
  // the count is polled.
  EXPECT_TRUE(driver_test::WaitUntil([&] { return first.Closes() == 1; }));

  // All bits set is no device.
  client.SetConnectTimeout(2);
  ASSERT_TRUE(client.PostRequest(read, 1, 0xFFFFFFFFu, 1000, 502, RequestKind::Read));
  ASSERT_TRUE(owner.responses.WaitForCount(3));
  EXPECT_TRUE(owner.responses.Events()[2].empty());
}

}  // namespace
}  // namespace nx::modbus
