// Device IDs: the station range and the channel's own station number.
#include "drivers/ab_pccc/serlink/device_id.h"

#include <gtest/gtest.h>

namespace nx::serlink {
namespace {

// Text is read as a leading number: " 17" is 17, "12abc" is 12 and "abc" is 0. That is why "abc"
// is valid beside station 1 but conflicts with station 0. An ID equal to the channel's station is
// reported as a conflict and as not valid.
TEST(Df1DeviceId, TheStationRangeAndTheChannelsOwnStation) {
  struct Case {
    std::u16string_view text;
    int channelStation;
    bool valid;
    bool conflict;
  } cases[] = {
      {u"0", 5, true, false},     {u"255", 5, true, false}, {u"256", 5, false, false},
      {u"-1", 5, false, false},   {u"5", 5, false, true},   {u" 17", 5, true, false},
      {u"12abc", 0, true, false}, {u"abc", 1, true, false}, {u"abc", 0, false, true},
  };
  for (const Case& c : cases) {
    const DeviceIdCheck check = CheckDeviceId(c.text, c.channelStation);
    EXPECT_EQ(check.valid, c.valid) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(check.conflictsWithStation, c.conflict) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace nx::serlink
