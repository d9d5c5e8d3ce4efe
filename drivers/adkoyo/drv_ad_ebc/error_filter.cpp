/*
 * Keeps a text list of error codes to ignore. Prepare parses what the file holds, adds the
 * defaults and writes it back; IsReported parses the current contents and searches them. Both go
 * through ReadFile and ParseFilterCodes, which hands the list lines to AddFields and FieldNumber.
 * ErrorFilter holds just the path, so the file itself is the state the two share.
 */
#include "drivers/adkoyo/drv_ad_ebc/error_filter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "drivers/kit/text/import_lines.h"

namespace nx::ebc {
namespace {

constexpr std::size_t kMaxField = 15;
// Lines are short; a longer one is read cut, which its fields' limit turns into an empty list.
constexpr std::size_t kMaxLine = 4096;
constexpr std::string_view kHeader =
    ";The following EBC Errors/Internal Errors will be ignored.\r\n"
    ";Add/Remove errors at your own risk.\r\n"
    ";Maintain errors on a single line, each seperated by a comma (,).\r\n"
    "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCommentOrBlank(std::string_view line) {
  const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
  return first == line.end() || *first == ';';
}

// A field's number: decimal digits, blanks after them allowed; 0 for anything else.
std::uint32_t FieldNumber(std::string_view field) {
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  // Ten digits are enough for UINT32_MAX (4294967295) and keep the sum well inside 64 bits;
  // 4294967296 passes here and becomes 0 at the last test. As 0 means "no code", a list cannot
  // name error 0.
  if (field.empty() || field.size() > 10) return 0;
  std::uint64_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value > UINT32_MAX ? 0 : static_cast<std::uint32_t>(value);
}

// Splits a line at ',' outside double quotes; false when a field is too long.
bool AddFields(std::string_view line, std::vector<std::uint32_t>& codes) {
  std::string field;
  bool quoted = false;
  bool started = false;
  const auto finish = [&] {
    if (field.size() > kMaxField) return false;
    const std::uint32_t code = FieldNumber(field);
    // Zeros and codes past the 256th are dropped without failing the line; duplicates stay.
    if (code != 0 && codes.size() < kMaxFilterCodes) codes.push_back(code);
    field.clear();
    started = false;
    return true;
  };
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote ends the skipping of leading blanks, so in `" 142"` the blank belongs to the field
      // and the number is 0, while ` 142` without quotes gives 142.
      started = true;
    } else if (c == ',' && !quoted) {
      if (!finish()) return false;
    } else if (started || !IsBlank(c)) {
      field += c;
      started = true;
    }
    if (field.size() > kMaxField) return false;
  }
  return finish();
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::uint32_t> ParseFilterCodes(std::string_view contents) {
  std::vector<std::uint32_t> codes;
  kit::ImportLineReader lines(contents, kMaxLine);
  bool listStarted = false;
  while (const auto line = lines.Next()) {
    // Comments are skipped only ahead of the first list line. After it, a line starting with ';'
    // is split into fields like the others, and a long one empties the list.
    if (!listStarted && IsCommentOrBlank(line->bytes)) continue;
    listStarted = true;
    // A failing line also discards the codes gathered from the lines before it.
    if (line->cut || !AddFields(line->bytes, codes)) return {};
  }
  return codes;
}

std::string FilterListText(const std::vector<std::uint32_t>& codes) {
  std::string text(kHeader);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i != 0) text += ',';
    text += std::to_string(codes[i]);
  }
  return text + "\r\n";
}

std::filesystem::path FilterListPath(const std::filesystem::path& module) {
  return module.parent_path() / (module.stem().string() + "_efl.txt");
}

void ErrorFilter::Prepare() const {
  std::vector<std::uint32_t> codes;
  // The old contents are in memory before the file is opened for truncation below. Only codes
  // survive the rewrite, not the file's own comments: "121,300" comes back as "121,300,142" under
  // the standard header.
  if (const auto contents = ReadFile(m_file)) codes = ParseFilterCodes(*contents);
  for (const std::uint32_t code : kDefaultFilterCodes) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
  out << FilterListText(codes);
}

bool ErrorFilter::IsReported(std::uint32_t code) const {
  const auto contents = ReadFile(m_file);
  if (!contents) return true;
  const auto codes = ParseFilterCodes(*contents);
  return std::find(codes.begin(), codes.end(), code) == codes.end();
}

}  // namespace nx::ebc
