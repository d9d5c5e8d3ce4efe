/*
 * Checks which registry value decides the hard close and connection point options for the
 * different controller models. A map stands in for the registry, and the test reads the options
 * first with the map empty and then with values set.
 */
#include "drivers/ab_pccc/cipnet/transport/connection_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

std::map<std::u16string, DWORD> g_registry;

// Hands back the caller's default for a name that is not in the map, so with an empty map the
// results are the defaults built into ReadConnectionOptions.
DWORD ReadFake(const WCHAR* name, DWORD defaultValue) {
  const auto found = g_registry.find(name);
  return found == g_registry.end() ? defaultValue : found->second;
}

TEST(ConnectionOptions, EachFamilyReadsItsOwnValueWithItsDefault) {
  const DriverServices services{.readRegistryDword = ReadFake};
  g_registry.clear();
  EXPECT_FALSE(ReadConnectionOptions(kControlLogix, services).hardClose);
  EXPECT_FALSE(ReadConnectionOptions(kEniCompactLogix, services).hardClose);
  EXPECT_TRUE(ReadConnectionOptions(kDhPlusPlc5, services).hardClose) << "gateways close hard when absent";
  EXPECT_TRUE(ReadConnectionOptions(kControlNetPlc5C, services).hardClose);
  EXPECT_FALSE(ReadConnectionOptions(kEniPlc5, services).hardClose);
  EXPECT_FALSE(ReadConnectionOptions(kMicroLogix1100, services).hardClose);
  EXPECT_FALSE(ReadConnectionOptions(kControlNetPlc5C, services).controlNetConnectionPoint);

  // Each value is the opposite of its default, so a matching result shows that it was really read.
  // The gateway value alone is 0, because its default is on.
  g_registry = {{kRegistryLogixHardClose, 1},
                {kRegistryGatewayHardClose, 0},
                {kRegistryEniHardClose, 1},
                {kRegistryEipDf1HardClose, 1},
                {kRegistryControlNetConnectionPoint, 1}};
  EXPECT_TRUE(ReadConnectionOptions(kSoftLogix, services).hardClose);
  EXPECT_FALSE(ReadConnectionOptions(kDhPlusSlc504, services).hardClose);
  EXPECT_TRUE(ReadConnectionOptions(kEniSlcFixed, services).hardClose);
  EXPECT_TRUE(ReadConnectionOptions(kMicroLogix1400, services).hardClose);
  EXPECT_TRUE(ReadConnectionOptions(kControlNetPlc5C, services).controlNetConnectionPoint);
}

}  // namespace
}  // namespace nx::cipnet
