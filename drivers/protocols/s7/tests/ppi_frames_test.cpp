// The frames of a PPI master: a read job of V0 in its request byte for byte, the polls with
// their byte sums and alternating functions, the PPM check against its catalogue value, and
// the longest message a request can carry.
#include "drivers/protocols/s7/ppi_frames.h"

#include <gtest/gtest.h>

#include <string_view>

#include "drivers/protocols/s7/s7_messages.h"

namespace nx::protocols::s7 {
namespace {

TEST(PpiFrames, AReadOfV0GoesToItsStationWithItsByteSum) {
  const ItemAddress v0{.transportSize = kAddressByte, .count = 1, .dataBlock = 1, .area = 0x84, .address = 0};
  const std::optional<Frame> request = PpiRequest(2, 0, ReadVarMessage(0, std::span(&v0, 1)));
  ASSERT_TRUE(request);
  Frame expected{0x68, 0x1B, 0x1B, 0x68, 0x02, 0x00, 0x6C, 0x32, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00,
                 0x00, 0x04, 0x01, 0x12, 0x0A, 0x10, 0x02, 0x00, 0x01, 0x00, 0x01, 0x84, 0x00, 0x00, 0x00};
  unsigned sum = 0;
  for (std::size_t i = 4; i < expected.size(); ++i) sum += expected[i];
  expected.push_back(static_cast<std::uint8_t>(sum));
  expected.push_back(0x16);
  EXPECT_EQ(*request, expected);
}

TEST(PpiFrames, PollsCarryTheirByteSumAndToggleTheirFunction) {
  EXPECT_EQ(PpiPoll(2, 0, kPpiFirstPoll), (Frame{0x10, 0x02, 0x00, 0x5C, 0x5E, 0x16}));
  EXPECT_EQ(PpiPoll(0x7E, 0x7F, kPpiOtherPoll), (Frame{0x10, 0x7E, 0x7F, 0x7C, 0x79, 0x16})) << "the sum wraps";
  EXPECT_EQ(NextPollFunction(kPpiFirstPoll), kPpiOtherPoll);
  EXPECT_EQ(NextPollFunction(kPpiOtherPoll), kPpiFirstPoll);
}

TEST(PpiFrames, ThePpmCheckIsTheReflectedCcittCrcAppendedLowByteFirst) {
  constexpr std::string_view kCheck = "123456789";
  const Frame text(kCheck.begin(), kCheck.end());
  EXPECT_EQ(PpmCrc(text), 0x6F91) << "the catalogue value of this CRC";
  const Frame poll = PpiPoll(2, 0, kPpiFirstPoll);
  const Frame checked = WithPpmCrc(poll);
  ASSERT_EQ(checked.size(), poll.size() + 2);
  EXPECT_EQ(Frame(checked.begin(), checked.begin() + 6), poll);
  const std::uint16_t crc = PpmCrc(poll);
  EXPECT_EQ(checked[6], crc & 0xFF);
  EXPECT_EQ(checked[7], crc >> 8);
}

TEST(PpiFrames, ARequestCarriesAtMostWhatItsLengthByteCounts) {
  const std::optional<Frame> longest = PpiRequest(2, 0, Frame(kPpiLongestMessage, 0x32));
  ASSERT_TRUE(longest);
  EXPECT_EQ((*longest)[1], 0xFF);
  EXPECT_EQ(longest->size(), kPpiLongestMessage + 9);
  EXPECT_FALSE(PpiRequest(2, 0, Frame(kPpiLongestMessage + 1, 0x32)));
}

}  // namespace
}  // namespace nx::protocols::s7
