// The device's settings: records of each version, the XML and its defaults, what stays fixed
// while the device is in use, the program blocks, the import file's kind and the summary.
#include "drivers/ge/drv_ge_srtp/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::ge::srtp {
namespace {

using kit::test::LoadDeviceXml;
namespace records = tables::records;

std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// A record of `version` with every value it holds changed from the defaults.
void WriteRecord(CMemFile& file, WORD version, DWORD blockSize = 1024) {
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, version);
  records::Write<DWORD>(&file, blockSize);
  // Each version appends its fields to those of the one before, hence the >= checks: a version 2
  // record has the port and the import file but ends before the program name.
  if (version >= 1) records::Write<DWORD>(&file, 1800);
  if (version >= 2) {
    WriteFileString(&file, CString(u"C:\\plant.csv"));
    records::Write<DWORD>(&file, 0);
    records::Write<DWORD>(&file, 2);
  }
  // The blank is there on purpose: loading drops it, and the name reads back as MYPROG.
  if (version >= 3) WriteFileString(&file, CString(u"MY PROG"));
  if (version >= 4) records::Write<DWORD>(&file, 1);
  // Back to the start, since the caller loads from the current position.
  file.SeekToBegin();
}

TEST(GeDeviceProp, RecordsOfEachVersionLoadAndSaveAsFour) {
  for (WORD version = 0; version <= 4; ++version) {
    CMemFile file;
    WriteRecord(file, version);
    CGeDeviceProp prop(nullptr, nullptr);
    // Set before the load to show that a record of version 0 or 1, which holds no kind, leaves the
    // current one alone.
    prop.SetVariableImportFileType(1);
    ASSERT_EQ(prop.Load(&file), 1) << version;
    EXPECT_EQ(prop.GetMaxBytesPerRequest(), 1024) << version;
    EXPECT_EQ(prop.GetPort(), version >= 1 ? 1800 : 18245) << version;
    EXPECT_EQ(Text(prop.GetVariableImportFile()), version >= 2 ? u"C:\\plant.csv" : u"*.snf") << version;
    EXPECT_EQ(prop.GetDisplayDescriptions(), version < 2) << version;
    EXPECT_EQ(prop.GetVariableImportFileType(), version >= 2 ? 2 : 1) << version << ": the kind stays as it was";
    EXPECT_EQ(Text(prop.GetProgramName()), version >= 3 ? u"MYPROG" : u"PROGRAM") << version;
    EXPECT_EQ(prop.GetVersion(), 4);

    CMemFile saved;
    ASSERT_EQ(prop.Save(&saved), 1);
    saved.SeekToBegin();
    CMemFile expected;
    WriteRecord(expected, 4);
    // A second object reads what the first one saved, so values an old record lacked must survive
    // as the defaults that were filled in.
    CGeDeviceProp again(nullptr, nullptr);
    ASSERT_EQ(again.Load(&saved), 1);
    EXPECT_EQ(again.GetPort(), prop.GetPort());
    EXPECT_EQ(Text(again.GetProgramName()), Text(prop.GetProgramName()));
  }
  // Version 4 ends with the value 1.
  CGeDeviceProp prop(nullptr, nullptr);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  const std::vector<BYTE> bytes = saved.Detach();
  // Guards the step back of four bytes from the end in the next line.
  ASSERT_GE(bytes.size(), 4u);
  // The DWORD 1, low byte first.
  EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), (std::vector<BYTE>{1, 0, 0, 0}));

  // The record stops after its first word, so reading the version fails; Load reports that by
  // throwing an int, not by its return value.
  CMemFile shortRecord;
  records::Write<WORD>(&shortRecord, 0);
  shortRecord.SeekToBegin();
  EXPECT_THROW(prop.Load(&shortRecord), int);
}

TEST(GeDeviceProp, XmlAndItsDefaults) {
  {
    CGeDeviceProp prop(nullptr, nullptr);
    // Values other than the defaults, so that the empty XML has something to reset: a missing
    // element gives its default and does not keep the old value.
    prop.SetPort(7);
    prop.SetProgramName(u"X");
    LoadDeviceXml(prop, u"");
    EXPECT_EQ(prop.GetPort(), 18245);
    EXPECT_EQ(prop.GetMaxBytesPerRequest(), 256);
    EXPECT_EQ(Text(prop.GetVariableImportFile()), u"*.snf");
    EXPECT_TRUE(prop.GetDisplayDescriptions());
    EXPECT_EQ(Text(prop.GetProgramName()), u"PROGRAM");
  }
  {
    CGeDeviceProp prop(nullptr, nullptr);
    // The request size is left out and must come back as 256. The blanks around and inside the
    // program name are dropped, which gives LINE2.
    LoadDeviceXml(prop,
                  u"<Communications><Port>1234</Port></Communications>"
                  u"<VariableImportSettings><VariableImportFileType>2</VariableImportFileType>"
                  u"<DisplayDescriptions>false</DisplayDescriptions></VariableImportSettings>"
                  u"<ProgramName> LINE 2 </ProgramName>");
    EXPECT_EQ(prop.GetPort(), 1234);
    EXPECT_EQ(prop.GetMaxBytesPerRequest(), 256);
    EXPECT_EQ(prop.GetVariableImportFileType(), 2);
    EXPECT_FALSE(prop.GetDisplayDescriptions());
    EXPECT_EQ(Text(prop.GetProgramName()), u"LINE2");
  }
  // Two settings are changed and the rest left alone, to show that defaults are written to the XML
  // too.
  CGeDeviceProp source(nullptr, nullptr);
  source.SetMaxBytesPerRequest(2048);
  source.SetVariableImportFile(u"a.txt");
  const TempFolder dir;
  const std::string xml = kit::test::SaveAll(source, dir).xml;
  for (const char* element :
       {"<Port>18245</Port>", "<MaxBytesPerRequest>2048</MaxBytesPerRequest>",
        "<VariableImportFile>a.txt</VariableImportFile>", "<DisplayDescriptions>true</DisplayDescriptions>",
        "<ProgramName>PROGRAM</ProgramName>"}) {
    EXPECT_NE(xml.find(element), std::string::npos) << element << " in " << xml;
  }
}

TEST(GeDeviceProp, InUseTheRequestSizeStaysAndCopiesShareTheProgramBlocks) {
  kit::test::ModelDevice device(u"PACSystems");
  CGeDeviceProp prop(&device, nullptr);
  // The reference is what puts the device in use. From here the request size is fixed at its
  // default of 256, while the port can still change.
  device.AddRef();
  prop.SetMaxBytesPerRequest(32);
  prop.SetPort(1000);
  EXPECT_EQ(prop.GetMaxBytesPerRequest(), 256);
  EXPECT_EQ(prop.GetPort(), 1000);
  CMemFile file;
  WriteRecord(file, 4);
  // The record holds 1024 for the request size. The load has to consume that field even though it
  // ignores it, or the port after it would not read as 1800.
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(prop.GetMaxBytesPerRequest(), 256) << "a load in use reads past the request size";
  EXPECT_EQ(prop.GetPort(), 1800);
  device.Release();

  // Indexes are given in the order names first appear, and a known name gets its old index back:
  // PROG1 is 0, MAIN is 1, PROG1 is 0 again.
  EXPECT_EQ(prop.ProgramBlocks().FindOrAdd(u"PROG1"), 0);
  EXPECT_EQ(prop.ProgramBlocks().FindOrAdd(u"MAIN"), 1);
  EXPECT_EQ(prop.ProgramBlocks().FindOrAdd(u"PROG1"), 0);
  // Tag records keep a block's index and not its name, so a copy has to number the blocks as its
  // source does.
  CGeDeviceProp copy(nullptr, &prop);
  EXPECT_EQ(copy.ProgramBlocks().FindOrAdd(u"MAIN"), 1);
  EXPECT_EQ(copy.ProgramBlocks().Count(), 2u);
  EXPECT_EQ(copy.GetPort(), 1800);
  const auto name = copy.ProgramBlocks().NameAt(1);
  EXPECT_EQ(std::string(name.data(), 4), "MAIN");
  EXPECT_EQ(name[4], '\0');

  // The name came from the record loaded above, without its blank, and a zero byte follows its six
  // characters.
  const auto bytes = copy.ProgramNameBytes();
  EXPECT_EQ(std::string(bytes.data(), 6), "MYPROG");
  EXPECT_EQ(bytes[6], '\0');
}

// Case does not matter, and .snf wins even when it is not the last extension: my.snf.csv counts as
// Snf.
TEST(GeDeviceProp, TheImportFileKindFollowsItsName) {
  EXPECT_EQ(ImportFileTypeOf(u"C:\\Proj\\Plant.csv"), ImportFileType::Csv);
  EXPECT_EQ(ImportFileTypeOf(u"Plant.txt"), ImportFileType::Txt);
  EXPECT_EQ(ImportFileTypeOf(u"plant.SNF"), ImportFileType::Snf);
  EXPECT_EQ(ImportFileTypeOf(u"my.snf.csv"), ImportFileType::Snf);
}

// The object is fresh, so the text shows the default of each setting it lists.
TEST(GeDeviceProp, Summary) {
  CGeDeviceProp prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(Text(text),
            u"\r\nTCP/IP port number: 18245\r\nRequest size: 256 bytes\r\n\r\nVariable Import File Name: *.snf"
            u"\r\nDisplay Variable Import Descriptions: true\r\n\r\nProgram Name: PROGRAM\r\n");
}

}  // namespace
}  // namespace nx::ge::srtp
