// Link outcomes reach a channel object through its table only while its slot still holds it.
#include "drivers/kit/transport/slot_link_handlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nx::kit {
namespace {

class Channel {
 public:
  std::uint64_t SlotSerial() const { return m_serial; }
  void OnReply(std::span<const std::uint8_t> frame) { replies.emplace_back(frame.begin(), frame.end()); }
  void OnFailure(LinkFailure why) { failures.push_back(why); }

  std::vector<std::vector<std::uint8_t>> replies;
  std::vector<LinkFailure> failures;

 private:
  const std::uint64_t m_serial = NewSlotSerial();
};

TEST(SlotLinkHandlers, OutcomesReachTheObjectTheyWereMadeForAndNotALaterOneInItsSlot) {
  std::unique_ptr<Channel> slot = std::make_unique<Channel>();
  const UnderTable<Channel> underTable = [&](const std::function<void(Channel&)>& operation) {
    if (slot != nullptr) operation(*slot);
  };
  const LinkHandlers handlers =
      SlotLinkHandlers(underTable, slot->SlotSerial(), &Channel::OnReply, &Channel::OnFailure);
  const std::uint8_t frame[] = {1, 2, 3};
  handlers.reply(frame);
  handlers.failure(LinkFailure::TimedOut);
  EXPECT_EQ(slot->replies, (std::vector<std::vector<std::uint8_t>>{{1, 2, 3}}));
  EXPECT_EQ(slot->failures, (std::vector<LinkFailure>{LinkFailure::TimedOut}));

  // The channel deleted and created again in the same slot: the old link's outcomes pass it by.
  slot = std::make_unique<Channel>();
  handlers.reply(frame);
  handlers.failure(LinkFailure::TimedOut);
  EXPECT_TRUE(slot->replies.empty());
  EXPECT_TRUE(slot->failures.empty());
  // And an empty slot takes none.
  slot.reset();
  handlers.reply(frame);
}

}  // namespace
}  // namespace nx::kit
