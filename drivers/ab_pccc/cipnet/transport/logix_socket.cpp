#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"

#include <chrono>
#include <mutex>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/enip/pccc_carriers.h"
#include "drivers/protocols/enip/tag_services.h"
#include "platform/win/clock.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kFirstConnectionNumber = 2;
constexpr std::uint16_t kConnectionNumberEnd = 1024;
constexpr std::size_t kTransmitBytes = 1024;
constexpr std::size_t kDropsPerAttempt = 10;

// Each connection object's own originator serial number, the same in all its Forward Opens and
// Forward Closes.
std::uint32_t NextOriginatorSerial() {
  static std::atomic<std::uint32_t> next{1};
  return next.fetch_add(1);
}

kit::LengthField EncapsulationFrames() {
  kit::LengthField field;
  field.headerLength = enip::kEncapHeaderSize;
  field.offset = enip::kEncapLengthOffset;
  field.width = 2;
  field.bigEndian = false;
  field.minFrame = enip::kEncapHeaderSize;
  field.maxFrame = enip::kEncapHeaderSize + CVALSock::kMaxBody;
  return field;
}

kit::LinkRules RulesOf(const SocketSettings& settings) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = settings.connectTimeoutMs;
  rules.interRequestDelayMs = settings.interRequestDelayMs;
  // A time-out leaves the session and its socket as they are: the same frame goes again.
  rules.closeOnTimeOut = false;
  rules.maxBadReplies = 0;
  // What arrived between transactions is flushed before each send.
  rules.drainBeforeSend = true;
  rules.receiveCapacity = kTransmitBytes;
  return rules;
}

bool IsEniModel(int model) { return IsEniLogixModel(model) || IsEniPcccModel(model); }

// Encapsulation statuses of a read or write that the connection answers by renewing its
// connection ID: invalid or unsupported command, and a connection the target no longer knows.
bool IsStaleConnectionStatus(std::uint32_t encap) { return encap == 0x01 || encap == 0x03 || encap == 0x6A; }

// A message of a tag database's retrieval: it names no device.
UploadLogEntry DatabaseMessage(UINT id, std::uint32_t first = 0, std::uint32_t second = 0) {
  return UploadLogEntry{id, first, second, false, std::nullopt};
}

}  // namespace

CVALSock::CVALSock(SocketHost& host, SocketSettings settings)
    : m_host(host),
      m_settings(std::move(settings)),
      m_framer(EncapsulationFrames()),
      m_link(m_framer, m_matcher, RulesOf(m_settings), this) {
  m_triple.vendorId = static_cast<std::uint16_t>(m_settings.vendorBase + m_settings.model);
  m_triple.originatorSerial = NextOriginatorSerial();
  m_lastActivity = GetTickCount();
  m_ready = m_thread.Start([this] { Run(); });
}

CVALSock::~CVALSock() {
  {
    std::unique_lock lock(m_lock);
    const auto idle = [this] { return !m_busy.load(); };
    const auto bound = std::chrono::milliseconds(kShutdownBoundMs);
    if (m_ready && m_wake.wait_for(lock, bound, idle) && m_session != 0 && !m_settings.hardClose) {
      m_state = ConnState::Shutdown;
      if (ChooseLocked(nullptr, kShutdownBoundMs, kit::RequestAttempts(1))) m_wake.wait_for(lock, bound, idle);
    }
    m_stop = true;
  }
  m_stopEvent->Set();
  m_wake.notify_all();
  m_link.Interrupt();
  m_thread.Join(kJoinBoundMs);
  m_link.Close();
}

void CVALSock::RequestUpload(bool forDatabase) {
  std::lock_guard lock(m_lock);
  m_uploadPending = true;
  m_uploadForDatabase = m_uploadForDatabase || forDatabase;
}

bool CVALSock::ProcessRequest(std::shared_ptr<DataRequest> request, DWORD timeoutMs, int attempts) {
  std::lock_guard lock(m_lock);
  if (!m_ready || m_stop || m_busy) return false;
  return ChooseLocked(std::move(request), timeoutMs, kit::RequestAttempts(attempts));
}

void CVALSock::ReleaseLocked() {
  if (!m_pending) m_busy = false;
}

bool CVALSock::StartNext(const Transaction& finished) {
  std::lock_guard lock(m_lock);
  if (m_stop || m_pending) return false;
  return ChooseLocked(finished.request, finished.timeoutMs, finished.attempts);
}

ConnState CVALSock::State() const {
  std::lock_guard lock(m_lock);
  return m_state;
}

std::uint32_t CVALSock::SessionHandle() const {
  std::lock_guard lock(m_lock);
  return m_session;
}

std::uint32_t CVALSock::ConnectionId() const {
  std::lock_guard lock(m_lock);
  return m_connectionId;
}

std::uint16_t CVALSock::ConnectionNumber() const {
  std::lock_guard lock(m_lock);
  return m_connectionNumber;
}

bool CVALSock::IsEniPccc() const { return IsEniPcccModel(m_settings.model); }

bool CVALSock::ChooseLocked(std::shared_ptr<DataRequest> request, DWORD timeoutMs, kit::RequestAttempts attempts) {
  Transaction transaction;
  transaction.request = std::move(request);
  transaction.timeoutMs = timeoutMs;
  transaction.attempts = attempts;
  transaction.stepMode = true;
  for (;;) {
    if (m_hardClosePending) {
      if (m_settings.hardClose) {
        CloseLocked();
      } else {
        m_hardClosePending = false;
        m_state = ConnState::Shutdown;
      }
    }
    if (!IsEniPccc() && m_state == ConnState::Online &&
        win::TickElapsed(GetTickCount(), m_lastActivity) > std::uint64_t{m_settings.watchdogSeconds} * 1000) {
      m_state = ConnState::RenewConnId;
    }
    if (m_session == 0 && m_state != ConnState::Shutdown && m_state != ConnState::Closing) CloseLocked();
    if (m_state == ConnState::Online && m_uploadPending) m_state = ConnState::Connected;
    if (m_state == ConnState::Connected && m_uploadPending && !IsEniPccc()) {
      m_uploadPending = false;
      m_upload = std::make_unique<ProjectUpload>(m_uploadForDatabase);
      m_uploadForDatabase = false;
      m_nextStep = XActStep::UploadRoot;
      m_state = ConnState::OtrRunning;
    }
    if (m_state == ConnState::Connected) m_state = ConnState::Online;
    if (m_state == ConnState::Online) {
      // Nothing waits: a connection that is up has nothing of its own to do.
      if (transaction.request == nullptr) return false;
      transaction.stepMode = false;
      StartLocked(std::move(transaction));
      return true;
    }
    switch (m_state) {
      case ConnState::Shutdown:
        if (m_session == 0) {
          CloseLocked();
          if (transaction.request == nullptr) return false;
          continue;
        }
        m_nextStep = IsEniPccc() || m_connectionId == 0 ? XActStep::UnRegisterSession : XActStep::ForwardClose;
        break;
      case ConnState::Initialize:
        // A closed connection is opened again only for a request that waits on it.
        if (transaction.request == nullptr) return false;
        m_connectionId = 0;
        m_connectionNumber = kFirstConnectionNumber;
        m_nextStep = XActStep::RegisterSession;
        m_uploadPending = m_uploadPending || m_settings.uploadsProject;
        break;
      case ConnState::RenewConnId:
        m_connectionId = 0;
        m_nextStep = XActStep::ForwardOpen;
        break;
      case ConnState::HardInitialize:
        m_hardClosePending = true;
        continue;
      default:
        break;
    }
    transaction.step = m_nextStep;
    StartLocked(std::move(transaction));
    return true;
  }
}

void CVALSock::StartLocked(Transaction transaction) {
  transaction.sequence = ++m_sequence;
  m_pending = std::move(transaction);
  m_busy = true;
  m_wake.notify_all();
}

void CVALSock::CloseLocked() {
  m_hardClosePending = false;
  m_state = ConnState::Initialize;
  m_session = 0;
  m_lastActivity = GetTickCount();
}

void CVALSock::CloseNow() {
  {
    std::lock_guard lock(m_lock);
    CloseLocked();
  }
  m_link.Close();
}

void CVALSock::Run() {
  for (;;) {
    Transaction transaction;
    {
      std::unique_lock lock(m_lock);
      m_wake.wait(lock, [this] { return m_stop || m_pending.has_value(); });
      if (m_stop) return;
      transaction = std::move(*m_pending);
      m_pending.reset();
    }
    Serve(transaction);
    {
      std::lock_guard lock(m_lock);
      ReleaseLocked();
    }
    m_wake.notify_all();
  }
}

std::vector<std::uint8_t> CVALSock::Build(const Transaction& transaction) {
  std::uint32_t session = 0;
  std::uint32_t connectionId = 0;
  enip::ConnectionTriple triple = m_triple;
  {
    std::lock_guard lock(m_lock);
    session = m_session;
    connectionId = m_connectionId;
    triple.serial = m_connectionNumber;
  }
  if (!transaction.stepMode) {
    const std::vector<std::uint8_t> message = transaction.request->BuildMessage();
    if (IsEniPccc()) return enip::BuildEniPcccFrame(session, m_settings.eniAddress, message);
    if (message.empty()) return {};
    std::vector<std::uint8_t> frame = enip::BuildSendUnitData(session, connectionId, transaction.sequence, message);
    return frame.size() <= kTransmitBytes ? frame : std::vector<std::uint8_t>{};
  }
  switch (transaction.step) {
    case XActStep::RegisterSession:
      return enip::BuildRegisterSession();
    case XActStep::UnRegisterSession:
      return enip::BuildUnRegisterSession(session);
    case XActStep::ForwardOpen:
    case XActStep::OtrForwardOpen:
      return BuildForwardOpenFrame(session, transaction.sequence, triple, m_settings.frames);
    case XActStep::ForwardClose:
    case XActStep::OtrForwardClose:
      return BuildForwardCloseFrame(session, transaction.sequence, triple, m_settings.frames);
    default:
      break;
  }
  if (m_upload == nullptr) return {};
  const std::vector<std::uint8_t> request = m_upload->Request(transaction.step);
  if (request.empty()) return {};
  std::vector<std::uint8_t> frame =
      IsConnectedUploadStep(transaction.step)
          ? enip::BuildSendUnitData(session, connectionId, transaction.sequence, request)
          : enip::BuildSendRRData(session, transaction.sequence,
                                  enip::BuildUnconnectedSend(request, m_settings.frames.route));
  return frame.size() <= kTransmitBytes ? frame : std::vector<std::uint8_t>{};
}

void CVALSock::Serve(Transaction& transaction) {
  const std::vector<std::uint8_t> frame = Build(transaction);
  if (frame.empty()) {
    m_host.Trace("Nothing to send: the request could not be built.");
    Failed(transaction, false);
    return;
  }
  m_check = CheckResult{};
  const bool skipsStale = IsEniModel(m_settings.model) && !transaction.stepMode;
  m_matcher.SetDropLimit(skipsStale ? kDropsPerAttempt * static_cast<std::size_t>(transaction.attempts.Allowed()) : 0);
  m_inFlight = &transaction;
  if (transaction.stepMode && transaction.step == XActStep::UnRegisterSession) {
    // UnRegister Session is answered by nothing but the target's close: it is never repeated.
    m_link.Send(m_settings.peer, frame);
    m_inFlight = nullptr;
    Succeeded(transaction);
    return;
  }
  using Outcome = kit::BlockingRequest::Outcome;
  kit::SyncOutcome last;
  const Outcome outcome =
      m_request.Run(transaction.attempts, transaction.timeoutMs, [&] { return Attempt(transaction, frame, last); });
  m_inFlight = nullptr;
  // A time-out, or a failure of the link; a reply refused by its check is none.
  const bool timedOut = last.why != kit::LinkFailure::BadReply && last.why != kit::LinkFailure::NoRetry;
  switch (outcome) {
    case Outcome::Finished:
      Succeeded(transaction);
      return;
    case Outcome::Stopped:
      return;
    case Outcome::Abandoned:
      // A hang-up, or a stream out of step that the link closed: the transaction fails at once,
      // and the next request starts the connection afresh.
      m_host.Trace("ReceiveBytes failed, socket closed, reinitialize.");
      CloseNow();
      Failed(transaction, timedOut);
      return;
    case Outcome::AttemptsSpent:
      m_host.Trace(timedOut ? "Transaction timed out or error and no retries left"
                            : "No retries left but occured via framing errors");
      Failed(transaction, timedOut);
      return;
  }
}

kit::BlockingRequest::AttemptEnd CVALSock::Attempt(const Transaction& transaction, std::span<const std::uint8_t> frame,
                                                   kit::SyncOutcome& outcome) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  outcome = m_link.Request(m_settings.peer, frame, transaction.timeoutMs);
  if (outcome.replied) return AttemptEnd::Finished();
  if (outcome.why == kit::LinkFailure::Stopped) return AttemptEnd::Stopped();
  const bool closed = outcome.why == kit::LinkFailure::Closed || !m_link.TheLink().IsConnected();
  if (closed && outcome.why != kit::LinkFailure::ConnectFailed && outcome.why != kit::LinkFailure::BindFailed) {
    return AttemptEnd::Abandoned();
  }
  if (!m_request.LastAttempt()) m_host.Trace("Attempt failed, retry.");
  return AttemptEnd::NoReply();
}

kit::Matcher::Verdict CVALSock::ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
  bool skip = false;
  if (m_socket.Check(frame, skip)) return Verdict::Accept;
  return m_drops.Count(skip ? Verdict::Drop : Verdict::FailTry);
}

bool CVALSock::Check(std::span<const std::uint8_t> frame, bool& skip) {
  const Transaction* transaction = m_inFlight;
  if (transaction == nullptr) return false;
  const bool skipsStale = IsEniModel(m_settings.model) && !transaction->stepMode;
  if (transaction->stepMode) {
    ControlExpectation expected;
    expected.step = transaction->step;
    expected.model = m_settings.model;
    expected.sequence = transaction->sequence;
    expected.triple = m_triple;
    {
      std::lock_guard lock(m_lock);
      expected.triple.serial = m_connectionNumber;
    }
    const ControlCheck check = CheckControlResponse(frame, expected);
    m_check = CheckResult{check.tnsMismatch,
                          {check.encapStatus, check.generalStatus, check.extendedStatus},
                          check.sessionHandle,
                          check.connectionId,
                          std::vector<std::uint8_t>(check.data.begin(), check.data.end())};
    if (!check.trace.empty()) m_host.Trace(check.trace);
    skip = skipsStale && check.tnsMismatch;
    return check.accepted;
  }
  if (IsEniPccc()) {
    m_check = CheckResult{};
    if (transaction->request->CheckReply(frame)) return true;
    skip = transaction->request->StaleReply();
    return false;
  }
  const EnvelopeCheck envelope = CheckConnectedEnvelope(frame, m_settings.model, transaction->sequence);
  m_check = CheckResult{envelope.tnsMismatch, {envelope.encapStatus, 0, 0}, 0, 0, {}};
  if (!envelope.accepted) {
    m_host.Trace(envelope.trace);
    skip = skipsStale && envelope.tnsMismatch;
    return false;
  }
  enip::CipReply head;
  if (enip::DecodeCipReply(envelope.reply, head)) {
    m_check.status.general = head.generalStatus;
    m_check.status.extended = head.extendedStatus;
  }
  return transaction->request->CheckReply(envelope.reply);
}

void CVALSock::Succeeded(Transaction& transaction) {
  if (!transaction.stepMode) {
    {
      std::lock_guard lock(m_lock);
      m_reported.ClearAfterSuccess();
      m_lastActivity = GetTickCount();
      ReleaseLocked();
    }
    transaction.request->Complete();
    return;
  }
  if (IsUploadStep(transaction.step)) {
    if (m_upload == nullptr) return FailRequest(transaction, FailureClass::Plain, false);
    ApplyUploadMove(transaction, m_upload->Accepted(transaction.step, m_check.status.general, m_check.data));
    return;
  }
  switch (transaction.step) {
    case XActStep::RegisterSession: {
      std::lock_guard lock(m_lock);
      m_session = m_check.sessionHandle;
      if (IsEniPccc()) {
        m_state = ConnState::Connected;
      } else {
        m_nextStep = XActStep::ForwardOpen;
        m_state = ConnState::Connecting;
      }
      break;
    }
    case XActStep::UnRegisterSession:
      CloseNow();
      break;
    case XActStep::ForwardOpen:
    case XActStep::OtrForwardOpen: {
      std::lock_guard lock(m_lock);
      m_reported.framingReported = false;
      m_connectionId = m_check.connectionId;
      m_lastActivity = GetTickCount();
      if (transaction.step == XActStep::OtrForwardOpen && m_upload != nullptr) {
        m_nextStep = XActStep::ProgramHandles;
      } else {
        m_state = ConnState::Connected;
      }
      break;
    }
    case XActStep::ForwardClose:
    case XActStep::OtrForwardClose: {
      std::lock_guard lock(m_lock);
      m_connectionId = 0;
      if (transaction.step == XActStep::OtrForwardClose && m_upload != nullptr) {
        m_nextStep = XActStep::OtrForwardOpen;
      } else {
        m_nextStep = XActStep::UnRegisterSession;
        m_state = ConnState::Closing;
      }
      break;
    }
    default:
      break;
  }
  Continue(transaction);
}

void CVALSock::ApplyUploadMove(Transaction& transaction, UploadMove move) {
  if (!move.trace.empty()) m_host.Trace(move.trace);
  for (const UploadLogEntry& entry : move.log) m_host.LogUpload(entry);
  if (move.hardClose) {
    std::lock_guard lock(m_lock);
    m_hardClosePending = true;
  }
  bool closed = false;
  {
    std::lock_guard lock(m_lock);
    closed = m_session == 0;
  }
  if (closed) {
    // The connection went with the reply: the upload ends, and the request with it.
    EndUpload(false);
    FailRequest(transaction, FailureClass::Framing, false);
    return;
  }
  if (move.kind == UploadMove::Kind::End || move.kind == UploadMove::Kind::Failed) {
    EndUpload(move.kind == UploadMove::Kind::End);
  } else {
    std::lock_guard lock(m_lock);
    if (move.kind == UploadMove::Kind::Step) m_nextStep = move.step;
    m_state = ConnState::OtrRunning;
    m_reported.framingReported = false;
    m_lastActivity = GetTickCount();
  }
  Continue(transaction);
}

void CVALSock::EndUpload(bool succeeded) {
  std::unique_ptr<ProjectUpload> upload;
  {
    std::lock_guard lock(m_lock);
    upload = std::move(m_upload);
    if (m_state == ConnState::OtrRunning) m_state = ConnState::Online;
    m_lastActivity = GetTickCount();
  }
  m_host.Trace(succeeded ? "Ending OTR" : "OTR Failed");
  m_host.UploadEnded(succeeded && upload != nullptr ? upload->Take() : nullptr);
}

void CVALSock::UploadFailed(Transaction& transaction, bool timedOut) {
  if (m_upload == nullptr) return FailRequest(transaction, FailureClass::Plain, false);
  if (timedOut && ServesTagDatabase(transaction)) {
    // The retrieval ends without a text, before the upload's end could give it one.
    FailTagDatabase(transaction, {}, 0);
    EndUpload(false);
    return;
  }
  if (timedOut) {
    m_host.LogUpload(UploadLogEntry{kMessageUploadFailed, 0, 0, true, std::nullopt});
    m_host.Trace("Initialization: Socket Error or Timeout");
    EndUpload(false);
    m_host.SetDeviceError(true);
    FailRequest(transaction, FailureClass::TimedOut, true);
    return;
  }
  const ReplyStatus& status = m_check.status;
  FailureClass failure = FailureClass::Framing;
  if (status.encap != 0) {
    failure = FailureClass::Encapsulation;
  } else if (status.general != 0) {
    failure = FailureClass::Device;
  }
  if (transaction.step == XActStep::UploadRoot && failure == FailureClass::Device &&
      status.general == enip::kStatusProjectChanged && m_settings.model == kSoftLogix && !m_upload->ForDatabase()) {
    // A SoftLogix whose project is changing refuses the upload: the connection is shut down
    // without a message, and what waits goes on through a fresh session and upload.
    {
      std::lock_guard lock(m_lock);
      m_upload.reset();
      m_state = ConnState::Shutdown;
    }
    m_host.Trace("OTR Upload Root: Device Error");
    Continue(transaction);
    return;
  }
  ApplyUploadMove(transaction, m_upload->Refused(transaction.step, failure, status));
}

void CVALSock::Continue(Transaction& transaction) {
  if (StartNext(transaction)) return;
  FailRequest(transaction, FailureClass::TimedOut, true);
}

void CVALSock::Failed(Transaction& transaction, bool timedOut) {
  if (transaction.stepMode) {
    StepFailed(transaction, timedOut);
    return;
  }
  const ReplyStatus& status = m_check.status;
  if (!timedOut && IsStaleConnectionStatus(status.encap)) {
    m_host.Trace("Read/Write: Encapsulation Error, renew the connection ID");
    const std::shared_ptr<DataRequest> request = std::move(transaction.request);
    {
      std::lock_guard lock(m_lock);
      m_state = ConnState::RenewConnId;
      ReleaseLocked();
    }
    if (request != nullptr) request->Requeue();
    return;
  }
  FailureClass failure = FailureClass::Framing;
  if (timedOut) {
    // A connection still open starts afresh on the next request, unless the family closes at
    // the socket.
    if (!m_settings.hardClose) {
      std::lock_guard lock(m_lock);
      if (m_session != 0) m_state = ConnState::HardInitialize;
    }
    failure = FailureClass::TimedOut;
  } else if (status.encap != 0) {
    failure = FailureClass::Encapsulation;
  } else if (status.general != 0 && status.general != enip::kStatusEmbeddedServiceError) {
    failure = FailureClass::Device;
  }
  FailRequest(transaction, failure, timedOut);
}

void CVALSock::StepFailed(Transaction& transaction, bool timedOut) {
  const XActStep step = transaction.step;
  if (IsUploadStep(step)) return UploadFailed(transaction, timedOut);
  if (m_upload != nullptr && step == XActStep::OtrForwardClose && !timedOut) {
    {
      std::lock_guard lock(m_lock);
      m_nextStep = XActStep::OtrForwardOpen;
    }
    Continue(transaction);
    return;
  }
  if (m_upload != nullptr && IsForwardOpen(step)) {
    // The upload's own connection did not come up: the upload ends without a project.
    if (!ServesTagDatabase(transaction)) {
      m_host.LogUpload(UploadLogEntry{kMessageUploadFailed, 0, 0, true, std::nullopt});
      m_host.LogUpload(UploadLogEntry{kMessageUploadConnectionTimedOut, 0, 0, false, std::nullopt});
    } else if (timedOut) {
      FailTagDatabase(transaction, DatabaseMessage(kMessageDatabaseUploadTimedOut), strings::kRetrievalFailed);
    }
    EndUpload(false);
  }
  if (timedOut) {
    if (step == XActStep::UnRegisterSession || IsForwardClose(step)) {
      CloseNow();
    } else {
      m_host.Trace("Initialization: Socket Error or Timeout");
      {
        std::lock_guard lock(m_lock);
        m_state = ConnState::HardInitialize;
      }
      if (!ServesTagDatabase(transaction)) m_host.SetDeviceError(true);
    }
    FailRequest(transaction, FailureClass::TimedOut, true);
    return;
  }
  // A session that cannot be closed by protocol: the retrieval ends with no reason known.
  const auto failClosing = [&] {
    if (ServesTagDatabase(transaction)) return FailTagDatabase(transaction, {}, strings::kUnknownError);
    FailRequest(transaction, FailureClass::TimedOut, false);
  };
  switch (step) {
    case XActStep::RegisterSession: {
      const bool encap = m_check.status.encap != 0;
      m_host.Trace(encap ? "Register Session: Encapsulation Error" : "Register Session: Framing Error");
      if (ServesTagDatabase(transaction)) {
        CloseNow();
        FailTagDatabase(transaction,
                        encap ? DatabaseMessage(kMessageDatabaseRegisterEncapError, m_check.status.encap)
                              : DatabaseMessage(kMessageDatabaseRegisterFramingError),
                        strings::kRetrievalFailed);
        return;
      }
      {
        std::lock_guard lock(m_lock);
        m_state = ConnState::HardInitialize;
      }
      FailRequest(transaction, encap ? FailureClass::Encapsulation : FailureClass::Framing, false);
      return;
    }
    case XActStep::UnRegisterSession:
      CloseNow();
      failClosing();
      return;
    case XActStep::ForwardOpen:
    case XActStep::OtrForwardOpen:
      ForwardOpenFailed(transaction);
      return;
    case XActStep::ForwardClose:
    case XActStep::OtrForwardClose: {
      {
        std::lock_guard lock(m_lock);
        m_nextStep = XActStep::UnRegisterSession;
        m_state = ConnState::Closing;
      }
      if (StartNext(transaction)) return;
      CloseNow();
      failClosing();
      return;
    }
    default:
      return;
  }
}

void CVALSock::ForwardOpenFailed(Transaction& transaction) {
  const ReplyStatus status = m_check.status;
  // `database` is what a tag database's retrieval logs in place of the request's failure.
  const auto failWith = [&](ConnState state, FailureClass failure, const char* trace, UploadLogEntry database) {
    m_host.Trace(trace);
    {
      std::lock_guard lock(m_lock);
      m_state = state;
    }
    if (ServesTagDatabase(transaction)) return FailTagDatabase(transaction, database, strings::kRetrievalFailed);
    FailRequest(transaction, failure, false);
  };
  if (IsEniPccc()) {
    return failWith(ConnState::HardInitialize, FailureClass::Plain, "Forward Open: UnConnected Model",
                    DatabaseMessage(kMessageDatabaseInternalError));
  }
  if (status.encap != 0) {
    return failWith(ConnState::HardInitialize, FailureClass::Encapsulation, "Forward Open: Encapsulation Error",
                    DatabaseMessage(kMessageDatabaseForwardOpenEncapError, status.encap));
  }
  if (status.general == 0) {
    return failWith(ConnState::Connecting, FailureClass::Framing, "Forward Open: Framing Error",
                    DatabaseMessage(kMessageDatabaseForwardOpenFramingError));
  }
  if (status.general != enip::kStatusConnectionFailure || status.extended != enip::kExtendedConnectionInUse) {
    return failWith(ConnState::Connecting, FailureClass::Device, "Forward Open: General Device Error",
                    DatabaseMessage(kMessageDatabaseForwardOpenDeviceError, status.general, status.extended));
  }
  bool exhausted = false;
  {
    std::lock_guard lock(m_lock);
    if (++m_connectionNumber >= kConnectionNumberEnd) {
      m_connectionNumber = kFirstConnectionNumber;
      exhausted = true;
    }
    m_state = exhausted ? ConnState::HardInitialize : ConnState::Connecting;
  }
  m_host.Trace("Connection in use, trying another.");
  if (!exhausted) {
    Continue(transaction);
    return;
  }
  if (ServesTagDatabase(transaction)) {
    FailTagDatabase(transaction, DatabaseMessage(kMessageDatabaseNoConnections), strings::kRetrievalFailed);
    return;
  }
  m_host.SetDeviceError(true);
  FailRequest(transaction, FailureClass::TimedOut, false);
}

void CVALSock::FailRequest(Transaction& transaction, FailureClass failure, bool timedOut) {
  if (transaction.request == nullptr) return;
  // A retrieval reports none of a read's failures; a time-out ends it without a text.
  if (ServesTagDatabase(transaction)) return FailTagDatabase(transaction, {}, timedOut ? 0 : strings::kRetrievalFailed);
  FailureReport report;
  {
    std::lock_guard lock(m_lock);
    report = ReportFailure(failure, m_check.status, false, m_reported);
    if (report.hardClose) m_hardClosePending = true;
    ReleaseLocked();
  }
  if (!report.trace.empty()) m_host.Trace(report.trace);
  if (report.message) m_host.Log(*report.message);
  const std::shared_ptr<DataRequest> request = std::move(transaction.request);
  request->Fail(failure, timedOut);
}

void CVALSock::FailTagDatabase(Transaction& transaction, UploadLogEntry message, UINT text) {
  if (message.id != 0) m_host.LogUpload(message);
  {
    std::lock_guard lock(m_lock);
    m_uploadForDatabase = false;
  }
  const std::shared_ptr<DataRequest> request = std::move(transaction.request);
  if (request != nullptr) request->FailTagDatabase(text);
}

}  // namespace nx::cipnet
