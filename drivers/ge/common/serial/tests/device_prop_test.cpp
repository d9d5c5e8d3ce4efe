// The device settings: the named record, a record of another driver, the flags word, the XML
// and its defaults, what marks the device modified and the summary.
#include "drivers/ge/common/serial/device_prop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "platform/resources/string_table.h"

namespace nx::ge {
namespace {

namespace records = tables::records;

constexpr UINT kFileText = 4506;
constexpr UINT kDescriptionsText = 4507;
// The summary's two format strings, under the IDs that kTexts passes to each settings object.
constexpr nx::resources::StringEntry kStrings[] = {
    {kFileText, u"\r\nVariable Import File Name: %s"},
    {kDescriptionsText, u"\r\nDisplay Variable Import Descriptions: %s\r\n"},
};
// Registered by a static object, so the texts are in place before a test asks for a summary.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};
constexpr GeSerialSummaryTexts kTexts{kFileText, kDescriptionsText};

std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// Lays the fields down in the order Load expects: name, two words, file name, flags, file type. It
// rewinds at the end so that Load starts at the name.
void WriteRecord(CMemFile& file, const char16_t* name, DWORD flags) {
  WriteFileString(&file, CString(name));
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, 0);
  WriteFileString(&file, CString(u"C:\\Proj\\Plant.csv"));
  records::Write<DWORD>(&file, flags);
  records::Write<DWORD>(&file, 2);
  file.SeekToBegin();
}

TEST(GeSerialDeviceProp, TheNamedRecordLoadsAndSavesTheSameBytes) {
  struct Case {
    const char16_t* name;
    DWORD flags;
    bool descriptions;
  };
  // Flags of 0 and 2 give false and 3 gives true, so bit 0 alone decides the descriptions setting.
  // The second case also shows that the record name matches in any letter case.
  for (const Case& c :
       {Case{u"GE_Device_Prop", 0, false}, Case{u"ge_device_prop", 3, true}, Case{u"GE_Device_Prop", 2, false}}) {
    CMemFile file;
    WriteRecord(file, c.name, c.flags);
    CGeSerialDeviceProp prop(nullptr, nullptr, kTexts);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(Text(prop.GetVariableImportFile()), u"C:\\Proj\\Plant.csv");
    EXPECT_EQ(prop.GetDisplayDescriptions(), c.descriptions);
    EXPECT_EQ(prop.GetVariableImportFileType(), 2);
  }
  // The round trip writes the name in its usual case and sets just the descriptions bit, then
  // compares the complete contents of both files.
  CMemFile file;
  WriteRecord(file, u"GE_Device_Prop", 1);
  CGeSerialDeviceProp prop(nullptr, nullptr, kTexts);
  ASSERT_EQ(prop.Load(&file), 1);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  EXPECT_EQ(saved.Detach(), file.Detach());
}

TEST(GeSerialDeviceProp, AnotherRecordIsPassedOverAndAShortOneFails) {
  // A foreign record and an empty file must look alike to the caller: Load succeeds, the position
  // is back at 0 for whoever reads next, and the defaults stand.
  for (const bool empty : {false, true}) {
    CMemFile file;
    if (!empty) WriteRecord(file, u"Other_Prop", 0);
    CGeSerialDeviceProp prop(nullptr, nullptr, kTexts);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(Text(prop.GetVariableImportFile()), u"*.snf");
    EXPECT_TRUE(prop.GetDisplayDescriptions());
    EXPECT_EQ(prop.GetVariableImportFileType(), 0);
  }
  // The name matches here, so Load goes on reading, but the data end after one of the two words.
  // That throws an int instead of returning a failure code.
  CMemFile file;
  WriteFileString(&file, CString(u"GE_Device_Prop"));
  records::Write<WORD>(&file, 0);
  file.SeekToBegin();
  CGeSerialDeviceProp prop(nullptr, nullptr, kTexts);
  EXPECT_THROW(prop.Load(&file), int);
}

TEST(GeSerialDeviceProp, XmlDefaultsModifiedMarksCopiesAndSummary) {
  CGeSerialDeviceProp prop(nullptr, nullptr, kTexts);
  // Both values are moved off their defaults first, so the checks below prove that loading empty
  // XML resets them and does not merely leave them alone.
  prop.SetDisplayDescriptions(false);
  prop.SetVariableImportFileType(1);
  kit::test::LoadDeviceXml(prop, u"");
  EXPECT_EQ(Text(prop.GetVariableImportFile()), u"*.snf");
  EXPECT_TRUE(prop.GetDisplayDescriptions());
  EXPECT_EQ(prop.GetVariableImportFileType(), 0);
  // The XML has no file name element, so the name is still the default while the two given
  // settings change.
  kit::test::LoadDeviceXml(prop,
                           u"<VariableImportSettings><VariableImportFileType>2</VariableImportFileType>"
                           u"<DisplayDescriptions>false</DisplayDescriptions></VariableImportSettings>");
  EXPECT_EQ(Text(prop.GetVariableImportFile()), u"*.snf");
  EXPECT_FALSE(prop.GetDisplayDescriptions());
  EXPECT_EQ(prop.GetVariableImportFileType(), 2);

  CGeSerialDeviceProp owned(nullptr, nullptr, kTexts);
  // Changing the file type leaves the device unmarked, whereas changing the file name marks it
  // modified.
  owned.SetVariableImportFileType(2);
  EXPECT_FALSE(owned.IsModified());
  owned.SetVariableImportFile(u"C:\\Proj\\Plant.csv");
  EXPECT_TRUE(owned.IsModified());

  // The copy takes its settings from the source object. Descriptions were not set on either one,
  // so the summary shows the default, true.
  CGeSerialDeviceProp copy(nullptr, &owned, kTexts);
  EXPECT_EQ(copy.GetVariableImportFileType(), 2);
  CString summary;
  copy.GetSettingsText(summary);
  EXPECT_EQ(Text(summary),
            u"\r\nVariable Import File Name: C:\\Proj\\Plant.csv\r\nDisplay Variable Import Descriptions: true\r\n");
}

}  // namespace
}  // namespace nx::ge
