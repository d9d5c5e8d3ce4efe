// The columns and records of GE variable export files: the comma-separated ".SNF" and ".CSV"
// exports, whose first line without "##" names the columns, and the tab-separated ".TXT"
// export with seven fixed columns and no header. A record holds the fields of one variable as
// the file spells them; what they mean is the importer's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::ge::varimport {

enum class FileType : int { Snf = 0, Txt = 1, Csv = 2 };

// The lines of an export are read up to this many characters; the rest of a line is dropped.
inline constexpr std::size_t kLineCharacters = 2046;

enum class Column {
  Ignored,
  Name,
  Address,
  Type,
  TypeAndLength,
  Description,
  Length,
  Dimension2,
  DataSource,
  Alias,
  StringLength,
};

struct ColumnLayout {
  std::vector<Column> columns;
  int columnsAfterDescription = 0;  // after the first description column
};

// The fixed columns of a ".TXT" export.
ColumnLayout TxtLayout();
// The columns a header line names, in order; consecutive commas make no empty name.
ColumnLayout HeaderLayout(std::u16string_view header);
// A header candidate: a line that holds no "##" after its leading white space.
bool IsHeaderLine(std::u16string_view line);

struct VariableRecord {
  std::u16string name;
  std::u16string address;
  std::u16string secondPart;  // the part after the comma of a quoted address
  bool hasSecondPart = false;
  std::u16string type;
  std::u16string description;
  std::u16string dataSource;
  std::u16string alias;
  int dimension1 = 0;
  int dimension2 = 0;
  int rawDimension1 = 0;  // the length column as it stands (symbolic variables)
  int stringLength = 0;
};

// Splits one data line. Nothing for a line that is no variable (a comment, a blank line, one
// that starts with another character). `quotedAddress` is the mark a quoted address sets and
// an alias line clears; it carries from line to line.
std::optional<VariableRecord> SplitRecord(std::u16string_view line, const ColumnLayout& layout, FileType type,
                                          bool& quotedAddress);

}  // namespace nx::ge::varimport
