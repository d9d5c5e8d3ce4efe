// The Host Link address check as a table: areas and their letters, bits, strings, arrays, the
// data types each form takes, the model's ranges, the read-only DM words of a C20H, and the
// normal form of what is valid.
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::omron::hostlink {
namespace {

// One row of the table: what is asked for, the code expected back, and what the check must have
// made of the address, type and access. The last three members matter only in rows that expect
// kAddressValid, so rows for refused addresses leave them out.
struct Case {
  const char16_t* text;
  Model model;
  int type;
  int access;
  int code;
  const char16_t* normal = u"";
  int resolvedType = DATATYPE_DEFAULT;
  // Read-write is what a request without a given access turns into, except where the words are
  // read-only.
  int resolvedAccess = kAccessReadWrite;
};

constexpr int kDefault = DATATYPE_DEFAULT;
// Asks for no particular access, so the check chooses one. DM999 as a DWORD on a C20H then becomes
// read-only, while asking for read-write on the same address is refused with kAddressReadOnly.
constexpr int kAsDefault = -1;

// Many rows sit in pairs on either side of a limit, counting all the words a value covers. A LONG
// at DM6654 on a CQM1 ends at word 6655 and passes; at DM6655 it would need 6656 and fails.
// DM9991.20H needs ten words and would end at 10000. DM0[29] passes with 29 words, while
// DM0[2][15] needs 30. A DWORD at DM998 on a C20H ends at 999 and stays writable, but at DM999 it
// reaches the read-only word 1000.
TEST(HostLinkAddressesTest, CheckTable) {
  // The normal form depends on the model as well as the area: DM is padded to three digits on a
  // C200H and to four on a C20H. XC becomes RC, and a single array dimension becomes one row, so
  // DM0[29] turns into DM000[1][29] and its WORD type into WORD_ARRAY. With no type given, a plain
  // DM word resolves to WORD, RC to BCD, and TC or a numbered bit to BOOLEAN.
  const Case cases[] = {
      // Bits.
      {u"hr10.03", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressValid, u"HR010.03", DATATYPE_BOOLEAN},
      {u"HR10.16", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressOutOfRange},
      {u"HR10", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressBadDataType},
      {u"HR10.3", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressBadDataType},
      {u"IR5.15", Model::C20H, kDefault, kAsDefault, kAddressValid, u"IR005.15", DATATYPE_BOOLEAN},
      // Strings.
      {u"DM100.10H", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressValid, u"DM100.10H", DATATYPE_STRING},
      {u"DM100.10l", Model::C200H, kDefault, kAsDefault, kAddressValid, u"DM100.10L", DATATYPE_STRING},
      {u"DM100.11H", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressOutOfRange},
      {u"DM100.60H", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressOutOfRange},
      {u"DM100.10X", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressSyntaxError},
      {u"DM100", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressSyntaxError},
      {u"DM100.10H", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressSyntaxError},
      {u"DM9991.20H", Model::C200H, DATATYPE_STRING, kAsDefault, kAddressOutOfRange},
      // Words and the model's ranges; the read-only DM words of a C20H.
      {u"DM999", Model::C20H, DATATYPE_DWORD, kAccessReadWrite, kAddressReadOnly},
      {u"DM998", Model::C20H, DATATYPE_DWORD, kAsDefault, kAddressValid, u"DM0998", DATATYPE_DWORD},
      {u"DM999", Model::C20H, DATATYPE_DWORD, kAsDefault, kAddressValid, u"DM0999", DATATYPE_DWORD, kAccessReadOnly},
      {u"DM1999", Model::C20H, kDefault, kAsDefault, kAddressValid, u"DM1999", DATATYPE_WORD, kAccessReadOnly},
      {u"DM2000", Model::C20H, kDefault, kAsDefault, kAddressOutOfRange},
      {u"DM6655", Model::CQM1, DATATYPE_LONG, kAsDefault, kAddressOutOfRange},
      {u"DM6654", Model::CQM1, DATATYPE_LONG, kAsDefault, kAddressValid, u"DM6654", DATATYPE_LONG},
      {u"AR28", Model::C20H, kDefault, kAsDefault, kAddressOutOfRange},
      {u"AR999", Model::C200H, kDefault, kAsDefault, kAddressValid, u"AR999", DATATYPE_WORD},
      {u"LR9999", Model::Open, DATATYPE_FLOAT, kAsDefault, kAddressOutOfRange},
      {u"DM100", Model::C200H, DATATYPE_DOUBLE, kAsDefault, kAddressBadDataType},
      {u"DM100", Model::C200H, DATATYPE_CHAR, kAsDefault, kAddressBadDataType},
      // Completion flags and present values.
      {u"TC5", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressBadDataType},
      {u"TC5.01", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressSyntaxError},
      {u"TC5", Model::C200H, kDefault, kAsDefault, kAddressValid, u"TC005", DATATYPE_BOOLEAN},
      {u"TC512", Model::C20H, kDefault, kAsDefault, kAddressOutOfRange},
      {u"XC5", Model::C200H, kDefault, kAsDefault, kAddressValid, u"RC005", DATATYPE_BCD},
      {u"RC5.2", Model::C200H, kDefault, kAsDefault, kAddressValid, u"RC005.02", DATATYPE_BOOLEAN},
      {u"RC5", Model::C200H, DATATYPE_LONG, kAsDefault, kAddressBadDataType},
      {u"RC5.10H", Model::C200H, kDefault, kAsDefault, kAddressSyntaxError},
      {u"RC5[2]", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressSyntaxError},
      // Arrays.
      {u"DM0[2][15]", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressOutOfRange},
      {u"DM0[29]", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressValid, u"DM000[1][29]", DATATYPE_WORD_ARRAY},
      {u"DM0[2][3]", Model::C200H, DATATYPE_FLOAT_ARRAY, kAsDefault, kAddressValid, u"DM000[2][3]",
       DATATYPE_FLOAT_ARRAY},
      {u"DM0[2]", Model::C200H, DATATYPE_BOOLEAN, kAsDefault, kAddressOutOfRange},
      {u"DM0[0]", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressOutOfRange},
      {u"DM0.1[2]", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressSyntaxError},
      {u"DM0[2]x", Model::C200H, DATATYPE_WORD, kAsDefault, kAddressSyntaxError},
      {u"DM0", Model::C200H, DATATYPE_WORD_ARRAY, kAsDefault, kAddressBadDataType},
      // Syntax.
      {u"DM.5", Model::C200H, kDefault, kAsDefault, kAddressSyntaxError},
      {u"DM", Model::C200H, kDefault, kAsDefault, kAddressSyntaxError},
      {u"QQ5", Model::C200H, kDefault, kAsDefault, kAddressSyntaxError},
      {u"DM5x", Model::C200H, kDefault, kAsDefault, kAddressSyntaxError},
      {u"DM65536", Model::Open, kDefault, kAsDefault, kAddressSyntaxError},
      {u"DM0000000000000001", Model::Open, kDefault, kAsDefault, kAddressValid, u"DM0001", DATATYPE_WORD},
      {u"DM00000000000000001", Model::Open, kDefault, kAsDefault, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // The check takes type and access by reference and overwrites them, so each row works on
    // copies.
    int type = c.type;
    int access = c.access;
    HostLinkAddress address;
    ASSERT_EQ(CheckHostLinkAddress(c.text, c.model, type, access, address), c.code);
    // After a refusal only the code is compared; nothing is expected of the type, access or
    // address.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(HostLinkNormalForm(address), c.normal);
    EXPECT_EQ(type, c.resolvedType);
    EXPECT_EQ(access, c.resolvedAccess);
  }
}

TEST(HostLinkAddressesTest, TheParsedAddressNamesItsAreaWordAndMask) {
  int type = DATATYPE_BOOLEAN;
  int access = kAsDefault;
  HostLinkAddress address;
  ASSERT_EQ(CheckHostLinkAddress(u"hr10.03", Model::C200H, type, access, address), kAddressValid);
  EXPECT_EQ(address.areaCode, 'H');
  EXPECT_EQ(address.word, 10u);
  // Bit 3 gives the mask 1 << 3, which is 8.
  EXPECT_EQ(address.mask, 8);
  type = DATATYPE_STRING;
  ASSERT_EQ(CheckHostLinkAddress(u"DM100.10H", Model::C200H, type, access, address), kAddressValid);
  EXPECT_EQ(address.bit, 10);
  EXPECT_EQ(address.order, StringOrder::High);
  // The string type has to be replaced, because a plain word asked for as a string is a syntax
  // error.
  type = kDefault;
  ASSERT_EQ(CheckHostLinkAddress(u"AR50", Model::C200H, type, access, address), kAddressValid);
  // The area code is not always the first letter of the area: AR has J.
  EXPECT_EQ(address.areaCode, 'J');
  // Blocks hold 24 words, so word 50 lies in block 2, which starts at word 48, and is the third
  // word there, at offset 2.
  EXPECT_EQ(address.Block(), 2u);
  EXPECT_EQ(address.OffsetInBlock(), 2u);
}

// The result is the model's position in the list, or -1 for a name that is not in it.
TEST(HostLinkAddressesTest, ModelsAreFoundInAnyCase) {
  EXPECT_EQ(HostLinkModelIndex(u"c200h"), 1);
  EXPECT_EQ(HostLinkModelIndex(u"OPEN"), 3);
  EXPECT_EQ(HostLinkModelIndex(u"C500"), -1);
}

}  // namespace
}  // namespace nx::omron::hostlink
