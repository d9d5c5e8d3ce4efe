// The serial driver against an RTU slave simulator on the fake port that misbehaves in every
// way the fault plan knows for a serial line, one case after another: whatever comes back, no
// tag ever reports a wrong value with good quality, and once the device behaves again the
// driver reads it again.
#include <gtest/gtest.h>

#include "drivers/modbus/drv_modbus_rtu/tests/engine_fixture.h"

namespace modbus_rtu_test {
namespace {

TEST_F(ModbusRtuEngineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  nx::modbus::test::CountingSlave<nx::modbus::test::RtuSlave> slave(kUnit);
  // In the answer 01 03 04 <data> <CRC>.
  const auto cases = nx::modbus::test::SerialFaultCases({
      .function = {.kind = FaultKind::Garble, .at = 1, .value = 0x07, .fixCheck = true},
      .count = {.kind = FaultKind::Garble, .at = 2, .value = 0x01, .fixCheck = true},
      .data = {.kind = FaultKind::Garble, .at = 3, .value = 0x10},
  });
  nx::modbus::test::RunSerialFaultCases(*host_, *channel_, *device_, slave, cases);
}

}  // namespace
}  // namespace modbus_rtu_test
