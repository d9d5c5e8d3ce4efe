// The address check: the normal form, the refused services and topics, the special tag and
// the data types.
#include "drivers/clients/ddelink/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ddelink {
namespace {

// Table-driven checks of ParseDdeAddress and IsValidDeviceId. Each row supplies an address and a
// requested data type; the loop then compares the result code, the type left in the in/out
// argument, the special flag and, where the row gives one, the text rebuilt by Normal(). The rows
// share no state, so a new address form needs only a new row.
struct Case {
  const char16_t* address;
  int type;
  int code;
  // DATATYPE_DEFAULT becomes DATATYPE_DWORD for a valid item address and DATATYPE_BOOLEAN for the
  // special tag; a refused address leaves the type as it was passed.
  int typeAfter;
  const char16_t* normal;  // of a valid address that is not the special tag
  // Also true in the row that refuses DATATYPE_WORD for the special tag: the tag is recognised
  // even when its type is not accepted.
  bool special = false;
};

TEST(DdeLinkAddresses, AreCheckedAndWrittenInTheirNormalForm) {
  // One leading '=' is dropped, so "==App|Topic!Item" keeps its second one. Separators after the
  // first '!' come back unchanged, as in "App|Topic!Item!More|x".
  const Case cases[] = {
      {u"=App|Topic!Item", DATATYPE_DEFAULT, kAddressValid, DATATYPE_DWORD, u"App|Topic!Item"},
      {u"App|Topic!Item", DATATYPE_STRING, kAddressValid, DATATYPE_STRING, u"App|Topic!Item"},
      {u"App|Topic!Item!More|x", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, u"App|Topic!Item!More|x"},
      {u"App|To pic!It em", DATATYPE_FLOAT, kAddressValid, DATATYPE_FLOAT, u"App|To pic!It em"},
      {u"App|Topic", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"|Topic!Item", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"App|!Item", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"App|Topic!", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"App!Topic|Item", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"AppTopicItem", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"==App|Topic!Item", DATATYPE_DEFAULT, kAddressValid, DATATYPE_DWORD, u"=App|Topic!Item"},
      // This server's own data topic, under its own service name and the one it replaces.
      {u"'VALDDE'|_ddedata!Channel1.Device1.Tag1", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"valdde|x_DDEDATAy!Tag", DATATYPE_WORD, kAddressOutOfRange, DATATYPE_WORD, nullptr},
      {u"nexdde|_ddedata!Tag", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"=NexDDE|_DDEDATA!Tag", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"nexdde|Memory!Tag", DATATYPE_DEFAULT, kAddressValid, DATATYPE_DWORD, u"nexdde|Memory!Tag"},
      {u"\\\\Host\\NDDE$|Share!Item", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"xndde$y|Topic!Item", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"DDE Service Name|Topic Name!Item Name", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_DEFAULT, nullptr},
      {u"App|Topic!Item", DATATYPE_BCD, kAddressBadDataType, DATATYPE_BCD, nullptr},
      {u"App|Topic!Item", DATATYPE_LBCD, kAddressBadDataType, DATATYPE_LBCD, nullptr},
      {u"App|Topic!Item", DATATYPE_DATE, kAddressValid, DATATYPE_DATE, u"App|Topic!Item"},
      // The special tag.
      {u"reinitializedde", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, nullptr, true},
      {u"=ReinitializeDDE", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN, nullptr, true},
      {u"ReinitializeDDE", DATATYPE_WORD, kAddressBadDataType, DATATYPE_WORD, nullptr, true},
  };
  for (const Case& c : cases) {
    const std::u16string address(c.address);
    SCOPED_TRACE(std::string(address.begin(), address.end()));
    // A copy, because the call may change its type argument and the row is const.
    int type = c.type;
    const ParsedAddress parsed = ParseDdeAddress(address, type);
    EXPECT_EQ(parsed.code, c.code);
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(parsed.special, c.special);
    // Comparing with a null normal form would be undefined, so refused and special rows skip this
    // check.
    if (c.normal != nullptr) {
      EXPECT_EQ(parsed.Normal(), c.normal);
    }
  }
}

// Text without any digit but zero counts as zero, so the empty text and " 0x" pass just as "000"
// does.
TEST(DdeLinkAddresses, OnlyDeviceIdZeroIsValid) {
  for (const auto& [id, valid] : {std::pair{u"0", true}, std::pair{u"000", true}, std::pair{u" 0x", true},
                                  std::pair{u"", true}, std::pair{u"1", false}, std::pair{u"-3", false}}) {
    EXPECT_EQ(IsValidDeviceId(id), valid) << std::string(id, id + std::char_traits<char16_t>::length(id));
  }
}

}  // namespace
}  // namespace nx::ddelink
