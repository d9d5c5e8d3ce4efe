// XlTable, the fast table format of spreadsheet DDE: a list of blocks, each a 16-bit type, a
// 16-bit byte count and the data. The first block is the table (rows and columns), then one
// data block of floats, strings, booleans, integers or errors.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "server/model/tags/value.h"

namespace nx::dde {

enum XlTableBlock : std::uint16_t {
  kXlFloat = 1,
  kXlString = 2,
  kXlBoolean = 3,
  kXlError = 4,
  kXlBlank = 5,
  kXlInteger = 6,
  kXlTable = 16,
};
// The error code of a cell without a value (#N/A).
inline constexpr std::uint16_t kXlNotAvailable = 42;
// The most cells one data block carries: 8-byte cells within the 16-bit byte count.
inline constexpr std::size_t kXlMaxCells = 8191;

// The request and advise data of one item. An invalid value gives #N/A in every cell; an
// array of an element type the format cannot carry (dates, strings) gives no data at all.
// Arrays above kXlMaxCells cells are cut: a two-dimensional one to its first whole rows.
std::vector<std::uint8_t> WriteXlTableData(const CValue& value, bool valid);

// The value of a poked block: a float, text, boolean or unsigned 16-bit value for one cell,
// a rows x columns array for more. False (nothing to write) when the block is too short,
// declares more cells than its first data block holds, or carries errors, blanks, another
// block type or text in more than one cell.
bool ReadXlTableData(std::span<const std::uint8_t> block, CValue& value);

}  // namespace nx::dde
