#include "drivers/kit/transport/serial_master.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace nx::kit {
namespace {

class TickGuard {
 public:
  explicit TickGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~TickGuard() { m_flag = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  bool& m_flag;
};

constexpr std::uint32_t kForever = std::numeric_limits<std::uint32_t>::max();

std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) { return a > kForever - b ? kForever : a + b; }

std::uint32_t SaturatingTimes(std::uint32_t a, std::uint32_t times) {
  return times != 0 && a > kForever / times ? kForever : a * times;
}

}  // namespace

SerialMaster::SerialMaster(SerialPort& port, SerialClient& client, SerialReceiver& receiver,
                           const SerialMasterRules& rules)
    : m_port(port),
      m_client(client),
      m_receiver(receiver),
      m_rules(rules),
      m_frame(rules.maxFrame),
      m_lastSent(rules.maxFrame) {}

std::uint32_t SerialMaster::Counted(std::uint32_t elapsedMs) const {
  return elapsedMs > m_rules.stalledTickMs ? m_rules.stalledTickCountsMs : elapsedMs;
}

std::uint32_t SerialMaster::GapMs() {
  const double gap = std::ceil(m_rules.interFrameGapCharacters * m_port.CharacterTimeMs());
  return std::max<std::uint32_t>(1, gap > 0 ? static_cast<std::uint32_t>(gap) : 0);
}

void SerialMaster::Begin(const SerialTransaction& transaction) {
  m_transaction = transaction;
  m_step = {};
  m_busy = true;
  m_portClosed = false;
  m_attempts = RequestAttempts(RequestAttempts::SendsOf(transaction.attempts, m_rules.attempts));
  m_delayLeft = transaction.delayMs;
  m_elapsed = 0;
  m_retryDue = false;
  m_offering = false;
  ReloadRts();
}

// Each frame under manual RTS waits and raises RTS afresh.
void SerialMaster::ReloadRts() {
  m_rtsRaiseLeft = static_cast<long>(m_transaction.rtsRaiseMs);
  m_rtsWaitLeft = static_cast<long>(m_transaction.rtsWaitMs);
  m_rtsRaised = false;
}

// A step's delay counts from the call that sets it (a frame set again on every tick, in
// BeforeSend, is set without one).
bool SerialMaster::SetFrame(std::span<const std::uint8_t> frame, const SerialStep& step) {
  m_step = step;
  m_refusals = 0;
  m_offering = false;
  if (step.attempts > 0) m_attempts = RequestAttempts(RequestAttempts::SendsOf(step.attempts, m_rules.attempts));
  m_delayLeft = SaturatingAdd(m_delayLeft, step.delayMs);
  m_breakAsked = step.breakCharacters > 0 && step.delayAfterBreak;
  if (m_breakAsked) m_delayLeft = SaturatingAdd(m_delayLeft, m_port.RequestBreak(step.breakCharacters));
  if (frame.size() > m_frame.size()) {
    m_frameLength = 0;
    return false;
  }
  std::copy(frame.begin(), frame.end(), m_frame.begin());
  m_frameLength = frame.size();
  return m_frameLength > 0;
}

// On a line that hears itself their echo is skipped or checked as the step's frame's is.
void SerialMaster::SendLinkBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  if (m_transaction.rtsManual) {
    // Queued behind any owed already; they go on the next ticks.
    const std::size_t queued = std::min(bytes.size(), m_linkQueued.size() - m_linkQueuedLength);
    std::copy_n(bytes.begin(), queued, m_linkQueued.begin() + static_cast<std::ptrdiff_t>(m_linkQueuedLength));
    m_linkQueuedLength += queued;
    if (m_linkRts == LinkRts::Idle) {
      m_linkRts = LinkRts::Raising;
      m_linkWaitLeft = static_cast<long>(m_transaction.rtsWaitMs);
      m_linkRaiseLeft = static_cast<long>(m_transaction.rtsRaiseMs);
      m_linkRaised = false;
    }
    return;
  }
  PutLinkBytes(bytes);
}

void SerialMaster::PutLinkBytes(std::span<const std::uint8_t> bytes) {
  if (m_step.echo != Echo::None) {
    const std::size_t echoed = std::min(bytes.size(), m_linkBytes.size());
    std::copy_n(bytes.begin(), echoed, m_linkBytes.begin());
    m_echoSource = m_linkBytes.data();
    m_echoAt = 0;
    m_echoLeft = echoed;
  }
  m_port.Send(bytes, true, m_transaction.device);
}

void SerialMaster::End() {
  m_busy = false;
  m_retryDue = false;
}

void SerialMaster::Abandon() {
  if (m_state == State::Sending || m_state == State::Listening) {
    m_state = State::Ready;
    m_receiver.ListenAgain();
  }
  End();
}

void SerialMaster::Tick(std::uint32_t elapsedMs) {
  if (m_inTick) return;
  const TickGuard guard(m_inTick);
  const std::uint32_t counted = Counted(elapsedMs);
  m_sinceSendMs = SaturatingAdd(m_sinceSendMs, counted);
  m_silentMs = SaturatingAdd(m_silentMs, counted);
  if (m_linkRts != LinkRts::Idle && !SendQueuedLinkBytes(elapsedMs)) return;
  if (m_state == State::Quiet && !WaitForQuietLine(counted)) return;
  if (m_state == State::Draining) {
    // Bytes announced as pending that never come end the drain after the request time-out.
    m_drainElapsed = SaturatingAdd(m_drainElapsed, elapsedMs);
    if (m_drainElapsed > TimeoutMs()) AfterReply();
    return;
  }
  if (!m_busy) {
    TakeRequests();
    if (!m_busy) return;
  }
  if (m_delayLeft > 0) {
    m_delayLeft = m_delayLeft > elapsedMs ? m_delayLeft - elapsedMs : 0;
    if (m_delayLeft > 0) return;
  }
  if (m_transaction.rtsManual && m_rtsWaitLeft > 0) {
    m_rtsWaitLeft -= static_cast<long>(elapsedMs);
    return;
  }
  if (m_state == State::Sending) {
    SendCharacters(counted);
    return;
  }
  if (m_state == State::Listening) {
    WaitForReply(elapsedMs);
    return;
  }
  m_client.BeforeSend(*this);
  if (!m_busy || m_delayLeft > 0 || (m_frameLength == 0 && !m_step.awaitOnly) || !WaitForLateReply()) return;
  if (m_transaction.rtsManual && !RaiseRts(m_rtsRaiseLeft, m_rtsRaised, elapsedMs)) return;
  if (m_transaction.reopenPort && !m_portClosed) {
    m_port.Close();
    m_portClosed = true;
  }
  if (OfferTimedOut(counted)) return;
  Send();
}

void SerialMaster::TakeRequests() {
  int servedLocally = 0;
  for (;;) {
    switch (m_client.TakeNextRequest(*this)) {
      case SerialClient::Taken::Nothing:
      case SerialClient::Taken::Started:
        return;
      case SerialClient::Taken::ServedFromData:
        continue;
      case SerialClient::Taken::ServedLocally:
        if (++servedLocally >= m_rules.localRequestsPerPass) return;
        std::this_thread::yield();
        continue;
    }
  }
}

// A frame that timed out may still be answered. Its reply cannot be told from the reply to
// another frame (serial replies carry no request number), so only the same frame goes out
// until the reply has come or its late window has passed; then the line must be silent for
// the gap between frames.
bool SerialMaster::WaitForLateReply() {
  if (m_unanswered > 0) {
    const bool sameFrame =
        m_lastSentLength == m_frameLength && std::memcmp(m_lastSent.data(), m_frame.data(), m_frameLength) == 0;
    if (!sameFrame) {
      if (m_sinceSendMs < m_lateWindowMs) return false;
      m_unanswered = 0;  // not coming any more
    }
  }
  return !m_gapDue || m_silentMs >= GapMs();
}

// Manual RTS: raised before the frame (or link bytes), which goes once the raise time is over.
bool SerialMaster::RaiseRts(long& raiseLeft, bool& raised, std::uint32_t elapsedMs) {
  const auto raise = static_cast<long>(m_transaction.rtsRaiseMs);
  if (m_rules.sendAfterRaiseTime) {
    if (raiseLeft <= 0) return true;
    if (raiseLeft == raise) m_port.SetRts(true);
    raiseLeft -= static_cast<long>(elapsedMs);
    return false;
  }
  if (!raised) {
    m_port.SetRts(true);
    raised = true;
    raiseLeft = raise;
  }
  raiseLeft -= static_cast<long>(elapsedMs);
  return raiseLeft <= 0;
}

// Link bytes owed under manual RTS: the wait, the raise, the send, the drop; the reply's
// time-out does not run while RTS is up. True once they are gone and RTS is down again.
bool SerialMaster::SendQueuedLinkBytes(std::uint32_t elapsedMs) {
  m_elapsed = 0;
  if (m_linkRts == LinkRts::Raising) {
    if (m_linkWaitLeft > 0) {
      m_linkWaitLeft -= static_cast<long>(elapsedMs);
      return false;
    }
    if (!RaiseRts(m_linkRaiseLeft, m_linkRaised, elapsedMs)) return false;
    PutLinkBytes(std::span<const std::uint8_t>(m_linkQueued.data(), m_linkQueuedLength));
    m_linkQueuedLength = 0;
    m_linkRts = LinkRts::Dropping;
    m_linkDropLeft = static_cast<long>(m_transaction.rtsDropMs);
    return false;
  }
  if (m_linkDropLeft > 0) {
    m_linkDropLeft -= static_cast<long>(elapsedMs);
    return false;
  }
  m_port.SetRts(false);
  m_linkRts = LinkRts::Idle;
  return true;
}

void SerialMaster::Send() {
  const std::uint32_t offeredFor = m_elapsed;
  m_rtsDropLeft = static_cast<long>(m_transaction.rtsDropMs);
  m_rtsDropDue = m_transaction.rtsManual;
  m_rtsRaised = false;
  m_elapsed = 0;
  m_retryDue = false;
  m_gapDue = false;
  std::copy_n(m_frame.begin(), m_frameLength, m_lastSent.begin());
  m_lastSentLength = m_frameLength;
  m_sinceSendMs = 0;
  m_lateWindowMs = SaturatingTimes(TimeoutMs(), m_rules.lateReplyTimeouts);
  m_echoSource = m_lastSent.data();
  m_echoLeft = 0;
  m_echoAt = 0;
  m_partialReply = false;
  if (m_step.breakCharacters > 0 && !m_breakAsked) m_port.RequestBreak(m_step.breakCharacters);
  m_breakAsked = false;
  if (m_step.characterDelayMs > 0) {
    if (!NoReply()) {
      ++m_unanswered;
      m_receiver.Listen();
    }
    m_state = State::Sending;
    m_charactersSent = 0;
    SendCharacters(0);
    return;
  }
  if (m_step.echo != Echo::None) m_echoLeft = m_frameLength;
  if (NoReply()) {
    m_state = State::Ready;
    m_port.Send(Frame(), SendWaits(), m_transaction.device);
    if (SendRefused() || OfferedAgain(offeredFor)) return;
    m_client.OnSentWithoutReply(*this);
    return;
  }
  ++m_unanswered;
  m_state = State::Listening;
  m_receiver.Listen();
  if (m_frameLength == 0) return;
  m_port.Send(Frame(), SendWaits(), m_transaction.device);
  if (SendRefused() || OfferedAgain(offeredFor)) --m_unanswered;
}

// Where the step offers a frame again until its time-out: one the port did not take whole goes
// again on the next tick, the time-out counting on from its first offer.
bool SerialMaster::OfferedAgain(std::uint32_t offeredForMs) {
  if (!m_step.offeredUntilTimeout || m_port.TakenWhole()) {
    m_offering = false;
    return false;
  }
  m_elapsed = m_offering ? offeredForMs : 0;
  m_offering = true;
  m_state = State::Ready;
  return true;
}

// A frame offered again whose time-out has run out: the attempt is spent.
bool SerialMaster::OfferTimedOut(std::uint32_t counted) {
  if (!m_offering) return false;
  m_elapsed = SaturatingAdd(m_elapsed, counted);
  if (m_elapsed <= TimeoutMs()) return false;
  m_offering = false;
  Timeout();
  return true;
}

// Where the step counts refusals: a frame the port refused goes again on the next tick, the
// break asked for still to come, until the step's last refusal fails the request.
bool SerialMaster::SendRefused() {
  if (m_step.refusedSends <= 0 || !m_port.Refused()) {
    m_refusals = 0;
    return false;
  }
  m_state = State::Ready;
  m_breakAsked = true;
  if (++m_refusals >= m_step.refusedSends) {
    m_refusals = 0;
    m_client.OnTimedOut(*this);
  }
  return true;
}

// One character at a time: each on a tick of its own, the delay after the one before, and
// under an echo check only once the one before has come back (within the step's time-out).
void SerialMaster::SendCharacters(std::uint32_t counted) {
  m_sinceCharacterMs = SaturatingAdd(m_sinceCharacterMs, counted);
  if (m_step.echo == Echo::Check && m_echoLeft > 0) {
    m_elapsed = SaturatingAdd(m_elapsed, counted);
    if (m_elapsed <= TimeoutMs()) return;
    if (m_rtsDropDue) {
      m_rtsDropDue = false;
      m_port.SetRts(false);
    }
    Timeout();
    return;
  }
  if (m_charactersSent > 0 && m_sinceCharacterMs < m_step.characterDelayMs) return;
  if (m_charactersSent < m_frameLength) {
    const std::size_t piece = std::min(std::max<std::size_t>(m_step.pieceBytes, 1), m_frameLength - m_charactersSent);
    m_port.Send(Frame().subspan(m_charactersSent, piece), SendWaits(), m_transaction.device);
    m_charactersSent += piece;
    m_sinceCharacterMs = 0;
    m_elapsed = 0;
    if (m_step.echo != Echo::None) m_echoLeft += piece;
  }
  if (m_charactersSent < m_frameLength) return;
  if (NoReply()) {
    m_state = State::Ready;
    m_client.OnSentWithoutReply(*this);
    return;
  }
  m_state = State::Listening;
}

void SerialMaster::WaitForReply(std::uint32_t elapsedMs) {
  // RTS stays up for the whole drop time, counted from the tick after the send; it falls on
  // the first tick that finds the time used up.
  if (m_transaction.rtsManual && m_rtsDropLeft > 0) {
    m_elapsed = 0;
    m_rtsDropLeft -= static_cast<long>(elapsedMs);
    return;
  }
  if (m_rtsDropDue) {
    m_rtsDropDue = false;
    m_port.SetRts(false);
  }
  if (m_partialReply && m_transaction.interByteGapMs > 0 && m_silentMs >= m_transaction.interByteGapMs) {
    EndPartialReply();
    return;
  }
  m_elapsed += Counted(elapsedMs);
  if (m_elapsed > TimeoutMs()) Timeout();
}

// The bytes of a reply stopped coming: what came is whole for a protocol whose frames end with
// a quiet gap, else dropped.
void SerialMaster::EndPartialReply() {
  m_partialReply = false;
  if (m_receiver.GapEnded() == SerialReceiver::Result::Frame) {
    OnWholeFrame(0);
    return;
  }
  m_receiver.ListenAgain();
}

// After a time-out the line must stay silent for the quiet period (at least the gap between
// frames) before anything is sent: a slave that was still busy may yet answer. Bytes that come
// meanwhile start the silence anew; a late reply among them is counted as the frame's reply.
void SerialMaster::Timeout() {
  m_retryDue = false;
  m_quietPeriod = std::max(SaturatingTimes(TimeoutMs(), m_rules.quietTimeouts), GapMs());
  m_quietLeft = m_quietPeriod;
  m_quietSpent = 0;
  m_gapDue = false;
  m_state = State::Quiet;
  m_receiver.ListenAgain();
  ReloadRts();
  if (m_attempts.Spend()) {
    m_delayLeft = m_transaction.resendDelayMs;  // the frame goes again once the line is quiet
    m_client.OnRetry(*this);
    return;
  }
  m_client.OnTimedOut(*this);
}

// The wait ends when the line has been silent for the quiet period, when a late reply has come
// and the line has been silent for the gap behind it, or after `maxQuietPeriods` of a line
// that never falls silent.
bool SerialMaster::WaitForQuietLine(std::uint32_t counted) {
  m_quietSpent = SaturatingAdd(m_quietSpent, counted);
  bool over = counted >= m_quietLeft || m_quietSpent >= SaturatingTimes(m_quietPeriod, m_rules.maxQuietPeriods);
  if (!over && m_gapDue && m_unanswered == 0 && m_silentMs >= GapMs()) over = true;
  m_quietLeft = over ? 0 : m_quietLeft - counted;
  if (over) m_state = State::Ready;
  return over;
}

void SerialMaster::ReceiveByte(std::uint8_t byte, std::size_t pending) {
  m_silentMs = 0;
  switch (m_state) {
    case State::Quiet:
      m_quietLeft = m_quietPeriod;
      LateFrame(byte, pending);
      return;
    case State::Draining:
      if (pending == 0) AfterReply();
      return;
    case State::Ready:
      if (m_unanswered > 0) LateFrame(byte, pending);
      return;
    case State::Sending:
    case State::Listening:
      break;
  }
  if (m_echoLeft > 0) {
    EchoByte(byte, pending);
    return;
  }
  switch (m_receiver.Feed(byte, pending)) {
    case SerialReceiver::Result::Pending:
      m_partialReply = true;
      return;
    case SerialReceiver::Result::Progress:
      m_partialReply = true;
      if (m_rules.timeoutFromLastByte) m_elapsed = 0;
      return;
    case SerialReceiver::Result::Frame:
      break;
  }
  m_partialReply = false;
  OnWholeFrame(pending);
}

void SerialMaster::OnWholeFrame(std::size_t pending) {
  const SerialClient::Verdict verdict = m_client.OnFrame(*this, pending);
  if (verdict == SerialClient::Verdict::Foreign) {
    m_receiver.ListenAgain();
    return;
  }
  if (m_unanswered > 0) --m_unanswered;
  if (verdict == SerialClient::Verdict::Awaiting) {
    m_elapsed = 0;
    return;
  }
  AfterFrame(verdict, pending);
}

// A byte of the frame's echo; under the check another byte is a bad reply, which uses an
// attempt.
void SerialMaster::EchoByte(std::uint8_t byte, std::size_t pending) {
  if (m_step.echo == Echo::Check && byte != m_echoSource[m_echoAt]) {
    m_echoLeft = 0;
    AfterFrame(SerialClient::Verdict::TimeOutNow, pending);
    return;
  }
  ++m_echoAt;
  --m_echoLeft;
}

// Bytes while no reply is awaited: the reply to a frame that timed out, or noise.
void SerialMaster::LateFrame(std::uint8_t byte, std::size_t pending) {
  m_gapDue = true;
  if (m_receiver.Feed(byte, pending) != SerialReceiver::Result::Frame) return;
  if (m_unanswered > 0) --m_unanswered;
  m_receiver.ListenAgain();
}

void SerialMaster::AfterFrame(SerialClient::Verdict verdict, std::size_t pending) {
  // A reply before the drop time is over ends it; RTS already down stays so.
  if (m_rtsDropDue) {
    m_rtsDropDue = false;
    m_port.SetRts(false);
  }
  if (verdict == SerialClient::Verdict::TimeOutNow && m_busy) {
    m_elapsed = TimeoutMs();
    m_retryDue = true;
  }
  if (verdict == SerialClient::Verdict::Resend && m_busy) ResendLastFrame();
  if (m_rules.drainPendingBytes && pending > 0) {
    m_state = State::Draining;
    m_drainElapsed = 0;
    return;
  }
  AfterReply();
}

// The frame refused goes again as it went, after the resend delay, while attempts last.
void SerialMaster::ResendLastFrame() {
  if (!m_attempts.Spend()) {
    m_client.OnTimedOut(*this);
    return;
  }
  std::copy_n(m_lastSent.begin(), m_lastSentLength, m_frame.begin());
  m_frameLength = m_lastSentLength;
  m_delayLeft = m_transaction.resendDelayMs;
  ReloadRts();
  m_client.OnRetry(*this);
}

// After a reply (and the bytes behind it): the next request, the retry that a bad reply has
// made due, or the transaction's next frame.
void SerialMaster::AfterReply() {
  if (!m_busy) {
    m_state = State::Ready;
    if (m_unanswered > 0) m_receiver.ListenAgain();
    if (m_rules.nextRequestAtOnce) Tick(0);
    return;
  }
  if (m_retryDue) {
    m_state = State::Listening;
    m_receiver.ListenAgain();
    return;
  }
  // The transaction's next frame.
  m_state = State::Ready;
  ReloadRts();
  if (m_unanswered > 0) m_receiver.ListenAgain();
}

}  // namespace nx::kit
