/*
 * Runs one thread that owns the controller connection and does all sending, while other threads
 * only queue jobs, change the target or read and set atomic flags. Each pass of Run() applies a
 * changed target, sends acknowledgements, disables the tool if asked, and then runs one job or a
 * keep-alive cycle, or idles. Incoming frames pass through Judge() during a request and
 * OnUnsolicited() between requests; both hand pushes to TakePush(), which stores them and leaves
 * the sending to the next pass. Closing resets the communication, subscription and poll state and
 * the stored messages, so a new connection starts from nothing.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/torque_link.h"

#include <algorithm>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/protocols/open_protocol/parsers.h"
#include "platform/win/clock.h"

namespace nx::torque {
namespace {

namespace op = open_protocol;
namespace mid = op::mid;

// The length field counts the header, which the adjustment takes off again: a 19-character time
// after the 20-byte header gives 0039, and 39 - 20 leaves 19 bytes of data.
constexpr kit::LengthField kMessages{.headerLength = op::kHeaderLength,
                                     .offset = op::kLengthOffset,
                                     .width = op::kLengthDigits,
                                     .adjust = -static_cast<std::ptrdiff_t>(op::kHeaderLength),
                                     .minFrame = op::kMinMessage,
                                     .maxFrame = op::kMaxMessage,
                                     .asciiDigits = true,
                                     .trailer = op::kTrailer};

// The longest wait between two looks at the device's use and settings.
constexpr DWORD kLookAgainMs = 100;
// Data of MID 0004 and 0005 begins with the MID they answer.
constexpr std::size_t kAnsweredMidDigits = 4;

kit::LinkRules RulesFor(const kit::LinkTarget& target) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = target.connectTimeoutMs;
  rules.closeOnTimeOut = false;  // a late answer is no reason to start the connection anew
  rules.receiveCapacity = 2 * op::kMaxMessage;
  return rules;
}

// The request time-out is left out because each job brings its own; a change of it alone does not
// reconnect.
bool SameTarget(const kit::LinkTarget& a, const kit::LinkTarget& b) {
  return a.peer == b.peer && a.connectTimeoutMs == b.connectTimeoutMs;
}

// The subscription flags' index of a group; none for groups without subscriptions.
std::optional<std::size_t> SubscriptionIndex(TagGroup group) {
  const auto slot = SlotOfGroup(group);
  if (!slot || !IsSubscriptionSlot(*slot)) return std::nullopt;
  // Used unchecked as an index into the subscription flags, so subscription slots must stay below
  // kSubscriptionGroups.
  return static_cast<std::size_t>(*slot);
}

// The clamp maps -1 to bit 0 and keeps the shift within the 16 flags; prefix 3 gives 8.
std::uint16_t PrefixBit(int prefix) { return static_cast<std::uint16_t>(1u << std::clamp(prefix, 0, 15)); }

// The MID a command answer (MID 0004 or 0005) names; none when it names none.
std::optional<std::uint32_t> AnsweredMid(std::span<const std::uint8_t> message) {
  const auto data = op::DataOf(message);
  if (data.size() < kAnsweredMidDigits) return std::nullopt;
  const auto answered = op::ParseDecimalField(data.first(kAnsweredMidDigits));
  if (!answered) return std::nullopt;
  return static_cast<std::uint32_t>(*answered);
}

std::uint16_t ErrorOf(kit::LinkFailure why) {
  switch (why) {
    case kit::LinkFailure::ConnectFailed:
    case kit::LinkFailure::BindFailed:
      return kErrorNoConnection;
    case kit::LinkFailure::BadReply:
      return kErrorBadReply;
    default:
      return kErrorNoReply;
  }
}

}  // namespace

CTorqueLink::CTorqueLink(TorqueLinkOwner& owner, const kit::LinkTarget& target)
    : m_owner(owner),
      m_framer(kMessages),
      m_sync(m_framer, *this, RulesFor(target), this),
      m_target(target),
      m_applied(target),
      m_lastSend(GetTickCount()) {
  m_sync.TheLink().SetSession(this);
  // Started last, since Run() uses the members and the session set above.
  m_started = m_thread.Start([this] { Run(); });
}

CTorqueLink::~CTorqueLink() {
  // Set before the interruption, so that the loop sees it as soon as the request returns. The join
  // lets Run() close the connection before the members go.
  m_stop.store(true);
  m_sync.Interrupt();  // a request under way ends at once; the close after it still says goodbye
  m_thread.Join(INFINITE);
}

void CTorqueLink::Submit(LinkJob job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.store(true);
  m_sync.Wake();
}

// Only notes the change; the socket belongs to the link's thread, which acts on it in
// ApplyTarget().
void CTorqueLink::UpdateTarget(const kit::LinkTarget& target) {
  std::lock_guard lock(m_mutex);
  if (SameTarget(target, m_target)) return;
  m_target = target;
  m_targetChanged = true;
}

bool CTorqueLink::NeedsSubscribe(int prefix, TagGroup group) const {
  const auto index = SubscriptionIndex(group);
  return index && (m_subscribed[*index].load() & PrefixBit(prefix)) == 0;
}

void CTorqueLink::MarkSubscribed(int prefix, TagGroup group) {
  if (const auto index = SubscriptionIndex(group)) m_subscribed[*index].fetch_or(PrefixBit(prefix));
}

bool CTorqueLink::IsPollDue(DWORD scanRateMs, TagGroup group) {
  std::atomic<DWORD>* stamp = nullptr;
  switch (group) {
    case TagGroup::Psn:
      stamp = &m_idsPolled;
      break;
    case TagGroup::ToolData:
      stamp = &m_toolDataPolled;
      break;
    case TagGroup::Time:
    case TagGroup::AutoDisable:
      stamp = &m_settingsPolled;
      break;
    default:
      return false;
  }
  const DWORD now = GetTickCount();
  const DWORD last = stamp->load();
  // Zero means not polled on this connection, hence due at once. A real tick of 0 is stored as 1
  // to keep that meaning.
  const bool due = last == 0 || nx::win::TickElapsed(now, last) > scanRateMs;
  if (due) stamp->store(now == 0 ? 1 : now);
  return due || group == TagGroup::Time;
}

// Has to cover whatever the top of Run() handles; work missing here would wait for the idle time
// to end.
bool CTorqueLink::Woken() {
  if (m_stop.load() || m_disablePending.load()) return true;
  std::lock_guard lock(m_mutex);
  return !m_jobs.empty() || !m_acks.empty() || m_targetChanged;
}

void CTorqueLink::Run() {
  while (!m_stop.load()) {
    ApplyTarget();
    SendAcknowledgements();
    DisableToolIfAsked();
    std::optional<LinkJob> job;
    {
      std::lock_guard lock(m_mutex);
      if (!m_jobs.empty()) {
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
    }
    if (job) {
      // One job per pass, so acknowledgements and a target change get their turn between jobs.
      RunJob(std::move(*job));
      continue;
    }
    const TorqueSettings settings = m_owner.Settings();
    if (KeepAliveDue(settings)) {
      KeepAliveCycle(settings);
      continue;
    }
    m_wake.store(false);
    m_sync.IdleUntil(std::min(UntilKeepAlive(settings), kLookAgainMs), [this] { return Woken(); });
  }
  m_sync.Close();
}

void CTorqueLink::ApplyTarget() {
  bool changed = false;
  {
    std::lock_guard lock(m_mutex);
    changed = m_targetChanged;
    m_targetChanged = false;
    m_applied = m_target;
  }
  if (!changed) return;
  // Closed before the new rules are set, so the communication stop still goes out on the old
  // connection.
  m_sync.Close();
  m_sync.TheLink().SetRules(RulesFor(m_applied));
}

void CTorqueLink::SendAcknowledgements() {
  std::vector<std::uint32_t> acks;
  {
    std::lock_guard lock(m_mutex);
    acks.swap(m_acks);
  }
  for (const std::uint32_t ack : acks) {
    // Acknowledgements belong to the connection that brought the pushes; once it is lost, the rest
    // are dropped.
    if (!m_sync.TheLink().IsConnected()) return;
    m_lastSend = GetTickCount();
    m_sync.Send(m_applied.peer, op::BareMessage(ack));
  }
}

void CTorqueLink::DisableToolIfAsked() {
  // The exchange comes first and clears the flag even without a connection, so an old wish does
  // not disable the tool after a reconnect.
  if (!m_disablePending.exchange(false) || !m_sync.TheLink().IsConnected()) return;
  // Its answer is not looked at.
  m_expectedMid = 0;
  Exchange(op::DisableToolMessage(), m_owner.Settings().keepAliveTimeout);
}

kit::SyncOutcome CTorqueLink::Exchange(std::span<const std::uint8_t> frame, DWORD timeoutMs) {
  // Stamped before the outcome is known, so a failed connection attempt also starts the keep-alive
  // time afresh.
  m_lastSend = GetTickCount();
  const kit::SyncOutcome outcome = m_sync.Request(m_applied.peer, frame, timeoutMs);
  if (!outcome.replied && outcome.why == kit::LinkFailure::Busy) m_sync.Close();
  return outcome;
}

void CTorqueLink::RunJob(LinkJob job) {
  if (!m_communicationStarted.load()) {
    // The start gets its own copy of the attempts: a job with 2 may send two starts and then two
    // requests. If the start fails, its error becomes the job's outcome.
    const JobOutcome started = Attempt(StartRequest(), false, job.timeoutMs, job.attempts);
    if (!started.success) {
      m_owner.OnJobDone(job, started);
      return;
    }
    m_communicationStarted.store(true);
  }
  m_owner.OnJobDone(job, Attempt(job.request, job.kind == RequestKind::Subscribe, job.timeoutMs, job.attempts));
}

JobOutcome CTorqueLink::Attempt(const OutgoingRequest& request, bool subscribe, DWORD timeoutMs,
                                kit::RequestAttempts attempts) {
  const std::vector<std::uint8_t> message = MessageOf(request);
  JobOutcome outcome;
  do {
    m_expectedMid = request.expectedReply;
    const kit::SyncOutcome sent = Exchange(message, timeoutMs);
    if (!sent.replied) {
      outcome = {false, ErrorOf(sent.why)};
      if (sent.why == kit::LinkFailure::Stopped) break;
      // In a do-while this goes to the condition, so a missing reply spends an attempt just as a
      // refusal does.
      continue;
    }
    const op::Reply reply = op::ParseReply(sent.reply, request.expectedReply, subscribe);
    if (reply.status == op::ReplyStatus::Data) {
      // Stored before the job is reported done, so the owner finds the data when it hears of the
      // success.
      if (const auto slot = SlotOfMid(reply.mid)) m_store.Store(*slot, 0, reply.data);
    }
    if (reply.status == op::ReplyStatus::Accepted || reply.status == op::ReplyStatus::Data) return {true, kErrorNone};
    outcome = {false, reply.errorCode};
  } while (!m_stop.load() && attempts.Spend());
  return outcome;
}

DWORD CTorqueLink::UntilKeepAlive(const TorqueSettings& settings) const {
  const DWORD period = settings.keepAlivePollTime * 1000;
  const DWORD elapsed = nx::win::TickElapsed(GetTickCount(), m_lastSend);
  // The extra millisecond matches the strict comparison in KeepAliveDue(): with a period of 10000
  // and 9990 elapsed, the wait is 11.
  return elapsed > period ? 0 : period - elapsed + 1;
}

bool CTorqueLink::KeepAliveDue(const TorqueSettings& settings) {
  if (!m_owner.InUse()) {
    // A device not in use holds no connection and sends no keep-alive.
    if (m_sync.TheLink().IsConnected()) m_sync.Close();
    return false;
  }
  return nx::win::TickElapsed(GetTickCount(), m_lastSend) > settings.keepAlivePollTime * 1000;
}

void CTorqueLink::KeepAliveCycle(const TorqueSettings& settings) {
  const std::vector<std::uint8_t> keepAlive = op::KeepAliveMessage();
  kit::RequestAttempts attempts(static_cast<int>(std::min<std::uint32_t>(settings.keepAliveAttempts, 1000)));
  do {
    m_expectedMid = 0;
    const kit::SyncOutcome outcome = Exchange(keepAlive, settings.keepAliveTimeout);
    if (outcome.replied) {
      m_owner.OnDeviceError(false);
      return;
    }
    if (outcome.why == kit::LinkFailure::Stopped) return;
    // A connection that cannot be made is not tried again before the next poll time.
    if (outcome.why == kit::LinkFailure::ConnectFailed || outcome.why == kit::LinkFailure::BindFailed) break;
  } while (!m_stop.load() && attempts.Spend());
  // Reported once per cycle, after the last attempt, and not while the link is stopping.
  if (!m_stop.load()) m_owner.OnDeviceError(true);
}

// Runs in the middle of receiving, possibly while a request awaits its answer, so it sends nothing
// itself. The settings are asked for before the mutex is taken, as the owner is called with no
// lock held.
void CTorqueLink::TakePush(std::span<const std::uint8_t> message) {
  const auto push = op::ParsePush(message);
  if (!push) return;
  bool disable = false;
  if (push->store) {
    if (const auto slot = SlotOfMid(push->mid)) m_store.Store(*slot, 0, push->data);
    disable = push->mid == mid::kLastResult && m_owner.Settings().disableOnLastResult;
  }
  if (push->acknowledgement != 0) {
    std::lock_guard lock(m_mutex);
    m_acks.push_back(push->acknowledgement);
  }
  if (disable) m_disablePending.store(true);
}

void CTorqueLink::OnUnsolicited(std::span<const std::uint8_t> frame) {
  // Anything but a push message between requests answers nothing: dropped.
  TakePush(frame);
}

std::vector<std::uint8_t> CTorqueLink::ReleaseFrame() { return op::CommunicationStopMessage(); }

// Cleared flags make the request cycle subscribe again, and zeroed stamps make the next poll due
// at once.
void CTorqueLink::OnClosed() {
  m_communicationStarted.store(false);
  for (auto& flags : m_subscribed) flags.store(0);
  m_idsPolled.store(0);
  m_toolDataPolled.store(0);
  m_settingsPolled.store(0);
  m_store.Clear();
}

void CTorqueLink::OnRequest(std::span<const std::uint8_t> request) {
  const auto header = op::ReadHeader(request);
  // Zero for an unreadable header, which switches off the comparison in Judge().
  m_sentMid = header ? header->mid : 0;
}

kit::Matcher::Verdict CTorqueLink::Judge(std::span<const std::uint8_t> frame) {
  if (op::ParsePush(frame)) {
    TakePush(frame);
    return Verdict::Drop;
  }
  if (m_expectedMid == 0) return Verdict::Accept;  // a keep-alive's answer is not looked at
  const auto header = op::ReadHeader(frame);
  if (!header) return Verdict::Accept;  // judged bad by the reply parser
  if (header->mid == mid::kCommandError || header->mid == mid::kCommandAccepted) {
    const auto answered = AnsweredMid(frame);
    // Both command answers name the request they belong to. With 80 sent, an answer naming 60 is a
    // late one, and the wait goes on.
    if (answered && m_sentMid != 0 && *answered != m_sentMid) return Verdict::Drop;
    return Verdict::Accept;
  }
  return header->mid == m_expectedMid ? Verdict::Accept : Verdict::Drop;
}

}  // namespace nx::torque
