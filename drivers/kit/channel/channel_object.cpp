#include "drivers/kit/channel/channel_object.h"

#include <atomic>

namespace nx::kit {
namespace {

std::uint64_t NewSerial() {
  static std::atomic<std::uint64_t> serials{0};
  return ++serials;
}

}  // namespace

ChannelObject::ChannelObject(ChannelSlot slot) : m_slot(std::move(slot)), m_serial(NewSerial()) {}

bool ChannelObject::UnderOwnSlot(const std::function<void()>& operation) const {
  bool ran = false;
  if (m_slot.runner) {
    m_slot.runner([&](ChannelObject& object) {
      if (object.m_serial != m_serial) return;
      operation();
      ran = true;
    });
  }
  return ran;
}

}  // namespace nx::kit
