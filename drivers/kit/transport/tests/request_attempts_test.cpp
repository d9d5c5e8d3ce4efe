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

// A setting counted as retries allows one send more than it says (and one at least); the
// setting itself stays as the device gives it.
TEST(RequestAttempts, RetriesAfterTheFirstSend) {
  driver_test::FakeChannel channel(u"Channel1", u"Driver");
  driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Model", 1);
  struct Case {
    int setting;
    int sends;
    int retries;
  };
  for (const Case c : {Case{3, 3, 4}, Case{1, 1, 2}, Case{0, 1, 1}, Case{-2, 1, 1}}) {
    device.attempts = c.setting;
    EXPECT_EQ(RequestAttempts::Of(device, AttemptsMeaning::Sends).Allowed(), c.sends) << c.setting;
    RequestAttempts retries = RequestAttempts::Of(device, AttemptsMeaning::Retries);
    EXPECT_EQ(retries.Allowed(), c.retries) << c.setting;
    EXPECT_EQ(retries.Setting(), c.setting);
    int sent = 1;
    while (retries.Spend()) ++sent;
    EXPECT_EQ(sent, c.retries) << c.setting;
  }
}

}  // namespace
}  // namespace nx::kit
