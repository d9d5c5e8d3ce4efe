#include "drivers/clients/opclink/server_identity.h"

#include <gtest/gtest.h>

#include "platform/com/guid.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/win/computer_name.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink {
namespace {

using nx::com::testing::ClsidText;
using nx::com::testing::SetClassesRootDefault;

constexpr CLSID kOwnClass{0x6A1F0400, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x40}};
constexpr CLSID kOtherClass{0x6A1F0401, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x41}};

TEST(OpcLinkServerIdentity, ThisComputerByItsNames) {
  // A host name longer than 15 characters is still this computer's, and only its own.
  const nx::win::ScopedComputerName name(u"plant-floor-gateway-07");
  for (const char16_t* local :
       {u"", u"localhost", u"LOCALHOST", u"127.0.0.1", u"plant-floor-gateway-07", u"PLANT-FLOOR-GATEWAY-07"}) {
    EXPECT_TRUE(IsLocalMachineName(local)) << std::string(local, local + std::char_traits<char16_t>::length(local));
  }
  for (const char16_t* remote : {u"127.0.0.2", u"plant-floor-gatew", u"plant-floor-gateway-0", u"otherhost"}) {
    EXPECT_FALSE(IsLocalMachineName(remote))
        << std::string(remote, remote + std::char_traits<char16_t>::length(remote));
  }
}

TEST(OpcLinkServerIdentity, OwnServerByItsProgramFolder) {
  nx::com::testing::ComScope com;
  nx::com::testing::TemporaryRegistry registry;
  const nx::paths::ScopedProgramFolder folder(u"/opt/nexus/bin/");
  SetClassesRootDefault(u"CLSID\\" + ClsidText(kOwnClass) + u"\\LocalServer32", u"/OPT/Nexus/bin/nexhost -Embedding");
  SetClassesRootDefault(u"CLSID\\" + ClsidText(kOtherClass) + u"\\LocalServer32", u"/opt/nexus/tests/nexhost");
  SetClassesRootDefault(u"Nx.Own.1\\CLSID", ClsidText(kOwnClass));
  SetClassesRootDefault(u"Nx.Other.1\\CLSID", ClsidText(kOtherClass));
  EXPECT_TRUE(IsOwnServerClsid(ClsidText(kOwnClass)));
  EXPECT_FALSE(IsOwnServerClsid(ClsidText(kOtherClass)));
  EXPECT_TRUE(IsOwnServerProgID(u"Nx.Own.1"));
  EXPECT_FALSE(IsOwnServerProgID(u"Nx.Other.1"));
  EXPECT_FALSE(IsOwnServerProgID(u"Nx.Missing.1"));
  EXPECT_EQ(FormatServerNode(u"", u"Nx.Own.1"), u"localhost//Nx.Own.1");
  EXPECT_EQ(FormatServerNode(u"PC1", u"Nx.Own.1"), u"PC1//Nx.Own.1");
}

}  // namespace
}  // namespace nx::opclink
