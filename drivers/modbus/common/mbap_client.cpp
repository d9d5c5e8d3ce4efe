#include "drivers/modbus/common/mbap_client.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <system_error>
#include <utility>

#include "drivers/protocols/modbus/mbap_framing.h"
#include "platform/net/socket_errors.h"
#include "platform/sync/os_thread.h"
#include "platform/sync/thread.h"

namespace nx::modbus {

using namespace std::chrono_literals;

namespace {

// The client whose I/O thread this is; null on other threads.
thread_local MbapClient* t_ioThreadOf = nullptr;

}  // namespace

// Receives a TCP response's bytes from the client's socket, each ask within the reply time-out.
class MbapClient::SocketSource final : public MbapByteSource {
 public:
  explicit SocketSource(MbapClient& client) : m_client(client) {}
  bool ReceiveExactly(std::span<std::uint8_t> into) override {
    const net::Deadline deadline(net::Timeout{m_client.m_destination.replyTimeoutMs});
    return m_client.m_stream.Take(into,
                                  [&](std::span<std::uint8_t> room) { return m_client.ReceiveSome(room, deadline); });
  }

 private:
  MbapClient& m_client;
};

MbapClient::MbapClient(MbapClientOwner& owner, const MbapTransport& transport)
    : m_owner(owner), m_transport(transport) {}

MbapClient::~MbapClient() { Stop(); }

bool MbapClient::StartThread() {
  if (!m_stopWake.IsValid()) return false;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void MbapClient::RequestStop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    // Ends a receive that waits in the kernel; the waiting thread then closes the socket. Only
    // the receiving side: that sends nothing, and the connection still ends with the reset of
    // its close.
    if (m_socket.IsOpen()) m_socket.Shutdown(net::ShutdownHow::Receive);
  }
  m_workPosted.notify_all();
  m_stopWake.Set();
}

void MbapClient::Join() {
  RequestStop();
  if (m_thread.joinable()) m_thread.join();
}

void MbapClient::Stop() {
  Join();
  CloseSocket();
}

void MbapClient::SetTarget(const MbapTransport& transport) {
  if (transport.udp != m_transport.udp) CloseSocket();
  m_transport = transport;
}

bool MbapClient::BuildRequest(std::span<const std::uint8_t> pdu, const MbapDestination& destination) {
  const std::uint32_t adapter = m_owner.AdapterAddress();
  if (destination.port != m_destination.port || adapter != m_adapterAddress) CloseSocket();
  m_adapterAddress = adapter;
  m_destination = destination;

  const std::uint16_t previous = m_transactionId.load();
  const auto transaction = static_cast<std::uint16_t>(previous + 1);
  m_sendLength = kMbapFraming.wrap({.transaction = transaction, .unit = destination.unit}, pdu,
                                   std::span<std::uint8_t>(m_sendBuffer));
  if (m_sendLength == 0) return false;
  m_previousTransactionId = previous;
  m_transactionId.store(transaction);

  if (!m_socket.IsOpen() || m_connectedAddress != destination.address) {
    PostWork(kConnect);
    return true;
  }
  if (m_transport.interRequestDelayMs != 0) {
    PostWork(kDelayedSend);
    return true;
  }
  return SendRequest();
}

void MbapClient::Report(std::span<const std::uint8_t> pdu) {
  // A client being stopped tells its owner nothing more.
  if (!m_stopping.load()) m_owner.OnResponse(pdu);
}

void MbapClient::PostWork(int work) {
  {
    std::lock_guard lock(m_mutex);
    m_work |= work;
  }
  m_workPosted.notify_all();
}

void MbapClient::Run() {
  // A socket thread started from a time-critical timer pass would inherit its real-time
  // priority: it waits on peers and must never starve the rest of the system.
  sync::ApplyThreadPriority(sync::CurrentOsThreadId(), THREAD_PRIORITY_NORMAL);
  t_ioThreadOf = this;
  for (;;) {
    int work;
    {
      std::unique_lock lock(m_mutex);
      m_workPosted.wait(lock, [&] { return m_stopping || m_work != kNone; });
      if (m_stopping) return;
      work = m_work;
      m_work = kNone;
    }
    if (work & kConnect) ConnectAndSend();
    if (work & kDelayedSend) DelayedSend();
    if (work & kRead) ReadReply();
    RunAdoptedReads();
  }
}

void MbapClient::RunAdoptedReads() {
  // Each reply may lead its owner to post the next request, whose reply comes here in turn.
  while (m_adoptedRead != nullptr && !m_stopping.load()) std::exchange(m_adoptedRead, nullptr)->ReadReply();
  m_adoptedRead = nullptr;
}

void MbapClient::ConnectAndSend() {
  if (Connect()) {
    m_connectedAddress = m_destination.address;
    if (SendRequest()) return;
  }
  Report({});
}

void MbapClient::DelayedSend() {
  {
    std::unique_lock lock(m_mutex);
    if (m_workPosted.wait_for(lock, std::chrono::milliseconds(m_transport.interRequestDelayMs),
                              [&] { return m_stopping.load(); })) {
      return;
    }
  }
  if (!SendRequest()) Report({});
}

bool MbapClient::Connect() {
  CloseSocket();
  return CreateSocket() && ConnectSocket();
}

bool MbapClient::CreateSocket() {
  net::Socket created;
  if (net::Socket::Create(m_transport.udp ? net::Protocol::Udp : net::Protocol::Tcp, created) != 0 ||
      created.SetNonBlocking(true) != 0) {
    return false;
  }
  if (!m_transport.udp) {
    if (created.SetOption(net::SocketOption::KeepAlive, 1) != 0 ||
        created.SetOption(net::SocketOption::Linger, 0) != 0) {
      return false;
    }
    created.SetOption(net::SocketOption::NoDelay, 1);  // small requests go out at once; optional
  }
  {
    std::lock_guard lock(m_mutex);
    m_socket = std::move(created);
  }
  m_receiveTimeoutMs = 0;
  m_badReplies.store(0);
  return true;
}

bool MbapClient::ConnectSocket() {
  // All bits set is the broadcast address, never a device.
  if (m_destination.address == kNoAdapter) {
    CloseSocket();
    return false;
  }
  if (m_adapterAddress != kNoAdapter) {
    if (m_socket.Bind({m_adapterAddress, 0}) != 0) {
      if (m_bindReport) m_owner.OnBindFailed();
      m_bindReport = false;
      CloseSocket();
      return false;
    }
    m_bindReport = true;
  }
  const net::Timeout timeout = std::chrono::seconds(m_transport.connectTimeoutS);
  if (m_socket.Connect({m_destination.address, m_destination.port}, timeout, &m_stopWake) != 0 ||
      (!m_transport.udp && m_socket.SetNonBlocking(false) != 0)) {
    CloseSocket();
    return false;
  }
  m_connected.store(true);
  return true;
}

void MbapClient::CloseSocket() {
  {
    std::lock_guard lock(m_mutex);
    m_socket.Close();
  }
  m_stream.Drop();
  m_drainBeforeSend = false;
  m_connected.store(false);
}

bool MbapClient::SendRequest() {
  if (m_transport.udp || std::exchange(m_drainBeforeSend, false)) DrainInput();
  const std::span<const std::uint8_t> frame(m_sendBuffer, m_sendLength);
  m_owner.OnTxFrame(frame);
  const net::Timeout timeout{m_destination.replyTimeoutMs};
  // A request nearly always finds room at once: wait for it only when it does not.
  std::size_t sent = 0;
  int error = m_socket.Send(frame.data(), frame.size(), sent, net::SendMode::NoWait);
  if (error == WSAEWOULDBLOCK) error = 0;
  if (error == 0 && sent < frame.size()) {
    std::size_t rest = 0;
    error = m_socket.SendAll(frame.data() + sent, frame.size() - sent, rest, timeout, &m_stopWake);
  }
  if (error != 0) {
    CloseSocket();
    return false;
  }
  // Sent on this client's I/O thread or a sibling's: that thread receives the reply once the
  // owner's OnResponse that posted this request returns, with no hand-over through the work
  // queue and no wake-up of another thread.
  MbapClient* thread = t_ioThreadOf;
  if (thread != nullptr && &thread->m_owner == &m_owner) {
    thread->m_adoptedRead = this;
  } else {
    PostWork(kRead);
  }
  return true;
}

void MbapClient::DrainInput() {
  m_stream.Drop();
  std::uint8_t discard[kMbapClientBufferSize];
  std::size_t received = 0;
  while (m_socket.Receive(discard, sizeof discard, received, net::ReceiveMode::NoWait) == 0 && received > 0) {
    std::this_thread::yield();
  }
}

std::size_t MbapClient::ReceiveSome(std::span<std::uint8_t> into, const net::Deadline& deadline) {
  // The rest of a response whose first bytes came is usually there already: try before
  // waiting. The first bytes of a response seldom are.
  const bool firstWait = std::exchange(m_firstReplyWait, false);
  if (firstWait && !m_transport.udp && m_destination.replyTimeoutMs != 0) return ReceiveFirst(into);
  for (;;) {
    std::size_t received = 0;
    int error = WSAEWOULDBLOCK;
    if (!firstWait) error = m_socket.Receive(into.data(), into.size(), received, net::ReceiveMode::NoWait);
    if (error == WSAEWOULDBLOCK) {
      error = m_socket.Receive(into.data(), into.size(), received, deadline.Remaining(), &m_stopWake);
    }
    if (error == WSAEWOULDBLOCK) continue;  // readiness that went away
    if (error != 0 || received == 0) {
      CloseSocket();
      return 0;
    }
    m_owner.OnRxFrame(into.first(received));
    return received;
  }
}

std::size_t MbapClient::ReceiveFirst(std::span<std::uint8_t> into) {
  const std::uint32_t timeoutMs = std::min<std::uint32_t>(m_destination.replyTimeoutMs, INT_MAX);
  int error = 0;
  if (timeoutMs != m_receiveTimeoutMs) {
    error = m_socket.SetOption(net::SocketOption::ReceiveTimeout, static_cast<int>(timeoutMs));
    m_receiveTimeoutMs = error == 0 ? timeoutMs : 0;
  }
  // A stop asked before the socket was there to shut down.
  if (m_stopping.load()) error = WSAEINTR;
  std::size_t received = 0;
  if (error == 0) error = m_socket.Receive(into.data(), into.size(), received);  // WSAEWOULDBLOCK: timed out
  if (error != 0 || received == 0) {
    CloseSocket();
    return 0;
  }
  m_owner.OnRxFrame(into.first(received));
  return received;
}

void MbapClient::ReadReply() {
  m_firstReplyWait = true;
  if (m_transport.udp) {
    ReadReplyUdp();
  } else {
    ReadReplyTcp();
  }
}

void MbapClient::ReadReplyTcp() {
  SocketSource source(*this);
  const TransactionIds ids{m_transactionId.load(), m_previousTransactionId};
  const TcpReply reply = ReadTcpReply(source, ids, m_responsePdu);
  switch (reply.outcome) {
    case ReplyOutcome::Matched:
      m_badReplies.store(0);
      // Bytes beyond the response are no answer to anything: dropped before the next request.
      m_drainBeforeSend = m_stream.Kept() != 0;
      Report({m_responsePdu, reply.pduLength});
      return;
    case ReplyOutcome::Incomplete:
      Report({});
      return;
    case ReplyOutcome::Bad:
      OnBadReply(reply.declaredPdu);
      return;
  }
}

void MbapClient::ReadReplyUdp() {
  const TransactionIds ids{m_transactionId.load(), m_previousTransactionId};
  // One byte more than a datagram may hold, so that an oversized one shows.
  std::uint8_t datagram[kMbapClientBufferSize + 1];
  for (;;) {
    const std::size_t length = ReceiveSome(datagram, net::Deadline(net::Timeout{m_destination.replyTimeoutMs}));
    const UdpReply reply = MatchDatagram({datagram, length}, ids);
    switch (reply.match) {
      case DatagramMatch::Previous:
        continue;
      case DatagramMatch::Matched:
        m_badReplies.store(0);
        std::copy(reply.pdu.begin(), reply.pdu.end(), m_responsePdu);
        Report({m_responsePdu, reply.pdu.size()});
        return;
      case DatagramMatch::Incomplete:
        m_badReplies.store(0);
        Report({});
        return;
      case DatagramMatch::Bad:
        OnBadReply(0);
        return;
    }
  }
}

void MbapClient::OnBadReply(std::size_t declaredPdu) {
  if (m_badReplies.fetch_add(1) + 1 > kMaxBadReplies) {
    CloseSocket();
  } else if (m_socket.IsOpen() && declaredPdu > 0) {
    // The rest of the bad response, and whatever follows it, is stale: drop it. When the rest
    // has not all come yet, a peer that sends nothing more within the reply time-out is given
    // up.
    const bool restKept = m_stream.Kept() >= declaredPdu;
    int error = 0;
    const net::Timeout timeout{m_destination.replyTimeoutMs};
    if (restKept ||
        net::WaitReady(m_socket.Fd(), net::Direction::Read, timeout, &m_stopWake, error) == net::PollResult::Ready) {
      DrainInput();
    } else {
      CloseSocket();
    }
  }
  Report({});
}

}  // namespace nx::modbus
