/*
 * Checks how the device's tag import settings start out, load from XML and survive a binary save.
 * The program-file kind is absent from the XML and is derived from the file name there, whereas
 * the binary record stores it.
 */
#include "drivers/adkoyo/directnet/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "drivers/adkoyo/common/tests/settings_xml.h"
#include "platform/files/memory_file.h"

namespace nx::directnet {
namespace {

using S = adkoyo::TagImportSettings;

S LoadXml(const std::u16string& body) { return adkoyo::testing::LoadXml<CDirectNetDeviceProp>(body); }

TEST(DirectNetDeviceProp, ANewDeviceAndItsSummary) {
  CDirectNetDeviceProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.Get().importFile, u"*.csv");
  EXPECT_TRUE(prop.Get().DisplayDescriptions());
  EXPECT_EQ(prop.Get().programFile, 0);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nTag Import File Name: *.csv\r\nDisplay Tag Descriptions: true\r\n");
}

TEST(DirectNetDeviceProp, XmlItemsTheirDefaultsAndTheKindFromTheName) {
  const S none = LoadXml(u"");
  EXPECT_EQ(none.importFile, u"*.csv");
  EXPECT_TRUE(none.DisplayDescriptions());
  const struct {
    std::u16string file;
    std::int32_t kind;
  } kCases[] = {{u"C:\\Data\\Prog.txt", 1}, {u"C:\\Data\\PROG.TXT", 0}, {u"e.csv", 0}};
  for (const auto& c : kCases) {
    const S s = LoadXml(u"<TagImportSettings><TagImportFile>" + c.file +
                        u"</TagImportFile><DisplayDescription>false</DisplayDescription></TagImportSettings>");
    EXPECT_EQ(s.importFile, c.file);
    EXPECT_FALSE(s.DisplayDescriptions());
    EXPECT_EQ(s.programFile, c.kind);
  }
}

TEST(DirectNetDeviceProp, XmlHasNoKindAndTheBinaryRecordKeepsIt) {
  CDirectNetDeviceProp saved(nullptr, nullptr);
  S s;
  s.importFile = u"C:\\Data\\Prog.txt";
  s.programFile = 1;
  saved.Set(s);
  const std::string written = adkoyo::testing::SavedXml(saved);
  EXPECT_NE(written.find("<TagImportFile>"), std::string::npos) << written;
  EXPECT_NE(written.find("<DisplayDescription>"), std::string::npos) << written;
  // The search covers the entire text, so no element whose name contains this word may appear.
  EXPECT_EQ(written.find("Type"), std::string::npos) << written;

  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  // Saving leaves the position at the end, so it must go back before the load.
  file.SeekToBegin();
  CDirectNetDeviceProp record(nullptr, nullptr);
  ASSERT_EQ(record.Load(&file), 1);
  EXPECT_EQ(record.Get().importFile, u"C:\\Data\\Prog.txt");
  EXPECT_EQ(record.Get().programFile, 1);
  // Load must consume exactly the bytes that Save wrote, or data following the record would be
  // read from the wrong place.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
}

}  // namespace
}  // namespace nx::directnet
