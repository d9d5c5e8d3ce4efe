// The EGD packet's bytes as a producer sends them and a consumer reads them back.
#include "drivers/protocols/ge/egd_packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(EgdPacket, HeaderFieldsStandWhereConsumersLookAndTheDataFollows) {
  EgdHeader header;
  header.requestId = 0x0201;
  header.producerId = 0x0100000A;  // 10.0.0.1 in network byte order on this host
  header.exchangeId = 0x00012345;
  header.seconds = 0x5F000001;
  const Bytes data{0xAA, 0xBB, 0xCC};
  const Bytes packet = BuildEgdPacket(header, data);
  const Bytes expected{13, 1, 0x01, 0x02, 10, 0, 0, 1, 0x45, 0x23, 0x01, 0x00, 0x01, 0x00, 0x00, 0x5F, 0,   0,
                       0,  0, 0,    0,    0,  0, 0, 0, 0,    0,    0,    0,    0,    0,    0xAA, 0xBB, 0xCC};
  EXPECT_EQ(packet, expected);

  const std::optional<EgdHeader> read = ReadEgdHeader(packet);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->producerId, header.producerId);
  EXPECT_EQ(read->exchangeId, header.exchangeId);
  EXPECT_EQ(read->requestId, header.requestId);
  EXPECT_FALSE(read->OutOfDate());
  EXPECT_EQ(Bytes(EgdData(packet).begin(), EgdData(packet).end()), data);
}

TEST(EgdPacket, ShortDatagramsOutOfDateDataAndOversizedImages) {
  EXPECT_FALSE(ReadEgdHeader(Bytes(31, 0)));
  Bytes bare(32, 0);
  bare[20] = 1;
  ASSERT_TRUE(ReadEgdHeader(bare));
  EXPECT_TRUE(ReadEgdHeader(bare)->OutOfDate());
  EXPECT_TRUE(EgdData(bare).empty());
  EXPECT_EQ(BuildEgdPacket({}, Bytes(1500, 7)).size(), kEgdHeaderBytes + kEgdMaxDataBytes);
}

}  // namespace
}  // namespace nx::protocols::ge
