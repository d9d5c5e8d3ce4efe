// One interface card at run time, shared by every channel and socket that uses it: its kit
// device and dual-port memory, its start-up (self-tests, firmware download, enabling on the
// network) and stop, the requests posted through its request mailbox and the replies taken
// from its reply mailbox by its poll thread or its interrupt thread.
//
// Card memory is reached only through the kit's byte accesses, each one atomic. Every wait for
// the card polls its memory with a short pause on the tick source (GetTickCount), within the
// bound of that wait, so that a test's clock drives it and no core spins.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/ab_pccc/cardnet/card_kit.h"
#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/mailbox.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::cardnet {

// How the card layer logs its messages: the text `id` with the name it carries and, where the
// text has one, a number in front of the name (a PKTX channel, a resource ID).
class CardLog {
 public:
  virtual ~CardLog() = default;
  virtual void Log(UINT id, std::u16string_view name, std::optional<int> number) = 0;
};

// The resource of type "EXE" and that ID among the driver's card images, or nothing.
using CardImageFn = std::function<std::optional<std::span<const std::uint8_t>>(UINT id)>;

// The channel a card is attached for: its settings record and its name for messages.
struct CardOwner {
  CCardChannelProp* prop = nullptr;
  std::u16string channelName;
};

// What a socket's reply goes into: the data and its length, written by the card's reply
// thread and read by the socket's own thread, each under the buffer's lock.
struct CardReceiveBuffer {
  mutable sync::OrderedMutex lock{sync::LockLevel::kDriverLeaf};
  std::array<std::uint8_t, kReceiveBytes> data{};
  std::uint32_t length = 0;
};

// A manual-reset event the sockets wait on for their replies; waits run on the tick source.
class CardEvent {
 public:
  void Set();
  void Reset();
  // True when set within `timeoutMs` of the tick.
  bool Wait(DWORD timeoutMs);

 private:
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_changed;
  bool m_set = false;
};

class CDhpCard;

// One open card socket: its number, its receive buffer, the card it is attached to and the
// event its replies set. The registry changes the event and the card under its lock and the
// card's lock; the card's reply thread reads them under the card's lock.
class CDhpCardConnection {
 public:
  CDhpCardConnection(int socket, CardReceiveBuffer* buffer) : m_socket(socket), m_buffer(buffer) {}

  int Socket() const { return m_socket; }
  CardReceiveBuffer* Buffer() const { return m_buffer; }
  CDhpCard* Card() const { return m_card; }
  void SetCard(CDhpCard* card) { m_card = card; }
  CardEvent* ReadEvent() const { return m_readEvent; }
  void SetReadEvent(CardEvent* event) { m_readEvent = event; }
  int LastError() const { return m_lastError.load(); }
  void SetLastError(int error) { m_lastError.store(error); }

 private:
  const int m_socket;
  CardReceiveBuffer* const m_buffer;
  CDhpCard* m_card = nullptr;
  CardEvent* m_readEvent = nullptr;
  std::atomic<int> m_lastError{0};
};

inline constexpr std::size_t kCardTables = 16;

class CDhpCard {
 public:
  CDhpCard(CardLog& log, CardImageFn images, std::u16string boardName, int pktxChannel);
  ~CDhpCard();
  CDhpCard(const CDhpCard&) = delete;
  CDhpCard& operator=(const CDhpCard&) = delete;

  const std::u16string& BoardName() const { return m_boardName; }
  int PktxChannel() const { return m_pktxChannel; }
  int Attached() const { return m_attached; }
  bool Started() const { return m_started.load(); }
  bool InterruptMode() const { return m_interruptMode; }
  // Runs `change` under the card's lock, so that no reply is being delivered meanwhile.
  template <typename Change>
  void Locked(Change change) {
    std::lock_guard guard(m_lock);
    change();
  }

  // 0 when attached; else the socket error: 7 the card did not start, 1 the socket is attached.
  int Attach(CDhpCardConnection& connection, const CardOwner& owner);
  // The last connection halts and stops the card.
  void Detach(CDhpCardConnection& connection);
  // 0 when posted (`sent` = its length); else the socket error: 1 no socket, 11 the request
  // mailbox did not become free within 5 s, 12 a request the mailbox cannot hold.
  int PostRequest(CDhpCardConnection& connection, std::span<const std::uint8_t> request, std::size_t& sent);
  // Takes the waiting reply (from the poll thread, or the interrupt thread with `interrupt`).
  void DeliverReply(bool interrupt);

  // Start-up and stop (card_startup.cpp); under the card lock.
  bool StartCard();
  void StopCard();
  void HaltCard();
  bool SstOffline();

  // Waits on the tick source; `ready` polled between short pauses. True when it held.
  template <typename Ready>
  static bool WaitFor(DWORD timeoutMs, Ready ready);

 private:
  struct SocketRecord {
    CDhpCardConnection* connection = nullptr;
    CardOwner owner;  // the channel the socket is for
    int outstanding = 0;
    std::uint16_t cardTns = 0;
  };

  bool Sst() const { return IsSstCard(m_cardType); }
  DWORD State() const;
  void SetState(DWORD state);
  // Logs `id` once while `bit` of the family's state word (or word 1 or 2) is clear.
  void LogOnce(bool sstWord, int bit, UINT id, std::u16string_view name, std::optional<int> number = {});
  void ClearBit(bool sstWord, int bit);

  // Start-up steps (card_startup.cpp).
  bool StartMailboxFamily();
  bool StartSstFamily();
  void ReleaseStart(bool isa);
  int TestAndLoad();
  bool SelfTest();
  bool FillAndCheck(std::uint8_t value);
  bool RunTestImage(UINT id, int bit, UINT message);
  bool LoadImage(UINT id, std::size_t piece, bool refuseLarge);
  bool CheckKeyRegister();
  bool TestMemory();
  bool LoadLoader();
  int DownloadProtocol();
  bool EnableCard();
  void WriteLoadBlock();
  bool SstLoad(bool pci);
  bool SstStart();
  std::u16string KitBoardName() const;
  std::optional<std::span<const std::uint8_t>> Image(UINT id) const;

  void StartPoll();
  void StartInterruptThread();
  void StopInterruptThread();
  void StopPoll();
  void PollLoop();
  void InterruptLoop();
  std::span<std::uint8_t> BufferOf(std::size_t socket);
  void Delivered(std::size_t socket, std::size_t length);

  std::uint8_t Mem(std::size_t offset) const { return m_memory.Read(offset); }
  void SetMem(std::size_t offset, std::uint8_t value) { m_memory.Write(offset, value); }
  std::uint8_t Port(int offset) const;
  void SetPort(int offset, std::uint8_t value);

  CardLog& m_log;
  CardImageFn m_images;
  const std::u16string m_boardName;
  const int m_pktxChannel;
  KitDevice m_device;
  KitMemory m_memory;

  sync::OrderedRecursiveMutex m_lock{sync::LockLevel::kDriverCard};
  int m_attached = 0;
  std::array<std::unique_ptr<SocketRecord>, kCardSockets> m_sockets;
  LinkHeader m_lastHeader{};
  CardOwner m_owner;
  std::atomic<bool> m_started{false};
  bool m_firstRequest = true;
  bool m_interruptMode = false;
  CardNetwork m_network = CardNetwork::DhPlus;
  int m_cardType = kCardKt;
  int m_interrupt = kNoInterrupt;
  // Reply assembly buffer: a reply goes to its socket's buffer under that buffer's lock.
  std::array<std::uint8_t, kReceiveBytes> m_reply{};

  sync::OwnedThread m_poll;
  sync::OrderedMutex m_pollLock{sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_pollWake;
  bool m_pollStop = false;
  sync::OwnedThread m_interruptThread;
  std::atomic<bool> m_interruptStop{false};
};

// A pause of the card layer's waits between two looks at the card's memory.
inline constexpr DWORD kCardPollPauseMs = 1;

void PauseForCard(DWORD ms);
DWORD CardTick();

template <typename Ready>
bool CDhpCard::WaitFor(DWORD timeoutMs, Ready ready) {
  const DWORD start = CardTick();
  for (;;) {
    if (ready()) return true;
    if (nx::win::TickElapsed(CardTick(), start) >= timeoutMs) return ready();
    PauseForCard(kCardPollPauseMs);
  }
}

}  // namespace nx::cardnet
