// The device settings: defaults and their summary, the binary record of every version, bad
// records, the setters and a copy that shares its source's connection.
#include "drivers/clients/itclient/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/clients/itclient/connection.h"
#include "drivers/clients/itclient/tests/settings_record.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "platform/files/memory_file.h"

namespace nx::itclient {
namespace {

using tables::records::Write;

using kit::test::SavedRecord;

// Hands the bytes to the property's loader as a memory file. The loader reports a bad record by
// throwing an int, which becomes false here; an exception of another type passes through and fails
// the test.
bool Load(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    prop.Load(&file);
  } catch (int) {
    return false;
  }
  return true;
}

// The fields are initialised by position, so this argument order must match the order in
// RecordFields: two DWORDs swapped would still compile and only show up as wrong values.
std::vector<BYTE> Record(WORD version, DWORD method, const CString& folder, const CString& csv, DWORD options,
                         DWORD naming, DWORD mode, DWORD maxActive, DWORD remove) {
  return test::SettingsRecord(version, {method, folder, csv, options, naming, mode, maxActive, remove});
}

TEST(InTouchSettings, DefaultsAndTheirSummary) {
  CInTouchDeviceSettings settings(nullptr, nullptr);
  const DeviceSettings s = settings.Get();
  EXPECT_EQ(s.importMethod, kImportProject);
  EXPECT_EQ(s.projectFolder, u"");
  EXPECT_EQ(s.csvFile, u"*.csv");
  // Descriptions and system tags share this word. Value 3 has both on, which the first lines of
  // the summary below spell out.
  EXPECT_EQ(s.importOptions, 3u);
  EXPECT_EQ(s.tagNaming, kNamingEnhanced);
  EXPECT_EQ(s.updateMode, kUpdatePoll);
  EXPECT_EQ(s.maxActiveTime, 60000u);
  EXPECT_EQ(s.deleteInactive, 1u);
  CString text;
  settings.Describe(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nImport tags from current InTouch application\r\n"
            u"Import tag descriptions\r\n"
            u"Import system tags\r\n"
            u"Import tag naming: Enhanced\r\n"
            u"\r\nUpdate mode: Driver polls InTouch\r\n"
            u"Maximum active time: 60000 (ms)\r\n"
            u"Delete inactive tag handles.\r\n");
  CString shown;
  // The second route to the summary must give the same text as Describe.
  settings.GetSettingsText(shown);
  EXPECT_EQ(shown, text);
}

TEST(InTouchSettings, SummaryOfOtherSettings) {
  struct Case {
    DWORD method;
    const char16_t* folder;
    DWORD options;
    DWORD naming;
    DWORD mode;
    bool remove;
    const char16_t* expected;
  };
  // The update mode decides which lines follow it. Mode 0 shows the active time and the delete
  // choice, mode 2 the time alone and mode 1 neither, although `remove` is true in both of the
  // latter. For system tags, options 4 counts as on and options 1 as off, so a bit above the
  // lowest two is enough. An empty folder with method 0 reads as the current application.
  const Case cases[] = {
      {0, u"C:\\Apps\\Plant", 0, 0, 1, true,
       u"\r\nImport tags from InTouch application 'C:\\Apps\\Plant'\r\nDo not import tag descriptions\r\n"
       u"Do not import system tags\r\nImport tag naming: Legacy\r\n\r\nUpdate mode: Intouch notifies driver\r\n"},
      {1, u"", 4, 1, 2, true,
       u"\r\nImport tags from InTouch CSV file: 'tags.csv'\r\nDo not import tag descriptions\r\n"
       u"Import system tags\r\nImport tag naming: Enhanced\r\n\r\nUpdate mode: Combination\r\n"
       u"Maximum active time: 500 (ms)\r\n"},
      {0, u"", 1, 1, 0, false,
       u"\r\nImport tags from current InTouch application\r\nImport tag descriptions\r\nDo not import system tags\r\n"
       u"Import tag naming: Enhanced\r\n\r\nUpdate mode: Driver polls InTouch\r\nMaximum active time: 500 (ms)\r\n"
       u"Do not delete inactive tag handles\r\n"},
  };
  for (const Case& c : cases) {
    CInTouchDeviceSettings settings(nullptr, nullptr);
    // The CSV name and the time of 500 are in every record, so a line absent from the expected
    // text is one that the summary hides, not one whose value was never loaded.
    ASSERT_TRUE(Load(settings, Record(2, c.method, c.folder, u"tags.csv", c.options, c.naming, c.mode, 500, c.remove)));
    CString text;
    settings.Describe(text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), c.expected);
  }
}

TEST(InTouchSettings, EveryVersionLoadsAndSavesAsVersionTwo) {
  struct Case {
    WORD version;
    DeviceSettings expected;
  };
  // The same values are given to each version, but older layouts leave some out: version 0 has no
  // method, CSV file or naming, version 1 no naming. The method kImportCsv thus comes back as
  // kImportProject from version 0. Absent fields do not take the constructor's defaults either:
  // the CSV file becomes empty instead of *.csv, and the naming Legacy instead of Enhanced.
  const Case cases[] = {
      {0, {kImportProject, u"C:\\P", u"", 2, kNamingLegacy, 1, 900, 0}},
      {1, {kImportCsv, u"C:\\P", u"x.csv", 2, kNamingLegacy, 1, 900, 0}},
      {2, {kImportCsv, u"C:\\P", u"x.csv", 2, kNamingEnhanced, 1, 900, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CInTouchDeviceSettings settings(nullptr, nullptr);
    ASSERT_TRUE(Load(settings, Record(c.version, kImportCsv, u"C:\\P", u"x.csv", 2, kNamingEnhanced, 1, 900, 0)));
    const DeviceSettings s = settings.Get();
    EXPECT_EQ(s.importMethod, c.expected.importMethod);
    EXPECT_EQ(s.projectFolder, c.expected.projectFolder);
    EXPECT_EQ(s.csvFile, c.expected.csvFile);
    EXPECT_EQ(s.importOptions, c.expected.importOptions);
    EXPECT_EQ(s.tagNaming, c.expected.tagNaming);
    EXPECT_EQ(s.updateMode, c.expected.updateMode);
    EXPECT_EQ(s.maxActiveTime, c.expected.maxActiveTime);
    EXPECT_EQ(s.deleteInactive, c.expected.deleteInactive);
    EXPECT_EQ(settings.GetVersion(), 2);
    const DeviceSettings e = c.expected;
    // Saving writes the full version 2 layout whatever was loaded, so the bytes must equal a
    // version 2 record built from the expected values, filled-in fields included.
    EXPECT_EQ(SavedRecord(settings),
              Record(2, e.importMethod, e.projectFolder.c_str(), e.csvFile.c_str(), e.importOptions, e.tagNaming,
                     e.updateMode, e.maxActiveTime, e.deleteInactive));
  }
}

TEST(InTouchSettings, ShortRecordsAndBadTextLengthsFailTheLoad) {
  const std::vector<BYTE> whole = Record(2, 1, u"C:\\P", u"x.csv", 3, 1, 0, 60000, 1);
  // Tries each proper prefix, from no bytes to one byte short, so the cut falls inside every field
  // as well as between fields.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    CInTouchDeviceSettings settings(nullptr, nullptr);
    EXPECT_FALSE(Load(settings, std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<long>(size)))) << size;
  }
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 2);
  Write<DWORD>(&file, 0);
  // Follows the base words and the method, so it is read as the length of the folder text; no
  // characters come after it.
  Write<DWORD>(&file, 65536);
  CInTouchDeviceSettings settings(nullptr, nullptr);
  EXPECT_FALSE(Load(settings, file.Detach()));
}

TEST(InTouchSettings, SettersStoreOnlyChangesAndMarkThem) {
  CInTouchDeviceSettings settings(nullptr, nullptr);
  // These three calls repeat the defaults, and a setter that changes nothing must leave the
  // modified flag clear.
  settings.SetUpdateMode(kUpdatePoll);
  settings.SetMaxActiveTime(60000);
  settings.SetIncludeDescriptions(true);
  EXPECT_FALSE(settings.IsModified());
  // Each setter may touch only its own part of the options: 3 without system tags is 1, then
  // system tags on gives 3 again, and descriptions off leaves 2.
  settings.SetSystemTags(0);
  EXPECT_TRUE(settings.IsModified());
  EXPECT_EQ(settings.Get().importOptions, 1u);
  settings.SetSystemTags(1);
  settings.SetIncludeDescriptions(false);
  EXPECT_EQ(settings.Get().importOptions, 2u);
  settings.SetImportMethod(kImportCsv);
  settings.SetCsvFile(u"plant.csv");
  settings.SetProjectFolder(u"C:\\Plant");
  settings.SetUpdateMode(kUpdateCombination);
  settings.SetMaxActiveTime(1000);
  settings.SetDeleteInactive(false);
  const DeviceSettings s = settings.Get();
  EXPECT_EQ(s.importMethod, kImportCsv);
  EXPECT_EQ(s.csvFile, u"plant.csv");
  EXPECT_EQ(s.projectFolder, u"C:\\Plant");
  EXPECT_EQ(s.updateMode, kUpdateCombination);
  EXPECT_EQ(s.maxActiveTime, 1000u);
  EXPECT_EQ(s.deleteInactive, 0u);
}

TEST(InTouchSettings, ACopySharesItsSourcesConnection) {
  auto source = std::make_unique<CInTouchDeviceSettings>(nullptr, nullptr);
  // The values differ from the defaults, so the equal records below prove that the copy took them
  // from its source.
  ASSERT_TRUE(Load(*source, Record(1, 1, u"C:\\P", u"x.csv", 1, 0, 2, 5000, 0)));
  auto copy = std::make_unique<CInTouchDeviceSettings>(nullptr, source.get());
  EXPECT_EQ(copy->GetConnection(), source->GetConnection());
  EXPECT_EQ(SavedRecord(*copy), SavedRecord(*source));
  // Taking over the source's values in the constructor does not count as an edit.
  EXPECT_FALSE(copy->IsModified());
  // The point is added through the source, then the copy is destroyed: the shared connection must
  // outlive it with its points intact.
  const std::uint32_t point = source->GetConnection()->AddPoint(6);
  copy.reset();
  EXPECT_TRUE(source->GetConnection()->HasPoint(point));
  CInTouchDeviceSettings other(nullptr, nullptr);
  EXPECT_NE(other.GetConnection(), source->GetConnection());
}

}  // namespace
}  // namespace nx::itclient
