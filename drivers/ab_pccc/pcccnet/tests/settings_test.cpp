// The Ethernet PCCC driver's pure parts: device IDs, addresses on both models, the device
// settings in XML and the summary.
#include <gtest/gtest.h>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/pcccnet/addresses.h"
#include "drivers/ab_pccc/pcccnet/device_id.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/kit/settings/tests/model_device.h"

namespace nx::pcccnet {
namespace {

using C = pccc::AddressCode;

// Blanks around a part are dropped and leading zeros are read as decimal, so 010 is 10 and not an
// octal 8. All zeros, all 255s, a wrong number of parts and trailing text are refused.
TEST(PcccnetDeviceId, DottedAddressesAreCheckedAndRewritten) {
  struct Case {
    const char16_t* text;
    const char16_t* canonical;  // null: refused
  } cases[] = {
      {u"192.168.0.10", u"192.168.0.10"},
      {u" 10. 0. 0. 1 ", u"10.0.0.1"},
      {u"010.000.000.001", u"10.0.0.1"},
      {u"10.0.0", nullptr},
      {u"10.0.0.1.2", nullptr},
      {u"255.255.255.255", nullptr},
      {u"0.0.0.0", nullptr},
      // A part above 255 is refused rather than cut to its low eight bits.
      {u"10.0.0.300", nullptr},
      {u"10.0.0.1x", nullptr},
      {u"1000.0.0.1", nullptr},
  };
  for (const Case& c : cases) {
    const auto canonical = CanonicalDeviceId(c.text);
    if (c.canonical == nullptr) {
      // The texts are ASCII, so narrowing them character by character is enough to print them with
      // a failure.
      EXPECT_FALSE(canonical) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    } else {
      EXPECT_EQ(canonical, std::u16string(c.canonical));
    }
  }
  // Model names match whatever their case, and an unknown name gives -1.
  EXPECT_EQ(ModelIndex(u"slc 5/05 open"), kModelSlc);
  EXPECT_EQ(ModelIndex(u"PLC-5 FAMILY"), kModelPlc5);
  EXPECT_EQ(ModelIndex(u"SLC 500"), -1);
}

// A data type or writable flag of -1 leaves the choice to the check, which writes its decision
// back. Elements count words from the start of the file: B3/35 is bit 35 = 2 * 16 + 3, so element
// 2 with mask 0x0008. On the PLC-5, O:017 is octal and gives element 15, which is also why O:018
// is a syntax error.
TEST(PcccnetAddress, BothModelsFollowTheirTables) {
  struct Case {
    const char16_t* text;
    int model;
    int dataType;
    int writable;
    C code;
    // Refused rows end at their code; these defaults fill the rest and are not compared.
    int outType = DATATYPE_DEFAULT;
    int element = 0;
    int bitMask = 0;
  } cases[] = {
      {u"N7:0", kModelSlc, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF},
      {u"N10:5", kModelSlc, -1, -1, C::Valid, DATATYPE_WORD, 5, 0xFFFF},
      {u"N10:5", kModelPlc5, -1, -1, C::Valid, DATATYPE_WORD, 5, 0xFFFF},
      {u"N5:0", kModelPlc5, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF},
      {u"N5:0", kModelSlc, -1, -1, C::Range},
      {u"B3/35", kModelSlc, -1, -1, C::Valid, DATATYPE_BOOLEAN, 2, 0x0008},
      {u"O:017", kModelPlc5, -1, -1, C::Valid, DATATYPE_WORD, 15, 0xFFFF},
      {u"O:018", kModelPlc5, -1, -1, C::Syntax},
      {u"O:2.1/3", kModelSlc, -1, -1, C::Valid, DATATYPE_BOOLEAN, 2, 0x0008},
      {u"O:3.0", kModelSlc, -1, -1, C::Range},
      {u"T4:0", kModelSlc, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF},
      {u"T4:0.DN", kModelSlc, DATATYPE_WORD, 0, C::DataType},
      {u"T4:0.DN", kModelSlc, DATATYPE_BOOLEAN, 1, C::ReadOnly},
      {u"BT9:0.EN", kModelPlc5, -1, -1, C::DataType},
      {u"BT9:0.DN", kModelPlc5, DATATYPE_BOOLEAN, -1, C::Valid, DATATYPE_BOOLEAN, 0, 0x2000},
      {u"A9:3/10", kModelSlc, -1, -1, C::Valid, DATATYPE_STRING, 3, 0},
      // Sixteen bits from bit 4 of B3:0: the two words that hold them.
      {u"B3:0/4[2][8]", kModelSlc, -1, -1, C::Valid, DATATYPE_BOOLEAN_ARRAY, 0, 0x0010},
      {u"B3:0/4 [16]", kModelPlc5, -1, -1, C::Valid, DATATYPE_BOOLEAN_ARRAY, 0, 0x0010},
      {u"N7:1/15[2]", kModelSlc, -1, -1, C::Valid, DATATYPE_BOOLEAN_ARRAY, 1, 0x8000},
      {u"F8:0/1[4]", kModelSlc, -1, -1, C::NoArrays},
      {u"T4:0/1[4]", kModelSlc, -1, -1, C::NoArrays},
      {u"B3:0/4[2][8]", kModelSlc, DATATYPE_WORD, -1, C::DataType},
      {u"A9:3/0", kModelSlc, -1, -1, C::ArraySize},
      {u"PD10:0.KP", kModelSlc, -1, -1, C::Syntax},
      {u"PD10:0.KP", kModelPlc5, -1, -1, C::Valid, DATATYPE_FLOAT, 0, 0xFFFF},
  };
  pccc::SlcSlotTable slots{};
  // Index 0 is slot 1, with one output word, and index 1 is slot 2, with two. O:2.1 is thus word 1
  // + 1 = 2 of the output file, while O:3.0 names a slot without a module and is out of range.
  slots[0] = {0, 1, 1};
  slots[1] = {2, 0, 2};
  for (const Case& c : cases) {
    const EthAddressDevice device{c.model, 512, slots};
    // Copies, because the check changes both arguments and the table should keep its inputs for
    // the failure text.
    int type = c.dataType;
    int writable = c.writable;
    pccc::PcccTableAddress out;
    const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    ASSERT_EQ(CheckEthAddress(c.text, device, type, writable, out), c.code) << name << " model " << c.model;
    // The outputs are compared only for a valid address.
    if (c.code != C::Valid) continue;
    EXPECT_EQ(type, c.outType) << name;
    EXPECT_EQ(out.address.frameElement, c.element) << name;
    // A mask of 0 in the table means that it is not compared, as for the string address.
    if (c.bitMask != 0) {
      EXPECT_EQ(out.address.bitMask, c.bitMask) << name;
    }
  }
}

// The expected settings are listed as port, request size, protocol, DST and slots. Missing
// elements keep their defaults, and protocol texts match whatever their case; a text that is not
// known gives UDP.
TEST(PcccnetDeviceProp, XmlReadsProtocolTextsAndDefaults) {
  struct Case {
    const char16_t* body;
    EthDeviceSettings expected;
  } cases[] = {
      {u"", {}},
      {u"<Communications><Port>44818</Port><Protocol>tcp/ip</Protocol><RequestSize>64</RequestSize></Communications>"
       u"<ProtocolParameters>7</ProtocolParameters>",
       {44818, 64, kProtocolTcp, 7, {}}},
      {u"<Communications><Protocol>Udp</Protocol></Communications>", {2222, 512, kProtocolUdp, 0, {}}},
      {u"<Communications><Protocol>anything</Protocol></Communications>", {2222, 512, kProtocolUdp, 0, {}}},
  };
  kit::test::ModelDevice device(u"PLC-5 Family");
  for (const Case& c : cases) {
    // A fresh object for each case, so nothing loaded from the previous text can pass for a
    // default.
    CAbEthDeviceProp prop(&device, nullptr);
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Root>" + std::u16string(c.body) + u"</Root>").c_str()));
    ASSERT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Root", false), nullptr));
    const EthDeviceSettings s = prop.Settings();
    EXPECT_EQ(s.port, c.expected.port);
    EXPECT_EQ(s.protocol, c.expected.protocol);
    EXPECT_EQ(s.requestSize, c.expected.requestSize);
    EXPECT_EQ(s.dst, c.expected.dst);
  }
}

TEST(PcccnetDeviceProp, SlotsLoadByCatalogueAndSizeAndSlotsKeepWhileInUse) {
  kit::test::ModelDevice device(u"SLC 5/05 Open");
  CAbEthDeviceProp prop(&device, nullptr);
  CXmlFile xml;
  ASSERT_TRUE(
      xml.OpenFragment(u"<Root><SLCModuleList><SLCModule><Slot>2</Slot><InputWords>5</InputWords>"
                       u"<Description>1746-IB16 16 Input (Sink) 24 VDC</Description></SLCModule>"
                       u"</SLCModuleList></Root>"));
  ASSERT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Root", false), nullptr));
  EthDeviceSettings s = prop.Settings();
  // Slot 2 of the XML lands at index 1, so index 0 must stay empty.
  EXPECT_TRUE(s.slots[0].Empty());
  // The XML says 5 input words, but the description names a module that the catalogue knows, and
  // the catalogue's 1 takes precedence.
  EXPECT_EQ(s.slots[1].inputWords, 1) << "the catalogue's count";

  // Holding a reference marks the device as in use. Change then takes the port but keeps the
  // request size and the slots, on which the addresses already checked depend.
  device.AddRef();
  s.requestSize = 64;
  s.slots[3] = {pccc::kGenericModule, 4, 2};
  s.port = 44818;
  prop.Change(s);
  const EthDeviceSettings inUse = prop.Settings();
  EXPECT_EQ(inUse.requestSize, kDefaultRequestSize);
  EXPECT_TRUE(inUse.slots[3].Empty());
  EXPECT_EQ(inUse.port, 44818) << "the port may change while the tags are in use";
  device.Release();
  // The same settings once more: with the reference released, the request size that was held back
  // is accepted.
  prop.Change(s);
  EXPECT_EQ(prop.Settings().requestSize, 64);
}

}  // namespace
}  // namespace nx::pcccnet
