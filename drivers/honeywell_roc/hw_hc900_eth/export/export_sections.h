// The sections of a controller configuration tool's CSV export: a section starts with a
// header line of column names, and its records follow in that column layout up to the next
// header. Four layouts are known: block listings, user-defined variables and signal tags,
// partitioned listings and tag information.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx::hc900 {

enum class ExportColumn : std::int8_t {
  None = -1,  // an empty header field
  HexAddr,
  DecAddr,
  PartitionName,
  TagName,
  Description,
  Type,
  Count,  // "#"
  DataType,
  Access,
  DecimalPlaces,
  TagType,
  Eu,
  OnLabel,
  OffLabel,
  InitialSource,
};

enum class ExportSection : std::int8_t {
  BlockListing,
  UserDefined,
  Partitioned,
  TagInformation,
};

// The header fields a header line may have; later fields of the line are not looked at.
inline constexpr std::size_t kMaxHeaderFields = 15;
// The characters a field keeps; a longer one counts as missing.
inline constexpr std::size_t kMaxFieldCharacters = 255;

// The columns of the section's records, in order.
std::span<const ExportColumn> ColumnsOf(ExportSection section);

// The section whose header the line is: every field a column name (case-insensitive; an empty
// field stands for no column) and together exactly one section's columns, trailing empty
// fields aside. Nothing when the line is no header.
std::optional<ExportSection> MatchSectionHeader(std::u16string_view line);

}  // namespace nx::hc900
