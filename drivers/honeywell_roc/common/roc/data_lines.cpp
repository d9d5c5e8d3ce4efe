#include "drivers/honeywell_roc/common/roc/data_lines.h"

#include <algorithm>
#include <charconv>

namespace nx::roc {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

DataLine Split(std::string_view line, int number) {
  DataLine record;
  record.number = number;
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    if (line[at] == '#') break;
    std::string field;
    bool quoted = false;
    while (at < line.size() && (quoted || (!IsBlank(line[at]) && line[at] != '#'))) {
      if (line[at] == '"') {
        quoted = !quoted;
      } else {
        field.push_back(line[at]);
      }
      ++at;
    }
    if (quoted) record.problem = "a quote is not closed";
    record.fields.push_back(std::move(field));
  }
  return record;
}

std::string_view NameOf(std::string_view field) { return field.substr(0, field.find('=')); }

}  // namespace

std::vector<DataLine> DataLines(std::string_view text) {
  std::vector<DataLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    ++number;
    DataLine line = Split(text.substr(0, end), number);
    if (!line.fields.empty() || !line.problem.empty()) lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::int64_t> WholeNumber(std::string_view field, std::int64_t low, std::int64_t high) {
  int base = 10;
  if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
    field.remove_prefix(2);
    base = 16;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, base);
  if (field.empty() || error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> DecimalNumber(std::string_view field) {
  const auto point = field.find('.');
  const std::string_view whole = field.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : field.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || !digits(whole) || !digits(fraction) || (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  double value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

std::optional<std::string> OptionOf(const std::vector<std::string>& fields, std::size_t from, std::string_view name) {
  for (std::size_t i = from; i < fields.size(); ++i) {
    if (NameOf(fields[i]) != name) continue;
    const std::size_t equals = fields[i].find('=');
    return equals == std::string::npos ? std::string() : fields[i].substr(equals + 1);
  }
  return std::nullopt;
}

std::optional<std::string> UnknownOption(const std::vector<std::string>& fields, std::size_t from,
                                         std::initializer_list<std::string_view> known) {
  for (std::size_t i = from; i < fields.size(); ++i) {
    if (std::find(known.begin(), known.end(), NameOf(fields[i])) == known.end()) return fields[i];
  }
  return std::nullopt;
}

}  // namespace nx::roc
