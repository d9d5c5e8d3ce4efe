/*
 * Sends Modbus requests over TCP or UDP and returns the response PDUs to an owner. BuildRequest
 * adds the MBAP header and passes the frame to the link chosen by the current transport; the
 * link's answer comes back through Links to the owner. Both links exist for the client's whole
 * life, so a change of protocol only selects the other one.
 */
#include "drivers/kit/modbus_tcp/mbap_client.h"

#include <atomic>
#include <memory>

#include "drivers/kit/modbus_tcp/mbap_link.h"
#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {
namespace {

// The time-out comes in seconds and the link takes milliseconds: the default 3 becomes 3000. The
// receive capacity is 1024 bytes for TCP and 512 for UDP.
kit::LinkRules RulesFor(const MbapTransport& transport) {
  kit::LinkRules rules = transport.udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = transport.connectTimeoutS * 1000;
  rules.interRequestDelayMs = transport.interRequestDelayMs;
  // Room for two of the longest responses in the stream, or one datagram.
  rules.receiveCapacity = transport.udp ? kMbapClientBufferSize : 2 * kMbapClientBufferSize;
  return rules;
}

MbapTransport WithProtocol(MbapTransport transport, bool udp) {
  transport.udp = udp;
  return transport;
}

}  // namespace

class MbapClient::Links final : public kit::LinkOwner {
 public:
  Links(MbapClientOwner& owner, const MbapTransport& transport, std::unique_ptr<kit::EventLoop> ownLoop,
        kit::EventLoop& loop)
      : m_owner(owner),
        m_ownLoop(std::move(ownLoop)),
        m_loop(loop),
        tcp(loop, *this, m_tcpFramer, m_tcpMatcher, RulesFor(WithProtocol(transport, false))),
        udp(loop, *this, m_udpFramer, m_udpMatcher, RulesFor(WithProtocol(transport, true))) {}

  kit::Link& For(bool datagrams) {
    if (datagrams) return udp;
    return tcp;
  }
  bool Start() { return m_loop.Start(); }
  // A loop passed in by the channel is not stopped here, since other clients may run on it.
  void EndOwnLoop() {
    if (m_ownLoop) m_ownLoop->Stop();
  }

  void OnReply(std::span<const std::uint8_t> frame) override {
    // A client being stopped tells its owner nothing more.
    if (!stopping.load()) m_owner.OnResponse(frame.subspan(kMbapHeaderLength));
  }
  void OnNoReply(kit::LinkFailure why) override {
    if (!stopping.load()) m_owner.OnNoResponse(why);
  }
  void OnTxFrame(std::span<const std::uint8_t> frame) override { m_owner.OnTxFrame(frame); }
  void OnRxFrame(std::span<const std::uint8_t> frame) override { m_owner.OnRxFrame(frame); }
  void OnBindFailed() override { m_owner.OnBindFailed(); }

  // Set by the thread that stops the client and read in the link's callbacks, hence atomic.
  std::atomic<bool> stopping{false};

 private:
  MbapClientOwner& m_owner;
  std::unique_ptr<kit::EventLoop> m_ownLoop;
  kit::EventLoop& m_loop;
  const kit::LengthFieldFramer m_tcpFramer{MbapLengthField(kMbapTcpPduLimit)};
  const kit::LengthFieldFramer m_udpFramer{MbapLengthField(kMbapUdpPduLimit)};
  MbapMatcher m_tcpMatcher{kMbapTcpPduLimit};
  MbapMatcher m_udpMatcher{kMbapUdpPduLimit};

 public:
  // The links are declared last because they are built from the loop, framers and matchers above;
  // members are destroyed in reverse, so the links also go first.
  kit::StreamClient tcp;
  kit::DatagramClient udp;
};

MbapClient::MbapClient(MbapClientOwner& owner, const MbapTransport& transport)
    : m_owner(owner), m_transport(transport) {
  auto loop = std::make_unique<kit::EventLoop>();
  // Taken before the pointer is moved into Links; the move leaves the loop at the same address.
  kit::EventLoop& own = *loop;
  m_links = std::make_unique<Links>(owner, transport, std::move(loop), own);
}

MbapClient::MbapClient(MbapClientOwner& owner, const MbapTransport& transport, kit::EventLoop& loop)
    : m_owner(owner), m_transport(transport), m_links(std::make_unique<Links>(owner, transport, nullptr, loop)) {}

MbapClient::~MbapClient() { Stop(); }

bool MbapClient::StartThread() { return m_links->Start(); }

void MbapClient::RequestStop() { m_links->stopping.store(true); }

void MbapClient::Join() {
  // The flag must be set before the wait for the loop, so that a reply handled meanwhile no longer
  // reaches the owner.
  RequestStop();
  m_links->EndOwnLoop();
}

void MbapClient::Stop() {
  Join();
  // Both are closed, as an earlier change of protocol may have used either.
  m_links->tcp.Close();
  m_links->udp.Close();
}

std::uint32_t MbapClient::BadReplies() const { return m_links->For(m_transport.udp).BadReplies(); }

bool MbapClient::IsConnected() const { return m_links->For(m_transport.udp).IsConnected(); }

void MbapClient::SetTarget(const MbapTransport& transport) {
  // Needs the old transport, so it must come before the assignment below.
  if (transport.udp != m_transport.udp) m_links->For(m_transport.udp).CloseSoon();
  // A change of protocol counts even with equal times, because the other link may have missed
  // changes made while it was not selected.
  const bool changed = transport.connectTimeoutS != m_transport.connectTimeoutS ||
                       transport.interRequestDelayMs != m_transport.interRequestDelayMs ||
                       transport.udp != m_transport.udp;
  m_transport = transport;
  if (changed) m_links->For(transport.udp).SetRules(RulesFor(transport));
}

bool MbapClient::BuildRequest(std::span<const std::uint8_t> pdu, const MbapDestination& destination) {
  const std::uint32_t adapter = m_owner.AdapterAddress();
  // The first request carries 1, and 65535 is followed by 0. The number is stored only after
  // framing succeeds, so a refused PDU uses none up.
  const auto transaction = static_cast<std::uint16_t>(m_transactionId.load() + 1);
  std::uint8_t frame[kMbapClientBufferSize];
  const std::size_t length =
      kMbapFraming.wrap({.transaction = transaction, .unit = destination.unit}, pdu, std::span<std::uint8_t>(frame));
  if (length == 0) return false;
  m_transactionId.store(transaction);
  const kit::LinkPeer peer{.remote = {destination.address, destination.port}, .adapter = adapter};
  return m_links->For(m_transport.udp).Request(peer, {frame, length}, destination.replyTimeoutMs);
}

}  // namespace nx::modbus
