// The services behind every secure channel: discovery (GetEndpoints, FindServers), sessions
// (CreateSession, ActivateSession with the anonymous identity, CloseSession) and Read of the
// Server object. It owns the sessions: they outlive the channel they were made on, until
// closed or timed out (ExpireSessions); the host hears of each one made and each one gone.
//
// Single-threaded: the event loop calls every operation.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/server/server_config.h"

namespace nx::ua {

// What the services tell the host about sessions.
struct SessionHooks {
  std::function<void()> added;
  std::function<void()> removed;
};

class UaServices final : public ServiceDispatcher {
 public:
  // Session ids, tokens and nonces come from `random` (the system's random device unless
  // given: tests and fuzz targets pass numbers they can predict).
  using Random = std::function<std::uint32_t()>;
  UaServices(const ServerConfig& config, UaClock& clock, SessionHooks hooks, Random random = {});
  ~UaServices() override;

  UaStatus Dispatch(std::uint32_t channelId, const NodeId& requestType, Decoder& body, Encoder& response) override;

  // Removes the sessions whose time-out has passed since their last request.
  void ExpireSessions();
  // Removes every session (the server stops).
  void CloseAllSessions();
  std::size_t SessionCount() const { return m_sessions.size(); }
  // The endpoints as GetEndpoints and CreateSession describe them.
  std::vector<EndpointDescription> Endpoints() const;

 private:
  struct Session {
    NodeId sessionId;
    NodeId token;
    std::uint32_t channelId = 0;
    double timeoutMs = 0;
    std::uint64_t lastUsedMs = 0;
    bool activated = false;
  };

  ApplicationDescription Description() const;
  ResponseHeader Header(const RequestHeader& request, UaStatus result = status::kGood) const;
  // The session of a request's token, checked for this channel and activation; null with
  // `error` set otherwise. Counts as use of the session.
  Session* Find(const RequestHeader& request, std::uint32_t channelId, bool mustBeActive, UaStatus& error);
  void Remove(std::size_t index);
  NodeId RandomNodeId();
  UaByteString RandomBytes(std::size_t count);

  UaStatus GetEndpoints(Decoder& body, Encoder& response);
  UaStatus FindServers(Decoder& body, Encoder& response);
  UaStatus CreateSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ActivateSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus CloseSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ReadService(std::uint32_t channelId, Decoder& body, Encoder& response);
  // Answers with a ServiceFault; returns Good (the request was answered).
  UaStatus Fault(Encoder& response, const RequestHeader& request, UaStatus result) const;

  const ServerConfig& m_config;
  UaClock& m_clock;
  SessionHooks m_hooks;
  Random m_random;
  DateTime m_startTime;
  std::vector<Session> m_sessions;
};

}  // namespace nx::ua
