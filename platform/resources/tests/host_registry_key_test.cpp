#include "platform/resources/host_registry_key.h"

#include <gtest/gtest.h>

#include "platform/resources/version.h"

namespace {

constexpr nx::resources::ModuleVersionRecord kHostVersion{
    .fileVersion = {1, 2, 3, 4},
    .companyName = u"Acme Controls",
    .productName = u"Widget Server",
};
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

TEST(HostRegistryKeyTest, KeysAreNamedAfterTheHostsCompanyAndProduct) {
  EXPECT_EQ(nx::resources::HostApplicationKeyPath(), u"Software\\Acme Controls\\Widget Server");
  EXPECT_EQ(nx::resources::DriverKeyPath(u"Modbus Serial"),
            u"Software\\Acme Controls\\Widget Server\\Drivers\\Modbus Serial");
}

}  // namespace
