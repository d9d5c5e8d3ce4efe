// The OPC UA server interface's entry points, plugins/uabridge.dll: UAInitialize reads the
// "OPC UA" settings through the host callback and starts the server, its certificates in the
// program folder's "pki" folder and its users the host's; UAUninitialize stops it
// and joins its thread. The host calls them one at a time.
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "plugins/uabridge/bridge/host_config.h"
#include "plugins/uabridge/server/ua_server.h"

namespace {

constexpr int kEventInformation = 0;
constexpr int kEventError = 2;

std::unique_ptr<nx::ua::UaServer>& Server() {
  static std::unique_ptr<nx::ua::UaServer> server;
  return server;
}

// The host's users, for as long as the server runs.
std::unique_ptr<nx::ua::HostUsers>& Users() {
  static std::unique_ptr<nx::ua::HostUsers> users;
  return users;
}

// Prints the line on the terminal the first time this process has it: the server starts
// again at every project load, and the terminal hears of an endpoint and its problems once.
void Announce(std::FILE* terminal, const std::string& line) {
  static std::set<std::string> announced;
  if (!announced.insert(line).second) return;
  std::fprintf(terminal, "nexhost: %s\n", line.c_str());
  std::fflush(terminal);
}

// The terminal's line of an endpoint, with where it is listened on: "the OPC UA endpoint is at
// opc.tcp://box:4840 (listening on 127.0.0.1:4840)".
std::string EndpointLine(const std::string& url, const std::vector<std::string>& addresses) {
  std::string line = "the OPC UA endpoint is at " + url + " (listening on ";
  for (std::size_t index = 0; index < addresses.size(); ++index) line += (index ? ", " : "") + addresses[index];
  return line + ")";
}

void Log(IUaHostCallback* host, bool error, const std::string& text) {
  host->LogEvent(error ? kEventError : kEventInformation, nx::text::Utf8ToUtf16("OPC UA: " + text).c_str());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int UAInitialize(IUaHostCallback* host) {
  if (host == nullptr || Server() != nullptr) return 0;
  try {
    std::vector<std::string> skipped;
    nx::ua::ServerConfig config = nx::ua::ReadHostConfig(*host, skipped);
    for (const std::string& pair : skipped) Log(host, true, "the endpoint security " + pair + " is not offered");
    config.pkiFolder = nx::paths::ToOs(nx::paths::ProgramFolder() + u"pki");
    nx::ua::SessionHooks hooks{[host] { host->AddClient(); }, [host] { host->RemoveClient(); }};
    auto users = std::make_unique<nx::ua::HostUsers>(*host);
    auto server = std::make_unique<nx::ua::UaServer>(
        std::move(config), std::move(hooks), [host](bool error, const std::string& text) { Log(host, error, text); },
        host, users.get());
    const bool started = server->Start();
    for (const std::string& problem : server->StartProblems()) Announce(stderr, "OPC UA: " + problem);
    if (!started) {
      Log(host, true, "no endpoint could be served");
      Announce(stderr, "OPC UA: no endpoint could be served");
      return 0;
    }
    for (const nx::ua::EndpointConfig& endpoint : server->OfferedEndpoints()) {
      Log(host, false, "serving " + endpoint.url);
      Announce(stdout, EndpointLine(endpoint.url, server->ListenedOn(endpoint.url)));
    }
    Server() = std::move(server);
    Users() = std::move(users);
    return 1;
  } catch (const std::exception& e) {
    Log(host, true, std::string("cannot start: ") + e.what());
    return 0;
  }
}

extern "C" __attribute__((visibility("default"))) void UAUninitialize() {
  try {
    if (Server() != nullptr) Server()->Stop();
    Server().reset();
    Users().reset();
  } catch (...) {
    // A server whose thread could not be joined is left as it is, never freed under it.
    (void)Server().release();
  }
}
