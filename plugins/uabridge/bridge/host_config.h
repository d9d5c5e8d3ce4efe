// Reads what the OPC UA server offers from the host's "OPC UA" settings, through the host
// callback: the limits, the session limits and the endpoints with the security pairs this
// server can serve (the others are named in `skipped`, to be logged); and the host's users.
#pragma once

#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "plugins/uabridge/server/server_config.h"
#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {

ServerConfig ReadHostConfig(IUaHostCallback& host, std::vector<std::string>& skipped);

// The host's user manager: a user may write with the right to change the project; a session
// without a user has the rights of nobody logged in.
class HostUsers final : public UserDirectory {
 public:
  explicit HostUsers(IUaHostCallback& host) : m_host(host) {}
  bool Check(const std::string& user, const std::string& password, bool& mayWrite) override;
  bool AnonymousMayWrite() override;

 private:
  IUaHostCallback& m_host;
};

}  // namespace nx::ua
