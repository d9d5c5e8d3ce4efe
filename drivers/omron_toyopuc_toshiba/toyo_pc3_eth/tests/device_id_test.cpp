// Device IDs as a table: the address, the relay path's hops, and what is refused.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/utf.h"

namespace nx::toyopuc::eth {
namespace {

// A hop is a link and a station, with a program number in front if it has one, and that program
// belongs to the hop right after it: in [P1,L2,S3,L0,S5] only the first hop has program 1.
TEST(ToyopucDeviceIds, AddressesAndRelayPaths) {
  // A refused ID needs just the first two members; a hop written without a program is compared
  // with RelayHop's default.
  struct Case {
    const char16_t* id;
    bool valid;
    std::uint32_t address = 0;
    std::vector<RelayHop> hops = {};
  };
  const Case kCases[] = {
      {u"10.0.0.1", true, 0x0A000001},
      {u"10.0.0.1[L1,S2]", true, 0x0A000001, {{.link = 1, .station = 2}}},
      {u"10.0.0.1[l1,s2]", true, 0x0A000001, {{.link = 1, .station = 2}}},
      {u"192.168.1.10[P1,L2,S3,L0,S5]",
       true,
       0xC0A8010A,
       {{.link = 2, .program = 1, .station = 3}, {.link = 0, .station = 5}}},
      {u"10.0.0.1[P3,L15,S65535,L1,S1,P2,L0,S0]",
       true,
       0x0A000001,
       {{.link = 15, .program = 3, .station = 65535}, {.link = 1, .station = 1}, {.link = 0, .program = 2}}},
      {u"255.255.255.255[L0,S0,L1,S1,L2,S2]",
       true,
       0xFFFFFFFF,
       {{.link = 0, .station = 0}, {.link = 1, .station = 1}, {.link = 2, .station = 2}}},
      {u"010.000.000.001", true, 0x0A000001},
      {u"10.0.0.1[]", false},
      {u"10.0.0.1[L1]", false},
      {u"10.0.0.1[L1,S2]X", false},
      {u"10.0.0.1[L256,S1]", false},
      {u"10.0.0.1[L16,S1]", false},  // a link number one nibble does not carry
      {u"10.0.0.1[L1,S2,L1,S2,L1,S2,L1,S2]", false},
      {u"10.0.0.1[P4,L1,S2]", false},
      {u"10.0.0.1[P1,L1,S2]", true, 0x0A000001, {{.link = 1, .program = 1, .station = 2}}},
      {u"10.0.0.1[L1,S65536]", false},
      {u"10.0.0.1[L1,S]", false},
      {u"10.0.0.1[L,S1]", false},
      {u"10.0.0.1[S1,L1]", false},
      {u"10.0.0.1[L1,S2,]", false},
      {u"10.0.0.1[L1;S2]", false},
      {u"10.0.0", false},
      {u"10.0.0.256", false},
      {u"10.0.0.1.", false},
      {u" 10.0.0.1", false},
      {u"host", false},
      {u"", false},
  };
  for (const Case& c : kCases) {
    const auto target = DeviceTargetOf(c.id);
    ASSERT_EQ(target.has_value(), c.valid) << text::Utf16ToUtf8(c.id);
    // A refused ID gives no target, so there is nothing to dereference below.
    if (!target) continue;
    EXPECT_EQ(target->address, c.address) << text::Utf16ToUtf8(c.id);
    // Copied into a vector so that the number of hops is compared along with their contents.
    EXPECT_EQ(std::vector<RelayHop>(target->Hops().begin(), target->Hops().end()), c.hops) << text::Utf16ToUtf8(c.id);
  }
}

// The parser takes lower-case letters too, so the normal form changes how an ID is kept, not which
// controller it names.
TEST(ToyopucDeviceIds, TheDefaultIdIsValidAndIdsAreKeptInUpperCase) {
  EXPECT_TRUE(DeviceTargetOf(kDefaultDeviceId));
  EXPECT_EQ(DeviceIdNormalForm(u"10.0.0.1[p1,l2,s3]"), u"10.0.0.1[P1,L2,S3]");
}

}  // namespace
}  // namespace nx::toyopuc::eth
