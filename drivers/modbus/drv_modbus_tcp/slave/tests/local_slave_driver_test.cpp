// A local slave device's tags and a master share the unit's memory map: a master's writes
// reach the tags and the tags' writes reach the master.
#include "drivers/modbus/drv_modbus_tcp/slave/tests/driver_slave_fixture.h"

namespace nx::modbus_tcp::test {
namespace {

class LocalSlaveDriverTest : public DriverSlaveTest {
 protected:
  void SetUp() override {
    Open(u"Modbus", u"<127.0.0.1>.7");
    if (IsSkipped()) return;
    ASSERT_TRUE(ConnectMaster(7)) << "the driver's server is not listening";
  }
};

TEST_F(LocalSlaveDriverTest, ATagReadsWhatAMasterWrote) {
  ASSERT_EQ(modbus_write_register(master_, 0, 0x1234), 1);
  driver_test::FakeTag& tag = Scan(u"400001");
  EXPECT_TRUE(RunUntilValue(tag, 0x1234));
}

TEST_F(LocalSlaveDriverTest, AMasterReadsWhatATagWrote) {
  driver_test::FakeTag& tag = Scan(u"400011");
  ASSERT_TRUE(WriteWord(tag, 0xBEEF));
  std::uint16_t value = 0;
  ASSERT_EQ(modbus_read_registers(master_, 10, 1, &value), 1);
  EXPECT_EQ(value, 0xBEEF);
}

}  // namespace
}  // namespace nx::modbus_tcp::test
