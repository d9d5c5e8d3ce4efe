// The tag import from small WindLDR tag information files: each model's translation, the
// counters' and timers' preset and output tags, mended names, quoting, descriptions cut or left
// out, records skipped with their messages, the empty line that ends the file, a last record
// without a line end, and a file that cannot be opened.
#include "drivers/plc_protocols/drv_idec_serial/tag_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "tests/support/temp_folder.h"

namespace nx::idec {
namespace {

struct Imported {
  std::vector<GeneratedTagEntry> tags;
  std::vector<std::u16string> log;
};

Imported Import(const std::string& contents, Model model, bool descriptions = true) {
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container, descriptions);
  Imported imported;
  EXPECT_TRUE(ImportTagRecords(contents, model, builder,
                               [&](const std::u16string& text, int) { imported.log.push_back(text); }));
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    imported.tags.push_back(entry);
  }
  return imported;
}

std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

bool Logged(const Imported& imported, std::u16string_view start) {
  for (const auto& line : imported.log) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

TEST(IdecTagImport, ARegisterOnAMicroSmartAndNotOnAMicro1) {
  const Imported smart = Import("Pump1\tD0010\tFlow\r\n", Model::MicroSmart);
  ASSERT_EQ(smart.tags.size(), 1u);
  EXPECT_EQ(Text(smart.tags[0].name), u"Pump1");
  EXPECT_EQ(Text(smart.tags[0].address), u"DW0010");
  EXPECT_EQ(Text(smart.tags[0].description), u"Flow");
  EXPECT_EQ(smart.tags[0].dataType, DATATYPE_WORD);
  EXPECT_EQ(smart.tags[0].access, 1u);
  EXPECT_EQ(smart.tags[0].scanRate, 100u);
  EXPECT_EQ(smart.tags[0].scaledDataType, DATATYPE_DOUBLE);
  EXPECT_EQ(Text(Import("Pump1\tD0010\tFlow\r\n", Model::MicroSmart, false).tags.at(0).description), u"");

  const Imported micro1 = Import("Pump1\tD0010\tFlow\r\n", Model::Micro1);
  EXPECT_TRUE(micro1.tags.empty());
  EXPECT_TRUE(Logged(micro1, u"Tag \"Pump1\" not imported because model does not support type."));
}

TEST(IdecTagImport, ACounterGetsItsPresetAndOutput) {
  const Imported imported = Import("Cnt 1\tC005\tParts\n", Model::Micro3);
  ASSERT_EQ(imported.tags.size(), 3u);
  EXPECT_TRUE(Logged(imported, u"Imported tag name \"Cnt 1\" is invalid.  Name changed to \"Cnt_1\"."));
  EXPECT_EQ(Text(imported.tags[0].name), u"Cnt_1");
  EXPECT_EQ(Text(imported.tags[0].address), u"CW005");
  EXPECT_EQ(imported.tags[0].access, 0u);
  EXPECT_EQ(Text(imported.tags[1].name), u"Cnt_1_Preset");
  EXPECT_EQ(Text(imported.tags[1].address), u"CP005");
  EXPECT_EQ(imported.tags[1].dataType, DATATYPE_WORD);
  EXPECT_EQ(imported.tags[1].access, 1u);
  EXPECT_EQ(Text(imported.tags[1].description), u"");
  EXPECT_EQ(Text(imported.tags[2].name), u"Cnt_1_Output");
  EXPECT_EQ(Text(imported.tags[2].address), u"C005");
  EXPECT_EQ(imported.tags[2].dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(imported.tags[2].access, 0u);
}

TEST(IdecTagImport, TranslationsPerModel) {
  struct Case {
    Model model;
    const char* address;
    const char16_t* imported;  // null: not imported
    DATATYPE type;
  };
  const Case cases[] = {
      {Model::Micro1, "R12", u"R12", DATATYPE_BOOLEAN}, {Model::Micro3, "R12", u"RW12", DATATYPE_WORD},
      {Model::Fa2, "R12", u"RB12", DATATYPE_BYTE},      {Model::OpenNet, "L100", u"L100", DATATYPE_WORD},
      {Model::Micro3, "L100", nullptr, DATATYPE_WORD},  {Model::Fa2, "i5", u"I5", DATATYPE_BOOLEAN},
      {Model::Fa2, "X5", nullptr, DATATYPE_WORD},       {Model::Fa2, "t3", u"TW3", DATATYPE_WORD},
  };
  for (const Case& c : cases) {
    const Imported imported = Import(std::string("Tag\t") + c.address + "\n", c.model);
    if (c.imported == nullptr) {
      EXPECT_TRUE(imported.tags.empty()) << c.address;
      continue;
    }
    ASSERT_FALSE(imported.tags.empty()) << c.address;
    EXPECT_EQ(Text(imported.tags[0].address), c.imported);
    EXPECT_EQ(imported.tags[0].dataType, c.type) << c.address;
  }
  // Lower case is translated, but only an upper-case C or T as written gets the two more.
  EXPECT_EQ(Import("Tag\tt3\n", Model::Fa2).tags.size(), 1u);
}

TEST(IdecTagImport, RecordsSkippedAndCut) {
  const std::string longName(32, 'N');
  const std::string longDescription(70, 'd');
  const Imported imported =
      Import(longName + "\tD1\n" + "OnlyName\n" + "Digit\t100\n" + "Long\tD2\t" + longDescription + "\n" +
                 std::string(140, 'x') + "\n" + "\"Tab\tName\"\tD3\n" + "  Blank\t D4\n",
             Model::MicroSmart);
  EXPECT_TRUE(Logged(imported, u"Error parsing import file record number 1."));
  EXPECT_TRUE(Logged(imported, u"Error parsing import file record number 2."));
  EXPECT_FALSE(Logged(imported, u"Tag \"Digit\""));
  EXPECT_TRUE(Logged(imported, u"Description truncated for import file record number 4."));
  EXPECT_TRUE(Logged(imported, u"Import file record 5 could not be processed due to buffer overflow."));
  ASSERT_EQ(imported.tags.size(), 3u);
  EXPECT_EQ(Text(imported.tags[0].description).size(), 64u);
  EXPECT_EQ(Text(imported.tags[1].name), u"Tab_Name");
  EXPECT_EQ(Text(imported.tags[2].name), u"Blank");
  EXPECT_EQ(Text(imported.tags[2].address), u"DW4");
}

TEST(IdecTagImport, AnEmptyLineEndsTheFileAndALastRecordWithoutALineEndIsImported) {
  EXPECT_EQ(Import("A\tD1\n\nB\tD2\n", Model::MicroSmart).tags.size(), 1u);
  const Imported last = Import("A\tD1\r\nB\tD2", Model::MicroSmart);
  ASSERT_EQ(last.tags.size(), 2u);
  EXPECT_EQ(Text(last.tags[1].address), u"DW2");
}

TEST(IdecTagImport, AFileIsReadOrItsErrorLogged) {
  const TempFolder dir;
  dir.WriteAll("tags.txt", "Pump1\tD0010\tFlow\r\n");
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container, true);
  std::vector<std::u16string> log;
  const kit::ImportLog into = [&](const std::u16string& text, int) { log.push_back(text); };
  EXPECT_TRUE(ImportTagFile(dir.Wide("tags.txt"), Model::MicroSmart, builder, into));
  EXPECT_EQ(container.GetCount(), 1);
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log[0].starts_with(u"Importing tag database from file: '"));
  log.clear();
  EXPECT_FALSE(ImportTagFile(dir.Wide("missing.txt"), Model::MicroSmart, builder, into));
  EXPECT_EQ(log.size(), 2u) << "what is imported, then the file's error";
}

}  // namespace
}  // namespace nx::idec
