/*
 * Runs snmpd from a temporary folder holding its configuration, pid file and persistent state. The
 * constructor makes the folder, picks the port, writes the configuration, spawns the daemon and
 * polls it with GETs for about ten seconds. A failed step returns early with Ready() false, and
 * the destructor cleans up whatever exists by then. Stop may also be called earlier to make the
 * agent disappear in mid-test.
 */
#include "tests/peers/snmpd_agent.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/peers/snmp_agent_probe.h"

namespace nx::snmp_peers {

SnmpdAgent::SnmpdAgent(const SnmpdOptions& options) : options_(options), addressText_(DottedAddress(options.address)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nx-snmpd.XXXXXX").string();
  // mkdtemp fills in the X's within the string itself. folder_ is set only on success, so the
  // destructor never removes a folder that was not made here.
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  std::filesystem::create_directories(folder_ + "/persist");
  port_ = options.port != 0 ? options.port : FreeUdpPort(options.address);
  if (port_ == 0) return;
  const std::string endpoint = addressText_ + ":" + std::to_string(port_);
  {
    // The inner block closes the stream, so the file is complete before snmpd reads it.
    std::ofstream conf(folder_ + "/snmpd.conf");
    conf << "agentAddress udp:" << endpoint << (options.tcpToo ? ",tcp:" + endpoint : std::string()) << "\n"
         << (options.v1Only ? "com2sec nxv1 127.0.0.0/8 " + options.readCommunity +
                                  "\n"
                                  "group nxv1group v1 nxv1\n"
                                  "view nxall included .1\n"
                                  "access nxv1group \"\" v1 noauth exact nxall none none\n"
                            : "rocommunity " + options.readCommunity + " 127.0.0.0/8\n")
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
  // The leading minus makes snmpd's -I list one of modules to leave out. The string is a local
  // because argv only points into it.
  const std::string excluded = "-" + options.excludedModules;
  // -f keeps snmpd in the foreground. Without it the daemon would fork away, and pid_ would name a
  // parent that has exited.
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
    // The probe speaks SNMPv1, which the read community answers with v1Only set or not.
    ready_ = AnswersGet(options_.address, port_, options_.readCommunity);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void SnmpdAgent::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a second call harmless, as when the destructor follows an explicit Stop. Port() and
  // Ready() keep their values.
  pid_ = -1;
}

SnmpdAgent::~SnmpdAgent() {
  // The agent has to be gone first, as it could still write into the folder during removal.
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

}  // namespace nx::snmp_peers
