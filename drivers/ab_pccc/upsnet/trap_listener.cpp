#include "drivers/ab_pccc/upsnet/trap_listener.h"

#include <mutex>

#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/vallib_3/services.h"

namespace nx::upsnet {

void TrapListener::Watch(std::uint32_t address, std::shared_ptr<TrapSlots> slots) {
  {
    std::lock_guard lock(m_lock);
    if (!m_tried) {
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
  m_server.SetReceiver(address, [slots = std::move(slots)](std::span<const std::uint8_t> datagram,
                                                           const net::Endpoint&) { slots->Store(datagram); });
}

void TrapListener::Forget(std::uint32_t address) { m_server.RemoveReceiver(address); }

void TrapListener::Stop() {
  m_server.Stop();
  std::lock_guard lock(m_lock);
  m_tried = false;
}

}  // namespace nx::upsnet
