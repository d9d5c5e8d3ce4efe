// Link handlers of a channel object in a slot of the driver's channel table
// (CDriverChannelTable). A link's outcomes arrive on its event loop's thread; each runs on the
// object under the table (`underTable` runs an operation on the object now in the channel's
// slot, as the table's With does), and only while the slot still holds the object the handlers
// were made for: an object created later in the same slot, after the channel was deleted with
// an outcome on its way, has another serial number and is passed over.
//
// The channel class gives its number as `SlotSerial()`, taken from NewSlotSerial() when it is
// constructed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "drivers/kit/transport/channel_link_owner.h"

namespace nx::kit {

// A number of its own for each channel object of the driver.
inline std::uint64_t NewSlotSerial() {
  static std::atomic<std::uint64_t> serials{0};
  return ++serials;
}

template <typename Channel>
using UnderTable = std::function<void(const std::function<void(Channel&)>&)>;

// A handler that runs `call` with its arguments on the channel object under the table.
template <typename Channel, typename... Args>
std::function<void(Args...)> InSlot(UnderTable<Channel> underTable, std::uint64_t serial,
                                    void (Channel::*call)(Args...)) {
  return [underTable = std::move(underTable), serial, call](Args... args) {
    underTable([&](Channel& channel) {
      if (channel.SlotSerial() == serial) (channel.*call)(args...);
    });
  };
}

template <typename Channel>
LinkHandlers SlotLinkHandlers(const UnderTable<Channel>& underTable, std::uint64_t serial,
                              void (Channel::*reply)(std::span<const std::uint8_t>),
                              void (Channel::*failure)(LinkFailure)) {
  return {.reply = InSlot(underTable, serial, reply), .failure = InSlot(underTable, serial, failure)};
}

}  // namespace nx::kit
