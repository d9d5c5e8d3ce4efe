#include "drivers/ge/drv_ge_egd/producer_socket.h"

#include <arpa/inet.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/packet_checks.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/protocols/ge/egd_packet.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::ge::egd {

namespace {

kit::DatagramNodeSettings SettingsFor(bool multicast, std::uint32_t adapter) {
  return {.local = {adapter, 0}, .interfaceAddress = adapter, .multicastSend = multicast, .multicastTtl = 1};
}

}  // namespace

ProducerSocket::ProducerSocket(kit::EventLoop& loop, CEgdDeviceProp& prop, std::size_t index, bool multicast,
                               std::uint32_t adapter, std::uint32_t producerId)
    : m_loop(loop),
      m_prop(prop),
      m_index(index),
      m_multicast(multicast),
      m_adapter(adapter),
      m_producerId(producerId),
      m_node(loop, SettingsFor(multicast, adapter)) {}

ProducerSocket::~ProducerSocket() {
  m_loop.RunAndWait([this] { m_timer.reset(); });
  m_node.Close();
}

bool ProducerSocket::Open(const WCHAR* adapterName) {
  CString text;
  text.Format(strings::kProducerBoundTo, AddressText(m_producerId).c_str());
  FwLogText(text, 0);
  if (const int error = m_node.Open(); error != 0) {
    if (m_multicast) {
      FwLogMessage(strings::kProducerMulticastBind, error);
    } else if (m_adapter != net::kAnyAddress) {
      FwLogMessage(strings::kAdapterBindFailed, adapterName != nullptr ? adapterName : u"");
    } else {
      FwLogMessage(strings::kProducerSocket, error);
    }
    return false;
  }
  m_loop.RunAndWait([this] {
    m_timer = std::make_unique<kit::LoopTimer>(m_loop, [this] { Send(); });
    Send();
  });
  return true;
}

void ProducerSocket::Send() {
  const std::optional<ProducerData> data = m_prop.GetProducerData(m_index);
  if (!data) {
    FwLogMessage(strings::kProducerConfiguration, static_cast<int>(m_index));
    return;
  }
  const protocols::ge::EgdHeader header{.requestId = m_requestId++,
                                        .producerId = m_producerId,
                                        .exchangeId = data->exchangeNumber,
                                        .seconds = static_cast<std::uint32_t>(std::time(nullptr))};
  // A send that fails (no route yet, a full buffer) is dropped; the next interval tries again.
  m_node.SendTo({ntohl(data->destination), protocols::ge::kEgdPort}, protocols::ge::BuildEgdPacket(header, data->data));
  m_timer->Arm(static_cast<DWORD>(std::max(data->intervalMs, 1)));
}

}  // namespace nx::ge::egd
