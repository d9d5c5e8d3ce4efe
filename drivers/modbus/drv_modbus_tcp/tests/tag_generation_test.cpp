// Automatic tag generation in the test host: the device's variable file is imported while the
// channel's first worker is idle, the tags reach the server, and requests go on afterwards.
#include "drivers/kit/jobs/tests/concept_example.h"
#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/support/temp_folder.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp::test {
namespace {

using TcpTagGenerationTest = TcpDriverTest;

TEST_F(TcpTagGenerationTest, TheImportedTagsReachTheServerAndRequestsGoOn) {
  namespace example = kit::test;
  TempFolder folder;
  folder.WriteAll("vars.txt", example::kExampleFile);
  LoadSettings(device_->CustomProp(), (u"<Communications><Port>15020</Port></Communications>"
                                       u"<VariableImportSettings><VariableImportFile>" +
                                       folder.Wide("vars.txt") + u"</VariableImportFile></VariableImportSettings>")
                                          .c_str());
  std::vector<GeneratedTagEntry> entries;
  channel_->onAddTags = [&](CTagDatabaseContainer* tags) { entries = example::EntriesOf(*tags); };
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
  EXPECT_FALSE(tags.failed);
  EXPECT_EQ(tags.addresses, example::kExampleAddresses);
  ASSERT_EQ(entries.size(), example::kExampleAddresses.size());
  EXPECT_EQ(std::u16string(entries[0].name), u"Pump_Speed");
  EXPECT_EQ(entries[0].dataType, DATATYPE_SHORT);
  EXPECT_EQ(entries[1].access, 0u);
  EXPECT_EQ(host_->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text == u"Tag 'Text' could not be imported because data type 'STRING' is not supported.";
  }),
            1u);

  driver_test::FakeTag& tag = Scan(u"400003", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil(tag, [](const driver_test::TagReport& r) { return r.good && r.number == 102; }));
}

}  // namespace
}  // namespace nx::modbus_tcp::test
