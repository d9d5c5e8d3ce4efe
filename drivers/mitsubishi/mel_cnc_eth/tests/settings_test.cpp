// The device settings in the record, the XML and the summary: the defaults of a new device and
// of an XML device saved without its network parameters, and a device saved now keeping them.
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/settings/tests/settings_files.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

// Each field differs from its default, so a field that is not saved or not loaded shows up as a
// mismatch. The 239 also fills most of a byte, and 6001 needs two.
DeviceSettings Changed() {
  DeviceSettings s;
  s.firstWordLow = false;
  s.port = 6001;
  s.sourceNetwork = 2;
  s.sourceStation = 3;
  s.destinationNetwork = 0;
  s.destinationStation = 239;
  return s;
}

// Compares field by field with EXPECT, so a failure names the field and the remaining ones are
// still checked. A new setting has to be added here and in Changed, or these tests do not cover
// it.
void ExpectSame(const DeviceSettings& a, const DeviceSettings& b) {
  EXPECT_EQ(a.firstWordLow, b.firstWordLow);
  EXPECT_EQ(a.port, b.port);
  EXPECT_EQ(a.sourceNetwork, b.sourceNetwork);
  EXPECT_EQ(a.sourceStation, b.sourceStation);
  EXPECT_EQ(a.destinationNetwork, b.destinationNetwork);
  EXPECT_EQ(a.destinationStation, b.destinationStation);
}

TEST(CncSettings, AnXmlDeviceWithoutTheElementsLoadsTheDefaults) {
  CMelCncDeviceSettings prop(nullptr, nullptr);
  // Starting from changed values proves that the load itself writes the defaults; a fresh object
  // would hold them already.
  prop.Set(Changed());
  kit::test::LoadDeviceXml(prop, u"");
  ExpectSame(prop.Get(), DeviceSettings{});
  CString text;
  prop.GetSettingsText(text);
  EXPECT_NE(std::u16string(static_cast<const WCHAR*>(text))
                .find(u"\r\nFirst Word Low: Enabled\r\n\r\nPort Number: 5001\r\nSource Network: 1\r\nSource Station: "
                      u"1\r\nDestination Network: 1\r\nDestination Station: 2\r\n"),
            std::u16string::npos);
}

TEST(CncSettings, ADeviceSavedNowKeepsItsValuesInTheRecordAndTheXml) {
  TempFolder dir;
  CMelCncDeviceSettings prop(nullptr, nullptr);
  prop.Set(Changed());
  const kit::test::SavedSettings saved = kit::test::SaveAll(prop, dir);
  EXPECT_NE(saved.xml.find("<DestinationStation>239</DestinationStation>"), std::string::npos) << saved.xml;
  EXPECT_NE(saved.text.find("First Word Low: Disabled"), std::string::npos) << saved.text;
  // The record ends with its seven bytes.
  ASSERT_GE(saved.record.size(), 7u);
  // The low byte of the port comes first: 6001 is 0x1771, stored as 71 17. The leading 00 is the
  // cleared word order flag and EF is station 239. The length 7 is passed because the bytes
  // contain zeros, at which a plain C string would end.
  EXPECT_EQ(saved.record.substr(saved.record.size() - 7), std::string("\x00\x71\x17\x02\x03\x00\xEF", 7));

  CMelCncDeviceSettings fromRecord(nullptr, nullptr);
  // The record is copied because CMemFile takes a writable buffer; the vector must outlive the
  // file that reads from it.
  std::vector<BYTE> bytes(saved.record.begin(), saved.record.end());
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(fromRecord.Load(&file), 1);
  ExpectSame(fromRecord.Get(), Changed());

  CMelCncDeviceSettings fromXml(nullptr, nullptr);
  CXmlFile xml;
  // The fragment is cut from the first "<Device" on, so whatever precedes that element in the
  // saved text is not parsed.
  ASSERT_TRUE(xml.OpenFragment(text::Utf8ToUtf16(saved.xml.substr(saved.xml.find("<Device"))).c_str()));
  ASSERT_TRUE(fromXml.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  ExpectSame(fromXml.Get(), Changed());

  // The second constructor argument is the source to copy, so a duplicated device keeps its
  // settings.
  CMelCncDeviceSettings copy(nullptr, &prop);
  ExpectSame(copy.Get(), Changed());
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth
