// Tag addresses: the index or ":TV" after the colon, blanks, the refused forms and their codes,
// the data types each form takes, and the stored form.
#include "drivers/ab_pccc/upsnet/addresses.h"

#include <gtest/gtest.h>

namespace nx::upsnet {
namespace {

TEST(UpsAddresses, FormsCodesAndStoredText) {
  const struct {
    std::u16string_view text;
    DATATYPE type;
    AddressCode code;
    DATATYPE typeAfter;
    std::u16string_view stored;
  } kCases[] = {
      {u"1.3.6.1.2.1.1.5.0", DATATYPE_DEFAULT, AddressCode::Valid, DATATYPE_DWORD, u"1.3.6.1.2.1.1.5.0:0"},
      {u" 1.3.6.1.4.1.318.1.1.1.2.2.1.0 : 0 ", DATATYPE_DWORD, AddressCode::Valid, DATATYPE_DWORD,
       u"1.3.6.1.4.1.318.1.1.1.2.2.1.0:0"},
      {u"1.3.6.1.4.1.318.2.3.3.0:tv", DATATYPE_DEFAULT, AddressCode::Valid, DATATYPE_STRING,
       u"1.3.6.1.4.1.318.2.3.3.0:TV"},
      {u"1.3.6.1.4.1.318.2.1.2.1.2:25", DATATYPE_STRING, AddressCode::Valid, DATATYPE_STRING,
       u"1.3.6.1.4.1.318.2.1.2.1.2:25"},
      {u"1.3.6.1.2.1.1.1.0:1", DATATYPE_WORD_ARRAY, AddressCode::Valid, DATATYPE_WORD, u"1.3.6.1.2.1.1.1.0:1"},
      {u"1.3.6.1.4.1.16384.0:0", DATATYPE_LONG, AddressCode::Valid, DATATYPE_LONG, u"1.3.6.1.4.1.16384.0:0"},
      {u"1.3.6.1.2.1.1.1.0:26", DATATYPE_DWORD, AddressCode::Range, DATATYPE_DWORD, u""},
      {u"2.5.6.1:0", DATATYPE_DWORD, AddressCode::Range, DATATYPE_DWORD, u""},
      {u"1.2.6.1:0", DATATYPE_DWORD, AddressCode::Range, DATATYPE_DWORD, u""},
      {u"1.3.6.99999999999:0", DATATYPE_DWORD, AddressCode::Range, DATATYPE_DWORD, u""},
      {u"1.3..6.1:0", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"1.3.6.a.1:0", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"1.3.6.1:", DATATYPE_DWORD, AddressCode::Valid, DATATYPE_DWORD, u"1.3.6.1:0"},
      {u"1.3.6.1:2x", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"1.3.6.1:T", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"1.3.6.1:[2]", DATATYPE_DWORD, AddressCode::Array, DATATYPE_DWORD, u""},
      {u"", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"   ", DATATYPE_DWORD, AddressCode::Syntax, DATATYPE_DWORD, u""},
      {u"1.3.6.1:TV", DATATYPE_WORD, AddressCode::DataType, DATATYPE_WORD, u""},
      {u"1.3.6.1:TV", DATATYPE_SHORT, AddressCode::Valid, DATATYPE_SHORT, u"1.3.6.1:TV"},
  };
  for (const auto& c : kCases) {
    DATATYPE type = c.type;
    UpsAddress out;
    EXPECT_EQ(ParseUpsAddress(c.text, type, out), c.code) << std::string(c.text.begin(), c.text.end());
    if (c.code != AddressCode::Valid) continue;
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(StoredAddress(out), c.stored);
  }
  for (const DATATYPE refused : {DATATYPE_BOOLEAN, DATATYPE_BYTE, DATATYPE_CHAR, DATATYPE_FLOAT, DATATYPE_DOUBLE,
                                 DATATYPE_BCD, DATATYPE_LBCD, DATATYPE_DATE}) {
    DATATYPE type = refused;
    UpsAddress out;
    EXPECT_EQ(ParseUpsAddress(u"1.3.6.1.2.1.1.1.0:0", type, out), AddressCode::DataType) << refused;
  }
  const std::u16string sixtyThree = u"1.3.6.1.4.1.318.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1:0";
  ASSERT_EQ(sixtyThree.size(), 63u);
  for (const std::u16string& text : {sixtyThree, sixtyThree + u" "}) {
    DATATYPE type = DATATYPE_DWORD;
    UpsAddress out;
    EXPECT_EQ(ParseUpsAddress(text, type, out), text.size() < 64 ? AddressCode::Valid : AddressCode::Range)
        << "an address of 64 characters is out of range before it is read, blanks and all";
  }
  DATATYPE type = DATATYPE_DWORD;
  UpsAddress out;
  ASSERT_EQ(ParseUpsAddress(u"1.3.6.1.4.1.318.1.1.1.2.2.1.0:3", type, out), AddressCode::Valid);
  EXPECT_EQ(out.arcs, (std::vector<std::uint32_t>{1, 3, 6, 1, 4, 1, 318, 1, 1, 1, 2, 2, 1, 0}));
  EXPECT_EQ(out.index, 3);
  EXPECT_FALSE(out.trapValue);
}

}  // namespace
}  // namespace nx::upsnet
