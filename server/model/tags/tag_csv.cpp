// CSV export and import of a tag table: one header line of column titles, then one line per
// tag. The import takes any subset of the columns in any order, as its header says.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/tag.h"
#include "common/tables/table_lock.h"
#include "platform/files/text_file.h"
#include "platform/text/compare.h"
#include "platform/text/numbers.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/csv_fields.h"
#include "server/model/tags/csv_file.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_services.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"

namespace {

using namespace nx::model;

// The order is the column order of an exported file: kTitleIds, HeaderLine and TagLine all follow
// it. Each value is also an index into Titles(), which is how the import gets from a title back to
// its column. kScalingType to kUnits must stay adjacent, because TagLine loops over that range.
enum Column : std::size_t {
  kName,
  kAddress,
  kDataType,
  kRespectDataType,
  kClientAccess,
  kScanRate,
  kScalingType,
  kRawLow,
  kRawHigh,
  kScaledLow,
  kScaledHigh,
  kScaledDataType,
  kClampLow,
  kClampHigh,
  kUnits,
  kDescription,
  kNegateValue,
  kColumnCount,
};

constexpr std::array<UINT, kColumnCount> kTitleIds{
    kTitleTagName,  kTitleAddress,   kTitleDataType, kTitleRespectDataType, kTitleClientAccess, kTitleScanRate,
    kTitleScaling,  kTitleRawLow,    kTitleRawHigh,  kTitleScaledLow,       kTitleScaledHigh,   kTitleScaledDataType,
    kTitleClampLow, kTitleClampHigh, kTitleUnits,    kTitleDescription,     kTitleNegateValue,
};

using csv::kMaxFieldChars;
using csv::kMaxTitleChars;
using csv::LineReader;

const WCHAR* const kReadWrite = u"R/W";
const WCHAR* const kReadOnly = u"RO";

// The column titles, loaded once and cut to their longest length.
const std::array<CString, kColumnCount>& Titles() {
  // Built on the first call and then shared. Export and import use the same shortened titles, so a
  // title that was cut when written is still recognised when read.
  static const std::array<CString, kColumnCount> titles = [] {
    std::array<CString, kColumnCount> loaded;
    for (std::size_t i = 0; i < kColumnCount; ++i) loaded[i] = TagText(kTitleIds[i]).Left(kMaxTitleChars);
    return loaded;
  }();
  return titles;
}

// ---- export ----

class LineWriter {
 public:
  explicit LineWriter(WCHAR delimiter) : m_delimiter(delimiter) {}

  void Text(const WCHAR* text, bool quote = false) {
    Separate();
    m_line += csv::WriteField(text, m_delimiter, quote);
  }
  template <typename... Args>
  void Formatted(const WCHAR* format, Args... args) {
    CString text;
    text.Format(format, args...);
    Text(text);
  }
  void Empty() { Separate(); }
  std::u16string Finish() { return m_line + u'\n'; }

 private:
  // Puts the delimiter before every field but the first. The flag is needed because an empty first
  // field leaves m_line empty: with a comma, Empty() and then Text(u"A") must give ",A", not "A".
  void Separate() {
    if (m_started) m_line += m_delimiter;
    m_started = true;
  }

  WCHAR m_delimiter;
  bool m_started = false;
  std::u16string m_line;
};

std::u16string HeaderLine(WCHAR delimiter) {
  LineWriter line(delimiter);
  for (const CString& title : Titles()) line.Text(title);
  return line.Finish();
}

// Must emit exactly one field per Column, in that order, or the values slide under the wrong
// titles.
std::u16string TagLine(CTag& tag, const CString& prefix, WCHAR delimiter) {
  LineWriter line(delimiter);
  // A tag of a group is written with its path: prefix "Pumps.North" and name "Speed" give
  // "Pumps.North.Speed". Tags exported without a prefix carry the bare name.
  line.Text(prefix.IsEmpty() ? CString(tag.GetName()) : prefix + u'.' + tag.GetName(), true);
  line.Text(tag.GetAddress(), true);
  // The project-file name keeps an array type an array ("Word Array"); the import reads
  // both forms.
  line.Text(DataTypeToText(tag.GetRawDataType()));
  line.Formatted(u"%d", tag.GetRespectGUIDataType());
  line.Text(tag.IsReadWrite() ? kReadWrite : kReadOnly);
  line.Formatted(u"%u", tag.GetScanRate());
  const CScaling* scaling = tag.GetScaling();
  if (scaling != nullptr) {
    line.Text(CScaling::GetScalingTypeName(scaling->Type));
    line.Formatted(u"%G", scaling->RawLow);
    line.Formatted(u"%G", scaling->RawHigh);
    line.Formatted(u"%G", scaling->ScaledLow);
    line.Formatted(u"%G", scaling->ScaledHigh);
    line.Text(DataTypeName(scaling->ScaledDataType));
    line.Formatted(u"%u", scaling->ClampLow ? 1u : 0u);
    line.Formatted(u"%u", scaling->ClampHigh ? 1u : 0u);
    line.Text(scaling->Units, true);
  } else {
    // Without a scaling, nine empty fields hold the places from kScalingType to kUnits, so that
    // the description still lands in its own column.
    for (Column c = kScalingType; c <= kUnits; c = static_cast<Column>(c + 1)) line.Empty();
  }
  line.Text(tag.GetDescription(), true);
  // Stands apart from the other scaling fields because its column comes after the description.
  if (scaling != nullptr)
    line.Formatted(u"%u", scaling->NegateValue ? 1u : 0u);
  else
    line.Empty();
  return line.Finish();
}

// ---- import ----

// Why an import was abandoned: the message box to show (none for 0) with its arguments.
struct ImportFault {
  // Id 0 is still a fault: no box appears, but ImportCSV throws for it as for the others.
  explicit ImportFault(UINT id = 0, int rowNumber = 0, const CString& argument = CString())
      : messageId(id), row(rowNumber), text(argument) {}
  UINT messageId;
  int row;
  CString text;
};

// The columns of the header line.
std::optional<ImportFault> ReadHeader(const std::u16string& line, WCHAR delimiter, std::vector<Column>& columns) {
  std::vector<std::size_t> indexes;
  if (std::optional<csv::HeaderFault> fault = csv::ReadHeader(line, delimiter, Titles(), indexes)) {
    return ImportFault(fault->messageId, 0, fault->title.c_str());
  }
  for (const std::size_t index : indexes) columns.push_back(static_cast<Column>(index));
  return std::nullopt;
}

bool IsTrue(const std::u16string& text) { return nx::text::ParseLong(text).value != 0; }
double Real(const std::u16string& text) { return nx::text::ParseDouble(text).value; }

// Applies one non-empty field to the tag, or to the scaling gathered for it.
void ApplyField(Column column, const std::u16string& text, CTag& tag, CScaling& scaling) {
  const WCHAR* chars = text.c_str();
  switch (column) {
    case kName:
      tag.SetName(chars);
      break;
    case kAddress:
      tag.SetAddress(chars);
      break;
    case kDataType:
      // Text that names no known type leaves the type the new tag already has; the row is not
      // rejected.
      if (const DATATYPE type = TextToDataType(chars); type != DATATYPE_DEFAULT) tag.SetRawDataType(type);
      break;
    case kRespectDataType:
      tag.SetRespectGUIDataType(IsTrue(text) ? 1 : 0);
      break;
    case kClientAccess:
      // Case does not matter, and any other text leaves the tag's access as it was.
      if (nx::text::CompareNoCase(text, kReadWrite) == 0) tag.SetReadWrite(1);
      if (nx::text::CompareNoCase(text, kReadOnly) == 0) tag.SetReadWrite(0);
      break;
    case kScanRate:
      tag.SetScanRate(static_cast<DWORD>(nx::text::ParseLong(text).value));
      break;
    case kScalingType:
      scaling.Type = CScaling::GetScalingTypeFromName(chars);
      break;
    case kRawLow:
      scaling.RawLow = Real(text);
      break;
    case kRawHigh:
      scaling.RawHigh = Real(text);
      break;
    case kScaledLow:
      scaling.ScaledLow = Real(text);
      break;
    case kScaledHigh:
      scaling.ScaledHigh = Real(text);
      break;
    case kScaledDataType:
      // These types are not taken as a scaled type, nor is an unknown name; the scaling then keeps
      // the type it had.
      switch (const DATATYPE type = ParseDataTypeName(chars)) {
        case DATATYPE_DEFAULT:
        case DATATYPE_STRING:
        case DATATYPE_BOOLEAN:
        case DATATYPE_BCD:
        case DATATYPE_LBCD:
          break;
        default:
          scaling.ScaledDataType = type;
      }
      break;
    case kClampLow:
      scaling.ClampLow = IsTrue(text);
      break;
    case kClampHigh:
      scaling.ClampHigh = IsTrue(text);
      break;
    case kUnits:
      scaling.Units = chars;
      break;
    case kDescription:
      tag.SetDescription(chars);
      break;
    case kNegateValue:
      scaling.NegateValue = IsTrue(text);
      break;
    case kColumnCount:
      break;
  }
}

// Fills the tag from one row; a fault when a field is too long.
std::optional<ImportFault> ReadRow(const std::u16string& line, int row, const std::vector<Column>& columns,
                                   WCHAR delimiter, CTag& tag) {
  // Collected apart from the tag because the columns may come in any order: RawLow can be read
  // before the scaling type that decides whether it counts. It starts from the defaults for each
  // row, so nothing carries over from the row before.
  CScaling scaling;
  std::size_t position = 0;
  for (Column column : columns) {
    const std::optional<csv::Field> field = csv::ReadField(line, position, delimiter, kMaxFieldChars + 1);
    // A row may be shorter than the header. The remaining columns are then not applied, and the
    // tag and scaling keep their initial values for them.
    if (!field) break;
    if (field->tooLong) return ImportFault(kMsgCsvFieldTooLong, row);
    // An empty field means "not given": an empty RawHigh keeps the scaling's default instead of
    // becoming 0.
    if (!field->text.empty()) ApplyField(column, field->text, tag, scaling);
  }
  // Limits, units and flags are dropped when the type is missing or is neither of these two.
  if (scaling.Type == CScaling::kLinear || scaling.Type == CScaling::kSquareRoot) tag.SetScaling(&scaling);
  return std::nullopt;
}

// Gives the tag a name unique in the table and adds it; a fault when that cannot be done.
// The table stays sorted while the rows are read, so that the names are found.
std::optional<ImportFault> PlaceTag(CTagTable& table, CTag& tag, int row) {
  CString name(tag.GetName());
  if (name.IsEmpty()) name = u"Tag1";
  // Done before Add, so a name already in the table leads to a new name for the imported tag and
  // the existing tag stays.
  if (!table.MakeUniqueName(name)) return ImportFault(kMsgCsvCannotAddTag, row, name);
  tag.SetName(name);
  if (table.Add(&tag) < 0) return ImportFault(kMsgCsvCannotAddTag, row, name);
  return std::nullopt;
}

// Moves the imported tags to the start of the table, in the order of the file.
void PutInFileOrder(CTagTable& table, const std::vector<CTag*>& imported) {
  // Before each round the first `position` places already hold the right tags, so the search can
  // start there. With the file order B, A and the sorted table A, B, X, round 0 moves B from place
  // 1 to 0, giving B, A, X, and round 1 finds A already at place 1. Tags that were not imported
  // end up after the imported ones in their former order.
  for (int position = 0; position < static_cast<int>(imported.size()); ++position) {
    for (int i = position; i < table.GetCount(); ++i) {
      if (table.GetAt(i) != imported[position]) continue;
      table.RemoveAt(i);
      table.InsertAt(position, imported[position]);
      break;
    }
  }
}

std::optional<ImportFault> ImportRows(CTagTable& table, LineReader& reader, const std::vector<Column>& columns,
                                      WCHAR delimiter, std::vector<CTag*>& imported) {
  int row = 0;
  while (std::optional<std::u16string> line = reader.Piece()) {
    // An empty line ends the import without a fault; rows after it are not read.
    if (*line == u"\n") break;
    ++row;
    auto* tag = static_cast<CTag*>(table.CreateRecord());
    if (tag == nullptr) return ImportFault(kMsgCsvCannotCreateTag, row);
    std::optional<ImportFault> fault = ReadRow(*line, row, columns, delimiter, *tag);
    if (!fault) fault = PlaceTag(table, *tag, row);
    if (fault) {
      // The tag is not in the table on either path to here, as ReadRow runs before Add and
      // PlaceTag reports a fault only when Add did not take it. It still belongs to this function.
      // After a successful Add it must not be deleted here.
      delete tag;
      return fault;
    }
    imported.push_back(tag);
  }
  return std::nullopt;
}

std::optional<ImportFault> ImportTags(CTagTable& table, CStdioFile& file, WCHAR delimiter) {
  LineReader reader(file);
  const std::optional<std::u16string> header = reader.Header();
  if (!header) return ImportFault();  // no header: nothing to say
  std::vector<Column> columns;
  if (std::optional<ImportFault> fault = ReadHeader(*header, delimiter, columns)) return fault;

  // Rows read before a fault stay in the table.
  std::vector<CTag*> imported;
  std::optional<ImportFault> fault = ImportRows(table, reader, columns, delimiter, imported);
  // Runs after a fault too, so the rows that did get in also stand in file order. It has to wait
  // until all rows are read, because it gives up the sorting that PlaceTag's name lookup needs.
  PutInFileOrder(table, imported);
  return fault;
}

void ShowFault(const ImportFault& fault) {
  // The arguments passed must fit the placeholders of each message, so a new message that takes
  // arguments needs its own case.
  switch (fault.messageId) {
    case 0:
      break;
    case kMsgCsvUnknownTitle:
    case kMsgCsvDuplicateTitle:
      MessageBoxById(fault.messageId, static_cast<const WCHAR*>(fault.text));
      break;
    case kMsgCsvFieldTooLong:
      MessageBoxById(fault.messageId, fault.row);
      break;
    case kMsgCsvCannotAddTag:
      MessageBoxById(fault.messageId, fault.row, static_cast<const WCHAR*>(fault.text));
      break;
    default:
      MessageBoxById(fault.messageId);
  }
}

}  // namespace

void CTagTable::ExportCSV(CStdioFile* file, const WCHAR* prefix) {
  const WCHAR delimiter = nx::model::host::ServerSettings().GetCsvDelimiter();
  const CString path(prefix);
  nx::tables::TableLock lock(*this);
  // Groups append to the same file by calling this with a non-empty prefix, so only a table
  // exported without one writes the header. It therefore has to be exported first.
  if (path.IsEmpty()) file->WriteString(HeaderLine(delimiter).c_str());
  for (int i = 0; i < GetCount(); ++i) {
    file->WriteString(TagLine(*static_cast<CTag*>(GetAt(i)), path, delimiter).c_str());
  }
}

void CTagTable::ImportCSV(CStdioFile* file) {
  const WCHAR delimiter = nx::model::host::ServerSettings().GetCsvDelimiter();
  std::optional<ImportFault> fault;
  {
    nx::tables::TableLock lock(*this);
    fault = ImportTags(*this, *file, delimiter);
  }
  // The box is shown after the table's lock is released.
  if (fault) {
    ShowFault(*fault);
    // Thrown for every fault, including the silent one for a missing header, so the caller learns
    // that the import stopped even when no box was shown.
    throw -1;
  }
}
