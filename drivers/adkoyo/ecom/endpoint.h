// One Ethernet module's UDP endpoint on its channel's event loop (adkoyo::RequestEndpoint): the
// kit's datagram client, each datagram one frame cut by its header's length (a datagram beyond
// 512 bytes is refused whole, one holding more or less than its frame fails the attempt),
// replies matched by their sequence number modulo 65536 (an earlier attempt's is dropped, any
// other fails the attempt), the acknowledge taken and waited on from, a second one dropped, and
// the response accepted. Every attempt goes with a sequence number of its own. A reply with an
// error word, of the other command or, for a read, with another data count fails the attempt (a
// response's error word as the exchange counts it); a failed connect, bind or send ends the
// exchange at once; other failures try again while attempts remain.
//
// Submit and Reconfigure come from any thread and are posted to the loop; the outcome reaches
// the owner's handler on the loop's thread.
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
#include "platform/win/types.h"

namespace nx::ecom {

struct EcomExchange {
  // The request frame for `sequence`.
  std::function<std::vector<std::uint8_t>(std::uint16_t sequence)> build = {};
  // A read's even byte count, which its response's data must hold; none for a write.
  std::optional<std::size_t> readBytes = std::nullopt;
  int attempts = 1;
  DWORD timeoutMs = 1000;
  // The error word a response counts with, from the one it holds; empty: that one.
  std::function<std::uint16_t(std::uint16_t received)> responseError = {};
};

struct EcomOutcome {
  bool success = false;
  std::uint16_t error = 0;         // the error word of the last reply that named one
  std::vector<std::uint8_t> data;  // a read's data
};

// The module's protocol on its endpoint.
class EcomProtocol {
 public:
  using Exchange = EcomExchange;
  using Outcome = EcomOutcome;
  using Client = kit::DatagramClient;
  static kit::LinkRules Rules(DWORD connectTimeoutMs);

  EcomProtocol();

  // Judges a well-formed reply of the request's command by its kind and error word.
  class ReplyMatcher final : public kit::Matcher {
   public:
    ReplyMatcher();
    void OnRequest(std::span<const std::uint8_t> request) override;
    Verdict Judge(std::span<const std::uint8_t> frame) override;
    std::uint16_t NewNumber() { return static_cast<std::uint16_t>(m_numbers.NewNumber()); }
    // The error word of the exchange's last reply that named one.
    std::uint16_t Error() const { return m_error; }
    // For a new exchange: no error yet, and how its responses' error words count.
    void Restart(std::function<std::uint16_t(std::uint16_t)> responseError);

   private:
    kit::ReplyKind Classify(std::span<const std::uint8_t> frame);

    kit::SequenceMatcher m_numbers;
    kit::AcknowledgedMatcher m_replies;
    std::uint8_t m_command = 0;
    std::uint16_t m_error = 0;
    std::function<std::uint16_t(std::uint16_t)> m_responseError;
  };

  void Begin(const Exchange& exchange) { matcher.Restart(exchange.responseError); }
  std::vector<std::uint8_t> Frame(const Exchange& exchange) { return exchange.build(matcher.NewNumber()); }
  // The response; a read's data count must be the one asked for.
  std::optional<Outcome> Reply(const Exchange& exchange, std::span<const std::uint8_t> frame) const;
  // No connect, bind or send: the exchange ends at once.
  static bool EndsAtOnce(kit::LinkFailure why);
  Outcome Failed() const { return {.success = false, .error = matcher.Error(), .data = {}}; }

  const kit::LengthFieldFramer framer;
  ReplyMatcher matcher;
};

using EcomEndpointHandlers = adkoyo::EndpointHandlers<EcomOutcome>;
using EcomEndpoint = adkoyo::RequestEndpoint<EcomProtocol>;

}  // namespace nx::ecom
