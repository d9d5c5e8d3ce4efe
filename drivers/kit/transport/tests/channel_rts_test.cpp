/*
 * Checks that TakeChannelRts copies a channel's RTS times into a transaction under manual RTS and
 * clears them under other flow controls.
 */
#include "drivers/kit/transport/channel_rts.h"

#include <gtest/gtest.h>

#include "common/contract/com_params.h"
#include "drivers/test_host/fake_channel.h"

namespace nx::kit {
namespace {

TEST(ChannelRts, TheTimingCountsOnlyUnderManualRts) {
  driver_test::FakeChannel channel(u"Channel1", u"Driver");
  channel.rtsRaiseMs = 10;
  channel.rtsDropMs = 20;
  channel.rtsWaitMs = 30;
  _tagCOMPARAMS params;
  // The channel's own parameters are the base, so the rounds differ in flow control alone.
  channel.GetCommParams(params);
  for (const DWORD flow : {kFlowNone, kFlowRtsAlways, kFlowRtsManual}) {
    params.dwFlowControl = flow;
    channel.SetCommParams(params);
    // A transaction of another channel's timing before.
    SerialTransaction transaction{.rtsManual = true, .rtsRaiseMs = 1, .rtsDropMs = 2, .rtsWaitMs = 3};
    TakeChannelRts(&channel, transaction);
    // The transaction enters with 1, 2 and 3, so the expected zeros show that old times are
    // overwritten, not kept.
    const bool manual = flow == kFlowRtsManual;
    EXPECT_EQ(transaction.rtsManual, manual) << flow;
    EXPECT_EQ(transaction.rtsRaiseMs, manual ? 10u : 0u) << flow;
    EXPECT_EQ(transaction.rtsDropMs, manual ? 20u : 0u) << flow;
    EXPECT_EQ(transaction.rtsWaitMs, manual ? 30u : 0u) << flow;
  }
  EXPECT_FALSE(ChannelRtsOf(nullptr).manual);
}

}  // namespace
}  // namespace nx::kit
