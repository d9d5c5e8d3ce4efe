/*
 * Writes an alias table as delimited text and reads it back. The import matches the header against
 * Titles to learn the column order, then takes each line through CreateRecord, ReadLine and
 * PlaceAlias. The new record belongs to the import until the table accepts it. A fault travels
 * back as a message number with a line and a text, which ShowAliasCsvFault turns into a message
 * box.
 */
#include "server/computed/alias_csv.h"

#include <array>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "platform/text/numbers.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/csv_fields.h"
#include "server/model/tags/csv_file.h"
#include "server/model/tags/tag_texts.h"

namespace nx::computed {
namespace {

namespace csv = nx::model::csv;

// The values index Titles and come back in the column list of ReadHeader, so they must match the
// order of the ids array, with kColumnCount last.
enum Column : std::size_t { kName, kMappedTo, kScanRate, kColumnCount };

const std::array<CString, kColumnCount>& Titles() {
  // Loaded on the first call and kept from then on; export and import share these texts, each cut
  // to kMaxTitleChars.
  static const std::array<CString, kColumnCount> titles = [] {
    std::array<CString, kColumnCount> loaded;
    const std::array<UINT, kColumnCount> ids{kTitleAliasName, kTitleAliasMappedTo, kTitleAliasScanRate};
    for (std::size_t i = 0; i < kColumnCount; ++i) {
      loaded[i] = nx::model::host::ServerText(ids[i]).Left(static_cast<int>(csv::kMaxTitleChars));
    }
    return loaded;
  }();
  return titles;
}

std::u16string HeaderLine(WCHAR delimiter) {
  std::u16string line;
  for (const CString& title : Titles()) {
    if (!line.empty()) line += delimiter;
    line += csv::WriteField(static_cast<const WCHAR*>(title), delimiter, false);
  }
  return line + u'\n';
}

std::u16string AliasLine(CAlias& alias, WCHAR delimiter) {
  CString rate;
  rate.Format(u"%d", static_cast<int>(alias.GetScanRate()));
  std::u16string line = csv::WriteField(static_cast<const WCHAR*>(alias.GetName()), delimiter, true);
  line += delimiter;
  line += csv::WriteField(static_cast<const WCHAR*>(alias.GetMappedTo()), delimiter, true);
  line += delimiter;
  line += static_cast<const WCHAR*>(rate);
  return line + u'\n';
}

// The fields of one line into the alias; a fault for a field that is too long.
std::optional<AliasCsvFault> ReadLine(const std::u16string& line, int number, const std::vector<std::size_t>& columns,
                                      WCHAR delimiter, CAlias& alias) {
  std::size_t position = 0;
  // Follows the order of the file: with a header of mapped path, then name, the first field goes
  // to SetMappedTo and the second to SetName.
  for (const std::size_t column : columns) {
    const std::optional<csv::Field> field = csv::ReadField(line, position, delimiter, csv::kMaxFieldChars + 1);
    // A line may have fewer fields than the header; the remaining columns keep the values of the
    // new record.
    if (!field) break;
    if (field->tooLong) return AliasCsvFault{nx::model::kMsgCsvFieldTooLong, number, {}};
    // An empty field also leaves the record's value alone, but the columns after it are still
    // read.
    if (field->text.empty()) continue;
    const CString text(field->text.c_str());
    switch (column) {
      case kName:
        alias.SetName(text);
        break;
      case kMappedTo:
        alias.SetMappedTo(text);
        break;
      default:
        // SetScanRate rounds the number, so a field of 1234 is stored as 1230.
        alias.SetScanRate(static_cast<DWORD>(nx::text::ParseULong(field->text).value));
        break;
    }
  }
  return std::nullopt;
}

// Checks the alias of a line and adds it in place of one of the same name.
std::optional<AliasCsvFault> PlaceAlias(CAliasTable& table, CAlias& alias, int number) {
  CString name(alias.GetName());
  if (name.IsEmpty()) {
    name = u"Alias1";
    alias.SetName(name);
  }
  if (name[0] == u'_') return AliasCsvFault{kMsgAliasCsvUnderscore, number, name};
  if (!alias.IsMappedToValid()) return AliasCsvFault{kMsgAliasCsvMappingInvalid, number, alias.GetMappedTo()};
  // The old record goes only after the underscore and mapping checks, so a line they reject leaves
  // the existing alias in place.
  if (CTableObj* existing = table.Find(name)) table.Delete(existing);
  // A negative result means the table did not take the record, which the caller then deletes.
  if (table.Add(&alias) < 0) return AliasCsvFault{nx::model::kMsgCsvCannotAddTag, number, name};
  return std::nullopt;
}

}  // namespace

void ExportAliasesCsv(CAliasTable& table, CStdioFile& file, WCHAR delimiter, bool withInternal) {
  file.WriteString(HeaderLine(delimiter).c_str());
  for (CTableObj* record : table.GetRecords()) {
    auto& alias = static_cast<CAlias&>(*record);
    // An alias whose path does not resolve is left out, since the import would refuse its line and
    // stop there.
    if (!alias.IsMappedToValid() || (!withInternal && alias.IsInternal())) continue;
    file.WriteString(AliasLine(alias, delimiter).c_str());
  }
}

std::optional<AliasCsvFault> ImportAliasesCsv(CAliasTable& table, CStdioFile& file, WCHAR delimiter) {
  csv::LineReader reader(file);
  const std::optional<std::u16string> header = reader.Header();
  if (!header) return std::nullopt;
  std::vector<std::size_t> columns;
  if (std::optional<csv::HeaderFault> fault = csv::ReadHeader(*header, delimiter, Titles(), columns)) {
    return AliasCsvFault{fault->messageId, 0, fault->title.c_str()};
  }
  int number = 0;
  while (std::optional<std::u16string> line = reader.Line()) {
    // The first blank line ends the import without a fault, even when more lines follow.
    if (*line == u"\n" || line->empty()) break;
    ++number;
    auto* alias = static_cast<CAlias*>(table.CreateRecord());
    if (alias == nullptr) return AliasCsvFault{nx::model::kMsgCsvCannotCreateTag, number, {}};
    std::optional<AliasCsvFault> fault = ReadLine(*line, number, columns, delimiter, *alias);
    if (!fault) fault = PlaceAlias(table, *alias, number);
    // On either kind of fault the table does not hold this record, so it is deleted here.
    if (fault) {
      delete alias;
      return fault;
    }
  }
  return std::nullopt;
}

void ShowAliasCsvFault(const AliasCsvFault& fault) {
  // The arguments must fit the message: header faults name a title, a field that is too long gives
  // its line, and the third group gives line and text. The default passes none, as for
  // kMsgCsvCannotCreateTag.
  switch (fault.messageId) {
    case nx::model::kMsgCsvUnknownTitle:
    case nx::model::kMsgCsvDuplicateTitle:
      MessageBoxById(fault.messageId, static_cast<const WCHAR*>(fault.text));
      break;
    case nx::model::kMsgCsvFieldTooLong:
      MessageBoxById(fault.messageId, fault.line);
      break;
    case nx::model::kMsgCsvCannotAddTag:
    case kMsgAliasCsvMappingInvalid:
    case kMsgAliasCsvUnderscore:
      MessageBoxById(fault.messageId, fault.line, static_cast<const WCHAR*>(fault.text));
      break;
    default:
      MessageBoxById(fault.messageId);
  }
}

}  // namespace nx::computed
