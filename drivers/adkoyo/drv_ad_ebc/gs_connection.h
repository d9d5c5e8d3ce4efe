// The Modbus TCP connection of a GS drive on its channel's event loop (adkoyo::RequestEndpoint):
// the kit's stream client,
// each reply cut by its MBAP length field and judged by the GS frame checks. Every attempt goes
// with a transaction number of its own; a reply of another transaction is waited on from, a bad
// one fails the attempt and keeps its reason, and the request's result is its last attempt's. A
// time-out closes the socket, so the next request connects afresh.
//
// Submit and Reconfigure come from any thread and are posted to the loop; the outcome reaches
// the owner's handler on the loop's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/adkoyo/common/request_endpoint.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/protocols/koyo/ebc_frames.h"
#include "drivers/protocols/modbus/gs_drive_frames.h"
#include "platform/win/types.h"

namespace nx::ebc {

struct GsExchange {
  bool write = false;
  std::uint16_t reg = 0;    // the first register read, or the register written
  std::uint16_t count = 1;  // registers read
  std::uint16_t value = 0;  // written
  int attempts = 1;
  DWORD timeoutMs = 1000;
};

struct GsOutcome {
  koyo::EbcResult result = koyo::EbcResult::NoReply;
  std::uint8_t exceptionCode = 0;
  std::vector<std::uint8_t> registers;  // a read's, high byte first
};

// The check's verdict as a request's result.
koyo::EbcResult GsResultOf(modbus::GsReplyCheck check);

// How replies are cut from the drive's byte stream: by the MBAP length field.
kit::LengthField GsLengthField();
// The verdict on one frame cut for the request `shape`: Drop for another transaction, Accept
// with the registers of a good reply, FailTry with the reason of a bad one (in `outcome`).
kit::Matcher::Verdict JudgeGsReply(const modbus::GsRequestShape& shape, std::span<const std::uint8_t> frame,
                                   GsOutcome& outcome);

// The drive's Modbus TCP on its connection.
class GsProtocol {
 public:
  using Exchange = GsExchange;
  using Outcome = GsOutcome;
  using Client = kit::StreamClient;
  static kit::LinkRules Rules(DWORD connectTimeoutMs);

  GsProtocol();

  class ReplyMatcher final : public kit::Matcher {
   public:
    void Expect(const modbus::GsRequestShape& shape) { m_shape = shape; }
    Verdict Judge(std::span<const std::uint8_t> frame) override { return JudgeGsReply(m_shape, frame, m_last); }
    const GsOutcome& Last() const { return m_last; }
    void Forget() { m_last = GsOutcome{}; }

   private:
    modbus::GsRequestShape m_shape;
    GsOutcome m_last;
  };

  void Begin(const Exchange&) {}
  std::vector<std::uint8_t> Frame(const Exchange& exchange);
  // The reply is the matcher's last one, which the outcome copies.
  std::optional<Outcome> Reply(const Exchange&, std::span<const std::uint8_t>) const {
    return OutcomeOf(koyo::EbcResult::Success);
  }
  bool EndsAtOnce(kit::LinkFailure why);
  // The request's result is its last attempt's.
  Outcome Failed() const { return OutcomeOf(m_result); }

  const kit::LengthFieldFramer framer;
  ReplyMatcher matcher;

 private:
  Outcome OutcomeOf(koyo::EbcResult result) const;

  std::uint16_t m_transaction = 0;
  koyo::EbcResult m_result = koyo::EbcResult::NoReply;  // of the attempt in progress
};

using GsConnectionHandlers = adkoyo::EndpointHandlers<GsOutcome>;
using GsConnection = adkoyo::RequestEndpoint<GsProtocol>;

}  // namespace nx::ebc
