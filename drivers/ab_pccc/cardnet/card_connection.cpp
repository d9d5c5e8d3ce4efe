/*
 * Carries a channel's traffic over one registry socket. Open takes the socket, binds an event to
 * it and connects; Send posts a request; WaitForData waits on the event, then copies the reply out
 * under the buffer's lock.
 */
#include "drivers/ab_pccc/cardnet/card_connection.h"

#include <mutex>
#include <thread>

namespace nx::cardnet {

bool CardConnection::Open() {
  Close();
  m_socket = m_registry.CardSocket(&m_buffer);
  if (m_socket < 0) return false;
  m_event = CDhpCardRegistry::CardCreateEvent();
  if (m_event == nullptr || m_registry.CardEventSelect(m_socket, m_event, 1) == kCardFailed) {
    Close();
    return false;
  }
  const int connected = m_registry.CardConnect(m_socket, m_owner);
  // A connect that would block still counts as open; any other failure gives the event and the
  // socket back.
  if (connected == kCardDone ||
      (connected == kCardFailed && m_registry.CardGetLastError(m_socket) == kCardErrorWouldBlock)) {
    return true;
  }
  Close();
  return false;
}

void CardConnection::Close() {
  if (m_socket < 0) return;
  if (m_event != nullptr) {
    // Unbound before it is closed, so that the card's reply thread does not set a closed event.
    m_registry.CardEventSelect(m_socket, m_event, 0);
    CDhpCardRegistry::CardCloseEvent(m_event);
    m_event = nullptr;
  }
  m_registry.CardCloseSocket(m_socket);
  m_socket = -1;
  std::this_thread::yield();
}

int CardConnection::Send(std::span<const std::uint8_t> bytes) {
  const int sent = m_registry.CardSend(m_socket, bytes);
  if (sent != kCardFailed) return sent;
  return m_registry.CardGetLastError(m_socket) == kCardErrorWouldBlock ? 0 : -1;
}

CardConnection::Wait CardConnection::WaitForData(DWORD timeoutMs, std::vector<std::uint8_t>& reply) {
  if (m_event == nullptr || !m_event->Wait(timeoutMs)) return Wait::TimedOut;
  // Reset before the copy, so that a reply arriving afterwards leaves the event set for the next
  // wait.
  m_event->Reset();
  if (m_registry.CardGetLastError(m_socket) != 0) return Wait::Failed;
  std::lock_guard guard(m_buffer.lock);
  reply.assign(m_buffer.data.begin(), m_buffer.data.begin() + m_buffer.length);
  return Wait::Reply;
}

}  // namespace nx::cardnet
