#include "drivers/honeywell_roc/tests/sim/roc_fault_cases.h"

#include <cstdint>

#include "drivers/honeywell_roc/tests/sim/roc_station.h"

namespace nx::sim {

std::vector<FaultCase> RocFaultCases(int replyDataBytes) {
  constexpr int kAnnounced = 250;
  const auto own = [](int custom, int value) {
    return std::vector<Fault>{
        {.kind = FaultKind::OwnFault, .value = static_cast<std::uint8_t>(value), .custom = custom}};
  };
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 350}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 12, .value = 0x01}}},
      {"garbled with a good CRC", {{.kind = FaultKind::Garble, .at = 6, .value = 0x01, .fixCheck = true}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"another unit", {{.kind = FaultKind::OtherStation}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
      {"longer than asked", own(RocStation::kLongReply, 4)},
      {"announcing 250 data bytes", own(RocStation::kLongReply, kAnnounced - replyDataBytes)},
      {"an error reply", own(RocStation::kErrorFault, 5)},
      {"an error reply asking for a log-in (20)", own(RocStation::kErrorFault, 20)},
      {"an error reply asking for a log-in (21)", own(RocStation::kErrorFault, 21)},
  };
}

}  // namespace nx::sim
