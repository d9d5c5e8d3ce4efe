/*
 * Runs the project's CSV import and export on real files in the scratch folder. Each test starts
 * from the sample project, writes CSV text to import.csv and passes the opened file to
 * project.ImportCSV with the object that receives the tags. Results are read back by looking tags
 * up by their full path and by comparing the logged events with the expected texts. The header
 * rows are built from the model's own column titles, not from literals.
 */
#include <string>
#include <vector>

#include "common/contract/tag_group.h"
#include "platform/files/text_file.h"
#include "platform/paths/paths.h"
#include "platform/ui/message_box.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

std::string Title(UINT id) { return paths::ToOs(static_cast<const WCHAR*>(model::TagText(id))); }

class CsvImportTest : public FilesTest {
 protected:
  // The device can be looked up only after BuildSample has made Channel1.Device1. BuildSample also
  // empties the event log, so the events a test takes come from its own import.
  CsvImportTest() {
    BuildSample();
    device = project.FindObject(u"Channel1.Device1", kRecordDevice);
  }
  // Imports the text into the target; false when the import ended by throwing.
  bool Import(const std::string& text, CTableObj* target) {
    WriteBytes("import.csv", std::vector<std::uint8_t>(text.begin(), text.end()));
    CStdioFile file(Path("import.csv").c_str(), CFile::modeRead);
    try {
      project.ImportCSV(file, target);
      // True means only that nothing was thrown: rows may still have been dropped or have given
      // invalid tags, so callers check the tags as well.
      return true;
    } catch (...) {
      return false;
    }
  }
  std::string Export(CTableObj* object) {
    {
      CStdioFile file(Path("export.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
      project.ExportCSV(file, object);
      // The file is closed before ReadBytes opens it again, so that everything written has reached
      // the disk.
      file.Close();
    }
    const auto bytes = ReadBytes("export.csv");
    return {bytes.begin(), bytes.end()};
  }
  CTag* Tag(const WCHAR* path) { return project.FindTag(path); }
  std::string NameAndAddress() { return Title(model::kTitleTagName) + "," + Title(model::kTitleAddress) + "\r\n"; }

  CTableObj* device = nullptr;
  ui::ScriptedMessageBoxes boxes;
};

TEST_F(CsvImportTest, OnlyNameAndAddressColumnsGiveTheDefaults) {
  // A comment line and an empty line may stand before the header. After the data rows an empty
  // line has another effect: it ends the import, as the next test shows.
  ASSERT_TRUE(Import("; a comment line\r\n\r\n" + NameAndAddress() + "Plain,R0010\r\n", device));
  CTag* tag = Tag(u"Channel1.Device1.Plain");
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->IsValid());
  EXPECT_TRUE(tag->IsReadWrite());
  EXPECT_EQ(CString(tag->GetAddress()), CString(u"R0010"));
}

TEST_F(CsvImportTest, RowChecksDropOrInvalidateRowsAndTheRestIsImported) {
  const std::string longName(257, 'n');
  // The limit is 256, so 257 characters is the shortest name that fails. The dot splits this name
  // into a group of 257 characters and a tag "T", so it is the group that is too long, not the
  // tag.
  const std::string longGroup = std::string(257, 'g') + ".T";
  const std::string description(100, 'd');
  const std::string header =
      Title(model::kTitleTagName) + "," + Title(model::kTitleAddress) + "," + Title(model::kTitleDescription) + "\r\n";
  ASSERT_TRUE(Import(header + "_T,R0001,\r\n" +                  // 1: dropped
                         longName + ",R0001,\r\n" +              // 2: dropped
                         longGroup + ",R0001,\r\n" +             // 3: dropped
                         "Empty,,\r\n" +                         // 4: invalid
                         "Bad,XYZ,\r\n" +                        // 5: invalid
                         "Long,R0002," + description + "\r\n" +  // 6: cut description
                         "\r\n" + "After,R0003,\r\n",            // an empty line ends the import
                     device));
  EXPECT_EQ(Tag(u"Channel1.Device1._T"), nullptr);
  // An invalid row still makes its tag, while a dropped row makes none; hence the null check
  // before IsValid.
  ASSERT_NE(Tag(u"Channel1.Device1.Empty"), nullptr);
  EXPECT_FALSE(Tag(u"Channel1.Device1.Empty")->IsValid());
  ASSERT_NE(Tag(u"Channel1.Device1.Bad"), nullptr);
  EXPECT_FALSE(Tag(u"Channel1.Device1.Bad")->IsValid());
  ASSERT_NE(Tag(u"Channel1.Device1.Long"), nullptr);
  EXPECT_EQ(CString(Tag(u"Channel1.Device1.Long")->GetDescription()), CString(std::u16string(64, u'd').c_str()));
  EXPECT_EQ(Tag(u"Channel1.Device1.After"), nullptr);
  // The numbers in the events count data rows from 1 without the header, so the row "Empty,," is
  // reported as 4.
  const auto logged = TakeEvents();
  auto has = [&](const std::u16string& text) { return std::find(logged.begin(), logged.end(), text) != logged.end(); };
  EXPECT_TRUE(has(MessageOf(model::kEvtCsvTagWithoutName, 1, u"_T")));
  EXPECT_TRUE(has(MessageOf(kEvtCsvTagNameTooLong, 2, 256)));
  EXPECT_TRUE(has(MessageOf(kEvtCsvGroupNameTooLong, 3, 256)));
  EXPECT_TRUE(has(MessageOf(kEvtCsvEmptyAddress, 4)));
}

TEST_F(CsvImportTest, AnExportedGroupImportsIntoAnotherGroupWithItsSubGroups) {
  auto* source = new CTagGroup();
  source->SetName(u"Source");
  ASSERT_EQ(static_cast<CDevice*>(device)->GetTagGroupTable()->Add(source) >= 0, true);
  // The dot in "Inner.Deep" makes the import create the group Inner below Source and put the tag
  // Deep in it.
  ASSERT_TRUE(Import(NameAndAddress() + "Top,R0004\r\nInner.Deep,R0005\r\n", source));
  ASSERT_NE(Tag(u"Channel1.Device1.Source.Inner.Deep"), nullptr);
  const std::string exported = Export(source);

  auto* target = new CTagGroup();
  target->SetName(u"Target");
  static_cast<CDevice*>(device)->GetTagGroupTable()->Add(target);
  ASSERT_TRUE(Import(exported, target));
  EXPECT_NE(Tag(u"Channel1.Device1.Target.Top"), nullptr);
  EXPECT_NE(Tag(u"Channel1.Device1.Target.Inner.Deep"), nullptr);
}

TEST_F(CsvImportTest, OtherRecordsAreRefused) {
  // The text is a header without rows, so it is the channel as a target that is refused and not a
  // row.
  EXPECT_FALSE(Import(NameAndAddress(), project.FindObject(u"Channel1", kRecordChannel)));
  EXPECT_ANY_THROW(Export(project.FindObject(u"Channel1", kRecordChannel)));
}

}  // namespace
}  // namespace nx::project::files::test
