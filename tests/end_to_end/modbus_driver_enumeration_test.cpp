// The driver host with the shipped Modbus serial driver: found and described as the server
// finds every driver at start-up.
#include <gtest/gtest.h>

#include "drivers/test_host/test_registry.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

TEST(ModbusSerialDriverEnumeration, EnumeratesWithItsNameAndSixModels) {
  nx::driver_test::TestRegistry registry;
  TestServices services;
  ProgramFolder folder;
  CDriverTable table;
  folder.AddDriver(NX_PROGRAM_DIR "/drivers/drv_modbus_rtu_u.dll");
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));

  CDriver* driver = table.FindDriver(u"Modbus Serial");
  ASSERT_NE(driver, nullptr);
  EXPECT_FALSE(driver->IsLoaded());
  EXPECT_EQ(driver->GetDriverInfo().dwDriverID, 3203u);
  EXPECT_EQ(driver->GetModelCount(), 6);
  EXPECT_EQ(CString(driver->GetShortName()), CString(u"drv_modbus_rtu"));
}

}  // namespace
}  // namespace nx::model::host::test
