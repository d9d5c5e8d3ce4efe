/*
 * Pins the Connection Manager's requests byte for byte and decodes them again, so builder and
 * decoder are held to the same layout. Forward Open, Forward Close and Unconnected Send are built
 * from fixed inputs, while replies are decoded from hand-written bytes. Cut inputs check that a
 * decoder refuses data shorter than its fields or stated lengths. The last test covers the general
 * CIP reply head, which comes before any service's reply data.
 */
#include "drivers/protocols/enip/connection_manager.h"

#include <gtest/gtest.h>

#include "drivers/protocols/enip/cip_reply.h"
#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

const Bytes kRoute = Hex("01 00 12 34");

// The path size byte 05 counts words: 4 route bytes plus three 2-byte segments make 10 bytes. The
// last segment, 2C 01, is there because ConnectionPath was called with true.
TEST(ForwardOpen, LogixRequestOverAFourByteRoute) {
  ForwardOpenRequest request;
  request.triple = {2, 0x1234, 7};
  request.timeoutMultiplier = 2;
  request.connectionPath = ConnectionPath(kRoute, 0x02, 0x01, true);
  const Bytes cip = BuildForwardOpen(request);
  ASSERT_EQ(cip.size(), 52u);
  EXPECT_EQ(cip, Hex("54 02 20062401 05 F7 02000080 0100FE80 0200 3412 07000000"
                     " 02 000000 80841E00 F443 80841E00 F443 A3 05 01001234 2002 2401 2C01"));

  ConnectionRequest decoded;
  ASSERT_TRUE(DecodeConnectionRequest(cip, decoded));
  // Both ids come from the triple's first field, 2: it stands unchanged in the low half of one,
  // and less one in the other.
  EXPECT_EQ(decoded.originatorToTargetId, 0x80000002u);
  EXPECT_EQ(decoded.targetToOriginatorId, 0x80FE0001u);
  EXPECT_EQ(decoded.triple, request.triple);
  EXPECT_EQ(Bytes(decoded.connectionPath.begin(), decoded.connectionPath.end()), request.connectionPath);
}

// Without the 2C 01 segment the path is 8 bytes, stated as 04. Here a zero byte follows the size,
// which the Forward Open layout does not have.
TEST(ForwardClose, LogixRequestLeavesTheConnectionPointOut) {
  ForwardCloseRequest request;
  request.triple = {2, 0x1234, 7};
  request.connectionPath = ConnectionPath(kRoute, 0x02, 0x01, false);
  const Bytes cip = BuildForwardClose(request);
  ASSERT_EQ(cip.size(), 26u);
  EXPECT_EQ(cip, Hex("4E 02 20062401 05 F7 0200 3412 07000000 04 00 01001234 2002 2401"));

  ConnectionRequest decoded;
  ASSERT_TRUE(DecodeConnectionRequest(cip, decoded));
  EXPECT_EQ(decoded.service, kServiceForwardClose);
  EXPECT_EQ(decoded.triple, request.triple);
  EXPECT_EQ(decoded.connectionPath.size(), 8u);
  // With its last byte gone, the path holds 7 of the 8 bytes its size states, so the request is
  // refused.
  EXPECT_FALSE(DecodeConnectionRequest(Bytes(cip.begin(), cip.end() - 1), decoded));
}

// 1023 is 0x3FF, which gives 03FF in one direction and 03FE in the other. Number 0 wraps to FFFF
// within the low 16 bits and leaves the upper half 80FE untouched.
TEST(ForwardOpen, ConnectionIdsFollowTheConnectionNumber) {
  EXPECT_EQ(OriginatorToTargetId(1023), 0x800003FFu);
  EXPECT_EQ(TargetToOriginatorId(1023), 0x80FE03FEu);
  EXPECT_EQ(TargetToOriginatorId(0), 0x80FEFFFFu);
}

TEST(UnconnectedSend, WrapsTheRequestAndItsRoute) {
  const Bytes cip = BuildUnconnectedSend(Hex("01 02 20 01 24 01"), Hex("01 00"));
  EXPECT_EQ(cip, Hex("52 02 20062401 07 E9 0600 010220012401 01 00 0100"));
  UnconnectedSendRequest decoded;
  // The decoder starts behind the service byte, the path size and the 4 path bytes, hence the 6
  // skipped here and below.
  ASSERT_TRUE(DecodeUnconnectedSend(std::span(cip).subspan(6), decoded));
  EXPECT_EQ(Bytes(decoded.embedded.begin(), decoded.embedded.end()), Hex("01 02 20 01 24 01"));
  EXPECT_EQ(Bytes(decoded.route.begin(), decoded.route.end()), Hex("01 00"));

  // An odd request gets a zero pad that its length, 0300, does not count, so decoding gives back 3
  // bytes. The two zeros after the pad are the empty route's size and the byte following it.
  const Bytes odd = BuildUnconnectedSend(Hex("4C 00 01"), {});
  EXPECT_EQ(odd, Hex("52 02 20062401 07 E9 0300 4C0001 00 00 00"));
  ASSERT_TRUE(DecodeUnconnectedSend(std::span(odd).subspan(6), decoded));
  EXPECT_EQ(decoded.embedded.size(), 3u);
  // The length field announces 9 bytes where only 2 follow.
  EXPECT_FALSE(DecodeUnconnectedSend(Hex("07 E9 0900 0102"), decoded));
}

TEST(ConnectionReplies, CarryIdsAndTriple) {
  ForwardOpenReply open;
  ASSERT_TRUE(DecodeForwardOpenReply(Hex("11223344 55667788 0200 3412 07000000 80841E00"), open));
  EXPECT_EQ(open.originatorToTargetId, 0x44332211u);
  EXPECT_EQ(open.targetToOriginatorId, 0x88776655u);
  EXPECT_EQ(open.triple, (ConnectionTriple{2, 0x1234, 7}));
  // One byte short of the triple's last field.
  EXPECT_FALSE(DecodeForwardOpenReply(Hex("11223344 55667788 0200 3412 070000"), open));

  ConnectionTriple close;
  ASSERT_TRUE(DecodeForwardCloseReply(Hex("0200 3412 07000000 00 00"), close));
  EXPECT_EQ(close, (ConnectionTriple{2, 0x1234, 7}));
}

// The fourth byte counts status words. Only the first is reported, but all of them are skipped
// before the data starts, so two status words with nothing behind them leave 0 data bytes.
TEST(CipReplyHead, ReadsStatusAndData) {
  const struct {
    const char* name;
    Bytes reply;
    bool ok;
    std::uint8_t general;
    std::uint16_t extended;
    std::size_t data;
  } cases[] = {
      {"success with data", Hex("D4 00 00 00 AA BB"), true, 0, 0, 2},
      {"in use", Hex("D4 00 01 01 0001 CC"), true, 1, 0x0100, 1},
      {"two status words", Hex("D4 00 01 02 0001 0203"), true, 1, 0x0100, 0},
      {"status cut", Hex("D4 00 01 02 0001"), false, 0, 0, 0},
      {"head cut", Hex("D4 00 00"), false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CipReply head;
    ASSERT_EQ(DecodeCipReply(c.reply, head), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(head.generalStatus, c.general) << c.name;
    EXPECT_EQ(head.extendedStatus, c.extended) << c.name;
    EXPECT_EQ(head.data.size(), c.data) << c.name;
  }
}

}  // namespace
}  // namespace nx::enip
