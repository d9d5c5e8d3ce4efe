// One connection of an EBC device on its channel's event loop (adkoyo::RequestEndpoint): the
// kit's datagram client, each datagram one frame (at most 512 bytes) judged by the frame checks of the base's protocol.
// A reply numbered up to 10 behind the attempt in progress is late and dropped (modulo 65536); the watchdog set-up's
// first reply is waited on from and its second taken. Every attempt goes with a sequence number of its own; a bad reply
// fails the attempt, a nonzero status word of an image or serial item reply ends the request at once, and a failed
// connect, bind or send ends it with no reply. The heartbeat sends its one frame again every interval, reading no
// reply.
//
// Submit, Reconfigure and StartHeartbeat come from any thread and are posted to the loop; the
// outcome reaches the owner's handler on the loop's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "drivers/adkoyo/common/request_endpoint.h"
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

// How a link's failure ends an attempt: the request at once (no connect, bind or send, or a
// reply that ends the retries), or the attempt with the reason of the reply checks (`checked`)
// for a bad reply, else as one without a reply.
struct AttemptEnd {
  bool requestEnds = false;
  koyo::EbcResult result = koyo::EbcResult::NoReply;
};
AttemptEnd AttemptEndOf(kit::LinkFailure why, koyo::EbcResult checked);

// The base's protocol on a connection.
class EbcProtocol {
 public:
  using Exchange = EbcExchange;
  using Outcome = EbcOutcome;
  using Client = kit::DatagramClient;
  static kit::LinkRules Rules(DWORD connectTimeoutMs);

  EbcProtocol();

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
    koyo::EbcFunction Function() const { return m_expect.function; }

   private:
    koyo::EbcExpectation m_expect;
    std::optional<koyo::EbcStreamShape> m_stream;
    koyo::EbcResult m_result = koyo::EbcResult::NoReply;
    koyo::EbcReply m_reply;
  };

  void Begin(const Exchange& exchange) { checks.Expect(exchange.expect, exchange.stream); }
  std::vector<std::uint8_t> Frame(const Exchange& exchange);
  // The reply is the matcher's last one, which the outcome copies.
  std::optional<Outcome> Reply(const Exchange&, std::span<const std::uint8_t>) const {
    return OutcomeOf(koyo::EbcResult::Success);
  }
  bool EndsAtOnce(kit::LinkFailure why);
  // The request's result is its last attempt's.
  Outcome Failed() const { return OutcomeOf(m_result); }
  std::vector<std::uint8_t> Heartbeat() { return koyo::EbcHeartbeat(++m_sequence); }

  const kit::LengthFieldFramer framer;
  ReplyMatcher checks;
  kit::AcknowledgedMatcher matcher;

 private:
  Outcome OutcomeOf(koyo::EbcResult result) const;

  std::uint16_t m_sequence = 0;                         // of attempts and heartbeats alike
  koyo::EbcResult m_result = koyo::EbcResult::NoReply;  // of the attempt in progress
};

using EbcConnectionHandlers = adkoyo::EndpointHandlers<EbcOutcome>;
using EbcConnection = adkoyo::RequestEndpoint<EbcProtocol>;

}  // namespace nx::ebc
