/*
 * Checks the rules for sizing BACnet messages: a byte count becomes a listed length with its code,
 * a segment code becomes a count, and two parameter sets tell which services and segment transfers
 * both sides can use.
 */
#include "drivers/bacnet/drv_bacnet_ip/apdu_parameters.h"

#include <gtest/gtest.h>

namespace nx::bacnet {
namespace {

TEST(BacnetApduParameters, MaxApduLengthRoundsDownToTheStandardList) {
  struct Case {
    std::uint32_t bytes;
    std::uint32_t length;
    std::uint32_t code;
  };
  // 300 lies between the listed 206 and 480, so it becomes 206 with code 2. 1500 is above the
  // largest entry and ends at 1476.
  for (const Case& c : {Case{50, 50, 0}, Case{127, 50, 0}, Case{128, 128, 1}, Case{300, 206, 2}, Case{480, 480, 3},
                        Case{1100, 1024, 4}, Case{1476, 1476, 5}, Case{1500, 1476, 5}}) {
    ApduParameters p;
    ASSERT_TRUE(p.SetMaxApduLength(c.bytes)) << c.bytes;
    EXPECT_EQ(p.maxApduLength, c.length) << c.bytes;
    EXPECT_EQ(p.maxApduCode, c.code) << c.bytes;
  }
  ApduParameters unchanged;
  // One byte under the smallest entry is refused, and the default of 1476 must survive the
  // refusal.
  EXPECT_FALSE(unchanged.SetMaxApduLength(49));
  EXPECT_EQ(unchanged.maxApduLength, 1476U);
  EXPECT_FALSE(unchanged.SetMaxApduCode(6));
}

TEST(BacnetApduParameters, SegmentCodesAndWhoTakesSegments) {
  ApduParameters p;
  // Codes 0 and 7 both mean unspecified; a code n between them gives 2 to the power n, so code 5
  // gives 32.
  const std::uint32_t segments[] = {kUnspecifiedSegments, 2, 4, 8, 16, 32, 64, kUnspecifiedSegments};
  for (std::uint32_t code = 0; code < 8; ++code) {
    ASSERT_TRUE(p.SetMaxSegmentsCode(code));
    EXPECT_EQ(p.maxSegments, segments[code]) << code;
  }
  EXPECT_FALSE(p.SetMaxSegmentsCode(8));

  ApduParameters local, remote;
  local.servicesSupported = LocalServicesSupported();
  remote.servicesSupported.set(12);
  remote.servicesSupported.set(13);
  EXPECT_TRUE(BothSupport(local, remote, 12));
  EXPECT_FALSE(BothSupport(local, remote, 13));
  EXPECT_FALSE(BothSupport(local, remote, 40));
  // Direction counts: the remote side must transmit and the local side receive. Two transmitters
  // cannot pass segments to each other.
  remote.segmentation = Segmentation::Transmit;
  local.segmentation = Segmentation::Receive;
  EXPECT_TRUE(CanReceiveSegmented(local, remote));
  local.segmentation = Segmentation::Transmit;
  EXPECT_FALSE(CanReceiveSegmented(local, remote));
}

}  // namespace
}  // namespace nx::bacnet
