#include "drivers/ab_pccc/pcccnet/eth_connection.h"

#include <mutex>

namespace nx::pcccnet {
namespace {

namespace encap = pccc::encap;

// Replies of older commands are dropped while a command's reply is awaited, this many at most.
constexpr kit::SequenceRules kTnsRules{.field = {encap::kTnsOffset, 2, true}, .staleWindow = 0x7FFF, .skipLimit = 32};

kit::LinkRules RulesOf(const EthPeer& peer) {
  kit::LinkRules rules = peer.udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = peer.connectTimeoutMs;
  // A try that got no reply is sent again on the same socket; the worker closes it once the
  // tries are spent.
  rules.closeOnTimeOut = false;
  rules.maxBadReplies = 0;
  rules.drainBeforeSend = true;
  rules.receiveCapacity = encap::kMaxFrameBytes;
  return rules;
}

kit::LinkPeer LinkPeerOf(const EthPeer& peer) { return {{peer.address, peer.port}, peer.adapter, 0}; }

}  // namespace

EthConnection::Framer::Framer()
    : m_length(kit::LengthField{.headerLength = encap::kHeaderBytes,
                                .offset = encap::kLengthOffset,
                                .width = 2,
                                .bigEndian = true,
                                .maxFrame = encap::kMaxFrameBytes}) {}

kit::Framer::Result EthConnection::Framer::Scan(std::span<const std::uint8_t> bytes) const {
  const Result result = m_length.Scan(bytes);
  if (result.status == Status::Bad) m_oversize.store(true);
  return result;
}

EthConnection::Matcher::Matcher() : m_numbers(kTnsRules) {}

kit::Matcher::Verdict EthConnection::Matcher::Judge(std::span<const std::uint8_t> frame) {
  if (frame.size() == encap::kHeaderBytes && frame[1] == encap::kConnectSubmode) return Verdict::Accept;
  return m_numbers.Judge(frame);
}

EthConnection::EthConnection(const EthPeer& peer, EthConnectionEvents events)
    : m_events(std::move(events)),
      m_peer(peer),
      m_stream(m_framer, m_matcher, RulesOf(peer), this),
      m_datagram(m_framer, m_matcher, RulesOf({.udp = true}), this) {
  m_stream.TheLink().SetSession(this);
  m_datagram.TheLink().SetSession(this);
}

EthConnection::~EthConnection() { Close(); }

void EthConnection::UpdatePeer(const EthPeer& peer) {
  std::lock_guard guard(m_peerLock);
  if (peer == m_peer) return;
  m_peer = peer;
  m_peerChanged = true;
  m_registered.store(false);
}

void EthConnection::Register(const encap::ConnectionId& id) {
  m_id = id;
  m_registered.store(true);
}

void EthConnection::Prepare() {
  {
    std::lock_guard guard(m_peerLock);
    if (!m_peerChanged) return;
    m_peerChanged = false;
    m_linkPeer = m_peer;
  }
  Close();
  if (m_linkPeer.udp) {
    m_datagram.TheLink().SetRules(RulesOf(m_linkPeer));
  } else {
    m_stream.TheLink().SetRules(RulesOf(m_linkPeer));
  }
}

void EthConnection::Close() {
  m_stream.Close();
  m_datagram.Close();
  m_registered.store(false);
}

void EthConnection::Interrupt() {
  m_stream.Interrupt();
  m_datagram.Interrupt();
}

int EthConnection::Send(std::span<const std::uint8_t> bytes) {
  m_pending.assign(bytes.begin(), bytes.end());
  return static_cast<int>(bytes.size());
}

kit::SyncOutcome EthConnection::Request(std::span<const std::uint8_t> frame, DWORD timeoutMs) {
  const kit::LinkPeer peer = LinkPeerOf(m_linkPeer);
  if (m_linkPeer.address == 0xFFFFFFFFu) return kit::SyncOutcome::Failed(kit::LinkFailure::ConnectFailed);
  return m_linkPeer.udp ? m_datagram.Request(peer, frame, timeoutMs) : m_stream.Request(peer, frame, timeoutMs);
}

pccc::PcccConnection::Wait EthConnection::WaitForData(DWORD timeoutMs, std::vector<std::uint8_t>& reply) {
  if (m_pending.empty()) return Wait::Failed;
  Prepare();
  const std::vector<std::uint8_t> frame = std::move(m_pending);
  m_pending.clear();
  const kit::SyncOutcome outcome = Request(frame, timeoutMs);
  if (outcome.replied) {
    reply.assign(outcome.reply.begin(), outcome.reply.end());
    return Wait::Reply;
  }
  switch (outcome.why) {
    case kit::LinkFailure::TimedOut:
      return Wait::TimedOut;
    case kit::LinkFailure::ConnectFailed:
    case kit::LinkFailure::BindFailed:
    case kit::LinkFailure::SendFailed:
      return Wait::Refused;
    case kit::LinkFailure::BadReply:
    case kit::LinkFailure::NoRetry:
    case kit::LinkFailure::Truncated:
      if (m_events.frameError) m_events.frameError();
      // A reply too long to take: flushed by the link, and the connection starts afresh.
      if (m_framer.TakeOversize()) Close();
      return Wait::Failed;
    default:
      return Wait::Failed;
  }
}

void EthConnection::OnBindFailed() {
  if (m_events.bindFailed) m_events.bindFailed();
}

}  // namespace nx::pcccnet
