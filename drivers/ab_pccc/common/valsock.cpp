#include "drivers/ab_pccc/common/valsock.h"

#include <mutex>
#include <utility>

#include "platform/sync/tick_wait.h"

namespace nx::pccc {

DWORD PcccTransaction::ReplyTimeoutMs() const { return CVALSock::kReplyWaitMs; }

CVALSock::CVALSock(std::unique_ptr<PcccConnection> connection, std::unique_ptr<PcccTransaction> first,
                   std::unique_ptr<PcccTransaction> second, ValSockSettings settings, Hooks hooks,
                   ValSockOptions options)
    : m_connection(std::move(connection)),
      m_records{std::move(first), std::move(second)},
      m_hooks(std::move(hooks)),
      m_settings(settings),
      m_options(options) {
  if (m_connection == nullptr || m_records[0] == nullptr || m_records[1] == nullptr) return;
  m_startedUp = m_thread.Start([this] { Run(); });
}

CVALSock::~CVALSock() {
  {
    std::lock_guard guard(m_lock);
    m_stop = true;
    m_wake.notify_all();
  }
  m_stopEvent->Set();
  if (m_connection != nullptr) m_connection->Interrupt();
  m_thread.Join(INFINITE);
  if (m_connection != nullptr) m_connection->Close();
}

bool CVALSock::StartTransaction(const std::function<void(PcccTransaction&)>& setup) {
  if (!m_startedUp) return false;
  std::lock_guard guard(m_lock);
  PcccTransaction& record = *m_records[m_started % 2];
  ++m_started;
  if (!record.IsFree()) return false;
  setup(record);
  m_current = &record;
  m_work = true;
  m_wake.notify_all();
  return true;
}

void CVALSock::UpdateSettings(const ValSockSettings& settings) {
  std::lock_guard guard(m_lock);
  if (settings == m_settings) return;
  m_settings = settings;
  m_closePending = true;
}

void CVALSock::Run() {
  for (;;) {
    PcccTransaction* transaction = nullptr;
    {
      std::unique_lock guard(m_lock);
      m_wake.wait(guard, [this] { return m_stop || m_work; });
      if (m_stop) return;
      m_work = false;
      transaction = m_current;
    }
    if (transaction != nullptr) Serve(*transaction);
  }
}

void CVALSock::CloseIfChanged() {
  bool close = false;
  {
    std::lock_guard guard(m_lock);
    close = std::exchange(m_closePending, false);
  }
  if (close || (m_hooks.settingsChanged && m_hooks.settingsChanged())) m_connection->Close();
}

// A stopped worker completes nothing: its channel is going.
void CVALSock::Serve(PcccTransaction& transaction) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  using Outcome = kit::BlockingRequest::Outcome;
  if (m_options.sameTnsOnRetry) AdvanceCounter();
  const Outcome outcome = m_request.Run(transaction.Attempts(), transaction.ReplyTimeoutMs(), [&] {
    CloseIfChanged();
    if (!SendTransaction(transaction)) return AttemptEnd::Abandoned();
    Received received = ReceiveBytes(transaction);
    // A reply to an earlier request: wait again within the same try.
    while (received == Received::Bad && transaction.TakeLateMark()) received = ReceiveBytes(transaction);
    switch (received) {
      case Received::Good:
        return AttemptEnd::Finished();
      case Received::Refused:
        return AttemptEnd::Abandoned();
      case Received::Bad:
        break;
    }
    return AttemptEnd::NoReply();
  });
  if (outcome == Outcome::AttemptsSpent && !transaction.KeepsConnectionAfterFailure()) m_connection->Close();
  if (outcome != Outcome::Stopped) transaction.Complete(outcome == Outcome::Finished);
}

void CVALSock::AdvanceCounter() {
  if (m_options.sameTnsOnRetry) {
    m_counter = static_cast<std::uint16_t>(m_counter + 1);
  } else {
    m_counter = m_counter >= 255 ? 0 : static_cast<std::uint16_t>(m_counter + 1);
  }
}

bool CVALSock::SendTransaction(PcccTransaction& transaction) {
  if (!m_connection->IsOpen() && !m_connection->Open()) return false;
  if (!m_options.sameTnsOnRetry) AdvanceCounter();
  const std::size_t length = std::min(transaction.BuildFrame(m_counter, m_frame), m_frame.size());
  const std::span<const std::uint8_t> frame(m_frame.data(), length);
  if (!frame.empty() && m_hooks.monitor) m_hooks.monitor(frame, true);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    const int result = m_connection->Send(frame.subspan(sent));
    if (result < 0) {
      m_connection->Close();
      return false;
    }
    if (result == 0) {
      if (transaction.HasSendTimedOut()) return false;
      sync::PauseOnTick(kSendRetryMs);
      continue;
    }
    sent += static_cast<std::size_t>(result);
  }
  return true;
}

CVALSock::Received CVALSock::ReceiveBytes(PcccTransaction& transaction) {
  m_reply.clear();
  switch (m_connection->WaitForData(transaction.ReplyTimeoutMs(), m_reply)) {
    case PcccConnection::Wait::TimedOut:
      transaction.NoReply();
      return Received::Bad;
    case PcccConnection::Wait::Failed:
      return Received::Bad;
    case PcccConnection::Wait::Refused:
      return Received::Refused;
    case PcccConnection::Wait::Reply:
      break;
  }
  if (!m_reply.empty() && m_hooks.monitor) m_hooks.monitor(m_reply, false);
  return transaction.CheckReply(m_reply, m_counter) ? Received::Good : Received::Bad;
}

}  // namespace nx::pccc
