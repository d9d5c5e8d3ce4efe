// The device settings and device IDs: the named record read and written byte for byte, a
// record without the name passed over with the file where it was, an XML project that keeps
// neither setting, the summary, and the IDs 0-255.
#include "drivers/plc_protocols/drv_idec_serial/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/plc_protocols/drv_idec_serial/models.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::idec {
namespace {

namespace records = tables::records;

std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

void WriteRecord(CMemFile& file, const char16_t* name, DWORD flags) {
  WriteFileString(&file, CString(name));
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, 0);
  WriteFileString(&file, CString(u"C:\\Proj\\Plant.txt"));
  records::Write<DWORD>(&file, flags);
  file.SeekToBegin();
}

TEST(IdecDeviceProp, TheNamedRecordLoadsAndSavesTheSameBytes) {
  struct Case {
    const char16_t* name;
    DWORD flags;
    bool descriptions;
  };
  for (const Case& c :
       {Case{u"IDEC_Device_Prop", 0, false}, Case{u"idec_device_prop", 1, true}, Case{u"IDEC_Device_Prop", 2, false}}) {
    CMemFile file;
    WriteRecord(file, c.name, c.flags);
    CIdecDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(Text(prop.GetTagFile()), u"C:\\Proj\\Plant.txt");
    EXPECT_EQ(prop.GetDisplayDescriptions(), c.descriptions);
  }
  CMemFile file;
  WriteRecord(file, u"IDEC_Device_Prop", 1);
  CIdecDeviceProp prop(nullptr, nullptr);
  ASSERT_EQ(prop.Load(&file), 1);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  EXPECT_EQ(saved.Detach(), file.Detach());
}

TEST(IdecDeviceProp, ARecordWithoutTheNameLoadsTheDefaultsAndLeavesTheFileWhereItWas) {
  for (const bool empty : {false, true}) {
    CMemFile file;
    if (!empty) WriteRecord(file, u"Other_Prop", 0);
    CIdecDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(Text(prop.GetTagFile()), u"*.txt");
    EXPECT_TRUE(prop.GetDisplayDescriptions());
  }
}

TEST(IdecDeviceProp, AnXmlProjectKeepsNeitherSetting) {
  CIdecDeviceProp prop(nullptr, nullptr);
  prop.SetTagFile(u"C:\\Proj\\Plant.txt");
  prop.SetDisplayDescriptions(false);
  EXPECT_TRUE(prop.IsModified());
  const TempFolder dir;
  const kit::test::SavedSettings saved = kit::test::SaveAll(prop, dir);
  EXPECT_EQ(saved.xml.find("Plant"), std::string::npos) << saved.xml;
  kit::test::LoadDeviceXml(prop, u"<TagFile>C:\\Other.txt</TagFile>");
  EXPECT_EQ(Text(prop.GetTagFile()), u"*.txt");
  EXPECT_TRUE(prop.GetDisplayDescriptions());
}

TEST(IdecDeviceProp, CopiesAndSummary) {
  CIdecDeviceProp owned(nullptr, nullptr);
  owned.SetTagFile(u"C:\\Proj\\Plant.txt");
  CIdecDeviceProp copy(nullptr, &owned);
  CString summary;
  copy.GetSettingsText(summary);
  EXPECT_EQ(Text(summary),
            u"\r\nTag information file name: C:\\Proj\\Plant.txt\r\nDisplay imported tag descriptions\r\n");
  copy.SetDisplayDescriptions(false);
  summary.Empty();
  copy.GetSettingsText(summary);
  EXPECT_EQ(Text(summary),
            u"\r\nTag information file name: C:\\Proj\\Plant.txt\r\nDo not display imported tag descriptions\r\n");
}

TEST(IdecDeviceIds, AreDecimalNumbersUpTo255) {
  struct Case {
    const char16_t* text;
    bool valid;
  };
  for (const Case& c : {Case{u"0", true}, Case{u"255", true}, Case{u"256", false}, Case{u"-1", false}, Case{u"", false},
                        Case{u"1a", false}, Case{u"007", true}}) {
    EXPECT_EQ(IsDeviceIdValid(c.text), c.valid) << std::string(c.text, c.text + std::u16string_view(c.text).size());
  }
}

}  // namespace
}  // namespace nx::idec
