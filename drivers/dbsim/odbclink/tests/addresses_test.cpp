// The address check of every access method and the cell parsers of tables and queries.
#include "drivers/dbsim/odbc_common/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::odbc_common {
namespace {

// Runs a table of addresses through CheckAddress and compares the result code, the address written
// back and the settled data type. Each row works on its own copy of address and type, because
// CheckAddress changes both in place. Two smaller tests look at the access value it reports and at
// the two flags of the rules. The last test turns to the cell parsers, which split an address into
// a row and a column.
struct Case {
  int method;
  const char16_t* address;
  int type;
  int code;
  const char16_t* written;  // the address written back (null: unchanged)
  // Compared for accepted addresses only; in a rejected row nothing reads it.
  int typeAfter;
};

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(OdbcAddresses, EveryMethodChecksItsForm) {
  // An accepted address is written back tidied: "orders [ 0012 ].Amount" loses the spaces and
  // leading zeros inside the brackets and becomes "orders [12].Amount", but keeps the letter case
  // typed. A default type gives way to one that suits the item, such as string for a column or
  // boolean for MoveNext.
  const Case cases[] = {
      {kFixedTable, u"orders [ 0012 ].Amount", DATATYPE_DEFAULT, kAddressValid, u"orders [12].Amount", DATATYPE_STRING},
      {kFixedTable, u"Orders [ ].Amount", DATATYPE_WORD, kAddressValid, u"Orders [0].Amount", DATATYPE_WORD},
      {kFixedTable, u"Orders [1a].Amount", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders [].Amount", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Customers [1].Name", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders [1]", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders.Amount [1]", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders [1]. ", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders ]1[.Amount", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"Orders [99999999999].Amount", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, DATATYPE_DEFAULT},
      {kFixedTable, u"x; drop table y [1].A", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, DATATYPE_DEFAULT},
      {kDynamicTable, u" Orders . Amount ", DATATYPE_DEFAULT, kAddressValid, u"Orders.Amount", DATATYPE_STRING},
      {kDynamicTable, u"<INTERNALTAG VAR=\"MoveNext\" />", DATATYPE_DEFAULT, kAddressValid, nullptr, DATATYPE_BOOLEAN},
      {kDynamicTable, u"<INTERNALTAG VAR=Move />", DATATYPE_STRING, kAddressBadDataType, nullptr, DATATYPE_STRING},
      {kDynamicTable, u"<INTERNALTAG VAR=RecordCount />", DATATYPE_DEFAULT, kAddressValid, nullptr, DATATYPE_LONG},
      {kDynamicTable, u"<INTERNALTAG VAR=Jump />", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, DATATYPE_DEFAULT},
      {kQuery, u"Total [2]", DATATYPE_DEFAULT, kAddressValid, nullptr, DATATYPE_STRING},
      {kQuery, u"<INTERNALTAG VAR=MoveNext />", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, DATATYPE_DEFAULT},
      {kStoredProcedure, u"<internaltag var=execute />", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr,
       DATATYPE_DEFAULT},
      {kStoredProcedure, u"Count", DATATYPE_DEFAULT, kAddressValid, nullptr, DATATYPE_STRING},
      {kStoredProcedure, u"<INTERNALTAG VAR=\"Execute\" />", DATATYPE_DEFAULT, kAddressValid,
       u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN},
      {7, u"Anything", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, DATATYPE_DEFAULT},
  };
  for (const Case& c : cases) {
    AddressRules rules{c.method, u"Orders", false, false};
    CString address(c.address);
    int type = c.type;
    int access = -1;
    EXPECT_EQ(CheckAddress(rules, address, type, access), c.code) << Narrow(c.address);
    // After a rejection neither the address nor the type is checked, only the code.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(address)), std::u16string(c.written ? c.written : c.address))
        << Narrow(c.address);
    EXPECT_EQ(type, c.typeAfter) << Narrow(c.address);
  }
}

TEST(OdbcAddresses, StoredProcedureInternalTagRejectsLowerCase) {
  // A stored procedure's internal tag must match exactly, letter case included.
  AddressRules rules{kStoredProcedure, u"", false, false};
  CString address(u"<INTERNALTAG VAR=execute />");
  int type = DATATYPE_DEFAULT;
  // The start value differs from the 1 expected below, which shows that access is set even when
  // the address is refused.
  int access = -1;
  EXPECT_EQ(CheckAddress(rules, address, type, access), kAddressOutOfRange);
  EXPECT_EQ(access, 1);
}

TEST(OdbcAddresses, DefaultAccessFollowsWriteSettingAndPendingGenerationAcceptsAll) {
  CString address(u"nonsense");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  // With both flags on, a text that lacks the table form still passes.
  EXPECT_EQ(CheckAddress({kFixedTable, u"Orders", true, true}, address, type, access), kAddressValid);
  EXPECT_EQ(access, 1);
  // Reset, so that the 0 expected below has to come from the second call.
  access = -1;
  EXPECT_EQ(CheckAddress({kFixedTable, u"Orders", false, false}, address, type, access), kAddressSyntaxError);
  EXPECT_EQ(access, 0);
}

TEST(OdbcAddresses, CellsOfTablesAndQueries) {
  // Addresses count rows from one and the parsed cell from zero: [12] gives 11, and [0] gives -1.
  EXPECT_EQ(ParseTableCell(u"orders [12].Amount").row, 11);
  EXPECT_EQ(ParseTableCell(u"orders [12].Amount").column, u"Amount");
  EXPECT_EQ(ParseTableCell(u"orders [0].Amount").row, -1);
  EXPECT_EQ(ParseQueryCell(u"Total [3]").row, 2);
  EXPECT_EQ(ParseQueryCell(u"Total [3]").column, u"Total");
  // No bracket means the first row, while an opened bracket without a number, as in the last
  // check, gives -1.
  EXPECT_EQ(ParseQueryCell(u"Total").row, 0);
  EXPECT_EQ(ParseQueryCell(u"Total [ 2").row, 1);  // no ']': the number runs to the end
  EXPECT_EQ(ParseQueryCell(u"Total [").row, -1);
}

}  // namespace
}  // namespace nx::odbc_common
