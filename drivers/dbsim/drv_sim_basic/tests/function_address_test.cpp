#include "drivers/dbsim/sim_common/function_address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/addresses.h"

namespace nx::dbsim {
namespace {

struct Case {
  const char16_t* address;
  int type;
  int code;
  const char16_t* canonical = nullptr;  // valid addresses
  int checkedType = DATATYPE_DEFAULT;
};

std::string Narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

TEST(SimFunctionAddresses, ChecksAndCanonicalTexts) {
  const Case cases[] = {
      {u"RAMP (100, 0, 10, 1)", DATATYPE_DEFAULT, 0, u"RAMP (100, 0, 10, 1)", DATATYPE_LONG},
      {u"ramp(100,0,10,-1)", DATATYPE_DEFAULT, 0, u"RAMP (100, 0, 10, -1)", DATATYPE_LONG},
      {u"RAMP (100, 10, 0, 1)", DATATYPE_DEFAULT, 5},
      {u"RAMP (100, 10, 10, x)", DATATYPE_DEFAULT, 5},  // the order is checked before the increment
      {u"RAMP (5, 0, 10, 1)", DATATYPE_DEFAULT, 0, u"RAMP (10, 0, 10, 1)", DATATYPE_LONG},
      {u"RAMP (100, 0, 10.5, 1)", DATATYPE_WORD, 2},
      {u"RAMP (100, 0, 10.5, 1)", DATATYPE_DEFAULT, 0, u"RAMP (100, 0.000000, 10.500000, 1.000000)", DATATYPE_FLOAT},
      {u"RAMP (100, 0, 10, 0.5)", DATATYPE_DEFAULT, 0, u"RAMP (100, 0.000000, 10.000000, 0.500000)", DATATYPE_FLOAT},
      {u"RAMP (100, 0, 4000000000, 1)", DATATYPE_DWORD, 0, u"RAMP (100, 0, 4000000000, 1)", DATATYPE_DWORD},
      {u"RAMP (100, 0, 10, 1)", DATATYPE_DOUBLE, 0, u"RAMP (100, 0.000000, 10.000000, 1.000000)", DATATYPE_DOUBLE},
      {u"RAMP (100, 0, 10, 1)", DATATYPE_BOOLEAN, 2},
      {u"RAMP (100, 0, 10)", DATATYPE_DEFAULT, 1},
      {u"RAMP (100, 0, 10, 1", DATATYPE_DEFAULT, 1},
      {u"RAMP (100, 0--1, 10, 1)", DATATYPE_DEFAULT, 1},
      {u"RAMP (1x0, 0, 10, 1)", DATATYPE_DEFAULT, 1},
      {u"RAMP (100)", DATATYPE_DEFAULT, 1},
      {u"RANDOM (100, 0, 300)", DATATYPE_BYTE, 2},
      {u"RANDOM (100, 0, 255)", DATATYPE_BYTE, 0, u"RANDOM (100, 0, 255)", DATATYPE_BYTE},
      {u"RANDOM (100, -128, 127)", DATATYPE_CHAR, 0, u"RANDOM (100, -128, 127)", DATATYPE_CHAR},
      {u"RANDOM (100, -129, 127)", DATATYPE_CHAR, 2},
      {u"RANDOM (100, 10, 10)", DATATYPE_DEFAULT, 5},
      {u"RANDOM (1000, 0, 9)", DATATYPE_DEFAULT, 0, u"RANDOM (1000, 0, 9)", DATATYPE_LONG},
      {u"RANDOM (100, 0.5, 9)", DATATYPE_DEFAULT, 0, u"RANDOM (100, 0.500000, 9.000000)", DATATYPE_FLOAT},
      {u"RANDOM (100, 0, 9)", DATATYPE_BCD, 2},
      {u"SINE (100, -40, 40, 0.05, 0)", DATATYPE_DEFAULT, 0, u"SINE (100, -40.000000, 40.000000, 0.050000, 0)",
       DATATYPE_FLOAT},
      {u"SINE (2000, 0, 1, 1, 90)", DATATYPE_DOUBLE, 0, u"SINE (1000, 0.000000, 1.000000, 1.000000, 90)",
       DATATYPE_DOUBLE},
      {u"SINE (100, 0, 1, 6, 0)", DATATYPE_DEFAULT, 1},
      {u"SINE (100, 0, 1, 0.0005, 0)", DATATYPE_DEFAULT, 1},
      {u"SINE (100, 0, 1, 0.001, 0)", DATATYPE_DEFAULT, 0, u"SINE (100, 0.000000, 1.000000, 0.001000, 0)",
       DATATYPE_FLOAT},
      {u"SINE (100, 0, 1, -1, 0)", DATATYPE_DEFAULT, 1},
      {u"SINE (100, 0, 1, 1, -90)", DATATYPE_DEFAULT, 1},
      {u"SINE (100, 1, 0, 1, 0)", DATATYPE_DEFAULT, 5},
      {u"SINE (100, 0, 1, 1, 0)", DATATYPE_LONG, 2},
      {u"USER (500, on, off)", DATATYPE_DEFAULT, 0, u"USER (500,on,off)", DATATYPE_STRING},
      {u"USER (500, 1, 2.5, 3)", DATATYPE_DEFAULT, 0, u"USER (500,1,2.5,3)", DATATYPE_FLOAT},
      {u"USER (500, 1, 2, 3)", DATATYPE_DEFAULT, 0, u"USER (500,1,2,3)", DATATYPE_LONG},
      {u"USER (500, 1, -2, 3)", DATATYPE_DEFAULT, 0, u"USER (500,1,-2,3)", DATATYPE_LONG},
      {u"USER (500, a\\,b, c)", DATATYPE_DEFAULT, 0, u"USER (500,a\\,b,c)", DATATYPE_STRING},
      {u"USER (500, on , off)", DATATYPE_DEFAULT, 0, u"USER (500,on ,off)", DATATYPE_STRING},
      {u"USER (500, a), b)", DATATYPE_DEFAULT, 0, u"USER (500,a),b)", DATATYPE_STRING},
      // An empty list keeps a ',' so that its canonical text checks again.
      {u"USER (500,", DATATYPE_DEFAULT, 0, u"USER (500,)", DATATYPE_LONG},
      {u"USER (500, 1,", DATATYPE_DEFAULT, 0, u"USER (500,1)", DATATYPE_LONG},
      {u"USER (500, 1", DATATYPE_DEFAULT, 1},
      {u"USER (500, 1)x", DATATYPE_DEFAULT, 1},
      {u"USER (500, 1, 2)", DATATYPE_BCD, 2},
      {u"USER (500, 1, 2)", DATATYPE_BOOLEAN, 0, u"USER (500,1,2)", DATATYPE_BOOLEAN},
      {u"USER (500)", DATATYPE_DEFAULT, 1},
      {u"WAVE (100, 0, 1)", DATATYPE_DEFAULT, 1},
      {u"RAMPS (100, 0, 10, 1)", DATATYPE_DEFAULT, 1},
      {u"RAMP X(100, 0, 10, 1)", DATATYPE_DEFAULT, 0, u"RAMP (100, 0, 10, 1)", DATATYPE_LONG},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    int type = c.type;
    int access = -1;
    EXPECT_EQ(FormatSimAddress(u"16 Bit Device", address, type, access), c.code) << Narrow(c.address);
    if (c.code != 0) continue;
    EXPECT_EQ(address, CString(c.canonical)) << Narrow(c.address);
    EXPECT_EQ(type, c.checkedType) << Narrow(c.address);
    // The canonical text checks the same way and stays as it is.
    CString again = address;
    int againType = c.type;
    int againAccess = -1;
    EXPECT_EQ(FormatSimAddress(u"16 Bit Device", again, againType, againAccess), 0) << Narrow(c.address);
    EXPECT_EQ(again, address);
  }
}

TEST(SimFunctionAddresses, ParametersReachTheResult) {
  CSimAddress result;
  int type = DATATYPE_DEFAULT;
  ASSERT_EQ(ParseSimFunction(u"SINE (2000, -40, 40.5, 0.05, 30)", result, type), 0);
  EXPECT_EQ(result.kind, kAreaFunction);
  EXPECT_EQ(result.function.kind, kFunctionSine);
  EXPECT_EQ(result.function.rate, 1000);
  EXPECT_DOUBLE_EQ(result.function.low, -40);
  EXPECT_DOUBLE_EQ(result.function.high, 40.5);
  EXPECT_DOUBLE_EQ(result.function.frequency, 0.05);
  EXPECT_EQ(result.function.phase, 30);

  // Without a decimal point a DWord reads the low 32 bits of a 64-bit number, unsigned.
  type = DATATYPE_DWORD;
  ASSERT_EQ(ParseSimFunction(u"RAMP (100, 0, 10, -1)", result, type), 0);
  EXPECT_DOUBLE_EQ(result.function.increment, 4294967295.0);
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(ParseSimFunction(u"RAMP (100, 0, 10, -1)", result, type), 0);
  EXPECT_DOUBLE_EQ(result.function.increment, -1);

  type = DATATYPE_DEFAULT;
  ASSERT_EQ(ParseSimFunction(u"USER (10,  a\\,b ,c,", result, type), 0);
  ASSERT_EQ(result.function.userValues.size(), 2u);
  EXPECT_EQ(result.function.userValues[0], CString(u"a\\,b "));
  EXPECT_EQ(result.function.userValues[1], CString(u"c"));
}

}  // namespace
}  // namespace nx::dbsim
