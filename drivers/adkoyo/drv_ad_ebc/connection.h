// One connection of an EBC device on its channel's event loop: the kit's datagram client, each
// datagram one frame (at most 512 bytes) judged by the frame checks of the base's protocol. A
// reply numbered up to 10 behind the attempt in progress is late and dropped (modulo 65536); the
// watchdog set-up's first reply is waited on from and its second taken. Every attempt goes with a
// sequence number of its own; a bad reply fails the attempt, a nonzero status word of an image
// or serial item reply ends the request at once, and a failed connect, bind or send ends it with
// no reply. The heartbeat sends its one frame again every interval, reading no reply.
//
// Submit, Reconfigure and StartHeartbeat come from any thread and are posted to the loop; the
// outcome reaches the owner's handler on the loop's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/protocols/koyo/ebc_frames.h"
#include "drivers/protocols/koyo/ebc_stream.h"
#include "platform/win/types.h"

namespace nx::ebc {

struct EbcExchange {
  // What the reply must be; its sequence number is the attempt's.
  koyo::EbcExpectation expect = {};
  // A reply whose data is an image stream, a base definition or module status: walked as such
  // (its format the reply's own).
  std::optional<koyo::EbcStreamShape> stream = std::nullopt;
  // The request frame for `sequence`.
  std::function<std::vector<std::uint8_t>(std::uint16_t sequence)> build = {};
  int attempts = 1;
  DWORD timeoutMs = 1000;
};

struct EbcOutcome {
  koyo::EbcResult result = koyo::EbcResult::NoReply;
  std::uint16_t status = 0;  // the status word of the reply taken, where it has one
  int format = 0;
  std::vector<std::uint8_t> data;  // the reply's data
};

struct EbcConnectionHandlers {
  std::function<void(const EbcOutcome& outcome)> done = {};
  std::function<void()> bindFailed = {};  // told once until a bind succeeds
  std::function<void(std::span<const std::uint8_t> frame)> sent = {};
  std::function<void(std::span<const std::uint8_t> datagram)> received = {};
};

// How a link's failure ends an attempt: the request at once (no connect, bind or send, or a
// reply that ends the retries), or the attempt with the reason of the reply checks (`checked`)
// for a bad reply, else as one without a reply.
struct AttemptEnd {
  bool requestEnds = false;
  koyo::EbcResult result = koyo::EbcResult::NoReply;
};
AttemptEnd AttemptEndOf(kit::LinkFailure why, koyo::EbcResult checked);

class EbcConnection final : private kit::LinkOwner {
 public:
  EbcConnection(kit::EventLoop& loop, EbcConnectionHandlers handlers);
  ~EbcConnection();
  EbcConnection(const EbcConnection&) = delete;
  EbcConnection& operator=(const EbcConnection&) = delete;

  // The base's address, port and adapter and the connect time-out; a change closes the socket,
  // which opens again for the next exchange.
  void Reconfigure(const kit::LinkPeer& peer, DWORD connectTimeoutMs);
  // Starts the exchange; false while one is under way.
  bool Submit(EbcExchange exchange);
  // Sends one heartbeat frame now and again every `intervalMs` (0: once), with no reply read; a
  // changed peer gets the same frame from then on.
  void StartHeartbeat(DWORD intervalMs);

 private:
  // Judges a datagram by the frame checks; the verdict's reason stays for the outcome.
  class ReplyMatcher final : public kit::Matcher {
   public:
    void Expect(const koyo::EbcExpectation& expect, const std::optional<koyo::EbcStreamShape>& stream) {
      m_expect = expect;
      m_stream = stream;
    }
    void OnRequest(std::span<const std::uint8_t> request) override;
    Verdict Judge(std::span<const std::uint8_t> frame) override;
    koyo::EbcResult LastResult() const { return m_result; }
    const koyo::EbcReply& LastReply() const { return m_reply; }

   private:
    koyo::EbcExpectation m_expect;
    std::optional<koyo::EbcStreamShape> m_stream;
    koyo::EbcResult m_result = koyo::EbcResult::NoReply;
    koyo::EbcReply m_reply;
  };

  void Beat();
  void Attempt();
  void AttemptFailed(koyo::EbcResult result);
  void Finish(koyo::EbcResult result);

  void OnReply(std::span<const std::uint8_t>) override;
  void OnNoReply(kit::LinkFailure why) override;
  void OnSent() override {}
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> datagram) override;
  void OnBindFailed() override;

  std::atomic<bool> m_busy{false};
  kit::EventLoop& m_loop;
  const EbcConnectionHandlers m_handlers;
  const kit::LengthFieldFramer m_framer;
  ReplyMatcher m_checks;
  kit::AcknowledgedMatcher m_matcher;
  kit::DatagramClient m_link;
  // The loop's.
  kit::LinkPeer m_peer;
  std::optional<EbcExchange> m_exchange;
  int m_attemptsLeft = 0;
  std::uint16_t m_sequence = 0;
  std::vector<std::uint8_t> m_frame;
  DWORD m_heartbeatMs = 0;
  std::vector<std::uint8_t> m_heartbeat;  // the cached heartbeat frame
};

}  // namespace nx::ebc
