#include "drivers/siemens/drv_s7_mpi/mpi_exchange.h"

#include <algorithm>

namespace nx::s7mpi {

MpiExchange::MpiExchange(kit::SerialMaster& master, Owner& owner)
    : m_master(master),
      m_owner(owner),
      m_session([this](std::span<const std::uint8_t> bytes, MpiLink::Sent kind) { Output(bytes, kind); }) {}

void MpiExchange::Output(std::span<const std::uint8_t> bytes, MpiLink::Sent kind) {
  m_out.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kind});
}

bool MpiExchange::Start(const MpiRequest& request) {
  m_request = request;
  m_inWork = true;
  m_result = MpiResult::Pending;
  m_errorSeen = false;
  m_out.clear();
  m_master.Begin({.device = request.device, .attempts = request.attempts, .timeoutMs = request.requestTimeoutMs});
  m_session.Start(request.station, request.write, request.message);
  m_connecting = m_session.Connecting();
  if (Flush() == Verdict::Done && m_inWork) return true;
  m_inWork = false;
  m_master.End();
  return false;
}

// The master is about to send: the session's own turn, or the turn that timed out, which goes
// again from where the link allows it.
void MpiExchange::BeforeSend() {
  if (!m_inWork || m_turnSet) return;
  if (m_result != MpiResult::Pending) {
    // A late reply ended the request while the line was being let fall quiet.
    Finish(Replied());
    return;
  }
  m_out.clear();
  if (!m_session.Retry()) {
    Finish(Failed());
    return;
  }
  Flush();
}

kit::SerialReceiver::Result MpiExchange::Feed(std::uint8_t byte, std::size_t) {
  if (!m_inWork) return Result::Pending;
  const MpiLink::State before = m_session.LinkState();
  const MpiResult result = m_session.Feed(byte);
  if (result != MpiResult::Pending) m_result = result;
  if (m_result != MpiResult::Pending || !m_out.empty() || m_session.LinkState() != before) return Result::Frame;
  return Result::Pending;
}

kit::SerialClient::Verdict MpiExchange::OnFrame() {
  if (!m_inWork) return Verdict::Foreign;
  if (m_connecting && !m_session.Connecting() && m_session.Connected(m_request.station)) m_connectionLogged = false;
  m_connecting = m_session.Connecting();
  if (m_session.AdapterError() && !m_errorSeen) {
    m_errorSeen = true;
    m_pauseDue = true;
  }
  if (m_result == MpiResult::Pending) return Flush();
  Flush();
  Finish(Replied());
  return Verdict::Done;
}

kit::SerialClient::Verdict MpiExchange::Flush() {
  Verdict verdict = Verdict::Awaiting;
  for (const Chunk& chunk : m_out) {
    if (chunk.kind == MpiLink::Sent::Answer) {
      m_master.SendLinkBytes(chunk.bytes);
      continue;
    }
    verdict = Verdict::Done;
    if (!SetTurn(chunk.bytes)) {
      m_out.clear();
      Finish(Failed());
      return Verdict::Done;
    }
  }
  m_out.clear();
  return verdict;
}

bool MpiExchange::SetTurn(std::span<const std::uint8_t> turn) {
  const std::uint32_t timeout = m_session.Connecting()
                                    ? std::max(m_request.requestTimeoutMs, m_request.connectTimeoutMs)
                                    : m_request.requestTimeoutMs;
  const kit::SerialStep step{.timeoutMs = timeout, .delayMs = m_pauseDue ? kErrorTextPauseMs : 0};
  m_pauseDue = false;
  m_turnSet = true;
  return m_master.SetFrame(turn, step);
}

void MpiExchange::OnTimedOut() {
  MpiOutcome outcome = Failed();
  if (m_session.Connecting() && !m_connectionLogged) {
    outcome.connectionTimeout = true;
    m_connectionLogged = true;
  }
  outcome.requestTimeout = !m_connectionLogged;
  m_session.ResetAll();
  Finish(outcome);
}

// Every request is answered.
void MpiExchange::OnSentWithoutReply() { Finish(Failed()); }

MpiOutcome MpiExchange::Failed() const {
  MpiOutcome outcome;
  outcome.station = m_request.station;
  return outcome;
}

MpiOutcome MpiExchange::Replied() const {
  MpiOutcome outcome = Failed();
  outcome.end = m_result == MpiResult::Success ? MpiOutcome::End::Success : MpiOutcome::End::AddressError;
  outcome.data = m_session.Data();
  return outcome;
}

void MpiExchange::Finish(MpiOutcome outcome) {
  m_inWork = false;
  m_turnSet = false;
  m_out.clear();
  if (m_master.Busy()) m_master.End();
  m_owner.Finished(outcome);
}

}  // namespace nx::s7mpi
