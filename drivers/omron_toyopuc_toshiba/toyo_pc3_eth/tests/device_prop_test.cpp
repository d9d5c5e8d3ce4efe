// The device setting: its default, the binary record (four bytes after the base record), the
// XML element (4096 when a project has none), the copy and the summary.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"

#include <gtest/gtest.h>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::toyopuc::eth {
namespace {

// Each value is read back through another object, so a Load or a copy that does nothing would show
// the default 4096 instead of 5000.
TEST(ToyopucDeviceProp, TheBinaryRecordHoldsThePortAfterTheBase) {
  CToyopucDeviceProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.GetPort(), kDefaultPort);
  prop.SetPort(5000);
  EXPECT_TRUE(prop.IsModified());
  CMemFile file;
  prop.Save(&file);
  EXPECT_EQ(file.GetLength(), 8u) << "the base's two words, then four bytes";
  // Saving leaves the position at the end of the file; without going back, Load would find no
  // bytes.
  file.SeekToBegin();
  CToyopucDeviceProp loaded(nullptr, nullptr);
  loaded.Load(&file);
  EXPECT_EQ(loaded.GetPort(), 5000u);
  // The second constructor argument is the object to copy from.
  CToyopucDeviceProp copied(nullptr, &loaded);
  EXPECT_EQ(copied.GetPort(), 5000u);
}

TEST(ToyopucDeviceProp, XmlKeepsThePortAndAProjectWithoutItHasTheDefault) {
  CToyopucDeviceProp prop(nullptr, nullptr);
  prop.SetPort(2001);
  TempFolder folder;
  const auto path = folder.Wide("device.xml");
  {
    // The inner scope destroys the writer before the file is read back, once as text and once
    // through a second CXmlFile.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  }
  EXPECT_NE(folder.ReadAll("device.xml").find("<Port>2001</Port>"), std::string::npos);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeRead, nullptr));
  CToyopucDeviceProp loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  EXPECT_EQ(loaded.GetPort(), 2001u);

  CXmlFile old;
  ASSERT_TRUE(old.OpenFragment(u"<Device></Device>"));
  CToyopucDeviceProp fromOld(nullptr, nullptr);
  // Set to something other than the default first: the 4096 expected below can then come only from
  // Load, not from the constructor.
  fromOld.SetPort(3000);
  ASSERT_TRUE(fromOld.Load(&old, old.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  EXPECT_EQ(fromOld.GetPort(), kDefaultPort);
}

TEST(ToyopucDeviceProp, TheSummaryNamesThePort) {
  CToyopucDeviceProp prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  // The default port goes into the text of kSummaryPort, whose %d writes it without a thousands
  // separator.
  EXPECT_EQ(text, CString(u"\r\nPort Number: 4096\r\n"));
}

}  // namespace
}  // namespace nx::toyopuc::eth
