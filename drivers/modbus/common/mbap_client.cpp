#include "drivers/modbus/common/mbap_client.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "drivers/protocols/modbus/mbap_framing.h"
#include "platform/net/socket_errors.h"

namespace nx::modbus {

using namespace std::chrono_literals;

namespace {

// The client whose I/O thread this is; null on other threads.
thread_local MbapClient* t_ioThreadOf = nullptr;

}  // namespace

// Receives a TCP response's bytes from the client's socket within the reply time-out.
class MbapClient::SocketSource final : public MbapByteSource {
 public:
  explicit SocketSource(MbapClient& client) : client_(client) {}
  bool ReceiveExactly(std::span<std::uint8_t> into) override {
    return into.empty() || client_.Receive(into) == into.size();
  }

 private:
  MbapClient& client_;
};

MbapClient::MbapClient(MbapClientOwner& owner, const MbapTransport& transport) : owner_(owner), transport_(transport) {}

MbapClient::~MbapClient() { Stop(); }

bool MbapClient::StartThread() {
  if (!stopWake_.IsValid()) return false;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void MbapClient::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workPosted_.notify_all();
  stopWake_.Set();
}

void MbapClient::Stop() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
  CloseSocket();
}

void MbapClient::SetTarget(const MbapTransport& transport) {
  if (transport.udp != transport_.udp) CloseSocket();
  transport_ = transport;
}

bool MbapClient::BuildRequest(std::span<const std::uint8_t> pdu, const MbapDestination& destination) {
  MbapClientOwner::Adapter adapter = owner_.GetAdapter();
  if (destination.port != destination_.port || adapter.address != adapterAddress_) CloseSocket();
  adapterAddress_ = adapter.address;
  adapterName_ = std::move(adapter.name);
  destination_ = destination;

  const std::uint16_t previous = transactionId_.load();
  const auto transaction = static_cast<std::uint16_t>(previous + 1);
  sendLength_ = kMbapFraming.wrap({.transaction = transaction, .unit = destination.unit}, pdu,
                                  std::span<std::uint8_t>(sendBuffer_));
  if (sendLength_ == 0) return false;
  previousTransactionId_ = previous;
  transactionId_.store(transaction);

  if (!socket_.IsOpen() || connectedAddress_ != destination.address) {
    PostWork(kConnect);
    return true;
  }
  if (transport_.interRequestDelayMs != 0) {
    PostWork(kDelayedSend);
    return true;
  }
  return SendRequest();
}

void MbapClient::Report(std::span<const std::uint8_t> pdu) {
  // A client being stopped tells its owner nothing more.
  if (!stopping_.load()) owner_.OnResponse(pdu);
}

void MbapClient::PostWork(int work) {
  {
    std::lock_guard lock(mutex_);
    work_ |= work;
  }
  workPosted_.notify_all();
}

void MbapClient::Run() {
  t_ioThreadOf = this;
  for (;;) {
    int work;
    {
      std::unique_lock lock(mutex_);
      workPosted_.wait(lock, [&] { return stopping_ || work_ != kNone; });
      if (stopping_) return;
      work = work_;
      work_ = kNone;
    }
    if (work & kConnect) ConnectAndSend();
    if (work & kDelayedSend) DelayedSend();
    if (work & kRead) ReadReply();
    RunAdoptedReads();
  }
}

void MbapClient::RunAdoptedReads() {
  // Each reply may lead its owner to post the next request, whose reply comes here in turn.
  while (adoptedRead_ != nullptr && !stopping_.load()) std::exchange(adoptedRead_, nullptr)->ReadReply();
  adoptedRead_ = nullptr;
}

void MbapClient::ConnectAndSend() {
  if (Connect()) {
    connectedAddress_ = destination_.address;
    if (SendRequest()) return;
  }
  Report({});
}

void MbapClient::DelayedSend() {
  {
    std::unique_lock lock(mutex_);
    if (workPosted_.wait_for(lock, std::chrono::milliseconds(transport_.interRequestDelayMs),
                             [&] { return stopping_.load(); })) {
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
  if (net::Socket::Create(transport_.udp ? net::Protocol::Udp : net::Protocol::Tcp, created) != 0 ||
      created.SetNonBlocking(true) != 0) {
    return false;
  }
  if (!transport_.udp) {
    if (created.SetOption(net::SocketOption::KeepAlive, 1) != 0 ||
        created.SetOption(net::SocketOption::Linger, 0) != 0) {
      return false;
    }
    created.SetOption(net::SocketOption::NoDelay, 1);  // small requests go out at once; optional
  }
  socket_ = std::move(created);
  badReplies_.store(0);
  return true;
}

bool MbapClient::ConnectSocket() {
  // All bits set is the broadcast address, never a device.
  if (destination_.address == kNoAdapter) {
    CloseSocket();
    return false;
  }
  if (adapterAddress_ != kNoAdapter) {
    if (socket_.Bind({adapterAddress_, 0}) != 0) {
      if (bindReport_) owner_.OnBindFailed(adapterName_);
      bindReport_ = false;
      CloseSocket();
      return false;
    }
    bindReport_ = true;
  }
  const net::Timeout timeout = std::chrono::seconds(transport_.connectTimeoutS);
  if (socket_.Connect({destination_.address, destination_.port}, timeout, &stopWake_) != 0) {
    CloseSocket();
    return false;
  }
  connected_.store(true);
  return true;
}

void MbapClient::CloseSocket() {
  socket_.Close();
  connected_.store(false);
}

bool MbapClient::SendRequest() {
  DrainInput();
  const std::span<const std::uint8_t> frame(sendBuffer_, sendLength_);
  owner_.OnTxFrame(frame);
  const net::Timeout timeout{destination_.replyTimeoutMs};
  // A request nearly always finds room at once: wait for it only when it does not.
  std::size_t sent = 0;
  int error = socket_.Send(frame.data(), frame.size(), sent);
  if (error == WSAEWOULDBLOCK) error = 0;
  if (error == 0 && sent < frame.size()) {
    std::size_t rest = 0;
    error = socket_.SendAll(frame.data() + sent, frame.size() - sent, rest, timeout, &stopWake_);
  }
  if (error != 0) {
    CloseSocket();
    return false;
  }
  // Sent on the I/O thread of a sibling: that thread receives the reply once the owner's
  // OnResponse that posted this request returns, instead of waking this client's thread.
  MbapClient* thread = t_ioThreadOf;
  if (thread != nullptr && thread != this && &thread->owner_ == &owner_) {
    thread->adoptedRead_ = this;
  } else {
    PostWork(kRead);
  }
  return true;
}

void MbapClient::DrainInput() {
  std::uint8_t discard[kMbapClientBufferSize];
  std::size_t received = 0;
  while (socket_.Receive(discard, sizeof discard, received) == 0 && received > 0) {
    std::this_thread::yield();
  }
}

std::size_t MbapClient::Receive(std::span<std::uint8_t> into) {
  const net::Deadline deadline(net::Timeout{destination_.replyTimeoutMs});
  // The rest of a reply whose first bytes came is usually there already: try before waiting.
  bool tryFirst = !std::exchange(firstReplyWait_, false);
  std::size_t got = 0;
  while (got < into.size()) {
    std::size_t received = 0;
    int error = WSAEWOULDBLOCK;
    if (std::exchange(tryFirst, true)) error = socket_.Receive(into.data() + got, into.size() - got, received);
    if (error == WSAEWOULDBLOCK) {
      error = socket_.Receive(into.data() + got, into.size() - got, received, deadline.Remaining(), &stopWake_);
    }
    if (error == WSAEWOULDBLOCK) continue;  // readiness that went away
    if (error != 0 || received == 0) {
      CloseSocket();
      return 0;
    }
    owner_.OnRxFrame(into.subspan(got, received));
    got += received;
    if (transport_.udp) break;
  }
  return got;
}

void MbapClient::ReadReply() {
  firstReplyWait_ = true;
  if (transport_.udp) {
    ReadReplyUdp();
  } else {
    ReadReplyTcp();
  }
}

void MbapClient::ReadReplyTcp() {
  SocketSource source(*this);
  const TransactionIds ids{transactionId_.load(), previousTransactionId_};
  const TcpReply reply = ReadTcpReply(source, ids, responsePdu_);
  switch (reply.outcome) {
    case ReplyOutcome::Matched:
      badReplies_.store(0);
      Report({responsePdu_, reply.pduLength});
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
  const TransactionIds ids{transactionId_.load(), previousTransactionId_};
  // One byte more than a datagram may hold, so that an oversized one shows.
  std::uint8_t datagram[kMbapClientBufferSize + 1];
  for (;;) {
    const std::size_t length = Receive(datagram);
    const UdpReply reply = MatchDatagram({datagram, length}, ids);
    switch (reply.match) {
      case DatagramMatch::Previous:
        continue;
      case DatagramMatch::Matched:
        badReplies_.store(0);
        std::copy(reply.pdu.begin(), reply.pdu.end(), responsePdu_);
        Report({responsePdu_, reply.pdu.size()});
        return;
      case DatagramMatch::Incomplete:
        badReplies_.store(0);
        Report({});
        return;
      case DatagramMatch::Bad:
        OnBadReply(0);
        return;
    }
  }
}

void MbapClient::OnBadReply(std::size_t declaredPdu) {
  if (badReplies_.fetch_add(1) + 1 > kMaxBadReplies) {
    CloseSocket();
  } else if (socket_.IsOpen() && declaredPdu > 0) {
    // The rest of the bad response, and whatever follows it, is stale: drop it. A peer that
    // sends nothing more within the reply time-out is given up.
    int error = 0;
    const net::Timeout timeout{destination_.replyTimeoutMs};
    if (net::WaitReady(socket_.Fd(), net::Direction::Read, timeout, &stopWake_, error) == net::PollResult::Ready) {
      DrainInput();
    } else {
      CloseSocket();
    }
  }
  Report({});
}

}  // namespace nx::modbus
