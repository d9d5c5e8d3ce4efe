/*
 * Tests the device's tag import settings: their defaults and summary text, the modified flags
 * after Set, and loading and saving as XML and as a binary record. The flag tests pair the
 * property object with a small device record and watch both flags. The storage tests write with
 * one object and read with a fresh one, so a value that was not stored shows up as a default.
 */
#include "drivers/adkoyo/ksequence/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "drivers/adkoyo/common/tests/settings_xml.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::ksequence {
namespace {

using S = adkoyo::TagImportSettings;
using adkoyo::IsProgramFileName;

S LoadXml(const std::u16string& body) { return adkoyo::testing::LoadXml<CKoyoSeqDeviceProp>(body); }

// The least table object that can stand as the property's owner, so that a test can see whether
// Set marks the device as modified.
class DeviceRecord final : public CTableObj {
 public:
  DeviceRecord() : CTableObj(kRecordDevice, true, 0) {}
};

// Each value differs from its default (*.csv, descriptions shown, kind 0), so a field lost on the
// way through a file cannot pass unnoticed.
S Sample() {
  S s;
  s.importFile = u"/data/Prog.txt";
  s.flags = 0;
  s.programFile = 1;
  return s;
}

TEST(KSequenceDeviceProp, DefaultsAndTheSummary) {
  CKoyoSeqDeviceProp prop(nullptr, nullptr);
  const S s = prop.Get();
  EXPECT_EQ(s.importFile, u"*.csv");
  EXPECT_TRUE(s.DisplayDescriptions());
  EXPECT_EQ(s.programFile, 0);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nTag Import File Name: *.csv\r\nDisplay Tag Descriptions: true\r\n");
}

// Set treats the file kind apart from the other settings: a new kind clears the object's own flag
// and does not touch the device's. With a new file and a new kind together the device is marked,
// yet the object ends up unmodified.
TEST(KSequenceDeviceProp, TheFileKindAloneClearsTheModifiedFlagAndLeavesTheDeviceAlone) {
  struct Case {
    const char* name;
    S settings;
    bool propModified;
    bool deviceModified;
  };
  S file;
  file.importFile = u"/data/Elements.csv";
  S kind;
  kind.programFile = 1;
  S both = Sample();
  const Case cases[] = {
      {"the same settings", S{}, false, false},
      {"another file", file, true, true},
      {"the kind alone", kind, false, false},
      {"a program file and its kind", both, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pair for each case, as flags set by one would carry over to the next. The device is
    // declared first and so outlives the object that points to it.
    DeviceRecord device;
    CKoyoSeqDeviceProp prop(&device, nullptr);
    prop.Set(c.settings);
    EXPECT_EQ(prop.Get().importFile, c.settings.importFile);
    EXPECT_EQ(prop.Get().programFile, c.settings.programFile);
    EXPECT_EQ(prop.IsModified(), c.propModified);
    EXPECT_EQ(device.IsModified(), c.deviceModified);
  }
  // A modified object is cleared by a change of the kind.
  DeviceRecord device;
  CKoyoSeqDeviceProp prop(&device, nullptr);
  // The first Set marks both objects; the second changes the kind alone, which clears the object's
  // flag and leaves the device's standing.
  prop.Set(file);
  S txt = file;
  txt.programFile = 1;
  prop.Set(txt);
  EXPECT_FALSE(prop.IsModified());
  EXPECT_TRUE(device.IsModified());
}

// The match is case-sensitive and not tied to the end of the name: prog.txt.bak counts as a
// program file, PROG.TXT does not.
TEST(KSequenceDeviceProp, ProgramFileNamesHoldTxtInLowerCase) {
  EXPECT_TRUE(IsProgramFileName(u"C:\\Data\\Prog.txt"));
  EXPECT_TRUE(IsProgramFileName(u"prog.txt.bak"));
  EXPECT_FALSE(IsProgramFileName(u"C:\\Data\\PROG.TXT"));
  EXPECT_FALSE(IsProgramFileName(u"elements.csv"));
}

TEST(KSequenceDeviceProp, XmlItemsAndTheirDefaults) {
  const S none = LoadXml(u"");
  EXPECT_EQ(none.importFile, u"*.csv");
  EXPECT_TRUE(none.DisplayDescriptions());
  EXPECT_EQ(none.programFile, 0);
  const S given = LoadXml(
      u"<VariableImportSettings><VariableImportFile>/data/e.csv</VariableImportFile>"
      u"<VariableImportFileType>1</VariableImportFileType><DisplayDescriptions>false</DisplayDescriptions>"
      u"</VariableImportSettings>");
  EXPECT_EQ(given.importFile, u"/data/e.csv");
  EXPECT_FALSE(given.DisplayDescriptions());
  EXPECT_EQ(given.programFile, 1);
  // An item that is missing inside a present settings element takes its own default; the items
  // that are there still count.
  const S partial = LoadXml(
      u"<VariableImportSettings><VariableImportFile>a.csv</VariableImportFile>"
      u"</VariableImportSettings>");
  EXPECT_TRUE(partial.DisplayDescriptions());
  EXPECT_EQ(partial.programFile, 0);
}

TEST(KSequenceDeviceProp, XmlAndBinaryRoundTrips) {
  TempFolder folder;
  CKoyoSeqDeviceProp saved(nullptr, nullptr);
  saved.Set(Sample());
  const auto path = folder.Wide("device.xml");
  {
    // The inner block destroys the writing object before the same path is opened for reading.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(saved.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  }
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeRead, nullptr));
    CKoyoSeqDeviceProp loaded(nullptr, nullptr);
    ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    const S back = loaded.Get();
    EXPECT_EQ(back.importFile, u"/data/Prog.txt");
    EXPECT_FALSE(back.DisplayDescriptions());
    EXPECT_EQ(back.programFile, 1);
  }

  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  // Saving leaves the position at the end of the record. It goes back to the start twice: to look
  // at the name that opens the record, then to let Load read that name itself.
  file.SeekToBegin();
  CString name;
  ReadFileString(&file, name);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(name)), u"AD_Device_Prop");
  file.SeekToBegin();
  CKoyoSeqDeviceProp record(nullptr, nullptr);
  ASSERT_EQ(record.Load(&file), 1);
  EXPECT_EQ(record.Get().importFile, u"/data/Prog.txt");
  EXPECT_FALSE(record.Get().DisplayDescriptions());
  EXPECT_EQ(record.Get().programFile, 1);
  // Bytes left unread would be taken for the start of whatever follows the record in a project
  // file.
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the whole record read";
}

// On a foreign name Load still reports success but puts the position back to where the record
// began, so that the bytes can be read again as something else.
TEST(KSequenceDeviceProp, ARecordOfAnotherNameKeepsTheDefaultsAndTheFilePosition) {
  for (const char16_t* other : {u"Other_Prop", u""}) {
    CMemFile file;
    WriteFileString(&file, CString(other));
    // Bytes behind the name, so that a Load that read on would leave the position beyond 0.
    const std::uint32_t after = 0x12345678;
    file.Write(&after, sizeof after);
    file.SeekToBegin();
    CKoyoSeqDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(prop.Get().importFile, u"*.csv");
  }
  CMemFile empty;
  CKoyoSeqDeviceProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.Load(&empty), 1) << "an unreadable name rewinds too";
  // A name in another case is ours.
  CMemFile lower;
  CKoyoSeqDeviceProp source(nullptr, nullptr);
  source.Set(Sample());
  ASSERT_EQ(source.Save(&lower), 1);
  lower.SeekToBegin();
  CString name;
  // Read only to move past the stored name; what follows is copied unchanged behind the lower-case
  // name.
  ReadFileString(&lower, name);
  CMemFile renamed;
  WriteFileString(&renamed, CString(u"ad_device_prop"));
  const ULONGLONG rest = lower.GetLength() - lower.GetPosition();
  std::string bytes(static_cast<std::size_t>(rest), '\0');
  lower.Read(bytes.data(), static_cast<UINT>(rest));
  renamed.Write(bytes.data(), static_cast<UINT>(rest));
  renamed.SeekToBegin();
  CKoyoSeqDeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&renamed), 1);
  // The path differs from the *.csv default, so it proves that the record was read and not
  // skipped.
  EXPECT_EQ(loaded.Get().importFile, u"/data/Prog.txt");
}

}  // namespace
}  // namespace nx::ksequence
