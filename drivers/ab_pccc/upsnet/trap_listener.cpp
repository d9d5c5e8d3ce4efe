/*
 * Routes each trap datagram by its sender's address to the slots of the devices watching that
 * address. Watch starts the server on first use and registers one receiver per address, which
 * calls Deliver. The listener holds the slots weakly, so a deleted device drops out by itself.
 */
#include "drivers/ab_pccc/upsnet/trap_listener.h"

#include <algorithm>
#include <mutex>

#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/vallib_3/services.h"

namespace nx::upsnet {

void TrapListener::Watch(std::uint32_t address, const std::shared_ptr<TrapSlots>& slots) {
  {
    std::lock_guard lock(m_lock);
    if (!m_tried) {
      // Set before the start, so that a failed bind is not tried again by the next Watch.
      m_tried = true;
      kit::DatagramServerSettings settings;
      settings.listen.local = {net::kAnyAddress, m_port};
      settings.listen.onBindFailed = [port = m_port](int error) {
        FwLogMessage(strings::kTrapPortFailed, static_cast<int>(port), error);
      };
      settings.maxDatagram = kMessageCapacity;
      m_server.Start(settings);
    }
  }
  bool firstOfAddress = false;
  {
    std::lock_guard lock(m_watchersLock);
    auto [entry, added] = m_watchers.try_emplace(address);
    firstOfAddress = added;
    std::vector<std::weak_ptr<TrapSlots>>& watchers = entry->second;
    std::erase_if(watchers, [](const std::weak_ptr<TrapSlots>& w) { return w.expired(); });
    // A repeated Watch must not list the same slots twice, or each trap would be stored twice.
    if (std::none_of(watchers.begin(), watchers.end(),
                     [&](const std::weak_ptr<TrapSlots>& w) { return w.lock() == slots; })) {
      watchers.push_back(slots);
    }
  }
  // The receiver is set after the slots are listed, so its first datagram already finds them.
  if (firstOfAddress) {
    m_server.SetReceiver(address, [this, address](std::span<const std::uint8_t> datagram, const net::Endpoint&) {
      Deliver(address, datagram);
    });
  }
}

void TrapListener::Deliver(std::uint32_t address, std::span<const std::uint8_t> datagram) {
  std::vector<std::shared_ptr<TrapSlots>> live;
  {
    std::lock_guard lock(m_watchersLock);
    const auto entry = m_watchers.find(address);
    if (entry == m_watchers.end()) return;
    for (const std::weak_ptr<TrapSlots>& w : entry->second) {
      if (std::shared_ptr<TrapSlots> slots = w.lock()) live.push_back(std::move(slots));
    }
  }
  // The shared pointers keep the slots alive while they store outside the watchers' lock.
  for (const std::shared_ptr<TrapSlots>& slots : live) slots->Store(datagram);
}

void TrapListener::Stop() {
  m_server.Stop();
  std::lock_guard lock(m_lock);
  // Together with the cleared map, this lets a later Watch start the server and register receivers
  // anew.
  m_tried = false;
  std::lock_guard watchersLock(m_watchersLock);
  m_watchers.clear();
}

}  // namespace nx::upsnet
