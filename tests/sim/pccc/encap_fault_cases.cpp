/*
 * Builds the encapsulation's own fault cases and passes them to SocketFaultCases with the
 * transport and a second, shorter list of faults. The garbling cases rest on byte offsets in the
 * reply, which must match the layout EncapDevice sends.
 */
#include "tests/sim/pccc/encap_fault_cases.h"

#include "tests/sim/pccc/pccc_responder.h"

namespace nx::sim {
namespace {

// Where the reply's fields sit: the encapsulation header's submode, then after its 28 octets
// DST, 5, SRC, 0, CMD, STS and the TNS.
constexpr int kSubmodeAt = 1;
// The 28-byte header plus 4, past DST, 5, SRC and 0.
constexpr int kCommandAt = 32;
constexpr int kStatusAt = 33;
// The second TNS byte, which is the low one because the TNS is big-endian here.
constexpr int kTnsAt = 35;

}  // namespace

std::vector<FaultCase> EncapFaultCases(bool tcp) {
  // These three are named because they are used twice, as single cases and in the closing list.
  const Fault command{.kind = FaultKind::Garble, .at = kCommandAt, .value = 0x01};
  const Fault tns{.kind = FaultKind::Garble, .at = kTnsAt, .value = 0x01};
  const Fault shortData{.kind = FaultKind::OwnFault, .value = 1, .custom = PcccResponder::kShortDataFault};
  return SocketFaultCases(
      tcp,
      {
          {"submode garbled", {{.kind = FaultKind::Garble, .at = kSubmodeAt, .value = 0x01}}},
          {"command garbled", {command}},
          {"TNS garbled", {tns}},
          {"status garbled", {{.kind = FaultKind::Garble, .at = kStatusAt, .value = 0x10}}},
          {"length wrong", {{.kind = FaultKind::BadCheck}}},
          {"another station's answer", {{.kind = FaultKind::OtherStation}}},
          {"status", {{.kind = FaultKind::OwnFault, .value = 0x10, .custom = PcccResponder::kStatusFault}}},
          {"short data", {shortData}},
          {"long data", {{.kind = FaultKind::OwnFault, .value = 2, .custom = PcccResponder::kLongDataFault}}},
      },
      {command, tns, shortData});
}

}  // namespace nx::sim
