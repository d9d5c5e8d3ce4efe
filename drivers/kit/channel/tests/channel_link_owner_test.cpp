// The diagnostics copies of a link's frames: sent and received frames as they are, and a sent
// frame the owner is told to conceal (a password's line) as the concealed text.
#include "drivers/kit/transport/channel_link_owner.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/test_host/fake_channel.h"

namespace nx::kit {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ChannelLinkOwnerTest, ConcealedFramesReachTheDiagnosticsMasked) {
  driver_test::FakeChannel channel(u"Channel1", u"Driver");
  channel.recordFrames = true;
  ChannelLinkOwner owner(&channel, {}, {});
  owner.OnTxFrame(Bytes("user\r\n"));
  owner.ConcealSent([](std::span<const std::uint8_t> frame) { return frame.size() == 8; });
  owner.OnTxFrame(Bytes("secret\r\n"));
  owner.OnTxFrame(Bytes("FU0\r\n"));
  owner.OnRxFrame(Bytes("secret\r\n"));
  EXPECT_EQ(channel.txFrames.Events(), (std::vector<std::string>{"user\r\n", "********\r\n", "FU0\r\n"}));
  EXPECT_EQ(channel.rxFrames.Events(), (std::vector<std::string>{"secret\r\n"}));
}

}  // namespace
}  // namespace nx::kit
