// The address check of the advanced simulator: column addresses of the device's table,
// the "MoveTo" internal tag, and what a pending generation or another access method does.
#include "drivers/dbsim/advsim/addresses.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::advsim {
namespace {

// A type or access of -1 means that none was given and the check picks the default: string and 0
// for a column, long and 1 for MoveTo. The stored fields count only when code is kAddressValid;
// refused cases fill them with an empty text and zeros.
struct Case {
  const char16_t* table;
  const char16_t* address;
  int type;
  int access;
  int code;
  const char16_t* stored;  // the address written back (when valid)
  int storedType;
  int storedAccess;
};

class SimAddressCheck : public ::testing::TestWithParam<Case> {};

TEST_P(SimAddressCheck, GivesCodeAndNormalForm) {
  const Case& c = GetParam();
  // The check writes its results back into these three arguments, so each case works on copies.
  CString address(c.address);
  int type = c.type;
  int access = c.access;
  EXPECT_EQ(CheckSimAddress({0, c.table, false}, address, type, access), c.code);
  if (c.code != kAddressValid) return;
  EXPECT_EQ(address, CString(c.stored));
  EXPECT_EQ(type, c.storedType);
  EXPECT_EQ(access, c.storedAccess);
}

// The table is matched without regard to case, but the spelling given is kept: 'orders . Qty'
// loses only its spaces. A table name may hold periods itself, so 'Sales.2009.Total' is column
// Total of Sales.2009. Quotes around MoveTo are dropped, and an access of 0 given for it stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimAddressCheck,
    ::testing::Values(
        Case{u"Orders", u"orders . Qty", -1, -1, kAddressValid, u"orders.Qty", DATATYPE_STRING, 0},
        Case{u"Orders", u"Orders.Qty", DATATYPE_DOUBLE, 0, kAddressValid, u"Orders.Qty", DATATYPE_DOUBLE, 0},
        Case{u"Orders", u"Orders.Placed", DATATYPE_DATE, -1, kAddressValid, u"Orders.Placed", DATATYPE_DATE, 0},
        Case{u"Orders", u"Customers.Name", -1, -1, kAddressOutOfRange, u"", 0, 0},
        Case{u"Orders", u"Orders.Qty", -1, 1, kAddressReadOnly, u"", 0, 0},
        Case{u"Sales.2009", u"Sales.2009.Total", -1, -1, kAddressValid, u"Sales.2009.Total", DATATYPE_STRING, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=\"MoveTo\" />", -1, -1, kAddressValid, u"<INTERNALTAG VAR=MoveTo />",
             DATATYPE_LONG, 1},
        Case{u"Orders", u"<internaltag var=moveto />", DATATYPE_WORD, 0, kAddressValid, u"<internaltag var=moveto />",
             DATATYPE_WORD, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=MoveTo />", DATATYPE_BOOLEAN, -1, kAddressValid,
             u"<INTERNALTAG VAR=MoveTo />", DATATYPE_BOOLEAN, 1},
        Case{u"Orders", u"<INTERNALTAG VAR=MoveTo />", DATATYPE_STRING, -1, kAddressBadDataType, u"", 0, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=MoveTo />", DATATYPE_DATE, -1, kAddressBadDataType, u"", 0, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=MoveTo />", DATATYPE_BCD, -1, kAddressBadDataType, u"", 0, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=MoveTo />", DATATYPE_LONG_ARRAY, -1, kAddressBadDataType, u"", 0, 0},
        Case{u"Orders", u"<INTERNALTAG VAR=Move />", -1, -1, kAddressOutOfRange, u"", 0, 0},
        Case{u"Orders", u"Qty", -1, -1, kAddressOutOfRange, u"", 0, 0}));

// The third setting is the pending flag. With it set, the text need not name the table, and the
// type stays at -1 instead of becoming a default.
TEST(SimAddressRules, PendingGenerationTakesAnyTextUnchanged) {
  CString address(u"anything at all");
  int type = -1;
  int access = -1;
  EXPECT_EQ(CheckSimAddress({0, u"Orders", true}, address, type, access), kAddressValid);
  EXPECT_EQ(address, CString(u"anything at all"));
  EXPECT_EQ(type, -1);
}

// The same address is valid for access method 0; only the 1 in the first setting makes the
// difference.
TEST(SimAddressRules, AnotherAccessMethodRefusesEveryAddress) {
  CString address(u"Orders.Qty");
  int type = -1;
  int access = -1;
  EXPECT_EQ(CheckSimAddress({1, u"Orders", false}, address, type, access), kAddressOutOfRange);
}

// A text without a period is taken whole as the column. MoveTo is recognized in any case, but the
// name must be complete.
TEST(SimAddressRules, ColumnIsTheTextAfterTheLastPeriod) {
  EXPECT_EQ(ColumnOf(u"Sales.2009.Total"), u"Total");
  EXPECT_EQ(ColumnOf(u"Total"), u"Total");
  EXPECT_TRUE(IsMoveToAddress(u"<internaltag VAR=MOVETO />"));
  EXPECT_FALSE(IsMoveToAddress(u"<INTERNALTAG VAR=Move />"));
}

}  // namespace
}  // namespace nx::advsim
