// Debian's net-snmp agent (snmpd) as a child process for the life of the object, on a
// loopback address and UDP port of the test's own, with a private configuration and a fresh
// persistent folder (nothing under /etc/snmp or /var/lib/snmp is read or written):
//   - communities "public" (read-only, or SNMPv1 only; another name may be given) and
//     "private" (read/write) from 127.0.0.0/8;
//   - an SNMPv3 user with SHA authentication and AES privacy, read/write;
//   - sysLocation fixed by the configuration (read-only), sysContact settable;
//   - optionally the same agent on TCP at the same port.
// The constructor waits until the agent answers a GET.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace nx::snmp_peers {

struct SnmpdOptions {
  std::uint32_t address = 0x7F000001;  // 127.0.0.1
  bool tcpToo = false;
  std::string v3User = "nxuser";
  std::string v3AuthPassphrase = "auth-passphrase";
  std::string v3PrivPassphrase = "priv-passphrase";
  std::string location = "test-rig";
  // MIB modules the agent leaves out ("ifXTable"), as snmpd's -I -module.
  std::string excludedModules;
  // The UDP (and TCP) port; 0: one free on the address.
  std::uint16_t port = 0;
  // The community "public" answers SNMPv1 only (a v1 access group): SNMPv2c requests with it
  // go unanswered.
  bool v1Only = false;
  // The read-only community (with v1Only, the SNMPv1 one).
  std::string readCommunity = "public";
};

class SnmpdAgent {
 public:
  explicit SnmpdAgent(const SnmpdOptions& options = {});
  // Stops the agent and removes its folder.
  ~SnmpdAgent();
  SnmpdAgent(const SnmpdAgent&) = delete;
  SnmpdAgent& operator=(const SnmpdAgent&) = delete;

  // The agent answered a GET within the start's bound.
  bool Ready() const { return ready_; }
  std::uint16_t Port() const { return port_; }
  // "127.0.0.1", the agent's address as text.
  const std::string& AddressText() const { return addressText_; }
  // The folder of its configuration and persistent state.
  const std::string& Folder() const { return folder_; }
  const SnmpdOptions& Options() const { return options_; }

  // Stops the agent (SIGTERM, then waits); the folder stays until destruction.
  void Stop();

 private:
  SnmpdOptions options_;
  std::string folder_;
  std::string addressText_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace nx::snmp_peers
