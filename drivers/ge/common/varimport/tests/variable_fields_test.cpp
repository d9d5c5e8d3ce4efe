#include "drivers/ge/common/varimport/variable_fields.h"

#include <gtest/gtest.h>

namespace {

using namespace nx::ge::varimport;

TEST(GeVariableFields, HeaderColumnsAndDescriptionPosition) {
  const ColumnLayout layout = HeaderLayout(u"Name,,Other,Description,IOAddress,MaxLength");
  EXPECT_EQ(layout.columns, (std::vector<Column>{Column::Name, Column::Ignored, Column::Description, Column::Address,
                                                 Column::StringLength}));
  EXPECT_EQ(layout.columnsAfterDescription, 2);
  EXPECT_FALSE(IsHeaderLine(u"  x ## y"));
  EXPECT_TRUE(IsHeaderLine(u"Name,DataType"));
}

TEST(GeVariableFields, RecordsOfCommaSeparatedLines) {
  const ColumnLayout layout = HeaderLayout(u"Name,IOAddress,DataType,Description,MaxLength,ArrayDimension1");
  struct Case {
    std::u16string_view line;
    std::u16string name, address, second, description;
    int stringLength, dimension1;
  };
  const Case kCases[] = {
      {u"A,%R1,INT,Plain,5,3", u"A", u"%R1", u"", u"Plain", 5, 3},
      {u"  \"Q,N\",%R1,INT", u"Q,N", u"%R1", u"", u"", 0, 0},
      {u"A,\"%R1,MAIN\",INT,\"x, \"\"y\",7,\"2\"", u"A", u"%R1", u"MAIN", u"x, \"\"y", 7, 2},
      {u"A,%R1,INT,\"Text\",1,1", u"A", u"%R1", u"", u"Text", 1, 1},
      {u"A,%R1,INT,\"a,b\",,", u"A", u"%R1", u"", u"a,b", 0, 0},
      {u"A,\"%R1\",INT,,,1", u"A", u"%R1", u"", u"", 0, 0},  // 1 with a quoted address: no array
  };
  for (const Case& c : kCases) {
    bool quoted = false;
    const std::optional<VariableRecord> record = SplitRecord(c.line, layout, FileType::Csv, quoted);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->name, c.name);
    EXPECT_EQ(record->address, c.address);
    EXPECT_EQ(record->secondPart, c.second);
    EXPECT_EQ(record->description, c.description);
    EXPECT_EQ(record->stringLength, c.stringLength);
    EXPECT_EQ(record->dimension1, c.dimension1);
  }
}

TEST(GeVariableFields, LinesThatAreNoVariables) {
  const ColumnLayout layout = HeaderLayout(u"Name,IOAddress");
  for (const std::u16string_view line : {u"", u"   ", u"##A,%R1", u"1A,%R1", u",A", u"-A"}) {
    bool quoted = false;
    EXPECT_FALSE(SplitRecord(line, layout, FileType::Snf, quoted).has_value());
  }
}

TEST(GeVariableFields, TabSeparatedTypeAndDimensions) {
  bool quoted = false;
  const auto record = SplitRecord(u"V\tINT[2, 3]\tx\ty\tGE FANUC PLC\t%R1\t\"d\"", TxtLayout(), FileType::Txt, quoted);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->type, u"INT");
  EXPECT_EQ(record->dimension1, 2);
  EXPECT_EQ(record->dimension2, 3);
  EXPECT_EQ(record->dataSource, u"GE FANUC PLC");
  EXPECT_EQ(record->description, u"\"d\"");
}

}  // namespace
