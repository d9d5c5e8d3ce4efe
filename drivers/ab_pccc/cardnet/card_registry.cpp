#include "drivers/ab_pccc/cardnet/card_registry.h"

#include <mutex>
#include <new>

namespace nx::cardnet {

CDhpCardRegistry::CDhpCardRegistry(CardLog& log, CardImageFn images) : m_log(log), m_images(std::move(images)) {}

CDhpCardRegistry::~CDhpCardRegistry() {
  std::lock_guard guard(m_lock);
  for (auto& connection : m_connections) {
    if (connection != nullptr && connection->Card() != nullptr) connection->Card()->Detach(*connection);
    connection.reset();
  }
  for (auto& card : m_cards) card.reset();
}

int CDhpCardRegistry::Fail(int error) {
  m_lastError = error;
  return kCardFailed;
}

CDhpCardConnection* CDhpCardRegistry::Connection(int socket) {
  if (socket < 0 || socket >= static_cast<int>(kCardSockets)) return nullptr;
  return m_connections[static_cast<std::size_t>(socket)].get();
}

int CDhpCardRegistry::CardSocket(CardReceiveBuffer* buffer) {
  std::lock_guard guard(m_lock);
  for (std::size_t slot = 0; slot < kCardSockets; ++slot) {
    if (m_connections[slot] != nullptr) continue;
    m_connections[slot] =
        std::unique_ptr<CDhpCardConnection>(new (std::nothrow) CDhpCardConnection(static_cast<int>(slot), buffer));
    if (m_connections[slot] == nullptr) return Fail(kCardErrorNoMemory);
    return static_cast<int>(slot);
  }
  return Fail(kCardErrorNoSocket);
}

int CDhpCardRegistry::CardConnect(int socket, const CardOwner& owner) {
  std::lock_guard guard(m_lock);
  CDhpCardConnection* connection = Connection(socket);
  if (connection == nullptr) return Fail(kCardErrorNotConnected);
  if (connection->Card() != nullptr || owner.prop == nullptr) {
    connection->SetLastError(kCardErrorNotConnected);
    return kCardFailed;
  }
  const std::u16string board = owner.prop->GetBoardName();
  const int pktxChannel = owner.prop->GetPktxChannel();
  CDhpCard* card = nullptr;
  for (auto& c : m_cards) {
    if (c != nullptr && c->BoardName() == board && c->PktxChannel() == pktxChannel) card = c.get();
  }
  if (card == nullptr) {
    for (auto& c : m_cards) {
      if (c != nullptr) continue;
      c = std::unique_ptr<CDhpCard>(new (std::nothrow) CDhpCard(m_log, m_images, board, pktxChannel));
      if (c == nullptr) {
        connection->SetLastError(kCardErrorNoMemory);
        return kCardFailed;
      }
      card = c.get();
      break;
    }
    if (card == nullptr) {
      connection->SetLastError(kCardErrorNoCard);
      return kCardFailed;
    }
  }
  const int error = card->Attach(*connection, owner);
  if (error != 0) {
    // A card no socket uses goes again; the next connect makes it anew.
    if (card->Attached() == 0) DeleteCard(card);
    connection->SetLastError(error);
    return kCardFailed;
  }
  connection->SetLastError(0);
  return kCardDone;
}

int CDhpCardRegistry::CardSend(int socket, std::span<const std::uint8_t> request) {
  std::lock_guard guard(m_lock);
  CDhpCardConnection* connection = Connection(socket);
  if (connection == nullptr) return Fail(kCardErrorNotConnected);
  CDhpCard* card = connection->Card();
  if (card == nullptr) {
    connection->SetLastError(kCardErrorNotConnected);
    return kCardFailed;
  }
  std::size_t sent = 0;
  const int error = card->PostRequest(*connection, request, sent);
  connection->SetLastError(error);
  return error == 0 ? static_cast<int>(sent) : kCardFailed;
}

int CDhpCardRegistry::CardEventSelect(int socket, CardEvent* event, int mode) {
  std::lock_guard guard(m_lock);
  CDhpCardConnection* connection = Connection(socket);
  if (connection == nullptr) return Fail(kCardErrorNotConnected);
  if (mode != 0 && mode != 1) {
    connection->SetLastError(kCardErrorBadMode);
    return kCardFailed;
  }
  CardEvent* chosen = mode == 1 ? event : nullptr;
  // A reply being delivered reads the event under the card's lock.
  if (CDhpCard* card = connection->Card()) {
    card->Locked([&] { connection->SetReadEvent(chosen); });
  } else {
    connection->SetReadEvent(chosen);
  }
  return kCardDone;
}

int CDhpCardRegistry::CardCloseSocket(int socket) {
  std::lock_guard guard(m_lock);
  CDhpCardConnection* connection = Connection(socket);
  if (connection == nullptr) return Fail(kCardErrorNotConnected);
  if (CDhpCard* card = connection->Card()) {
    card->Detach(*connection);
    if (card->Attached() == 0) DeleteCard(card);
  }
  m_connections[static_cast<std::size_t>(socket)].reset();
  return kCardDone;
}

int CDhpCardRegistry::CardGetLastError(int socket) {
  std::lock_guard guard(m_lock);
  if (socket == -1) return m_lastError;
  CDhpCardConnection* connection = Connection(socket);
  return connection != nullptr ? connection->LastError() : m_lastError;
}

void CDhpCardRegistry::DeleteCard(CDhpCard* card) {
  for (auto& c : m_cards) {
    if (c.get() == card) c.reset();
  }
}

CardEvent* CDhpCardRegistry::CardCreateEvent() { return new (std::nothrow) CardEvent; }
void CDhpCardRegistry::CardResetEvent(CardEvent* event) {
  if (event != nullptr) event->Reset();
}
void CDhpCardRegistry::CardCloseEvent(CardEvent* event) { delete event; }

int CDhpCardRegistry::CardsInUse() {
  std::lock_guard guard(m_lock);
  int count = 0;
  for (auto& c : m_cards) count += c != nullptr ? 1 : 0;
  return count;
}

int CDhpCardRegistry::SocketsOpen() {
  std::lock_guard guard(m_lock);
  int count = 0;
  for (auto& c : m_connections) count += c != nullptr ? 1 : 0;
  return count;
}

CDhpCard* CDhpCardRegistry::CardOf(int socket) {
  std::lock_guard guard(m_lock);
  CDhpCardConnection* connection = Connection(socket);
  return connection != nullptr ? connection->Card() : nullptr;
}

}  // namespace nx::cardnet
