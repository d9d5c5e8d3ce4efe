/*
 * Runs an SNMP agent script under Node as a child process. The constructor renders the objects as
 * one JSON scenario, hands it to the script as an argument, then polls with GETs until one is
 * answered, the child exits or about ten seconds pass. Failure is not thrown: it shows as Ready()
 * being false. The destructor ends the child and reaps it.
 */
#include "tests/peers/node_snmp_agent.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/peers/snmp_agent_probe.h"

namespace nx::snmp_peers {
namespace {

// Nothing is escaped, so the text must hold no quotes, backslashes or control characters.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Fields at their defaults are left out: an Integer with values 5 and 6 ends in
// "values":["5","6"]} and names neither counter nor errorStatus.
std::string ObjectJson(const NodeSnmpObject& object) {
  std::string json = "{\"oid\":" + Quoted(object.oid) + ",\"type\":" + Quoted(object.type);
  if (!object.values.empty()) {
    json += ",\"values\":[";
    for (std::size_t i = 0; i < object.values.size(); ++i) json += (i > 0 ? "," : "") + Quoted(object.values[i]);
    json += "]";
  }
  if (object.counter) json += ",\"counter\":true";
  if (object.errorStatus != 0) json += ",\"errorStatus\":" + std::to_string(object.errorStatus);
  return json + "}";
}

}  // namespace

bool NodeSnmpAgent::Installed() {
  std::error_code error;
  return std::filesystem::exists(NX_NODE_PROGRAM, error) &&
         std::filesystem::exists(std::filesystem::path(NX_SNMP_AGENT_SCRIPT).parent_path() / "node_modules/net-snmp",
                                 error);
}

NodeSnmpAgent::NodeSnmpAgent(std::uint32_t address, const std::vector<NodeSnmpObject>& objects)
    : addressText_(DottedAddress(address)) {
  if (!Installed()) return;
  port_ = FreeUdpPort(address);
  if (port_ == 0) return;
  std::string scenario =
      "{\"address\":" + Quoted(addressText_) + ",\"port\":" + std::to_string(port_) + ",\"objects\":[";
  for (std::size_t i = 0; i < objects.size(); ++i) scenario += (i > 0 ? "," : "") + ObjectJson(objects[i]);
  scenario += "]}";
  const char* const argv[] = {NX_NODE_PROGRAM, NX_SNMP_AGENT_SCRIPT, scenario.c_str(), nullptr};
  const char* const envp[] = {"PATH=/usr/local/bin:/usr/bin:/bin", nullptr};
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), const_cast<char**>(envp)) != 0) {
    pid_ = -1;
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready_ && std::chrono::steady_clock::now() < until) {
    // An agent that could not start (its port taken, a bad scenario) has exited.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The wait has reaped the child, so its pid may be reused; -1 keeps the destructor from
      // signalling it.
      pid_ = -1;
      return;
    }
    ready_ = AnswersGet(address, port_);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

NodeSnmpAgent::~NodeSnmpAgent() {
  // This guard matters: kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace nx::snmp_peers
