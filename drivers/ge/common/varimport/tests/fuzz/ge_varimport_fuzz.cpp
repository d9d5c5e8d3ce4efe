// The GE variable import on arbitrary export files: the first byte chooses the format and the
// serial variant. Records are split from every line, and a file whose arrays stay small is
// imported whole. Nothing may crash, and every record field keeps its length limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/ge/common/varimport/variable_fields.h"
#include "drivers/ge/common/varimport/variable_import.h"
#include "drivers/kit/text/import_lines.h"

namespace {

using namespace nx::ge::varimport;

constexpr std::int64_t kMaxElements = 4096;

// Splits every line the way the import does; false when the arrays would make too many tags to
// import in a fuzzing run.
bool SplitAll(std::string_view contents, FileType type) {
  nx::kit::ImportLineReader lines(contents, kLineCharacters);
  ColumnLayout layout = TxtLayout();
  bool header = type == FileType::Txt;
  bool quoted = false;
  std::int64_t elements = 0;
  while (const auto line = lines.Next()) {
    const std::u16string text = line->Text();
    if (!header) {
      if (IsHeaderLine(text)) layout = HeaderLayout(text);
      header = IsHeaderLine(text);
      continue;
    }
    const auto record = SplitRecord(text, layout, type, quoted);
    if (!record) continue;
    if (record->name.size() > kLineCharacters || record->address.size() > 256 || record->type.size() > 63 ||
        record->description.size() > 65 || record->secondPart.size() > 63 || record->alias.size() > 256)
      __builtin_trap();
    elements +=
        (static_cast<std::int64_t>(record->dimension1) + 1) * (static_cast<std::int64_t>(record->dimension2) + 1);
    if (elements > kMaxElements) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ImportOptions options{
      .fileType = static_cast<FileType>(data[0] % 3), .descriptions = (data[0] & 4) != 0, .serial = (data[0] & 8) != 0};
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!SplitAll(contents, options.fileType)) return 0;
  CTagDatabaseContainer container(64);
  nx::kit::TagBuilder builder(container, options.descriptions);
  ImportVariables(contents, options, builder, [](const std::u16string&, int) {});
  return 0;
}
