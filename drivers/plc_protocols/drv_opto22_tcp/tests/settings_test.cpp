// The device settings: defaults, the XML of both protocols and the refusal of any other, the
// record's round trip, the summary, and device IDs.
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"

#include <gtest/gtest.h>

#include "common/xml/xml_file.h"
#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "platform/files/memory_file.h"

namespace nx::opto22 {
namespace {

TEST(OptoSettings, DefaultsAreTcpOn2001And22001) {
  COptoDeviceProp prop(nullptr, nullptr);
  const OptoSettings s = prop.Get();
  EXPECT_EQ(s.ioUnitProtocol, kTcp);
  EXPECT_EQ(s.ioUnitPort, 2001);
  EXPECT_EQ(s.controlEnginePort, 22001);
  EXPECT_TRUE(s.importFile.IsEmpty());
}

// Returns false both for text that does not parse and for settings that are refused, so a test of
// a refusal must pass well-formed XML.
bool Load(COptoDeviceProp& prop, const std::u16string& body) {
  const std::u16string text = u"<Device>" + body + u"</Device>";
  CXmlFile xml;
  return xml.OpenFragment(text.c_str()) && prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

TEST(OptoSettings, TheXmlNamesTheProtocolAsTcpOrUdp) {
  COptoDeviceProp prop(nullptr, nullptr);
  ASSERT_TRUE(Load(prop,
                   u"<Communications><IOUnitProtocol>udp</IOUnitProtocol><IOUnitPort>2100</IOUnitPort>"
                   u"</Communications><TagImport><ImportFile>a.bdb</ImportFile></TagImport>"));
  // The protocol's name is accepted in lower case.
  EXPECT_EQ(prop.Get().ioUnitProtocol, kUdp);
  EXPECT_EQ(prop.Get().ioUnitPort, 2100);
  EXPECT_EQ(prop.Get().controlEnginePort, 22001) << "a missing port takes its default";
  EXPECT_EQ(prop.Get().importFile, CString(u"a.bdb"));
  // The same object is loaded again: missing elements put the defaults back and do not leave UDP
  // and a.bdb from the load before.
  ASSERT_TRUE(Load(prop, u""));
  EXPECT_EQ(prop.Get().ioUnitProtocol, kTcp);
  EXPECT_TRUE(prop.Get().importFile.IsEmpty());
  EXPECT_FALSE(Load(prop, u"<Communications><IOUnitProtocol>IPX</IOUnitProtocol></Communications>"));
}

TEST(OptoSettings, TheRecordHoldsTheFieldsInOrderAndReadsBack) {
  COptoDeviceProp prop(nullptr, nullptr);
  prop.SetIoUnitProtocol(kUdp);
  prop.SetIoUnitPort(2002);
  prop.SetControlEnginePort(22002);
  prop.SetImportFile(CString(u"a.bdb"));
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  const std::vector<std::uint8_t> bytes = saved.Detach();
  // The header (version 0), the I/O unit's protocol and port, the engine's protocol and port.
  const std::vector<std::uint8_t> head{0, 0, 0, 0, 0, 0, 0, 0, 0xD2, 0x07, 1, 0, 0, 0, 0xF2, 0x55};
  // The import file's name follows the head, so the record must be longer.
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing leaves the position at the end, where Load would find nothing.
  file.SeekToBegin();
  COptoDeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  EXPECT_EQ(loaded.Get(), prop.Get());
}

// Spaces around an ID are trimmed but not those inside it. A leading zero does not mean octal: 010
// becomes 10, not 8. The all-zero and all-ones addresses are refused, since neither names a host.
TEST(OptoSettings, DeviceIdsAreDottedHostAddresses) {
  const struct {
    const char16_t* id;
    const char16_t* normal;  // null: refused
  } cases[] = {
      {u"  192.168.1.10 ", u"192.168.1.10"},
      {u"0.0.0.0", nullptr},
      {u"255.255.255.255", nullptr},
      {u"10.0.0.256", nullptr},
      {u"10.0.0", nullptr},
      {u"10.0.0.1x", nullptr},
      {u"010.0.0.1", u"10.0.0.1"},
      {u"10. 0.0.1", nullptr},
  };
  for (const auto& c : cases) {
    const auto octets = DeviceOctets(c.id);
    // The ID's length is printed to identify the row, as a char16_t text cannot go to the stream.
    ASSERT_EQ(octets.has_value(), c.normal != nullptr) << std::u16string(c.id).size();
    if (octets) {
      EXPECT_EQ(NormalDeviceId(*octets), c.normal);
    }
  }
}

}  // namespace
}  // namespace nx::opto22
