#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag.h"
#include "platform/files/text_file.h"
#include "platform/ui/message_box.h"
#include "server/model/tags/csv_fields.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"
#include "server/model/tags/tests/tag_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using nx::model::test::TagTestEnvironment;
using nx::test::ServerMessage;

const std::string kHeader =
    "Tag Name,Address,Data Type,Respect Data Type,Client Access,Scan Rate,Scaling,Raw Low,Raw High,Scaled Low,"
    "Scaled High,Scaled Data Type,Clamp Low,Clamp High,Eng Units,Description,Negate Value\r\n";

CTag* NewTag(const WCHAR* name, const WCHAR* address, DATATYPE type) {
  auto* tag = new CTag(true);
  tag->SetName(name);
  tag->SetAddress(address);
  tag->SetRawDataType(type);
  return tag;
}

CTag* ScaledTag() {
  CTag* tag = NewTag(u"T2", u"R2", DATATYPE_SHORT);
  tag->SetRespectGUIDataType(1);
  tag->SetReadWrite(0);
  tag->SetScanRate(250);
  CScaling s;
  s.Type = CScaling::kLinear;
  s.ScaledLow = 0.5;
  s.ScaledHigh = 1234567;
  s.ScaledDataType = DATATYPE_FLOAT;
  s.ClampLow = true;
  s.Units = u"kg";
  tag->SetScaling(&s);
  return tag;
}

class TagCsvTest : public ::testing::Test {
 protected:
  std::string Export(CTagTable& table, const WCHAR* prefix = u"") {
    {
      CStdioFile file(dir.Wide("tags.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
      table.ExportCSV(&file, prefix);
    }
    return dir.ReadAll("tags.csv");
  }
  // Imports the text; false when the import was abandoned.
  bool Import(CTagTable& table, const std::string& text) {
    dir.WriteAll("import.csv", text);
    CStdioFile file(dir.Wide("import.csv").c_str(), CFile::modeRead);
    try {
      table.ImportCSV(&file);
      return true;
    } catch (int) {
      return false;
    }
  }
  CTag* TagAt(CTagTable& table, int index) { return static_cast<CTag*>(table.GetAt(index)); }
  std::u16string BoxText() const {
    const auto shown = boxes.Boxes();
    return shown.empty() ? u"" : shown.back().text;
  }

  TagTestEnvironment env;
  TempFolder dir;
  nx::ui::ScriptedMessageBoxes boxes;
};

TEST_F(TagCsvTest, ExportWritesTheHeaderAndOneLinePerTag) {
  CTagTable table;
  CTag* plain = NewTag(u"T1", u"R1", DATATYPE_WORD);
  plain->SetDescription(u"first");
  table.Add(plain);
  table.Add(ScaledTag());
  EXPECT_EQ(Export(table),
            kHeader +
                "\"T1\",\"R1\",Word,0,R/W,100,,,,,,,,,,\"first\",\r\n"
                "\"T2\",\"R2\",Short,1,RO,250,Linear,0,1000,0.5,1.23457E+006,Float,1,0,\"kg\",\"\",0\r\n");
}

TEST_F(TagCsvTest, ExportWithAPrefixWritesPathsAndNoHeader) {
  CTagTable table;
  table.Add(NewTag(u"T2", u"R2", DATATYPE_WORD));
  EXPECT_EQ(Export(table, u"G.H"), "\"G.H.T2\",\"R2\",Word,0,R/W,100,,,,,,,,,,\"\",\r\n");
}

TEST_F(TagCsvTest, ExportQuotesTextsThatHoldTheDelimiterOrQuotes) {
  CTagTable table;
  CTag* tag = NewTag(u"T1", u"R1", DATATYPE_WORD);
  tag->SetDescription(u"say \"hi\", twice");
  table.Add(tag);
  env.settings.delimiter = u';';
  EXPECT_NE(Export(table).find("\"say \"\"hi\"\", twice\";"), std::string::npos);
}

TEST_F(TagCsvTest, ExportedTagsImportAsTheSameTags) {
  for (WCHAR delimiter : {u',', u';'}) {
    env.settings.delimiter = delimiter;
    CTagTable table;
    CTag* tricky = NewTag(u"Tricky", u"R\"1\";2,3", DATATYPE_LONG_ARRAY);
    tricky->SetDescription(u"  a, \"quoted\"; text ");
    tricky->SetScanRate(12340);
    table.Add(tricky);
    CTag* scaled = ScaledTag();
    CScaling s = *scaled->GetScaling();
    s.ScaledHigh = 250;
    s.Type = CScaling::kSquareRoot;
    s.NegateValue = true;
    s.Units = u"\"deg\";C,";
    scaled->SetScaling(&s);
    table.Add(scaled);

    CTagTable imported;
    ASSERT_TRUE(Import(imported, Export(table)));
    ASSERT_EQ(imported.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
      CTag* a = TagAt(table, i);
      CTag* b = TagAt(imported, i);
      EXPECT_EQ(CString(b->GetName()), CString(a->GetName()));
      EXPECT_EQ(CString(b->GetAddress()), CString(a->GetAddress()));
      EXPECT_EQ(CString(b->GetDescription()), CString(a->GetDescription()));
      EXPECT_EQ(b->GetRawDataType(), a->GetRawDataType());
      EXPECT_EQ(b->GetScanRate(), a->GetScanRate());
      EXPECT_EQ(b->IsReadWrite(), a->IsReadWrite());
      EXPECT_EQ(b->GetRespectGUIDataType(), a->GetRespectGUIDataType());
      ASSERT_EQ(b->GetScaling() != nullptr, a->GetScaling() != nullptr);
      if (a->GetScaling() != nullptr) {
        EXPECT_TRUE(*b->GetScaling() == *a->GetScaling());
      }
    }
  }
}

TEST_F(TagCsvTest, ImportTakesAnySubsetOfColumnsInAnyOrder) {
  CTagTable table;
  ASSERT_TRUE(Import(table, "; exported tags\n\n   \naddress,TAG NAME\n\"R7\",\"Seven\"\n"));
  ASSERT_EQ(table.GetCount(), 1);
  CTag* tag = TagAt(table, 0);
  EXPECT_EQ(CString(tag->GetName()), CString(u"Seven"));
  EXPECT_EQ(CString(tag->GetAddress()), CString(u"R7"));
  EXPECT_EQ(tag->GetRawDataType(), DATATYPE_DEFAULT);
  EXPECT_TRUE(tag->IsReadWrite());
  EXPECT_EQ(tag->GetScanRate(), 100u);
  EXPECT_FALSE(tag->IsValid()) << "imported tags are not checked";
}

TEST_F(TagCsvTest, FieldRulesOnImport) {
  CTagTable table;
  ASSERT_TRUE(Import(table,
                     "Tag Name,Client Access,Description,Scaling,Raw High,Scaled Data Type,Scan Rate\n"
                     "A,rw,  lead and trail  ,None,50,Float,5\n"
                     "B,ro,\"x,y\",Linear,50,BCD,1005\n"
                     "C,R/W,ab\"\"cd,linear,,Byte,\n"));
  ASSERT_EQ(table.GetCount(), 3);
  CTag* a = TagAt(table, 0);
  EXPECT_TRUE(a->IsReadWrite()) << "rw is no access text";
  EXPECT_EQ(CString(a->GetDescription()), CString(u"lead and trail  "));
  EXPECT_EQ(a->GetScaling(), nullptr) << "type none makes no scaling whatever the other fields say";
  EXPECT_EQ(a->GetScanRate(), 10u);
  CTag* b = TagAt(table, 1);
  EXPECT_FALSE(b->IsReadWrite());
  EXPECT_EQ(CString(b->GetDescription()), CString(u"x,y"));
  ASSERT_NE(b->GetScaling(), nullptr);
  EXPECT_EQ(b->GetScaling()->RawHigh, 50);
  EXPECT_EQ(b->GetScaling()->ScaledDataType, DATATYPE_DOUBLE) << "BCD is no scaled type";
  EXPECT_EQ(b->GetScanRate(), 1000u);
  CTag* c = TagAt(table, 2);
  EXPECT_EQ(CString(c->GetDescription()), CString(u"abcd")) << "two quotes outside quotes give nothing";
  EXPECT_EQ(c->GetScaling()->RawHigh, 1000) << "an empty field changes nothing";
  EXPECT_EQ(c->GetScaling()->ScaledDataType, DATATYPE_BYTE);
}

TEST_F(TagCsvTest, SemicolonDelimiterKeepsCommasInFields) {
  env.settings.delimiter = u';';
  CTagTable table;
  ASSERT_TRUE(Import(table, "Tag Name;Description\nT;a,b\n"));
  EXPECT_EQ(CString(TagAt(table, 0)->GetDescription()), CString(u"a,b"));
}

TEST_F(TagCsvTest, RowsWithoutNamesAreNumberedAndImportedTagsComeFirst) {
  CTagTable table;
  table.Add(NewTag(u"Aardvark", u"R0", DATATYPE_WORD));
  ASSERT_TRUE(Import(table, "Tag Name,Address\n,R1\n\"\",R2\nZeta,R3\n\nLater,R4\n"));
  ASSERT_EQ(table.GetCount(), 4) << "the import stops at the first empty line";
  EXPECT_EQ(CString(TagAt(table, 0)->GetName()), CString(u"Tag1"));
  EXPECT_EQ(CString(TagAt(table, 1)->GetName()), CString(u"Tag2"));
  EXPECT_EQ(CString(TagAt(table, 2)->GetName()), CString(u"Zeta"));
  EXPECT_EQ(CString(TagAt(table, 3)->GetName()), CString(u"Aardvark"));
}

TEST_F(TagCsvTest, HeaderFaultsAbandonTheImportWithTheirMessage) {
  struct Case {
    std::string header;
    std::u16string box;
  };
  const Case cases[] = {
      {"Tag Name,Colour\n", ServerMessage(nx::model::kMsgCsvUnknownTitle, u"Colour")},
      {"Tag Name,ADDRESS,Address\n", ServerMessage(nx::model::kMsgCsvDuplicateTitle, u"Address")},
      {"Tag Name," + std::string(64, 'x') + "\n", ServerMessage(nx::model::kMsgCsvTitleTooLong)},
  };
  for (const Case& c : cases) {
    CTagTable table;
    EXPECT_FALSE(Import(table, c.header + "T,R1\n")) << c.header;
    EXPECT_EQ(BoxText(), c.box);
    EXPECT_EQ(table.GetCount(), 0);
  }
  const std::size_t shown = boxes.Boxes().size();
  CTagTable table;
  EXPECT_FALSE(Import(table, "; only a comment\n")) << "no header: abandoned";
  EXPECT_EQ(boxes.Boxes().size(), shown) << "without a message";
}

TEST_F(TagCsvTest, ATooLongFieldStopsTheImportAndKeepsEarlierRows) {
  CTagTable table;
  EXPECT_FALSE(Import(table, "Tag Name,Description\nA,ok\nB," + std::string(1024, 'd') + "\nC,never\n"));
  EXPECT_EQ(BoxText(), ServerMessage(nx::model::kMsgCsvFieldTooLong, 2));
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(CString(TagAt(table, 0)->GetName()), CString(u"A"));
}

TEST(CsvFieldsTest, ReadingRules) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> fields;
  };
  const Case cases[] = {
      {u"a,b\n", {u"a", u"b"}},
      {u"a,\n", {u"a", u""}},
      {u"  x  ,\"y,z\"\n", {u"x  ", u"y,z"}},
      {u"\"\"\"\",q\"\"r", {u"\"", u"qr"}},
      {u"pre\"mid,dle\"post", {u"premid,dlepost"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> fields;
    std::size_t position = 0;
    while (auto field = nx::model::csv::ReadField(c.line, position, u',', 100)) fields.push_back(field->text);
    EXPECT_EQ(fields, c.fields);
  }
  std::size_t position = 0;
  const auto cut = nx::model::csv::ReadField(u"abcdef", position, u',', 4);
  EXPECT_TRUE(cut->tooLong);
  EXPECT_EQ(cut->text, u"abc");
}

TEST(CsvFieldsTest, WritingQuotesOnlyWhereNeeded) {
  EXPECT_EQ(nx::model::csv::WriteField(u"plain", u',', false), u"plain");
  EXPECT_EQ(nx::model::csv::WriteField(u"plain", u',', true), u"\"plain\"");
  EXPECT_EQ(nx::model::csv::WriteField(u"a;b", u';', false), u"\"a;b\"");
  EXPECT_EQ(nx::model::csv::WriteField(u"say \"x\"", u',', true), u"\"say \"\"x\"\"\"");
}

}  // namespace
