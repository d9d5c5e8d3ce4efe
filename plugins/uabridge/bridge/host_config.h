// Reads what the OPC UA server offers from the host's "OPC UA" settings, through the host
// callback: the limits, the session limits and the endpoints with the security pairs this
// server can serve (the others are named in `skipped`, to be logged).
#pragma once

#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "plugins/uabridge/server/server_config.h"

namespace nx::ua {

ServerConfig ReadHostConfig(IUaHostCallback& host, std::vector<std::string>& skipped);

}  // namespace nx::ua
