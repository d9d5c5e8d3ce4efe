// The driver's card sockets and cards: a socket-like interface over the interface cards, for
// the channels' transactions. Socket numbers run 0-99; a card is shared by every socket whose
// channel names the same board and PKTX channel, and up to 16 cards are in use at once.
// Results follow the socket convention: -1 is a failure with its error in the last error, -2
// a success of an operation that returns no count.
#pragma once

#include <array>
#include <memory>

#include "drivers/ab_pccc/cardnet/card.h"

namespace nx::cardnet {

// Socket errors.
enum CardSocketError : int {
  kCardErrorNone = 0,
  kCardErrorNotConnected = 1,  // also: the socket is already connected
  kCardErrorWouldBlock = 2,
  kCardErrorNoSocket = 3,
  kCardErrorNoMemory = 4,
  kCardErrorBadMode = 6,
  kCardErrorStartFailed = 7,
  kCardErrorNoCard = 10,
  kCardErrorMailboxBusy = 11,
  kCardErrorTooLong = 12,
};

inline constexpr int kCardFailed = -1;
inline constexpr int kCardDone = -2;

class CDhpCardRegistry {
 public:
  CDhpCardRegistry(CardLog& log, CardImageFn images);
  // Every connection and card left goes (the cards are halted and stopped).
  ~CDhpCardRegistry();
  CDhpCardRegistry(const CDhpCardRegistry&) = delete;
  CDhpCardRegistry& operator=(const CDhpCardRegistry&) = delete;

  int CardSocket(CardReceiveBuffer* buffer);
  int CardConnect(int socket, const CardOwner& owner);
  int CardSend(int socket, std::span<const std::uint8_t> request);
  // Mode 0 clears the socket's read event, 1 sets it; any other mode fails with error 6.
  int CardEventSelect(int socket, CardEvent* event, int mode);
  int CardCloseSocket(int socket);
  int CardGetLastError(int socket);

  static CardEvent* CardCreateEvent();
  static void CardResetEvent(CardEvent* event);
  static void CardCloseEvent(CardEvent* event);

  // For tests: the cards in use and the sockets open.
  int CardsInUse();
  int SocketsOpen();
  CDhpCard* CardOf(int socket);

 private:
  CDhpCardConnection* Connection(int socket);
  int Fail(int error);
  void DeleteCard(CDhpCard* card);

  CardLog& m_log;
  CardImageFn m_images;
  sync::OrderedRecursiveMutex m_lock{sync::LockLevel::kDriverRegistry};
  std::array<std::unique_ptr<CDhpCardConnection>, kCardSockets> m_connections;
  std::array<std::unique_ptr<CDhpCard>, kCardTables> m_cards;
  int m_lastError = 0;
};

}  // namespace nx::cardnet
