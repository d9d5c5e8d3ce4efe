// The driver's one receiver of SNMPv1 traps: a UDP socket on port 162 of every address, whose
// datagrams go to the trap slots of every device that has the sender's address (devices that
// share an address each get the trap). It starts when the first device wants traps; a port
// that cannot be bound is logged once and not tried again. Traps come over UDP whatever
// protocol a device's requests use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "drivers/ab_pccc/upsnet/trap_slots.h"
#include "drivers/kit/transport/datagram_server.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::upsnet {

inline constexpr std::uint16_t kTrapPort = 162;

class TrapListener {
 public:
  // `port` 0: any free one (tests).
  explicit TrapListener(std::uint16_t port = kTrapPort) : m_port(port) {}
  ~TrapListener() { Stop(); }
  TrapListener(const TrapListener&) = delete;
  TrapListener& operator=(const TrapListener&) = delete;

  // Traps from `address` (host order) go to `slots` from now on, beside the slots of other
  // devices of that address; slots that have been freed (their device deleted) get none.
  void Watch(std::uint32_t address, const std::shared_ptr<TrapSlots>& slots);
  void Stop();

 private:
  void Deliver(std::uint32_t address, std::span<const std::uint8_t> datagram);

  const std::uint16_t m_port;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverRegistry};  // guards the start
  bool m_tried = false;
  // The slots of each watched address; taken alone, never while the server is called.
  nx::sync::OrderedMutex m_watchersLock{nx::sync::LockLevel::kDriverLeaf};
  std::map<std::uint32_t, std::vector<std::weak_ptr<TrapSlots>>> m_watchers;
  kit::DatagramServer m_server;
};

}  // namespace nx::upsnet
