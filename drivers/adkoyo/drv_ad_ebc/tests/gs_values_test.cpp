// A GS drive's rows as its tags use them: the register, the block key's fields, the first
// register of a block read and the hundredths of P02.01 on a DURApulse drive.
#include "drivers/adkoyo/drv_ad_ebc/gs_values.h"

#include <gtest/gtest.h>

#include "drivers/adkoyo/drv_ad_ebc/addresses.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ebc {
namespace {

EbcAddress Checked(int model, const char16_t* text) {
  int type = -1;
  int access = -1;
  EbcAddress address;
  EXPECT_EQ(CheckAddress(model, text, type, access, address), kAddressValid);
  return address;
}

TEST(GsValues, RegistersBlockKeysAndScaling) {
  const struct {
    int model;
    const char16_t* address;
    std::uint16_t reg;
    std::uint32_t key;  // of device 3
    std::uint8_t scaling;
  } cases[] = {
      {kGs1, u"P1.1", 257, 4 | 1u << 14 | 4u << 19 | 3u << 22, kGsTenths},
      {kGs3, u"P10.05", 2565, 40 | 10u << 14 | 4u << 19 | 3u << 22, kNoScaling},
      {kGs2, u"P2.1", 513, 8 | 2u << 14 | 4u << 19 | 3u << 22, kGsTenths},
      {kGs3, u"P2.1", 513, 8 | 2u << 14 | 4u << 19 | 3u << 22, kGsHundredths},
      {kGs1, u"ST0.16", 8464, 132 | 6u << 19 | 3u << 22, kNoScaling},
      {kGs1, u"ST0.18", 8705, 136 | 6u << 19 | 3u << 22, kNoScaling},
  };
  for (const auto& c : cases) {
    const EbcAddress a = Checked(c.model, c.address);
    ASSERT_NE(a.row, nullptr);
    EXPECT_EQ(GsRegisterOf(*a.row), c.reg);
    EXPECT_EQ(GsBlockKey(3, *a.row), c.key);
    EXPECT_EQ(a.scaling, c.scaling);
  }
  // A block of P01.01 to P01.04: from its first member's offset.
  EXPECT_EQ(GsBlockFirstRegister(GsBlockKey(3, *Checked(kGs1, u"P1.1").row), 2), 257);
  EXPECT_EQ(GsDivisor(kGsHundredths), 100.0);
  EXPECT_EQ(GsDivisor(kNoScaling), 1.0);
}

}  // namespace
}  // namespace nx::ebc
