/*
 * Copies the host's limits into a ServerConfig, then walks the endpoints, their policies and each
 * policy's modes in three nested loops. PolicyNamed and ModeOf turn the two names of a pair into a
 * URI and an enum value; a pair that does not fit is noted as text while the rest of its endpoint
 * is still read. HostUsers stands apart from this: it asks the host at every call and keeps no
 * answer of its own.
 */
#include "plugins/uabridge/bridge/host_config.h"

#include <algorithm>

#include "platform/net/host_names.h"
#include "platform/text/utf.h"
#include "plugins/uabridge/channel/security_policy.h"

namespace nx::ua {
namespace {

std::string Utf8(const CString& text) {
  return text::Utf16ToUtf8(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
}

// The settings name policies and modes by their short names.
bool ModeOf(const std::string& name, MessageSecurityMode& mode) {
  // The match is exact and case-sensitive: "sign" returns false and leaves `mode` as the caller
  // set it.
  if (name == "None")
    mode = MessageSecurityMode::None;
  else if (name == "Sign")
    mode = MessageSecurityMode::Sign;
  else if (name == "SignAndEncrypt")
    mode = MessageSecurityMode::SignAndEncrypt;
  else
    return false;
  return true;
}

// The rights bit of project changes and system-tag writes.
constexpr DWORD kWriteRight = 1u << 2;

}  // namespace

bool HostUsers::Check(const std::string& user, const std::string& password, bool& mayWrite) {
  DWORD rights = 0;
  std::u16string typed = text::Utf8ToUtf16(password);
  const bool accepted = m_host.CheckUser(text::Utf8ToUtf16(user).c_str(), typed.c_str(), &rights) != FALSE;
  // Overwrites the UTF-16 copy of the password before its memory is released. This has to follow
  // CheckUser, which reads the copy through its pointer; the caller's own string is left alone.
  std::fill(typed.begin(), typed.end(), u'\0');
  // Rights count only with an accepted login, so a refused user gets false whatever the host put
  // in `rights`.
  mayWrite = accepted && (rights & kWriteRight) != 0;
  return accepted;
}

bool HostUsers::AnonymousMayWrite() {
  DWORD rights = 0;
  // Null for both name and password asks about nobody logged in; the call stands first because it
  // fills `rights`.
  return m_host.CheckUser(nullptr, nullptr, &rights) != FALSE && (rights & kWriteRight) != 0;
}

ServerConfig ReadHostConfig(IUaHostCallback& host, std::vector<std::string>& skipped) {
  ServerConfig config;
  ConnectionLimits& limits = config.connection;
  limits.maxMessageSize = host.GetMaxMessageSize();
  limits.decode.maxAlloc = host.GetMaxAlloc();
  limits.decode.maxStringLength = host.GetMaxStringLength();
  limits.decode.maxByteStringLength = host.GetMaxByteStringLength();
  limits.decode.maxArrayLength = host.GetMaxArrayLength();
  config.maxSessionCount = host.GetMaxSessionCount();
  config.minSessionTimeoutMs = host.GetMinSessionTimeout();
  config.maxSessionTimeoutMs = host.GetMaxSessionTimeout();
  config.minPublishingIntervalMs = host.GetMinPublishingInterval();
  config.maxPublishingIntervalMs = host.GetMaxPublishingInterval();
  config.minKeepAliveIntervalMs = host.GetMinKeepAliveInterval();
  config.minSubscriptionLifetimeMs = host.GetMinSubscriptionLifetime();
  config.maxSubscriptionLifetimeMs = host.GetMaxSubscriptionLifetime();
  config.maxRetransmissionQueueSize = host.GetMaxRetransmitionQueueSize();
  config.maxNotificationsPerPublish = host.GetMaxNotificationsPerPublish();

  std::string hostName;
  net::LocalHostName(hostName);
  // A host named "box" gives "urn:box:nexhost".
  config.applicationUri = "urn:" + hostName + ":nexhost";

  const int count = host.GetEndpointCount();
  for (int index = 0; index < count; ++index) {
    CString url;
    host.GetEndpointUrl(index, &url);
    EndpointConfig endpoint{Utf8(url), {}};
    const int policies = host.GetSecurityPolicyCount(url);
    for (int p = 0; p < policies; ++p) {
      CString policy;
      host.GetSecurityPolicy(url, p, &policy);
      const int modes = host.GetSecurityModeCount(url, policy);
      for (int m = 0; m < modes; ++m) {
        CString modeName;
        host.GetSecurityMode(url, policy, m, &modeName);
        MessageSecurityMode mode = MessageSecurityMode::Invalid;
        // Policy None goes with mode None alone, the others with Sign or SignAndEncrypt.
        const std::string name = Utf8(policy);
        // Null for "None" too, which has no row in the policy table, so that policy is recognised
        // by its name below.
        const SecurityPolicyInfo* secured = PolicyNamed(name);
        const bool known = ModeOf(Utf8(modeName), mode);
        if (known && name == "None" && mode == MessageSecurityMode::None) {
          endpoint.security.push_back({std::string(kSecurityPolicyNoneUri), mode});
        } else if (known && secured != nullptr && mode != MessageSecurityMode::None) {
          endpoint.security.push_back({std::string(secured->uri), mode});
        } else {
          // "None" with "Sign" ends here because `secured` is null, and "Basic256Sha256" with
          // "None" because of its mode.
          skipped.push_back(endpoint.url + " " + Utf8(policy) + " " + Utf8(modeName));
        }
      }
    }
    // An endpoint whose pairs were all skipped is still added, with an empty security list.
    config.endpoints.push_back(std::move(endpoint));
  }
  return config;
}

}  // namespace nx::ua
