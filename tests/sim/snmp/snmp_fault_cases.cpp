#include "tests/sim/snmp/snmp_fault_cases.h"

#include "tests/sim/snmp/counting_snmp_agent.h"

namespace nx::sim {
namespace {

// Where the answer's fields sit with the community "public" and short lengths: the outer
// SEQUENCE's tag, the PDU's tag, the request ID's first octet.
constexpr int kSequenceAt = 0;
constexpr int kPduAt = 13;
constexpr int kRequestIdAt = 17;

}  // namespace

std::vector<FaultCase> SnmpFaultCases(bool tcp) {
  const Fault requestId{.kind = FaultKind::Garble, .at = kRequestIdAt, .value = 0x01};
  const Fault fewer{.kind = FaultKind::OwnFault, .custom = CountingSnmpAgent::kFewerBindings};
  return SocketFaultCases(tcp,
                          {
                              {"no message", {{.kind = FaultKind::Garble, .at = kSequenceAt, .value = 0x01}}},
                              {"another PDU", {{.kind = FaultKind::Garble, .at = kPduAt, .value = 0x01}}},
                              {"request ID garbled", {requestId}},
                              {"length wrong", {{.kind = FaultKind::BadCheck}}},
                              {"a binding left out", {fewer}},
                          },
                          {requestId, fewer});
}

}  // namespace nx::sim
