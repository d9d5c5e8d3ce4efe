// The device settings: the binary record (port, request size and protocol after the base), the
// request size limited to 64 on load, the XML element with its optional request size and
// protocol, the defaults of a project without them, the copy and the summary.
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"

#include <gtest/gtest.h>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::toshiba::eth {
namespace {

// Default settings, a save and load, the copy, then a request size over the limit. Both owners are
// null here, so the record is tested without a device.
TEST(ToshibaDeviceProps, TheBinaryRecordKeepsPortRequestSizeAndProtocol) {
  CToshibaDeviceProps prop(nullptr, nullptr);
  EXPECT_EQ(prop.Get().port, kDefaultPort);
  EXPECT_EQ(prop.Get().requestSize, kDefaultRequestSize);
  prop.Set({.port = 5000, .requestSize = 32, .protocol = 1});
  EXPECT_TRUE(prop.IsModified());
  CMemFile file;
  prop.Save(&file);
  EXPECT_EQ(file.GetLength(), 12u) << "the base's two words, then 2 + 2 + 4 bytes";
  // Save leaves the position at the end of the file; Load reads from the current position, so
  // rewind first.
  file.SeekToBegin();
  CToshibaDeviceProps loaded(nullptr, nullptr);
  loaded.Load(&file);
  EXPECT_EQ(loaded.Get().port, 5000);
  EXPECT_EQ(loaded.Get().requestSize, 32);
  EXPECT_EQ(loaded.Get().protocol, 1u);
  // The second constructor argument is the source of the copy. The values set above differ from
  // the defaults, so a copy that fell back to them would show.
  CToshibaDeviceProps copied(nullptr, &loaded);
  EXPECT_EQ(copied.Get().port, 5000);
  EXPECT_EQ(copied.Get().protocol, 1u);

  CMemFile large;
  CToshibaDeviceProps big(nullptr, nullptr);
  big.Set({.port = 1, .requestSize = 500});
  big.Save(&large);
  large.SeekToBegin();
  CToshibaDeviceProps limited(nullptr, nullptr);
  limited.Load(&large);
  // 500 is above the limit of 64, so the loaded record must hold the default request size, not the
  // saved number.
  EXPECT_EQ(limited.Get().requestSize, kDefaultRequestSize);
}

TEST(ToshibaDeviceProps, XmlKeepsTheCommunicationsAndAProjectWithoutThemHasTheDefaults) {
  CToshibaDeviceProps prop(nullptr, nullptr);
  prop.Set({.port = 2001, .requestSize = 40, .protocol = 2});
  TempFolder folder;
  const auto path = folder.Wide("device.xml");
  {
    // The writer has a block of its own, so it is destroyed before the file is read back below.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  }
  const std::string written = folder.ReadAll("device.xml");
  EXPECT_NE(written.find("<Communications>"), std::string::npos) << written;
  EXPECT_NE(written.find("<Port>2001</Port>"), std::string::npos) << written;
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeRead, nullptr));
  CToshibaDeviceProps loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  EXPECT_EQ(loaded.Get().port, 2001);
  EXPECT_EQ(loaded.Get().requestSize, 40);
  EXPECT_EQ(loaded.Get().protocol, 2u);

  // Two older forms: no communications element at all, and one that holds just the port.
  for (const char16_t* old :
       {u"<Device></Device>", u"<Device><Communications><Port>7</Port></Communications></Device>"}) {
    CXmlFile fragment;
    ASSERT_TRUE(fragment.OpenFragment(old));
    CToshibaDeviceProps fromOld(nullptr, nullptr);
    // Values other than the defaults are set first, so the checks prove that Load resets a missing
    // request size and protocol instead of leaving what was there.
    fromOld.Set({.port = 3000, .requestSize = 10, .protocol = 5});
    ASSERT_TRUE(fromOld.Load(&fragment, fragment.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    EXPECT_EQ(fromOld.Get().requestSize, kDefaultRequestSize);
    EXPECT_EQ(fromOld.Get().protocol, 0u);
  }
}

TEST(ToshibaDeviceProps, TheSummaryNamesThePort) {
  CToshibaDeviceProps prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  // Nothing was set, so the summary shows the default port, after a leading line break.
  EXPECT_EQ(text, CString(u"\r\nPort Number: 1024"));
}

}  // namespace
}  // namespace nx::toshiba::eth
