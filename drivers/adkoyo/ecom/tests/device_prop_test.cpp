// The Ethernet module device's settings: defaults and summary, XML items and their defaults
// (the port in "Communications", no file kind), the record of version 1 with its port, one of
// version 0 keeping port 28784, and a record of another name keeping the defaults.
#include "drivers/adkoyo/ecom/device_prop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "drivers/adkoyo/common/tests/settings_xml.h"
#include "platform/files/memory_file.h"

namespace nx::ecom {
namespace {

using S = adkoyo::TagImportSettings;

S LoadXml(const std::u16string& body) { return adkoyo::testing::LoadXml<CEcomDeviceProp>(body); }

TEST(EcomDeviceProp, ANewDeviceAndItsSummary) {
  CEcomDeviceProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.Get().port, 28784);
  EXPECT_EQ(prop.Get().importFile, u"*.csv");
  EXPECT_TRUE(prop.Get().DisplayDescriptions());
  CString text;
  prop.GetSettingsText(text);
  // The whole text is compared, so the leading line break, the blank line between the two groups
  // and the closing line break all count.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nPort Number: 28784\r\n\r\nTag Import File Name: *.csv\r\nDisplay Tag Descriptions: true\r\n");
}

TEST(EcomDeviceProp, XmlItemsAndTheirDefaults) {
  const S none = LoadXml(u"");
  EXPECT_EQ(none.port, 28784);
  EXPECT_EQ(none.importFile, u"*.csv");
  EXPECT_TRUE(none.DisplayDescriptions());
  const S s = LoadXml(
      u"<TagImportSettings><TagImportFile>C:\\Data\\Prog.txt</TagImportFile>"
      u"<DisplayDescription>false</DisplayDescription></TagImportSettings>"
      u"<Communications><Port>28785</Port></Communications>");
  // One above the default 28784, so a port element that was ignored would show here.
  EXPECT_EQ(s.port, 28785);
  EXPECT_EQ(s.importFile, u"C:\\Data\\Prog.txt");
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.programFile, 0) << "the kind is not in the XML";

  CEcomDeviceProp saved(nullptr, nullptr);
  S changed = s;
  // Differs from the 0 that loading gave, so the search for "Type" below runs on settings whose
  // kind is set.
  changed.programFile = 1;
  saved.Set(changed);
  const std::string written = adkoyo::testing::SavedXml(saved);
  EXPECT_NE(written.find("<Communications>"), std::string::npos) << written;
  EXPECT_NE(written.find("<Port>28785</Port>"), std::string::npos) << written;
  EXPECT_EQ(written.find("Type"), std::string::npos) << written;
}

TEST(EcomDeviceProp, TheRecordKeepsThePortFromVersionOne) {
  S s;
  s.importFile = u"C:\\Data\\Prog.txt";
  // Clears the flag behind DisplayDescriptions, which is on in a new device; each field set here
  // differs from its default, so one lost on the way through the file is noticed.
  s.flags = 0;
  s.programFile = 1;
  s.port = 1234;
  CEcomDeviceProp saved(nullptr, nullptr);
  saved.Set(s);
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  // Save leaves the position behind the record and Load reads from the current one, so the file is
  // rewound first.
  file.SeekToBegin();
  CEcomDeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  // Load must consume exactly what Save wrote; a byte too few or too many would misplace the
  // reading of whatever follows in the same file.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
  EXPECT_EQ(loaded.Get().port, 1234);
  EXPECT_EQ(loaded.Get().importFile, u"C:\\Data\\Prog.txt");
  EXPECT_EQ(loaded.Get().programFile, 1);
  EXPECT_FALSE(loaded.Get().DisplayDescriptions());
  EXPECT_EQ(loaded.GetVersion(), 1);

  // Version 0: the same fields without the port.
  CMemFile old;
  WriteFileString(&old, CString(u"AD_Device_Prop"));
  // The record is laid out by hand: name, two zero words, file name, then flags and kind at four
  // bytes each. The order has to match what Load reads.
  const WORD base[2] = {0, 0};
  old.Write(base, sizeof base);
  WriteFileString(&old, CString(u"e.csv"));
  const std::uint32_t flags = 1;
  const std::int32_t kind = 0;
  old.Write(&flags, sizeof flags);
  old.Write(&kind, sizeof kind);
  old.SeekToBegin();
  CEcomDeviceProp previous(nullptr, nullptr);
  // Gives the object port 1234 and another file name beforehand, so the 28784 expected below
  // proves that Load puts the default port back instead of leaving the old one.
  previous.Set(s);
  ASSERT_EQ(previous.Load(&old), 1);
  EXPECT_EQ(old.GetPosition(), old.GetLength());
  EXPECT_EQ(previous.Get().port, 28784);
  EXPECT_EQ(previous.Get().importFile, u"e.csv");
  // The version reported after loading is 1, not the 0 of the record that was read.
  EXPECT_EQ(previous.GetVersion(), 1);
}

TEST(EcomDeviceProp, ARecordOfAnotherNameKeepsTheDefaultsAndTheFilePosition) {
  CMemFile file;
  WriteFileString(&file, CString(u"Other_Prop"));
  file.SeekToBegin();
  CEcomDeviceProp prop(nullptr, nullptr);
  // Load returns 1 here too, so its result alone does not tell that a record was taken.
  ASSERT_EQ(prop.Load(&file), 1);
  // The name has been read by then, so the position must be set back to its start, leaving the
  // record whole for another reader.
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(prop.Get().port, 28784);
  EXPECT_EQ(prop.Get().importFile, u"*.csv");
}

}  // namespace
}  // namespace nx::ecom
