// One device's connection of the Ethernet PCCC driver: the transaction worker's link to the
// controller over TCP or UDP, on the kit's bounded synchronous link (driven by the worker's
// own thread). Frames are cut by the 28-byte header's length field (a reply beyond 4,100
// bytes is a frame error: its rest is flushed and the connection closed), and a reply is
// matched by its TNS: one of an older command is dropped and the wait goes on (a few dozen at
// most), any other fails the try.
//
// The connection knows whether the controller has answered the connect request on the present
// socket (registered) and the identifier it gave; a close of any kind, a change of settings
// included, makes the next command wait for a new connect request.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "drivers/ab_pccc/common/valsock.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/kit/transport/no_adapter.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/protocols/pccc/encapsulation.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::pcccnet {

struct EthPeer {
  std::uint32_t address = 0;  // host order
  std::uint16_t port = 0;
  bool udp = false;
  DWORD connectTimeoutMs = 3000;
  std::uint32_t adapter = kit::kNoAdapter;
  bool operator==(const EthPeer&) const = default;
};

// What the connection tells its channel.
struct EthConnectionEvents {
  // A reply that is no frame of the protocol or answers no command of this connection.
  std::function<void()> frameError;
  // Binding to the adapter failed (told once until a bind succeeds again).
  std::function<void()> bindFailed;
};

class EthConnection final : public pccc::PcccConnection, private kit::LinkOwner, private kit::LinkSession {
 public:
  EthConnection(const EthPeer& peer, EthConnectionEvents events);
  ~EthConnection() override;

  // From the channel's thread: a different peer closes the link before the next send.
  void UpdatePeer(const EthPeer& peer);
  // Whether a connect request was answered on the socket in use.
  bool Registered() const { return m_registered.load(); }
  // The identifier of the connect reply, from the worker's thread.
  void Register(const pccc::encap::ConnectionId& id);
  pccc::encap::ConnectionId Identifier() const { return m_id; }

  bool Open() override { return true; }  // the link connects as the request goes
  void Close() override;
  bool IsOpen() const override { return true; }
  int Send(std::span<const std::uint8_t> bytes) override;
  Wait WaitForData(DWORD timeoutMs, std::vector<std::uint8_t>& reply) override;
  void Interrupt() override;

 private:
  // The length field's framer that notes a frame too long to take.
  class Framer final : public kit::Framer {
   public:
    Framer();
    Result Scan(std::span<const std::uint8_t> bytes) const override;
    bool TakeOversize() { return m_oversize.exchange(false); }

   private:
    kit::LengthFieldFramer m_length;
    mutable std::atomic<bool> m_oversize{false};
  };
  // The connect reply carries no TNS: taken as it is; commands by their TNS, a reply with an
  // older one (modulo 16 bits, up to half the range behind) dropped.
  class Matcher final : public kit::Matcher {
   public:
    Matcher();
    void OnRequest(std::span<const std::uint8_t> request) override { m_numbers.OnRequest(request); }
    Verdict Judge(std::span<const std::uint8_t> frame) override;

   private:
    kit::SequenceMatcher m_numbers;
  };
  template <class Kind>
  using Sync = kit::SyncLink<Kind>;

  // The link of the peer's protocol with the peer's rules; the worker's.
  void Prepare();
  kit::SyncOutcome Request(std::span<const std::uint8_t> frame, DWORD timeoutMs);

  void OnReply(std::span<const std::uint8_t>) override {}
  void OnNoReply(kit::LinkFailure) override {}
  void OnBindFailed() override;
  std::vector<std::uint8_t> SetUpFrame(std::size_t) override { return {}; }
  kit::Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t>) override {
    return kit::Matcher::Verdict::Accept;
  }
  void OnClosed() override { m_registered.store(false); }

  EthConnectionEvents m_events;
  mutable sync::OrderedMutex m_peerLock{sync::LockLevel::kDriverLeaf};
  EthPeer m_peer;  // the channel's latest, under m_peerLock
  bool m_peerChanged = true;

  // The worker's.
  EthPeer m_linkPeer;
  Framer m_framer;
  Matcher m_matcher;
  Sync<kit::StreamClient> m_stream;
  Sync<kit::DatagramClient> m_datagram;
  std::vector<std::uint8_t> m_pending;
  pccc::encap::ConnectionId m_id{};
  std::atomic<bool> m_registered{false};
};

}  // namespace nx::pcccnet
