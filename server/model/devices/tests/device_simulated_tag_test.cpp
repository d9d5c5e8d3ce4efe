// A server whose registry allows writes to the simulated tag: every device's simulated tag
// is then read/write, for the life of the process.
#include <gtest/gtest.h>

#include <vector>

#include "common/contract/device.h"
#include "platform/registry/registry.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"

namespace nx::model::records_test {
namespace {

TEST(DeviceSimulatedTag, RegistryValueMakesTheTagWritable) {
  RegistrySandbox registry;
  registry.SetServerValue(u"AllowWritesToDeviceSimulatedTag", REG_DWORD, {1, 0, 0, 0});
  TestServer server;
  FixtureDriver driver(DriverSpec{});
  CDevice device(&driver.Driver());
  device.SetName(u"Device1");
  CInternalTag* simulated = FindInternalTag(device.GetInternalTagGroup(), kTagSimulated);
  ASSERT_NE(simulated, nullptr);
  EXPECT_TRUE(simulated->IsReadWrite());

  EXPECT_EQ(device.WriteInternalTag(simulated, BoolValue(true)), 1);
  EXPECT_TRUE(device.IsSimulated());
  EXPECT_EQ(TextOf(simulated->GetValue()), u"1");
  EXPECT_EQ(server.EventTexts(),
            std::vector<std::u16string>{MessageText(kEvtDeviceSimulation, u"enabled", u"Device1")});
}

}  // namespace
}  // namespace nx::model::records_test
