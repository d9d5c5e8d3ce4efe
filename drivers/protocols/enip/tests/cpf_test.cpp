/*
 * Checks the common packet format in both directions: containers built for unconnected and
 * connected messages, and the reasons a packet is refused. The round trips go through the layers
 * in the order a receiver must: encapsulation frame, then packet, then the message inside.
 * Refusals come in two stages, since DecodeCpf judges only the item structure, while
 * UnconnectedMessage and ConnectedMessageOf judge whether the right items are present and long
 * enough.
 */
#include "drivers/protocols/enip/cpf.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

// Copies the view, because a std::span has no equality operator for EXPECT_EQ to use.
Bytes Of(std::span<const std::uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

TEST(CpfContainers, SendRRDataHoldsTheMessageBehindANullAddress) {
  const Bytes frame = BuildSendRRData(0x01020304, 0x0007, Hex("4C 02 20 6B"));
  EXPECT_EQ(frame, Hex("6F 00 14 00 04030201 00000000 0700000000000000 00000000"
                       " 00000000 0000 0200 0000 0000 B200 0400 4C 02 20 6B"));
  // 24 header bytes and 16 of packet overhead: 6 before the item count, 2 for the count, 4 for the
  // empty address item and 4 for the data item's header. With the 4 message bytes the stated body
  // length is 20, or 0x14.
  EXPECT_EQ(frame.size(), 40u + 4u);

  EncapFrame encap;
  ASSERT_EQ(DecodeEncapFrame(frame, encap), EncapError::Ok);
  CpfPacket packet;
  ASSERT_EQ(DecodeCpf(encap.body, packet), CpfError::Ok);
  std::span<const std::uint8_t> cip;
  ASSERT_EQ(UnconnectedMessage(packet, cip), CpfError::Ok);
  EXPECT_EQ(Of(cip), Hex("4C 02 20 6B"));
}

// The data item's length, 4, includes the 2-byte sequence in front of the 2 message bytes. The
// overhead is therefore 22 bytes, 6 more than unconnected: 4 for the connection id and 2 for the
// sequence.
TEST(CpfContainers, SendUnitDataHoldsSequenceAndMessageBehindTheConnectionId) {
  const Bytes frame = BuildSendUnitData(0x01020304, 0x80FE0001, 0x1234, Hex("0E 00"));
  EXPECT_EQ(frame, Hex("70 00 18 00 04030201 00000000 0000000000000000 00000000"
                       " 00000000 0000 0200 A100 0400 0100FE80 B100 0400 3412 0E 00"));
  EXPECT_EQ(frame.size(), 46u + 2u);

  EncapFrame encap;
  ASSERT_EQ(DecodeEncapFrame(frame, encap), EncapError::Ok);
  CpfPacket packet;
  ASSERT_EQ(DecodeCpf(encap.body, packet), CpfError::Ok);
  ConnectedMessage message;
  ASSERT_EQ(ConnectedMessageOf(packet, message), CpfError::Ok);
  EXPECT_EQ(message.connectionId, 0x80FE0001u);
  EXPECT_EQ(message.sequence, 0x1234);
  EXPECT_EQ(Of(message.cip), Hex("0E 00"));
}

// 16 and 22 are the packet overheads of the two containers. The longest unconnected message fills
// the body exactly, and one byte more gives an empty result, not a cut frame.
TEST(CpfContainers, RefuseAMessageTooLongForTheFrame) {
  EXPECT_TRUE(BuildSendRRData(1, 0, Bytes(kEncapMaxBody - 16 + 1)).empty());
  EXPECT_EQ(BuildSendRRData(1, 0, Bytes(kEncapMaxBody - 16)).size(),
            kEncapHeaderSize + kEncapMaxBody);
  EXPECT_TRUE(BuildSendUnitData(1, 2, 3, Bytes(kEncapMaxBody - 22 + 1)).empty());
}

// The count is judged before the items: nine items with no item bytes behind them report
// TooManyItems, not Short. Bytes left after the last counted item are an error too.
TEST(CpfDecode, NamesWhyAPacketIsRefused) {
  const struct {
    const char* name;
    std::string hex;
    CpfError want;
  } cases[] = {
      {"prefix cut", "00000000 0000 02", CpfError::Short},
      {"no items", "00000000 0000 0000", CpfError::Ok},
      {"item header cut", "00000000 0000 0100 B200", CpfError::Short},
      {"item longer than the rest", "00000000 0000 0100 B200 0300 01 02", CpfError::Short},
      {"count above the rest", "00000000 0000 0200 0000 0000", CpfError::Short},
      {"bytes after the items", "00000000 0000 0100 0000 0000 FF", CpfError::TrailingBytes},
      {"nine items", "00000000 0000 0900", CpfError::TooManyItems},
      {"huge count", "00000000 0000 FFFF", CpfError::TooManyItems},
  };
  for (const auto& c : cases) {
    CpfPacket packet;
    EXPECT_EQ(DecodeCpf(Hex(c.hex), packet), c.want) << c.name;
  }
}

// Each packet here is well formed for DecodeCpf, so the refusals come from the container checks
// alone. A connected address must be 4 bytes and its data at least the 2 of the sequence; a
// sequence with no message behind it is accepted.
TEST(CpfDecode, ContainersNeedTheirItemsOfTheRightSize) {
  const struct {
    const char* name;
    std::string hex;
    CpfError unconnected;
    CpfError connected;
  } cases[] = {
      {"unconnected only", "00000000 0000 0200 0000 0000 B200 0100 CC", CpfError::Ok,
       CpfError::MissingItem},
      {"address of 3 bytes", "00000000 0000 0200 A100 0300 010203 B100 0200 0100",
       CpfError::MissingItem, CpfError::BadItemLength},
      {"data without sequence", "00000000 0000 0200 A100 0400 01020304 B100 0100 01",
       CpfError::MissingItem, CpfError::BadItemLength},
      {"sequence only", "00000000 0000 0200 A100 0400 01020304 B100 0200 0100",
       CpfError::MissingItem, CpfError::Ok},
  };
  for (const auto& c : cases) {
    const Bytes body = Hex(c.hex);
    CpfPacket packet;
    ASSERT_EQ(DecodeCpf(body, packet), CpfError::Ok) << c.name;
    std::span<const std::uint8_t> cip;
    ConnectedMessage message;
    EXPECT_EQ(UnconnectedMessage(packet, cip), c.unconnected) << c.name;
    EXPECT_EQ(ConnectedMessageOf(packet, message), c.connected) << c.name;
  }
}

}  // namespace
}  // namespace nx::enip
