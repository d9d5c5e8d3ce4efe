/*
 * Recognises the header lines of an export by translating each field into a column and comparing
 * the whole sequence with fixed layouts. The importer walks the same layouts through ColumnsOf to
 * read the records, so the order within a table decides both which header matches and how the
 * fields below it are understood. The functions keep no state; the caller remembers which section
 * is current.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/export/export_sections.h"

#include <algorithm>
#include <string>

#include "drivers/kit/text/csv_fields.h"
#include "platform/text/compare.h"

namespace nx::hc900 {
namespace {

using C = ExportColumn;

struct ColumnName {
  const char16_t* name;
  ExportColumn column;
};

// Names are compared without regard to case. "Access" and "R/W" both give the Access column, and
// the empty name gives None, which lets a header end in spare commas.
constexpr ColumnName kColumnNames[] = {
    {u"", C::None},
    {u"Hex Addr", C::HexAddr},
    {u"Dec Addr", C::DecAddr},
    {u"Partition Name", C::PartitionName},
    {u"Tag Name", C::TagName},
    {u"Description", C::Description},
    {u"Type", C::Type},
    {u"#", C::Count},
    {u"Data Type", C::DataType},
    {u"Access", C::Access},
    {u"R/W", C::Access},
    {u"Decimal Places", C::DecimalPlaces},
    {u"Tag Type", C::TagType},
    {u"EU", C::Eu},
    {u"'On' Label", C::OnLabel},
    {u"'Off' Label", C::OffLabel},
    {u"Initial/Source", C::InitialSource},
};

constexpr ExportColumn kBlockListing[] = {C::HexAddr, C::DecAddr, C::TagName,  C::Description,
                                          C::Type,    C::Count,   C::DataType, C::Access};
constexpr ExportColumn kUserDefined[] = {C::HexAddr, C::DecAddr,  C::TagName,       C::Description, C::Type,
                                         C::Count,   C::DataType, C::DecimalPlaces, C::TagType,     C::Access};
// Has 15 columns, exactly kMaxHeaderFields. A longer layout would make MatchSectionHeader step
// past the end of its column array. The importer also relies on the positions of Access (8) and
// Tag Type (11) here.
constexpr ExportColumn kPartitioned[] = {C::HexAddr,       C::DecAddr, C::PartitionName, C::TagName,  C::Description,
                                         C::Type,          C::Count,   C::DataType,      C::Access,   C::Eu,
                                         C::DecimalPlaces, C::TagType, C::OnLabel,       C::OffLabel, C::InitialSource};
constexpr ExportColumn kTagInformation[] = {C::HexAddr, C::DecAddr,  C::TagName,      C::Description,   C::Type,
                                            C::Count,   C::DataType, C::Eu,           C::DecimalPlaces, C::TagType,
                                            C::OnLabel, C::OffLabel, C::InitialSource};

constexpr ExportSection kSections[] = {ExportSection::BlockListing, ExportSection::UserDefined,
                                       ExportSection::Partitioned, ExportSection::TagInformation};

std::optional<ExportColumn> ColumnNamed(std::u16string_view text) {
  for (const ColumnName& entry : kColumnNames) {
    if (text::CompareNoCase(text, entry.name) == 0) return entry.column;
  }
  return std::nullopt;
}

}  // namespace

std::span<const ExportColumn> ColumnsOf(ExportSection section) {
  switch (section) {
    case ExportSection::BlockListing:
      return kBlockListing;
    case ExportSection::UserDefined:
      return kUserDefined;
    case ExportSection::Partitioned:
      return kPartitioned;
    case ExportSection::TagInformation:
      break;
  }
  return kTagInformation;
}

std::optional<ExportSection> MatchSectionHeader(std::u16string_view line) {
  std::array<ExportColumn, kMaxHeaderFields> columns;
  // Positions the line does not reach stay None, so a short header compares like one padded with
  // empty fields.
  columns.fill(C::None);
  kit::CsvFieldReader<char16_t> fields(line, u',', kit::CsvTrailingDelimiter::EmptyField);
  std::u16string field;
  for (ExportColumn& column : columns) {
    const kit::CsvField read = fields.Next(kMaxFieldCharacters, field);
    if (read == kit::CsvField::Missing) break;
    const std::optional<ExportColumn> named = read == kit::CsvField::Ok ? ColumnNamed(field) : std::nullopt;
    // One unknown or over-long field settles that the line is no header. The block line ",,LOOP1"
    // passes two empty fields and ends here at "LOOP1".
    if (!named) return std::nullopt;
    column = *named;
  }
  for (const ExportSection section : kSections) {
    const std::span<const ExportColumn> layout = ColumnsOf(section);
    // The layout must match from the first field and the rest must be None: a block listing header
    // fills 8 positions and the other 7 have to be empty. No layout is the beginning of another,
    // so the order of kSections does not affect the result.
    if (std::equal(layout.begin(), layout.end(), columns.begin()) &&
        std::all_of(columns.begin() + static_cast<std::ptrdiff_t>(layout.size()), columns.end(),
                    [](ExportColumn c) { return c == C::None; })) {
      return section;
    }
  }
  return std::nullopt;
}

}  // namespace nx::hc900
