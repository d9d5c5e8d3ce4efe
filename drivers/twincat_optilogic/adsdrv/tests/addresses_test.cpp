/*
 * Checks how tag addresses are parsed, through tables of addresses and expected results.
 * CheckAddress is tested for its result code and the data type and size it settles on, and
 * ScanAddress for the symbol name, indices, string length and marks it extracts. The last test
 * ties the two together at the length limit, where text past the limit must have no effect. No
 * device or host is needed.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::adsdrv {
namespace {

// Cuts each UTF-16 unit to one byte, which is enough for the trace labels it is used for.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Marks an expectation the loop skips. Rows that expect an error leave type and size open this
// way.
constexpr int kNotChecked = -2;

// Rows fill the members in order, so a row that names a model must also write out wantType and
// wantSize, even if only as kNotChecked.
struct Case {
  const char16_t* text;
  int type;
  int code;
  int wantType = kNotChecked;
  int wantSize = kNotChecked;
  int model = kModelTwinCatPlc;
};

TEST(AdsAddresses, CodesTypesAndSizes) {
  // The device default passed below is Word, so "MAIN.COUNTER" with the default type becomes a
  // Word of 2 bytes. A length suffix outranks that default: "MAIN.TEXT/40" becomes a String of 40.
  // The rows with 1900 and 1901 pin the BC/BX string limit, and the same 1901 is accepted for the
  // TwinCAT PLC model.
  const Case cases[] = {
      {u"MAIN.COUNTER", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 2},
      {u"main.counter", DATATYPE_LONG, kAddressValid, DATATYPE_LONG, 4},
      {u"  MAIN.COUNTER", DATATYPE_DOUBLE, kAddressValid, DATATYPE_DOUBLE, 8},
      {u".GLOBALVAR", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN, 2},
      {u"._GLOBAL", DATATYPE_CHAR, kAddressValid, DATATYPE_CHAR, 1},
      {u"COUNTER", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"MAIN.", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"MAIN.ARR[-3,4]", DATATYPE_SHORT, kAddressValid, DATATYPE_SHORT, 2},
      {u"MAIN.ARR[1,2,3]", DATATYPE_FLOAT, kAddressValid, DATATYPE_FLOAT, 4},
      {u"MAIN.ARR[1,2,3,4]", DATATYPE_SHORT, kAddressSyntaxError},
      {u"MAIN.ARR[-", DATATYPE_SHORT, kAddressSyntaxError},
      {u"MAIN.ARR[]", DATATYPE_SHORT, kAddressSyntaxError},
      {u"MAIN.ARR[1", DATATYPE_SHORT, kAddressSyntaxError},
      {u"MAIN.TEXT/40", DATATYPE_DEFAULT, kAddressValid, DATATYPE_STRING, 40},
      {u"MAIN.TEXT/40", DATATYPE_WORD, kAddressBadDataType},
      {u"MAIN.TEXT", DATATYPE_STRING, kAddressValid, DATATYPE_STRING, 80},
      {u"MAIN.TEXT/0", DATATYPE_STRING, kAddressOutOfRange},
      {u"MAIN.TEXT/", DATATYPE_STRING, kAddressSyntaxError},
      {u"MAIN.ARR[2]/40", DATATYPE_STRING, kAddressValid, DATATYPE_STRING, 40},
      {u"MAIN.WORDVAR.3", DATATYPE_BOOLEAN, kAddressSyntaxError},
      {u"MAIN.WORDVAR.3", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"MAIN.WORDVAR.3", DATATYPE_WORD, kAddressBadDataType},
      {u"MAIN.ARR{10}", DATATYPE_WORD, kAddressNoArrays},
      {u"MAIN.ARR[1]{2}{3}", DATATYPE_WORD, kAddressNoArrays},
      {u"MAIN.ARR{10", DATATYPE_WORD, kAddressSyntaxError},
      {u"MAIN.TEXT/1901", DATATYPE_STRING, kAddressOutOfRange, kNotChecked, kNotChecked, kModelBcBx},
      {u"MAIN.TEXT/1900", DATATYPE_STRING, kAddressValid, DATATYPE_STRING, 1900, kModelBcBx},
      {u"MAIN.TEXT/1901", DATATYPE_STRING, kAddressValid, DATATYPE_STRING, 1901},
      {u"MAIN.TEXT/99999999999999", DATATYPE_STRING, kAddressOutOfRange, kNotChecked, kNotChecked, kModelBcBx},
      {u"MAIN.DAY", DATATYPE_DATE, kAddressBadDataType},
      {u"MAIN.TEXTS", DATATYPE_STRING_ARRAY, kAddressBadDataType},
      {u"MAIN.DAYS", DATATYPE_DATE_ARRAY, kAddressBadDataType},
      {u"MAIN.WORDS", DATATYPE_WORD_ARRAY, kAddressNoArrays},
      {u"MAIN.FLAGS", DATATYPE_BOOLEAN_ARRAY, kAddressNoArrays},
      {u"MAIN.BCD", DATATYPE_BCD, kAddressBadDataType},
      {u"MAIN.LBCD", DATATYPE_LBCD, kAddressBadDataType},
      {u"MAIN.A__B", DATATYPE_WORD, kAddressSyntaxError},
      {u"MAIN.A_B", DATATYPE_WORD, kAddressValid},
      {u"MAIN.A B", DATATYPE_WORD, kAddressValid},
      {u"MAIN.A-B", DATATYPE_WORD, kAddressSyntaxError},
      {u"MAIN.ST.MEMBER", DATATYPE_WORD, kAddressValid},
      {u"MAIN.ARR[1].MEMBER", DATATYPE_WORD, kAddressValid},
      {u"MAIN.Ä", DATATYPE_WORD, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const AddressCheck check = CheckAddress(c.text, c.model, c.type, DATATYPE_WORD);
    EXPECT_EQ(check.code, c.code);
    if (c.wantType != kNotChecked) {
      EXPECT_EQ(check.dataType, c.wantType);
    }
    if (c.wantSize != kNotChecked) {
      EXPECT_EQ(check.dataSize, c.wantSize);
    }
  }
}

TEST(AdsAddresses, TheScanKeepsTheNameIndicesAndMarks) {
  // An index or length missing from the address is expected as -1, so the negative indices in the
  // rows use other values to stay distinguishable.
  struct ScanCase {
    const char16_t* text;
    const char* name;
    int index1, index2, index3;
    int stringLength;
    bool indexMark, suffixMark;
  };
  // The name comes back in capitals, without leading spaces and without the length suffix, but
  // with its brackets. indexMark is set only where the brackets end the name: "MAIN.ARR[2].X"
  // still yields index 2 but no mark. suffixMark needs both brackets and a length, so
  // "MAIN.TEXT/40" leaves it false.
  const ScanCase cases[] = {
      {u"MAIN.ARR[-3,4]", "MAIN.ARR[-3,4]", -3, 4, -1, -1, true, false},
      {u"main.arr[12,-40,7]", "MAIN.ARR[12,-40,7]", 12, -40, 7, -1, true, false},
      {u"MAIN.ARR[2]/40", "MAIN.ARR[2]", 2, -1, -1, 40, true, true},
      {u"MAIN.ARR[2].X", "MAIN.ARR[2].X", 2, -1, -1, -1, false, false},
      {u"MAIN.TEXT/40", "MAIN.TEXT", -1, -1, -1, 40, false, false},
      {u"  MAIN.A B", "MAIN.A B", -1, -1, -1, -1, false, false},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // A fresh scan for each row keeps the results of one address from passing for those of the
    // next.
    AddressScan scan;
    ASSERT_EQ(ScanAddress(c.text, scan), kAddressValid);
    EXPECT_EQ(scan.symbolName, c.name);
    EXPECT_EQ(scan.index1, c.index1);
    EXPECT_EQ(scan.index2, c.index2);
    EXPECT_EQ(scan.index3, c.index3);
    EXPECT_EQ(scan.stringLength, c.stringLength);
    EXPECT_EQ(scan.indexMark, c.indexMark);
    EXPECT_EQ(scan.suffixMark, c.suffixMark);
  }
}

TEST(AdsAddresses, TheDefaultDataTypeComesFromTheDevice) {
  // Float differs from the Word used in the table above, so a default fixed inside CheckAddress
  // would show here.
  EXPECT_EQ(CheckAddress(u"MAIN.X", kModelTwinCatPlc, DATATYPE_DEFAULT, DATATYPE_FLOAT).dataType, DATATYPE_FLOAT);
}

TEST(AdsAddresses, OnlyTheFirst1024CharactersAreRead) {
  // "MAIN." has 5 characters and 1019 more make exactly 1024, so whatever is appended lies just
  // past the limit.
  const std::u16string name = u"MAIN." + std::u16string(1019, u'A');
  // Were the suffix read, a length on a Word tag would give kAddressBadDataType, as in the table
  // above. A valid result therefore shows that it was ignored.
  EXPECT_EQ(CheckAddress(name + u"/40", kModelTwinCatPlc, DATATYPE_WORD, DATATYPE_WORD).code, kAddressValid);
  AddressScan scan;
  // An open bracket without its end is a syntax error inside the limit; here it must go unseen.
  EXPECT_EQ(ScanAddress(name + u"[", scan), kAddressValid);
  EXPECT_EQ(scan.symbolName.size(), kMaxAddressCharacters);
}

}  // namespace
}  // namespace nx::adsdrv
