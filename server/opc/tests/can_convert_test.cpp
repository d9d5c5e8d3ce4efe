// Which requested types an item accepts for its tag's type, with and without the data type
// handling of OPC DA 2.05A.
#include "server/opc/groups/can_convert.h"

#include <gtest/gtest.h>

namespace nx::opc {
namespace {

// Without the option a type is accepted by type pair alone. Widening passes (VT_I4 for a VT_I2
// tag) and narrowing fails (VT_I2 for VT_I4). An array and a scalar never match, and the last row
// shows that a by-reference tag type is judged by its base type.
TEST(CanConvertTest, TableWithoutDataTypeHandling) {
  struct Case {
    VARTYPE requested, canonical;
    bool accepted;
  } cases[] = {
      {VT_I2, VT_I2, true},
      {VT_I1, VT_I2, false},
      {VT_UI1, VT_UI2, false},
      {VT_I4, VT_I2, true},
      {VT_I2, VT_I4, false},
      {VT_UI2, VT_UI4, false},
      {VT_R8, VT_I4, true},
      {VT_I4, VT_R4, false},
      {VT_R8, VT_R4, true},
      {VT_I2, VT_R8, false},
      {VT_R4, VT_R8, false},
      {VT_BSTR, VT_R8, true},
      {VT_I1, VT_BOOL, true},
      {VT_I2, VT_DATE, true},
      {VT_I4, VT_BSTR, false},
      {VT_I4, VT_DISPATCH, false},
      {VT_I4, VT_I8, false},
      {VT_ARRAY | VT_I4, VT_I4, false},
      {VT_I4, VT_ARRAY | VT_I2, false},
      {VT_ARRAY | VT_R8, VT_ARRAY | VT_R8, true},
      {VT_I4, VT_BYREF | VT_I2, true},
  };
  // EXPECT lets the loop go on after a mismatch, and the message names the row by its type
  // numbers.
  for (const Case& c : cases)
    EXPECT_EQ(CanConvert(c.requested, c.canonical, false, 0), c.accepted)
        << "requested " << c.requested << " canonical " << c.canonical;
}

// With the option, pairs the table refuses can pass, such as VT_I2 for VT_R8 or VT_I4 for VT_BSTR.
// Array elements may differ in type, but both sides must still be arrays.
TEST(CanConvertTest, TrialConversionWithDataTypeHandling) {
  struct Case {
    VARTYPE requested, canonical;
    bool accepted;
  } cases[] = {
      {VT_I2, VT_R8, true},
      {VT_BSTR, VT_I4, true},
      {VT_I4, VT_BSTR, true},  // "0" reads as a number
      {VT_DATE, VT_BSTR, true},
      {VT_ARRAY | VT_I4, VT_I4, false},
      {VT_I4, VT_ARRAY | VT_I4, false},
      {VT_ARRAY | VT_R8, VT_ARRAY | VT_I2, true},
      {VT_DISPATCH, VT_I4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanConvert(c.requested, c.canonical, true, 0), c.accepted)
        << "requested " << c.requested << " canonical " << c.canonical;
}

}  // namespace
}  // namespace nx::opc
