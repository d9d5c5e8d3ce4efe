#include "server/dde/text_format.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/dde/value_text.h"

namespace nx::dde {

std::vector<std::uint8_t> WriteTextData(const CValue& value, bool valid) {
  std::string text = "???";
  if (valid) {
    text = ValueAsAnsiText(value);
  }
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

namespace {

// Splits the text at tabs and line feeds into rows x columns doubles, row by row.
std::vector<double> TableCells(std::string_view text, std::size_t cellCount) {
  std::vector<double> cells(cellCount, 0.0);
  std::size_t index = 0;
  std::size_t start = 0;
  while (index < cellCount && start < text.size()) {
    std::size_t end = text.find_first_of("\t\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string cell(text.substr(start, end - start));
    cells[index++] = std::strtod(cell.c_str(), nullptr);
    start = end + 1;
  }
  return cells;
}

}  // namespace

bool ReadTextData(std::span<const std::uint8_t> block, CValue& value) {
  if (block.empty()) return false;
  // The block's last byte counts as the terminating null, whatever it holds.
  std::string_view text(reinterpret_cast<const char*>(block.data()), block.size() - 1);
  text = text.substr(0, text.find('\0'));

  value.Clear();
  const std::size_t firstLineFeed = text.find('\n');
  const std::size_t rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::string_view firstRow = text.substr(0, firstLineFeed);
  if (!firstRow.empty() && firstRow.size() == text.size() && firstRow.back() == '\t') firstRow.remove_suffix(1);
  const std::size_t columns = 1 + static_cast<std::size_t>(std::count(firstRow.begin(), firstRow.end(), '\t'));
  const bool table = text.find_first_of("\t\n") != std::string_view::npos;
  if (!table || rows * columns == 1) {
    value.SetStringA(std::string(text).c_str());
    return true;
  }
  // A text without a line feed is one row; the shape fits the array's 16-bit bounds.
  const std::size_t shapeRows = std::max<std::size_t>(rows, 1);
  if (shapeRows > 0xFFFF || columns > 0xFFFF) return false;
  const std::vector<double> cells = TableCells(text, shapeRows * columns);
  value.SetDouble(0.0);
  value.CreateArray2D(static_cast<WORD>(shapeRows), static_cast<WORD>(columns), cells.data());
  return true;
}

}  // namespace nx::dde
