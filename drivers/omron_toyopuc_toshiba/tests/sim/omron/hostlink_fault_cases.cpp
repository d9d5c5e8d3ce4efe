/*
 * Returns a list of named fault plans; the general kinds carry at most a time, while the last two
 * pair OwnFault with a HostLinkCodec constant that selects which answer the codec builds itself.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fault_cases.h"

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"

namespace nx::sim {

std::vector<FaultCase> HostLinkFaultCases() {
  constexpr unsigned kLateMs = 400;
  constexpr unsigned kByteGapMs = 2;
  // Written as two hexadecimal digits after the command's header, so the answer carries "14".
  constexpr int kFormatError = 0x14;
  return {
      {"silent", {{.kind = FaultKind::Silent}}},
      {"late", {{.kind = FaultKind::Late, .ms = kLateMs}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = kByteGapMs}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"short", {{.kind = FaultKind::HangUp}}},
      {"other unit", {{.kind = FaultKind::OtherStation}}},
      {"end code", {{.kind = FaultKind::OwnFault, .value = kFormatError, .custom = HostLinkCodec::kEndCodeFault}}},
      {"undefined command", {{.kind = FaultKind::OwnFault, .custom = HostLinkCodec::kUndefinedFault}}},
  };
}

}  // namespace nx::sim
