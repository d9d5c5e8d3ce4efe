#include "drivers/adkoyo/drv_ad_ebc/gs_connection.h"

#include "drivers/adkoyo/drv_ad_ebc/connection.h"
#include "drivers/kit/modbus_tcp/mbap_link.h"
#include "drivers/kit/transport/event_loop.h"

namespace nx::ebc {
namespace {

using koyo::EbcResult;
using modbus::GsReplyCheck;

kit::LinkRules RulesWith(DWORD connectTimeoutMs) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.closeOnTimeOut = true;
  rules.receiveCapacity = modbus::kMbapClientBufferSize + modbus::kMbapHeaderLength;
  return rules;
}

}  // namespace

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
  if (check == GsReplyCheck::OtherTransaction) return kit::Matcher::Verdict::Drop;
  outcome = GsOutcome{.result = GsResultOf(check), .exceptionCode = reply.exceptionCode, .registers = {}};
  if (check != GsReplyCheck::Good) return kit::Matcher::Verdict::FailTry;
  outcome.registers.assign(reply.registers.begin(), reply.registers.end());
  return kit::Matcher::Verdict::Accept;
}

GsConnection::GsConnection(kit::EventLoop& loop, GsConnectionHandlers handlers)
    : m_loop(loop),
      m_handlers(std::move(handlers)),
      m_framer(GsLengthField()),
      m_link(loop, *this, m_framer, m_checks, RulesWith(kit::LinkRules{}.connectTimeoutMs)) {}

GsConnection::~GsConnection() { m_link.Close(); }

void GsConnection::Reconfigure(const kit::LinkPeer& peer, DWORD connectTimeoutMs) {
  m_loop.Post([this, peer, connectTimeoutMs] {
    if (!(peer == m_peer)) m_link.CloseSoon();
    m_peer = peer;
    m_link.SetRules(RulesWith(connectTimeoutMs));
  });
}

bool GsConnection::Submit(const GsExchange& exchange) {
  if (m_busy.exchange(true)) return false;
  const bool posted = m_loop.Post([this, exchange] {
    m_attemptsLeft = exchange.attempts < 1 ? 1 : exchange.attempts;
    m_exchange = exchange;
    Attempt();
  });
  if (!posted) m_busy = false;
  return posted;
}

void GsConnection::Attempt() {
  --m_attemptsLeft;
  const GsExchange& e = *m_exchange;
  const std::uint16_t transaction = ++m_transaction;
  m_checks.Forget();
  m_checks.Expect({.transaction = transaction, .write = e.write, .reg = e.reg, .count = e.count});
  const std::vector<std::uint8_t> frame = e.write ? modbus::GsWriteRequest(transaction, e.reg, e.value)
                                                  : modbus::GsReadRequest(transaction, e.reg, e.count);
  if (!m_link.Request(m_peer, frame, e.timeoutMs)) Finish(EbcResult::NoReply);
}

void GsConnection::Finish(EbcResult result) {
  GsOutcome outcome = m_checks.Last();
  outcome.result = result;
  if (result != EbcResult::Success) outcome.registers.clear();
  m_exchange.reset();
  m_busy = false;  // the handler may submit the next exchange
  m_handlers.done(outcome);
}

void GsConnection::OnReply(std::span<const std::uint8_t>) { Finish(EbcResult::Success); }

void GsConnection::OnNoReply(kit::LinkFailure why) {
  if (!m_exchange) return;
  const AttemptEnd end = AttemptEndOf(why, m_checks.Last().result);
  if (end.requestEnds || m_attemptsLeft == 0) {
    Finish(end.result);
  } else {
    Attempt();
  }
}

void GsConnection::OnBindFailed() {
  if (m_handlers.bindFailed) m_handlers.bindFailed();
}

}  // namespace nx::ebc
