// A serial port's image: line settings written as a user means them, the request data of each
// item, DATAIN gathering to its limit, and replies too short for their count.
#include "drivers/adkoyo/drv_ad_ebc/serial_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::ebc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Mask 0x01 stores the value less 1 and mask 0x02 the value less 7, each cut to its one bit. So 8
// sets bit 0x02 and 7 clears it, while the out-of-range 9 gives 2 and clears it too. Other masks
// take the value shifted into place: 2 under 0x0C is 0x08, and 0x2D becomes 0x29.
TEST(SerialPort, LineSettingsWrittenIntoTheLastConfiguration) {
  const struct {
    std::uint32_t mask;
    std::uint32_t value;
    std::uint8_t before, after;
  } kCases[] = {
      {0x01, 1, 0x2D, 0x2C}, {0x01, 2, 0x2C, 0x2D}, {0x01, 0, 0x2C, 0x2D}, {0x01, 5, 0x2D, 0x2C},
      {0x02, 7, 0x2F, 0x2D}, {0x02, 8, 0x2D, 0x2F}, {0x02, 6, 0x2D, 0x2F}, {0x02, 9, 0x2F, 0x2D},
      {0x0C, 2, 0x2D, 0x29}, {0x10, 1, 0x2D, 0x3D}, {0x20, 0, 0x2D, 0x0D},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mask * 100 + c.value);
    SerialPortImage port;
    port.config = {1, 2, 3, 4, c.before, 6, 7, 8};
    // The write sends the whole configuration, not the changed item alone: two zero bytes, then
    // the eight last read with the new setting in them.
    EXPECT_EQ(SerialConfigWriteData(port, 4, c.mask, c.value), (Bytes{0, 0, 1, 2, 3, 4, c.after, 6, 7, 8}));
    port.config[4] = c.after;
  }
  SerialPortImage port;
  // Without a mask the value replaces whole bytes, low byte first: 19200 is 0x4B00, sent as 00 4B
  // 00 00.
  EXPECT_EQ(SerialConfigWriteData(port, 0, 0, 19200), (Bytes{0, 0, 0x00, 0x4B, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SerialConfigWriteData(port, 5, 0, 9), (Bytes{0, 0, 0, 0, 0, 0, 0, 9, 0, 0}));
}

// The reverse of the writing rules: in 0x2D bit 0x01 is set and reads as 2, and bit 0x02 is clear
// and reads as 7. The bits under 0x0C are shifted down to give 3.
TEST(SerialPort, LineSettingsRead) {
  SerialPortImage port;
  port.config = {0x80, 0x25, 0, 0, 0x2D, 4, 6, 0};
  EXPECT_EQ(SerialNumber(port, 4, 0x01, 1), 2);
  EXPECT_EQ(SerialNumber(port, 4, 0x02, 1), 7);
  EXPECT_EQ(SerialNumber(port, 4, 0x0C, 1), 3);
  EXPECT_EQ(SerialNumber(port, 4, 0x10, 1), 0);
  EXPECT_EQ(SerialNumber(port, 4, 0x20, 1), 1);
  EXPECT_EQ(SerialNumber(port, 0, 0, 4), 9600);
  EXPECT_EQ(SerialNumber(port, 6, 0, 1), 6);
}

TEST(SerialPort, RequestData) {
  EXPECT_EQ(SerialReadData(kSerialDataIn, 10), (Bytes{10, 0}));
  // The count is sent as two bytes, low byte first, and is cut to 127.
  EXPECT_EQ(SerialReadData(kSerialDataIn, 500), (Bytes{127, 0}));
  EXPECT_EQ(SerialReadData(kSerialReadConfig, 127), (Bytes{0, 0}));
  EXPECT_EQ(SerialReadData(kSerialRxAvailable, 127), Bytes{});
  EXPECT_EQ(SerialDataOutData(Bytes{'A', 'B'}), (Bytes{2, 0, 'A', 'B'}));
  // A longer text is cut in the same way, with the count to match.
  EXPECT_EQ(SerialDataOutData(Bytes(200, 'x')).size(), 2u + 127u);
}

TEST(SerialPort, DataInGathersToItsLimitAndRefusesShortReplies) {
  SerialPortImage port;
  ASSERT_TRUE(StoreSerialReply(port, kSerialDataIn, Bytes{5, 0, 1, 2, 3, 4, 5}, 8));
  ASSERT_TRUE(StoreSerialReply(port, kSerialDataIn, Bytes{3, 0, 6, 7, 8}, 8));
  EXPECT_EQ(port.dataIn, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  // A ninth byte would overflow the tag: the buffer starts again.
  ASSERT_TRUE(StoreSerialReply(port, kSerialDataIn, Bytes{1, 0, 9}, 8));
  EXPECT_EQ(port.dataIn, (Bytes{9}));
  // A count above the tag's size is cut to it.
  ASSERT_TRUE(StoreSerialReply(port, kSerialDataIn, Bytes{9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4));
  EXPECT_EQ(port.dataIn, (Bytes{1, 2, 3, 4}));
  // Five counted, three carried: nothing is taken.
  EXPECT_FALSE(StoreSerialReply(port, kSerialDataIn, Bytes{5, 0, 1, 2, 3}, 127));
  EXPECT_FALSE(StoreSerialReply(port, kSerialDataIn, Bytes{5}, 127));
  EXPECT_FALSE(StoreSerialReply(port, kSerialReadConfig, Bytes{1, 2, 3}, 127));
  EXPECT_FALSE(StoreSerialReply(port, kSerialTxLeft, Bytes{1}, 127));
  // The refused replies left the bytes gathered before them unchanged.
  EXPECT_EQ(port.dataIn, (Bytes{1, 2, 3, 4}));
  port.clearDataIn = true;
  // With the flag set, the take gives nothing and resets the flag, so one request to clear acts
  // once.
  EXPECT_TRUE(TakeDataIn(port).empty());
  EXPECT_FALSE(port.clearDataIn);
  ASSERT_TRUE(StoreSerialReply(port, kSerialTxLeft, Bytes{0x34, 0x12}, 127));
  EXPECT_EQ(SerialNumber(port, 10, 0, 2), 0x1234);
}

}  // namespace
}  // namespace nx::ebc
