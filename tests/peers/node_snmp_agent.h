// The npm net-snmp package's agent (tests/peers/snmp_agent, its packages installed by
// scripts/setup-deps) as a scriptable test peer, a child process for the life of the object:
// SNMPv1 and v2c on a loopback address and UDP port of its own, with the community "public",
// serving sysUpTime.0 and the scalars it is given (their instances are OID.0) with chosen
// values, a count of the GETs, or an error status. OIDs it does not serve answer noSuchObject,
// other instances of a served scalar noSuchInstance; a SET of a served scalar is kept and
// answered from then on. It serves no interface tables.
// The constructor waits until the agent answers a GET.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nx::snmp_peers {

struct NodeSnmpObject {
  std::string oid;   // the scalar's OID, without the ".0" of its instance
  std::string type;  // "Integer", "OctetString", "Counter32", "Gauge32", "TimeTicks", "Counter64"
  // The answers to its GETs in turn, the last one from then on: numbers in decimal, octet
  // strings and Counter64 values as hexadecimal bytes (Counter64 eight, high word first).
  std::vector<std::string> values;
  // Answers 1, 2, 3, ...: one more each GET.
  bool counter = false;
  // Not 0: every request of it is answered with this error status.
  int errorStatus = 0;
};

class NodeSnmpAgent {
 public:
  NodeSnmpAgent(std::uint32_t address, const std::vector<NodeSnmpObject>& objects);
  // Stops the agent.
  ~NodeSnmpAgent();
  NodeSnmpAgent(const NodeSnmpAgent&) = delete;
  NodeSnmpAgent& operator=(const NodeSnmpAgent&) = delete;

  // Node.js and the package are installed (tests without them are skipped).
  static bool Installed();
  // The agent answered a GET within the start's bound.
  bool Ready() const { return ready_; }
  std::uint16_t Port() const { return port_; }
  const std::string& AddressText() const { return addressText_; }

 private:
  std::string addressText_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace nx::snmp_peers
