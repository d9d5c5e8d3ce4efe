#include "drivers/kit/transport/request_attempts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"

namespace nx::kit {
namespace {

// A device in error gets one attempt a request, whatever it is set to; out of error its setting
// (at least one) again.
TEST(RequestAttempts, OneWhileTheDeviceIsInError) {
  driver_test::FakeChannel channel(u"Channel1", u"Driver");
  driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Model", 1);
  struct Case {
    int setting;
    bool inError;
    int allowed;
  };
  for (const Case c : {Case{3, false, 3}, Case{3, true, 1}, Case{0, false, 1}, Case{0, true, 1}, Case{1, true, 1}}) {
    device.attempts = c.setting;
    device.SetErrorState(c.inError);
    EXPECT_EQ(RequestAttempts::OneWhileInError(device).Allowed(), c.allowed) << c.setting << ' ' << c.inError;
    EXPECT_EQ(RequestAttempts::Of(device).Allowed(), std::max(c.setting, 1)) << c.setting;
  }
}

}  // namespace
}  // namespace nx::kit
