// The services' shared parts: the sessions and channels they are kept for, the headers and
// faults of every answer, and the loop's turn (reads completed, notifications delivered,
// subscriptions ticked, idle items released).
#include "plugins/uabridge/server/ua_services.h"

#include <algorithm>
#include <utility>

namespace nx::ua {

// The address space is given a callback that uses m_wake and m_readsWait. Both are declared before
// m_space, so they exist before it is built and outlast it on destruction; keep that order.
UaServices::UaServices(const ServerConfig& config, UaClock& clock, SessionHooks hooks, Random random,
                       IUaHostCallback* host, std::function<void()> wake)
    : m_config(config),
      m_clock(clock),
      m_hooks(std::move(hooks)),
      m_random(std::move(random)),
      m_startTime(clock.Now()),
      m_wake(std::move(wake)),
      m_space(host, clock, [this] {
        // This can run on a driver's thread while the loop changes the flag, hence the atomic.
        // With no read waiting the loop is not woken, and the value is left for a later Poll.
        if (m_wake && m_readsWait.load(std::memory_order_relaxed)) m_wake();
      }) {
  if (!m_random) {
    m_random = [] {
      // Four bytes are joined with the lowest first: 1, 2, 0, 0 give 513. Each is widened before
      // its shift, as a byte of 128 or more shifted by 24 would not fit a signed int.
      const crypto::Bytes bytes = crypto::Random(4);
      return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    };
  }
}

UaByteString UaServices::RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  // One draw per byte, of which the low eight bits are kept: 0x12345678 gives 0x78. A predictable
  // source must therefore supply `count` numbers.
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(m_random());
  return bytes;
}

void UaServices::SetSecurity(const ServerIdentity* identity, UserDirectory* users, Log log) {
  m_identity = identity;
  m_users = users;
  m_log = std::move(log);
}

void UaServices::ChannelOpened(std::uint32_t channelId, const ChannelInfo& info) { m_channels[channelId] = info; }

// An unknown channel gets a shared default ChannelInfo, so callers need no null test. A reference
// to a known one holds until ChannelClosed erases it.
const ChannelInfo& UaServices::ChannelOf(std::uint32_t channelId) const {
  static const ChannelInfo kNone;
  const auto found = m_channels.find(channelId);
  return found != m_channels.end() ? found->second : kNone;
}

// Sessions are closed while the members still exist, because Remove deletes subscriptions and
// calls the `removed` hook, which must still be callable at this point.
UaServices::~UaServices() { CloseAllSessions(); }

ResponseHeader UaServices::Header(const RequestHeader& request, UaStatus result) const {
  ResponseHeader header;
  header.timestamp = m_clock.Now();
  header.requestHandle = request.requestHandle;
  header.serviceResult = result;
  return header;
}

UaStatus UaServices::Undecoded(Decoder& body, Encoder& response, const RequestHeader& header) const {
  if (body.Status() == status::kBadTooManyOperations) return Fault(response, header, status::kBadTooManyOperations);
  return body.Status();
}

UaStatus UaServices::Fault(Encoder& response, const RequestHeader& request, UaStatus result) const {
  Respond(response, ids::kServiceFault, ServiceFault{Header(request, result)});
  return status::kGood;
}

UaServices::Session* UaServices::Find(const RequestHeader& request, std::uint32_t channelId, bool mustBeActive,
                                      UaStatus& error) {
  auto found = std::find_if(m_sessions.begin(), m_sessions.end(),
                            [&](const Session& s) { return s.token == request.authenticationToken; });
  if (found == m_sessions.end()) {
    error = status::kBadSessionIdInvalid;
    return nullptr;
  }
  // Tested before the channel, so an unactivated session used on the wrong channel is reported as
  // not activated.
  if (mustBeActive && !found->activated) {
    error = status::kBadSessionNotActivated;
    return nullptr;
  }
  if (mustBeActive && found->channelId != channelId) {
    error = status::kBadSecureChannelIdInvalid;
    return nullptr;
  }
  // Reached once the tests have passed: a refused request does not put off the session's time-out.
  found->lastUsedMs = m_clock.SteadyMs();
  return &*found;
}

// The session count includes sessions that are not activated yet.
ServerObject UaServices::ServerNow(const Session& session) const {
  return ServerObject{m_config,
                      m_startTime,
                      m_clock.Now(),
                      session.mayWrite,
                      static_cast<std::uint32_t>(m_sessions.size()),
                      static_cast<std::uint32_t>(m_subscriptions.size())};
}

// Changes are delivered before the subscriptions tick, so a value that has just come can go out
// with an interval that ends on this turn.
void UaServices::Poll() {
  const std::uint64_t now = m_clock.SteadyMs();
  CompleteReads(now);
  DeliverChanges();
  TickSubscriptions(now);
  // A waiting read used its items at most kLongestDeviceWaitMs ago: none of them is idle.
  if (now - m_lastIdleCheckMs >= 1000) {
    // Idle items are looked for at most once a second: after a check at 5000, a turn at 5400 skips
    // it and one at 6000 does it.
    m_lastIdleCheckMs = now;
    m_space.ReleaseIdle(kItemIdleMs);
  }
}

// Leaves an empty list behind, so each reply is handed out once.
std::vector<DeferredReply> UaServices::TakeReplies() { return std::exchange(m_replies, {}); }

// The sessions themselves stay. With their Publish requests from this channel gone, ExpireSessions
// stops refreshing them on that account and their time-out can run.
void UaServices::ChannelClosed(std::uint32_t channelId) {
  m_channels.erase(channelId);
  for (Session& session : m_sessions)
    std::erase_if(session.publishes, [channelId](const PendingPublish& p) { return p.channelId == channelId; });
}

std::size_t UaServices::PendingPublishes() const {
  std::size_t count = 0;
  for (const Session& session : m_sessions) count += session.publishes.size();
  return count;
}

void UaServices::Remove(std::size_t index) {
  // Its subscriptions go with it, releasing their items; its waiting Publish requests are
  // not answered (the session is gone).
  m_sessions[index].publishes.clear();
  const NodeId sessionId = m_sessions[index].sessionId;
  // Runs from the back so that a deletion does not shift the indexes still to visit; with no
  // subscriptions the body is never entered.
  for (std::size_t s = m_subscriptions.size(); s-- > 0;)
    if (m_subscriptions[s]->sessionId == sessionId) DeleteSubscription(s);
  // Shifts the later sessions down, so Session pointers and indexes from here on are no longer
  // valid. The hook follows, and the host then sees the reduced count.
  m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(index));
  if (m_hooks.removed) m_hooks.removed();
}

void UaServices::ExpireSessions() {
  const std::uint64_t now = m_clock.SteadyMs();
  for (std::size_t index = m_sessions.size(); index-- > 0;) {
    Session& session = m_sessions[index];
    // Must precede the time-out test below, which then sees an idle time of 0.
    if (!session.publishes.empty()) session.lastUsedMs = now;
    // Counted from creation, whatever use came since: a session created at 1000 and still not
    // activated goes once the clock passes 11000.
    const bool unactivated = !session.activated && now - session.createdMs > kActivationTimeoutMs;
    // An idle time equal to the time-out still keeps the session. After Remove the `session`
    // reference is dead, and the backward loop takes a fresh one.
    if (unactivated || static_cast<double>(now - session.lastUsedMs) > session.timeoutMs) Remove(index);
  }
}

// ChannelClosed leaves a session's channelId as it was, so a closed channel's id can still give
// true here.
bool UaServices::HasActivatedSession(std::uint32_t channelId) const {
  return std::any_of(m_sessions.begin(), m_sessions.end(),
                     [channelId](const Session& s) { return s.activated && s.channelId == channelId; });
}

void UaServices::CloseAllSessions() {
  while (!m_sessions.empty()) Remove(m_sessions.size() - 1);
}

}  // namespace nx::ua
