// The discovery services: GetEndpoints and FindServers, and the endpoints and description
// that CreateSession gives too.
#include <algorithm>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {

// Built anew from the configuration at each call; Endpoints copies the result into every entry,
// and FindServers returns it as the server's one record.
ApplicationDescription UaServices::Description() const {
  ApplicationDescription description;
  description.applicationUri = m_config.applicationUri;
  description.productUri = m_config.productUri;
  description.applicationName = LocalizedText{Str(""), UaString(m_config.applicationName)};
  description.applicationType = ApplicationType::Server;
  for (const EndpointConfig& endpoint : m_config.endpoints) description.discoveryUrls.emplace_back(endpoint.url);
  return description;
}

// Gives one entry for each pair of endpoint and security, so an endpoint with three pairs appears
// three times under the same URL. `loopback` tells whether the asking connection is local and
// decides what is listed.
std::vector<EndpointDescription> UaServices::Endpoints(bool loopback) const {
  std::vector<EndpointDescription> endpoints;
  const ApplicationDescription server = Description();
  for (const EndpointConfig& endpoint : m_config.endpoints) {
    for (const EndpointSecurity& security : endpoint.security) {
      const bool none = security.mode == MessageSecurityMode::None;
      // A remote client is not told of the pair without security, even when the endpoint has it
      // configured.
      if (none && !loopback) continue;
      EndpointDescription description;
      description.endpointUrl = endpoint.url;
      description.server = server;
      if (m_identity != nullptr) description.serverCertificate = m_identity->certificate.Der();
      description.securityMode = security.mode;
      description.securityPolicyUri = security.policyUri;
      if (loopback && endpoint.AllowsAnonymous())
        description.userIdentityTokens.push_back(
            UserTokenPolicy{Str(kAnonymousPolicyId), UserTokenType::Anonymous, {}, {}, {}});
      // A password travels encrypted for the server's certificate: with the channel's own
      // policy, or on a channel without security with the policy the token names.
      if (m_identity != nullptr && m_users != nullptr) {
        // For a pair without security the token has to name a policy of its own, since the
        // channel's policy would leave the password unencrypted.
        const std::string_view tokenPolicy = none ? PolicyNamed(kPasswordPolicyName)->uri : security.policyUri;
        description.userIdentityTokens.push_back(
            UserTokenPolicy{Str(kUserNamePolicyId), UserTokenType::UserName, {}, {}, std::string(tokenPolicy)});
      }
      description.transportProfileUri = Str(kTransportProfileUri);
      // Encrypted above signed above none; the newer policies above Basic256Sha256.
      const auto mode = static_cast<std::uint8_t>(security.mode);
      const SecurityPolicyInfo* policy = FindPolicy(security.policyUri);
      // With Sign as 2 and SignAndEncrypt as 3, Basic256Sha256 gives 4 and 8 and another known
      // policy 5 and 9. The factor 4 keeps the mode ahead of the policy.
      description.securityLevel =
          none ? 0
               : static_cast<std::uint8_t>((mode - 1) * 4 + (policy != nullptr && policy->name != "Basic256Sha256"));
      endpoints.push_back(std::move(description));
    }
  }
  return endpoints;
}

// An empty profile list means no filter. When the list lacks this server's transport, the answer
// is Good with no endpoints, not an error.
UaStatus UaServices::GetEndpoints(const ServiceCall& call, GetEndpointsRequest& request, GetEndpointsResponse& answer) {
  const bool tcpWanted =
      request.profileUris.empty() || std::any_of(request.profileUris.begin(), request.profileUris.end(),
                                                 [](const UaString& uri) { return uri == Str(kTransportProfileUri); });
  if (tcpWanted) answer.endpoints = Endpoints(ChannelOf(call.channelId).loopback);
  return status::kGood;
}

// The filter works on the application URI: without a match the list stays empty and the status is
// still Good.
UaStatus UaServices::FindServers(const ServiceCall& /*call*/, FindServersRequest& request,
                                 FindServersResponse& answer) {
  const bool wanted = request.serverUris.empty() ||
                      std::any_of(request.serverUris.begin(), request.serverUris.end(),
                                  [this](const UaString& uri) { return uri == UaString(m_config.applicationUri); });
  if (wanted) answer.servers.push_back(Description());
  return status::kGood;
}

}  // namespace nx::ua
