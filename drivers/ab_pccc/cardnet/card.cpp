/*
 * Runs one interface card shared by several connections, each on its own socket. Attach starts the
 * card for the first connection and Detach halts it after the last; between them PostRequest
 * writes a request into the card's memory, and the poll or interrupt thread calls DeliverReply,
 * which copies the reply to the connection of its socket and sets that connection's event. The SST
 * family uses request and reply records with state bytes, the other cards a mailbox. m_lock guards
 * sockets, owner and card traffic; m_pollLock guards only the poll thread's stop flag.
 */
#include "drivers/ab_pccc/cardnet/card.h"

#include <mutex>

#include "drivers/ab_pccc/cardnet/sst_records.h"
#include "platform/sync/tick_wait.h"

namespace nx::cardnet {
namespace {

constexpr std::size_t kInterruptAck = 2056;

// SST family: the request and reply records and their state bytes.
constexpr std::size_t kSstReplyState = 2;
constexpr std::size_t kSstRequestState = 6;
constexpr std::size_t kSstInterrupt = 8;
constexpr std::uint8_t kSstReady = 4;
constexpr std::uint8_t kSstPost = 0x10;
constexpr std::uint8_t kSstReplyWaiting = 8;

constexpr DWORD kMailboxWaitMs = 5000;
constexpr DWORD kFirstRequestPauseMs = 1000;
constexpr DWORD kPollPeriodMs = 10;
constexpr DWORD kSstReplyWaitMs = 2000;
// How long the interrupt thread waits for the kit before it looks at its stop flag.
constexpr std::uint32_t kInterruptSliceMs = 20;

constexpr int kErrorNotConnected = 1;
constexpr int kErrorStartFailed = 7;
constexpr int kErrorMailboxBusy = 11;
constexpr int kErrorTooLong = 12;

}  // namespace

DWORD CardTick() { return GetTickCount(); }

void PauseForCard(DWORD ms) { sync::PauseOnTick(ms); }

// The event stays set after a Wait until Reset is called, so a Set that comes before the Wait is
// not lost.
void CardEvent::Set() {
  std::lock_guard guard(m_lock);
  m_set = true;
  m_changed.notify_all();
}

void CardEvent::Reset() {
  std::lock_guard guard(m_lock);
  m_set = false;
}

bool CardEvent::Wait(DWORD timeoutMs) {
  std::unique_lock guard(m_lock);
  return sync::WaitOnTick(m_changed, guard, timeoutMs, [this] { return m_set; });
}

CDhpCard::CDhpCard(CardLog& log, CardImageFn images, std::u16string boardName, int pktxChannel)
    : m_log(log), m_images(std::move(images)), m_boardName(std::move(boardName)), m_pktxChannel(pktxChannel) {}

// Both threads use this object, so they are joined before anything is torn down, and before m_lock
// is taken, because DeliverReply needs that lock to finish.
CDhpCard::~CDhpCard() {
  StopPoll();
  StopInterruptThread();
  std::lock_guard guard(m_lock);
  if (m_started.load()) StopCard();
}

DWORD CDhpCard::State() const { return m_owner.prop != nullptr ? m_owner.prop->CardState(Sst()) : 0; }

void CDhpCard::SetState(DWORD state) {
  if (m_owner.prop != nullptr) m_owner.prop->SetCardState(Sst(), state);
}

// Logs a message once per bit: with the word at 0x5, bit 3 (mask 0x8) logs and leaves 0xD, and
// later calls return early until ClearBit. The word lives in the owner's settings, so nothing is
// logged without an owner.
void CDhpCard::LogOnce(bool sstWord, int bit, UINT id, std::u16string_view name, std::optional<int> number) {
  if (m_owner.prop == nullptr) return;
  const DWORD word = m_owner.prop->CardState(sstWord);
  const DWORD mask = DWORD{1} << bit;
  if ((word & mask) != 0) return;
  m_owner.prop->SetCardState(sstWord, word | mask);
  m_log.Log(id, name, number);
}

void CDhpCard::ClearBit(bool sstWord, int bit) {
  if (m_owner.prop == nullptr) return;
  m_owner.prop->SetCardState(sstWord, m_owner.prop->CardState(sstWord) & ~(DWORD{1} << bit));
}

int CDhpCard::Attach(CDhpCardConnection& connection, const CardOwner& owner) {
  std::lock_guard guard(m_lock);
  ++m_attached;
  // The first connection, or one that finds the card not running, becomes the owner whose settings
  // the card is started with.
  if (m_attached == 1 || !m_started.load()) {
    m_owner = owner;
    if (!m_started.load() && !StartCard()) {
      --m_attached;
      return kErrorStartFailed;
    }
    StartPoll();
  }
  // A negative socket turns into a huge unsigned value, so the one comparison rejects it as well.
  const auto socket = static_cast<std::size_t>(connection.Socket());
  if (socket >= kCardSockets || m_sockets[socket] != nullptr) {
    --m_attached;
    return kErrorNotConnected;
  }
  m_sockets[socket] = std::make_unique<SocketRecord>();
  // The record keeps a plain pointer: the connection must be detached before it is destroyed, or a
  // late reply would be delivered to a dead object.
  m_sockets[socket]->connection = &connection;
  m_sockets[socket]->owner = owner;
  connection.SetCard(this);
  return 0;
}

void CDhpCard::Detach(CDhpCardConnection& connection) {
  const auto socket = static_cast<std::size_t>(connection.Socket());
  bool last = false;
  {
    std::lock_guard guard(m_lock);
    if (socket < kCardSockets && m_sockets[socket] != nullptr) {
      // The card goes on with another socket's channel when the one that started it leaves:
      // that channel's settings may go with it.
      const bool owner = m_sockets[socket]->owner.prop == m_owner.prop;
      m_sockets[socket].reset();
      if (owner) {
        for (const auto& record : m_sockets) {
          if (record != nullptr) {
            m_owner = record->owner;
            break;
          }
        }
      }
    }
    connection.SetCard(nullptr);
    if (m_attached > 0) --m_attached;
    last = m_attached == 0;
  }
  if (!last) return;
  // The poll and interrupt threads take the card's lock: they stop before the card is halted.
  StopPoll();
  StopInterruptThread();
  std::lock_guard guard(m_lock);
  // The lock was free while the threads were being joined, so another connection may have attached
  // meanwhile; the card is then left running.
  if (m_attached != 0 || !m_started.load()) return;
  if (Sst()) {
    SstOffline();
  } else {
    HaltCard();
  }
  StopCard();
}

// Holds m_lock throughout, including up to 5 seconds of waiting for a free mailbox and the pause
// of the first request, so no reply is delivered during that time.
int CDhpCard::PostRequest(CDhpCardConnection& connection, std::span<const std::uint8_t> request, std::size_t& sent) {
  std::lock_guard guard(m_lock);
  if (m_owner.prop != nullptr) m_owner.prop->SetCardFault(0);
  const auto socket = static_cast<std::size_t>(connection.Socket());
  if (socket >= kCardSockets || m_sockets[socket] == nullptr) return kErrorNotConnected;
  if (request.size() < kShortestReply) return kErrorTooLong;
  const bool free = WaitFor(
      kMailboxWaitMs, [this] { return Sst() ? Mem(kSstRequestState) == kSstReady : MailboxRequestFree(m_memory); });
  if (!free) {
    if (m_owner.prop != nullptr) m_owner.prop->SetCardFault(1);
    // The poll thread waits for the card's lock only between passes: let it go first.
    m_pollLock.lock();
    // Only asks the poll thread to end. Joining it here could deadlock, since it may be waiting in
    // DeliverReply for the m_lock this thread holds.
    m_pollStop = true;
    m_pollWake.notify_all();
    m_pollLock.unlock();
    return kErrorMailboxBusy;
  }
  SocketRecord& record = *m_sockets[socket];
  record.connection = &connection;
  // The first four request bytes are kept for DeliverReply, which passes them on when it takes a
  // reply.
  m_lastHeader = {request[0], request[1], request[2], request[3]};
  std::uint16_t cardTns = 0;
  if (Sst()) {
    const auto written = WriteSstRequest(m_memory, request, socket);
    if (!written) return kErrorTooLong;
    cardTns = *written;
  } else {
    const auto written = WriteMailboxRequest(m_memory, m_network, request, socket);
    if (!written) return kErrorTooLong;
    cardTns = *written;
  }
  record.cardTns = cardTns;
  ++record.outstanding;
  if (Sst()) {
    if (m_firstRequest) {
      PauseForCard(kFirstRequestPauseMs);
      m_firstRequest = false;
    }
    // The state byte is written last, once the whole record is in place, because it hands the
    // request to the card.
    SetMem(kSstRequestState, kSstPost);
  } else {
    // The second byte is released before the first, and the first request pauses between the two.
    ReleaseRequestSecondByte(m_memory);
    if (m_firstRequest) {
      PauseForCard(kFirstRequestPauseMs);
      m_firstRequest = false;
    }
    ReleaseRequestFirstByte(m_memory);
  }
  sent = request.size();
  return 0;
}

// Gives the shared staging buffer m_reply, not the connection's own, and an empty span when the
// socket has nobody to receive. Called with m_lock held.
std::span<std::uint8_t> CDhpCard::BufferOf(std::size_t socket) {
  if (socket >= kCardSockets || m_sockets[socket] == nullptr) return {};
  CDhpCardConnection* connection = m_sockets[socket]->connection;
  if (connection == nullptr || connection->Buffer() == nullptr) return {};
  return m_reply;
}

void CDhpCard::Delivered(std::size_t socket, std::size_t length) {
  SocketRecord& record = *m_sockets[socket];
  CDhpCardConnection& connection = *record.connection;
  {
    CardReceiveBuffer& buffer = *connection.Buffer();
    std::lock_guard guard(buffer.lock);
    std::copy(m_reply.begin(), m_reply.begin() + static_cast<std::ptrdiff_t>(length), buffer.data.begin());
    buffer.length = static_cast<std::uint32_t>(length);
  }
  // Set after the data and length are stored and the buffer's lock is released, so a woken reader
  // finds the complete reply.
  if (CardEvent* event = connection.ReadEvent()) event->Set();
  // One reply settles all requests counted as outstanding on the socket, not just one.
  record.outstanding = 0;
}

void CDhpCard::DeliverReply(bool interrupt) {
  std::lock_guard guard(m_lock);
  // The card may have been stopped while this thread waited for the lock; its memory must not be
  // touched then.
  if (!m_started.load()) return;
  if (Sst()) {
    // A clear top bit means this card raised no interrupt.
    if (interrupt && (Mem(kSstInterrupt) & 0x80) == 0) return;
    const TakenReply taken =
        TakeSstReply(m_memory, m_lastHeader, [this](std::size_t socket) { return BufferOf(socket); });
    if (taken.outcome == ReplyOutcome::Delivered) Delivered(taken.socket, taken.length);
    if (interrupt) {
      // Clears bits 1 and 2 of the port, then writes it again with bit 2 set: 0x07 becomes 0x01,
      // then 0x05. The interrupt byte loses its top bit last, after the reply was taken.
      const std::uint8_t port = Port(0) & 0xF9;
      SetPort(0, port);
      SetPort(0, port | 4);
      SetMem(kSstInterrupt, Mem(kSstInterrupt) & 0x7F);
    }
    return;
  }
  if (!MailboxReplyWaiting(m_memory)) {
    // Acknowledged even with no reply waiting, on a polled call too.
    SetMem(kInterruptAck, 1);
    return;
  }
  const TakenReply taken =
      TakeMailboxReply(m_memory, m_network, m_lastHeader, [this](std::size_t socket) { return BufferOf(socket); });
  if (taken.outcome == ReplyOutcome::Delivered) Delivered(taken.socket, taken.length);
  if (interrupt) SetMem(kInterruptAck, 1);
}

std::uint8_t CDhpCard::Port(int offset) const {
  // The SST PCI card has its ports in range 1, the other cards in range 0.
  return m_device.ReadPort(m_cardType == kCardSstPci ? 1 : 0, static_cast<std::uint32_t>(offset));
}

void CDhpCard::SetPort(int offset, std::uint8_t value) {
  m_device.WritePort(m_cardType == kCardSstPci ? 1 : 0, static_cast<std::uint32_t>(offset), value);
}

void CDhpCard::StartPoll() {
  if (m_poll.Owned()) {
    // A loop that ended by itself, as after a busy mailbox, still has to be joined before a new
    // one can start.
    if (!m_poll.Ended()) return;
    m_poll.Join(INFINITE);
  }
  {
    std::lock_guard guard(m_pollLock);
    // Cleared before the start, or the new loop would return at its first wait.
    m_pollStop = false;
  }
  m_poll.Start([this] { PollLoop(); });
}

void CDhpCard::StopPoll() {
  {
    std::lock_guard guard(m_pollLock);
    m_pollStop = true;
    m_pollWake.notify_all();
  }
  // The caller must not hold m_lock, which the loop may need to finish its pass.
  m_poll.Join(INFINITE);
}

void CDhpCard::PollLoop() {
  for (;;) {
    {
      std::unique_lock guard(m_pollLock);
      // Sleeps 10 ms between passes and wakes at once on a stop. The lock is dropped before
      // DeliverReply: PostRequest takes m_pollLock while holding m_lock, so the opposite order
      // could deadlock.
      if (sync::WaitOnTick(m_pollWake, guard, kPollPeriodMs, [this] { return m_pollStop; })) return;
    }
    // With interrupts in use the loop only idles, and stays stoppable.
    if (m_interrupt != kNoInterrupt || m_interruptMode) continue;
    if (Sst()) {
      // Waits for a reply, in short looks, as long as the card is not stopped.
      const bool waiting = WaitFor(kSstReplyWaitMs, [this] {
        if (Mem(kSstReplyState) == kSstReplyWaiting) return true;
        std::lock_guard guard(m_pollLock);
        return m_pollStop;
      });
      // The wait also succeeds on a stop, so the reply state is looked at again.
      if (waiting && Mem(kSstReplyState) == kSstReplyWaiting) DeliverReply(false);
    } else if (MailboxReplyWaiting(m_memory)) {
      DeliverReply(false);
    }
  }
}

void CDhpCard::StartInterruptThread() {
  m_interruptStop.store(false);
  m_interruptThread.Start([this] { InterruptLoop(); });
}

void CDhpCard::StopInterruptThread() {
  m_interruptStop.store(true);
  m_interruptThread.Join(INFINITE);
}

void CDhpCard::InterruptLoop() {
  while (!m_interruptStop.load()) {
    // The 20 ms slice bounds how long a stop goes unnoticed while no interrupt comes.
    if (m_device.WaitInterrupt(kInterruptSliceMs)) DeliverReply(true);
  }
}

}  // namespace nx::cardnet
