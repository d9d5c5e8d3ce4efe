// The address check: the edge cases of the S7-200 syntax, their types, access and normal form.
#include "drivers/siemens/drv_s7_ppi/addresses.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"

namespace nx::s7ppi {
namespace {

struct Case {
  const char16_t* text;
  int type;
  int access;
  int code;
  int typeOut = -1;
  int accessOut = -1;
  const char16_t* normal = nullptr;
};

TEST(PpiAddressTest, CasesGiveTheirCodesTypesAndNormalForms) {
  const Case cases[] = {
      {u"v10.3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_BYTE, kAccessReadWrite, u"v00010.03"},
      {u"V10.3", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressValid, DATATYPE_BOOLEAN, kAccessReadWrite,
       u"V00010.03"},
      {u"V0.40", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_STRING, kAccessReadWrite,
       u"V00000.40"},
      {u"I0.40", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"AI3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"AI2.3", DATATYPE_WORD, kAccessDriverChooses, kAddressOutOfRange},
      {u"AI2", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly},
      {u"AI2", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, kAccessReadOnly, u"AI00002"},
      {u"SM29", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly},
      {u"SM29", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, kAccessReadOnly, u"SM00029"},
      {u"SM30", DATATYPE_DEFAULT, kAccessReadWrite, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"SM00030"},
      {u"T5", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressValid, DATATYPE_BOOLEAN, kAccessReadOnly, u"T00005"},
      {u"T5", DATATYPE_DWORD, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD, kAccessReadWrite, u"T00005"},
      {u"T5", DATATYPE_WORD, kAccessDriverChooses, kAddressBadDataType},
      {u"V0[201]", DATATYPE_BYTE, kAccessDriverChooses, kAddressOutOfRange},
      {u"V0[50]", DATATYPE_DWORD, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD_ARRAY, kAccessReadWrite,
       u"V00000[1][50]"},
      {u"V65500[10]", DATATYPE_DWORD, kAccessDriverChooses, kAddressOutOfRange},
      {u"V0[2][3]", DATATYPE_WORD_ARRAY, kAccessDriverChooses, kAddressValid, DATATYPE_WORD_ARRAY, kAccessReadWrite,
       u"V00000[2][3]"},
      {u"T0[2]", DATATYPE_DWORD, kAccessDriverChooses, kAddressSyntaxError},
      {u"V0.3[2]", DATATYPE_BYTE, kAccessDriverChooses, kAddressSyntaxError},
      {u"V20.9", DATATYPE_WORD, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"V00020.09"},
      {u"V1.0", DATATYPE_FLOAT, kAccessDriverChooses, kAddressOutOfRange},
      {u"V1", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressSyntaxError},
      {u"V1.16", DATATYPE_WORD, kAccessDriverChooses, kAddressOutOfRange},
      {u"V65535", DATATYPE_WORD, kAccessDriverChooses, kAddressOutOfRange},
      {u"V65536", DATATYPE_BYTE, kAccessDriverChooses, kAddressOutOfRange},
      {u"X1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"V", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"V1.2.3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"V1", DATATYPE_DOUBLE, kAccessDriverChooses, kAddressBadDataType},
      {u"HC1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD, kAccessReadOnly, u"HC00001"},
      {u"V10  ", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"V00010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    int type = c.type;
    int access = c.access;
    PpiAddress out;
    EXPECT_EQ(CheckAddress(c.text, type, access, out), c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.typeOut);
    EXPECT_EQ(access, c.accessOut);
    EXPECT_EQ(out.normal, std::u16string(c.normal));
  }
}

TEST(PpiAddressTest, BitMasksApplyToTheRawBigEndianBytes) {
  int type = DATATYPE_BOOLEAN;
  int access = kAccessDriverChooses;
  PpiAddress out;
  ASSERT_EQ(CheckAddress(u"V10.3", type, access, out), kAddressValid);
  EXPECT_EQ(out.mask, 0x0800u) << "bit 3 of the word at V10 lies in VB11";
  type = DATATYPE_DWORD;
  ASSERT_EQ(CheckAddress(u"V0.25", type, access, out), kAddressValid);
  EXPECT_EQ(out.mask, 0x02u) << "bit 25 of the double word lies in VB0";
  type = DATATYPE_BOOLEAN;
  access = kAccessDriverChooses;
  ASSERT_EQ(CheckAddress(u"C3", type, access, out), kAddressValid);
  EXPECT_EQ(out.mask, 0x10u);
}

}  // namespace
}  // namespace nx::s7ppi
