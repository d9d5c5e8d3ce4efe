// The address texts of a virtual CPU's tags: the spellings of one address, the bit, string and
// array suffixes, the check codes of what the table refuses, and the model's address hints.
#include "drivers/siemens/drv_s7_listen/addresses.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/siemens/drv_s7_listen/address_hints.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7listen {
namespace {

// Checks a text against the served model. The address is copied out even when it was refused, so a
// test must assert the code before using it.
int Check(std::u16string_view text, int type, ListenAddress* out = nullptr) {
  ListenAddress address;
  const int code = CheckAddress(text, u"virtual s7-300", type, -1, address);
  if (out != nullptr) *out = address;
  return code;
}

// Guards against rows being added or lost unnoticed, since the other tests sample only some of
// them.
TEST(ListenAddresses, TheTableHas56Rows) { EXPECT_EQ(AddressRows().size(), 56u); }

// Colon, point, comma or nothing may separate the block from the item, and case and blanks do not
// matter. With the default type a DBW is a Short.
TEST(ListenAddresses, SpellingsOfOneDataBlockWord) {
  for (std::u16string_view text : {u"DB1:DBW10", u"DB1.DBW10", u"DB1,DBW10", u"DB1DBW10", u"db 1 : dbw 10"}) {
    ListenAddress address;
    ASSERT_EQ(Check(text, DATATYPE_DEFAULT, &address), kAddressValid);
    EXPECT_EQ(address.type, DATATYPE_SHORT);
    EXPECT_EQ(address.dataBlock, 1);
    EXPECT_EQ(address.startByte, 10u);
    // Data block 1 starts at 0x3000 in the image, and each further block 0x1000 later.
    EXPECT_EQ(address.ImageOffset(), 0x3000u + 10u);
  }
  // The normal form is upper case, without blanks and with a colon.
  EXPECT_EQ(NormalAddressText(u"db 1 : dbw 10"), u"DB1:DBW10");
}

// Offsets count from the start of the image: inputs at 0, outputs at 0x1000, flags at 0x2000, then
// the data blocks. DB3:DR6 is the right byte of its word, hence 0x5000 + 7. QW4_2_3 is 2 rows of 3
// words, 12 bytes at 0x1004. KT items count two bytes each although their type is Long, so
// DB1:KT0[4] is 8 bytes long. The requested type decides whether IB10.20 is a string or an array
// of 20 bytes.
TEST(ListenAddresses, PlacesTypesAndLengths) {
  struct Case {
    std::u16string_view text;
    int type;
    DATATYPE result;
    std::size_t offset;
    std::uint32_t length;
    int bit;
  };
  const Case cases[] = {
      {u"MW:KT2", DATATYPE_DEFAULT, DATATYPE_LONG, 0x2002, 2, -1},
      {u"M10.3", DATATYPE_DEFAULT, DATATYPE_BOOLEAN, 0x200A, 1, 3},
      {u"DB2:DBX4.9", DATATYPE_BOOLEAN, DATATYPE_BOOLEAN, 0x4005, 2, 1},
      {u"IB10.20", DATATYPE_STRING, DATATYPE_STRING, 10, 20, -1},
      {u"IB10.20", DATATYPE_BYTE, DATATYPE_BYTE_ARRAY, 10, 20, -1},
      {u"DB1:S10.20", DATATYPE_DEFAULT, DATATYPE_STRING, 0x300A, 20, -1},
      {u"DB1:S10.20", DATATYPE_STRING, DATATYPE_STRING, 0x300A, 20, -1},
      {u"DB1:DBW0[109]", DATATYPE_SHORT, DATATYPE_SHORT_ARRAY, 0x3000, 218, -1},
      {u"DB1:KD0", DATATYPE_FLOAT, DATATYPE_FLOAT, 0x3000, 4, -1},
      {u"DB3:DR6", DATATYPE_DEFAULT, DATATYPE_BYTE, 0x5007, 1, -1},
      {u"QW4_2_3", DATATYPE_WORD, DATATYPE_WORD_ARRAY, 0x1004, 12, -1},
      {u"DB1:KT0[4]", DATATYPE_LONG, DATATYPE_LONG_ARRAY, 0x3000, 8, -1},
  };
  for (const Case& c : cases) {
    ListenAddress address;
    // An assertion, because the fields of a refused address mean nothing. The text is narrowed
    // character by character for the message, which works since the cases are plain ASCII.
    ASSERT_EQ(Check(c.text, c.type, &address), kAddressValid) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(address.type, c.result);
    EXPECT_EQ(address.ImageOffset(), c.offset);
    EXPECT_EQ(address.byteLength, c.length);
    EXPECT_EQ(address.bit, c.bit);
  }
}

// Areas are 4096 bytes long and an item must end inside its own: DB1:S4080.20 would end at 4100,
// and DB1:DBW4094[2] at 4098. Blocks run from 1 to 64, so DB0 and DB65 are both refused. For words
// 109 is the largest count, as 110 would need 220 bytes. A bit of M ends at 7, while DBX accepts
// 9.
TEST(ListenAddresses, RefusalsGiveTheirCodes) {
  struct Case {
    std::u16string_view text;
    int type;
    int code;
  };
  const Case cases[] = {
      {u"MW0:KT2", DATATYPE_DEFAULT, kAddressSyntaxError},      {u"I0", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"IB0.5", DATATYPE_DEFAULT, kAddressSyntaxError},        {u"IB10.20", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"MB0:1", DATATYPE_DEFAULT, kAddressSyntaxError},        {u"XYZW0", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"M10.8", DATATYPE_DEFAULT, kAddressOutOfRange},         {u"DB1:S10", DATATYPE_DEFAULT, kAddressBadDataType},
      {u"DB1:S4080.20", DATATYPE_STRING, kAddressOutOfRange},   {u"DB1:S0.219", DATATYPE_STRING, kAddressBadArraySize},
      {u"DB1:DBW0[110]", DATATYPE_SHORT, kAddressBadArraySize}, {u"DB1:DBW4094[2]", DATATYPE_SHORT, kAddressOutOfRange},
      {u"DB1:DBX0[2]", DATATYPE_DEFAULT, kAddressNoArrays},     {u"DB65:DBW0", DATATYPE_DEFAULT, kAddressOutOfRange},
      {u"DB0:DBW0", DATATYPE_DEFAULT, kAddressOutOfRange},      {u"DB1:KT0", DATATYPE_FLOAT, kAddressBadDataType},
      {u"DB1:BCD0", DATATYPE_BCD, kAddressBadDataType},         {u"MW4096", DATATYPE_DEFAULT, kAddressOutOfRange},
      {u"DB1:S0[4]", DATATYPE_STRING, kAddressBadDataType},     {u"DB1:DBB0[0]", DATATYPE_BYTE, kAddressBadArraySize},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.text, c.type), c.code) << std::string(c.text.begin(), c.text.end());
  }
  ListenAddress address;
  // The text is a plain flag word, so the refusal comes from the model's name.
  EXPECT_EQ(CheckAddress(u"MW0", u"S7-300", DATATYPE_DEFAULT, -1, address), kAddressModelNotServed);
}

}  // namespace
}  // namespace nx::s7listen

namespace nx::s7listen {
namespace {

// The last address of a range leaves room for the whole item before byte 4096: bytes end at 4095,
// words at 4094 and four-byte items at 4092.
TEST(ListenAddressHints, EachRowAndTypeShowsItsRange) {
  std::vector<std::u16string> texts;
  for (const AddressHint& hint : AddressHints()) texts.push_back(hint.text);
  const auto has = [&](std::u16string_view text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  for (std::u16string_view text :
       {u"I00.0 - I4095.7 Boolean", u"IB00 - IB4095 Byte", u"IB00 [r][c] - IB4095 [r][c] Byte",
        u"IB00.n - IB4095.n String", u"IW:KT00 - IW:KT4094 Long", u"MW:KC00 [r][c] - MW:KC4094 [r][c] Word",
        u"DB1:KF00 - DB64:KF4094 Short", u"DB1:KM00.0 - DB64:KM4094.15 Boolean", u"DB1:S00.n - DB64:S4095.n String",
        u"DB1:KG00 [r][c] - DB64:KG4092 [r][c] Float"}) {
    EXPECT_TRUE(has(text)) << std::string(text.begin(), text.end());
  }
  // Strings have no arrays and KT has no Float, matching what CheckAddress refuses. DB1:DBW10 is a
  // valid address, yet the DBW range is not listed with Short in this spelling.
  for (std::u16string_view text : {u"DB1:DBW00 - DB64:DBW4094 Short", u"IB00.n [r][c] - IB4095.n [r][c] String",
                                   u"DB1:KT00 - DB64:KT4094 Float"}) {
    EXPECT_FALSE(has(text)) << std::string(text.begin(), text.end());
  }
  // The hints keep an order, with the input bits first.
  EXPECT_EQ(AddressHints().front().text, u"I00.0 - I4095.7 Boolean");
}

}  // namespace
}  // namespace nx::s7listen
