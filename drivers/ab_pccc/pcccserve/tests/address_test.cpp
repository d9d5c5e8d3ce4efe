// The unsolicited server's octal word addresses: syntax, data types, the table's end, arrays
// and the stored form.
#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/ab_pccc/pcccserve/plc2_address.h"
#include "drivers/kit/settings/tests/model_device.h"

namespace nx::pcccserve {
namespace {

using C = pccc::AddressCode;

// Octal 1747 is word 999, the table's last: a one-word value fits there, a two-word value must
// start at 1746 (word 998) or lower, and 1750 (word 1000) is Range. An array running over the end
// is ArraySize instead: 1745 is word 997, so four words would need word 1000 too.
TEST(PcccserveAddress, EdgesOfTheTable) {
  struct Case {
    const char16_t* text;
    // Goes in as the requested type, with -1 leaving the choice to the check: a plain word becomes
    // Word, a bit Boolean. An array suffix turns Word into its array type on the way out.
    int dataType;
    C code;
    const char16_t* stored = u"";
    int outType = DATATYPE_DEFAULT;
  } cases[] = {
      {u"1747", DATATYPE_WORD, C::Valid, u"1747", DATATYPE_WORD},
      {u"1750", DATATYPE_WORD, C::Range},
      {u"1746", DATATYPE_LONG, C::Valid, u"1746", DATATYPE_LONG},
      {u"1747", DATATYPE_FLOAT, C::Range},
      {u"0010/17", -1, C::Valid, u"0010/17", DATATYPE_BOOLEAN},
      {u"0010/20", -1, C::Range},
      {u"0010/8", -1, C::Syntax},
      {u"10/", -1, C::Syntax},
      {u"0100 [10]", DATATYPE_WORD, C::Valid, u"0100 [10]", DATATYPE_WORD_ARRAY},
      {u"0100[2] [3]", DATATYPE_LONG, C::Valid, u"0100 [2][3]", DATATYPE_LONG_ARRAY},
      {u"1745 [4]", DATATYPE_WORD, C::ArraySize},
      {u"0 [257]", DATATYPE_WORD, C::ArraySize},
      {u"0 [0]", DATATYPE_WORD, C::ArraySize},
      {u"0 [70000]", DATATYPE_WORD, C::ArraySize},
      {u"0 [4", DATATYPE_WORD, C::Syntax},
      {u"0 [4][2][1]", DATATYPE_WORD, C::Syntax},
      {u"0/3 [2]", -1, C::Syntax},
      {u"0 [2]", DATATYPE_BOOLEAN, C::DataType},
      {u"0", DATATYPE_STRING, C::DataType},
      {u"0", DATATYPE_CHAR, C::DataType},
      {u"0/1", DATATYPE_WORD, C::DataType},
      {u"200000", -1, C::Range},
      {u"", -1, C::Syntax},
      {u"  1 2 ", -1, C::Valid, u"0012", DATATYPE_WORD},
      {u"A", -1, C::Syntax},
  };
  for (const Case& c : cases) {
    const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    int type = c.dataType;
    int access = -1;
    Plc2Address a;
    ASSERT_EQ(CheckPlc2Address(c.text, type, access, a), c.code) << name;
    // A refused address is compared by its code alone; its type, access and parsed form are left
    // unexamined.
    if (c.code != C::Valid) continue;
    EXPECT_EQ(type, c.outType) << name;
    EXPECT_EQ(access, 1) << name;
    EXPECT_EQ(FormatPlc2Address(a), std::u16string(c.stored)) << name;
  }
  int type = -1;
  int access = -1;
  Plc2Address bit;
  ASSERT_EQ(CheckPlc2Address(u"0010/17", type, access, bit), C::Valid);
  // Octal 10 is word 8 and octal bit 17 is bit 15, so the mask is 1 << 15 = 0x8000.
  EXPECT_EQ(bit.word, 8);
  EXPECT_EQ(bit.bitMask, 0x8000);
}

TEST(PcccserveDeviceProp, PortFromXmlWithItsDefault) {
  kit::test::ModelDevice device(u"PLC-2");
  // A missing Port element gives 2222, and 70000 is brought down to 65535, the highest TCP port,
  // rather than refused.
  for (const auto& [body, port] :
       {std::pair{u"", 2222}, std::pair{u"<Port>44818</Port>", 44818}, std::pair{u"<Port>70000</Port>", 65535}}) {
    CUnsolDeviceProp prop(&device, nullptr);
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Root>" + std::u16string(body) + u"</Root>").c_str()));
    ASSERT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Root", false), nullptr));
    EXPECT_EQ(prop.Port(), port);
  }
}

}  // namespace
}  // namespace nx::pcccserve
