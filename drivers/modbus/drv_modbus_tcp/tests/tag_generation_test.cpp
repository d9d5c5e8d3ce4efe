// Automatic tag generation in the test host: the device's import runs while the channel's
// first worker is idle, its outcome reaches the server, and requests go on afterwards.
#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/peers/libmodbus_tcp_server.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp::test {
namespace {

using TcpTagGenerationTest = TcpDriverTest;

// The variable file import is not there yet: every generation ends as a failure.
TEST_F(TcpTagGenerationTest, TheImportsOutcomeReachesTheServerAndRequestsGoOn) {
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort,
                                          [](modbus_mapping_t& map) { map.tab_registers[2] = 102; });
  ASSERT_TRUE(server.Listening());
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  bool handed = false;
  for (int i = 0; i < 300 && !handed; ++i) {
    handed = channel_->generatedTags.WaitForCount(1, std::chrono::milliseconds(10));
    host_->Tick().Advance(10);
  }
  ASSERT_TRUE(handed);
  const driver_test::GeneratedTags tags = channel_->generatedTags.Events().front();
  EXPECT_EQ(tags.device, device_);
  EXPECT_TRUE(tags.failed);
  EXPECT_TRUE(tags.addresses.empty());

  driver_test::FakeTag& tag = Scan(u"400003", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil(tag, [](const driver_test::TagReport& r) { return r.good && r.number == 102; }));
}

}  // namespace
}  // namespace nx::modbus_tcp::test
