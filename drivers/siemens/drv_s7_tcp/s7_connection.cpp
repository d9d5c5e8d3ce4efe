#include "drivers/siemens/drv_s7_tcp/s7_connection.h"

#include <utility>

#include "common/contract/channel.h"
#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/scoped_lock.h"
#include "platform/sync/waitable.h"

namespace nx::s7tcp {
namespace {

using Lock = nx::sync::ScopedLock<CCriticalSection>;
using Verdict = kit::BlockingRequest::AttemptEnd;

// A direct model waits this long before each connect.
constexpr DWORD kReconnectPauseMs = 250;

S7Partner PartnerOfSettings(const ConnectionSettings& s) {
  return PartnerOf(s.model, s.localTsap, s.remoteTsap, s.linkType, s.rack, s.slot);
}

bool SamePartner(const ConnectionSettings& a, const ConnectionSettings& b) {
  const S7Partner pa = PartnerOfSettings(a);
  const S7Partner pb = PartnerOfSettings(b);
  return a.peer == b.peer && a.mpiAddress == b.mpiAddress && a.connectTimeoutMs == b.connectTimeoutMs &&
         pa.netLink == pb.netLink && pa.callingTsap == pb.callingTsap && pa.calledTsap == pb.calledTsap;
}

// A failure the link reports at once ends the request; time-outs and bad replies use an attempt.
Verdict AttemptEndOf(const kit::SyncOutcome& outcome) {
  if (outcome.replied) return Verdict::Finished();
  switch (outcome.why) {
    case kit::LinkFailure::TimedOut:
    case kit::LinkFailure::Closed:
    case kit::LinkFailure::BadReply:
    case kit::LinkFailure::Truncated:
      return Verdict::NoReply();
    case kit::LinkFailure::Stopped:
      return Verdict::Stopped();
    default:
      return Verdict::Abandoned();
  }
}

// Every entry failed as the set-up that failed says: its reject cause, its error class, or
// no response.
std::vector<EntryOutcome> SetUpFailed(std::size_t count, const std::optional<SetUpFault>& fault) {
  EntryOutcome failed;
  if (fault && fault->transportCause != 0) {
    failed.failure = JobFailure::Transport;
    failed.code = fault->transportCause;
  } else if (fault && (fault->errorClass != 0 || fault->errorCode != 0)) {
    failed.failure = JobFailure::Protocol;
    failed.code = fault->errorCode;
    failed.errorClass = fault->errorClass;
  }
  return std::vector<EntryOutcome>(count, failed);
}

}  // namespace

struct CS7Connection::Link {
  Link(const ConnectionSettings& settings, DWORD socketTimeoutMs, kit::LinkOwner& watcher)
      : netLink(IsNetLinkModel(settings.model)),
        references(netLink),
        matcher(netLink),
        session(PartnerOfSettings(settings), references),
        sync(netLink ? NetLinkFramer() : TpktFramer(), matcher, S7LinkRules(settings.connectTimeoutMs, socketTimeoutMs),
             &watcher) {
    sync.TheLink().SetSession(&session);
  }

  const bool netLink;
  PduReferences references;
  S7ReplyMatcher matcher;
  S7Session session;
  kit::SyncStreamClient sync;
};

CS7Connection::CS7Connection(CChannel* channel, const ConnectionSettings& settings, DWORD socketTimeoutMs,
                             ResultSink sink)
    : m_watcher(channel, {.id = strings::kBindFailed}, {}),
      m_socketTimeoutMs(socketTimeoutMs),
      m_sink(std::move(sink)),
      m_lock(nx::sync::LockLevel::kDriverRequestList),
      m_pending(settings),
      m_changed(true),
      m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_work(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {
  if (m_stop != nullptr && m_work != nullptr) m_thread.Start([this] { Run(); });
}

CS7Connection::~CS7Connection() {
  {
    Lock lock(m_lock);
    m_stopping = true;
    if (m_link != nullptr) m_link->sync.Interrupt();
  }
  if (m_stop != nullptr) SetEvent(m_stop);
  m_thread.Join(INFINITE);
  if (m_stop != nullptr) CloseHandle(m_stop);
  if (m_work != nullptr) CloseHandle(m_work);
}

void CS7Connection::UpdateSettings(const ConnectionSettings& settings) {
  Lock lock(m_lock);
  if (!SamePartner(m_pending, settings)) m_changed = true;
  m_pending = settings;
}

bool CS7Connection::StartTransaction(ConnectionRequest request) {
  Lock lock(m_lock);
  if (m_request || m_stopping || !m_thread.Owned()) return false;
  m_request = std::move(request);
  SetEvent(m_work);
  return true;
}

void CS7Connection::Run() {
  const HANDLE events[] = {m_stop, m_work};
  for (;;) {
    const DWORD woke = WaitForMultipleObjectsOnTick(2, events, FALSE, m_socketTimeoutMs);
    if (woke == WAIT_OBJECT_0) return;
    if (woke == WAIT_TIMEOUT) {
      // Idle: the socket closes until the next request.
      if (m_link != nullptr) m_link->sync.Close();
      continue;
    }
    ConnectionRequest request;
    {
      Lock lock(m_lock);
      if (!m_request) continue;
      request = *m_request;
    }
    ConnectionResult result = Serve(request);
    {
      Lock lock(m_lock);
      m_request.reset();
      if (m_stopping) return;
    }
    m_sink(std::move(result));
  }
}

void CS7Connection::TakeSettings() {
  ConnectionSettings next;
  bool changed = false;
  {
    Lock lock(m_lock);
    next = m_pending;
    changed = m_changed;
    m_changed = false;
  }
  if (!changed && m_link != nullptr) {
    m_settings = next;
    return;
  }
  if (m_link != nullptr) {
    if (m_link->netLink && m_link->sync.TheLink().IsConnected()) m_link->session.ReleaseStation(m_settings.mpiAddress);
    m_link->sync.Close();
  }
  auto link = std::make_unique<Link>(next, m_socketTimeoutMs, m_watcher);
  {
    Lock lock(m_lock);
    if (m_stopping) link->sync.Interrupt();
    std::swap(m_link, link);
  }
  m_settings = next;
}

ConnectionResult CS7Connection::Serve(const ConnectionRequest& request) {
  TakeSettings();
  ConnectionResult result;
  // A direct model connects after a pause, then every frame the thread picks up, a connection
  // request's too, waits the inter-request delay.
  const DWORD reconnectMs = !m_link->netLink && !m_link->sync.TheLink().IsConnected() ? kReconnectPauseMs : 0;
  for (const DWORD pauseMs : {reconnectMs, m_settings.interRequestDelayMs}) {
    if (pauseMs != 0 && WaitForSingleObjectOnTick(m_stop, pauseMs) == WAIT_OBJECT_0) {
      result.outcomes.resize(request.entries.size());
      return result;
    }
  }
  if (m_link->netLink) {
    result.outcomes = RunNetLink(request);
  } else {
    result.outcomes = RunDirect(request, result.step);
  }
  return result;
}

std::vector<EntryOutcome> CS7Connection::RunDirect(const ConnectionRequest& request, FailedStep& step) {
  Link& link = *m_link;
  const std::uint16_t reference = link.references.Next();
  const protocols::s7::Frame frame = BuildJob(reference, request.entries, request.write);
  kit::SyncOutcome last = kit::SyncOutcome::Failed(kit::LinkFailure::TimedOut);
  kit::BlockingRequest cycle(nx::sync::FindHandleAs<nx::sync::WaitableObject>(m_stop));
  cycle.Run(request.attempts, request.timeoutMs, [&] {
    last = link.sync.Request(m_settings.peer, frame, request.timeoutMs);
    return AttemptEndOf(last);
  });
  if (!last.replied && last.why == kit::LinkFailure::SetUpFailed) {
    const std::optional<SetUpFault> fault = link.session.LastFault();
    step = fault && fault->step == 1 ? FailedStep::Association : FailedStep::Connect;
    return SetUpFailed(request.entries.size(), fault);
  }
  if (!last.replied && (last.why == kit::LinkFailure::ConnectFailed || last.why == kit::LinkFailure::BindFailed)) {
    step = FailedStep::Connect;
  }
  return JobOutcomes(last, reference, request.entries, request.write);
}

EntryOutcome CS7Connection::RunNetLinkEntry(const ConnectionRequest& request, const JobEntry& entry, bool write) {
  Link& link = *m_link;
  const auto reference = static_cast<std::uint8_t>(link.references.Next());
  const std::optional<protocols::s7::Frame> frame = BuildNetLinkJob(reference, m_settings.mpiAddress, entry, write);
  if (!frame) return {.failure = JobFailure::Frame, .code = 0, .errorClass = 0, .bytes = {}};
  kit::SyncOutcome last = kit::SyncOutcome::Failed(kit::LinkFailure::TimedOut);
  kit::BlockingRequest cycle(nx::sync::FindHandleAs<nx::sync::WaitableObject>(m_stop));
  cycle.Run(request.attempts, request.timeoutMs, [&] {
    last = link.sync.Request(m_settings.peer, *frame, request.timeoutMs);
    return AttemptEndOf(last);
  });
  return NetLinkOutcome(last, reference, entry, write);
}

std::vector<EntryOutcome> CS7Connection::RunNetLink(const ConnectionRequest& request) {
  std::vector<EntryOutcome> outcomes;
  for (const JobEntry& entry : request.entries) {
    if (!request.write || entry.type != DATATYPE_BOOLEAN || entry.bit < 0) {
      outcomes.push_back(RunNetLinkEntry(request, entry, request.write));
      continue;
    }
    // The gateway writes whole bytes: the byte is read first and written with the bit changed.
    JobEntry byte = entry;
    byte.type = DATATYPE_BYTE;
    byte.dataSize = 1;
    byte.bit = -1;
    byte.value.clear();
    byte.place.startByte += static_cast<std::uint32_t>(entry.bit / 8);
    EntryOutcome read = RunNetLinkEntry(request, byte, false);
    if (read.failure != JobFailure::None || read.bytes.size() != 1) {
      outcomes.push_back(std::move(read));
      continue;
    }
    const auto mask = static_cast<std::uint8_t>(1u << (entry.bit % 8));
    const bool on = !entry.value.empty() && entry.value[0] != 0;
    byte.value = {static_cast<std::uint8_t>(on ? read.bytes[0] | mask : read.bytes[0] & ~mask)};
    outcomes.push_back(RunNetLinkEntry(request, byte, true));
  }
  return outcomes;
}

}  // namespace nx::s7tcp
