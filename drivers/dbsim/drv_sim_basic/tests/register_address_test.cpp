#include "drivers/dbsim/sim_common/register_address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::dbsim {
namespace {

struct ParseCase {
  const char16_t* text;
  int code;
  const char16_t* canonical;  // when the parse succeeds
};

TEST(ParseSimRegister, StateMachineAcceptsAndRefuses) {
  const ParseCase cases[] = {
      {u"K1", 0, u"K0001"},
      {u"R 00 12 . 3", 0, u"R0012.03"},
      {u"K0100[10]", 0, u"K0100 [10]"},
      {u"K0100 [2] [5]", 0, u"K0100 [2] [5]"},
      {u"K0001 [2", 0, u"K0001 [2]"},  // a missing last bracket is tolerated
      {u"K0001 [2]", 0, u"K0001 [2]"},
      {u"K0001 [3] [1]", 0, u"K0001 [3] [1]"},
      {u"K0001 [1] [3]", 0, u"K0001 [3]"},  // one row
      {u"K0001 [1]", 0, u"K0001"},          // one element is a plain register
      {u"K0001 [1] [1]", 0, u"K0001"},
      {u"K0001 [2] [3", 0, u"K0001 [2] [3]"},
      {u"K0001 [2]x", 1, nullptr},
      {u"K0001.", 1, nullptr},
      {u"1K", 1, nullptr},
      {u"", 1, nullptr},
      {u"K", 1, nullptr},
      {u"K1 [", 1, nullptr},
      {u"K1 []", 1, nullptr},
      {u"K1 [2] [", 1, nullptr},
      {u"K1 [2] [3] ]", 1, nullptr},
      {u"K1.2.3", 1, nullptr},
      {u"K1.2[3]", 1, nullptr},
      {u"K(1)", 1, nullptr},
      {u"K99999999999", 5, nullptr},  // beyond 32 bits: out of range, never wrapped
      {u"K4294967297", 5, nullptr},
  };
  for (const ParseCase& c : cases) {
    RegisterAddress address;
    EXPECT_EQ(ParseSimRegister(c.text, address), c.code) << std::u16string(c.text).size();
    if (c.code == 0) {
      EXPECT_EQ(FormatRegisterAddress(address), CString(c.canonical));
    }
  }
}

TEST(ParseSimRegister, KeepsTheNumbersAndCount) {
  RegisterAddress address;
  ASSERT_EQ(ParseSimRegister(u"X0042 [2] [3]", address), 0);
  EXPECT_EQ(address.letter, u'X');
  EXPECT_EQ(address.number, 42);
  EXPECT_EQ(address.rows, 2);
  EXPECT_EQ(address.columns, 3);
  EXPECT_EQ(address.count, 6);
  EXPECT_FALSE(address.HasBit());

  ASSERT_EQ(ParseSimRegister(u"R2147483647.99999999999", address), 0);
  EXPECT_EQ(address.number, 2147483647);
  EXPECT_GT(address.bit, 15);

  // An empty array stays an array, so that the checks can refuse its size.
  ASSERT_EQ(ParseSimRegister(u"K1 [0]", address), 0);
  EXPECT_TRUE(address.IsArray());
  EXPECT_EQ(address.count, 0);

  // Huge dimensions multiply without overflow.
  ASSERT_EQ(ParseSimRegister(u"K1 [99999999999] [99999999999]", address), 0);
  EXPECT_GT(address.count, 4'000'000'000'000'000'000);
}

}  // namespace
}  // namespace nx::dbsim
