/*
 * Checks the code that CheckTagAddress returns for pairs of address and data type, and the access
 * that CheckOpcAddress reports. A table drives the first part; a mismatch prints the address and
 * type of its row.
 */
#include "drivers/clients/opclink/addresses.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"

namespace nx::opclink {
namespace {

TEST(OpcLinkAddresses, TheCodesOfAddressesAndTypes) {
  struct Case {
    std::u16string_view address;
    int type;
    int code;
  };
  const Case cases[] = {
      {u"Channel1.Device1.Tag1", DATATYPE_DEFAULT, kAddressValid},
      {u"A", DATATYPE_DATE, kAddressValid},
      {u"A", DATATYPE_DOUBLE, kAddressValid},
      {u"A", DATATYPE_STRING, kAddressValid},
      {u"A", DATATYPE_BCD, kAddressBadDataType},
      {u"A", DATATYPE_LBCD, kAddressBadDataType},
      {u"A", DATATYPE_WORD_ARRAY, kAddressBadDataType},
      {u"A", -2, kAddressBadDataType},
      {u"", DATATYPE_WORD, kAddressSyntaxError},
      {u"<Item ID>", DATATYPE_WORD, kAddressSyntaxError},
      {u"x<Item ID>y", DATATYPE_WORD, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    int access = 0;
    EXPECT_EQ(CheckTagAddress(c.address, c.type, access), c.code)
        << std::string(c.address.begin(), c.address.end()) << " " << c.type;
  }
  // Starts at -1, a value the test does not expect, so the 1 below can only have been stored by
  // the call.
  int access = -1;
  EXPECT_EQ(CheckOpcAddress(u"A", DATATYPE_WORD, access), kAddressValid);
  EXPECT_EQ(access, 1) << "no access given: read/write";
}

}  // namespace
}  // namespace nx::opclink
