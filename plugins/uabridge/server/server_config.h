// What the OPC UA server offers, read once from the host's "OPC UA" settings when it starts:
// the decoding and message limits, the session limits, the endpoints with their security
// pairs, the server's own description and where its certificates are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/encoding/ua_structures.h"

namespace nx::ua {

struct EndpointConfig {
  std::string url;
  std::vector<EndpointSecurity> security;  // only what this server can offer
  // Anonymous sessions are allowed where the endpoint offers policy None (on loopback only).
  bool AllowsAnonymous() const {
    return std::find(security.begin(), security.end(),
                     EndpointSecurity{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}) !=
           security.end();
  }
};

struct ServerConfig {
  ConnectionLimits connection;
  // The most connections served at once: one more drops the oldest connection without an
  // activated session (or, when every one has one, the new connection). The program's
  // descriptor limit (LimitNOFILE of its unit) leaves room for these and the rest of it.
  std::uint32_t maxConnections = 1000;
  std::uint32_t maxSessionCount = 0;  // activated sessions; 0: no limit
  std::uint32_t minSessionTimeoutMs = 5000;
  std::uint32_t maxSessionTimeoutMs = 0;  // 0: an hour
  // The bounds that subscriptions' requested intervals, counts and sizes are revised to
  // (0 where a maximum is "no limit").
  std::uint32_t minPublishingIntervalMs = 50;
  std::uint32_t maxPublishingIntervalMs = 0;
  std::uint32_t minKeepAliveIntervalMs = 5000;
  std::uint32_t minSubscriptionLifetimeMs = 10000;
  std::uint32_t maxSubscriptionLifetimeMs = 0;
  std::uint32_t maxRetransmissionQueueSize = 5;
  std::uint32_t maxNotificationsPerPublish = 0;
  std::vector<EndpointConfig> endpoints;
  std::string applicationUri = "urn:nexhost";
  std::string productUri = "urn:nexhost";
  std::string applicationName = "nexhost";
  std::string softwareVersion;
  // Where the certificates are kept (the "pki" folder of the program folder); empty: none,
  // and only policy None is served.
  std::string pkiFolder;
};

inline constexpr const char* kTransportProfileUri = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

}  // namespace nx::ua
