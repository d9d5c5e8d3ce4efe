// The ASCII driver against an ASCII slave simulator on the fake port that misbehaves in every
// way the fault plan knows for a serial line, one case after another: whatever comes back, no
// tag ever reports a wrong value with good quality, and once the device behaves again the
// driver reads it again.
#include <gtest/gtest.h>

#include "drivers/modbus/drv_modbus_ascii/tests/engine_fixture.h"

namespace nx::modbus_ascii {
namespace {

TEST_F(AsciiEngineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  nx::modbus::test::CountingSlave<nx::modbus::test::AsciiSlave> slave(1);
  // In the answer's text ":010304<data><LRC>\r\n"; a hexadecimal digit XOR 0x07 or 0x01 stays
  // one ('3' to '4').
  auto cases = nx::modbus::test::SerialFaultCases({
      .function = {.kind = FaultKind::Garble, .at = 4, .value = 0x07, .fixCheck = true},
      .count = {.kind = FaultKind::Garble, .at = 6, .value = 0x01, .fixCheck = true},
      .data = {.kind = FaultKind::Garble, .at = 8, .value = 0x01},
  });
  cases.push_back({"not hexadecimal", {{.kind = FaultKind::Garble, .at = 9, .value = 0x80}}});
  cases.push_back({"LRC in lower case", {{.kind = FaultKind::OwnFault, .custom = nx::modbus::test::kLowerCaseCheck}}});
  nx::modbus::test::RunSerialFaultCases(*host_, *channel_, *device_, slave, cases);
}

}  // namespace
}  // namespace nx::modbus_ascii
