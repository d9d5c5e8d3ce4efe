// The import-file line reader and the field splitter on arbitrary file contents: the first byte
// chooses the line and field limits and the delimiter. No line or field is longer than its
// limit, a line never holds its LF, and every line's text converts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/kit/text/csv_fields.h"
#include "drivers/kit/text/import_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t lineLimit = (choice & 0x0F) * 8u;
  const std::size_t fieldLimit = (choice >> 4) * 2u;
  const char delimiter = (choice & 0x01) != 0 ? ';' : ',';
  nx::kit::ImportLineReader reader(contents, lineLimit);
  std::size_t lines = 0;
  while (const auto line = reader.Next()) {
    if (++lines > contents.size()) __builtin_trap();
    if (line->bytes.size() > lineLimit || line->bytes.find('\n') != std::string_view::npos) __builtin_trap();
    if (line->Text().size() != line->bytes.size()) __builtin_trap();
    nx::kit::CsvFieldReader<char> fields(line->bytes, delimiter);
    std::string field;
    for (std::size_t count = 0; fields.Next(fieldLimit, field) != nx::kit::CsvField::Missing; ++count) {
      if (field.size() > fieldLimit || count > line->bytes.size()) __builtin_trap();
    }
  }
  return 0;
}
