// The FX computer link's head devices in octal, its answers in bit units of single points, its
// 32-bit counters and 32-bit writes, and the answer's opening byte.
#include "drivers/protocols/melsec/fx_link_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/melsec/computer_link_frames.h"

namespace nx::protocols::melsec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FxLinkData, HeadDevicesInOctalAndStation10) {
  EXPECT_EQ(ComputerLinkHeadDevice("X", 017, HeadNumber::Octal, false), "X0017");
  EXPECT_EQ(ComputerLinkHeadDevice("Y", 0377, HeadNumber::Octal, false), "Y0377");
  // The block D96-D111 of station 10: ENQ, 0A, FF, WR, 0, D0096, 10, the sum of "0AFFWR0D009610".
  const Bytes request =
      ComputerLinkRequest(10, 0xFF, "WR", ComputerLinkHeadDevice("D", 96, HeadNumber::Decimal, false), 16);
  EXPECT_EQ(std::string(request.begin(), request.end()),
            "\x05"
            "0AFFWR0D0096104A");
}

TEST(FxLinkData, PointCharactersPackEightToAByteFromBitZero) {
  EXPECT_EQ(PointCharactersAsBits(Of("10000001"
                                     "1")),
            (Bytes{0x81, 0x01}));
  EXPECT_EQ(PointCharactersAsBits(Of("0X")), (Bytes{0x02})) << "any character but '0' sets its bit";
  EXPECT_TRUE(PointCharactersAsBits({}).empty());
}

TEST(FxLinkData, CountersStoreTheLowWordFirst) {
  // "12345678" read as the words 1234h and 5678h (little-endian each).
  EXPECT_EQ(CounterWordsLowFirst(Bytes{0x34, 0x12, 0x78, 0x56}), (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(CounterWordsLowFirst(Bytes{0x34, 0x12, 0x78}), Bytes{}) << "a counter cut short is left out";
  EXPECT_EQ(LongAsHex(0x12345678, true), "12345678");
  EXPECT_EQ(LongAsHex(0x12345678, false), "56781234");
}

TEST(FxLinkData, TheAnswersOpeningByte) {
  ComputerLinkAnswerAssembler a;
  a.Listen(false, false);
  EXPECT_TRUE(a.Opens(kStx));
  EXPECT_TRUE(a.Opens(kNak));
  EXPECT_FALSE(a.Opens(kAck));
  EXPECT_FALSE(a.Opens('X'));
  a.Take(kStx);
  EXPECT_FALSE(a.Opens(kStx)) << "opened already";
  a.Listen(true, false);
  EXPECT_TRUE(a.Opens(kAck));
  EXPECT_FALSE(a.Opens(kStx));
}

}  // namespace
}  // namespace nx::protocols::melsec
