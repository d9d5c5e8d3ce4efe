#include "tests/peers/snmpd_agent.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/net/socket.h"

namespace nx::snmp_peers {
namespace {

// An SNMPv1 GET of sysUpTime.0 with the community "public".
constexpr std::array<std::uint8_t, 40> kGetUpTime{0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',
                                                  'l',  'i',  'c',  0xA0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01,
                                                  0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08,
                                                  0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00, 0x05, 0x00};

std::string Dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

// A UDP port free on the address now (the agent binds it right after).
std::uint16_t FreePort(std::uint32_t address) {
  net::Socket probe;
  net::Endpoint local;
  if (net::Socket::Create(net::Protocol::Udp, probe) != 0 || probe.Bind({address, 0}) != 0 ||
      probe.LocalEndpoint(local) != 0) {
    return 0;
  }
  return local.port;
}

}  // namespace

SnmpdAgent::SnmpdAgent(const SnmpdOptions& options) : options_(options), addressText_(Dotted(options.address)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nx-snmpd.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  std::filesystem::create_directories(folder_ + "/persist");
  port_ = FreePort(options.address);
  if (port_ == 0) return;
  const std::string endpoint = addressText_ + ":" + std::to_string(port_);
  {
    std::ofstream conf(folder_ + "/snmpd.conf");
    conf << "agentAddress udp:" << endpoint << (options.tcpToo ? ",tcp:" + endpoint : std::string()) << "\n"
         << "rocommunity public 127.0.0.0/8\n"
         << "rwcommunity private 127.0.0.0/8\n"
         << "createUser " << options.v3User << " SHA \"" << options.v3AuthPassphrase << "\" AES \""
         << options.v3PrivPassphrase << "\"\n"
         << "rwuser " << options.v3User << " priv\n"
         << "sysLocation " << options.location << "\n";
  }
  const std::string confPath = folder_ + "/snmpd.conf";
  const std::string pidPath = folder_ + "/snmpd.pid";
  const std::string confEnv = "SNMPCONFPATH=" + folder_;
  const std::string persistEnv = "SNMP_PERSISTENT_DIR=" + folder_ + "/persist";
  const std::string excluded = "-" + options.excludedModules;
  std::vector<const char*> argv = {"/usr/sbin/snmpd", "-f", "-Lf",          "/dev/null", "-C", "-c",
                                   confPath.c_str(),  "-p", pidPath.c_str()};
  if (!options.excludedModules.empty()) {
    argv.push_back("-I");
    argv.push_back(excluded.c_str());
  }
  argv.push_back(nullptr);
  const char* const envp[] = {confEnv.c_str(), persistEnv.c_str(), "MIBS=", "PATH=/usr/sbin:/usr/bin:/bin", nullptr};
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), const_cast<char**>(envp)) != 0) {
    pid_ = -1;
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready_ && std::chrono::steady_clock::now() < until) {
    ready_ = AnswersGet();
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool SnmpdAgent::AnswersGet() const {
  net::Socket socket;
  if (net::Socket::Create(net::Protocol::Udp, socket) != 0) return false;
  std::size_t sent = 0;
  if (socket.SendTo({options_.address, port_}, kGetUpTime.data(), kGetUpTime.size(), sent) != 0) return false;
  std::array<std::uint8_t, 512> reply{};
  std::size_t received = 0;
  net::Endpoint from;
  return socket.ReceiveFrom(reply.data(), reply.size(), received, from, std::chrono::milliseconds(200), nullptr) == 0 &&
         received > 0 && reply[0] == 0x30;
}

void SnmpdAgent::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

SnmpdAgent::~SnmpdAgent() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

}  // namespace nx::snmp_peers
