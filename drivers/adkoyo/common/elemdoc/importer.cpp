/*
 * Reads an element documentation file line by line and adds a tag for each record whose memory
 * type is imported. RunFile opens the file and passes the stream to Run, which finds the begin
 * marker of a program export and then lets ReadRecords hand each line with text to BuildTag.
 * Failures come back as an ImportResult, which ImportFailureText turns into the text for the
 * server.
 */
#include "drivers/adkoyo/common/elemdoc/importer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>

#include "drivers/adkoyo/common/elemdoc/element_records.h"
#include "drivers/adkoyo/common/elemdoc/line_reader.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/jobs/tag_names.h"
#include "platform/paths/paths.h"

namespace nx::adkoyo {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr DWORD kReadWrite = 1;
// With the five digits of the number this makes a name of 256 characters.
constexpr std::size_t kRenamedKeeps = 251;

constexpr std::u16string_view kBeginMarker = u"#BEGIN ELEMENT_DOC";
constexpr std::u16string_view kEndMarker = u"#END";

std::u16string_view WithoutLeadingBlanks(std::u16string_view line) {
  const std::size_t first = line.find_first_not_of(u" \t");
  return first == std::u16string_view::npos ? std::u16string_view() : line.substr(first);
}

CString Text(const std::u16string& text) { return CString(text.c_str()); }

}  // namespace

ImportResult ElementDocImport::RunFile(const std::u16string& path) {
  std::ifstream file(paths::ToOs(path), std::ios::binary);
  if (!file.is_open()) {
    // The reason is taken before the message is put together, as later calls may change errno.
    const std::string reason = std::strerror(errno);
    m_log(u"Unable to open tag import file '" + path + u"': " + std::u16string(reason.begin(), reason.end()),
          kit::kImportError);
    return ImportResult::NotOpened;
  }
  return Run(file);
}

ImportResult ElementDocImport::Run(std::istream& file) {
  try {
    m_log(u"Database Status: Importing Tags", kit::kImportInformation);
    ElementLineReader lines(file);
    std::u16string line;
    if (m_options.programFile) {
      for (;;) {
        // The file ended before the marker, so no tag has been added yet.
        if (!lines.Next(line)) return ImportResult::NoBeginMarker;
        // Only the start of the line is compared; text after the marker does not matter.
        if (WithoutLeadingBlanks(line).starts_with(kBeginMarker)) break;
      }
    }
    ReadRecords(lines);
    m_log(u"Database Status: Building Project...Please Wait.", kit::kImportInformation);
    // A program export that ends without its end marker also counts as imported.
    return ImportResult::Imported;
  } catch (const std::bad_alloc&) {
    return ImportResult::OutOfMemory;
  } catch (...) {
    return ImportResult::Failed;
  }
}

void ElementDocImport::ReadRecords(ElementLineReader& lines) {
  std::u16string line;
  while (lines.Next(line)) {
    const std::u16string_view text = WithoutLeadingBlanks(line);
    // In an element file the same line goes on to BuildTag, which drops it because it has no
    // leading letters.
    if (m_options.programFile && text.starts_with(kEndMarker)) return;
    if (text.empty()) continue;
    BuildTag(std::u16string(text));
  }
}

void ElementDocImport::BuildTag(const std::u16string& line) {
  const ElementRecord record = SplitRecord(line);
  const ElementName element = SplitElementName(record.element);
  const std::optional<int> type = ImportedType(element.letters);
  // This also drops title lines: "Element" is no memory type.
  if (!type) return;
  // Type and group come from the letters as written, only the address is mapped: TA5 stays in
  // group TA as BCD with the address V5.
  const std::u16string address = MapAccumulatorElement(element, record.element);
  // Without a nickname (or one of nothing but punctuation) the element names the tag.
  std::u16string name = CleanTagName(record.nickname);
  if (name.empty()) name = CleanTagName(record.element);
  std::u16string description = record.description;
  // The description was cut while its quotes were still doubled, so a pair counts as two
  // characters towards the limit.
  kit::UnDoubleQuotes(description);
  if (name.size() > static_cast<std::size_t>(kit::kMaxImportedNameLength)) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", m_renamed++);
    const std::u16string full = name;
    name = full.substr(0, kRenamedKeeps) + std::u16string(number, number + std::strlen(number));
    // The full name takes the place of the record's own description, so it is not lost by the
    // shortening.
    description = full;
    kit::LogTagRenamed(m_log, name, full, -1, -1);
  }
  m_builder.Add(Text(element.letters), Text(name), Text(address), Text(description), static_cast<DATATYPE>(*type),
                kScanRateMs, kReadWrite);
}

std::u16string ImportFailureText(ImportResult result) {
  switch (result) {
    case ImportResult::Imported:
      return {};
    case ImportResult::NotOpened:
      return u"Import file not found.";
    case ImportResult::NoBeginMarker:
      return u"Import file is invalid or corrupt.";
    case ImportResult::OutOfMemory:
      return u"Low memory resources.";
    case ImportResult::Failed:
      break;
  }
  // Reached for Failed and for a value outside the enumeration.
  return u"Unknown error occured.";
}

}  // namespace nx::adkoyo
