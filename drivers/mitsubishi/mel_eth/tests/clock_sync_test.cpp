/*
 * Checks the clock synchronisation without a PLC: when it is due, and the exact bytes of its four
 * steps. The steps switch SM213 and SM210 off, write the clock to SD210 to SD213, and switch SM210
 * on.
 */
#include "drivers/mitsubishi/mel_eth/clock_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::mitsubishi::mel_eth {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MelEthClockSync, OnlyQSeriesPlcsAreSet) {
  SyncSchedule interval;
  interval.method = SyncMethod::Interval;
  EXPECT_TRUE(IsSyncDue(interval, MelsecSeries::Q, {}));
  EXPECT_FALSE(IsSyncDue(interval, MelsecSeries::A, {}));
  EXPECT_FALSE(IsSyncDue(interval, MelsecSeries::FX3U, {}));
  EXPECT_FALSE(IsSyncDue(SyncSchedule{}, MelsecSeries::Q, {}));
}

TEST(MelEthClockSync, TheFourWritesByteForByte) {
  const melsec::Mc3eRoute route{.network = 1, .pc = 2};
  const melsec::McClock clock{.year = 2026, .month = 3, .day = 4, .hour = 15, .minute = 6, .second = 7, .weekday = 3};
  const Bytes head{0x50, 0x00, 0x01, 0x02, 0xFF, 0x03, 0x00};
  const auto expected = [&](std::initializer_list<std::uint8_t> rest) {
    // Copies the common head, so each expectation begins at the length field.
    Bytes frame = head;
    frame.insert(frame.end(), rest);
    return frame;
  };
  EXPECT_EQ(SyncStepRequest(0, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD5, 0x00, 0x00, 0x91, 0x01, 0x00, 0x00}));
  EXPECT_EQ(SyncStepRequest(1, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00, 0x00}));
  // The length 0x14 is 20: 12 bytes up to the point count and 8 of data. The data are BCD, low
  // byte first: 0x2603 is year and month, 0x0415 day and hour, 0x0607 minute and second, 0x2003
  // century and weekday.
  EXPECT_EQ(SyncStepRequest(2, route, clock).bytes,
            expected({0x14, 0x00, 0x00, 0x00, 0x01, 0x14, 0x00, 0x00, 0xD2, 0x00, 0x00,
                      0xA9, 0x04, 0x00, 0x03, 0x26, 0x15, 0x04, 0x07, 0x06, 0x03, 0x20}));
  EXPECT_EQ(SyncStepRequest(3, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00, 0x10}));
  EXPECT_EQ(SyncStepRequest(0, route, clock).bytes.size(), 22u);
  EXPECT_EQ(SyncStepRequest(2, route, clock).bytes.size(), 29u);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_eth
