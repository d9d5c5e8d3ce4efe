/*
 * Makes the request frame of each attempt, judges the frames that come back and turns the last
 * attempt's end into the request's outcome. Frame arms the matcher, the matcher keeps what
 * JudgeGsReply finds, and Reply or Failed copies that through OutcomeOf with the final result put
 * in.
 */
#include "drivers/adkoyo/drv_ad_ebc/gs_connection.h"

#include "drivers/adkoyo/drv_ad_ebc/connection.h"
#include "drivers/kit/modbus_tcp/mbap_link.h"

namespace nx::ebc {
namespace {

using koyo::EbcResult;
using modbus::GsReplyCheck;

}  // namespace

kit::LinkRules GsProtocol::Rules(DWORD connectTimeoutMs) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.closeOnTimeOut = true;
  rules.receiveCapacity = modbus::kMbapClientBufferSize + modbus::kMbapHeaderLength;
  return rules;
}

EbcResult GsResultOf(GsReplyCheck check) {
  switch (check) {
    case GsReplyCheck::Good:
      return EbcResult::Success;
    case GsReplyCheck::BadLength:
      return EbcResult::ModbusBadLength;
    case GsReplyCheck::BadAddress:
      return EbcResult::ModbusBadAddress;
    case GsReplyCheck::Exception:
      return EbcResult::ModbusException;
    case GsReplyCheck::Failed:
      return EbcResult::Failed;
    default:
      return EbcResult::FrameError;
  }
}

kit::LengthField GsLengthField() { return modbus::MbapLengthField(modbus::kMbapTcpPduLimit); }

kit::Matcher::Verdict JudgeGsReply(const modbus::GsRequestShape& shape, std::span<const std::uint8_t> frame,
                                   GsOutcome& outcome) {
  modbus::GsReply reply;
  const GsReplyCheck check = modbus::CheckGsReply(shape, frame, reply);
  // Returns before `outcome` is touched, so a late reply to an earlier attempt cannot overwrite
  // what this one has found.
  if (check == GsReplyCheck::OtherTransaction) return kit::Matcher::Verdict::Drop;
  outcome = GsOutcome{.result = GsResultOf(check), .exceptionCode = reply.exceptionCode, .registers = {}};
  if (check != GsReplyCheck::Good) return kit::Matcher::Verdict::FailTry;
  outcome.registers.assign(reply.registers.begin(), reply.registers.end());
  return kit::Matcher::Verdict::Accept;
}

GsProtocol::GsProtocol() : framer(GsLengthField()) {}

std::vector<std::uint8_t> GsProtocol::Frame(const Exchange& exchange) {
  // Counted up before use: the first request carries 1, and 65535 is followed by 0.
  const std::uint16_t transaction = ++m_transaction;
  m_result = EbcResult::NoReply;
  // Without this, an attempt that gets no reply would end with the exception code or reason of the
  // one before.
  matcher.Forget();
  matcher.Expect({.transaction = transaction, .write = exchange.write, .reg = exchange.reg, .count = exchange.count});
  return exchange.write ? modbus::GsWriteRequest(transaction, exchange.reg, exchange.value)
                        : modbus::GsReadRequest(transaction, exchange.reg, exchange.count);
}

GsOutcome GsProtocol::OutcomeOf(EbcResult result) const {
  GsOutcome outcome = matcher.Last();
  outcome.result = result;
  // A failed request hands out no registers, but its exception code stays for the owner to report.
  if (result != EbcResult::Success) outcome.registers.clear();
  return outcome;
}

bool GsProtocol::EndsAtOnce(kit::LinkFailure why) {
  const AttemptEnd end = AttemptEndOf(why, matcher.Last().result);
  m_result = end.result;
  return end.requestEnds;
}

}  // namespace nx::ebc
