// What the address tests check, and a 3964R address the tests take as valid, parsed with
// every area's limit at 255.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "drivers/siemens/s5_common/s5_addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s5 {

// An address check's result code, data type, access and fields.
struct CheckedS5Address {
  int code = 0;
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  S5Address address;
};

inline S5Address Parsed3964(std::u16string_view text, int type = DATATYPE_DEFAULT) {
  static const S5AddressRules kRules{Rows3964(), true};
  constexpr S5Limits kLimits = {255, 255, 255, 255, 255, 255, 255};
  int access = kAccessDriverChooses;
  S5Address address;
  EXPECT_EQ(CheckS5Address(kRules, kLimits, text, type, access, address), 0) << std::string(text.begin(), text.end());
  return address;
}

}  // namespace nx::s5
