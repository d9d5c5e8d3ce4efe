// The device's settings: records of each version, the XML and its defaults, what stays fixed
// while the device is in use, and the summary.
#include "drivers/ti505/cpnet/device_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::ti505 {
namespace {

using S = EthernetDeviceSettings;
using kit::test::LoadDeviceXml;
namespace records = tables::records;

// A record of `version` with every value it holds changed from the defaults.
void WriteRecord(CMemFile& file, WORD version, WORD requestSize = 128) {
  // The order and widths are the layout that Load expects: a word, the version, the port, the
  // request size and the protocol, then what each higher version adds.
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, version);
  records::Write<WORD>(&file, 2000);
  records::Write<WORD>(&file, requestSize);
  records::Write<DWORD>(&file, 1);
  // Both bit orders and the bit base, as 0, 0 and 1 against defaults of 1, 1 and 0.
  if (version >= 1) {
    records::Write<DWORD>(&file, 0);
    records::Write<DWORD>(&file, 0);
    records::Write<DWORD>(&file, 1);
  }
  // The request form: 0 is plain CAMP, where a new device has 1.
  if (version >= 2) records::Write<DWORD>(&file, 0);
  if (version >= 3) records::Write<BYTE>(&file, 1);
  // The writes leave the position at the end, where a reader would find nothing.
  file.SeekToBegin();
}

TEST(Ti505EthernetDeviceProp, RecordsOfEachVersion) {
  struct Case {
    WORD version;
    int lsb, loopLsb, base, form, ti565;
  };
  // Fields that a record lacks take fixed values. For the bit orders, the base and TI565 these are
  // the defaults, but the request form becomes 0 in versions 0 and 1 although a new device starts
  // at 1, so devices from such records use plain CAMP.
  const std::vector<Case> cases = {
      {0, 1, 1, 0, 0, 0},
      {1, 0, 0, 1, 0, 0},
      {2, 0, 0, 1, 0, 0},
      {3, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteRecord(file, c.version);
    C505EthernetDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(prop.GetPort(), 2000) << c.version;
    EXPECT_EQ(prop.GetRequestSize(), 128) << c.version;
    EXPECT_EQ(prop.GetProtocol(), 1) << c.version;
    EXPECT_EQ(prop.GetBitOrderLSB(), c.lsb) << c.version;
    EXPECT_EQ(prop.GetLoopAlarmBitOrderLSB(), c.loopLsb) << c.version;
    EXPECT_EQ(prop.GetBitAddressingZeroBased(), c.base) << c.version;
    EXPECT_EQ(prop.GetTI505Protocol(), c.form) << c.version;
    EXPECT_EQ(prop.GetTI565(), c.ti565) << c.version;
    // The version reported is the current one, whatever was loaded, and Save writes that layout.
    EXPECT_EQ(prop.GetVersion(), 3);

    CMemFile saved;
    ASSERT_EQ(prop.Save(&saved), 1);
    // Four words, five double words and one byte: 8 + 20 + 1 = 29 bytes, for records loaded from
    // lower versions too.
    EXPECT_EQ(saved.GetLength(), 2U + 2 + 2 + 2 + 4 * 5 + 1);
    saved.SeekToBegin();
    C505EthernetDeviceProp again(nullptr, nullptr);
    ASSERT_EQ(again.Load(&saved), 1);
    EXPECT_EQ(again.GetTI565(), c.ti565);
    EXPECT_EQ(again.GetTI505Protocol(), c.form);
  }
  // A stored request size above the limit is cut to 250 instead of failing the load.
  CMemFile large;
  WriteRecord(large, 3, 300);
  C505EthernetDeviceProp prop(nullptr, nullptr);
  ASSERT_EQ(prop.Load(&large), 1);
  EXPECT_EQ(prop.GetRequestSize(), 250);
}

TEST(Ti505EthernetDeviceProp, XmlAndItsDefaults) {
  {
    C505EthernetDeviceProp prop(nullptr, nullptr);
    // Moved off the defaults first, so the empty XML is shown to reset these settings and not
    // merely to leave them alone.
    prop.SetPort(7);
    prop.SetTI505Protocol(0);
    prop.SetBitOrderLSB(0);
    LoadDeviceXml(prop, u"");
    const S s = prop.Get();
    EXPECT_EQ(s.port, 1505);
    EXPECT_EQ(s.requestSize, 250);
    EXPECT_EQ(s.protocol, 0);
    EXPECT_EQ(s.ti505Protocol, 1);
    EXPECT_FALSE(s.ti565);
    EXPECT_EQ(s.bitOrderLsb, 1);
    EXPECT_EQ(s.loopAlarmBitOrderLsb, 1);
    EXPECT_EQ(s.bitAddressingZeroBased, 0);
  }
  {
    C505EthernetDeviceProp prop(nullptr, nullptr);
    // The protocol name is accepted in lower case too, and elements left out, such as the port,
    // take their defaults.
    LoadDeviceXml(prop,
                  u"<Communications><Protocol>tcp/ip</Protocol><TI505Protocol>CAMP</TI505Protocol>"
                  u"<RequestSize>64</RequestSize></Communications>"
                  u"<AddressingOptions><LoopAlarmBitOrderLSB>false</LoopAlarmBitOrderLSB></AddressingOptions>");
    const S s = prop.Get();
    EXPECT_EQ(s.port, 1505);
    EXPECT_EQ(s.Transport(), EthernetTransport::Tcp);
    EXPECT_EQ(s.Form(), CampForm::Plain);
    EXPECT_EQ(s.requestSize, 64);
    EXPECT_EQ(s.loopAlarmBitOrderLsb, 0);
    EXPECT_EQ(s.bitOrderLsb, 1);
  }
  // A name outside the known ones fails the load. Packed alone is not enough; the full name is
  // CAMP+Packed Task Code.
  for (const char16_t* body : {u"<Communications><Protocol>IPX</Protocol></Communications>",
                               u"<Communications><TI505Protocol>Packed</TI505Protocol></Communications>"}) {
    C505EthernetDeviceProp prop(nullptr, nullptr);
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((std::u16string(u"<Device>") + body + u"</Device>").c_str()));
    EXPECT_FALSE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr))
        << std::string(body, body + std::char_traits<char16_t>::length(body));
  }

  // Three settings are changed and the rest left, so the saved text must hold default values as
  // well.
  C505EthernetDeviceProp source(nullptr, nullptr);
  source.SetProtocol(1);
  source.SetTI565(1);
  source.SetRequestSize(32);
  const TempFolder dir;
  const std::string xml = kit::test::SaveAll(source, dir).xml;
  for (const char* element : {"<Port>1505</Port>", "<Protocol>TCP/IP</Protocol>", "<RequestSize>32</RequestSize>",
                              "<TI505Protocol>CAMP+Packed Task Code</TI505Protocol>", "<TI565>true</TI565>",
                              "<BitAddressingZeroBased>false</BitAddressingZeroBased>",
                              "<BitOrderLSB>true</BitOrderLSB>", "<LoopAlarmBitOrderLSB>true</LoopAlarmBitOrderLSB>"}) {
    EXPECT_NE(xml.find(element), std::string::npos) << element << " in " << xml;
  }
}

TEST(Ti505EthernetDeviceProp, InUseOnlyTheRequestFormAndBitsChange) {
  kit::test::ModelDevice device(u"505-CP2572");
  C505EthernetDeviceProp prop(&device, nullptr);
  // The reference marks the device as in use; from here on the setters for port, request size,
  // protocol and TI565 have no effect.
  device.AddRef();
  prop.SetPort(9);
  prop.SetRequestSize(32);
  prop.SetProtocol(1);
  prop.SetTI565(1);
  prop.SetTI505Protocol(0);
  prop.SetBitOrderLSB(0);
  const S s = prop.Get();
  EXPECT_EQ(s.port, 1505);
  EXPECT_EQ(s.requestSize, 250);
  EXPECT_EQ(s.protocol, 0);
  EXPECT_FALSE(s.ti565);
  EXPECT_EQ(s.ti505Protocol, 0);
  EXPECT_EQ(s.bitOrderLsb, 0);

  // The record holds port 2000, which must be consumed so that the fields after it line up, but
  // must not be taken over.
  CMemFile file;
  WriteRecord(file, 3);
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(prop.GetPort(), 1505) << "a load in use reads past what stays fixed";
  EXPECT_EQ(prop.GetTI505Protocol(), 0);
  // Pairs with the AddRef above.
  device.Release();
}

TEST(Ti505EthernetDeviceProp, Summary) {
  C505EthernetDeviceProp prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nPort Number: 1505\r\nIP Protocol: UDP\r\nRequest size in bytes: 250\r\n"
            u"\r\nBit Order for V, K, WX, WY: Bit 1 Is LSB\r\nBit Order for Loops/Alarms: Bit 1 Is LSB"
            u"\r\nBit Addressing Base: 0-Based\r\n\r\n505 Protocol: CAMP+Packed Task Code\r\nTI565 Not Supported.\r\n");
  // Without a property object the settings are the defaults.
  EXPECT_EQ(EthernetSettingsOf(nullptr).port, 1505);
  // The model is not taken from the settings: the caller passes it, and it goes through into the
  // address options.
  EXPECT_EQ(EthernetSettingsOf(&prop).AddressOptions(1).model, 1);
}

}  // namespace
}  // namespace nx::ti505
