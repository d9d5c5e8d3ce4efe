#include "drivers/kit/modbus_tcp/mbap_request_cycle.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {

MbapRequestCycle::MbapRequestCycle(MbapCycleClient& client, CChannel* channel, kit::EventLoop& loop,
                                   UINT bindFailedMessage)
    : m_channel(channel), m_loop(loop), m_bindFailedMessage(bindFailedMessage), m_cycle(client, *this) {}

MbapRequestCycle::~MbapRequestCycle() { StopSockets(); }

void MbapRequestCycle::StopSockets() {
  // The loop calls OnResponse, which takes the lock: every socket is asked to tell nothing more
  // before any is closed on the loop.
  for (auto& socket : m_sockets) {
    if (socket) socket->RequestStop();
  }
  for (auto& socket : m_sockets) {
    if (socket) socket->Join();
  }
  for (auto& socket : m_sockets) {
    if (socket) socket->Stop();
  }
}

void MbapRequestCycle::Tick() {
  // A loop thread holding the lock is completing a reply and will post the next request itself:
  // the tick has nothing to do until the next one, and waiting would hand the lock to this
  // thread and back between every two requests.
  std::unique_lock lock(m_lock, std::try_to_lock);
  if (lock.owns_lock()) m_cycle.Tick();
}

MbapClient* MbapRequestCycle::SocketFor(int slot, const MbapTransport& transport) {
  if (slot < 0 || slot >= kTcpClientSlots) return nullptr;
  const auto index = static_cast<std::size_t>(slot);
  if (index >= m_sockets.size()) m_sockets.resize(index + 1);
  std::unique_ptr<MbapClient>& socket = m_sockets[index];
  if (socket) {
    socket->SetTarget(transport);
    return socket.get();
  }
  auto made = std::make_unique<MbapClient>(*this, transport, m_loop);
  if (!made->StartThread()) return nullptr;
  socket = std::move(made);
  return socket.get();
}

void MbapRequestCycle::Begin(MbapClient& socket, const MbapDestination& destination, CDevice& device) {
  m_socket = &socket;
  m_destination = destination;
  m_cycle.Begin(device);
}

bool MbapRequestCycle::Send(std::span<const std::uint8_t> pdu) {
  m_pduLength = std::min(pdu.size(), sizeof m_pdu);
  std::copy_n(pdu.begin(), m_pduLength, m_pdu);
  return Post();
}

// A request that cannot be sent counts as one without a reply: the next tick retries it or
// fails it.
bool MbapRequestCycle::Post() {
  const bool posted = m_socket->BuildRequest({m_pdu, m_pduLength}, m_destination);
  m_cycle.Sent(posted);
  return posted;
}

// No usable response within the client's time-out ends the attempt at the next tick.
void MbapRequestCycle::OnResponse(std::span<const std::uint8_t> pdu) {
  std::lock_guard lock(m_lock);
  if (pdu.empty()) {
    m_cycle.TimeOutNow();
  } else {
    m_cycle.Reply(pdu);
  }
}

void MbapRequestCycle::OnNoResponse(kit::LinkFailure why) {
  std::lock_guard lock(m_lock);
  if (m_failRefusedConnects && why == kit::LinkFailure::ConnectFailed) {
    m_cycle.FailNow();
  } else {
    m_cycle.TimeOutNow();
  }
}

std::uint32_t MbapRequestCycle::AdapterAddress() {
  DWORD address = 0;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&address);
  return address == 0 ? kit::kNoAdapter : address;
}

void MbapRequestCycle::OnTxFrame(std::span<const std::uint8_t> frame) { kit::CopySentFrame(m_channel, frame); }

void MbapRequestCycle::OnRxFrame(std::span<const std::uint8_t> frame) { kit::CopyReceivedFrame(m_channel, frame); }

// The adapter's name is asked for only here, so that requests copy no text.
void MbapRequestCycle::OnBindFailed() { kit::LogBindFailed(m_channel, m_bindFailedMessage); }

}  // namespace nx::modbus
